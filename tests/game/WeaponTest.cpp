// The thrown weapon: its side, the outbound flight that passes enemies and strikes the player, the return
// flight that passes the player and strikes the first enemy, a strike at most once, and the removal of a
// weapon that missed.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FightFixture.h"

using fighters::WeaponController;

namespace {
constexpr float kFrame = app::kHarnessFrameSeconds;
}

class WeaponTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        startStory(1, 1);
        spawner().Pause();
        platform::GameObject& armed = enemyAt(9, 60.0f);
        weaponTemplate = controller(armed).weapon;
        scene().destroy(armed);
        frames(1);
    }
    platform::GameObject& weaponAt(float x, float y) { return scene().instantiate(weaponTemplate, {x, y, 0.0f}); }
    static WeaponController& weapon(platform::GameObject& o) { return *o.get<WeaponController>(); }
    /// An enemy standing still at x.
    platform::GameObject& standingEnemy(float x) {
        platform::GameObject& e = enemyAt(0, x);
        controller(e).speed = 0.0f;
        return e;
    }
    std::string health() { return value("fill healthBar"); }

    platform::Template weaponTemplate;
};

TEST_F(WeaponTest, TheSideComesFromTheScreenCentreAndFixesDirectionAndSpin) {
    struct Case {
        float x;
        bool leftSide;
    };
    // High above the fighter, so that nothing is struck.
    const Case cases[] = {
        {0.0f /* exactly the centre: a right weapon */, false}, {-0.01f, true}, {5.0f, false}, {-5.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("weapon at " + std::to_string(c.x));
        platform::GameObject& o = weaponAt(c.x, 3.0f);
        frames(1);
        EXPECT_EQ(weapon(o).isLeftSide, c.leftSide);
        const float x0 = xOf(o), r0 = o.transform().rotation();
        frames(6);
        const float sign = c.leftSide ? 1.0f : -1.0f;  // a left weapon flies right
        EXPECT_NEAR(xOf(o) - x0, sign * weapon(o).speed * 6 * kFrame, 1e-3f);
        EXPECT_NEAR(o.transform().rotation() - r0, -sign * 300.0f * 6 * kFrame, 1e-2f);
        EXPECT_FLOAT_EQ(o.transform().position().y, 3.0f) << "a straight, level flight";
        scene().destroy(o);
    }
}

TEST_F(WeaponTest, AnOutboundWeaponPassesEnemiesAndStrikesThePlayerOnce) {
    platform::GameObject& enemy = standingEnemy(4.0f);
    platform::GameObject& o = weaponAt(6.0f, -1.5f);  // at the enemy's chest height, flying left
    WeaponController& w = weapon(o);
    const float fullSpeed = w.speed;
    ASSERT_TRUE(stepUntil([&] { return w.isKicked; }, 2.0));
    EXPECT_FALSE(controller(enemy).damaged) << "an outbound weapon does not hurt enemies";
    EXPECT_EQ(fightState().score, 0);
    EXPECT_EQ(health(), "0.8");
    EXPECT_FLOAT_EQ(w.speed, fullSpeed / 3.0f);

    // The strike froze the world (game time runs at a tenth for a while): the wait is in game time.
    const double struckAt = engine->time().time();
    ASSERT_TRUE(stepUntil([&, id = o.id()] { return !scene().contains(id); }, 3.0));
    EXPECT_NEAR(engine->time().time() - struckAt, 0.35, 0.02) << "removed 0.35 s of game time after the strike";
    EXPECT_EQ(health(), "0.8");
}

TEST_F(WeaponTest, TheBounceGoesUpAndOutwards) {
    for (float x : {3.0f, -3.0f}) {
        SCOPED_TRACE("weapon from " + std::to_string(x));
        platform::GameObject& o = weaponAt(x, -1.5f);
        WeaponController& w = weapon(o);
        ASSERT_TRUE(stepUntil([&] { return w.isKicked; }, 2.0));
        const platform::Vec3 a = o.transform().position();
        const double t0 = engine->time().time();
        frames(6);
        const platform::Vec3 b = o.transform().position();
        const float travelled = w.speed * static_cast<float>(engine->time().time() - t0);
        const float outwards = x > 0.0f ? 1.0f : -1.0f;
        EXPECT_NEAR(b.x - a.x, outwards * 0.5f / std::sqrt(1.25f) * travelled, 1e-3f);
        EXPECT_NEAR(b.y - a.y, 1.0f / std::sqrt(1.25f) * travelled, 1e-3f);
        ASSERT_TRUE(stepUntil([&, id = o.id()] { return !scene().contains(id); }, 3.0));
    }
}

// Kicked back before its first test, a weapon lying on the fighter passes through it, and strikes only
// the first enemy on its way out.
TEST_F(WeaponTest, AWeaponKickedBackPassesThePlayerAndStrikesTheFirstEnemyOnce) {
    platform::GameObject& first = standingEnemy(4.0f);
    platform::GameObject& second = standingEnemy(5.0f);
    platform::GameObject& o = weaponAt(0.3f, -1.5f);
    WeaponController& w = weapon(o);
    w.KickWeapon();
    EXPECT_FALSE(w.goForward);
    EXPECT_TRUE(traced("sound", "weaponBack"));
    frames(1);
    EXPECT_FALSE(w.isKicked);
    EXPECT_EQ(health(), "1") << "a returned weapon passes through the player";

    ASSERT_TRUE(stepUntil([&] { return w.isKicked; }, 2.0));
    EXPECT_TRUE(controller(first).damaged);
    EXPECT_FALSE(controller(second).damaged);
    EXPECT_EQ(fightState().score, 1);
    ASSERT_TRUE(stepUntil([&, id = o.id()] { return !scene().contains(id); }, 1.0));
    EXPECT_FALSE(controller(second).damaged) << "a weapon strikes once at most";
    EXPECT_EQ(fightState().score, 1);
}

TEST_F(WeaponTest, EveryKickBackPlaysTheSound) {
    platform::GameObject& o = weaponAt(3.0f, 3.0f);
    frames(1);
    weapon(o).KickWeapon();
    weapon(o).KickWeapon();
    const std::vector<std::string> sounds = tracedDetails("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "weaponBack"), 2);
    EXPECT_FALSE(weapon(o).goForward);
}

// Nothing in a weapon's flight removes it once it has missed; the scene removes it well off screen.
TEST_F(WeaponTest, AWeaponThatMissedIsRemovedWellOffScreen) {
    platform::GameObject& o = weaponAt(3.0f, 3.0f);
    WeaponController& w = weapon(o);
    w.KickWeapon();                                              // flies right, above everybody
    const float speed = w.speed, beyond = w.removeBeyondScreen;  // `w` goes with the weapon
    float lastX = 0.0f;
    ASSERT_TRUE(stepUntil([&, id = o.id()] { return !scene().contains(id) || (lastX = xOf(o), false); }, 5.0));
    EXPECT_GT(lastX, rightEdge() + beyond - speed * kFrame - 1e-3f);
    EXPECT_LE(lastX, rightEdge() + beyond);

    platform::GameObject& kept = weaponAt(3.0f, 3.0f);
    weapon(kept).removeBeyondScreen = 0.0f;
    weapon(kept).KickWeapon();
    waitSeconds(5.0);
    EXPECT_FALSE(kept.destroyed()) << "removal off screen can be switched off";
}
