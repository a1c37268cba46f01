#include "platform/core/Physics.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Scene.h"

// Box2D times every phase of every step for its profile (b2World::GetProfile), which nothing here reads: at
// the short step of a hit freeze that is some eighty clock reads a frame, a fifth of a fight frame's cost on
// a machine where reading the clock is slow. These take the place of the library's timer (the program's own
// definitions win over a shared library's; with a static Box2D the library's are then never linked in).
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace platform {

namespace {
constexpr float kDegToRad = kPi / 180.0f;
// Solver passes per step. Bodies here rest on one ground and never stack, so fewer passes than Box2D's
// usual 8 and 3 settle them just as well.
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 2;

bool live(const GameObject& o) { return !o.destroyed() && o.activeInHierarchy(); }
float facingOf(const GameObject& o) { return o.transform().lossyScale().x < 0.0f ? -1.0f : 1.0f; }

// A body put somewhere by code must react in the next step even if it was asleep (its contacts then wake
// whatever rested on it).
void wakeAfterMove(b2Body& body) { body.SetAwake(true); }
}  // namespace

// ---- RigidBody ----

RigidBody::~RigidBody() {
    if (world_) world_->removeRigidBody(*this);
}

void RigidBody::onAttached() { scene().physics().addRigidBody(*this); }

Vec2 RigidBody::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::setVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_) {
        body_->SetLinearVelocity({velocity.x, velocity.y});
        body_->SetAwake(true);
    }
}

void RigidBody::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        body_->SetAwake(true);  // a body asleep in the air must start falling
    }
}

// ---- Collider ----

Collider::Collider(ColliderShape shape, int layer, float friction) : shape_(shape), layer_(layer), friction_(friction) {
    assert(layer >= 0 && layer < 32 && "Collider: layer must be 0..31");
    if (layer_ < 0 || layer_ > 31) layer_ = 0;
}

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onAttached() { scene().physics().addCollider(*this); }

void Collider::setLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "Collider::setLayer: layer must be 0..31");
    if (layer < 0 || layer > 31) return;
    layer_ = layer;
    if (world_) world_->rebuildFixture(*this);
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Vec2 gravity) : world_(std::make_unique<b2World>(b2Vec2{gravity.x, gravity.y})) {
    std::fill(std::begin(collisionMask_), std::end(collisionMask_), 0xFFFFFFFFu);
    // Box2D's own filter bits hold 16 categories; layers go up to 31, so pairs are decided by the layer matrix.
    struct LayerFilter final : b2ContactFilter {
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            const auto* ca = reinterpret_cast<const Collider*>(a->GetUserData().pointer);
            const auto* cb = reinterpret_cast<const Collider*>(b->GetUserData().pointer);
            if (!ca || !cb || !ca->world_) return true;
            return (ca->world_->collisionMask_[ca->layer_] & layerBit(cb->layer_)) != 0;
        }
    };
    static LayerFilter filter;  // stateless: shared by every world
    world_->SetContactFilter(&filter);
    // Nothing here listens to contacts. Box2D's default listener ignores them too, but is still called for
    // every contact's start, end and solve in every step; with none it skips those calls.
    world_->SetContactListener(nullptr);
    // Nothing here moves fast enough to tunnel through the ground in one step, so continuous collision
    // (a sizeable share of every step) is not needed.
    world_->SetContinuousPhysics(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (RigidBody* b : bodies_) {
        b->body_ = nullptr;
        b->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->world_ = nullptr;
    }
}

void PhysicsWorld::setGravity(Vec2 gravity) { world_->SetGravity({gravity.x, gravity.y}); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        collisionMask_[a] |= layerBit(b);
        collisionMask_[b] |= layerBit(a);
    } else {
        collisionMask_[a] &= ~layerBit(b);
        collisionMask_[b] &= ~layerBit(a);
    }
    for (Collider* c : colliders_)
        if (c->fixture_) c->fixture_->Refilter();
}

void PhysicsWorld::addRigidBody(RigidBody& rb) {
    rb.world_ = this;
    allRoots_ = false;  // known again at the next sync
    dynamicLayersKnown_ = false;
    b2BodyDef def;
    def.type = rb.kind_ == BodyKind::Dynamic     ? b2_dynamicBody
               : rb.kind_ == BodyKind::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody;
    const Vec3 p = rb.transform().position();
    def.position = {p.x, p.y};
    def.fixedRotation = true;
    def.gravityScale = rb.gravityScale_;
    def.linearVelocity = {rb.velocity_.x, rb.velocity_.y};
    rb.body_ = world_->CreateBody(&def);
    bodies_.push_back(&rb);
    // Colliders attached before the body move onto it.
    for (Collider* c : colliders_)
        if (&c->gameObject() == &rb.gameObject()) rebuildFixture(*c);
}

