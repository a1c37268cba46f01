// The two powers of a full ultimate meter: the grant, the super kick and slow motion, and what cuts them short.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FightFixture.h"
#include "RecordingTarget.h"
#include "platform/core/Camera.h"
#include "platform/core/Renderer.h"
#include "platform/drawing/Canvas.h"
#include "presentation/BackgroundMusic.h"

using fighters::EnemyController;
using presentation::BackgroundMusic;

namespace {

// Runs fights through the harness and checks what a full ultimate meter grants, and what each
// granted power does until it ends or is cut short. The tests set the two controls and the meter
// directly, press a control by command, then step frames and read the fighter, enemies, score,
// trace and clock. Many effects of a press or a hit are read before the next step, which shows
// that they happen at once, so an extra step there would weaken the check. The last test draws one
// moment twice to measure the shake in pixels.
class PowersTest : public FightTest {
protected:
    platform::GameObject& superKick() { return *fighter()->superKickButton; }
    platform::GameObject& slowMo() { return *fighter()->slowMoButton; }
    float slowMoFill() { return fighter()->slowMoImage->fill(); }
    // Sets the controls without going through the meter, so a test can start from any mix. A shown
    // slow motion control with a fill of 1 is ready to press; a lower fill stands for one already
    // running.
    void grant(bool super, bool slow, float slowFill = 1.0f) {
        superKick().setActive(super);
        slowMo().setActive(slow);
        fighter()->slowMoImage->setFill(slowFill);
    }
    /// The triangles of one frame drawn as the window draws it.
    std::vector<sidekick_test::Triangle> drawFrame() {
        sidekick_test::RecordingTarget target(engine->screenWidth(), engine->screenHeight());
        platform::Canvas canvas(target);
        platform::SceneRenderer renderer;
        renderer.render(*engine, canvas);
        return target.triangles;
    }
};

TEST_F(PowersTest, NinePointsAfterAResetFillTheMeterAndTheNextFrameGrantsAControl) {
    startFight();
    grant(false, false);
    score().resetUltimate();
    for (int point = 1; point <= 8; ++point) score().addScore();
    harness->step();
    EXPECT_LT(score().ultimateBar->fill(), 1.0f);
    EXPECT_EQ(value("active SuperKick"), "false");
    EXPECT_EQ(value("active SlowMoKick"), "false");

    // The ninth point fills the bar at once, but the grant waits for the next frame: the fill
    // reads 1 before the step and 0.1 after it.
    score().addScore();
    EXPECT_EQ(value("fill ultimateBar"), "1");
    harness->step();
    EXPECT_EQ(score().ultimateBar->fill(), 0.1f);
    EXPECT_NE(superKick().activeSelf(), slowMo().activeSelf()) << "exactly one control is granted";
    if (slowMo().activeSelf()) {
        EXPECT_EQ(slowMoFill(), 1.0f);
    }
}

TEST_F(PowersTest, TheGrantShowsTheMissingControlOrNothingWhenBothAreShown) {
    struct Case {
        const char* what;
        bool super, slow;
        float slowFill;
        bool superAfter, slowAfter;
        float slowFillAfter;
    };
    // The fill shows whether the grant touched slow motion. A hidden control with 0.3 left comes
    // up refilled to 1, while one running at 0.4 keeps 0.4 and the super kick is granted instead.
    // With both shown nothing changes but the meter, which is still spent.
    const Case cases[] = {
        {"super kick shown", true, false, 0.3f, true, true, 1.0f},
        {"slow motion available", false, true, 1.0f, true, true, 1.0f},
        {"slow motion running", false, true, 0.4f, true, true, 0.4f},
        {"both shown", true, true, 0.7f, true, true, 0.7f},
    };
    startFight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grant(c.super, c.slow, c.slowFill);
        find<match::Fight>()->setUltimate(1.0f);
        harness->step();
        EXPECT_EQ(score().ultimateBar->fill(), 0.1f);
        EXPECT_EQ(superKick().activeSelf(), c.superAfter);
        EXPECT_EQ(slowMo().activeSelf(), c.slowAfter);
        EXPECT_EQ(slowMoFill(), c.slowFillAfter);
    }
    // With neither shown, both come up over a few seeds.
    bool sawSuper = false, sawSlow = false;
    // Which control comes up depends on the seed, so this tries up to 12 fights and stops once
    // both have been seen. The fill starts at 0.5 so that a reading of 1 proves the refill.
    for (std::uint64_t seed = 1; seed <= 12 && !(sawSuper && sawSlow); ++seed) {
        startFight(seed);
        grant(false, false, 0.5f);
        find<match::Fight>()->setUltimate(1.0f);
        harness->step();
        ASSERT_NE(superKick().activeSelf(), slowMo().activeSelf());
        sawSuper |= superKick().activeSelf();
        if (slowMo().activeSelf()) {
            sawSlow = true;
            EXPECT_EQ(slowMoFill(), 1.0f);
        }
    }
    EXPECT_TRUE(sawSuper && sawSlow);
}

