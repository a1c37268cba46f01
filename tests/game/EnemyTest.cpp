// The enemy fighter: side and walk, queueing, the reach test and kick, the armed enemy's throw, and the
// knock-back flight of a struck enemy.

#include <cmath>
#include <string>

#include "FightFixture.h"
#include "fighters/player/PlayerController.h"

using fighters::EnemyController;
using fighters::PlayerController;

namespace {
constexpr float kFrame = app::kHarnessFrameSeconds;
}

// In every test the spawner is paused on the first frame, so only the enemies a test makes are present.
class EnemyTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        startStory(1, 1);
        spawner().Pause();
    }
};

TEST_F(EnemyTest, AnEnemyFacesThePlayerAndWalksTowardsIt) {
    struct Case {
        float x;
        bool leftSide;
    };
    const Case cases[] = {{6.0f, true}, {-6.0f, false}, {0.0f, true} /* exactly at the player: from the right */};
    for (const Case& c : cases) {
        platform::GameObject& e = enemyAt(0, c.x);
        EnemyController& enemy = controller(e);
        frames(1);  // its first frame, and one step
        SCOPED_TRACE("enemy at " + std::to_string(c.x));
        EXPECT_EQ(enemy.isLeftSide, c.leftSide);
        EXPECT_EQ(e.transform().localScale().x, c.leftSide ? 1.0f : -1.0f);
        EXPECT_GE(enemy.incline, 0.2f);
        EXPECT_LE(enemy.incline, 0.3f);
        EXPECT_TRUE(enemy.kickNumber == 2 || enemy.kickNumber == 3);
        if (c.x != 0.0f) {
            const float before = xOf(e);
            frames(30);
            EXPECT_NEAR(xOf(e) - before, (c.leftSide ? -1.0f : 1.0f) * enemy.speed * 30 * kFrame, 1e-3f);
            EXPECT_EQ(enemy.animator->currentStateName(), "Enemy_Run1");
        }
        scene().destroy(e);
        frames(1);
    }
}

// An enemy running in stops about two units from the fighter, where the fighter's own kicks reach, winds
// up, lunges and kicks once; the kick ends when its animation has played through.
TEST_F(EnemyTest, AnEnemyStopsWithinReachAndKicksThePlayer) {
    for (float start : {7.0f, -7.0f}) {
        SCOPED_TRACE("from " + std::to_string(start));
        platform::GameObject& e = enemyAt(3, start);
        EnemyController& enemy = controller(e);
        ASSERT_TRUE(stepUntil([&] { return enemy.isKicking; }, 5.0));
        const float reach = std::abs(xOf(e) - xOf(fighter()->gameObject()));
        EXPECT_GT(reach, 1.6f);
        EXPECT_LT(reach, 2.2f);
        EXPECT_EQ(enemy.animator->currentStateName(), "Enemy_Idle");
        const std::string kick = "Enemy_Kick" + std::to_string(enemy.kickNumber);
        ASSERT_TRUE(stepUntil([&] { return enemy.animator->currentStateName() == kick; }, 0.1));
        EXPECT_NE(e.get<platform::RigidBody>()->velocity().y, 0.0f) << "a lunge";
        ASSERT_TRUE(stepUntil([&] { return value("fill healthBar") == "0.8"; }, 1.0)) << "the kick never struck";
        EXPECT_FALSE(enemy.isKickingStart) << "a kick strikes once";
        ASSERT_TRUE(stepUntil([&] { return !enemy.isKicking; }, 3.0));
        EXPECT_EQ(enemy.animator->currentStateName(), "Enemy_Run1");
        EXPECT_TRUE(enemy.kickNumber == 2 || enemy.kickNumber == 3);
        scene().destroy(e);
        find<match::Fight>()->setHealth(1.0f);
        frames(30);
    }
}

TEST_F(EnemyTest, AnEnemyStopsBehindAnotherAndWalksOnWhenTheWayIsClear) {
    platform::GameObject& front = enemyAt(0, 5.0f);
    controller(front).speed = 0.0f;  // stands (out of the fighter's reach) in the way
    platform::GameObject& back = enemyAt(1, 8.0f);
    EnemyController& enemy = controller(back);
    ASSERT_TRUE(stepUntil([&] { return enemy.isTouchEnemy; }, 3.0));
    EXPECT_EQ(enemy.animator->currentStateName(), "Enemy_Idle");
    const float stoppedAt = xOf(back);
    EXPECT_GT(stoppedAt - xOf(front), 0.7f);
    EXPECT_LT(stoppedAt - xOf(front), 2.0f);
    frames(60);
    EXPECT_FLOAT_EQ(xOf(back), stoppedAt) << "it waits as long as the other is there";

    scene().destroy(front);
    int clearFrames = 0;
    ASSERT_TRUE(stepUntil([&] { return !enemy.isTouchEnemy || (++clearFrames, false); }, 1.0));
    EXPECT_NEAR(clearFrames * kFrame, 0.35f, 2.5f * kFrame) << "walks on 0.35 s after the way is clear";
    EXPECT_EQ(enemy.animator->currentStateName(), "Enemy_Run1");
    frames(10);
    EXPECT_LT(xOf(back), stoppedAt);
}

