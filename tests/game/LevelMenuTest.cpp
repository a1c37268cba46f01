// The fight scene's level-end menus: the defeat and victory menus, the 1.3 s lock, continue, restart,
// next zone and back to the main menu with what each saves, the zone progress panel, and the progress
// saved when the game is closed in the middle of a fight.

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "fighters/opponents/EnemyController.h"
#include "fighters/player/PlayerController.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "menus/level/LevelMenuManager.h"
#include "platform/core/Animation.h"
#include "platform/core/Widgets.h"
#include "platform/services/DebugLog.h"
#include "platform/services/SettingsStore.h"

using fighters::EnemyController;
using fighters::PlayerController;
using match::ScoreManager;
using match::Spawner;
using menus::LevelMenuManager;

namespace {

// At 60 frames per second 80 frames are 1.33 s, so the wait ends two frames after the 1.3 s lock
// does. The lock test pins both sides of that limit: 77 frames (1.28 s) are too few, and three
// more unlock the controls.
constexpr int kLockFrames = 80;  // a little over 1.3 s at 60 frames per second

class LevelMenuTest : public GameHarness {
protected:
    // Starts over with an empty store.
    void freshStart() {
        startAfresh(1);
        out.str("");
    }
    // The hand-over keys the main menu writes for a story zone, then the fight's first frame.
    void startStory(int level, int zone) {
        engine->store().setString("mode", "Story");
        engine->store().setInt("level", level);
        engine->store().setInt("zone", zone);
        startFight();
    }
    void startFight() {
        run("scene Level100\nframes 2");
        ASSERT_NE(menu(), nullptr);
        ASSERT_NE(spawner(), nullptr);
        ASSERT_NE(sm(), nullptr);
    }
    LevelMenuManager* menu() { return find<LevelMenuManager>(); }
    Spawner* spawner() { return find<Spawner>(); }
    ScoreManager* sm() { return find<ScoreManager>(); }

    // The fight stopped as the menus' callers leave it (spawning paused), and cleared of enemies so that
    // nothing else happens while a menu is checked.
    void stopFight() {
        // Pausing comes first, or a new enemy could appear after the scene has been cleared. Tests
        // that check isPaused after openDefeat are seeing this call, not the menu's doing.
        spawner()->Pause();
        for (const char* tag : {"Enemy", "Weapon"})
            for (platform::GameObject* o : scene().findAllWithTag(tag)) scene().destroy(*o);
    }
    // Opens the menu without a death, so the fighter's health stays as it was. Tests that need a
    // real death wait for the defeat panel instead.
    void openDefeat() {
        stopFight();
        menu()->ActivateMenuLose();
    }
    // Opening the victory menu already adds the reward to the ScoreManager's coins, so a test that
    // sets coins by hand must do so before this call.
    void openVictory() {
        stopFight();
        menu()->ActivateMenuWin();
    }
    // True when a sound of that name was traced after the mark, whatever else played in between.
    // The zone bar test uses it to find the frame on which the filling ends.
    bool soundSince(std::size_t from, std::string_view name) const {
        const auto sounds = since(from, "sound");
        return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
    }