TEST_F(PowersTest, TheSuperKickReturnsWeaponsSlowsEnemiesAndAtItsEndShakesAndStrikesThemAll) {
    startFight();
    // Enemies on the left, weapons coming from the right: the weapons fly back to the right, where they
    // meet nobody, so every point below comes from the super kick's end.
    EnemyController& left = placeEnemy(-7.0f);
    EnemyController& far = placeEnemy(-9.5f);
    EnemyController& still = placeStillEnemy(-4.0f);
    placeWeapon(5.0f);
    placeWeapon(6.5f);
    harness->step();
    // Taken before the press, which divides the speed by five; the later checks measure against
    // this value.
    const float walk = left.speed;
    grant(true, false);
    find<match::Fight>()->setUltimate(0.6f);

    run("press SuperKick");
    EXPECT_TRUE(traced("log", "super"));
    EXPECT_TRUE(traced("sound", "superKick"));
    EXPECT_EQ(returnedWeapons(), 2);
    EXPECT_EQ(value("active SuperKick"), "false");
    EXPECT_EQ(score().ultimateBar->fill(), 0.1f);
    EXPECT_EQ(state(), "Karate_Kick_Super");
    // Three times the upward speed of an ordinary kick.
    EXPECT_EQ(velocity().y, 3.0f * fighter()->jumpForce);
    EXPECT_TRUE(fighter()->isKicking && fighter()->isKickingEnemy);
    EXPECT_FLOAT_EQ(left.speed, walk / 5.0f);
    EXPECT_FLOAT_EQ(far.speed, walk / 5.0f);
    EXPECT_FLOAT_EQ(left.gameObject().get<platform::StateAnimator>()->speed(), 0.2f);
    const int scoreBefore = fightState().score;

    // An enemy that comes during the leap is not slowed, but is struck at the end like the others.
    EnemyController& late = placeEnemy(-11.0f);
    ASSERT_TRUE(waitKickEnd());
    EXPECT_EQ(state(), "Karate_Idle1");
    EXPECT_TRUE(traced("sound", "cameraShake"));
    for (EnemyController* e : {&left, &far, &still, &late}) EXPECT_TRUE(e->damaged);
    EXPECT_FLOAT_EQ(left.speed, walk);
    // The end multiplies the speed of late comers too: the slowed enemy goes from a fifth of its
    // walk back to its walk, while this one, never slowed, goes from its walk to five times that.
    EXPECT_FLOAT_EQ(late.speed, walk * 5.0f);
    EXPECT_EQ(fightState().score, scoreBefore + 4);
}

TEST_F(PowersTest, AHitDuringTheSuperKickCancelsItsEnd) {
    startFight();
    EnemyController& e = placeEnemy(-7.0f);
    harness->step();
    const float walk = e.speed;
    grant(true, false);
    run("press SuperKick");
    harness->frames(10);
    const platform::Vec3 p = fighter()->transform().position();
    fighter()->TakeDamage({p.x - 0.5f, p.y}, false);
    // No frame runs between the hit and these checks, so the hit itself must drop the waiting end
    // and give the enemy its speed and animation back.
    EXPECT_EQ(fighter()->runningRoutines("OnSuperKickEnd"), 0u);
    EXPECT_FLOAT_EQ(e.speed, walk);
    EXPECT_EQ(e.gameObject().get<platform::StateAnimator>()->speed(), 1.0f);
    EXPECT_EQ(state(), "Karate_Damage");
    // Leaves time for an end that had survived the hit to show itself by damage, a shake or
    // points.
    harness->wait(3.0);
    EXPECT_FALSE(e.damaged);
    EXPECT_FALSE(traced("sound", "cameraShake"));
    EXPECT_EQ(fightState().score, 0);
}

