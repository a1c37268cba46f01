// The scripted harness: its commands, its errors, its number format, and repeatable traces.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "app/CommandLine.h"

namespace {

TEST(HarnessFormat, FloatsPrintAsTheShortestTextThatReadsBack) {
    const std::array<std::pair<float, const char*>, 6> cases{{
        {0.2f, "0.2"},
        {0.20000003f, "0.20000003"},
        {1.0f, "1"},
        {0.45f, "0.45"},
        {-3.5f, "-3.5"},
        {-0.0f, "0"},
    }};
    for (const auto& [value, text] : cases) EXPECT_EQ(app::Harness::formatFloat(value), text) << value;
}

TEST(HarnessFormat, QuotedWordsKeepTheirSpaces) {
    std::vector<std::string> words;
    // In this raw string \n is a backslash and an n, not a line break, and splitWords hands it on
    // unchanged. The quotes are dropped and the text between them counts as the fourth word.
    ASSERT_TRUE(app::Harness::splitWords(R"(expect text levelText "LEVEL 1: TOKYO\n ZONE 1")", words));
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[3], R"(LEVEL 1: TOKYO\n ZONE 1)");
    // A quote that is never closed makes the whole line fail instead of running to its end.
    EXPECT_FALSE(app::Harness::splitWords(R"(set mode "Story)", words));
}

// Adds nothing to the fixture; it gives the script tests their own suite name. Each test starts
// with seed 1 and a fresh store folder.
class HarnessScript : public GameHarness {};

TEST_F(HarnessScript, DrivesTheCheckSceneAndTracesWhatHappens) {
    // An ASSERT inside run() leaves only run(), so after a failed script the test goes on to the
    // checks below.
    run(R"(
        scene HarnessCheck      # comments and blank lines are ignored

        frames 1
        press Click
        set mode "Story"
        set coins 12
        expect store checkClicks 1
        expect store mode Story
        expect store missing (none)
    )");
    const auto& lines = trace.lines();
    ASSERT_FALSE(lines.empty());
    // A trace line is the frame number, the kind and the detail. The scene opens at frame 0,
    // before the script runs a frame.
    EXPECT_EQ(lines.front(), "0 scene HarnessCheck");
    EXPECT_TRUE(traced("store", "checkClicks 1"));
    EXPECT_TRUE(traced("analytics", "check_click"));
    EXPECT_TRUE(traced("sound", "click"));
    // The trace keeps quotes around a text value and leaves numbers bare, while "expect store"
    // compares the text without them.
    EXPECT_TRUE(traced("store", "mode \"Story\""));
    EXPECT_TRUE(traced("store", "coins 12"));
}

TEST_F(HarnessScript, ErrorsNameTheLineAndChooseTheExitCode) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    const std::array<Case, 21> cases{{
        {"scene HarnessCheck\nfly away", 2, "test:2: unknown command: fly"},
        {"set \"\" 5", 2, "test:1: set needs a key that is not empty"},
        {"touch 1e39 5", 2, "test:1: touch X Y: a pixel position out of range: 1e39 5"},
        {"wait 2e12", 2, "test:1: usage: wait SECONDS (a number from 0 to 1e12)"},
        {"scene HarnessCheck\nuntil scene x 1e13", 2, "test:2: bad number of seconds: 1e13"},
        {"frames ten", 2, "test:1: usage: frames N"},
        {"set coins 1.5", 2, "test:1: bad number: 1.5"},
        {"set co\"ins 5", 2, "test:1: set: a quote goes round a whole word, not inside one: co\"ins"},
        {"set coins 5\"", 2, "test:1: set: a quote goes round a whole word, not inside one: 5\""},
        {"scene Nowhere", 2, "test:1: unknown scene: Nowhere"},
        {"key jump", 2, "test:1: unknown key: jump"},
        {"print flavour label", 2, "test:1: unknown WHAT: flavour"},
        // The words each command takes: too few or too many is its usage.
        {"release now", 2, "test:1: usage: release"},
        {"print text", 2, "test:1: usage: print WHAT"},
        {"expect", 2, "test:1: usage: expect WHAT VALUE"},
        {"scene HarnessCheck\nuntil scene HarnessCheck", 2, "test:2: usage: until WHAT VALUE SECONDS"},
        {"ads fill", 2, "test:1: usage: ads fill SECONDS|never"},
        {"bot maybe", 2, "test:1: usage: bot on|off"},
        {"scene HarnessCheck\nframes 1\nexpect text label nothing", 1,
         "test:3: expected text label = nothing, got CLICKS\\n0"},
        {"scene HarnessCheck\nuntil store checkClicks 1 0.5", 1,
         "test:2: store checkClicks never showed 1 within 0.5 s"},
        {"scene HarnessCheck\npress Nothing", 1, "test:2: no active control on an object named \"Nothing\""},
    }};
    for (const Case& c : cases) {
        start(1);
        EXPECT_EQ(runCode(c.script), c.code) << c.script;
        EXPECT_NE(lastError.find(c.message), std::string::npos) << "got: " << lastError;
    }
}

