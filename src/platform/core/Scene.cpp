/*
 * Carries a scene's objects from creation through each frame to their freeing. A behaviour
 * advances by flags: creation work sets created_ and enabledNotified_, the first frame sets
 * started_, and per-frame calls in a normal frame need started_. Destruction has two halves joined
 * by hasDestroyed_: destroy marks a subtree at once, and freeDestroyed at the end of the frame
 * drops the memory and the raw pointers in behaviours_ and tagged_. objects_ owns the objects in
 * creation order, which the lookups rely on when they return the first match.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
std::uint64_t nextObjectId = 1;  // engine-wide creation order (the game runs on one thread)

void collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (GameObject* c : root.children()) collectSubtree(*c, out);
}
}  // namespace

Scene::Scene(Engine& engine, std::string name, SceneClock clock)
    : engine_(engine),
      name_(std::move(name)),
      clock_(clock),
      physics_(std::make_unique<PhysicsWorld>()),
      routines_(*this) {}

Scene::~Scene() {
    // Routine frames may refer to behaviours: end them first, then the objects (children before parents
    // does not matter: components only touch the scene's physics world, which outlives them here).
    routines_.clear();
    tickers_.clear();
    behaviours_.clear();
    tagged_.clear();
    // Component destructors may still call the scene: SoundPlayer's calls removeTicker, which here
    // finds tickers_ empty but alive. Left to member destruction, objects_ would go after
    // tickers_, because it is declared before it, and that call would reach a dead vector.
    objects_.clear();
    physics_.reset();
}

double Scene::routineClock() const {
    return clock_ == SceneClock::Real ? engine_.time().awakeTime() : engine_.time().time();
}
float Scene::frameSeconds() const {
    return clock_ == SceneClock::Real ? engine_.time().awakeDeltaTime() : engine_.time().deltaTime();
}
std::uint64_t Scene::routineFrame() const { return engine_.time().frameCount(); }

double Scene::secondsUntilTimedWake() const {
    const double wake = routines_.nextTimedWake();
    // An infinite value means no routine waits on time, so it is passed on without scaling.
    if (!std::isfinite(wake)) return wake;
    // Nothing on the awake clock comes due while the window is away.
    const double scale = clock_ == SceneClock::Real ? (engine_.focused() ? 1.0 : 0.0) : engine_.time().timeScale();
    // A standing clock never reaches the wake time; returning here also keeps the division below
    // away from zero.
    if (!(scale > 0.0)) return std::numeric_limits<double>::infinity();
    // Scene seconds become real seconds: a wake at 12.0 with the clock at 10.0 and a scale of 0.5
    // is 4 real seconds away. An overdue wake gives 0.
    return std::max(0.0, (wake - routineClock()) / scale);
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    // Ids only rise and objects are only appended, so the order of objects_ is also ascending id
    // order.
    auto object = std::make_unique<GameObject>(*this, nextObjectId++, std::move(name));
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    if (parent) ref.setParent(parent);
    return ref;
}

GameObject& Scene::instantiate(const Template& tmpl, Vec3 position) {
    assert(tmpl.build && "Scene::instantiate: empty template");
    if (!tmpl.build) return createObject("(empty template)");
    GameObject& root = tmpl.build(*this);
    root.transform().setLocalPosition(position);
    root.transform().setLocalRotation(0.0f);
    // Before begin nothing runs here; begin later reaches this object through objects_.
    if (begun_) runCreation(root);
    return root;
}

void Scene::runCreation(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    // Creation order, also for children made after other parts of the tree.
    std::sort(subtree.begin(), subtree.end(),
              [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); });
    runCreation(subtree);
}

void Scene::runCreation(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) {
        // Inactive objects are passed over with their flags unset; onActivated brings them back
        // here when they are switched on.
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        // Copy: creation work may attach further components.
        std::vector<Behaviour*> own;
        for (const auto& c : object->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) own.push_back(b);
        for (Behaviour* b : own) {
            // Asked again before each behaviour, since the callback of the one before may have
            // destroyed or deactivated the object.
            if (object->destroyed() || !object->activeInHierarchy()) break;
            if (!b->created_) {
                // Set before the call, so that a nested runCreation started from onCreate does not
                // run it a second time.
                b->created_ = true;
                b->onCreate();
            }
            if (!b->enabledNotified_ && !object->destroyed() && object->activeInHierarchy()) {
                b->enabledNotified_ = true;
                b->onEnable();
            }
        }
    }
}

void Scene::onActivated(GameObject& object) {
    if (!begun_) return;
    // Every behaviour below that is now active gets its enable work again.
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // Only the enable flag is cleared, so onCreate is not repeated. Children that are still
    // inactive keep the cleared flag and get onEnable once they become active.
    for (GameObject* o : subtree)
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->enabledNotified_ = false;
    runCreation(object);
}

void Scene::attachComponent(GameObject&, Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) behaviours_.push_back(b);
}

void Scene::destroy(GameObject& object) {
    if (object.destroyed()) return;
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // The whole subtree is marked in one go, but nothing is freed, so loops in frame that hold
    // pointers to these objects can go on and skip them by the flag.
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_.stopOwned(b);
    }
    hasDestroyed_ = true;
    Transform::noteChange();
}

void Scene::onTagChanged(GameObject& object, const std::string& oldTag) {
    if (!oldTag.empty()) {
        if (auto it = tagged_.find(oldTag); it != tagged_.end()) std::erase(it->second, &object);
    }
    if (object.tag().empty()) return;
    std::vector<GameObject*>& list = tagged_[object.tag()];
    // Inserting by id keeps the list in creation order whenever the tag was given: with ids 3 and
    // 9 listed, object 5 goes in before 9.
    const auto at = std::upper_bound(list.begin(), list.end(), object.id(),
                                     [](std::uint64_t id, const GameObject* o) { return id < o->id(); });
    list.insert(at, &object);
}

template <class F>
void Scene::forEachTagged(std::string_view tag, F&& f) const {
    // The empty tag has no list in tagged_, so every object is visited and the callers filter by
    // tag. A callback returning false ends the walk.
    if (tag.empty()) {
        for (const auto& o : objects_)
            if (!f(*o)) return;
        return;
    }
    const auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    for (GameObject* o : it->second)
        if (!f(*o)) return;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachTagged(tag, [&](GameObject& o) {
        // The lists still hold inactive objects and destroyed ones not yet freed, so each caller
        // filters them out.
        if (o.destroyed() || o.tag() != tag || !o.activeInHierarchy()) return true;
        found = &o;
        return false;
    });
    return found;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    forEachTagged(tag, [&](GameObject& o) {
        if (!o.destroyed() && o.tag() == tag && o.activeInHierarchy()) found.push_back(&o);
        return true;
    });
    return found;
}

std::size_t Scene::countWithTag(std::string_view tag) const {
    std::size_t n = 0;
    forEachTagged(tag, [&](GameObject& o) {
        if (!o.destroyed() && o.tag() == tag && o.activeInHierarchy()) ++n;
        return true;
    });
    return n;
}

GameObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->name() == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> all;
    all.reserve(objects_.size());
    for (const auto& o : objects_)
        if (!o->destroyed()) all.push_back(o.get());
    return all;
}

bool Scene::contains(std::uint64_t objectId) const {
    for (const auto& o : objects_)
        if (o->id() == objectId) return !o->destroyed();
    return false;
}

Camera* Scene::mainCamera() const {
    for (const auto& o : objects_) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (auto* cam = o->get<Camera>(); cam && cam->isMain) return cam;
    }
    return nullptr;
}

// The cast is done once here, letting the ticker loop check the owning object without a cast per
// frame.
void Scene::addTicker(Ticker* ticker) { tickers_.push_back({ticker, dynamic_cast<const Component*>(ticker)}); }
void Scene::removeTicker(Ticker* ticker) {
    std::erase_if(tickers_, [ticker](const TickerEntry& e) { return e.ticker == ticker; });
}

void Scene::begin() {
    if (begun_) return;
    // Set before the loop, so that instantiate called from creation work runs the new object's
    // creation at once.
    begun_ = true;
    // Every object in creation order, including those that this work creates.
    std::vector<GameObject*> one(1);
    // Indexed with a live size because creation work may append to objects_, which would
    // invalidate iterators. Objects already handled by instantiate are visited again, but their
    // flags prevent a second call.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        one[0] = objects_[i].get();
        runCreation(one);
    }
}

void Scene::stepPhysics() {
    const Time& time = engine_.time();
    physicsAccumulator_ += frameSeconds();
    const double step = time.fixedDeltaTime();
    constexpr int kMaxStepsPerFrame = 64;  // beyond this the world slows down rather than spiral
    int steps = 0;
    // Time left over carries into the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps about 0.01. The small tolerance stops rounding error from delaying a step
    // that is due.
    while (physicsAccumulator_ + 1e-9 >= step && steps < kMaxStepsPerFrame) {
        physics_->step(static_cast<float>(step));
        physicsAccumulator_ -= step;
        ++steps;
    }
    // At the cap a backlog of more than one step is dropped: with a step of 0.001, a frame of 0.1
    // wants 100 steps, runs 64 and discards about 0.036 s.
    if (steps == kMaxStepsPerFrame && physicsAccumulator_ > step) physicsAccumulator_ = 0.0;
}

void Scene::frame(bool held) {
    if (!begun_) begin();
    if (held) {
        // Fixed before the loop, so behaviours attached by these calls wait for a later frame.
        const std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours_[i];
            GameObject& object = b->gameObject();
            if (!b->runsWhileHeld || !b->created_ || object.destroyed() || !object.activeInHierarchy()) continue;
            if (!b->started_) {
                b->started_ = true;
                b->onFirstFrame();
                // In a held frame a behaviour's first onFrame comes one frame after onFirstFrame;
                // in a normal frame both come in the same one.
                continue;
            }
            b->onFrame();
        }
        freeDestroyed();
        return;
    }

    // Objects made with createObject during play, not through instantiate.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->created_ || b->gameObject().destroyed() || !b->gameObject().activeInHierarchy()) continue;
        runCreation(b->gameObject());
    }

    stepPhysics();

    // Only behaviours created before this pass start now: those made or activated by first-frame work start
    // in the next frame, like those made later in this one.
    std::vector<Behaviour*> starting;
    for (Behaviour* b : behaviours_)
        if (b->created_ && !b->started_) starting.push_back(b);
    for (Behaviour* b : starting) {
        GameObject& object = b->gameObject();
        // Earlier first-frame work may have destroyed or deactivated this object. An inactive one
        // stays unstarted and is tried again next frame.
        if (b->started_ || object.destroyed() || !object.activeInHierarchy()) continue;
        b->started_ = true;
        b->onFirstFrame();
    }

    // The count may include behaviours attached by the first-frame work above; the started_ test
    // below skips those.
    const std::size_t updating = behaviours_.size();
    for (std::size_t i = 0; i < updating; ++i) {
        Behaviour* b = behaviours_[i];
        GameObject& object = b->gameObject();
        if (!b->started_ || object.destroyed() || !object.activeInHierarchy()) continue;
        b->onFrame();
    }

    routines_.advance();

    const float dt = frameSeconds();
    for (std::size_t i = 0; i < tickers_.size(); ++i) {
        // Copied because tick may add tickers and move the vector's storage. A ticker that is no
        // component has no object to check and is ticked regardless.
        const TickerEntry entry = tickers_[i];
        if (const Component* c = entry.component) {
            if (c->gameObject().destroyed() || !c->gameObject().activeInHierarchy()) continue;
        }
        entry.ticker->tick(dt);
    }

    freeDestroyed();
}

void Scene::notifyApplicationQuit() {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->created_ && !b->gameObject().destroyed()) b->onApplicationQuit();
    }
}

void Scene::notifyApplicationFocus(bool focused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->created_ && !b->gameObject().destroyed()) b->onApplicationFocus(focused);
    }
}

void Scene::freeDestroyed() {
    if (!hasDestroyed_) return;
    hasDestroyed_ = false;
    // Done while the objects still exist, as the test reads each behaviour's object.
    std::erase_if(behaviours_, [](Behaviour* b) { return b->gameObject().destroyed(); });
    // A dead child is detached from a living parent, which would otherwise keep a pointer to freed
    // memory among its children.
    for (const auto& o : objects_)
        if (o->destroyed() && o->parent() && !o->parent()->destroyed()) o->setParent(nullptr);
    // Free children first so no component outlives the object it hangs from.
    std::vector<std::unique_ptr<GameObject>> dead;
    for (auto& o : objects_) {
        if (!o->destroyed()) continue;
        if (!o->tag().empty()) {
            if (auto it = tagged_.find(o->tag()); it != tagged_.end()) std::erase(it->second, o.get());
        }
        dead.push_back(std::move(o));
    }
    // The moved-from slots are removed before any destructor runs, so code called from one meets
    // no null entries in objects_.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    std::reverse(dead.begin(), dead.end());
    dead.clear();
}

}  // namespace platform
