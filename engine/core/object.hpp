// Scene objects, components and the world that owns them.
//
// Design note
// - Every object lives in a slot of the World; an ObjectId (slot index + generation) is a handle that knows
//   when it is stale, so tweens, routines and the pointer can hold objects without dangling.
// - Transform: local position, Euler angles in degrees and scale, relative to the parent. World values
//   compose in 2D: position = parent position + Rz(parent rotation z) * (parent scale * local position);
//   angles add; scales multiply. Reparenting keeps the world position, angles and scale.
// - Children keep a fixed order (the order they were attached in).
// - Destroying an object or component is immediate for the game (it gets no further calls, lookups skip
//   it, it leaves its parent), and its memory is freed at the deferred-destroy step of the frame, so raw
//   pointers held during one frame's handlers stay valid until the frame ends.
// - An object marked as kept survives scene loads together with everything under it. Attaching a kept
//   root under another object moves it back into the scene of that object (it is no longer kept).
// - Components live in storage the engine keeps by size: a destroyed component's block goes back to a
//   free list of its size (up to a bound), and a component made later takes one from there, so a
//   component added in play allocates nothing once one of its size has gone, or once a script reserved
//   storage for it ahead (reserveComponents). Objects can likewise make room ahead in their component
//   and child lists (reserveComponents, reserveChildren on an object).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

class GameObject;
class World;
class Behaviour;

struct ObjectId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    bool enabled() const { return enabled_; }
    // Enabling or disabling a behaviour calls its OnEnable/OnDisable when its object is active.
    void setEnabled(bool on);
    bool destroyed() const { return destroyed_; }
    // True when the component is enabled, not destroyed and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // A number unique to this component for the whole run; used to order contacts deterministically.
    std::uint64_t serial() const { return serial_; }

    // From the engine's kept storage by size (see the note at the top).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool destroyed_ = false;
    std::uint64_t serial_ = 0;
};

// Makes sure storage for `count` components of `size` bytes is free, so that making that many allocates
// nothing (a scene that adds components in play asks ahead, in its entry).
void reserveComponentStorage(std::size_t size, std::size_t count);
template <class T>
void reserveComponents(std::size_t count) {
    static_assert(std::is_base_of_v<Component, T>);
    reserveComponentStorage(sizeof(T), count);
}
// Free blocks kept for components of `size` bytes (tests).
std::size_t freeComponentStorage(std::size_t size);

class GameObject {
  public:
    std::string name;
    std::string tag;

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    ObjectId id() const { return id_; }
    World& world() const { return *world_; }
    // Order of creation in the world; later objects draw on top of earlier ones at equal sorting.
    std::uint64_t creationOrder() const { return creationOrder_; }

    // --- transform ---
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 world);
    Vec3 lossyScale() const;
    void setLossyScale(Vec3 world);
    // A point in this object's local space, in world coordinates (x, y).
    Vec2 transformPoint(Vec2 local) const;

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // First direct child with this name (active or not), or null.
    GameObject* findChild(std::string_view childName) const;
    // Attaches under `newParent` (null: a root), keeping the world position, angles and scale.
    void setParent(GameObject* newParent);
    // Room for `count` children, so that attaching that many allocates nothing.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    GameObject& root();

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool destroyed() const { return destroyed_; }

    // Kept across scene loads (see DontDestroyOnLoad).
    bool kept() const;

    // --- components ---
    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // The first live component of type T (enabled or not), or null.
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getAll(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Room for `count` components, so that adding up to that many allocates nothing for the list.
    void reserveComponents(std::size_t count) { components_.reserve(count); }
    // Whether `c` is still a live component of this object (for handles kept across frames).
    bool owns(const Component* c) const;

  private:
    friend class World;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject* obj);
    GameObject() = default;
    void attach(std::unique_ptr<Component> c);

    World* world_ = nullptr;
    ObjectId id_{};
    std::uint64_t creationOrder_ = 0;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
};

// Marks the object's tree as kept across scene loads (on any object of a tree it applies to the whole tree,
// from its root). Null does nothing.
void DontDestroyOnLoad(GameObject* obj);

// Hooks that the world calls on lifecycle changes; the engine implements them (routines end, starts
// get scheduled). Keeps World free of the scheduler and the frame loop.
class LifecycleListener {
  public:
    virtual ~LifecycleListener() = default;
    virtual void behaviourEnabled(Behaviour&) {}
    virtual void behaviourDisabled(Behaviour&) {}
    virtual void behaviourDestroyed(Behaviour&) {}
    virtual void objectDestroyed(GameObject&) {}
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void setListener(LifecycleListener* l) { listener_ = l; }

