// The score keeper: score texts by mode, the enemy counter, coins every twentieth point, the ultimate
// meter's single-precision steps, the freeze and zoom of every tenth point and of the quota's point.

#include <functional>
#include <string>

#include "FightFixture.h"
#include "menus/level/LevelMenuManager.h"
#include "platform/core/Engine.h"
#include "scenes/level100/FightSceneBuild.h"

using match::ScoreManager;
using match::Spawner;
using menus::LevelMenuManager;

constexpr float kCameraHalf = scenes::level100::kCameraHalfHeight;

class ScoreTest : public FightTest {
protected:
    /// The zoom steps are full steps only once the game clock has passed 2 s; a fight waits that long.
    void settle() {
        spawner().Pause();
        waitSeconds(2.1);
    }
    float zoom() { return camera().orthographicSize; }
    float timeScale() { return engine->time().timeScale(); }
    /// Runs until the freeze is over (0.1 s of game time at a tenth of the speed).
    void endFreeze() {
        ASSERT_TRUE(stepUntil([&] { return timeScale() == 1.0f; }, 2.0));
    }
};

TEST_F(ScoreTest, TheFirstFrameShowsScoreCoinsAndCounter) {
    struct Case {
        const char* keys;
        const char* scoreText;
        const char* counter;
    };
    const Case cases[] = {
        {"set mode \"Story\"\nset level 1\nset zone 3\nset score 37\n", "SCORE: 37", "0/20"},
        // The saved score carries over in story mode only; survive shows the announced round 1's quota.
        {"set mode \"Survive\"\nset score 37\nset highScore 80\n", "SCORE: 0\nHIGHSCORE: 80", "0/10"},
        {"set mode \"Survive\"\nset challenges 1\nset score 37\n", "SCORE: 0\nROUNDS: 1/10", "0/10"},
    };
    for (const Case& c : cases) {
        restartWithEmptyStore();
        run(std::string(c.keys) + "set coins 42\nscene Level100\nframes 1");
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(score().scoreDisplay->text, c.scoreText);
        EXPECT_EQ(value("text coinsDisplay"), "42");
        EXPECT_EQ(value("text enemiesCounter"), c.counter);
    }
}

TEST_F(ScoreTest, ThePointsTextFollowsTheMode) {
    startSurvive(1);
    spawner().round = 3;
    fightState().score = 11;
    score().addScore();
    EXPECT_EQ(score().scoreDisplay->text, "SCORE: 12\nROUNDS: 3/10");

    restartWithEmptyStore();
    run("set highScore 40\nscene Level100\nframes 1");
    fightState().score = 11;
    score().addScore();
    EXPECT_EQ(score().scoreDisplay->text, "SCORE: 12\nHIGHSCORE: 40");
}

// A saved score of 37 and a quota of 10: points 38 to 47.
TEST_F(ScoreTest, AStoryZoneCountsFromTheSavedScoreAndEndsAtItsQuota) {
    run("set mode \"Story\"\nset score 37\nset coins 5\nscene Level100\nframes 1");
    settle();
    for (float x : {30.0f, -30.0f}) controller(enemyAt(0, x)).speed = 0.0f;
    for (int point = 38; point <= 46; ++point) {
        score().addScore();
        SCOPED_TRACE("point " + std::to_string(point));
        EXPECT_EQ(score().scoreDisplay->text, "SCORE: " + std::to_string(point));
        EXPECT_EQ(value("text enemiesCounter"), std::to_string(point - 37) + "/10");
        if (point == 40) {
            EXPECT_FLOAT_EQ(timeScale(), 0.1f);
            EXPECT_FLOAT_EQ(zoom(), kCameraHalf - 1.0f);
            EXPECT_EQ(value("text coinsDisplay"), "6");
            EXPECT_TRUE(score().coinsAnimation->isPlaying());
            endFreeze();
            EXPECT_FLOAT_EQ(zoom(), kCameraHalf) << "the freeze's end undoes its zoom";
        } else {
            EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        }
    }
    EXPECT_EQ(value("active victoryPanel"), "false");
    score().addScore();  // 47: the quota
    EXPECT_EQ(value("text enemiesCounter"), "10/10");
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(zoom(), kCameraHalf - 1.5f);
    EXPECT_EQ(value("count Enemy"), "2");
    endFreeze();
    EXPECT_EQ(value("count Enemy"), "0");
    EXPECT_TRUE(spawner().isPaused());
    EXPECT_EQ(value("active victoryPanel"), "true");
    EXPECT_TRUE(traced("analytics", "level1_zone1_complete"));
    EXPECT_FLOAT_EQ(zoom(), kCameraHalf);
}

// A point that reaches the quota brings only the quota's freeze: no tenth-point freeze, no meter, no coin.
TEST_F(ScoreTest, TheQuotaPointOnATwentiethPointOnlyFreezes) {
    startStory(1, 3);  // quota 20
    settle();
    fightState().score = 19;
    find<match::Fight>()->setUltimate(0.5f);
    const int coins = fightState().coins;
    score().addScore();
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(zoom(), kCameraHalf - 1.5f);
    EXPECT_FLOAT_EQ(score().ultimateBar->fill(), 0.5f);
    EXPECT_EQ(fightState().coins, coins);
    endFreeze();
    EXPECT_FLOAT_EQ(zoom(), kCameraHalf);
}

