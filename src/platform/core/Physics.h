#pragma once
// 2D physics on Box2D: rigid bodies, colliders on layers, and the queries the game asks of them.
//
// Positions live in the objects' transforms. Before every physics step and every query, objects moved by
// code are carried into their bodies (only when some transform has changed since the last time); after each step,
// dynamic bodies write their positions back. World units are metres for Box2D.
//
// Query order: every query returns its results sorted by the distance from the query circle's centre to
// the contact point (nearest first), ties broken by the collider's object creation order (older first).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/drawing/Math.h"

class b2World;
class b2Body;
class b2Fixture;

namespace platform {

/// Bit i stands for layer i (0..31).
using LayerMask = std::uint32_t;
constexpr LayerMask layerBit(int layer) { return LayerMask{1} << layer; }

class Collider;
class PhysicsWorld;

enum class BodyKind { Dynamic, Kinematic, Static };

/// A body moved by the physics step (velocity, gravity). Needs a Collider on the same object to collide.
class RigidBody final : public Component {
public:
    explicit RigidBody(BodyKind kind = BodyKind::Dynamic) : kind_(kind) {}
    ~RigidBody() override;

    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    BodyKind kind() const { return kind_; }

protected:
    void onAttached() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    BodyKind kind_;
    float gravityScale_ = 1.0f;
    Vec2 velocity_;  // kept while the body is not yet in the world
    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

struct ColliderShape {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    float radius = 0.5f;        ///< circle radius, world units
    Vec2 halfSize{0.5f, 0.5f};  ///< box half width and half height, world units
    Vec2 offset;                ///< centre relative to the object, mirrored with its facing

    static ColliderShape circle(float radius, Vec2 offset = {}) { return {Kind::Circle, radius, {}, offset}; }
    static ColliderShape box(Vec2 halfSize, Vec2 offset = {}) { return {Kind::Box, 0.0f, halfSize, offset}; }
};

/// A shape on a physics layer. On an object with a RigidBody it moves with the body; otherwise it follows
/// its object's transform.
class Collider final : public Component {
public:
    Collider(ColliderShape shape, int layer, float friction = 0.6f);
    ~Collider() override;

    int layer() const { return layer_; }
    void setLayer(int layer);
    const ColliderShape& shape() const { return shape_; }

protected:
    void onAttached() override;

private:
    friend class PhysicsWorld;
    ColliderShape shape_;
    int layer_;
    float friction_;
    b2Body* ownBody_ = nullptr;  // when there is no RigidBody
    b2Fixture* fixture_ = nullptr;
    float builtFacing_ = 1.0f;
    PhysicsWorld* world_ = nullptr;
};

struct CastHit {
    Collider* collider = nullptr;
    Vec2 point;          ///< contact point, world units
    float distance = 0;  ///< from the query circle's centre to `point`
    GameObject& object() const { return collider->gameObject(); }
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(Vec2 gravity);
    /// Whether bodies on the two layers collide with each other (default: all layers collide).
    void setLayerCollision(int layerA, int layerB, bool collide);

    /// Advances the world by `seconds`.
    void step(float seconds);

    /// Colliders on `mask` that a circle of `radius` swept from `origin` along `direction` for `distance`
    /// touches. Only distance 0 is supported (the colliders overlapping the circle at `origin`, each with
    /// the contact point nearest the centre, or the centre itself when it lies inside the collider);
    /// another distance asserts and is treated as 0.
    std::vector<CastHit> circleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask);
    /// The colliders on `mask` overlapping the circle, in the same order as circleCast.
    std::vector<CastHit> overlapCircle(Vec2 center, float radius, LayerMask mask);

    /// Bodies in the world (for tests and benchmarks).
    int bodyCount() const;
    /// Bodies awake, which the next step moves and checks (for tests and benchmarks).
    int awakeBodyCount() const;

    // Used by RigidBody and Collider.
    void rebuildFixture(Collider& collider);
    void addRigidBody(RigidBody& body);
    void removeRigidBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);

private:
    void syncFromTransforms();
    void syncToTransforms();
    b2Body* bodyFor(Collider& collider);
    LayerMask dynamicLayers();
    void placeOwnBody(Collider& collider, Vec2 position, float angle);

    std::unique_ptr<b2World> world_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::uint32_t collisionMask_[32];
    // Transform::changeCount() when the bodies last matched the transforms; ~0 forces the next sync.
    std::uint64_t syncedAt_ = ~std::uint64_t{0};
    // Whether every object with a body or collider was a root object at the last sync: writing the
    // dynamic bodies' places back then leaves every body matching its transform.
    bool allRoots_ = false;
    // Transform::structureChangeCount() at the last sync.
    std::uint64_t structureSyncedAt_ = 0;
    // Layers with a collider on a dynamic body; found again after any body or collider comes, goes or
    // changes layer.
    LayerMask dynamicLayers_ = 0;
    bool dynamicLayersKnown_ = false;
};

}  // namespace platform
