#pragma once
// A scene: the objects of one screen of the game (the main menu, the fight), their routines and physics.
//
// Destruction: Scene::destroy marks the object and its children at once. From that moment they are no
// longer found by any lookup (findWithTag, countWithTag, findObjectOfType, physics queries), their
// behaviours get no further calls and their routines are stopped; the objects themselves are freed at the
// end of the frame, so pointers held during the frame stay valid.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Routine.h"

namespace platform {

class Engine;
class Camera;

/// An object template: builds a new object (with its children and components) in a scene. The scene then
/// places the root at the requested position with no rotation and runs its creation work.
struct Template {
    std::string name;
    std::function<GameObject&(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

/// Components that the scene advances once per frame after the routines (animators, clips, sound players,
/// particle effects...). Register in onAttached with Scene::addTicker.
class Ticker {
public:
    virtual ~Ticker() = default;
    /// `deltaTime` is the frame's game time.
    virtual void tick(float deltaTime) = 0;
};

/// What a scene's waits, animations and physics run on: game time (scaled by the global time scale, and
/// standing while the scene is held), or real time (the engine's overlay, which must go on while the
/// scene beneath it is held still); real time stands while the window is away (Time::awakeTime), so an
/// advertisement's countdown does not run out unwatched.
enum class SceneClock { Game, Real };

class Scene final : public RoutineClock {
public:
    Scene(Engine& engine, std::string name, SceneClock clock = SceneClock::Game);
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }
    PhysicsWorld& physics() { return *physics_; }
    RoutineScheduler& routines() { return routines_; }

    /// Creates an empty, active object. While the scene is being built (before `begin`) no lifecycle work
    /// runs; for an object made this way during play, its behaviours run their creation and enable work at
    /// the start of the next frame (use `instantiate` to have it at once).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Builds `tmpl`, places its root at `position` with no rotation, and runs the creation and enable work
    /// of its behaviours (those on active objects).
    GameObject& instantiate(const Template& tmpl, Vec3 position);
    /// Marks `object` and its children destroyed (see the header comment). Safe to call twice.
    void destroy(GameObject& object);

    /// The first component of type T on an active, living object, in creation order; nullptr if none.
    template <class T>
    T* findObjectOfType() const {
        for (const auto& object : objects_) {
            if (object->destroyed() || !object->activeInHierarchy()) continue;
            if (T* found = object->template get<T>()) return found;
        }
        return nullptr;
    }
    /// The first active, living object with that tag, in creation order.
    GameObject* findWithTag(std::string_view tag) const;
    /// Every active, living object with that tag, in creation order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    std::size_t countWithTag(std::string_view tag) const;
    /// The first living object with that name (active or not), in creation order.
    GameObject* find(std::string_view name) const;
    /// Every living object, in creation order.
    std::vector<GameObject*> objects() const;
    /// Whether the scene holds no object at all, not even one destroyed in this frame and not yet freed.
    bool empty() const { return objects_.empty(); }
    /// Whether a living object with that id (GameObject::id) is in the scene: the safe way to ask about an
    /// object that may have been destroyed and freed in an earlier frame.
    bool contains(std::uint64_t objectId) const;

    /// The first active camera marked main; nullptr if none.
    Camera* mainCamera() const;

    void addTicker(Ticker* ticker);
    void removeTicker(Ticker* ticker);

    // ---- Driven by the engine ----
    /// Runs creation and enable work of everything built so far, in creation order.
    void begin();
    /// One frame: physics steps, first-frame work of new behaviours, per-frame work, routines, tickers,
    /// then frees destroyed objects. A held frame (Engine::hold) runs only the per-frame work of behaviours
    /// that run while held, and frees destroyed objects.
    void frame(bool held = false);
    bool begun() const { return begun_; }
    /// Calls onApplicationQuit of every living behaviour that has had its creation work, in creation order.
    void notifyApplicationQuit();
    /// Calls onApplicationFocus of every living behaviour that has had its creation work.
    void notifyApplicationFocus(bool focused);

    // RoutineClock
    double routineClock() const override;
    /// Seconds of real time until the first routine waiting a number of seconds wakes; +infinity when none
    /// does, or when the game clock stands still.
    double secondsUntilTimedWake() const;
    std::uint64_t routineFrame() const override;

    // Used by GameObject and Behaviour.
    void onActivated(GameObject& object);
    void onTagChanged(GameObject& object, const std::string& oldTag);
    void attachComponent(GameObject& object, Component& component);

private:
    void runCreation(GameObject& root);
    void runCreation(const std::vector<GameObject*>& objects);
    void freeDestroyed();
    void stepPhysics();
    /// This frame's seconds on the scene's clock.
    float frameSeconds() const;

    Engine& engine_;
    std::string name_;
    SceneClock clock_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // The objects with each tag (all but the empty one), in creation order, until they are freed.
    std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
    /// The objects that can have `tag`, in creation order (every object for the empty tag).
    template <class F>
    void forEachTagged(std::string_view tag, F&& f) const;
    std::vector<Behaviour*> behaviours_;
    struct TickerEntry {
        Ticker* ticker;
        const Component* component;  // the ticker as a component (nullptr if it is none), found once
    };
    std::vector<TickerEntry> tickers_;
    std::unique_ptr<PhysicsWorld> physics_;
    RoutineScheduler routines_;
    double physicsAccumulator_ = 0.0;
    bool begun_ = false;
    bool hasDestroyed_ = false;
};

}  // namespace platform
