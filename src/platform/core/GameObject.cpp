/*
 * Implements the object tree: places in the world, parent links, activation and attached
 * components. Transforms store only local values, and world values are worked out on each call by
 * walking up the parents, so moving a parent needs no update of its children. Setters raise the
 * shared change counters that other code compares to see whether anything moved. Activation, tag
 * changes and new components are passed on to the owning Scene, as are the routines of behaviours.
 */
#include "platform/core/GameObject.h"

#include <cassert>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {
Vec2 rotateBy(Vec2 p, float degrees) {
    // Unrotated points come back exactly, without rounding from the sine and cosine.
    if (degrees == 0.0f) return p;
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
}  // namespace

// ---- Transform ----

Vec2 Transform::localToWorld(Vec2 local) const {
    // Scale, then rotation, then position. With scale 2, rotation 90 and position (3, 0), the
    // point (1, 0) becomes (2, 0), (0, 2) and finally (3, 2).
    Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
    p = rotateBy(p, localRotation_);
    p += localPosition_.xy();
    if (const Transform* up = parent()) return up->localToWorld(p);
    return p;
}

Vec2 Transform::worldToLocal(Vec2 world) const {
    Vec2 p = world;
    // Undoes localToWorld in reverse order, so the outermost parent comes first.
    if (const Transform* up = parent()) p = up->worldToLocal(world);
    p -= localPosition_.xy();
    p = rotateBy(p, -localRotation_);
    // An axis scaled to zero has no inverse; 0 stands in for a division by zero.
    p.x = localScale_.x != 0.0f ? p.x / localScale_.x : 0.0f;
    p.y = localScale_.y != 0.0f ? p.y / localScale_.y : 0.0f;
    return p;
}

Vec3 Transform::position() const {
    if (const Transform* up = parent()) {
        const Vec2 xy = up->localToWorld(localPosition_.xy());
        // Depth simply adds up along the chain; scale and rotation do not touch it.
        return {xy.x, xy.y, up->position().z + localPosition_.z};
    }
    return localPosition_;
}

void Transform::setPosition(Vec3 p) {
    if (const Transform* up = parent()) {
        const Vec2 xy = up->worldToLocal(p.xy());
        // Under a parent at depth 2, a world depth of 5 is stored as 3.
        localPosition_ = {xy.x, xy.y, p.z - up->position().z};
    } else {
        localPosition_ = p;
    }
    noteOwnChange();
}

float Transform::rotation() const {
    float r = localRotation_;
    // The sum is not wrapped: 350 under a parent at 20 gives 370.
    for (const Transform* up = parent(); up; up = up->parent()) r += up->localRotation_;
    return r;
}

Vec2 Transform::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (const Transform* up = parent(); up; up = up->parent()) {
        s.x *= up->localScale_.x;
        s.y *= up->localScale_.y;
    }
    return s;
}

// The link is kept only in GameObject, so the two hierarchies cannot disagree.
Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return owner_.children().size(); }

Transform& Transform::child(std::size_t index) const {
    assert(index < owner_.children().size() && "Transform::child: index out of range");
    return owner_.child(index).transform();
}

// ---- Component / Behaviour ----

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

RoutineId Behaviour::startRoutine(Routine routine, std::string name) {
    // 0 tells the caller that nothing was started.
    if (gameObject().destroyed()) return 0;  // a destroyed owner's routines would be stopped at once
    return scene().routines().start(std::move(routine), this, std::move(name));
}

void Behaviour::stopRoutine(RoutineId id) { scene().routines().stop(id); }
void Behaviour::stopRoutines(std::string_view name) { scene().routines().stopOwned(this, name); }
std::size_t Behaviour::runningRoutines(std::string_view name) const {
    return scene().routines().runningCount(this, name);
}

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::uint64_t id, std::string name)
    : scene_(scene), id_(id), name_(std::move(name)), transform_(*this) {}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    Transform::noteChange();
    // Under an inactive parent nothing is reported yet. active_ is already set, so code called
    // from here sees the new state.
    if (active && activeInHierarchy() && !destroyed_) scene_.onActivated(*this);
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so making an object its own parent is refused too.
    for (const GameObject* up = parent; up; up = up->parent_)
        if (up == this) {
            assert(false && "GameObject::setParent: would make a cycle");
            return;
        }
    if (parent_) std::erase(parent_->children_, this);
    Transform::noteChange();
    parent_ = parent;
    // Joins as the last child. Local values stay, so the object can jump: local (1, 0) under a
    // parent at (5, 0) lies at (6, 0).
    if (parent_) parent_->children_.push_back(this);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    const std::string old = std::move(tag_);
    tag_ = std::move(tag);
    // The object already carries the new tag, so the scene needs the old one passed along.
    scene_.onTagChanged(*this, old);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (GameObject* c : children_) {
        if (c->name_ == name && !c->destroyed_) return c;
        // Searches this child's whole subtree before the next sibling, so a deep match can come
        // before a shallower one.
        if (GameObject* deeper = c->findChild(name)) return deeper;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // Set before onAttached(), because transform(), scene() and engine() go through the owner.
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Cached answers include "not found", which would hide the new component from get<T>().
    lookups_.clear();
    ref.onAttached();
    scene_.attachComponent(*this, ref);
}

}  // namespace platform