// In slow motion (or in another freeze) a tenth point brings no freeze; the meter and coins count anyway.
TEST_F(ScoreTest, TenthPointsFreezeOnlyAtNormalSpeed) {
    struct Case {
        int before;
        float scale;
        bool freeze, coin;
    };
    const Case cases[] = {{9, 1.0f, true, false}, {9, 0.45f, false, false}, {19, 0.45f, false, true},
                          {39, 1.0f, true, true}, {14, 1.0f, false, false}, {29, 0.1f, false, false}};
    startStory(1, 10);  // quota 55
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE("point " + std::to_string(c.before + 1) + " at time scale " + std::to_string(c.scale));
        engine->time().setTimeScale(c.scale);
        fightState().score = c.before;
        find<match::Fight>()->setUltimate(0.3f);
        const int coins = fightState().coins;
        score().addScore();
        EXPECT_FLOAT_EQ(timeScale(), c.freeze ? 0.1f : c.scale);
        EXPECT_FLOAT_EQ(zoom(), c.freeze ? kCameraHalf - 1.0f : kCameraHalf);
        EXPECT_FLOAT_EQ(score().ultimateBar->fill(), 0.4f);
        EXPECT_EQ(fightState().coins, coins + (c.coin ? 1 : 0));
        engine->time().setTimeScale(1.0f);
        waitSeconds(0.2);
        EXPECT_FLOAT_EQ(zoom(), kCameraHalf);
    }
}

// Single precision: 0.1 and nine steps of 0.1 make 1.0000001, which the widget clamps to exactly 1.
TEST_F(ScoreTest, NinePointsAfterAResetFillTheMeter) {
    startStory(1, 10);
    settle();
    EXPECT_FLOAT_EQ(score().ultimateBar->fill(), 0.1f) << "the meter starts at its reset level";
    find<match::Fight>()->setUltimate(0.7f);
    score().resetUltimate();
    EXPECT_EQ(score().ultimateBar->fill(), 0.1f);
    fightState().score = 100;  // clear of the tenth points
    for (int i = 1; i <= 8; ++i) score().addScore();
    EXPECT_LT(score().ultimateBar->fill(), 1.0f);
    EXPECT_FALSE(traced("sound", "ultimate"));
    EXPECT_FALSE(score().animationUltimate->isPlaying());
    score().addScore();
    EXPECT_EQ(score().ultimateBar->fill(), 1.0f);
    EXPECT_TRUE(traced("sound", "ultimate"));
    EXPECT_TRUE(score().animationUltimate->isPlaying());
}

TEST_F(ScoreTest, TyingTheHighScoreInSurvivePlaysTheScoreAnimationOnce) {
    run("set highScore 25\nscene Level100\nframes 1");
    fightState().score = 23;
    for (int point = 24; point <= 27; ++point) {
        score().scoreAnimation->stop();
        score().addScore();
        EXPECT_EQ(score().scoreAnimation->isPlaying(), point == 25) << "point " << point;
    }
}

// Coins and score stop at the largest int the store keeps, whatever makes them grow, so the next way out
// never saves a balance that wrapped round to a negative one.
TEST_F(ScoreTest, CoinsAndScoreStopAtTheLargestStoredNumber) {
    constexpr int kMost = 2147483647;
    const std::string most = std::to_string(kMost);
    struct Case {
        const char* name;
        const char* keys;
        const char* saved;  // the key that closing the game saves it in
        std::function<void()> grow;
    };
    const Case cases[] = {
        {"a point", "set mode \"Survive\"\n", "highScore",
         [this] {
             ScoreManager& sm = score();
             fightState().score = kMost;
             sm.addScore();
         }},
        {"a twentieth point's coin", "set mode \"Survive\"\n", "coins",
         [this] {
             ScoreManager& sm = score();
             fightState().score = 19;
             fightState().coins = kMost;
             sm.addScore();
         }},
        {"a passed round", "set mode \"Survive\"\n", "coins",
         [this] {
             waitSeconds(4.0);  // the first round is under way
             fightState().coins = kMost;
             Spawner& s = spawner();
             s.maxEnemiesInlevel = 0;
             for (platform::GameObject* e : engine->activeScene()->findAllWithTag("Enemy"))
                 engine->activeScene()->destroy(*e);
             const int round = s.round;
             for (int i = 0; i < 600 && s.round == round; ++i) harness->step();
             ASSERT_GT(s.round, round);
         }},
        {"a won zone", "set mode \"Story\"\nset level 3\nset zone 1\n", "coins",
         [this] {
             fightState().coins = kMost - 2;
             find<LevelMenuManager>()->ActivateMenuWin();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartWithEmptyStore();
        run(std::string(c.keys) + "scene Level100\nframes 1");
        c.grow();
        EXPECT_EQ(std::string(c.saved) == "coins" ? fightState().coins : fightState().score, kMost);
        engine->notifyApplicationQuit();
        EXPECT_EQ(value("store " + std::string(c.saved)), most);
    }
}
