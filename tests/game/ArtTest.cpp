// The game's drawn art: fighter rigs and their states, strike points, background tiles, particle bursts,
// weapons and UI icons.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "RecordingTarget.h"
#include "content/BackgroundArt.h"
#include "content/BloodBurst.h"
#include "content/FighterClips.h"
#include "content/FighterRig.h"
#include "content/FighterVisual.h"
#include "content/ParticleBurst.h"
#include "content/UiArt.h"
#include "content/WeaponArt.h"
#include "platform/core/Animation.h"
#include "platform/core/Widgets.h"

using enginetest::TestEngine;
using platform::Affine2;
using platform::Canvas;
using platform::GameObject;
using platform::Scene;
using platform::StateAnimator;
using platform::Vec2;
using sidekick_test::RecordingTarget;

namespace {

// Builds fighters, bursts, tiles, icons and buttons in an empty scene and checks the numbers that
// the rest of the game leans on: state lengths, reach, extents and lifetimes. Animation checks
// play a state by name and compare it with the clip data the rig is drawn from. Drawing checks
// send a visual through a Canvas into a RecordingTarget, then count or measure the recorded
// triangles, so no image is compared. Playing a state changes the animator, so a fighter's
// starting state has to be read before any other state is looked up.
constexpr content::PlayerStyle kPlayerStyles[] = {content::PlayerStyle::Karate, content::PlayerStyle::Kungfu,
                                                  content::PlayerStyle::Kickbox};
constexpr const char* kPlayerNames[] = {"Karate", "Kungfu", "Kickbox"};

// These are looked up by name, so unlike the player's list their order carries no meaning.
const std::vector<std::string> kEnemyStates = {"Enemy_Run1",  "Enemy_Idle",    "Enemy_Kick2",  "Enemy_Kick3",
                                               "Enemy_Throw", "Enemy_Damage1", "Enemy_Damage2"};

// The order is a contract: entry k is compared with clip k of playerClips(), and callers index it
// directly, with 0 the idle, 1 to 4 the kicks, 5 the damage and 6 the super kick. Inserting a name
// in the middle would shift all of these.
std::vector<std::string> playerStates(const std::string& name) {
    return {name + "_Idle1",  name + "_Kick_1", name + "_Kick_2",    name + "_Kick_3",
            name + "_Kick_4", name + "_Damage", name + "_Kick_Super"};
}

// Finds a state by name through the animator: play it and read it back.
const StateAnimator::State* stateNamed(StateAnimator& animator, const std::string& name) {
    // A missing state gives null without touching the animator, so the caller's assertion can
    // report the name. On success the animator is left playing the requested state.
    if (!animator.hasState(name)) return nullptr;
    animator.play(name);
    return animator.currentState();
}

// Adds up the key durations instead of asking the clip for its length, which gives the tests a
// figure of their own to hold the animator's length against. Keys of 0.1, 0.2 and 0.1 s would give
// 0.4 s; a clip without keys gives 0.
float sumOfKeys(const content::RigClip& clip) {
    float sum = 0.0f;
    for (const auto& key : clip.keys()) sum += key.duration;
    return sum;
}

// Draws the object's visual in a 1080p-sized canvas (108 pixels per unit, as the main camera at zoom 5).
RecordingTarget drawVisual(const platform::Visual& visual) {
    RecordingTarget target;
    Canvas canvas(target);
    // The negative y scale turns the world's upward y into the canvas's downward y, with the
    // origin at the middle of the picture: the point (1, 2) lands on pixel (1068, 324).
    canvas.reset(Affine2{108, 0, 0, -108, 960, 540});
    visual.draw(canvas);
    // The flush has to come before the return, so that the target handed back holds the whole
    // drawing.
    canvas.flush();
    return target;
}

// GoogleTest constructs a new fixture for each test, so objects and clock changes never carry over
// from one test to the next. The scene is loaded in SetUp with a builder that adds nothing, and
// references taken from it are good only as long as the engine member lives.
class ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        tx_.load([](Scene&) {});
    }
    Scene& scene() { return tx_.scene(); }
    TestEngine tx_;
};

}  // namespace