void PhysicsWorld::removeRigidBody(RigidBody& rb) {
    dynamicLayersKnown_ = false;
    if (rb.body_) {
        for (Collider* c : colliders_)
            if (c->fixture_ && c->fixture_->GetBody() == rb.body_) c->fixture_ = nullptr;
        world_->DestroyBody(rb.body_);
    }
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    std::erase(bodies_, &rb);
}

void PhysicsWorld::addCollider(Collider& c) {
    c.world_ = this;
    allRoots_ = false;
    colliders_.push_back(&c);
    rebuildFixture(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    dynamicLayersKnown_ = false;
    if (c.fixture_) c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    if (c.ownBody_) world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    c.world_ = nullptr;
    std::erase(colliders_, &c);
}

b2Body* PhysicsWorld::bodyFor(Collider& c) {
    if (auto* rb = c.gameObject().get<RigidBody>(); rb && rb->body_) {
        if (c.ownBody_) {
            world_->DestroyBody(c.ownBody_);
            c.ownBody_ = nullptr;
            c.fixture_ = nullptr;
        }
        return rb->body_;
    }
    if (!c.ownBody_) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        const Vec3 p = c.transform().position();
        def.position = {p.x, p.y};
        def.angle = c.transform().rotation() * kDegToRad;
        c.ownBody_ = world_->CreateBody(&def);
    }
    return c.ownBody_;
}

void PhysicsWorld::rebuildFixture(Collider& c) {
    dynamicLayersKnown_ = false;  // a new layer, or a collider moved onto its object's new body
    if (c.fixture_) {
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
    }
    b2Body* body = bodyFor(c);
    const float facing = facingOf(c.gameObject());
    c.builtFacing_ = facing;
    const b2Vec2 offset{c.shape_.offset.x * facing, c.shape_.offset.y};

    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (c.shape_.kind == ColliderShape::Kind::Circle) {
        circle.m_radius = std::max(c.shape_.radius, 0.001f);
        circle.m_p = offset;
        def.shape = &circle;
    } else {
        box.SetAsBox(std::max(c.shape_.halfSize.x, 0.001f), std::max(c.shape_.halfSize.y, 0.001f), offset, 0.0f);
        def.shape = &box;
    }
    def.density = 1.0f;
    def.friction = c.friction_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
}

void PhysicsWorld::syncFromTransforms() {
    if (syncedAt_ == Transform::changeCount()) return;
    // With every collider and body on a root object and no object activated, deactivated, re-parented or
    // destroyed since the last sync, only those whose own transform has been set since can have moved,
    // turned round or mirrored.
    const bool onlyOwnChanges = allRoots_ && structureSyncedAt_ == Transform::structureChangeCount();
    bool allRoots = true;
    for (Collider* c : colliders_) {
        GameObject& o = c->gameObject();
        if (onlyOwnChanges && o.transform().changedAt() <= syncedAt_) continue;
        allRoots = allRoots && !o.parent();
        if (facingOf(o) != c->builtFacing_) rebuildFixture(*c);
        if (!c->ownBody_) continue;
        const bool enabled = live(o);
        if (c->ownBody_->IsEnabled() != enabled) c->ownBody_->SetEnabled(enabled);
        const Vec3 p = o.transform().position();
        const float angle = o.transform().rotation() * kDegToRad;
        const b2Vec2 bp = c->ownBody_->GetPosition();
        if (bp.x != p.x || bp.y != p.y || c->ownBody_->GetAngle() != angle) placeOwnBody(*c, p.xy(), angle);
    }
    for (RigidBody* rb : bodies_) {
        if (!rb->body_) continue;
        GameObject& o = rb->gameObject();
        if (onlyOwnChanges && o.transform().changedAt() <= syncedAt_) continue;
        allRoots = allRoots && !o.parent();
        const bool enabled = live(o);
        if (rb->body_->IsEnabled() != enabled) rb->body_->SetEnabled(enabled);
        const Vec3 p = o.transform().position();
        const b2Vec2 bp = rb->body_->GetPosition();
        if (bp.x != p.x || bp.y != p.y) {
            rb->body_->SetTransform({p.x, p.y}, rb->body_->GetAngle());
            wakeAfterMove(*rb->body_);
        }
    }
    syncedAt_ = Transform::changeCount();
    structureSyncedAt_ = Transform::structureChangeCount();
    allRoots_ = allRoots;
}

