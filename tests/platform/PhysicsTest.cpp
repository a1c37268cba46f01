/*
 * Builds small scenes of balls, boxes and bare colliders, advances them by whole frames and
 * compares positions, velocities and query results with values worked out by hand. The fixture
 * owns the engine, and its helpers act on whichever scene is loaded, so a test that loops over
 * cases asks for an empty scene first and then builds its objects anew. Setup comes before the
 * first frame, since layers, gravity scale and offsets have to hold from the first step. Several
 * tests first let a ball fall asleep and then change something, because a sleeping body reacts
 * only if the change wakes it.
 */
#include "platform/core/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/core/Scene.h"

using enginetest::TestEngine;
using platform::BodyKind;
using platform::CastHit;
using platform::Collider;
using platform::ColliderShape;
using platform::GameObject;
using platform::layerBit;
using platform::LayerMask;
using platform::RigidBody;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr int kGroundLayer = 0;
constexpr int kBodyLayer = 1;
constexpr float kRestY = 1.0f;  // a ball of radius 0.5 on the ground's top face at y = 0.5

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    /// An empty scene, stepped once per 1/60 s frame.
    Scene& fresh() {
        // The callback adds nothing to the new scene. Objects of the scene before it must not be
        // used after this call, which is why looping tests fetch their references again.
        Scene& s = tx_.load([](Scene&) {});
        // Time scale and step length are set on the engine's clock, not on the scene, so a value
        // left by an earlier case is put back here. With a step as long as a frame, frames(n)
        // means n steps.
        tx_.time().setTimeScale(1.0f);
        tx_.time().setFixedDeltaTime(TestEngine::kFrame);
        return s;
    }
    Scene& scene() { return tx_.scene(); }

    // The box is given by half extents: it covers x from -10 to 10 and y from -0.5 to 0.5. Without
    // the static body the collider stands alone, and a ball must still come to rest on it.
    GameObject& ground(bool withStaticBody = true) {
        GameObject& g = scene().createObject("Ground");
        if (withStaticBody) g.add<RigidBody>(BodyKind::Static);
        g.add<Collider>(ColliderShape::box({10.0f, 0.5f}), kGroundLayer);
        return g;
    }
    // Makes a dynamic ball of radius 0.5 centred on the given point. The position is set before
    // the body and the collider are added, so both start in the right place. The collider is
    // reached through the returned body's gameObject().
    RigidBody& ball(Vec2 at, const char* name = "Ball") {
        GameObject& b = scene().createObject(name);
        b.transform().setPosition(Vec3(at));
        RigidBody& rb = b.add<RigidBody>();
        b.add<Collider>(ColliderShape::circle(0.5f), kBodyLayer);
        return rb;
    }
    static float y(RigidBody& rb) { return rb.transform().position().y; }
    // True if some collider on the mask comes within the radius of the point. The small default
    // radius makes this nearly a point test; the default mask has the bits of all layers set.
    bool finds(Vec2 at, float radius = 0.05f, LayerMask mask = ~LayerMask{0}) {
        return !scene().physics().overlapCircle(at, radius, mask).empty();
    }

    // googletest builds a new fixture for each test, so no engine state passes from one test to
    // the next.
    TestEngine tx_;
};

}  // namespace

