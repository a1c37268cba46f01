// The auto-player's choices: what it kicks first, when it goes after enemies that hang back, and when it
// spends a granted power.

#include "FightFixture.h"
#include "fighters/player/AutoPlayer.h"
#include "menus/level/LevelMenuManager.h"
#include "platform/core/Widgets.h"

using fighters::EnemyController;

namespace {

using fighters::AutoPlayer;

class AutoPlayerTest : public FightTest {
protected:
    int side() { return AutoPlayer::chooseSide(scene(), *fighter()); }
};

TEST_F(AutoPlayerTest, AWeaponFlyingAtTheFighterComesBeforeAnEnemyInReach) {
    startFight();
    EXPECT_EQ(side(), 0) << "nothing near: no kick";
    placeStillEnemy(-9.0f);
    harness->step();
    EXPECT_EQ(side(), 0) << "an enemy far away is not kicked at";
    placeStillEnemy(2.0f);
    harness->step();
    EXPECT_EQ(side(), +1);
    placeWeapon(-5.0f);
    harness->step();
    EXPECT_EQ(side(), -1);
}

TEST_F(AutoPlayerTest, AnEnemyWalkingInIsKickedJustBeforeItArrives) {
    startFight();
    EnemyController& e = placeEnemy(-6.0f);
    harness->step();
    int firstKickFrame = -1;
    for (int frame = 0; frame < 240 && firstKickFrame < 0; ++frame) {
        if (side() != 0) firstKickFrame = frame;
        harness->step();
    }
    ASSERT_GE(firstKickFrame, 0);
    // It kicks before the enemy stands within its own reach and winds up.
    EXPECT_FALSE(e.isKicking);
    EXPECT_GT(std::fabs(e.transform().position().x - fighterX()), 1.9f);
}

TEST_F(AutoPlayerTest, AnEnemyFacingAwayIsGoneAfterOnceNothingElseIsThere) {
    startFight();
    // An enemy that got past the fighter faces away from it, held up behind others coming the other way:
    // it would never come back by itself.
    EnemyController& e = placeStillEnemy(6.0f);
    harness->step();
    e.isLeftSide = false;
    e.transform().setLocalScale({-1.0f, 1.0f, 1.0f});
    EXPECT_EQ(AutoPlayer::approachSide(scene(), *fighter()), +1);
    run("bot on");
    ASSERT_TRUE(stepUntil([&] { return e.damaged; }, 10.0));
}

TEST_F(AutoPlayerTest, TheSuperKickIsSpentOnACrowdAndSlowMotionWaitsForOne) {
    startFight();
    fighter()->superKickButton->setActive(true);
    fighter()->slowMoButton->setActive(true);
    fighter()->slowMoImage->setFill(1.0f);
    run("bot on");
    harness->frames(10);
    EXPECT_FALSE(traced("log", "super")) << "no enemy: the powers are kept";
    EXPECT_FALSE(traced("sound", "slowMotion"));
    placeEnemy(-4.0f);
    placeEnemy(4.5f);
    placeEnemy(-7.5f);
    ASSERT_TRUE(stepUntil([&] { return traced("log", "super"); }, 2.0));
    ASSERT_TRUE(stepUntil([&] { return traced("sound", "slowMotion"); }, 2.0));
}

}  // namespace

namespace {

// As the window runs the bot: the player's touches of the frame are in the input first, then the bot plays.
// A click on a level-end menu's control goes through while the bot has nothing to kick.
TEST_F(AutoPlayerTest, ThePlayersClicksReachTheLevelEndMenusWhileTheBotPlays) {
    run("set coins 30\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nframes 2");
    find<match::Spawner>()->Pause();
    clearEnemies();
    find<match::Fight>()->setHealth(0.0f);
    find<menus::LevelMenuManager>()->ActivateMenuLose();
    run("wait 1.5");  // the menu unlocks
    ASSERT_TRUE(find<menus::LevelMenuManager>()->buttonsEnabled());
    const platform::GameObject& button = *scene().find("Continue");
    const platform::Vec2 at =
        button.get<platform::UiRect>()->referenceRect().center() * platform::UiRect::pixelsPerUnit(*engine);
    const auto bot = app::makeAutoPlayer();
    for (platform::TouchPhase phase : {platform::TouchPhase::Began, platform::TouchPhase::Ended}) {
        engine->input().setTouches({{0, at, phase}});
        bot(*engine);
        engine->frame(app::kHarnessFrameSeconds);
    }
    EXPECT_EQ(value("store coins"), "30") << "nothing saved yet";
    EXPECT_EQ(fightState().coins, 20) << "the continue was bought";
    EXPECT_EQ(value("active defeatPanel"), "false");
}

}  // namespace
