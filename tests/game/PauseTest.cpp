// The fight's pause: the pause control, the keys, focus loss, the pause panel's ways out, and a fight that
// goes on after a pause exactly as it would have without it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FightFixture.h"
#include "fighters/player/PlayerController.h"
#include "menus/level/LevelMenuManager.h"
#include "platform/core/Widgets.h"

using fighters::PlayerController;
using menus::LevelMenuManager;

namespace {

class PauseTest : public FightTest {
protected:
    PlayerController& player() { return *find<PlayerController>(); }

    // Everything a player could see move, in one line.
    std::string worldState() {
        std::ostringstream s;
        s << "timescale " << value("timescale") << " clock " << engine->time().time() << " fighter "
          << value("pos Karate") << " kicking " << player().isKicking << " score " << value("text scoreDisplay")
          << " enemies " << value("count Enemy") << " spawn in " << spawner().timeBtwSpawn << " zoom " << value("zoom");
        for (platform::GameObject* enemy : scene().findAllWithTag("Enemy"))
            s << " enemy " << enemy->transform().position().x << "," << enemy->transform().position().y;
        return s.str();
    }
    // The trace lines after `frame`, their frame numbers moved back by `shift`.
    std::vector<std::string> traceAfter(std::uint64_t frame, std::uint64_t shift) {
        std::vector<std::string> lines;
        for (const std::string& line : trace.lines()) {
            const std::uint64_t at = std::stoull(line.substr(0, line.find(' ')));
            if (at > frame + shift) lines.push_back(std::to_string(at - shift) + line.substr(line.find(' ')));
        }
        return lines;
    }
    // Plays survive mode with the auto-player until a hit freeze runs during a kick, a few frames in.
    void playUntilAFreezeMidKick() {
        run("set mode \"Survive\"\nscene Level100\nbot on\nuntil timescale 0.1 90\nbot off\nframes 4");
        ASSERT_EQ(value("timescale"), "0.1");
        ASSERT_TRUE(player().isKicking) << "the kick that scored the tenth point is still under way";
    }
};

TEST_F(PauseTest, APauseMidKickDuringAFreezeChangesNothingButTheFrameNumbers) {
    // Without a pause.
    playUntilAFreezeMidKick();
    const std::uint64_t pausedAt = engine->time().frameCount();
    run("bot on\nwait 12");
    const std::string unpausedEnd = worldState();
    const std::vector<std::string> unpaused = traceAfter(pausedAt, 0);

    // The same run with ten seconds of pause at the same moment.
    start(1);
    playUntilAFreezeMidKick();
    ASSERT_EQ(engine->time().frameCount(), pausedAt);
    const std::string before = worldState();
    run("press PauseGame\nexpect paused true\nexpect active pausePanel true\nwait 10");
    EXPECT_EQ(worldState(), before) << "nothing moved while paused";
    EXPECT_EQ(value("timescale"), "0.1") << "the pause leaves the freeze's time scale alone";
    run("press ResumeGame\nexpect paused false\nexpect active pausePanel false\nbot on\nwait 12");
    EXPECT_EQ(worldState(), unpausedEnd);

    std::vector<std::string> resumed = traceAfter(pausedAt, 600);
    std::erase_if(resumed, [&](const std::string& line) {
        // The pause panel's own clicks.
        return line == std::to_string(pausedAt) + " sound click";
    });
    EXPECT_EQ(resumed, unpaused);
    EXPECT_GT(unpaused.size(), 5u) << "the fight went on (kicks, hits, spawns)";
}

TEST_F(PauseTest, EscapeStartAndThePauseControlPauseAndATouchOnTheControlNeverKicks) {
    startStory(1, 1);
    run("frames 30\nkey escape\nframes 1\nexpect paused true\nexpect active pausePanel true\nexpect active PauseGame "
        "false");
    run("key escape\nframes 1\nexpect paused false\nexpect active PauseGame true");
    run("key start\nframes 1\nexpect paused true\nkey start\nframes 1\nexpect paused false");

    // The control sits in the top right corner: a touch on it (the right half of the screen) pauses only.
    const platform::Rect rect = scene().find("PauseGame")->get<platform::UiRect>()->referenceRect();
    const platform::Vec2 at = rect.center() * platform::UiRect::pixelsPerUnit(*engine);
    ASSERT_GT(at.x, engine->screenWidth() / 2.0f);
    run("touch " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 3");
    EXPECT_FALSE(player().isKicking);
    run("release\nframes 1\nexpect paused true");
    EXPECT_FALSE(player().isKicking);
}

TEST_F(PauseTest, LosingFocusPausesAndThePanelWaitsForTheReturn) {
    startStory(1, 1);
    run("frames 30\nfocus lost\nexpect paused true\nexpect active pausePanel true\nwait 5\nfocus gained");
    run("expect paused true\nexpect active pausePanel true\npress ResumeGame\nexpect paused false");
}

TEST_F(PauseTest, NoPauseOverALevelEndMenuButTheWindowStillHoldsWhileAway) {
    startStory(1, 1);
    run("frames 5");
    find<LevelMenuManager>()->ActivateMenuLose();
    run("frames 2\nexpect active PauseGame false\nkey escape\nframes 1\nexpect paused false");
    run("focus lost\nexpect paused true\nexpect active pausePanel false\nfocus gained\nexpect paused false");
}

TEST_F(PauseTest, TheMainMenuControlSavesWhatClosingTheGameSavesAndLeaves) {
    struct Case {
        const char* mode;
        int score;
        const char* savedBest;  // the stored best was 5
    };
    const Case cases[] = {
        {"Story", 12, "5"},     // a story score is no survive best
        {"Survive", 12, "12"},  // a beaten survive best is kept
        {"Survive", 3, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.score));
        restartWithEmptyStore();
        run(std::string("set highScore 5\nset mode \"") + c.mode + "\"\nscene Level100\nframes 10");
        fightState().coins = 25;
        fightState().score = c.score;
        run("press PauseGame\nexpect paused true");
        const int code = runCode("press BackToMenu");
        EXPECT_EQ(value("store coins"), "25");
        EXPECT_EQ(value("store highScore"), c.savedBest);
        EXPECT_EQ(value("timescale"), "1");
        EXPECT_FALSE(engine->sceneHeld());
        if (engine->hasScene("MainMenu")) EXPECT_EQ(value("scene"), "MainMenu");
        else EXPECT_EQ(code, 3) << "this build has no main menu to go to";
    }
}

TEST_F(PauseTest, AFightLeftWhilePausedLeavesTheNextSceneRunning) {
    // Left by a scene load the pause panel has no part in (as the window's close, or a script, does).
    for (const char* pause : {"press PauseGame", "focus lost\nframes 1\nfocus gained"}) {
        SCOPED_TRACE(pause);
        start(1);
        startStory(1, 1);
        run(std::string("frames 5\n") + pause + "\nexpect paused true\nexpect active pausePanel true");
        if (!engine->hasScene("MainMenu")) GTEST_SKIP() << "this build has no main menu to go to";
        run("scene MainMenu\nframes 2\nexpect paused false");
        const double clock = engine->time().time();
        run("frames 10");
        EXPECT_GT(engine->time().time(), clock) << "game time runs in the main menu";
    }
}

TEST_F(PauseTest, SettingsOpenOverThePausePanelAndEscapeGoesBackOnePanel) {
    startStory(1, 1);
    run("frames 5\npress PauseGame\npress OpenSettings\nexpect active settingsPanel true\nexpect active pausePanel "
        "false");
    run("key escape\nframes 1\nexpect active settingsPanel false\nexpect active pausePanel true\nexpect paused true");
    run("key escape\nframes 1\nexpect paused false");
}

}  // namespace