TEST_F(ArtTest, PlayerRigsHaveEveryStateNamedAfterTheFighterWithTheClipLengths) {
    for (int i = 0; i < 3; ++i) {
        GameObject& fighter = scene().createObject(kPlayerNames[i]);
        StateAnimator& animator = content::addPlayerArt(fighter, kPlayerStyles[i]);
        // Read before the loop below, because stateNamed plays each state it looks up and would
        // replace the idle.
        EXPECT_EQ(animator.currentStateName(), std::string(kPlayerNames[i]) + "_Idle1") << "idle plays first";
        ASSERT_NE(fighter.get<content::FighterVisual>(), nullptr);

        const std::vector<std::string> names = playerStates(kPlayerNames[i]);
        for (std::size_t k = 0; k < names.size(); ++k) {
            SCOPED_TRACE(names[k]);
            const StateAnimator::State* state = stateNamed(animator, names[k]);
            ASSERT_NE(state, nullptr);
            const content::RigClip& clip = content::playerClips().clips[k];
            EXPECT_FLOAT_EQ(state->length, sumOfKeys(clip)) << "what the animator times is what is drawn";
            EXPECT_EQ(state->loop, k == 0) << "only the idle loops";
        }
        // The kick number doubles as the index into names, since entry 0 is the idle.
        for (int kick = 1; kick <= 4; ++kick) {
            const float length = stateNamed(animator, names[kick])->length;
            EXPECT_GE(length, 0.35f);
            EXPECT_LE(length, 0.45f);
        }
        EXPECT_NEAR(stateNamed(animator, names[5])->length, 0.5f, 0.05f);
        const float super = stateNamed(animator, names[6])->length;
        EXPECT_GE(super, 0.9f);
        EXPECT_LE(super, 1.1f);
    }
}

TEST_F(ArtTest, EnemyRigsHaveTheSharedStatesStartingWithTheRun) {
    for (int style = 0; style < content::kEnemyStyleCount; ++style) {
        SCOPED_TRACE(style);
        GameObject& enemy = scene().createObject("Enemy");
        // Even styles are built armed and odd ones plain, so both forms pass through the same
        // checks; the states must not depend on the flag.
        StateAnimator& animator = content::addEnemyArt(enemy, static_cast<content::EnemyStyle>(style), style % 2 == 0);
        EXPECT_EQ(animator.currentStateName(), "Enemy_Run1");
        for (std::size_t k = 0; k < kEnemyStates.size(); ++k) {
            const StateAnimator::State* state = stateNamed(animator, kEnemyStates[k]);
            ASSERT_NE(state, nullptr) << kEnemyStates[k];
            EXPECT_FLOAT_EQ(state->length, sumOfKeys(*content::enemyClips().find(kEnemyStates[k])));
        }
        EXPECT_TRUE(stateNamed(animator, "Enemy_Run1")->loop);
        EXPECT_FALSE(stateNamed(animator, "Enemy_Kick2")->loop);
        EXPECT_NEAR(stateNamed(animator, "Enemy_Run1")->length, 0.5f, 0.05f);
        // The weapon leaves the hand 0.48 s into the throw, before the throw has played through.
        EXPECT_GT(stateNamed(animator, "Enemy_Throw")->length, content::kThrowReleaseTime);
    }
}