// An enemy that came in during the leap was never slowed, so the cancel leaves its pace alone; sped up five
// times it would run through the fighter and away for good.
TEST_F(PowersTest, ACancelledSuperKickLeavesLateEnemiesAtTheirOwnPace) {
    startFight();
    EnemyController& early = placeEnemy(-7.0f);
    harness->step();
    const float walk = early.speed;
    grant(true, false);
    run("press SuperKick");
    harness->frames(5);
    EnemyController& late = placeEnemy(7.0f);
    harness->step();
    const platform::Vec3 p = fighter()->transform().position();
    fighter()->TakeDamage({p.x - 0.5f, p.y}, false);
    EXPECT_FLOAT_EQ(early.speed, walk);
    // Comparing with the first enemy's walk works because both enemies have the same speed of
    // their own.
    EXPECT_FLOAT_EQ(late.speed, walk);
}

TEST_F(PowersTest, TwoSuperKicksInARowEndTogether) {
    startFight();
    EnemyController& e = placeStillEnemy(-5.0f);
    grant(true, false);
    run("press SuperKick");
    harness->frames(5);
    // The first press hid the control, so it has to be shown again for the second.
    grant(true, false);
    run("press SuperKick");
    EXPECT_EQ(fighter()->runningRoutines("OnSuperKickEnd"), 2u);
    ASSERT_TRUE(waitKickEnd());
    // The second leap began five frames later, yet its routine is gone as well when the kick ends:
    // it does not wait out its own time.
    EXPECT_EQ(fighter()->runningRoutines("OnSuperKickEnd"), 0u);
    EXPECT_TRUE(e.damaged);
}

// A super kick begun right after the frame in which the last one played through (a press between frames)
// is a leap of its own: it does not end together with the one before.
TEST_F(PowersTest, ASuperKickRightAfterTheLastOneEndedPlaysThrough) {
    startFight();
    EnemyController& e = placeStillEnemy(-5.0f);
    grant(true, false);
    run("press SuperKick");
    ASSERT_TRUE(waitKickEnd());
    ASSERT_TRUE(e.damaged);
    grant(true, false);
    run("press SuperKick");
    EXPECT_EQ(state(), "Karate_Kick_Super");
    EXPECT_TRUE(fighter()->isKicking);
    // Just the new leap's routine is counted, so nothing of the first one is left that could end
    // it early.
    EXPECT_EQ(fighter()->runningRoutines("OnSuperKickEnd"), 1u);
    ASSERT_TRUE(waitKickEnd());
    EXPECT_EQ(state(), "Karate_Idle1");
}

TEST_F(PowersTest, SlowMotionRunsFiveSecondsOfGameTimeWhileItsControlDrains) {
    startFight();
    auto* music = find<BackgroundMusic>();
    ASSERT_NE(music, nullptr);
    grant(false, true);
    // Starts above 0.1 so that the drop caused by the press can be seen.
    find<match::Fight>()->setUltimate(0.7f);
    run("press SlowMoKick");
    EXPECT_TRUE(traced("sound", "slowMotion"));
    EXPECT_EQ(value("timescale"), "0.45");
    EXPECT_FLOAT_EQ(engine->time().fixedDeltaTime(), 0.009f);
    EXPECT_FLOAT_EQ(animator().speed(), 1.7f);
    EXPECT_EQ(score().ultimateBar->fill(), 0.1f);
    // The music's pitch follows the time scale only when a frame runs, so it needs this step, as
    // it does again after the end.
    harness->step();
    EXPECT_FLOAT_EQ(music->audioSource->pitch(), 0.45f);

    // The five seconds are counted on the game clock, which slow motion itself slows: at 0.45 they
    // take 5 / 0.45, about 11.1 unscaled seconds, hence the limit of 13 below.
    const double startClock = engine->time().time();
    float last = slowMoFill();
    bool draining = true;
    const std::uint64_t drainFrom = engine->time().frameCount();
    const bool ended = stepUntil(
        [&] {
            // Tested first, so the fill of the frame that hides the control is not judged as
            // draining.
            if (!slowMo().activeSelf()) return true;
            // Before the first frame the fill still equals the starting value, and the strict
            // comparison below would wrongly report that it does not drain.
            if (engine->time().frameCount() == drainFrom) return false;  // no frame has run yet
            draining = draining && slowMoFill() < last;
            last = slowMoFill();
            return false;
        },
        13.0);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(draining);
    EXPECT_NEAR(engine->time().time() - startClock, 5.0, 0.02);
    EXPECT_EQ(value("timescale"), "1");
    EXPECT_EQ(animator().speed(), 1.0f);
    // The end brings back the time scale but leaves the fixed step at its slow value, 0.45 * 0.02.
    EXPECT_FLOAT_EQ(engine->time().fixedDeltaTime(), 0.009f);
    harness->step();
    EXPECT_FLOAT_EQ(music->audioSource->pitch(), 1.0f);
}