TEST_F(EnemyTest, AnArmedEnemyThrowsOnceOneUnitInsideTheScreen) {
    for (bool fromRight : {true, false}) {
        SCOPED_TRACE(fromRight ? "from the right" : "from the left");
        platform::GameObject& e = enemyAt(fromRight ? 9 : 12, fromRight ? rightEdge() + 3.0f : leftEdge() - 3.0f);
        EnemyController& enemy = controller(e);
        ASSERT_NE(enemy.weaponInHand, nullptr);
        ASSERT_TRUE(stepUntil([&] { return enemy.isThrowing; }, 3.0));
        const float inside = fromRight ? rightEdge() - xOf(e) : xOf(e) - leftEdge();
        EXPECT_GE(inside, 1.0f);
        EXPECT_LT(inside, 1.0f + enemy.speed * kFrame + 1e-4f);
        EXPECT_EQ(enemy.animator->currentStateName(), "Enemy_Throw");
        EXPECT_EQ(value("count Weapon"), "0");
        const platform::Vec3 hand = enemy.weaponInHand->transform().position();
        const auto inHand = enemy.weaponInHand->id();

        int throwFrames = 0;
        ASSERT_TRUE(stepUntil([&] { return scene().countWithTag("Weapon") == 1 || (++throwFrames, false); }, 1.0));
        EXPECT_NEAR(throwFrames * kFrame, 0.48f, 1.5f * kFrame);
        platform::GameObject* weapon = scene().findWithTag("Weapon");
        EXPECT_NEAR(xOf(*weapon), hand.x, 1e-4f);
        EXPECT_FALSE(enemy.isWeaponActive);
        EXPECT_FALSE(enemy.isThrowing);
        EXPECT_EQ(enemy.animator->currentStateName(), "Enemy_Run1");
        EXPECT_FALSE(scene().contains(inHand));
        EXPECT_FALSE(stepUntil([&] { return enemy.isThrowing; }, 0.5)) << "an enemy throws once";
        scene().destroy(e);
        scene().destroy(*weapon);
        frames(1);
    }
}

TEST_F(EnemyTest, AStruckEnemyScoresFliesOffAndIsDestroyedOffScreen) {
    for (float start : {3.0f, -3.0f}) {
        SCOPED_TRACE("enemy at " + std::to_string(start));
        platform::GameObject& e = enemyAt(2, start);
        EnemyController& enemy = controller(e);
        frames(1);
        const int scoreBefore = fightState().score;
        const platform::Vec3 at = e.transform().position();
        const platform::Vec2 hit{at.x - 0.4f, at.y + 0.5f};
        enemy.TakeDamage(hit);
        EXPECT_TRUE(enemy.damaged);
        EXPECT_EQ(fightState().score, scoreBefore + 1);
        EXPECT_EQ(value("text enemiesCounter"), std::to_string(scoreBefore + 1) + "/10");
        const std::string state = enemy.animator->currentStateName();
        EXPECT_TRUE(state == "Enemy_Damage1" || state == "Enemy_Damage2") << state;
        platform::GameObject* blood = nullptr;  // the newest burst
        for (platform::GameObject* o : scene().objects())
            if (o->name() == "BloodBurst") blood = o;
        ASSERT_NE(blood, nullptr);
        EXPECT_FLOAT_EQ(blood->transform().position().x, enemy.isLeftSide ? at.x + 0.7f : hit.x);
        EXPECT_FLOAT_EQ(blood->transform().position().y, hit.y);

        frames(10);
        const platform::Vec3 p = e.transform().position();
        const float away = enemy.isLeftSide ? p.x - at.x : at.x - p.x;
        EXPECT_GT(away, 0.0f) << "flies away from the side it came from";
        EXPECT_NEAR((p.y - at.y) / away, enemy.incline / 0.5f, 0.02f) << "and up along its incline";
        EXPECT_NEAR(std::hypot(p.x - at.x, p.y - at.y), enemy.speed * 4.0f * 10 * kFrame, 0.02f);

        float lastX = 0.0f, lastY = 0.0f;
        const float speed = enemy.speed;
        const auto id = e.id();  // once freed, `e` and `enemy` must not be touched
        ASSERT_TRUE(stepUntil(
            [&] {
                if (!scene().contains(id)) return true;
                lastX = xOf(e);
                lastY = e.transform().position().y;
                return false;
            },
            4.0));
        const float step = speed * 4.0f * kFrame;
        EXPECT_TRUE(lastX + step > rightEdge() || lastX - step < leftEdge() ||
                    lastY + step > camera().screenToWorld({0.0f, 1080.0f, 0.0f}).y)
            << "destroyed at " << lastX << ", " << lastY << " while still on screen";
        frames(1);
    }
}