TEST_F(HarnessScript, PathsLeadThroughChildrenByIndexOrName) {
    run("frames 1");  // no scene chosen: the game's first scene opens
    EXPECT_EQ(value("scene"), "MainMenu");
    EXPECT_EQ(value("active chooseKarate/1"), "true");
    EXPECT_EQ(value("active chooseKarate/chooseKarateSelected"), "true");
    EXPECT_EQ(value("text choosePlyerMenu/0/0"), "NEXT");
    EXPECT_EQ(value("text level3/3/2/1"), "4");
    for (const char* nowhere :
         {"chooseKarate/7", "chooseKarate/-1", "chooseKarate/nothing", "nothing/0", "chooseKarate/"})
        EXPECT_EQ(value(std::string("active ") + nowhere), "(no object)") << nowhere;
    EXPECT_EQ(value("colour highScoreDisplay"), "255 255 255 255");
    EXPECT_EQ(value("colour mainMenu"), "(no text widget)");
    // press takes a path too: the story control by its place on the main panel's stage.
    run("press mainMenu/mainMenuStage/StoryModeStart");
    EXPECT_EQ(value("text actionLabel"), "NEXT");
    EXPECT_EQ(runCode("press mainMenu/mainMenuStage/gameTitle"), 1) << "a text is no control";
    EXPECT_EQ(runCode("press mainMenu/40"), 1) << "there is no such child";
}

TEST_F(HarnessScript, BoxIsTheDrawnRectangleInThePixelsOfTheRunOriginBottomLeft) {
    // The check scene's button: 420 x 160 units, centred at 50% across and 35% up a screen 1080 units tall.
    struct Case {
        int width, height;
        const char* box;
    };
    const Case cases[] = {
        {1920, 1080, "750 298 1170 458"}, {2340, 1080, "960 298 1380 458"}, {1280, 720, "500 198 780 306"}};
    for (const Case& c : cases) {
        start(1, c.width, c.height);
        run("scene HarnessCheck\nframes 1");
        EXPECT_EQ(value("box Click"), c.box) << c.width << "x" << c.height;
    }
    // A text's box is the text as drawn, not the rectangle it is laid out in (600 x 200 units at 70% up).
    std::istringstream words(value("box label"));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    words >> x0 >> y0 >> x1 >> y1;
    EXPECT_GT(x0, 440);
    EXPECT_LT(x1, 840);
    EXPECT_NEAR((x0 + x1) * 0.5, 640.0, 2.0);
    EXPECT_NEAR((y0 + y1) * 0.5, 504.0, 2.0);
    EXPECT_GT(y1 - y0, 2 * 40);  // two lines of 72 units, 48 pixels each
    EXPECT_EQ(value("box nothingOfThatName"), "(no object)");
    run("print box Click");
    EXPECT_NE(out.str().find("box Click = 500 198 780 306\n"), std::string::npos) << out.str();
}

TEST_F(HarnessScript, SetLinesComeBeforeTheFirstSceneOpens) {
    // A script saved with a byte-order mark reads as one without; a quoted key leaves a bare value a number.
    run("\xEF\xBB\xBFset coins 44\nset \"highScore\" 9\nframes 1\nprint text coinsDisplay\nexpect text "
        "highScoreDisplay \"HIGHSCORE: 9\"");
    EXPECT_EQ(out.str(), "text coinsDisplay = 44\n");
    EXPECT_TRUE(traced("store", "highScore 9"));
    // A scene chosen first is the one that opens.
    start(1);
    run("scene HarnessCheck\nframes 1");
    EXPECT_EQ(tracedDetails("scene"), std::vector<std::string>{"HarnessCheck"});
}

