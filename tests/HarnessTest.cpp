// The scripted harness: its commands, its errors, its number format, and repeatable traces.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include "GameHarness.h"
#include "app/CommandLine.h"

namespace {

// Exercises the scripted harness from its text helpers up to the built program. The helper tests
// call formatFloat and splitWords directly; the script tests pass whole scripts to run or runCode
// and read the outcome from the trace, the engine's clock or lastError. Tests that need a chosen
// seed, a clean slate or a prepared settings file call start themselves, after TearDown where an
// earlier session has to be closed first. The command-line tests only parse argument lists, and
// the last test runs the binary as a child process.
TEST(HarnessFormat, FloatsPrintAsTheShortestTextThatReadsBack) {
    // The second value lies two float steps above 0.2f, so six digits would print both as 0.2 and
    // lose the difference. Negative zero is the exception to exact reading back: it prints without
    // its sign.
    const std::array<std::pair<float, const char*>, 6> cases{{
        {0.2f, "0.2"}, {0.20000003f, "0.20000003"}, {1.0f, "1"}, {0.45f, "0.45"}, {-3.5f, "-3.5"}, {-0.0f, "0"},
    }};
    for (const auto& [value, text] : cases) EXPECT_EQ(app::Harness::formatFloat(value), text) << value;
}

TEST(HarnessFormat, QuotedWordsKeepTheirSpaces) {
    std::vector<std::string> words;
    // In this raw string \n is a backslash and a letter, and splitWords must hand both on
    // unchanged. The quotes group the last word but are not part of it.
    ASSERT_TRUE(app::Harness::splitWords(R"(expect text levelText "LEVEL 1: TOKYO\n ZONE 1")", words));
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[3], R"(LEVEL 1: TOKYO\n ZONE 1)");
    // A quote that is never closed makes the whole split fail.
    EXPECT_FALSE(app::Harness::splitWords(R"(set mode "Story)", words));
}

class HarnessScript : public GameHarness {};

TEST_F(HarnessScript, DrivesTheCheckSceneAndTracesWhatHappens) {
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
    EXPECT_EQ(lines.front(), "0 scene HarnessCheck");
    EXPECT_TRUE(traced("store", "checkClicks 1"));
    EXPECT_TRUE(traced("analytics", "check_click"));
    EXPECT_TRUE(traced("sound", "click"));
    // Texts are traced in quotes and numbers bare, so the trace tells "12" from 12, while expect
    // compares the text without quotes.
    EXPECT_TRUE(traced("store", "mode \"Story\""));
    EXPECT_TRUE(traced("store", "coins 12"));
}

TEST_F(HarnessScript, ErrorsNameTheLineAndChooseTheExitCode) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    // Code 2 means a command could not be understood or used, code 1 that a well-formed one failed
    // while running. Lines count from 1, and a line break in a shown value is printed as \n.
    const std::array<Case, 9> cases{{
        {"scene HarnessCheck\nfly away", 2, "test:2: unknown command: fly"},
        {"frames ten", 2, "test:1: usage: frames N"},
        {"set coins 1.5", 2, "test:1: bad number: 1.5"},
        {"scene Nowhere", 2, "test:1: unknown scene: Nowhere"},
        {"key up", 2, "test:1: unknown key: up"},
        {"print flavour label", 2, "test:1: unknown WHAT: flavour"},
        {"scene HarnessCheck\nframes 1\nexpect text label nothing", 1, "test:3: expected text label = nothing, got CLICKS\\n0"},
        {"scene HarnessCheck\nuntil store checkClicks 1 0.5", 1, "test:2: store checkClicks never showed 1 within 0.5 s"},
        {"scene HarnessCheck\npress Nothing", 1, "test:2: no active control on an object named \"Nothing\""},
    }};
    for (const Case& c : cases) {
        // Each case gets a fresh start, so no scene or stored value carries over from the one
        // before.
        start(1);
        EXPECT_EQ(runCode(c.script), c.code) << c.script;
        EXPECT_NE(lastError.find(c.message), std::string::npos) << "got: " << lastError;
    }
}

TEST_F(HarnessScript, UntilStopsAsSoonAsTheValueShows) {
    run("scene HarnessCheck\nframes 1");
    const auto before = engine->time().frameCount();
    run("until text label \"CLICKS\\n0\" 2");
    EXPECT_EQ(engine->time().frameCount(), before) << "the value already showed: no frame should run";
}

TEST_F(HarnessScript, WaitRunsWholeFramesOfRealTime) {
    run("scene HarnessCheck\nwait 0.5");
    // Half a second at 60 frames a second is 30 frames; the exact count also shows that the scene
    // command runs none itself.
    EXPECT_EQ(engine->time().frameCount(), 30u);
    EXPECT_NEAR(engine->time().realTime(), 0.5, 1e-6);
}

TEST_F(HarnessScript, TheSameSeedAndScriptGiveTheSameTrace) {
    const char* script = "set mode \"Survive\"\nscene Level100\nwait 12\n";
    start(5);
    run(script);
    // This must be a copy, because the second run below writes to the same trace object.
    const auto first = trace.lines();
    TearDown();
    start(5);
    run(script);
    EXPECT_EQ(trace.lines(), first);
    EXPECT_GT(first.size(), 3u);
}

// Warnings of the store reach the trace: those of opening it (the log is attached first) and a saved value
// of the wrong type.
TEST_F(HarnessScript, TheTraceShowsTheStoresWarnings) {
    TearDown();
    std::filesystem::create_directories(folder);
    // The JSON breaks off inside its object. The temporary stream closes at the end of this
    // statement, so the text is on disk before start opens the store.
    std::ofstream(folder / "settings.json") << "{\"checksum\":\"0\",";
    start(1);
    ASSERT_FALSE(trace.lines().empty());
    EXPECT_EQ(trace.lines().front().rfind("0 log warning: settings file ", 0), 0u) << trace.lines().front();

    // The quotes save coins as a text, so the display falls back to 0 instead of showing 12.
    run("set coins \"12\"\nscene Level100\nframes 1\nexpect text coinsDisplay 0");
    const auto logs = tracedDetails("log");
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("\"coins\" holds a text") != std::string::npos; }),
              1);
}

TEST(CommandLine, RejectsWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // 10x10 has the right form yet gets the same error as "big", so the size is checked for range
    // as well as for syntax.
    const std::array<Case, 8> cases{{
        {{"--headless"}, "--headless needs --script FILE"},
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
    const auto o = app::parseCommandLine({"--headless", "--script", "a.script", "--store", "/tmp/s", "--seed", "9", "--size",
                                          "2400x1080", "--trace", "-", "--set", "mode=Story", "--set", "level=2"},
                                         error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->width, 2400);
    EXPECT_EQ(o->height, 1080);
    ASSERT_EQ(o->sets.size(), 2u);
    EXPECT_EQ(o->sets[1], (std::pair<std::string, std::string>{"level", "2"}));
}

// The real binary: a missing script is a script error with the file named.
TEST(HarnessBinary, AMissingScriptIsReported) {
    // popen captures standard output only; 2>&1 adds the error stream, so the message is found on
    // either.
    const std::string command = std::string(SIDEKICK_BINARY) +
                                " --headless --script /nonexistent/run.script --store /tmp/sidekick-missing-script 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    // pclose returns a wait status, from which WEXITSTATUS takes the exit code. The output is read
    // to its end first, so the child is not cut off while writing.
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("/nonexistent/run.script:0: cannot open the script"), std::string::npos) << output;
}

}  // namespace