TEST_F(ArtTest, EnemyKicksLandInTheMiddleOfTheirStatesAndAfterTheHitTestIsArmed) {
    for (const char* name : {"Enemy_Kick2", "Enemy_Kick3"}) {
        SCOPED_TRACE(name);
        const content::RigClip* clip = content::enemyClips().find(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(clip->hasImpact());
        EXPECT_GE(clip->length(), 0.5f);
        EXPECT_LE(clip->length(), 0.6f);
        // The impact is judged as a share of the clip, so the rule survives a change of length: in
        // a 0.55 s kick it has to fall between 0.22 s and 0.33 s.
        const float share = clip->impactTime() / clip->length();
        EXPECT_GE(share, 0.4f);
        EXPECT_LE(share, 0.6f);
        // The enemy arms its kick's hit test 0.2 s into the state; the leg must still be out then.
        const Vec2 armed = content::rig::footInObject(content::rig::solve(clip->sample(0.2f)), true);
        // The same solve is done for the pose at the impact, so the two foot positions can be
        // compared in the fighter's own space. A foot more than 0.3 units from its impact point
        // when the test is armed would make a hit look detached from the leg.
        const Vec2 impact = content::rig::footInObject(content::rig::solve(clip->sample(clip->impactTime())), true);
        EXPECT_LT((armed - impact).length(), 0.3f);
    }
}

TEST_F(ArtTest, StrikePointsLieAheadOfTheFighterAndTheFourKicksDiffer) {
    std::vector<Vec2> points;
    for (int kick = 1; kick <= 4; ++kick) {
        // The point must be far enough ahead to clear the fighter's own body yet within reach, so
        // x is bounded on both sides: -1.2 would pass, while -0.5 or -2.0 would fail.
        const Vec2 p = content::playerKickPoint(kick);
        EXPECT_LT(p.x, -0.8f) << "kick " << kick << " strikes ahead (the art faces left)";
        EXPECT_GT(p.x, -1.9f);
        EXPECT_GT(p.y, -1.0f);
        EXPECT_LT(p.y, 1.4f);
        points.push_back(p);
    }
    // Compares each pair once, six pairs for four kicks. The points are stored from index 0, hence
    // the + 1 in the message.
    for (std::size_t a = 0; a < points.size(); ++a)
        for (std::size_t b = a + 1; b < points.size(); ++b)
            EXPECT_GT((points[a] - points[b]).length(), 0.15f) << "kicks " << a + 1 << " and " << b + 1;
    EXPECT_EQ(content::playerKickPoint(0), content::playerKickPoint(1)) << "out-of-range numbers are clamped";
    EXPECT_EQ(content::playerKickPoint(9), content::playerKickPoint(4));

    for (int kick : {2, 3}) EXPECT_LT(content::enemyKickPoint(kick).x, -0.8f);
    EXPECT_NE(content::enemyKickPoint(2), content::enemyKickPoint(3));
    EXPECT_LT(content::enemyReachPoint().x, -0.5f);
    EXPECT_NEAR(content::enemyTouchPoint().x, -0.9f, 0.1f);
}

TEST_F(ArtTest, FightersDrawAReasonableNumberOfTrianglesInEveryState) {
    GameObject& fighter = scene().createObject("Kungfu");
    StateAnimator& animator = content::addPlayerArt(fighter, content::PlayerStyle::Kungfu);
    const auto& visual = *fighter.get<content::FighterVisual>();
    GameObject& enemy = scene().createObject("Enemy");
    StateAnimator& enemyAnimator = content::addEnemyArt(enemy, content::EnemyStyle::MoscowHeavy, true);
    const auto& enemyVisual = *enemy.get<content::FighterVisual>();

    // Plays the state from its start and draws it at six moments. It draws before it ticks, so the
    // first picture is the opening pose.
    auto check = [](StateAnimator& a, const content::FighterVisual& v, const std::string& state) {
        a.play(state);
        // Five ticks of a fifth separate the six drawings: a 0.5 s state is drawn at 0, 0.1, 0.2,
        // 0.3, 0.4 and 0.5 s. The tick after the last drawing has no effect on the result.
        for (int step = 0; step < 6; ++step) {
            const RecordingTarget drawn = drawVisual(v);
            SCOPED_TRACE(state + " at step " + std::to_string(step));
            EXPECT_GT(drawn.triangles.size(), 300u);
            EXPECT_LT(drawn.triangles.size(), 4000u);
            a.tick(a.currentState()->length / 5.0f);
        }
    };
    for (const std::string& state : playerStates("Kungfu")) check(animator, visual, state);
    for (const std::string& state : kEnemyStates) check(enemyAnimator, enemyVisual, state);
}

TEST_F(ArtTest, AnArmedEnemyDrawsItsWeaponUntilTheHandChildIsDestroyed) {
    GameObject& enemy = scene().createObject("Enemy");
    content::addEnemyArt(enemy, content::EnemyStyle::WashingtonBiker, true);
    // This enemy is built as armed but has no hand child yet, which makes its count the baseline.
    // No frame runs between the drawings, so the pose is the same and a difference in count comes
    // from the weapon alone.
    const std::size_t unarmed = drawVisual(*enemy.get<content::FighterVisual>()).triangles.size();

    GameObject& hand = content::addWeaponInHand(enemy, content::EnemyStyle::WashingtonBiker);
    EXPECT_EQ(hand.name(), "weaponInHand");
    EXPECT_EQ(hand.parent(), &enemy);
    EXPECT_LT(hand.transform().localPosition().x, -0.3f) << "the weapon leaves from ahead of the thrower";
    EXPECT_GT(hand.transform().localPosition().y, 0.0f) << "and from above the waist";
    const std::size_t armed = drawVisual(*enemy.get<content::FighterVisual>()).triangles.size();
    EXPECT_GT(armed, unarmed);

    scene().destroy(hand);
    // Drawn straight after the destroy, without a frame in between: the weapon must vanish at
    // once, or it would be seen in the hand and in flight together.
    EXPECT_EQ(drawVisual(*enemy.get<content::FighterVisual>()).triangles.size(), unarmed);

    // A plain enemy never draws a weapon, even with the child.
    GameObject& plain = scene().createObject("Enemy");
    // The flag given here decides, not the child: the same style built with false must keep its
    // count when the child is added.
    content::addEnemyArt(plain, content::EnemyStyle::WashingtonBiker, false);
    const std::size_t before = drawVisual(*plain.get<content::FighterVisual>()).triangles.size();
    content::addWeaponInHand(plain, content::EnemyStyle::WashingtonBiker);
    EXPECT_EQ(drawVisual(*plain.get<content::FighterVisual>()).triangles.size(), before);
}

TEST_F(ArtTest, BackgroundTilesAreExactlyATileWideAndDrawNothingPastTheirEdges) {
    for (content::City city : {content::City::Tokyo, content::City::Moscow, content::City::Washington})
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(std::to_string(static_cast<int>(city)) + "/" + std::to_string(variant));
            GameObject& tile = scene().createObject("Tile");
            content::addBackgroundTileArt(tile, city, variant);
            const auto* visual = tile.get<content::BackgroundTileVisual>();
            ASSERT_NE(visual, nullptr);
            const platform::Rect bounds = visual->localBounds();
            EXPECT_FLOAT_EQ(bounds.width(), content::kTileWidth);
            EXPECT_FLOAT_EQ(bounds.min.x, -12.0f);
            EXPECT_FLOAT_EQ(bounds.min.y, -6.0f);
            EXPECT_FLOAT_EQ(bounds.max.y, 6.0f);

            // Drawn with the tile's local units as pixels (x + 100 so everything is positive).
            RecordingTarget target;
            Canvas canvas(target);
            // One unit is one pixel, so the tile's edges at -12 and 12 fall on pixels 88 and 112,
            // and the loop below takes the 100 off again.
            canvas.reset(Affine2{1, 0, 0, -1, 100, 100});
            // Three clock values are drawn into the same target, so the extents measured below
            // cover the moving parts at several moments.
            for (double clock : {0.0, 3.7, 123.4}) content::drawBackgroundTile(canvas, city, variant, clock);
            canvas.flush();
            // Must stop the test here: with no triangles the extents would keep their starting
            // values of 1e9 and -1e9, and both edge checks would pass with nothing drawn.
            ASSERT_FALSE(target.triangles.empty());
            float minX = 1e9f, maxX = -1e9f;
            for (const auto& t : target.triangles)
                for (Vec2 p : t.p) {
                    minX = std::fmin(minX, p.x - 100.0f);
                    maxX = std::fmax(maxX, p.x - 100.0f);
                }
            // Everything stays inside the tile, so neighbours can never disagree across a seam.
            EXPECT_GE(minX, -12.0f - 1e-3f);
            EXPECT_LE(maxX, 12.0f + 1e-3f);
        }
}

