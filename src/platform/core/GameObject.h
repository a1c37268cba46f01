#pragma once
// Scene objects, their transforms and the components attached to them.
//
// Objects are owned by their Scene; create them with Scene::createObject or Scene::instantiate and remove
// them with Scene::destroy. Pointers to objects and components stay valid until the end of the frame in
// which the object is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/drawing/Math.h"

namespace platform {

class Scene;
class Engine;
class GameObject;

/// Position, rotation and scale of an object, relative to its parent (or the world for a root object).
/// The x sign of the local scale is the object's facing: negating it mirrors the object and its children.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        noteOwnChange();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        noteOwnChange();
    }
    /// Degrees about the axis pointing into the screen; positive turns counter-clockwise on screen.
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        noteOwnChange();
    }

    /// World position (through every parent's position, rotation and scale).
    Vec3 position() const;
    /// Moves the object so that its world position becomes `p`.
    void setPosition(Vec3 p);
    /// World rotation in degrees.
    float rotation() const;
    /// Product of the local scales up the parent chain (x and y; z is not used for drawing).
    Vec2 lossyScale() const;
    /// Moves by `delta` in world axes.
    void translate(Vec3 delta) { setPosition(position() + delta); }
    /// Turns by `degrees` about the object's own position.
    void rotate(float degrees) {
        localRotation_ += degrees;
        noteOwnChange();
    }

    /// Maps a point from this object's local space to world space, and back.
    Vec2 localToWorld(Vec2 local) const;
    Vec2 worldToLocal(Vec2 world) const;

    Transform* parent() const;
    std::size_t childCount() const;
    /// Child `index` in creation order; index must be < childCount().
    Transform& child(std::size_t index) const;

    /// Counts every change of any object's place in the world (a transform set, an object activated,
    /// deactivated, re-parented or destroyed) on the game thread. Equal counts mean nothing has moved in
    /// between, so work that follows the transforms (the physics bodies) can skip re-reading them.
    static std::uint64_t changeCount() { return changes_; }
    /// The changes of changeCount() that set no single transform (an object activated, deactivated,
    /// re-parented or destroyed): while this count stays, an object's place in the world changes only
    /// through its own transform and its parents'.
    static std::uint64_t structureChangeCount() { return structureChanges_; }
    static void noteChange() {
        ++changes_;
        ++structureChanges_;
    }
    /// changeCount() just after this transform itself was last set (0: never).
    std::uint64_t changedAt() const { return changedAt_; }

private:
    void noteOwnChange() { changedAt_ = ++changes_; }

    inline static std::uint64_t changes_ = 0;
    inline static std::uint64_t structureChanges_ = 0;
    std::uint64_t changedAt_ = 0;
    GameObject& owner_;
    Vec3 localPosition_;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    float localRotation_ = 0.0f;
};

/// Something attached to an object: a behaviour, a rigid body, a widget, a sound player...
class Component {
public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

protected:
    Component() = default;
    /// Called once, right after the component is attached.
    virtual void onAttached() {}

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

/// Game logic attached to an object. The scene calls, in this order: onCreate (when the object is first
/// active in the scene), onEnable (then, and at every later activation), onFirstFrame (in the next frame,
/// before the first onFrame), and onFrame once per frame while the object is active.
class Behaviour : public Component {
public:
    /// Work at creation.
    virtual void onCreate() {}
    /// Work when enabled (every time the object becomes active).
    virtual void onEnable() {}
    /// Work on the first frame, before the first per-frame work.
    virtual void onFirstFrame() {}
    /// Per-frame work.
    virtual void onFrame() {}
    /// The application is being closed (window closed, or the system ends it) while this behaviour's scene
    /// runs. Last chance to save; no frame follows.
    virtual void onApplicationQuit() {}
    /// The application lost (false) or regained (true) the player's attention (see Engine::setFocused).
    /// On the way out the engine already holds the scene; on the way back it still does.
    virtual void onApplicationFocus(bool /*focused*/) {}

    /// First-frame and per-frame work go on while the engine holds the scene still (a pause menu). Set it at
    /// creation. Routines still wait for the hold to end.
    bool runsWhileHeld = false;

    /// Starts a timed routine owned by this behaviour; it runs at once up to its first wait. `name` is for
    /// stopRoutines and debugging.
    RoutineId startRoutine(Routine routine, std::string name = {});
    RoutineId startRoutine(Routine routine, RoutineName name) {
        return startRoutine(std::move(routine), std::string(name.text));
    }
    void stopRoutine(RoutineId id);
    /// Stops every running routine of this behaviour with that name (empty: all of them).
    void stopRoutines(std::string_view name = {});
    void stopRoutines(RoutineName name) { stopRoutines(name.text); }
    std::size_t runningRoutines(std::string_view name = {}) const;
    std::size_t runningRoutines(RoutineName name) const { return runningRoutines(name.text); }

private:
    friend class Scene;
    bool created_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;
};

class GameObject {
public:
    GameObject(Scene& scene, std::uint64_t id, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return scene_; }
    /// Unique within the engine's lifetime; creation order.
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);

    bool activeSelf() const { return active_; }
    /// Active, and every parent active too.
    bool activeInHierarchy() const;
    /// Activates or deactivates; behaviours that become active run onCreate (first time) and onEnable.
    void setActive(bool active);

    /// True from the moment Scene::destroy was called on it (or on a parent).
    bool destroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    /// Re-parents the object (nullptr: a root object), keeping its local values.
    void setParent(GameObject* parent);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject& child(std::size_t index) const { return *children_.at(index); }
    /// First child with that name, searching depth-first; nullptr if none.
    GameObject* findChild(std::string_view name) const;

    /// Attaches a new component of type T, constructed from `args`.
    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "add<T>: T must derive from platform::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    /// The first attached component of type T (or derived from it); nullptr if none.
    template <class T>
    T* get() const {
        // Objects are asked for the same few types every frame: each answer is kept (found or not) until
        // the next component is attached, so the type test runs once per object and type.
        const void* key = &TypeKey<T>::key;
        for (const Lookup& l : lookups_)
            if (l.key == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.push_back({key, const_cast<std::remove_cv_t<T>*>(found)});
        return found;
    }
    /// Like get<T>, searching this object and then its children depth-first.
    template <class T>
    T* getInChildren() const {
        if (T* found = get<T>()) return found;
        for (GameObject* c : children_)
            if (T* found = c->getInChildren<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);

    template <class T>
    struct TypeKey {
        static constexpr char key = 0;  // its address stands for T
    };
    struct Lookup {
        const void* key;
        void* found;
    };

    Scene& scene_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyed_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;  // get<T>'s answers since the last attach
};

}  // namespace platform
