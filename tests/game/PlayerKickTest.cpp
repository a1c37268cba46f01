// The fighter's input and kicks: which touches and keys kick to which side, chained kicks under a held
// finger, one enemy and one weapon per kick, and the Space key's slow setting.

#include <string>

#include "FightFixture.h"

using fighters::EnemyController;
using fighters::WeaponController;

namespace {

class PlayerKickTest : public FightTest {};

struct TouchCase {
    int screenWidth;
    float x;
    int side;  // +1 a right kick, -1 a left kick, 0 nothing
};

TEST_F(PlayerKickTest, ATouchKicksTowardsItsHalfAndTheExactMiddleDoesNothing) {
    // On an odd width the middle is the width halved with the remainder dropped: 1921 → 960.
    const TouchCase cases[] = {
        // clang-format off
        {1920, 1500.0f, +1}, {1920, 200.0f, -1}, {1920, 960.0f, 0}, {1920, 961.0f, +1}, {1920, 959.0f, -1},
        {1921, 960.0f, 0},   {1921, 960.5f, +1}, {1921, 959.5f, -1},
        // clang-format on
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.screenWidth) + ", x " + std::to_string(c.x));
        startFight(1, c.screenWidth, 1080);
        ASSERT_TRUE(fighter()->isLeftSide);  // every fighter starts facing left
        harness->touch({c.x, 500.0f});
        harness->step();
        harness->release();
        if (c.side == 0) {
            EXPECT_FALSE(fighter()->isKicking);
            EXPECT_EQ(state(), "Karate_Idle1");
            EXPECT_TRUE(fighter()->isLeftSide);
            continue;
        }
        EXPECT_TRUE(fighter()->isKicking);
        EXPECT_EQ(state(), "Karate_Kick_" + std::to_string(fighter()->kickNumber));
        EXPECT_EQ(fighter()->isLeftSide, c.side < 0);
        EXPECT_EQ(facing() > 0.0f, c.side < 0);  // turning negates the x scale
        // The hop: sideways at the fighter's speed, upwards at its jump force.
        EXPECT_EQ(velocity().x, c.side * fighter()->speed);
        EXPECT_EQ(velocity().y, fighter()->jumpForce);
    }
}

TEST_F(PlayerKickTest, AHeldFingerChainsKicksEachStartingTheFrameAfterTheLastEnded) {
    startFight();
    harness->touch({300.0f, 500.0f});
    int kicks = 0, idleFrames = 0;
    bool wasKicking = false;
    for (int frame = 0; frame < 180; ++frame) {
        harness->step();
        const bool kicking = fighter()->isKicking;
        if (kicking && !wasKicking) ++kicks;
        if (!kicking) {
            // The kick ended in this frame's routines; the next frame starts the next one.
            ++idleFrames;
            EXPECT_TRUE(wasKicking) << "two frames in a row without a kick, frame " << frame;
        }
        wasKicking = kicking;
    }
    // Kicks last 0.36 to 0.45 s: three seconds hold six or more of them, all to the left.
    EXPECT_GE(kicks, 6);
    EXPECT_GE(idleFrames, kicks - 1);
    EXPECT_TRUE(fighter()->isLeftSide);
    int whooshes = 0;
    for (const std::string& sound : tracedDetails("sound")) whooshes += sound.rfind("kick", 0) == 0 ? 1 : 0;
    EXPECT_EQ(whooshes, kicks);
}

TEST_F(PlayerKickTest, ArrowKeysKickOncePerPressAndATouchWinsOverAnArrowInTheSameFrame) {
    startFight();
    harness->touch({1500.0f, 500.0f});
    harness->key(platform::Key::Left);
    harness->step();
    harness->release();
    EXPECT_FALSE(fighter()->isLeftSide) << "the touch kicked right first; the arrow found a kick under way";

    ASSERT_TRUE(waitKickEnd());
    harness->key(platform::Key::Left);
    harness->step();
    EXPECT_TRUE(fighter()->isKicking);
    EXPECT_TRUE(fighter()->isLeftSide);
    ASSERT_TRUE(waitKickEnd());
    // The press is over: no further kick follows by itself.
    harness->frames(30);
    EXPECT_FALSE(fighter()->isKicking);
}