TEST_F(PhysicsTest, BodyFallsOntoTheGroundAndRestsThere) {
    struct Case {
        const char* name;
        bool staticBody;
        int groundLayer, ballLayer;
        bool layersCollide;
    };
    const Case cases[] = {
        {"ground with a static body", true, kGroundLayer, kBodyLayer, true},
        {"ground collider without a body", false, kGroundLayer, kBodyLayer, true},
        {"high layers", true, 17, 30, true},
        {"layers set not to collide", true, kGroundLayer, kBodyLayer, false},
        {"high layers set not to collide", false, 31, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        GameObject& g = ground(c.staticBody);
        // The helpers put both colliders on the default layers; the case's own layers replace them
        // before the first step.
        g.get<Collider>()->setLayer(c.groundLayer);
        RigidBody& rb = ball({0.0f, 5.0f});
        rb.gameObject().get<Collider>()->setLayer(c.ballLayer);
        if (!c.layersCollide) scene().physics().setLayerCollision(c.ballLayer, c.groundLayer, false);
        // Half a second of free fall covers 0.5 * 9.81 * 0.25, about 1.23 units, so the ball is
        // near 3.77 and has not reached the ground in any case. The tolerance of 0.1 leaves room
        // for the error of stepping in 1/60 s.
        tx_.frames(30);
        EXPECT_NEAR(y(rb), 5.0f - 0.5f * 9.81f * 0.25f, 0.1f) << "falls under gravity of 9.81";
        // Three seconds in all. The 4 units down to the ground take about 0.9 s, which leaves time
        // to settle; a ball that passes through would be some 44 units below its start, far under
        // the -10 checked below.
        tx_.frames(150);
        if (c.layersCollide) {
            EXPECT_NEAR(y(rb), kRestY, 0.02f);
            EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
            EXPECT_NEAR(rb.transform().position().x, 0.0f, 1e-4f);
        } else {
            EXPECT_LT(y(rb), -10.0f) << "falls through";
        }
    }
}

TEST_F(PhysicsTest, HopFromRestComesBackDown) {
    ground();
    RigidBody& rb = ball({0.0f, kRestY});
    tx_.frames(120);  // long enough at rest for the body to fall asleep
    // The new velocity has to wake the body, or it would stay at its resting height.
    rb.setVelocity({2.0f, 5.0f});
    // The highest point is sampled after every frame. A speed of 5 upwards gives a rise of 25 /
    // 19.62, about 1.27, so the peak should be near 2.27.
    float peak = y(rb);
    for (int i = 0; i < 120; ++i) {
        tx_.frames(1);
        peak = std::max(peak, y(rb));
    }
    EXPECT_NEAR(peak, kRestY + 25.0f / (2.0f * 9.81f), 0.1f);
    EXPECT_NEAR(y(rb), kRestY, 0.02f);
    // The flight lasts about 2 * 5 / 9.81, or 1.02 s, and at a sideways speed of 2 carries the
    // ball about 2 units. The 120 frames cover the flight and the settling after it.
    EXPECT_GT(rb.transform().position().x, 1.5f) << "the sideways part of the hop";
}

TEST_F(PhysicsTest, GravityScaleZeroStopsFallingAndOneRestoresIt) {
    RigidBody& still = ball({0.0f, 5.0f}, "Still");
    still.setGravityScale(0.0f);
    RigidBody& flying = ball({10.0f, 0.0f}, "Flying");
    flying.setVelocity({2.0f, 3.0f});
    flying.setGravityScale(0.0f);  // keeps its velocity
    // One second at (2, 3) from (10, 0) ends at (12, 3) if neither gravity nor damping acts on the
    // ball.
    tx_.frames(60);
    EXPECT_NEAR(y(still), 5.0f, 1e-4f);
    EXPECT_NEAR(flying.transform().position().x, 12.0f, 0.01f);
    EXPECT_NEAR(y(flying), 3.0f, 0.01f);
    EXPECT_TRUE(finds({12.0f, 3.0f})) << "queries find a body where the steps have carried it";
    EXPECT_FALSE(finds({10.0f, 0.0f}));

    tx_.frames(60);  // the still body has been at rest for a while
    // Changing the scale has to wake a body that may be asleep; half a second of falling then
    // takes it from 5 to about 3.77.
    still.setGravityScale(1.0f);
    tx_.frames(30);
    EXPECT_LT(y(still), 4.0f) << "falls again once gravity is back";
}

TEST_F(PhysicsTest, BodyMovedByCodeTakesTheNewPlace) {
    ground();
    RigidBody& rb = ball({0.0f, kRestY});
    tx_.frames(120);  // asleep on the ground
    // The transform is written, not the body. The body must take over this position and wake,
    // instead of writing its own old place back over it.
    rb.transform().setPosition({3.0f, 4.0f, 0.0f});
    // A single step of gravity moves the ball by less than 0.01, so a height above 3.9 shows that
    // it was really placed at 4.
    tx_.frames(1);
    EXPECT_NEAR(rb.transform().position().x, 3.0f, 1e-4f);
    EXPECT_GT(y(rb), 3.9f);
    tx_.frames(120);
    EXPECT_NEAR(y(rb), kRestY, 0.02f) << "and falls from there";
    EXPECT_NEAR(rb.transform().position().x, 3.0f, 1e-3f);
}

// The ground under a ball asleep on it goes away between frames, in each way an object can leave its
// place: the ball falls.
TEST_F(PhysicsTest, GroundTakenAwayBetweenFramesDropsTheBodyOnIt) {
    enum class Way { Moved, Mirrored, Deactivated, Destroyed, MovedWithANewParent };
    const std::pair<const char*, Way> ways[] = {
        {"moved by code", Way::Moved},
        {"mirrored about an off-centre collider", Way::Mirrored},
        {"deactivated", Way::Deactivated},
        {"destroyed", Way::Destroyed},
        {"put under a parent far away", Way::MovedWithANewParent},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        fresh();
        // Made in all cases but used only by the last. It is placed far away before the ground
        // goes under it, and has no collider that could touch the ball.
        GameObject& holder = scene().createObject("Holder");
        holder.transform().setPosition({30.0f, 0.0f, 0.0f});
        GameObject& g = scene().createObject("Ground");
        g.add<Collider>(ColliderShape::box({0.6f, 0.5f}, {1.0f, 0.0f}), kGroundLayer);  // x from 0.4 to 1.6
        // The ball is centred over the collider, not over the ground object's origin, which the
        // mirrored case depends on.
        RigidBody& rb = ball({1.0f, kRestY});
        tx_.frames(120);  // asleep on the ground
        // Without a ball at rest here, the fall checked at the end would prove nothing about the
        // ground's removal.
        ASSERT_NEAR(y(rb), kRestY, 0.02f);
        switch (way) {
            case Way::Moved:
                g.transform().setPosition({30.0f, 0.0f, 0.0f});
                break;
            case Way::Mirrored:
                // The object stays at the origin, but its collider now covers x from -1.6 to -0.4,
                // clear of the ball, which spans 0.5 to 1.5.
                g.transform().setLocalScale({-1.0f, 1.0f, 1.0f});
                break;
            case Way::Deactivated:
                g.setActive(false);
                break;
            case Way::Destroyed:
                // The reference g must not be used after this, and nothing below the switch uses
                // it.
                scene().destroy(g);
                break;
            case Way::MovedWithANewParent:
                // Relies on the local position being kept: the ground stays at 0 relative to its
                // parent and so lands at x = 30 in the world.
                g.setParent(&holder);
                break;
        }
        // Falling from 1.0 for half a second ends near -0.23, just under the limit of 0, so a
        // noticeably shorter wait would fail even when the ball does drop.
        tx_.frames(30);
        EXPECT_LT(y(rb), 0.0f);
    }
}

// A collider without a body, moved by code every frame beside a ball asleep on the ground: where its layer
// meets the ball's it wakes and pushes the ball like any body moved by code; where it meets no dynamic
// body's layer it sleeps through the steps, and queries still find it where its object is.
TEST_F(PhysicsTest, MovedColliderWithoutBodySleepsUnlessItCanMeetADynamicBody) {
    constexpr int kHitboxLayer = 3;
    for (bool meetsBall : {true, false}) {
        SCOPED_TRACE(meetsBall ? "meets the ball's layer" : "meets no dynamic body's layer");
        fresh();
        ground();
        RigidBody& rb = ball({0.0f, kRestY});
        // Only the pair of hitbox and ball is switched off. The hitbox may still meet the ground's
        // layer, but the ground is static, so that is no reason to wake.
        if (!meetsBall) scene().physics().setLayerCollision(kHitboxLayer, kBodyLayer, false);
        GameObject& hitbox = scene().createObject("Hitbox");
        hitbox.transform().setPosition({-3.0f, kRestY, 0.0f});
        hitbox.add<Collider>(ColliderShape::box({0.5f, 0.5f}), kHitboxLayer);
        tx_.frames(120);  // the ball falls asleep
        // The count takes in the hitbox too. Starting from zero gives the checks in the loop a
        // known base.
        ASSERT_EQ(scene().physics().awakeBodyCount(), 0);
        // A copy, so it keeps the resting place while the ball moves. It is later compared
        // exactly, since a body left asleep should not shift at all.
        const Vec3 rest = rb.transform().position();

        for (int i = 1; i <= 30; ++i) {  // sweeps through the ball's place, a tenth of a unit a frame
            // Computed from the frame number, so rounding does not add up. The hitbox's right edge
            // reaches the ball's left side at i = 20 (centre at -1.0), and the last frame puts its
            // centre at 0, where the ball was.
            hitbox.transform().setPosition({-3.0f + 0.1f * static_cast<float>(i), kRestY, 0.0f});
            tx_.frames(1);
            // The mask admits the hitbox's layer alone, so neither the ball nor the ground can
            // answer in its place.
            ASSERT_TRUE(finds({-3.0f + 0.1f * static_cast<float>(i), kRestY}, 0.05f, layerBit(kHitboxLayer)));
            if (!meetsBall) {
                // Checked after each frame, because a brief waking in the middle of the sweep
                // would not show at the end.
                ASSERT_EQ(scene().physics().awakeBodyCount(), 0) << "frame " << i;
            }
        }
        if (meetsBall) {
            EXPECT_GT(rb.transform().position().x, 0.4f) << "pushed along";
        } else {
            EXPECT_EQ(rb.transform().position().x, rest.x) << "untouched";
            EXPECT_EQ(y(rb), rest.y);
        }
    }
}

// Results of a circle cast with distance 0: every live collider on the mask overlapping the circle, with the
// point of it nearest the centre (the centre itself when inside), nearest first, then older first.
TEST_F(PhysicsTest, CircleCastFindsOverlapsInOrder) {
    // Inactive switches off the object itself after its collider exists; UnderInactive adds the
    // collider to an object whose parent is already off. Both must stay out of the results.
    enum class State { Live, Inactive, UnderInactive, Destroyed };
    struct Shape {
        const char* name;
        ColliderShape shape;
        Vec2 at;
        int layer = 3;
        State state = State::Live;
        bool body = false;  // on a dynamic rigid body (without gravity) instead of a bare collider
    };
    struct Hit {
        const char* name;
        Vec2 point;
        float distance;
    };
    struct Case {
        const char* name;
        std::vector<Shape> shapes;
        Vec2 origin;
        float radius;
        LayerMask mask;
        // Expected results in the order the query must return them; empty when nothing is in
        // reach.
        std::vector<Hit> hits;
    };
    const auto circle = [](float r) { return ColliderShape::circle(r); };
    const auto box = [](float hx, float hy) { return ColliderShape::box({hx, hy}); };
    const LayerMask l3 = layerBit(3);
    // For "near", a circle of radius 0.5 centred at -1.2 has its closest point at -0.7, so the
    // distance is 0.7. A distance equal to the radius counts as a hit, as in the rows with equal
    // distances, while "out" at 2.6 - 0.5 = 2.1 misses a radius of 2. The tie row is repeated with
    // the creation order reversed, so an order taken from positions would fail one of the two.
    const Case cases[] = {
        // clang-format off
        {"circle surfaces, nearest first",
         {{"far", circle(0.5f), {2.0f, 0.0f}}, {"near", circle(0.5f), {-1.2f, 0.0f}}},
         {0.0f, 0.0f}, 2.0f, l3,
         {{"near", {-0.7f, 0.0f}, 0.7f}, {"far", {1.5f, 0.0f}, 1.5f}}},
        {"box face and box corner",
         {{"corner", box(0.5f, 0.5f), {1.5f, 1.5f}}, {"face", box(0.5f, 0.5f), {-1.5f, 0.0f}}},
         {0.0f, 0.0f}, 2.0f, l3,
         {{"face", {-1.0f, 0.0f}, 1.0f}, {"corner", {1.0f, 1.0f}, std::sqrt(2.0f)}}},
        {"centre inside gives the centre; ties older first",
         {{"big", circle(1.0f), {0.3f, 0.0f}}, {"box", box(1.0f, 1.0f), {0.0f, -0.5f}},
          {"small", circle(0.5f), {0.1f, 0.1f}}},
         {0.0f, 0.0f}, 0.2f, l3,
         {{"big", {0.0f, 0.0f}, 0.0f}, {"box", {0.0f, 0.0f}, 0.0f}, {"small", {0.0f, 0.0f}, 0.0f}}},
        {"equal distances keep creation order",
         {{"up", circle(0.5f), {0.0f, 1.5f}}, {"right", circle(0.5f), {1.5f, 0.0f}},
          {"left", circle(0.5f), {-1.5f, 0.0f}}, {"down", circle(0.5f), {0.0f, -1.5f}}},
         {0.0f, 0.0f}, 1.0f, l3,
         {{"up", {0.0f, 1.0f}, 1.0f}, {"right", {1.0f, 0.0f}, 1.0f}, {"left", {-1.0f, 0.0f}, 1.0f},
          {"down", {0.0f, -1.0f}, 1.0f}}},
        {"equal distances keep creation order (made the other way round)",
         {{"down", circle(0.5f), {0.0f, -1.5f}}, {"left", circle(0.5f), {-1.5f, 0.0f}},
          {"right", circle(0.5f), {1.5f, 0.0f}}, {"up", circle(0.5f), {0.0f, 1.5f}}},
         {0.0f, 0.0f}, 1.0f, l3,
         {{"down", {0.0f, -1.0f}, 1.0f}, {"left", {-1.0f, 0.0f}, 1.0f}, {"right", {1.0f, 0.0f}, 1.0f},
          {"up", {0.0f, 1.0f}, 1.0f}}},
        {"other layers are ignored",
         {{"l0", circle(0.5f), {1.0f, 0.0f}, 0}, {"l3", circle(0.5f), {1.0f, 0.0f}, 3},
          {"l5", circle(0.5f), {1.0f, 0.0f}, 5}, {"l20", circle(0.5f), {1.0f, 0.0f}, 20}},
         {0.0f, 0.0f}, 1.0f, layerBit(5) | layerBit(20),
         {{"l5", {0.5f, 0.0f}, 0.5f}, {"l20", {0.5f, 0.0f}, 0.5f}}},
        {"inactive and destroyed objects are ignored",
         {{"inactive", circle(0.5f), {0.5f, 0.0f}, 3, State::Inactive},
          {"underInactive", circle(0.5f), {0.5f, 0.0f}, 3, State::UnderInactive},
          {"destroyed", circle(0.5f), {0.5f, 0.0f}, 3, State::Destroyed},
          {"destroyedBody", circle(0.5f), {0.5f, 0.0f}, 3, State::Destroyed, true},
          {"live", circle(0.5f), {1.0f, 0.0f}}},
         {0.0f, 0.0f}, 1.0f, l3,
         {{"live", {0.5f, 0.0f}, 0.5f}}},
        {"colliders on rigid bodies",
         {{"body", circle(0.5f), {0.0f, 2.0f}, 3, State::Live, true}, {"bare", box(0.5f, 0.5f), {0.0f, -1.5f}}},
         {0.0f, 0.0f}, 1.5f, l3,
         {{"bare", {0.0f, -1.0f}, 1.0f}, {"body", {0.0f, 1.5f}, 1.5f}}},
        {"beyond the radius nothing is found",
         {{"out", circle(0.5f), {2.6f, 0.0f}}, {"outBox", box(0.5f, 0.5f), {0.0f, -2.55f}}},
         {0.0f, 0.0f}, 2.0f, ~LayerMask{0},
         {}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Colliders left from the previous row would show up in this row's results.
        Scene& s = fresh();
        for (const Shape& shape : c.shapes) {
            GameObject* parent = nullptr;
            if (shape.state == State::UnderInactive) {
                parent = &s.createObject("HiddenParent");
                parent->setActive(false);
            }
            GameObject& o = s.createObject(shape.name, parent);
            o.transform().setPosition(Vec3(shape.at));
            if (shape.body) o.add<RigidBody>().setGravityScale(0.0f);
            o.add<Collider>(shape.shape, shape.layer);
            if (shape.state == State::Inactive) o.setActive(false);
            // Done last, as the object may not be touched afterwards. No frame runs before the
            // queries, so they must leave out destroyed and hidden objects without waiting for a
            // step.
            if (shape.state == State::Destroyed) s.destroy(o);
        }
        // With no distance to travel the direction has no effect on the expected hits, and the
        // cast must return the same colliders in the same order as the overlap query.
        const std::vector<CastHit> cast = s.physics().circleCast(c.origin, c.radius, {-1.0f, 0.0f}, 0.0f, c.mask);
        const std::vector<CastHit> overlap = s.physics().overlapCircle(c.origin, c.radius, c.mask);
        // The sizes are asserted, not just expected, because the loop below indexes both results
        // by the expected count.
        ASSERT_EQ(cast.size(), c.hits.size());
        ASSERT_EQ(overlap.size(), c.hits.size());
        for (std::size_t i = 0; i < c.hits.size(); ++i) {
            SCOPED_TRACE("result " + std::to_string(i));
            EXPECT_EQ(cast[i].object().name(), c.hits[i].name);
            EXPECT_NEAR(cast[i].point.x, c.hits[i].point.x, 1e-4f);
            EXPECT_NEAR(cast[i].point.y, c.hits[i].point.y, 1e-4f);
            EXPECT_NEAR(cast[i].distance, c.hits[i].distance, 1e-4f);
            EXPECT_EQ(overlap[i].collider, cast[i].collider);
        }
    }
}

TEST_F(PhysicsTest, ColliderWithoutBodyFollowsItsTransformAtOnce) {
    GameObject& holder = scene().createObject("Holder");
    GameObject& hitbox = scene().createObject("Hitbox", &holder);
    hitbox.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    hitbox.add<Collider>(ColliderShape::circle(0.25f), 3);
    EXPECT_TRUE(finds({1.0f, 0.0f}));

    holder.transform().setPosition({5.0f, 0.0f, 0.0f});  // no frame in between
    EXPECT_TRUE(finds({6.0f, 0.0f}));
    EXPECT_FALSE(finds({1.0f, 0.0f}));

    // A quarter turn carries the child's local (1, 0) to (0, 1), so from the holder at (5, 0) it
    // ends at (5, 1).
    holder.transform().setLocalRotation(90.0f);
    EXPECT_TRUE(finds({5.0f, 1.0f}));
    EXPECT_FALSE(finds({6.0f, 0.0f}));

    tx_.frames(10);
    EXPECT_TRUE(finds({5.0f, 1.0f})) << "stays where its object is";
}

TEST_F(PhysicsTest, ColliderOnAChildOfAFallingBodyIsWhereTheBodyFellTo) {
    RigidBody& body = ball({0.0f, 0.0f});
    GameObject& hitbox = scene().createObject("Hitbox", &body.gameObject());
    hitbox.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    // Kept tiny so that a lag of one step shows: collider and query together reach 0.06, while the
    // body falls about 0.16 in the last step.
    hitbox.add<Collider>(ColliderShape::circle(0.05f), 3);
    tx_.frames(60);  // a second of free fall: about a sixth of a unit every step by now
    const Vec2 at = hitbox.transform().position().xy();
    ASSERT_LT(at.y, -4.0f);
    EXPECT_TRUE(finds(at, 0.01f, layerBit(3))) << "not where it was a step before";
    // A collider left one step behind would lie about 0.16 above the object, within reach of this
    // point at 0.15, and would be found here.
    EXPECT_FALSE(finds(at + Vec2{0.0f, 0.15f}, 0.01f, layerBit(3)));
}

TEST_F(PhysicsTest, MirroredObjectMirrorsItsColliderOffset) {
    for (bool body : {false, true}) {
        SCOPED_TRACE(body ? "on a rigid body" : "bare collider");
        Scene& s = fresh();
        GameObject& fighter = s.createObject("Fighter");
        if (body) fighter.add<RigidBody>().setGravityScale(0.0f);
        // Fighter and foot use different layers, so each check below can ask for one of them.
        fighter.add<Collider>(ColliderShape::circle(0.25f, {1.0f, 0.5f}), 3);
        GameObject& foot = s.createObject("Foot", &fighter);
        foot.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
        foot.add<Collider>(ColliderShape::box({0.2f, 0.2f}, {0.5f, 0.0f}), 4);

        EXPECT_TRUE(finds({1.0f, 0.5f}, 0.05f, layerBit(3)));
        EXPECT_FALSE(finds({-1.0f, 0.5f}, 0.05f, layerBit(3)));
        EXPECT_TRUE(finds({2.5f, 0.0f}, 0.05f, layerBit(4)));

        fighter.transform().setLocalScale({-1.0f, 1.0f, 1.0f});  // turn round
        EXPECT_TRUE(finds({-1.0f, 0.5f}, 0.05f, layerBit(3)));
        EXPECT_FALSE(finds({1.0f, 0.5f}, 0.05f, layerBit(3)));
        EXPECT_TRUE(finds({-2.5f, 0.0f}, 0.05f, layerBit(4))) << "a child of a mirrored object is mirrored too";
        // -1.5 is where the foot's box would be if its position were mirrored (-2) but its own
        // offset still pointed right (+0.5).
        EXPECT_FALSE(finds({-1.5f, 0.0f}, 0.05f, layerBit(4)));

        // Stepping must not put the collider back on the unmirrored side, with or without a body.
        tx_.frames(5);
        EXPECT_TRUE(finds({-1.0f, 0.5f}, 0.05f, layerBit(3)));
    }
}

TEST_F(PhysicsTest, StepCountFollowsTheStepLengthAndTheTimeScale) {
    struct Case {
        float fixedDeltaTime;
        float timeScale;
        int frames;
        int steps;
        // How far the count may be off, for cases where rounding in the summed time can move the
        // last step across a frame boundary.
        int tolerance;
    };
    // Expected steps are frames / 60 * scale / step length: 0.45 / 0.009 gives 50. One frame at
    // 0.002 holds 8.33 steps, so 8 run, and the remainder carries over: 60 frames make 500 steps,
    // not 480.
    const Case cases[] = {
        // clang-format off
        {1.0f / 60.0f, 1.0f, 60, 60, 0},
        {0.02f, 1.0f, 60, 50, 0},     // the default step length
        {0.002f, 1.0f, 1, 8, 0},      // a lowered step length at full speed: about 8 steps a frame
        {0.002f, 1.0f, 60, 500, 1},
        {0.002f, 0.1f, 60, 50, 1},    // hit freeze: the step keeps pace with the scale
        {0.009f, 0.45f, 60, 50, 1},   // slow motion
        {0.02f, 0.0f, 60, 0, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.fixedDeltaTime) + ", scale " + std::to_string(c.timeScale));
        fresh();
        // Has to follow fresh(), which resets both clock values.
        tx_.time().setFixedDeltaTime(c.fixedDeltaTime);
        tx_.time().setTimeScale(c.timeScale);
        GameObject& probe = scene().createObject("Probe");
        RigidBody& rb = probe.add<RigidBody>();
        probe.add<Collider>(ColliderShape::circle(0.1f), kBodyLayer);
        rb.setGravityScale(0.0f);
        rb.setVelocity({1.0f, 0.0f});  // moves one step length per step
        tx_.frames(c.frames);
        // At speed 1 the distance covered is the number of steps times the step length, so
        // dividing gives the count; rounding to the nearest integer removes the float error.
        const int steps = static_cast<int>(std::lround(probe.transform().position().x / c.fixedDeltaTime));
        EXPECT_NEAR(steps, c.steps, c.tolerance);
    }
}
