// A won fight and what it shows. The point that reaches a story zone's quota and the blow that would fell
// the fighter, close together in either order: the zone is won, the victory menu opens and stays, no
// defeat menu replaces it, no defeat is counted towards a gift, and its next control unlocks the next
// zone; a last point while the defeat menu is up wins the zone too. Points past the quota leave the
// counters at it. A coin won behind either menu shows in its total.

#include <algorithm>
#include <string>

#include "FightFixture.h"
#include "menus/level/LevelMenuManager.h"
#include "menus/level/PauseMenu.h"
#include "platform/core/HouseAds.h"

using menus::LevelMenuManager;

namespace {

class WonFightTest : public FightTest {
protected:
    // Sets the fight one point short of its quota, with the fighter one blow from falling (four hits taken).
    void onePointAndOneBlowFromTheEnd() {
        fightState().score = fightState().startrScore + spawner().maxEnemiesInlevelStart - 1;
        find<match::Fight>()->setHealth(0.20000003f);
    }
    // The last point: an enemy next to the fighter struck.
    void lastPoint() {
        fighters::EnemyController& e = placeStillEnemy(fighterX() + 1.5f);
        const platform::Vec3 p = e.transform().position();
        e.TakeDamage({p.x, p.y});
    }
    // The blow from the right that would fell the fighter.
    void lastBlow() {
        const platform::Vec3 p = fighter()->transform().position();
        fighter()->TakeDamage({p.x + 0.5f, p.y}, true);
    }
    LevelMenuManager& menus() { return *find<LevelMenuManager>(); }
    // Closes the advertisement card over the game, if one shows.
    void closeCard() {
        if (value("active adOverlay") == "true") run("until active AdClose true 3\npress AdClose\nframes 1");
    }
};

TEST_F(WonFightTest, TheLastPointWinsTheZoneHoweverCloseTheFatalBlowComes) {
    struct Case {
        const char* when;
        int blowFramesAfterPoint;  // negative: the blow first
    };
    const Case cases[] = {
        {"the fighter already falling when the last point lands", -3},
        {"in the same frame", 0},
        {"a few frames into the last point's freeze (seen in play: 13 frames)", 13},
        {"behind the open victory menu (a weapon still in the air)", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        restartWithEmptyStore();
        startFight();
        onePointAndOneBlowFromTheEnd();
        const std::size_t from = mark();
        if (c.blowFramesAfterPoint < 0) {
            lastBlow();
            frames(-c.blowFramesAfterPoint);
            lastPoint();
        } else {
            lastPoint();
            frames(c.blowFramesAfterPoint);
            lastBlow();
        }
        // Past the victory menu's lock, the zone bar and a gift check, had there been a defeat.
        waitSeconds(5.0);

        EXPECT_EQ(value("active victoryPanel"), "true");
        EXPECT_EQ(value("active defeatPanel"), "false");
        EXPECT_EQ(value("active giftPanel"), "false");
        EXPECT_TRUE(menus().isWin);
        const auto events = since(from, "analytics");
        EXPECT_EQ(std::count(events.begin(), events.end(), "level1_zone1_complete"), 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), "level_defeat"), 0);
        EXPECT_FALSE(engine->store().hasKey("defeats")) << "a defeat counted towards the next gift";
        // A blow after the last point still hurts, but the last fifth of the bar holds.
        if (c.blowFramesAfterPoint >= 0) {
            EXPECT_GE(health(), 0.2f);
        }

        run("press NextLevel");
        EXPECT_EQ(engine->store().getInt("openLevels1"), 2);
        EXPECT_EQ(engine->store().getInt("zone"), 2);
    }
}