TEST_F(ArtTest, BurstsDestroyThemselvesAfterTheirLifetimeOfGameTime) {
    GameObject& blood = scene().instantiate(content::bloodBurstTemplate(), {1.0f, 2.0f, 0.0f});
    GameObject& sparks = scene().instantiate(content::sparkBurstTemplate(content::palette::gold), {0.0f, 0.0f, 0.0f});
    const auto* burst = blood.get<content::ParticleBurst>();
    ASSERT_NE(burst, nullptr);
    EXPECT_GE(burst->particleCount(), 15u);
    EXPECT_LE(burst->particleCount(), 20u);
    EXPECT_FALSE(drawVisual(*burst).triangles.empty());

    // The ids are copied while both objects exist. Later checks ask the scene by id, because the
    // references are no longer usable once the bursts have been destroyed.
    const auto bloodId = blood.id(), sparksId = sparks.id();
    tx_.time().setTimeScale(0.5f);
    tx_.frames(60);  // 1 s of real time, 0.5 s of game time
    EXPECT_TRUE(scene().contains(bloodId)) << "the burst runs on game time";
    tx_.time().setTimeScale(1.0f);
    // 20 frames at full speed add a third of a second to the 0.5 s already spent. Together with
    // the checks around it, this pins the blood's lifetime between 0.5 s and 0.83 s, and the
    // sparks' between 0.83 s and 1.17 s.
    tx_.frames(20);  // 0.83 s of game time in all
    EXPECT_FALSE(scene().contains(bloodId));
    EXPECT_TRUE(scene().contains(sparksId));
    tx_.frames(20);  // 1.17 s
    EXPECT_FALSE(scene().contains(sparksId));
    tx_.frames(1);
    EXPECT_EQ(scene().find("BloodBurst"), nullptr);
}