    // The named object must exist in the scene. The check is an EXPECT because an ASSERT can't be
    // used in a function that returns a value; it prints the name before the pointer is used.
    platform::GameObject& object(std::string_view name) {
        platform::GameObject* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool active(std::string_view name) { return object(name).activeSelf(); }
    // Goes through the script's text command, which gives a line break as a backslash followed by
    // an n. That is why the expected strings below are written with a doubled backslash.
    std::string text(std::string_view name) { return value("text " + std::string(name)); }
    float fill(std::string_view name) { return object(name).get<platform::ImageWidget>()->fill(); }
};

using Strings = std::vector<std::string>;

// ---- Victory ----

TEST_F(LevelMenuTest, StoryZoneWonThroughItsQuotaThenNextZone) {
    startStory(1, 1);
    ScoreManager& score = *sm();
    const int quota = spawner()->maxEnemiesInlevelStart;
    ASSERT_EQ(quota, 10);
    fightState().score = fightState().startrScore + quota - 1;
    score.addScore();  // the quota's last point: freeze, then the victory menu
    run("until active victoryPanel true 5");

    EXPECT_TRUE(traced("analytics", "level1_zone1_complete"));
    EXPECT_EQ(text("victoryText"), "LEVEL 1 ZONE 1\\nCOMPLETE!");
    EXPECT_EQ(text("coinsTextWin"), std::to_string(fightState().coins));
    EXPECT_EQ(fightState().coins, 3);
    EXPECT_EQ(text("coinsDisplay"), "3") << "the fight's coin counter, seen beside the menu, shows the reward too";
    EXPECT_EQ(text("coinsScoreWin"), "SCORE: 10");
    EXPECT_EQ(text("NextLevelLabel"), "NEXT");
    for (const char* on : {"menuBackdrop", "resultPanel", "victoryPanel", "zoneProgressPanel"})
        EXPECT_TRUE(active(on)) << on;
    for (const char* off : {"defeatPanel", "loadingCover", "giftPanel"}) EXPECT_FALSE(active(off)) << off;

    const std::size_t before = mark();
    run("press NextLevel");  // still locked
    EXPECT_TRUE(since(before, "store").empty());
    run("wait 1.3\npress NextLevel");
    EXPECT_EQ(since(before, "store"), (Strings{"coins 3", "score 10", "openLevels1 2", "zone 2"}));
    run("frames 2");
    EXPECT_EQ(value("scene"), "Level100");
    EXPECT_TRUE(traced("analytics", "level1_zone2_start"));
    EXPECT_EQ(spawner()->zone, 2);
}

TEST_F(LevelMenuTest, VictoryHeadlineRewardAndEvent) {
    struct Case {
        const char* mode;
        int level, zone, challenge;
        int reward;
        const char* headline;
        const char* label;
        const char* event;
        Strings saved;  // what closing would save, written as the menu opens: only what differs from the store
    };
    // Challenges are won over the level and zone last handed over (1 and 1 here): the unlock rule that
    // closing the game applies runs on those.
    const Strings challengeSaved = {"openLevels1 2", "score 0"};
    const Case cases[] = {
        // clang-format off
        {"Story", 1, 3, 0, 3, "LEVEL 1 ZONE 3\\nCOMPLETE!", "NEXT", "level1_zone3_complete", {"coins 43"}},
        {"Story", 1, 10, 0, 3, "LEVEL 1 ZONE 10\\nCOMPLETE!", "NEXT", "level1_zone10_complete", {"coins 43", "openLevels2 1"}},
        {"Story", 2, 7, 0, 5, "LEVEL 2 ZONE 7\\nCOMPLETE!", "NEXT", "level2_zone7_complete", {"coins 45"}},
        {"Story", 3, 9, 0, 7, "LEVEL 3 ZONE 9\\nCOMPLETE!", "NEXT", "level3_zone9_complete", {"coins 47"}},
        {"Story", 3, 10, 0, 7, "CONGRATULATIONS!\\nALL LEVELS COMPLETE!", "MENU", "level3_zone10_complete", {"coins 47"}},
        {"Survive", 1, 1, 1, 100, "CHALLENGE COMPLETE!", "MENU", "callenges_complete_1", {"coins 140", "openLevels1 2", "score 0"}},
        {"Survive", 1, 1, 2, 200, "CHALLENGE COMPLETE!", "MENU", "callenges_complete_2", {"coins 240", "openLevels1 2", "score 0"}},
        // A challenge the game does not have reads as none (after a warning).
        {"Survive", 1, 1, 3, 0, "CHALLENGE COMPLETE!", "MENU", "callenges_complete_0", challengeSaved},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        freshStart();
        engine->store().setString("mode", c.mode);
        engine->store().setInt("level", c.level);
        engine->store().setInt("zone", c.zone);
        engine->store().setInt("challenges", c.challenge);
        engine->store().setInt("coins", 40);
        engine->store().setInt("score", 6);
        startFight();
        const std::size_t before = mark();
        openVictory();
        EXPECT_EQ(fightState().coins, 40 + c.reward);
        EXPECT_EQ(text("victoryText"), c.headline);
        EXPECT_EQ(text("NextLevelLabel"), c.label);
        EXPECT_EQ(text("coinsTextWin"), std::to_string(40 + c.reward));
        EXPECT_EQ(active("coinsRewardWin"), c.reward > 0) << "the reward beside the balance, when there is one";
        if (c.reward > 0) {
            EXPECT_EQ(text("coinsRewardWin"), "+" + std::to_string(c.reward));
        }
        // One line in every mode, never the high score (survive fights count from 0).
        EXPECT_EQ(text("coinsScoreWin"), std::string("SCORE: ") + (std::string(c.mode) == "Story" ? "6" : "0"));
        EXPECT_EQ(since(before, "analytics"), Strings{c.event});
        EXPECT_EQ(since(before, "sound"), (Strings{"win", "coins"}));
        EXPECT_EQ(since(before, "store"), c.saved);
        EXPECT_TRUE(menu()->isWin);
    }
}

// ---- Progress written on the way out of a victory ----

TEST_F(LevelMenuTest, UnlockRulesOfNextLevelAndBackToMenu) {
    // Stored before the fight: coins 20, score 7, and the open zones given (-1: key absent).
    struct Case {
        const char* name;
        int level, zone;
        int open1, open2, open3;
        Strings next;  // store writes of NextLevel, in order
        bool nextToMainMenu;
        Strings back;  // store writes of BackToMenu, in order
    };
    const Case cases[] = {
        // clang-format off
        {"first zone, empty store", 1, 1, -1, -1, -1,
         {"coins 23", "score 7", "openLevels1 2", "zone 2"}, false, {"coins 23", "openLevels1 2", "score 7"}},
        {"replayed older zone", 1, 3, 5, -1, -1, {"coins 23", "score 7", "zone 4"}, false, {"coins 23", "score 7"}},
        {"level 1 done, level 2 locked", 1, 10, 10, -1, -1,
         {"coins 23", "score 7", "openLevels2 1", "level 2", "zone 1", "fromLevel 1"}, true,
         {"coins 23", "openLevels2 1", "score 7"}},
        {"level 1 done, level 2 open", 1, 10, 10, 4, -1,
         {"coins 23", "score 7", "level 2", "zone 1", "fromLevel 1"}, true, {"coins 23", "score 7"}},
        {"level 2 newest zone", 2, 5, 10, 5, -1, {"coins 25", "score 7", "openLevels2 6", "zone 6"}, false,
         {"coins 25", "openLevels2 6", "score 7"}},
        {"level 2 replayed zone", 2, 3, 10, 6, -1, {"coins 25", "score 7", "zone 4"}, false, {"coins 25", "score 7"}},
        {"level 2 done", 2, 10, 10, 10, 0, {"coins 25", "score 7", "openLevels3 1", "level 3", "zone 1", "fromLevel 1"},
         true, {"coins 25", "openLevels3 1", "score 7"}},
        {"level 3 zone 9", 3, 9, 10, 10, 9, {"coins 27", "score 7", "openLevels3 10", "zone 10"}, false,
         {"coins 27", "openLevels3 10", "score 7"}},
        {"last zone of the game", 3, 10, 10, 10, 10, {"coins 27", "score 7", "fromLevel 1"}, true, {"coins 27", "score 7"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        for (const bool next : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (next ? ", NextLevel" : ", BackToMenu"));
            freshStart();
            engine->store().setInt("coins", 20);
            engine->store().setInt("score", 7);
            const int open[] = {c.open1, c.open2, c.open3};
            for (int i = 0; i < 3; ++i)
                if (open[i] >= 0) engine->store().setInt("openLevels" + std::to_string(i + 1), open[i]);
            startStory(c.level, c.zone);
            openVictory();
            harness->frames(kLockFrames);
            // After the game's last zone the next control reads "MENU" and is the one way to the main menu
            // on screen; the shared main-menu control still saves as it would.
            const bool lastOfTheGame = c.level == 3 && c.zone == 10;
            EXPECT_EQ(active("BackToMenu"), !lastOfTheGame);
            const std::size_t before = mark();
            int code = 0;
            if (next || !lastOfTheGame) code = runCode(next ? "press NextLevel" : "press BackToMenu");
            else menu()->BackToMenu();
            ASSERT_FALSE(since(before, "sound").empty());
            EXPECT_EQ(since(before, "store"), next ? c.next : c.back);
            EXPECT_EQ(since(before, "sound").front(), "click");
            if (next && !c.nextToMainMenu) {
                EXPECT_EQ(code, 0) << lastError;
                EXPECT_EQ(since(before, "scene"), Strings{"Level100"});
            } else {
                // The main menu loads in the background, behind the loading cover.
                EXPECT_EQ(code, 0) << lastError;
                EXPECT_TRUE(active("loadingCover"));
                EXPECT_TRUE(active("menuBackdrop"));
                for (const char* off : {"resultPanel", "victoryPanel", "zoneProgressPanel"})
                    EXPECT_FALSE(active(off)) << off;
                harness->frames(2);
                EXPECT_EQ(value("scene"), "MainMenu");
            }
        }
    }
}

TEST_F(LevelMenuTest, WonChallengeSavesScoreAndGoesToTheMainMenu) {
    engine->store().setString("mode", "Survive");
    engine->store().setInt("challenges", 1);
    startFight();
    fightState().score = 140;
    openVictory();
    harness->frames(kLockFrames);
    const std::size_t before = mark();
    EXPECT_EQ(runCode("press NextLevel"), 0) << lastError;
    // No unlock, zone, level or fromLevel outside story mode; the score is written in every mode.
    EXPECT_EQ(since(before, "store"), (Strings{"coins 100", "score 140"}));
}

// The back key (Escape, a phone's back, a pad's B) leaves every victory menu for the main menu, also where
// the next control itself reads "MENU" and the shared main-menu control is hidden: it presses that control.
TEST_F(LevelMenuTest, TheBackKeyLeavesEveryVictoryMenuForTheMainMenu) {
    const struct {
        const char* name;
        int level, zone, challenge;  // challenge 0: a story zone
        Strings writes;
    } cases[] = {
        // The main menu that opens writes "challenges 0" (and, coming from a level's end, "fromLevel 0").
        {"a zone with a next one", 1, 1, 0, {"coins 3", "openLevels1 2", "score 10", "challenges 0"}},
        {"the game's last zone", 3, 10, 0, {"coins 7", "score 10", "fromLevel 1", "challenges 0", "fromLevel 0"}},
        {"a won challenge", 1, 1, 1, {"coins 100", "score 10", "challenges 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        if (c.challenge != 0) {
            engine->store().setString("mode", "Survive");
            engine->store().setInt("challenges", c.challenge);
            startFight();
        } else {
            startStory(c.level, c.zone);
        }
        fightState().score = 10;
        openVictory();
        harness->frames(kLockFrames);
        const std::size_t before = mark();
        run("key escape\nframes 3");
        EXPECT_EQ(since(before, "store"), c.writes);
        EXPECT_EQ(value("scene"), "MainMenu");
    }
}

// ---- Defeat, restart and the high score ----

TEST_F(LevelMenuTest, DefeatTextsInStoryAndSurvive) {
    engine->store().setInt("coins", 12);
    engine->store().setInt("score", 30);
    startStory(2, 4);
    const float storyFont = object("coinsScoreLose").get<platform::TextWidget>()->fontSize;
    std::size_t before = mark();
    openDefeat();
    menu()->ActivateMenuLose();  // already open: ignored
    EXPECT_EQ(since(before, "analytics"), Strings{"level_defeat"});
    EXPECT_EQ(since(before, "sound"), Strings{"lose"});
    EXPECT_FALSE(menu()->isWin);
    EXPECT_EQ(text("coinsTextLose"), "12");
    EXPECT_EQ(text("coinsScoreLose"), "SCORE: 30");
    EXPECT_EQ(object("coinsScoreLose").get<platform::TextWidget>()->fontSize, storyFont);
    for (const char* on : {"menuBackdrop", "resultPanel", "defeatPanel", "zoneProgressPanel"})
        EXPECT_TRUE(active(on)) << on;
    for (const char* off : {"victoryPanel", "loadingCover", "giftPanel"}) EXPECT_FALSE(active(off)) << off;
    EXPECT_TRUE(object("menuRoot").get<platform::ClipAnimation>()->isPlaying());

    EXPECT_FALSE(active("newHighscoreLose"));

    // Survive: the score over the best, the best a beaten one shows as the new best, and a line that says so.
    struct Case {
        int best, score;
        const char* lines;
        bool newBest;
    };
    const Case cases[] = {
        {25, 17, "SCORE: 17\\nHIGHSCORE: 25", false},
        {25, 25, "SCORE: 25\\nHIGHSCORE: 25", false},  // a tie beats nothing
        {0, 25, "SCORE: 25\\nHIGHSCORE: 25", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        freshStart();
        engine->store().setInt("highScore", c.best);
        startFight();
        fightState().score = c.score - 1;
        sm()->addScore();
        openDefeat();
        EXPECT_EQ(text("coinsScoreLose"), c.lines);
        EXPECT_EQ(object("coinsScoreLose").get<platform::TextWidget>()->fontSize, 85.0f);
        EXPECT_EQ(active("newHighscoreLose"), c.newBest);
        if (c.newBest) {
            EXPECT_EQ(text("newHighscoreLose"), "NEW HIGHSCORE!");
        }
        // The fight's own score text, beside the menu, says the same.
        EXPECT_EQ(text("scoreDisplay"), c.lines);
    }
}

TEST_F(LevelMenuTest, SurviveRestartWritesTheHighScoreOnlyWhenBeaten) {
    struct Case {
        int score, best;
        Strings writes;
    };
    const Case cases[] = {
        {26, 25, {"coins 4", "highScore 26"}},
        {25, 25, {"coins 4"}},  // a tie is not a new best
        {3, 25, {"coins 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        freshStart();
        engine->store().setInt("highScore", c.best);
        engine->store().setInt("coins", 4);
        startFight();
        fightState().score = c.score;
        openDefeat();
        harness->frames(kLockFrames);
        const std::size_t before = mark();
        run("press RestartLevel");
        EXPECT_EQ(since(before, "store"), c.writes);
        EXPECT_EQ(since(before, "analytics").front(), "level_defeat_press_restart");
        EXPECT_EQ(since(before, "scene"), Strings{"Level100"});
        EXPECT_EQ(value("timescale"), "1");
    }
    // Story mode never writes the high score, and a defeat never writes the score.
    freshStart();
    engine->store().setInt("highScore", 1);
    startStory(1, 2);
    fightState().score = 50;
    openDefeat();
    harness->frames(kLockFrames);
    const std::size_t before = mark();
    run("press RestartLevel");
    EXPECT_EQ(since(before, "store"), Strings{"coins 0"});
}

TEST_F(LevelMenuTest, BackToMenuAfterASurviveDefeat) {
    engine->store().setInt("highScore", 8);
    startFight();
    fightState().score = 9;
    fightState().coins = 2;
    openDefeat();
    harness->frames(kLockFrames);
    const std::size_t before = mark();
    EXPECT_EQ(runCode("press BackToMenu"), 0) << lastError;
    EXPECT_EQ(since(before, "store"), (Strings{"coins 2", "highScore 9"}));
    EXPECT_TRUE(active("loadingCover"));
    EXPECT_FALSE(active("defeatPanel"));
    harness->frames(2);
    EXPECT_EQ(value("scene"), "MainMenu");
}

TEST_F(LevelMenuTest, ControlsIgnoredForTheFirstSecondsOfAMenu) {
    engine->store().setInt("coins", 50);
    startFight();
    fightState().score = 5;
    openDefeat();
    harness->frames(77);  // 1.28 s
    const std::size_t before = mark();
    run("press Continue\npress RestartLevel\npress BackToMenu");
    EXPECT_TRUE(since(before, "sound").empty());
    EXPECT_TRUE(since(before, "store").empty());
    EXPECT_TRUE(since(before, "analytics").empty());
    EXPECT_EQ(fightState().coins, 50);
    EXPECT_TRUE(active("defeatPanel"));
    EXPECT_FALSE(menu()->buttonsEnabled());
    harness->frames(3);
    EXPECT_TRUE(menu()->buttonsEnabled());
    EXPECT_EQ(object("menuRoot").get<platform::ClipAnimation>()->lastPlayed(), "ContinueButtonAnimation");
    run("press Continue");
    EXPECT_EQ(fightState().coins, 40);
    // After a continue the controls are locked again.
    EXPECT_FALSE(menu()->buttonsEnabled());
}

// ---- Continue ----

TEST_F(LevelMenuTest, ContinueAfterARealDeathResumesTheFight) {
    engine->store().setInt("coins", 10);
    startStory(1, 1);
    // The fighter stands idle until the enemies have kicked it to death.
    run("until active defeatPanel true 120");
    // 1.3 s of game time: a kick that still lands on the fallen fighter freezes the world and stretches it.
    for (int i = 0; i < 600 && !menu()->buttonsEnabled(); ++i) harness->step();
    ASSERT_TRUE(menu()->buttonsEnabled());
    ASSERT_TRUE(spawner()->isPaused());
    PlayerController* player = find<PlayerController>();
    ASSERT_NE(player, nullptr);
    EXPECT_LT(player->healthBar->fill(), 0.2f);

    const std::size_t before = mark();
    run("press Continue");
    EXPECT_EQ(fightState().coins, 0);
    EXPECT_EQ(value("text coinsDisplay"), "0");
    EXPECT_EQ(text("coinsTextLose"), "0");  // the defeat menu's total follows the coins, hidden as it is
    EXPECT_EQ(player->healthBar->fill(), 1.0f);
    EXPECT_EQ(player->animator->speed(), 1.0f);
    EXPECT_EQ(player->animator->currentStateName(), player->gameObject().name() + "_Kick_Super");
    EXPECT_TRUE(traced("log", "super"));
    EXPECT_FALSE(spawner()->isPaused());
    EXPECT_EQ(since(before, "analytics"), Strings{"level_defeat_buy_continue"});
    EXPECT_EQ(since(before, "sound").at(0), "click");
    EXPECT_EQ(since(before, "sound").at(1), "coins");
    EXPECT_TRUE(since(before, "store").empty());
    for (const char* off : {"menuBackdrop", "resultPanel", "defeatPanel", "victoryPanel", "loadingCover",
                            "zoneProgressPanel", "giftPanel"})
        EXPECT_FALSE(active(off)) << off;
    for (platform::GameObject* enemy : scene().findAllWithTag("Enemy")) {
        const auto* e = enemy->get<EnemyController>();
        EXPECT_TRUE(e->isThrowing && e->isKicking && !e->isKickingStart);
    }
    // Spawning goes on with the quota left.
    const int left = spawner()->maxEnemiesInlevel;
    run("wait 5");
    EXPECT_LT(spawner()->maxEnemiesInlevel, left);
    EXPECT_FALSE(menu()->buttonsEnabled());
}

// A kick or weapon that lands on the fallen fighter starts a second death, whose hit reaction stands still
// with the fighter. A continue ends it with the old life: the next hit opens no defeat menu.
TEST_F(LevelMenuTest, AContinueLeavesNoDeathOfTheOldLifeBehind) {
    engine->store().setInt("coins", 10);
    startStory(1, 1);
    stopFight();
    PlayerController* player = find<PlayerController>();
    ASSERT_NE(player, nullptr);
    // The hit comes from half a unit to the right of wherever the fighter stands at that moment,
    // so the lambda reads the position anew at each call.
    const auto hit = [&] {
        const platform::Vec3 p = player->transform().position();
        player->TakeDamage({p.x + 0.5f, p.y}, true);
    };
    // Five hits at 0.2 each empty the full bar and cause the first death.
    for (int i = 0; i < 5; ++i) hit();
    run("until active defeatPanel true 10");
    hit();  // a kick already under way
    for (int i = 0; i < 600 && !menu()->buttonsEnabled(); ++i) harness->step();
    run("press Continue");
    // The continue begins with a super kick. The next hit has to wait until it is over, so that it
    // counts as an ordinary one.
    for (int i = 0; i < 600 && player->isKicking; ++i) harness->step();
    ASSERT_FALSE(player->isKicking) << "the super kick never ended";

    hit();  // the first hit of the new life
    // Long enough for a death left over from the old life to open its defeat menu, if one were
    // still running.
    run("wait 3");
    EXPECT_FALSE(active("defeatPanel"));
    const Strings events = tracedDetails("analytics");
    // The six hits before the continue caused two deaths but one menu, and the seventh adds none.
    // The bar checked below is at 1 - 0.2 = 0.8, so that last hit did land.
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_defeat"), 1);
    EXPECT_EQ(player->animator->speed(), 1.0f) << "the fighter is not frozen";
    EXPECT_FLOAT_EQ(player->healthBar->fill(), 0.8f);
}

TEST_F(LevelMenuTest, ContinueRefusedWithTooFewCoins) {
    engine->store().setInt("coins", 9);
    startStory(1, 1);
    openDefeat();
    // Shown from the menu's first frame: greyed, the price in red.
    EXPECT_EQ(value("colour ContinuePrice"), "222 42 52 255");
    EXPECT_EQ(value("colour ContinueLabel"), "190 184 210 255");
    harness->frames(kLockFrames);
    const std::size_t before = mark();
    run("press Continue");
    EXPECT_EQ(since(before, "sound"), Strings{"error"});
    EXPECT_EQ(object("menuRoot").get<platform::ClipAnimation>()->lastPlayed(), "LevelMenuNoCoins");
    EXPECT_TRUE(since(before, "analytics").empty());
    EXPECT_EQ(fightState().coins, 9);
    EXPECT_TRUE(active("defeatPanel"));
    EXPECT_TRUE(menu()->buttonsEnabled());
    EXPECT_TRUE(spawner()->isPaused());

    // A coin more (a watched advertisement) and the continue shows as it is: affordable, and it works.
    fightState().coins = 10;
    harness->step();
    EXPECT_EQ(value("colour ContinuePrice"), "255 200 50 255");
    EXPECT_EQ(value("colour ContinueLabel"), "255 255 255 255");
    run("press Continue");
    EXPECT_FALSE(active("defeatPanel"));
    EXPECT_EQ(fightState().coins, 0);
}

// ---- Zone progress panel ----

TEST_F(LevelMenuTest, ZoneBarFillsToTheFractionReachedAfterADefeat) {
    struct Case {
        int defeated, quota;
        float last;  // the last fill shown
    };
    const Case cases[] = {{7, 25, 0.28f}, {0, 25, 0.0f}, {10, 10, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.defeated) + "/" + std::to_string(c.quota));
        freshStart();
        startStory(1, 4);
        spawner()->maxEnemiesInlevelStart = c.quota;
        fightState().startrScore = 100;
        fightState().score = 100 + c.defeated;
        openDefeat();
        EXPECT_EQ(text("zoneEnemiesCounter"), std::to_string(c.defeated) + "/" + std::to_string(c.quota));
        EXPECT_EQ(text("zoneTextStart"), "4");
        EXPECT_EQ(text("zoneTextFinish"), "5");
        harness->frames(kLockFrames - 2);
        EXPECT_EQ(fill("zoneBar"), 0.0f);
        std::vector<float> fills;
        std::size_t before = mark();
        for (int i = 0; i < 200 && !soundSince(before, "error"); ++i) {
            harness->step();
            fills.push_back(fill("zoneBar"));
        }
        ASSERT_EQ(since(before, "sound"), Strings{"error"});
        EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
        EXPECT_NEAR(fills.back(), c.last, 0.0101f);
    }
}

TEST_F(LevelMenuTest, ZoneBarCompletesAfterAVictory) {
    startStory(1, 10);
    fightState().score = fightState().startrScore + 12;
    openVictory();
    EXPECT_EQ(text("zoneTextStart"), "10");
    EXPECT_EQ(text("zoneTextFinish"), "1") << "zone 1 of the level the last zone opens (its emblem above)";
    EXPECT_EQ(text("zoneEnemiesCounter"), "12/55");
    const char* markers[] = {"zoneMarkerOpen", "zoneMarkerDone", "zoneMarkerNext", "zoneMarkerMoscow",
                             "zoneMarkerWashington"};
    const bool atOpen[] = {false, false, false, true, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(active(markers[i]), atOpen[i]) << markers[i];
    EXPECT_TRUE(active("zoneEmblemTokyo"));
    EXPECT_FALSE(active("zoneEmblemSurvive"));

    harness->frames(kLockFrames);
    const std::size_t before = mark();
    run("until fill zoneBar 1 3");
    EXPECT_TRUE(since(before, "sound").empty());
    run("frames 4");
    EXPECT_EQ(since(before, "sound"), Strings{"win"});
    EXPECT_FALSE(active("zoneMarkerOpen"));
    EXPECT_TRUE(active("zoneMarkerDone"));
    EXPECT_TRUE(active("zoneMarkerMoscow"));
    // The burst shows on the menu, over the finish marker.
    platform::GameObject& burst = object("zoneCompletePoint");
    EXPECT_EQ(burst.parent(), &object("menuRoot"));
    const platform::Vec2 at = burst.get<platform::UiRect>()->referenceRect().center();
    const platform::Vec2 marker = object("zoneMarkerOpen").get<platform::UiRect>()->referenceRect().center();
    EXPECT_NEAR(at.x, marker.x, 0.5f);
    EXPECT_NEAR(at.y, marker.y, 0.5f);
}

TEST_F(LevelMenuTest, ZonePanelTextsAndEmblems) {
    // Children of zoneEnemies shown, 0 to 4, and the finish text.
    struct Case {
        const char* name;
        const char* mode;
        int level, zone, challenge, round;
        bool win;
        const char* start;
        const char* finish;
        bool emblems[5];
    };
    const Case cases[] = {
        // clang-format off
        {"story level 3 defeat", "Story", 3, 2, 0, 1, false, "2", "3", {true, false, false, true, false}},
        // After a level's last zone the bar points at the next level's first zone, after the game's last at the win.
        {"story level 2 last zone", "Story", 2, 10, 0, 1, true, "10", "1", {true, false, true, false, false}},
        {"story game's last zone", "Story", 3, 10, 0, 1, true, "10", "W", {true, false, false, true, false}},
        {"survive defeat", "Survive", 1, 1, 0, 6, false, "6", "7", {true, false, false, false, true}},
        {"challenge defeat before round 10", "Survive", 1, 1, 2, 4, false, "4", "scene", {true, false, false, false, true}},
        {"challenge defeat in round 10", "Survive", 1, 1, 2, 10, false, "10", "W", {true, false, false, false, true}},
        {"won challenge", "Survive", 2, 3, 1, 11, true, "11", "W", {true, false, true, false, false}},
        // clang-format on
    };
    const char* emblems[] = {"zoneEmblemFrame", "zoneEmblemTokyo", "zoneEmblemMoscow", "zoneEmblemWashington",
                             "zoneEmblemSurvive"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        engine->store().setString("mode", c.mode);
        engine->store().setInt("level", c.level);
        engine->store().setInt("zone", c.zone);
        engine->store().setInt("challenges", c.challenge);
        startFight();
        spawner()->round = c.round;
        object("zoneTextFinish").get<platform::TextWidget>()->text = "scene";
        c.win ? openVictory() : openDefeat();
        EXPECT_EQ(text("zoneTextStart"), c.start);
        EXPECT_EQ(text("zoneTextFinish"), c.finish);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(active(emblems[i]), c.emblems[i]) << emblems[i];
    }
}

// ---- Closing the game mid-fight ----

TEST_F(LevelMenuTest, ClosingTheGameSavesWhatTheFightWon) {
    struct Case {
        const char* name;
        const char* menu;  // "none", "defeat" or "victory"
        bool story;
        int score, best;
        Strings writes;
    };
    const Case cases[] = {
        {"fighting, best beaten", "none", false, 30, 10, {"coins 8", "highScore 30"}},
        {"fighting, best kept", "none", false, 10, 10, {"coins 8"}},
        // Saved when the defeat menu opened ("coins 8", and "highScore 30" for a beaten best): nothing is left.
        {"survive defeat, best beaten", "defeat", false, 30, 10, {}},
        {"survive defeat, best kept", "defeat", false, 10, 10, {}},
        {"story defeat", "defeat", true, 30, 10, {}},
        // Saved when the victory menu opened ("coins 11", "openLevels1 2", "score 30"): nothing is left.
        {"story victory", "victory", true, 30, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        engine->store().setInt("highScore", c.best);
        c.story ? startStory(1, 1) : startFight();
        fightState().coins = 8;  // earned in this fight
        fightState().score = c.score;
        if (std::string(c.menu) == "defeat") openDefeat();
        if (std::string(c.menu) == "victory") openVictory();
        const std::size_t before = mark();
        engine->notifyApplicationQuit();
        EXPECT_EQ(since(before, "store"), c.writes);
    }
}

TEST_F(LevelMenuTest, EachTimeTheGameIsSentAwayItSavesWhatTheFightWonSince) {
    // A phone's page is hidden (or turned) and shown again many times in one fight: each time saves.
    startFight();
    fightState().coins = 5;
    std::size_t before = mark();
    engine->notifyApplicationQuit();
    EXPECT_EQ(since(before, "store"), (std::vector<std::string>{"coins 5"}));
    fightState().coins = 9;
    before = mark();
    engine->notifyApplicationQuit();
    EXPECT_EQ(since(before, "store"), (std::vector<std::string>{"coins 9"}));
}

// A game killed at its victory menu (nothing more reaches the disk) keeps the win: the disk holds what
// leaving would save. Leaving the window (another one in front, minimised) saves as closing would, and the
// fight's later coins are still saved when it closes.
TEST_F(LevelMenuTest, AWinAndTheCoinsAreOnDiskBeforeAnyControlIsPressed) {
    startStory(1, 1);
    fightState().score = 10;
    openVictory();
    platform::DebugLog log;
    const platform::SettingsStore onDisk(folder, log);
    EXPECT_EQ(onDisk.getInt("coins"), 3);
    EXPECT_EQ(onDisk.getInt("openLevels1"), 2);
    EXPECT_EQ(onDisk.getInt("score"), 10);
    // The ways out make the same writes as ever.
    harness->frames(kLockFrames);
    const std::size_t before = mark();
    run("press NextLevel");
    EXPECT_EQ(since(before, "store"), (Strings{"coins 3", "score 10", "openLevels1 2", "zone 2"}));

    freshStart();
    startFight();
    fightState().coins = 8;
    run("focus lost");
    EXPECT_EQ(platform::SettingsStore(folder, log).getInt("coins"), 8);
    run("focus gained\nframes 1");
    fightState().coins = 12;
    engine->notifyApplicationQuit();
    EXPECT_EQ(platform::SettingsStore(folder, log).getInt("coins"), 12);
}

// A survive run ends at its defeat menu: a game killed there keeps its coins and a beaten best, as a won
// zone is kept at its victory menu; a continue bought afterwards plays on from what is saved.
TEST_F(LevelMenuTest, ASurviveDefeatsBestAndCoinsAreOnDiskAsItsMenuOpens) {
    run("set highScore 5\nset coins 2\nset mode \"Survive\"");
    startFight();
    fightState().score = 15;
    fightState().coins = 6;
    openDefeat();
    platform::DebugLog log;
    const platform::SettingsStore onDisk(folder, log);
    EXPECT_EQ(onDisk.getInt("highScore"), 15);
    EXPECT_EQ(onDisk.getInt("coins"), 6);

    // A best not beaten is left as it was.
    freshStart();
    run("set highScore 20\nset mode \"Survive\"");
    startFight();
    fightState().score = 15;
    openDefeat();
    EXPECT_EQ(platform::SettingsStore(folder, log).getInt("highScore"), 20);
}

TEST_F(LevelMenuTest, ClosingTheGameWritesNothingNew) {
    // Nothing won: the coins key is not created by closing the first fight.
    startFight();
    std::size_t before = mark();
    engine->notifyApplicationQuit();
    EXPECT_TRUE(since(before, "store").empty());

    // A way out already taken has saved everything.
    freshStart();
    startFight();
    fightState().coins = 5;
    openDefeat();
    harness->frames(kLockFrames);
    EXPECT_EQ(runCode("press BackToMenu"), 0) << lastError;
    before = mark();
    engine->notifyApplicationQuit();
    EXPECT_TRUE(since(before, "store").empty());
}

}  // namespace