TEST_F(PlayerKickTest, AKickStrikesOneEnemyEvenWithTwoInReach) {
    startFight();
    placeStillEnemy(-1.7f);
    placeStillEnemy(-1.9f);
    harness->step();
    harness->key(platform::Key::Left);
    harness->step();
    ASSERT_TRUE(waitKickEnd());
    EXPECT_EQ(damagedEnemies(), 1);
    EXPECT_EQ(fightState().score, 1);
    EXPECT_EQ(value("text scoreDisplay"), "SCORE: 1");
    EXPECT_FALSE(fighter()->isKickingEnemy);

    // The next kick strikes the one left standing. (Standing enemies have no speed to fly off with, so the
    // struck one is taken away as its flight would.)
    for (EnemyController* e : enemies())
        if (e->damaged) scene().destroy(e->gameObject());
    harness->key(platform::Key::Left);
    harness->step();
    ASSERT_TRUE(waitKickEnd());
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_TRUE(enemies().front()->damaged);
    EXPECT_EQ(fightState().score, 2);
}

TEST_F(PlayerKickTest, AKickSendsBackOneWeaponEvenWithTwoInItsWideCircle) {
    startFight();
    // A kick to the left still reaches weapons behind the fighter: the weapon test's circle is ten times
    // the kick's.
    placeWeapon(2.6f);
    placeWeapon(3.6f);
    harness->step();
    harness->key(platform::Key::Left);
    harness->step();
    EXPECT_EQ(returnedWeapons(), 1);
    EXPECT_TRUE(fighter()->isKickingWeapon);
    EXPECT_TRUE(traced("sound", "weaponBack"));
    harness->frames(3);
    EXPECT_EQ(returnedWeapons(), 1);
}

TEST_F(PlayerKickTest, AHitReactionStillSendsWeaponsBackAndTheWeaponFlagOutlivesIt) {
    startFight();
    const platform::Vec3 p = fighter()->transform().position();
    fighter()->TakeDamage({p.x + 0.5f, p.y}, true);  // turns the fighter to the right
    WeaponController& first = placeWeapon(fighterX() + 3.0f);
    harness->step();
    EXPECT_FALSE(first.goForward) << "sent back during the hit reaction, without a kick";
    EXPECT_TRUE(fighter()->isKickingWeapon);

    ASSERT_TRUE(waitKickEnd());
    EXPECT_TRUE(fighter()->isKickingWeapon) << "only the end of a kick clears it";
    // So the next kick cannot send a weapon back: this one reaches the fighter.
    WeaponController& second = placeWeapon(fighterX() + 3.0f);
    harness->key(platform::Key::Right);
    harness->step();
    ASSERT_TRUE(fighter()->isKicking);
    ASSERT_TRUE(stepUntil([&] { return second.isKicked; }, 2.0));
    EXPECT_TRUE(second.goForward);
    EXPECT_LT(health(), 0.7f);
}

TEST_F(PlayerKickTest, AKickCutShortByAHitEndsWithTheNextKickThatPlaysThrough) {
    startFight();
    harness->key(platform::Key::Left);
    harness->frames(3);
    const platform::Vec3 p = fighter()->transform().position();
    fighter()->TakeDamage({p.x - 0.5f, p.y}, false);
    ASSERT_TRUE(waitKickEnd());  // the delay after the hit
    EXPECT_EQ(fighter()->runningRoutines("OnKickingEnd"), 1u) << "the cut kick's routine still waits";

    harness->key(platform::Key::Left);
    harness->step();
    EXPECT_EQ(fighter()->runningRoutines("OnKickingEnd"), 2u);
    ASSERT_TRUE(waitKickEnd());
    EXPECT_EQ(fighter()->runningRoutines("OnKickingEnd"), 0u);
    EXPECT_EQ(state(), "Karate_Idle1");
}

TEST_F(PlayerKickTest, AKickIntoEmptyAirStrikesNothingAndEndsAtIdle) {
    startFight();
    placeStillEnemy(6.0f);
    harness->key(platform::Key::Left);
    harness->step();
    ASSERT_TRUE(waitKickEnd());
    EXPECT_EQ(damagedEnemies(), 0);
    EXPECT_EQ(state(), "Karate_Idle1");
    EXPECT_FALSE(fighter()->isKickingEnemy);
    EXPECT_GE(fighter()->kickNumber, 1);
    EXPECT_LE(fighter()->kickNumber, 4);
    EXPECT_EQ(velocity().x, 0.0f);
}

TEST_F(PlayerKickTest, SpaceSlowsTheWorldAndSpeedsUpTheFighter) {
    startFight();
    harness->key(platform::Key::Space);
    harness->step();
    EXPECT_EQ(value("timescale"), "0.45");
    EXPECT_FLOAT_EQ(engine->time().fixedDeltaTime(), 0.45f * 0.02f);
    EXPECT_FLOAT_EQ(animator().speed(), 1.7f);
    // It lasts: nothing of the slow setting ends by itself.
    harness->wait(3.0);
    EXPECT_EQ(value("timescale"), "0.45");
    EXPECT_FLOAT_EQ(animator().speed(), 1.7f);
}

}  // namespace