TEST_F(ArtTest, UiSparksDrawInReferenceUnits) {
    GameObject& world = scene().instantiate(content::sparkBurstTemplate(content::palette::gold), {0.0f, 0.0f, 0.0f});
    GameObject& ui = scene().instantiate(content::sparkBurstTemplate(content::palette::gold), {0.0f, 0.0f, 0.0f});
    // The two bursts come from identical templates and age together, so this component is the only
    // thing that can account for a difference in size.
    ui.add<platform::UiRect>(Vec2{100, 100});
    tx_.frames(6);
    const float worldArea = drawVisual(*world.get<content::ParticleBurst>()).totalArea();
    const float uiArea = drawVisual(*ui.get<content::ParticleBurst>()).totalArea();
    // Area grows with the square of the scale: 100 times the size means about 10,000 times the
    // area. Asking for 1000 times leaves room for differences in shape and spread.
    EXPECT_GT(uiArea, worldArea * 1000.0f) << "stars sized ~100 reference units instead of ~1 world unit";
}

TEST_F(ArtTest, IconsFillTheirRectangleAndStayInsideIt) {
    // Motion serves as the upper bound, so an icon numbered after it is not covered until the
    // bound is moved.
    for (int i = 0; i <= static_cast<int>(content::Icon::Motion); ++i) {
        SCOPED_TRACE(i);
        GameObject& object = scene().createObject("Icon");
        // A rectangle that is not square shows which side sets the size: half of 120 is 60, and
        // the limit of 66 leaves 6 units for the outline. An icon sized to the 200 side would
        // reach about 100 and fail.
        object.add<platform::UiRect>(Vec2{200, 120});
        const auto& icon = object.add<content::IconVisual>(static_cast<content::Icon>(i));
        RecordingTarget target;
        Canvas canvas(target);
        canvas.reset(Affine2{1, 0, 0, -1, 500, 500});
        icon.draw(canvas);
        canvas.flush();
        ASSERT_FALSE(target.triangles.empty());
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& t : target.triangles)
            for (Vec2 p : t.p) {
                minX = std::fmin(minX, p.x - 500.0f);
                maxX = std::fmax(maxX, p.x - 500.0f);
                // Subtracting from 500 undoes the canvas's y flip, so pixel row 440 reads as 60
                // above the centre.
                minY = std::fmin(minY, 500.0f - p.y);
                maxY = std::fmax(maxY, 500.0f - p.y);
            }
        // Sized to the shorter side (120), centred, with a little room for the outline.
        EXPECT_GE(minX, -66.0f);
        EXPECT_LE(maxX, 66.0f);
        EXPECT_GE(minY, -66.0f);
        EXPECT_LE(maxY, 66.0f);
        EXPECT_GT(maxX - minX, 60.0f) << "an icon fills most of its box";
    }
}

TEST_F(ArtTest, StylingAControlTwiceRestylesItInPlace) {
    GameObject& button = scene().createObject("Button");
    button.add<platform::UiRect>(Vec2{300, 100});
    content::styleButton(button, content::palette::action);
    content::styleButton(button, content::palette::danger);
    int images = 0, visuals = 0;
    // Counts by type across all components, since get alone would not reveal a duplicate. Each
    // comparison adds 0 or 1, and a component that is of both types counts in both sums.
    for (const auto& component : button.components()) {
        images += dynamic_cast<platform::ImageWidget*>(component.get()) != nullptr;
        visuals += dynamic_cast<platform::Visual*>(component.get()) != nullptr;
    }
    EXPECT_EQ(images, 1);
    EXPECT_EQ(visuals, 1);
    const auto* image = button.get<platform::ImageWidget>();
    // The second call's colour must win, which shows that the existing image was updated and not
    // merely left alone.
    EXPECT_EQ(image->color, content::palette::danger);
    EXPECT_GT(image->outlineWidth, 0.0f);
    EXPECT_LE(image->cornerRadius, 50.0f) << "a 100-unit-tall button keeps a rounded rectangle, not a pill";
}