LayerMask PhysicsWorld::dynamicLayers() {
    if (!dynamicLayersKnown_) {
        dynamicLayers_ = 0;
        for (const Collider* c : colliders_)
            if (c->fixture_ && c->fixture_->GetBody()->GetType() == b2_dynamicBody)
                dynamicLayers_ |= layerBit(c->layer_);
        dynamicLayersKnown_ = true;
    }
    return dynamicLayers_;
}

// A collider's own body is kinematic and never has a velocity: a step changes nothing of it, and it meets
// only dynamic bodies (Box2D makes no contact between two bodies that are not dynamic). Moved where it
// could meet one, it wakes as any body moved by code. On a layer that meets no dynamic body's layer, and
// with no contact left over from before a layer change, it is put to sleep instead: the steps then leave it
// out (no island of its own, no fixture update), and the move itself has already brought its place in the
// broad-phase up to date, so queries find it where its object is.
void PhysicsWorld::placeOwnBody(Collider& c, Vec2 position, float angle) {
    b2Body& body = *c.ownBody_;
    body.SetTransform({position.x, position.y}, angle);
    const bool canMeetDynamic = (collisionMask_[c.layer_] & dynamicLayers()) != 0;
    if (canMeetDynamic || body.GetContactList()) wakeAfterMove(body);
    else if (body.IsAwake()) body.SetAwake(false);
}

void PhysicsWorld::syncToTransforms() {
    // Bodies matched their transforms before the step, and the step moved only the bodies written back
    // here: on root objects each transform then holds its body's place exactly, and no collider on a
    // child has moved with a parent, so the next sync would change nothing.
    const bool stillMatching = syncedAt_ == Transform::changeCount() && allRoots_;
    for (RigidBody* rb : bodies_) {
        if (!rb->body_ || rb->kind_ == BodyKind::Static || !rb->body_->IsEnabled()) continue;
        Transform& t = rb->transform();
        const b2Vec2 bp = rb->body_->GetPosition();
        t.setPosition({bp.x, bp.y, t.position().z});
    }
    if (stillMatching) syncedAt_ = Transform::changeCount();
}

void PhysicsWorld::step(float seconds) {
    if (seconds <= 0.0f) return;
    syncFromTransforms();
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    syncToTransforms();
}

std::vector<CastHit> PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2, float distance, LayerMask mask) {
    assert(distance == 0.0f && "PhysicsWorld::circleCast: only distance 0 is supported");
    (void)distance;
    return overlapCircle(origin, radius, mask);
}

std::vector<CastHit> PhysicsWorld::overlapCircle(Vec2 center, float radius, LayerMask mask) {
    syncFromTransforms();
    std::vector<CastHit> hits;
    if (radius < 0.0f) return hits;

    // Few colliders share a world: a walk over them, each tested first by its layer and its bounding box
    // (widened by the broad-phase's own margin, so that no rounding drops a collider the distance test
    // would keep), costs less than a walk down Box2D's tree and finds the same colliders. A disabled body's
    // fixtures are out of the broad-phase, as their objects are out of the scene.
    const float reach = radius + b2_aabbExtension;
    const b2Vec2 lower{center.x - reach, center.y - reach};
    const b2Vec2 upper{center.x + reach, center.y + reach};
    b2CircleShape point;
    point.m_radius = 0.0f;
    point.m_p = {0.0f, 0.0f};
    for (Collider* c : colliders_) {
        b2Fixture* f = c->fixture_;
        if (!f || !(mask & layerBit(c->layer_)) || !f->GetBody()->IsEnabled()) continue;
        const b2AABB& bounds = f->GetAABB(0);
        if (bounds.lowerBound.x > upper.x || bounds.lowerBound.y > upper.y || lower.x > bounds.upperBound.x ||
            lower.y > bounds.upperBound.y || !live(c->gameObject()))
            continue;
        b2DistanceInput in;
        in.proxyA.Set(&point, 0);
        in.proxyB.Set(f->GetShape(), 0);
        in.transformA.Set({center.x, center.y}, 0.0f);
        in.transformB = f->GetBody()->GetTransform();
        // Circles by their radius; polygons by their own edges, not Box2D's collision skin around them.
        in.useRadii = f->GetShape()->GetType() == b2Shape::e_circle;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (out.distance > radius) continue;
        CastHit hit;
        hit.collider = c;
        hit.distance = out.distance;
        hit.point = out.distance > 0.0f ? Vec2{out.pointB.x, out.pointB.y} : center;
        hits.push_back(hit);
    }
    std::sort(hits.begin(), hits.end(), [](const CastHit& a, const CastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->gameObject().id() < b.collider->gameObject().id();
    });
    return hits;
}

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

int PhysicsWorld::awakeBodyCount() const {
    int awake = 0;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() ? 1 : 0;
    return awake;
}

}  // namespace platform
