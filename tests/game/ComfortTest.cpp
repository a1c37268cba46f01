// Comfort options in the fight: "reduce motion" keeps the camera still (no zoom on hits and tenth points, no
// shake after the super kick, no flash of the full meter), and vibration buzzes on hits taken and the super
// kick's landing unless the player turned it off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FightFixture.h"
#include "match/Fight.h"
#include "platform/core/Camera.h"
#include "progress/PlayerOptions.h"
#include "scenes/level100/FightSceneBuild.h"

namespace {

constexpr float kRestZoom = scenes::level100::kCameraHalfHeight;

class ComfortTest : public FightTest {
protected:
    void setOption(std::string_view option, bool on) { engine->options().setInt(option, on ? 1 : 0); }
    float zoom() { return camera().orthographicSize; }
    /// A fight whose zoom steps have their full size (the game clock past 2 s).
    void settledFight() {
        startFight();
        waitSeconds(2.5);
    }
    void hitFromRight() {
        const platform::Vec3 p = fighter()->transform().position();
        fighter()->TakeDamage({p.x + 0.6f, p.y}, true);
    }
    void superKickLands() {
        placeStillEnemy(-7.0f);
        fighter()->superKickButton->setActive(true);
        run("press SuperKick");
        ASSERT_TRUE(waitKickEnd());
        frames(3);
    }
};

TEST_F(ComfortTest, ReducedMotionKeepsTheCameraStillThroughHitsPointsAndTheSuperKick) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        settledFight();
        setOption(progress::option::reduceMotion, reduced);

        hitFromRight();
        EXPECT_FLOAT_EQ(zoom(), reduced ? kRestZoom : kRestZoom - 1.0f) << "a hit taken";
        EXPECT_EQ(value("timescale"), "0.1") << "the freeze itself stays: it is time, not motion";
        run("until timescale 1 2");
        EXPECT_FLOAT_EQ(zoom(), kRestZoom);

        fightState().score = 19;  // the twentieth point, not the zone's quota of ten
        score().addScore();
        EXPECT_FLOAT_EQ(zoom(), reduced ? kRestZoom : kRestZoom - 1.0f) << "a tenth point";
        run("until timescale 1 2");
        EXPECT_FLOAT_EQ(zoom(), kRestZoom);

        superKickLands();
        EXPECT_EQ(camera().viewOffset.length() > 0.0f, !reduced) << "the super kick's shake";
        EXPECT_TRUE(traced("sound", "cameraShake")) << "the blow is heard either way";

        // The full meter swells and flashes only with full motion.
        find<match::Fight>()->setUltimate(0.95f);
        fightState().score = 22;
        score().addScore();
        frames(6);
        platform::GameObject& meter = *scene().find("ultimateBarObject");
        EXPECT_EQ(meter.transform().localScale().x > 1.01f, !reduced) << "the meter's swell";
    }
}

// The option changed while a zoom is on (the pause panel's settings during a hit's freeze): the zoom that
// was made is undone all the same, and the camera never stays zoomed in.
TEST_F(ComfortTest, ChangingReducedMotionDuringAFreezeLeavesTheCameraAtRest) {
    for (const bool reducedFirst : {false, true}) {
        SCOPED_TRACE(reducedFirst ? "turned off in the freeze" : "turned on in the freeze");
        settledFight();
        setOption(progress::option::reduceMotion, reducedFirst);
        hitFromRight();
        fightState().score = 29;
        score().addScore();  // a tenth point inside the hit's freeze zooms nothing more (the world is slowed)
        setOption(progress::option::reduceMotion, !reducedFirst);
        run("until timescale 1 2");
        frames(2);
        EXPECT_FLOAT_EQ(zoom(), kRestZoom);
    }
}

TEST_F(ComfortTest, HitsTakenAndTheSuperKickVibrateUnlessVibrationIsOff) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        settledFight();
        if (!on) setOption(progress::option::vibration, false);
        const std::size_t from = mark();
        hitFromRight();
        run("until timescale 1 2");
        superKickLands();
        const std::vector<std::string> expected =
            on ? std::vector<std::string>{"0.6 0.18", "1 0.35"} : std::vector<std::string>{};
        EXPECT_EQ(since(from, "vibrate"), expected);
    }
}

// Only a living fighter's blows buzz: the felling blow and those taken while a victory is under way do, a
// blow on the fallen body behind the defeat menu does not, though it is still heard.
TEST_F(ComfortTest, OnlyBlowsOnTheLivingFighterVibrate) {
    struct Case {
        const char* name;
        float health;
        bool won;
        bool fallenFirst;
        bool buzzes;
    };
    for (const Case& c :
         {Case{"a blow at full health", 1.0f, false, false, true}, Case{"the felling blow", 0.2f, false, false, true},
          Case{"a blow while the victory is under way", 0.2f, true, false, true},
          Case{"a blow on the fallen fighter behind the defeat menu", 0.2f, false, true, false}}) {
        SCOPED_TRACE(c.name);
        settledFight();
        match::Fight& fight = *find<match::Fight>();
        fight.setHealth(c.health);
        if (c.won) fight.settle(match::Outcome::Won);
        if (c.fallenFirst) {
            hitFromRight();
            ASSERT_TRUE(stepUntil([&] { return fight.state.menu == match::MenuShown::DefeatMenu; }, 5.0));
        }
        const std::size_t from = mark();
        hitFromRight();
        EXPECT_EQ(since(from, "vibrate").size(), c.buzzes ? 1u : 0u);
        EXPECT_FALSE(since(from, "sound").empty()) << "the blow is heard either way";
    }
}

}  // namespace