// The fallen fighter still sends a weapon back, which can strike the zone's last enemy while the defeat
// menu, or a gift in its place, is up: the zone is won, and its victory menu takes their place for good.
TEST_F(WonFightTest, ALastPointWhileTheDefeatMenuIsUpWinsTheZone) {
    struct Case {
        const char* when;
        bool gift;     // a gift is offered in place of the defeat menu
        bool opening;  // and is opening, its coins on show
    };
    const Case cases[] = {
        {"the defeat menu up", false, false},
        {"a gift offered", true, false},
        {"a gift opening", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        restartWithEmptyStore();
        if (c.gift) engine->store().setInt("defeats", 1);  // this defeat brings the gift
        startFight();
        engine->houseAds()->setFillSeconds(0.0);
        onePointAndOneBlowFromTheEnd();
        lastBlow();
        run("until active defeatPanel true 5\nwait 1.35");  // the gift check, and an interstitial
        closeCard();
        ASSERT_EQ(value("active giftPanel"), c.gift ? "true" : "false");
        if (c.opening)
            run("press ShowRewardedAd\nuntil text AdCountdown \"Reward earned!\" 6\npress AdClose\nframes 1");
        const int coins = fightState().coins;

        lastPoint();
        run("until active victoryPanel true 3\nwait 1.35");
        closeCard();
        waitSeconds(3.0);  // past the end of a gift's opening
        EXPECT_EQ(value("active victoryPanel"), "true");
        EXPECT_EQ(value("active defeatPanel"), "false");
        EXPECT_EQ(value("active giftPanel"), "false");
        EXPECT_FALSE(menus().isGift);
        EXPECT_EQ(value("text coinsTextWin"), std::to_string(fightState().coins));
        EXPECT_GE(fightState().coins, coins + 3) << "the zone's reward";
        run("press NextLevel");
        EXPECT_EQ(engine->store().getInt("openLevels1"), 2);
    }
}

// Between the last point and its victory menu (a second of freeze and zoom) the zone is won, and nothing
// takes that back: the pause control is gone, so neither a tap nor the window going away opens the pause
// panel (whose MAIN MENU left the zone unwon), and leaving the game keeps the win (the unlock, the score).
TEST_F(WonFightTest, TheSecondBeforeTheVictoryMenuCannotLoseTheWonZone) {
    startFight();
    onePointAndOneBlowFromTheEnd();
    lastPoint();
    frames(2);
    ASSERT_EQ(value("active victoryPanel"), "false");
    EXPECT_EQ(value("active PauseGame"), "false");
    menus::PauseMenu* pause = find<menus::PauseMenu>();
    ASSERT_NE(pause, nullptr);
    pause->PauseGame();
    run("focus lost\nframes 1");
    EXPECT_FALSE(pause->isPaused());
    EXPECT_EQ(value("active pausePanel"), "false");
    // Away, the game may be closed without a word: the win is on disk already.
    EXPECT_EQ(value("store openLevels1"), "2");
    EXPECT_EQ(value("store score"), std::to_string(fightState().score));
    run("focus gained\nuntil active victoryPanel true 5");
}

// Outside a won story zone the fatal blow fells as ever: a survive round's quota point only freezes.
TEST_F(WonFightTest, ASurviveRoundsQuotaPointDoesNotSaveTheFighter) {
    startSurvive();
    waitSeconds(4.0);  // the first round is set up
    spawner().Pause();
    clearEnemies();
    onePointAndOneBlowFromTheEnd();
    lastPoint();
    frames(5);
    lastBlow();
    EXPECT_LT(health(), 0.2f);
    run("until active defeatPanel true 5");
}

// A super kick strikes every enemy on screen, also one already flying off after a kick, which scores again:
// the points can pass the quota. The counters stop at it, in the fight and on the zone panel.
TEST_F(WonFightTest, PointsPastTheQuotaLeaveTheCountersAtIt) {
    for (const bool story : {true, false}) {
        SCOPED_TRACE(story ? "story zone" : "survive round");
        restartWithEmptyStore();
        if (story) {
            startFight();
        } else {
            startSurvive();
            waitSeconds(4.0);  // the first round is set up
            spawner().Pause();
            clearEnemies();
        }
        const int quota = spawner().maxEnemiesInlevelStart;
        fightState().score = fightState().startrScore + quota - 2;
        // One enemy struck and flying off (standing still, it stays on screen), one more still standing.
        fighters::EnemyController& struck = placeStillEnemy(fighterX() + 1.5f);
        placeStillEnemy(fighterX() - 1.5f);
        const platform::Vec3 p = struck.transform().position();
        struck.TakeDamage({p.x, p.y});
        fighter()->SuperKick();
        ASSERT_TRUE(waitKickEnd());
        ASSERT_EQ(fightState().score - fightState().startrScore, quota + 1);
        const std::string full = std::to_string(quota) + "/" + std::to_string(quota);
        EXPECT_EQ(value("text enemiesCounter"), full);
        if (story) {
            run("until active victoryPanel true 5");
        } else {
            find<LevelMenuManager>()->ActivateMenuLose();
        }
        EXPECT_EQ(value("text zoneEnemiesCounter"), full);
    }
}

// An enemy struck behind a level-end menu still scores, and a twentieth point still earns its coin: after the
// fall, a weapon the fighter sent back; after the win, a super kick's last strikes. The menu's total shows the
// coins the player has (the fight's counter, the continue's price and the disk agree), not the count at the
// moment the menu opened.
TEST_F(WonFightTest, ACoinWonBehindALevelEndMenuShowsInItsTotal) {
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "the victory menu up" : "the defeat menu up, one coin short of a continue");
        restartWithEmptyStore();
        engine->store().setInt("coins", 9);
        startFight();
        const int quota = spawner().maxEnemiesInlevelStart;
        // Nineteen points when the menu opens (the victory's nineteenth is the quota's), so the next one is the
        // twentieth.
        if (won) {
            fightState().score = 18;
            fightState().startrScore = 19 - quota;
            lastPoint();
            run("until active victoryPanel true 5");
        } else {
            fightState().score = 19;
            fightState().startrScore = 19;
            find<match::Fight>()->setHealth(0.20000003f);
            lastBlow();
            run("until active defeatPanel true 5");
        }
        const char* total = won ? "coinsTextWin" : "coinsTextLose";
        const int before = fightState().coins;
        ASSERT_EQ(value(std::string("text ") + total), std::to_string(before));

        lastPoint();
        ASSERT_EQ(fightState().score, 20);
        ASSERT_EQ(fightState().coins, before + 1);
        EXPECT_EQ(value(std::string("text ") + total), std::to_string(before + 1));
        EXPECT_EQ(value("text coinsDisplay"), std::to_string(before + 1));
        if (!won) {
            // Ten coins: the continue shows as affordable, beside a total that says so.
            frames(1);
            EXPECT_EQ(value("colour ContinuePrice"), "255 200 50 255");
        }
        ASSERT_TRUE(stepUntil([this] { return menus().buttonsEnabled(); }, 5.0));
        closeCard();
        run(won ? "press NextLevel" : "press RestartLevel");
        EXPECT_EQ(engine->store().getInt("coins"), before + 1);
    }
}

}  // namespace