TEST_F(PowersTest, AHitEndsSlowMotionEarlyAndItsHiddenTimerStillFinishes) {
    startFight();
    grant(false, true);
    run("press SlowMoKick");
    harness->wait(1.0);
    const platform::Vec3 p = fighter()->transform().position();
    fighter()->TakeDamage({p.x + 0.5f, p.y}, true);
    EXPECT_EQ(value("active SlowMoKick"), "false");
    EXPECT_EQ(animator().speed(), 1.0f);
    // The hit hides the control and resets the animator at once, while the time scale stays slow a
    // little longer and is back at 1 within the limit given below.
    EXPECT_EQ(value("timescale"), "0.45") << "no freeze on top of slow motion";
    run("until timescale 1 0.5");
    // The timer goes on unseen; a control granted meanwhile is hidden again when it ends.
    grant(false, true);
    // This control was never pressed, so what hides it is the timer of the earlier press; six
    // seconds cover what remains of its five.
    ASSERT_TRUE(stepUntil([&] { return !slowMo().activeSelf(); }, 6.0));
    EXPECT_EQ(value("timescale"), "1");
}

TEST_F(PowersTest, ASuperKickEndsSlowMotion) {
    startFight();
    grant(true, true);
    run("press SlowMoKick");
    harness->wait(1.0);
    run("press SuperKick");
    // Read without a step in between: the press itself ends slow motion, not its timer.
    EXPECT_EQ(value("timescale"), "1");
    EXPECT_EQ(animator().speed(), 1.0f);
    EXPECT_EQ(value("active SlowMoKick"), "false");
}

}  // namespace

// The landing of the leap shakes the picture: the world is drawn off its place for a moment (the HUD stays),
// by as much as the camera's shake offset, and comes back.
TEST_F(PowersTest, TheSuperKicksLandingShakesTheDrawnWorld) {
    startFight();
    placeEnemy(-7.0f);
    harness->step();
    platform::Camera& camera = *scene().mainCamera();
    EXPECT_EQ(camera.viewOffset, platform::Vec2{}) << "no shake before the super kick";
    grant(true, false);
    run("press SuperKick");
    ASSERT_TRUE(waitKickEnd());
    harness->frames(3);

    const platform::Vec2 offset = camera.viewOffset;
    // The offset is in world units and the drawn triangles are in pixels, so it is converted: 0.05
    // units at 0.01 units per pixel would be 5 pixels.
    const float offsetPixels = offset.length() / camera.unitsPerPixel();
    // Above two pixels, a triangle moved by the shake (within 0.5) cannot also count as kept
    // (under 0.01).
    ASSERT_GT(offsetPixels, 2.0f) << "the view is shaken after the landing";
    const std::vector<sidekick_test::Triangle> shaken = drawFrame();
    // No frame runs between the two drawings, so the offset is the only difference and triangles
    // can be paired by index. It is put back afterwards so that the shake goes on from where it
    // was.
    camera.viewOffset = {};
    const std::vector<sidekick_test::Triangle> steady = drawFrame();
    camera.viewOffset = offset;
    ASSERT_EQ(shaken.size(), steady.size());
    std::size_t moved = 0, kept = 0;
    for (std::size_t i = 0; i < shaken.size(); ++i) {
        const float shift = (shaken[i].centroid() - steady[i].centroid()).length();
        if (std::fabs(shift - offsetPixels) < 0.5f) ++moved;
        if (shift < 0.01f) ++kept;
    }
    EXPECT_GT(moved, shaken.size() / 4) << "the world's triangles move by the shake";
    EXPECT_GT(kept, 0u) << "the HUD's do not";
    // Every triangle must fall in one group or the other; one that moved by some other distance
    // would make the sum too small.
    EXPECT_EQ(moved + kept, shaken.size());

    harness->wait(1.0);
    EXPECT_EQ(camera.viewOffset, platform::Vec2{}) << "the shake ends";
}