TEST_F(EnemyTest, EveryStrikeScoresAgain) {
    platform::GameObject& e = enemyAt(0, 4.0f);
    frames(1);
    controller(e).TakeDamage({4.0f, -1.5f});
    controller(e).TakeDamage({4.0f, -1.5f});
    EXPECT_EQ(fightState().score, 2);
    EXPECT_EQ(value("text enemiesCounter"), "2/10");
}

// Being struck stops none of an enemy's routines and guards none of its tests: in its flight it still
// winds up at the fighter (but never lunges), a lunge already under way still arms its kick, and a throw
// under way still lets the weapon go. Only the look stays the hit reaction's.
TEST_F(EnemyTest, AStruckEnemysRoutinesRunOn) {
    {
        SCOPED_TRACE("struck, then within reach");
        platform::GameObject& e = enemyAt(0, 4.0f);
        EnemyController& enemy = controller(e);
        enemy.speed = 0.0f;  // its flight keeps it where it is
        frames(1);
        ASSERT_FALSE(enemy.isKicking);
        e.transform().setPosition({1.2f, e.transform().position().y, 0.0f});
        enemy.TakeDamage(e.transform().position().xy());
        const std::string hit = enemy.animator->currentStateName();
        frames(1);
        EXPECT_TRUE(enemy.isKicking);
        EXPECT_EQ(enemy.animator->currentStateName(), hit) << "the wind-up does not show over the hit reaction";
        EXPECT_FALSE(stepUntil([&] { return enemy.animator->currentStateName().rfind("Enemy_Kick", 0) == 0; }, 0.5))
            << "a struck enemy's wind-up ends without a lunge";
        EXPECT_TRUE(enemy.isKicking) << "the kick that never came is never ended";
        EXPECT_FALSE(enemy.isKickingStart);
        scene().destroy(e);
        frames(1);
    }
    {
        SCOPED_TRACE("struck in the lunge");
        platform::GameObject& e = enemyAt(3, 7.0f);
        EnemyController& enemy = controller(e);
        ASSERT_TRUE(stepUntil([&] { return enemy.isKicking; }, 5.0));
        const std::string kick = "Enemy_Kick" + std::to_string(enemy.kickNumber);
        ASSERT_TRUE(stepUntil([&] { return enemy.animator->currentStateName() == kick; }, 0.1));
        enemy.TakeDamage(e.transform().position().xy());
        EXPECT_FALSE(enemy.isKickingStart);
        EXPECT_TRUE(stepUntil([&] { return enemy.isKickingStart || value("fill healthBar") != "1"; }, 0.3))
            << "the kick's hit test is armed 0.2 s after the lunge all the same";
        scene().destroy(e);
        find<match::Fight>()->setHealth(1.0f);
        frames(30);
    }
    {
        SCOPED_TRACE("struck in the throw");
        platform::GameObject& e = enemyAt(9, rightEdge() + 3.0f);
        EnemyController& enemy = controller(e);
        ASSERT_TRUE(stepUntil([&] { return enemy.isThrowing; }, 3.0));
        enemy.TakeDamage(e.transform().position().xy());
        const std::string hit = enemy.animator->currentStateName();
        enemy.speed = 0.2f;  // a slow flight, so that it is still on screen when the weapon goes
        ASSERT_TRUE(stepUntil([&] { return scene().countWithTag("Weapon") == 1; }, 1.0));
        EXPECT_FALSE(e.destroyed());
        EXPECT_EQ(enemy.animator->currentStateName(), hit) << "the run does not show over the hit reaction";
        EXPECT_FALSE(enemy.isWeaponActive);
    }
}