    // Creates an object (active unless told otherwise) under `parent` (null: a root), at the parent's origin.
    GameObject& create(std::string name, GameObject* parent = nullptr, bool active = true);
    // Marks the object and everything under it destroyed (see the design note).
    void destroy(GameObject& obj);
    void destroy(Component& c);
    // Frees what was destroyed. Called once per frame by the engine.
    void collectDestroyed();

    GameObject* resolve(ObjectId id) const;

    // Lookups find only active, live objects, in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Calls `f(GameObject&)` on each of those, in creation order, without collecting them: for a lookup
    // made every frame. `f` must not create or free objects.
    template <class F>
    void forEachWithTag(std::string_view tag, F&& f) const {
        for (GameObject* o : order_)
            if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) f(*o);
    }
    // Any object (active or not) by name.
    GameObject* findIncludingInactive(std::string_view name) const;

    // Calls `f(T&)` on each live component of type T that `obj` has when the walk starts (enabled or
    // not), in order, for handlers that may add components (those are not visited) or destroy them (the
    // caller checks destroyed()). The list is a stretch at the end of one buffer the world keeps, cut
    // back when the walk ends, so walks may nest and a steady frame allocates nothing for them.
    template <class T, class F>
    void forEachComponent(const GameObject& obj, F&& f) {
        static_assert(std::is_base_of_v<Component, T>);
        const std::size_t start = componentWalk_.size();
        for (const auto& c : obj.components_)
            if (!c->destroyed_ && dynamic_cast<T*>(c.get())) componentWalk_.push_back(c.get());
        const std::size_t end = componentWalk_.size();
        WalkEnd<Component*> cut{componentWalk_, start};
        for (std::size_t i = start; i < end; ++i) f(*static_cast<T*>(componentWalk_[i]));
    }

    // All live objects in creation order (active or not).
    const std::vector<GameObject*>& objects() const { return order_; }
    // Changes whenever an object or component is added or freed, so that systems can keep lists of the
    // components they walk every frame and rebuild them only then (pointers in such a list stay valid
    // until the version changes; destroyed-but-not-freed entries still need their destroyed() check).
    std::uint64_t version() const { return version_; }

    // While building a scene, creation runs no lifecycle calls; `finishBuilding` then wakes every active
    // object created since `beginBuilding` in creation order (awake, then enable), as a scene load does,
    // including objects the builder marked as kept.
    void beginBuilding() {
        building_ = true;
        buildStart_ = nextCreation_;
    }
    void finishBuilding();
    bool building() const { return building_; }

    // Destroys every root that is not kept (scene replacement).
    void destroyUnkept();

    // Lifecycle internals used by GameObject.
    void activationChanged(GameObject& obj, bool nowActive);
    void componentAdded(Component& c);
    void componentEnabledChanged(Component& c);

  private:
    friend class GameObject;
    // Cuts a walk's stretch off its buffer when the walk ends (also when a handler throws).
    template <class P>
    struct WalkEnd {
        std::vector<P>& buffer;
        std::size_t start;
        ~WalkEnd() { buffer.resize(start); }
    };
    // Calls `f` on `obj` and on every descendant whose own flag is on, parents first (see
    // activationChanged); the children of each object as they were before its handlers ran.
    template <class F>
    void forActiveSubtree(GameObject& obj, F& f, bool isRoot = true);
    void wake(Behaviour& b);
    void enableBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    void killBehaviour(Behaviour& b, bool wasActive);
    void markDestroyed(GameObject& obj, bool wasActive);

    struct Slot {
        std::unique_ptr<GameObject> obj;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<GameObject*> order_;  // live objects in creation order
    std::vector<GameObject*> pendingFree_;
    std::vector<Component*> pendingFreeComponents_;
    std::vector<Component*> componentWalk_;  // the stretches of the walks under way (forEachComponent)
    std::vector<GameObject*> childWalk_;     // likewise for the children of a subtree being walked
    LifecycleListener* listener_ = nullptr;
    std::uint64_t nextCreation_ = 1;
    std::uint64_t nextSerial_ = 1;
    bool building_ = false;
    std::uint64_t buildStart_ = 0;  // creation order of the first object of the scene being built
    std::uint64_t version_ = 1;
};

}  // namespace eng