TEST_F(HarnessScript, UntilStopsAsSoonAsTheValueShows) {
    run("scene HarnessCheck\nframes 1");
    const auto before = engine->time().frameCount();
    run("until text label \"CLICKS\\n0\" 2");
    EXPECT_EQ(engine->time().frameCount(), before) << "the value already showed: no frame should run";
}

TEST_F(HarnessScript, WaitRunsWholeFramesOfRealTime) {
    run("scene HarnessCheck\nwait 0.5");
    // Half a second at 60 frames a second is 30 frames; choosing the scene runs none.
    EXPECT_EQ(engine->time().frameCount(), 30u);
    EXPECT_NEAR(engine->time().realTime(), 0.5, 1e-6);
    // Long runs count their frames past what an int holds.
    EXPECT_EQ(app::Harness::framesFor(4e7), 2400000000);
    // The longest time `wait` accepts: 1e12 seconds times 60 frames.
    EXPECT_EQ(app::Harness::framesFor(1e12), 60000000000000);
    // An `until` with such a limit still runs its frames.
    run("set mode \"Story\"\nscene Level100\nuntil count Enemy 1 4e7");
}

TEST_F(HarnessScript, TheSameSeedAndScriptGiveTheSameTrace) {
    const char* script = "set mode \"Survive\"\nscene Level100\nwait 12\n";
    start(5);
    run(script);
    const auto first = trace.lines();
    // Removes the store folder, which start() alone would keep, so the second run also begins with
    // an empty store. The fixture calls TearDown again at the end, which does no harm to what is
    // already gone.
    TearDown();
    start(5);
    run(script);
    EXPECT_EQ(trace.lines(), first);
    // Two traces that are nearly empty would match without proving anything.
    EXPECT_GT(first.size(), 3u);
}

// Warnings of the store reach the trace: those of opening it (the log is attached first) and a saved value
// of the wrong type.
TEST_F(HarnessScript, TheTraceShowsTheStoresWarnings) {
    // The engine must be closed and the folder rebuilt before start(), because the settings are
    // read while the engine opens. `folder` keeps its path, so start() uses the file written here.
    TearDown();
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk
    // before the engine reads it.
    std::ofstream(folder / "settings.json") << "{\"checksum\":\"0\",";
    start(1);
    ASSERT_FALSE(trace.lines().empty());
    EXPECT_EQ(trace.lines().front().rfind("0 log warning: settings file ", 0), 0u) << trace.lines().front();

    run("set coins \"12\"\nscene Level100\nframes 1\nexpect text coinsDisplay 0");
    const auto logs = tracedDetails("log");
    // Exactly one: a warning repeated at a later read would fail too.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("\"coins\" holds a text") != std::string::npos; }),
              1);
}