// A struck enemy that flies past another keeps its hit reaction: the touch test does not stand it up.
TEST_F(EnemyTest, AStruckEnemyKeepsItsHitReactionUntilItIsGone) {
    platform::GameObject& other = enemyAt(0, 3.1f);
    controller(other).speed = 0.0f;
    controller(other).isKicking = true;  // stands still, kicking nobody
    platform::GameObject& e = enemyAt(1, 4.0f);
    EnemyController& enemy = controller(e);
    frames(1);
    enemy.TakeDamage(e.transform().position().xy());
    const std::string hit = enemy.animator->currentStateName();
    const auto id = e.id();
    bool touched = false;
    while (scene().contains(id)) {
        touched = touched || enemy.isTouchEnemy;
        ASSERT_EQ(enemy.animator->currentStateName(), hit);
        frames(1);
    }
    EXPECT_TRUE(touched) << "the flight began over the other enemy";
}

// Whatever else happens during a kick (another enemy stepping into the way, a throw begun before or
// after the kick), the kick plays through and ends, and the enemy fights on.
TEST_F(EnemyTest, AKickAlwaysEnds) {
    // A throw ready to start: the armed enemy reaches its throwing place in the middle of the kick (the
    // camera follows the fighter's knock-back, and the screen's edge with it).
    enum class During { AnEnemyInTheWay, AThrowBegunBefore, AThrowReadyToStart };
    for (During during : {During::AnEnemyInTheWay, During::AThrowBegunBefore, During::AThrowReadyToStart}) {
        SCOPED_TRACE(static_cast<int>(during));
        const bool armed = during != During::AnEnemyInTheWay;
        const float near = xOf(fighter()->gameObject()) + 1.9f;  // within reach
        platform::GameObject& e = enemyAt(armed ? 9 : 3, during == During::AThrowBegunBefore ? near + 1.5f : 7.0f);
        EnemyController& enemy = controller(e);
        if (during == During::AThrowBegunBefore) {
            ASSERT_TRUE(stepUntil([&] { return enemy.isThrowing; }, 0.5));
            frames(18);  // the weapon goes 0.48 s into the throw, in the middle of the kick
            e.transform().setPosition({near, e.transform().position().y, 0.0f});
        } else if (during == During::AThrowReadyToStart) {
            e.transform().setPosition({near, e.transform().position().y, 0.0f});
            enemy.isWeaponActive = false;  // until the kick is under way
        }
        ASSERT_TRUE(stepUntil([&] { return enemy.isKicking; }, 5.0));
        const std::string kick = "Enemy_Kick" + std::to_string(enemy.kickNumber);
        ASSERT_TRUE(stepUntil([&] { return enemy.animator->currentStateName() == kick; }, 0.2));
        if (during == During::AThrowReadyToStart) enemy.isWeaponActive = true;
        if (during == During::AnEnemyInTheWay) {
            platform::GameObject& blocker = enemyAt(0, xOf(e) - 0.9f);
            controller(blocker).speed = 0.0f;
            controller(blocker).isKicking = true;
        }
        EXPECT_TRUE(stepUntil([&] { return !enemy.isKicking; }, 3.0)) << "the kick never ended";
        if (armed) {
            EXPECT_TRUE(stepUntil([&] { return !enemy.isWeaponActive; }, 1.5)) << "the throw comes after the kick";
        }
        for (const char* tag : {"Enemy", "Weapon"})
            for (platform::GameObject* o : scene().findAllWithTag(tag)) scene().destroy(*o);
        find<match::Fight>()->setHealth(1.0f);
        frames(30);
    }
}

// Knock-backs can carry the fighter past an enemy; the enemy turns and comes back rather than walking
// away for good, and strikes from its new side.
TEST_F(EnemyTest, AnEnemyTheFighterHasPassedTurnsTowardsIt) {
    platform::GameObject& e = enemyAt(0, -5.0f);
    EnemyController& enemy = controller(e);
    frames(1);
    ASSERT_FALSE(enemy.isLeftSide);
    fighter()->transform().setPosition({-8.0f, fighter()->transform().position().y, 0.0f});
    frames(1);
    EXPECT_TRUE(enemy.isLeftSide);
    EXPECT_EQ(e.transform().localScale().x, 1.0f) << "drawn facing left again";
    const float before = xOf(e);
    frames(10);
    EXPECT_LT(xOf(e), before) << "walks back towards the fighter";
    ASSERT_TRUE(stepUntil([&] { return value("fill healthBar") == "0.8"; }, 5.0)) << "and kicks it";
}
