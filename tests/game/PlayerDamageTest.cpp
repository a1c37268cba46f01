// Hits on the fighter: the health steps of a full bar, what one hit does, death, and the thrown weapon
// both ways (hurting the fighter, and kicked back into an enemy).

#include <string>
#include <vector>

#include "FightFixture.h"
#include "app/Harness.h"
#include "menus/level/LevelMenuManager.h"
#include "platform/core/Camera.h"

using fighters::EnemyController;
using fighters::WeaponController;
using match::Spawner;

namespace {

class PlayerDamageTest : public FightTest {
protected:
    // A hit as an enemy standing to the fighter's right would deal it.
    void hitFromRight() {
        const platform::Vec3 p = fighter()->transform().position();
        fighter()->TakeDamage({p.x + 0.5f, p.y}, true);
    }
    std::string fill(float f) { return app::Harness::formatFloat(f); }
};

TEST_F(PlayerDamageTest, FiveEnemyKicksFromAFullBarKillAndTheDeathStopsTheFight) {
    startFight();
    ASSERT_EQ(value("fill healthBar"), "1");
    // A real enemy walks in and kicks until the fighter falls; every fill the bar shows is recorded.
    placeEnemy(5.0f);
    std::vector<std::string> fills{value("fill healthBar")};
    const bool died = stepUntil(
        [&] {
            const std::string f = value("fill healthBar");
            if (f != fills.back()) {
                fills.push_back(f);
                if (f == "0.20000003") {
                    // Before the last hit: another enemy on its way and weapons in the air.
                    placeEnemy(-8.0f);
                    placeWeapon(-14.0f);
                    placeWeapon(15.0f);
                }
            }
            return health() < 0.2f;
        },
        60.0);
    ASSERT_TRUE(died) << "last fill " << fills.back();
    // Single precision: the fourth hit leaves 0.20000003, not below a fifth, so it takes a fifth.
    ASSERT_EQ(fills.size(), 6u);
    EXPECT_EQ(fills[1], "0.8");
    EXPECT_EQ(fills[2], "0.6");
    EXPECT_EQ(fills[3], "0.40000004");
    EXPECT_EQ(fills[4], "0.20000003");
    EXPECT_LT(health(), 1e-6f);

    EXPECT_EQ(value("count Weapon"), "0");
    for (EnemyController* e : enemies()) {
        EXPECT_EQ(e->speed, 0.0f);
        EXPECT_EQ(e->gameObject().get<platform::StateAnimator>()->speed(), 0.0f);
    }
    EXPECT_TRUE(find<Spawner>()->isPaused());
    EXPECT_EQ(value("active SuperKick"), "false");
    EXPECT_EQ(value("active SlowMoKick"), "false");

    // Once the hit reaction has played half way the defeat menu opens over a fighter frozen in its pose.
    run("until active defeatPanel true 5");
    EXPECT_EQ(state(), "Karate_Damage");
    EXPECT_GE(animator().normalizedTime(), 0.5f);
    EXPECT_EQ(animator().speed(), 0.0f);
    EXPECT_EQ(value("timescale"), "1");
    EXPECT_TRUE(traced("analytics", "level_defeat"));
    // A spawn check later, still no enemy comes.
    const std::size_t standing = scene().countWithTag("Enemy");
    harness->wait(3.0);
    EXPECT_EQ(scene().countWithTag("Enemy"), standing);
}

// A fatal hit close behind another: the first hit's delay does not give the fallen fighter its kicks back,
// so no kick replaces the hit reaction and the defeat menu opens.
TEST_F(PlayerDamageTest, AFatalHitJustAfterAnotherStillEndsInTheDefeatMenu) {
    startFight();
    find<match::Fight>()->setHealth(0.4f);
    hitFromRight();
    harness->frames(2);
    hitFromRight();
    ASSERT_LT(health(), 0.2f);
    for (int i = 0; i < 300 && value("active defeatPanel") != "true"; ++i) {
        harness->key(i % 2 ? platform::Key::Left : platform::Key::Right);  // a player hammering the keys
        harness->step();
    }
    EXPECT_EQ(value("active defeatPanel"), "true");
    EXPECT_EQ(state(), "Karate_Damage");
    EXPECT_TRUE(fighter()->isKicking);
}

TEST_F(PlayerDamageTest, AHitFreezesZoomsTurnsBleedsPushesAndResetsTheMeter) {
    startFight();
    harness->wait(2.5);  // the zoom step reaches its full size once the game clock passes 2 s
    harness->key(platform::Key::Right);
    harness->step();
    ASSERT_TRUE(waitKickEnd());
    ASSERT_FALSE(fighter()->isLeftSide);
    find<match::Fight>()->setUltimate(0.5f);
    const float zoom = scene().mainCamera()->orthographicSize;
    const platform::Vec3 p = fighter()->transform().position();
    const std::size_t before = scene().objects().size();

    // From the left while facing right, the attacker on the right side of its own: pushed left.
    fighter()->TakeDamage({p.x - 0.6f, p.y + 0.4f}, true);
    EXPECT_TRUE(fighter()->isLeftSide);
    EXPECT_GT(facing(), 0.0f);
    EXPECT_EQ(state(), "Karate_Damage");
    EXPECT_TRUE(fighter()->isKicking);
    EXPECT_TRUE(fighter()->isKickingEnemy);
    EXPECT_EQ(velocity().x, -2.0f * fighter()->speed);
    EXPECT_EQ(velocity().y, 0.0f);
    EXPECT_EQ(value("fill healthBar"), "0.8");
    EXPECT_EQ(score().ultimateBar->fill(), 0.1f);
    EXPECT_EQ(value("timescale"), "0.1");
    EXPECT_FLOAT_EQ(engine->time().fixedDeltaTime(), 0.002f);
    EXPECT_FLOAT_EQ(scene().mainCamera()->orthographicSize, zoom - 1.0f);
    // The blood burst: one new object, at the fighter's x + 0.3 (it now faces left) and the hit's height.
    const auto objects = scene().objects();
    ASSERT_EQ(objects.size(), before + 1);
    EXPECT_FLOAT_EQ(objects.back()->transform().position().x, p.x + 0.3f);
    EXPECT_FLOAT_EQ(objects.back()->transform().position().y, p.y + 0.4f);
    EXPECT_TRUE(traced("sound", "pain1") || traced("sound", "pain2") || traced("sound", "pain3") ||
                traced("sound", "pain4"));

    // 0.1 s of game time later (about a second at a tenth of the speed) the freeze and the zoom are undone
    // and the fighter can kick again.
    run("until timescale 1 1.5");
    EXPECT_FLOAT_EQ(scene().mainCamera()->orthographicSize, zoom);
    EXPECT_FLOAT_EQ(engine->time().fixedDeltaTime(), 0.002f);  // the short step stays
    harness->step();
    EXPECT_FALSE(fighter()->isKicking);
}

TEST_F(PlayerDamageTest, AHitFromTheRightWhileFacingLeftDoesNotTurnAndPushesRight) {
    startFight();
    const platform::Vec3 p = fighter()->transform().position();
    fighter()->TakeDamage({p.x - 0.6f, p.y}, false);
    EXPECT_TRUE(fighter()->isLeftSide);
    EXPECT_EQ(velocity().x, 2.0f * fighter()->speed);
    fighter()->TakeDamage({p.x, p.y}, false);  // equal x: no turn either
    EXPECT_TRUE(fighter()->isLeftSide);
}

TEST_F(PlayerDamageTest, ASecondHitInTheFreezeAddsAZoomStepThatItsOwnEndUndoes) {
    startFight();
    harness->wait(2.5);
    const float zoom = scene().mainCamera()->orthographicSize;
    hitFromRight();
    harness->step();
    hitFromRight();
    EXPECT_EQ(value("timescale"), "0.1");
    EXPECT_FLOAT_EQ(scene().mainCamera()->orthographicSize, zoom - 2.0f);
    harness->wait(2.0);
    EXPECT_EQ(value("timescale"), "1");
    EXPECT_FLOAT_EQ(scene().mainCamera()->orthographicSize, zoom);
    EXPECT_EQ(value("fill healthBar"), "0.6");
}

TEST_F(PlayerDamageTest, WithAMenuOpenAHitLeavesTheFighterUnableToKick) {
    startFight();
    find<match::Fight>()->showMenu(match::MenuShown::VictoryMenu);  // a level-end menu is up
    hitFromRight();
    harness->wait(3.0);
    EXPECT_TRUE(fighter()->isKicking);
    EXPECT_TRUE(fighter()->isKickingEnemy);
    harness->key(platform::Key::Left);
    harness->step();
    EXPECT_EQ(state(), "Karate_Damage");
}

TEST_F(PlayerDamageTest, AThrownWeaponHurtsTheFighterAndBouncesOff) {
    startFight();
    WeaponController& w = placeWeapon(7.0f);
    run("until fill healthBar 0.8 5");
    EXPECT_TRUE(w.isKicked);
    EXPECT_TRUE(w.goForward);
    // A weapon from the right passes its side as an enemy there would: the fighter is pushed left.
    EXPECT_LT(velocity().x, 0.0f);
    run("until count Weapon 0 3");
}

TEST_F(PlayerDamageTest, AWeaponKickedBackStrikesTheFirstEnemyItMeetsAndScores) {
    startFight();
    EnemyController& first = placeStillEnemy(7.0f);
    EnemyController& second = placeStillEnemy(9.0f);
    WeaponController& w = placeWeapon(4.0f);
    harness->step();
    harness->key(platform::Key::Right);
    harness->step();
    EXPECT_FALSE(w.goForward);
    EXPECT_TRUE(traced("sound", "weaponBack"));
    run("until text scoreDisplay \"SCORE: 1\" 5");
    EXPECT_TRUE(first.damaged);
    EXPECT_FALSE(second.damaged);
    EXPECT_EQ(value("fill healthBar"), "1");
}

}  // namespace