TEST(CommandLine, RejectsWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const std::array<Case, 23> cases{{
        {{"--headless"}, "--headless needs --script FILE"},
        // An empty value would quietly mean the default: the player's own data folder, the main menu.
        {{"--store", ""}, "--store needs a value that is not empty"},
        {{"--scene", ""}, "--scene needs a value that is not empty"},
        // A number key takes only a whole number, written plainly.
        {{"--set", "coins=1e3"}, "--set coins=1e3: coins takes a whole number, not \"1e3\""},
        {{"--set", "coins="}, "--set coins=: the value is empty"},
        {{"--set", "coins=+5"}, "coins takes a whole number, not \"+5\""},
        {{"--set", "coins=nan"}, "coins takes a whole number, not \"nan\""},
        {{"--set", "coins= 5"}, "coins takes a whole number, not \" 5\""},
        {{"--set", "coins=5=6"}, "coins takes a whole number, not \"5=6\""},
        {{"--set", "kungfu=yes"}, "kungfu takes a whole number"},
        {{"--set", "mode="}, "--set mode=: the value is empty"},
        {{"--screenshot", "a.png", "--at", "1e12"}, "--at needs a number of seconds from 0 to 3600, not \"1e12\""},
        {{"--screenshot", "a.png", "--at", "3600.5"}, "--at needs a number of seconds from 0 to 3600"},
        {{"--set", "coins=99999999999999"},
         "--set coins=99999999999999: 99999999999999 is out of range for a saved number"},
        {{"--set", "coins=-2147483649"}, "is out of range for a saved number"},
        {{"--headless", "--script", "a", "--script", "b"}, "--script is given twice"},
        {{"--size", "big"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--seed", "-4"}, "--seed needs a whole number"},
        {{"--screenshot", "a.png"}, "--screenshot needs --at SECONDS"},
        {{"--set", "=3"}, "--set needs KEY=VALUE"},
        {{"--store"}, "--store needs a value"},
        {{"--jump"}, "unknown option \"--jump\""},
    }};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::parseCommandLine(c.args, error).has_value()) << c.args.front();
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

TEST(CommandLine, ReadsTheHarnessOptions) {
    std::string error;
    const auto o =
        app::parseCommandLine({"--headless", "--script",  "a.script", "--store", "/tmp/s",   "--seed",     "9",
                               "--size",     "2400x1080", "--trace",  "-",       "--set",    "mode=Story", "--set",
                               "level=2",    "--set",     "mode=5",   "--set",   "coins=-3", "--set",      "note=5=6"},
                              error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->width, 2400);
    EXPECT_EQ(o->height, 1080);
    // "mode" takes any text, a key that is not the game's any value.
    ASSERT_EQ(o->sets.size(), 5u);
    EXPECT_EQ(o->sets[1], (std::pair<std::string, std::string>{"level", "2"}));
    EXPECT_EQ(o->sets[4], (std::pair<std::string, std::string>{"note", "5=6"}));
    ASSERT_TRUE(app::parseCommandLine({"--screenshot", "a.png", "--at", "3600"}, error).has_value()) << error;
}

TEST(CommandLine, AnEnvironmentFlagIsOnOnlyForATrueValue) {
    for (const char* on : {"1", "true", "TRUE", "Yes", "on"}) EXPECT_TRUE(app::environmentFlagOn(on)) << on;
    for (const char* off : {"", "0", "false", "no", "OFF", "2", "maybe"})
        EXPECT_FALSE(app::environmentFlagOn(off)) << off;
    EXPECT_FALSE(app::environmentFlagOn(nullptr));
}

// Runs the real binary through the shell; its output (both streams) and exit code.
std::pair<std::string, int> runBinary(const std::string& arguments) {
    // The arguments reach the shell as they are, so a caller can add shell syntax, and a path with
    // spaces would be split.
    const std::string command = std::string(SIDEKICK_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {"popen failed", -1};
    std::string output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = ::pclose(pipe);
    // A shell ended by a signal is reported as 128 plus the signal number, the way shells report
    // their own children.
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// The real binary: a script that is missing or is a folder is a script error with the file named.
TEST(HarnessBinary, AScriptThatCannotBeReadIsReported) {
    const auto [missing, missingCode] =
        runBinary("--headless --script /nonexistent/run.script --store /tmp/sidekick-missing-script");
    EXPECT_EQ(missingCode, 2);
    EXPECT_NE(missing.find("/nonexistent/run.script:0: cannot open the script"), std::string::npos) << missing;
    const auto [folder, folderCode] = runBinary("--headless --script /tmp --store /tmp/sidekick-missing-script");
    EXPECT_EQ(folderCode, 2);
    EXPECT_NE(folder.find("/tmp:0: is a folder, not a script"), std::string::npos) << folder;
}

// The real binary opens on the main menu, or on the scene --scene names; a scene it does not have is a
// clear error before anything runs.
TEST(HarnessBinary, OpensOnTheMainMenuOrTheSceneAsked) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("sidekick-opening-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::ofstream(work / "run.script") << "frames 1\nprint scene\n";
    const std::string run =
        "--headless --script " + (work / "run.script").string() + " --store " + (work / "store").string();
    EXPECT_EQ(runBinary(run), (std::pair<std::string, int>{"scene = MainMenu\n", 0}));
    EXPECT_EQ(runBinary(run + " --scene Level100"), (std::pair<std::string, int>{"scene = Level100\n", 0}));
    // The zone the command line asks for (as the README shows it).
    std::ofstream(work / "zone.script") << "frames 1\nprint text levelText\n";
    const std::string zone = "--headless --script " + (work / "zone.script").string() + " --store " +
                             (work / "zone-store").string() +
                             " --scene Level100 --set mode=Story --set level=2 --set zone=7";
    EXPECT_EQ(runBinary(zone), (std::pair<std::string, int>{"text levelText = LEVEL 2: MOSCOW\\n ZONE 7\n", 0}));
    const auto [unknown, code] = runBinary(run + " --scene Nowhere");
    EXPECT_EQ(code, 2);
    EXPECT_NE(unknown.find("--scene: there is no scene \"Nowhere\""), std::string::npos) << unknown;
    std::filesystem::remove_all(work);
}

// What a run printed and traced is there even when the run is killed: every line is flushed.
TEST(HarnessBinary, AKilledRunLeavesItsOutputAndTrace) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("sidekick-killed-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::ofstream(work / "run.script") << "scene HarnessCheck\nprint scene\nwait 1e9\n";
    const auto [output, code] =
        runBinary("--headless --script " + (work / "run.script").string() + " --store " + (work / "store").string() +
                  " --trace " + (work / "trace.txt").string() + " & pid=$!; sleep 3; kill -KILL $pid; wait $pid");
    EXPECT_EQ(code, 128 + SIGKILL);
    EXPECT_NE(output.find("scene = HarnessCheck"), std::string::npos) << output;
    std::ifstream trace(work / "trace.txt");
    std::string first;
    std::getline(trace, first);
    EXPECT_EQ(first, "0 scene HarnessCheck");
    std::filesystem::remove_all(work);
}

// Two real games on one data folder: the second says so and exits with 4, leaving the first's store as it
// was; once the first is killed, its lock goes with it and the next start plays.
TEST(HarnessBinary, OneGamePerDataFolder) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("sidekick-one-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::ofstream(work / "hold.script") << "set coins 5\nscene HarnessCheck\nprint scene\nwait 1e9\n";
    std::ofstream(work / "second.script") << "set coins 99\nprint store coins\n";
    const std::string w = work.string();
    const std::string second =
        std::string(SIDEKICK_BINARY) + " --headless --script " + w + "/second.script --store " + w + "/store";
    const auto [output, code] = runBinary(
        "--headless --script " + w + "/hold.script --store " + w + "/store > " + w + "/first.txt 2>&1 & pid=$!; " +
        "for i in $(seq 400); do grep -q 'scene =' " + w + "/first.txt && break; sleep 0.05; done; " + "cp " + w +
        "/store/settings.json " + w + "/before.json; " + second + " 2>&1; echo \"second exit $?\"; " + "cmp -s " + w +
        "/before.json " + w + "/store/settings.json && echo untouched; " + "kill -KILL $pid; wait $pid 2>/dev/null; " +
        second + " 2>&1; echo \"after the kill exit $?\"; true");
    EXPECT_EQ(code, 0);
    EXPECT_NE(output.find("sidekick: another copy of the game (process "), std::string::npos) << output;
    EXPECT_NE(output.find("is using the data folder '" + w + "/store'"), std::string::npos) << output;
    EXPECT_NE(output.find("second exit 4\nuntouched\n"), std::string::npos) << output;
    EXPECT_NE(output.find("store coins = 99\nafter the kill exit 0"), std::string::npos) << output;
    std::filesystem::remove_all(work);
}

// A data folder where no lock can be had (here a file stands where it should be, as a read-only or broken
// disk would refuse it) is no other copy of the game: the game plays there, its saves failing and saying
// so, as they would without the lock, instead of refusing to start.
TEST(HarnessBinary, AFolderThatTakesNoLockStillPlays) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("sidekick-no-lock-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::ofstream(work / "blocked") << "not a folder\n";
    std::ofstream(work / "run.script") << "set coins 7\nprint store coins\n";
    const std::string w = work.string();
    const auto [output, code] =
        runBinary("--headless --script " + w + "/run.script --store " + w + "/blocked/store 2>&1");
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("store coins = 7"), std::string::npos) << output;
    EXPECT_NE(output.find("sidekick: warning: cannot lock"), std::string::npos) << output;
    EXPECT_EQ(output.find("another copy"), std::string::npos) << output;
    std::filesystem::remove_all(work);
}

}  // namespace
