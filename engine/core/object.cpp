/*
 * Runs the life of scene objects, from slot allocation and transform composition to activation,
 * destruction and the return of memory. Adding, enabling, activating and reparenting report to the
 * world's change handlers, which do nothing while a scene is being built; finishing the build then
 * sends one activation through each new subtree. Destruction takes two steps: the first runs the
 * last callbacks and sets flags, and a later collection frees the memory and raises slot
 * generations. Component memory comes from free lists by size class, shared by all worlds under
 * one lock.
 */
#include "engine/core/object.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "engine/core/behaviour.hpp"
#include "engine/media/audio.hpp"
#include "platform/sanitizer.hpp"

namespace eng {

// ---------------------------------------------------------------- Component

void Component::setEnabled(bool on) {
    // A call that changes nothing stops here, so OnEnable and OnDisable never run for a repeated
    // value.
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // There is no owner until attach, so a change made in a constructor only stores the flag,
    // which componentAdded reads later. The flag is stored first because the world looks at
    // enabled() to choose the callback.
    if (owner_) owner_->world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

// ---------------------------------------------------------------- GameObject: transform

namespace {
// Counter-clockwise for positive degrees: (1, 0) turned by 90 gives about (0, 1). Zero degrees
// returns the input exactly, without rounding from the trigonometry.
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A parent scale of zero flattens its axis, so no local value could reach the wanted world value;
// the result is then 0 instead of infinity or NaN.
float safeDiv(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
}  // namespace

// Frees the components, which the object owns; children are plain pointers and belong to their own
// world slots.
GameObject::~GameObject() = default;

// Recurses up to the root, scaling before rotating. With the parent at (10, 0), scale 2 and angle
// 90, local (3, 0) becomes (6, 0), then (0, 6), and ends at (10, 6).
Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->lossyScale();
    float pr = parent_->eulerAngles().z;
    Vec2 v = rotate({localPosition_.x * ps.x, localPosition_.y * ps.y}, pr);
    return {pp.x + v.x, pp.y + v.y, pp.z + localPosition_.z * ps.z};
}

void GameObject::setPosition(Vec3 w) {
    if (!parent_) {
        localPosition_ = w;
        return;
    }
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->lossyScale();
    float pr = parent_->eulerAngles().z;
    // Undoes position() in reverse order: subtract, rotate back, then divide by the scale. World
    // (10, 6) under a parent at (10, 0) with angle 90 and scale 2 gives (0, 6), (6, 0) and finally
    // local (3, 0).
    Vec2 v = rotate({w.x - pp.x, w.y - pp.y}, -pr);
    localPosition_ = {safeDiv(v.x, ps.x), safeDiv(v.y, ps.y), safeDiv(w.z - pp.z, ps.z)};
}

// Angles are summed without wrapping: 350 under the parent plus a local 20 reads as 370, not 10.
Vec3 GameObject::eulerAngles() const {
    return parent_ ? parent_->eulerAngles() + localEuler_ : localEuler_;
}

void GameObject::setEulerAngles(Vec3 w) {
    localEuler_ = parent_ ? w - parent_->eulerAngles() : w;
}

// A product per axis that ignores rotation, so a turned child under an unevenly scaled parent gets
// no skew.
Vec3 GameObject::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void GameObject::setLossyScale(Vec3 w) {
    if (!parent_) {
        localScale_ = w;
        return;
    }
    Vec3 p = parent_->lossyScale();
    localScale_ = {safeDiv(w.x, p.x), safeDiv(w.y, p.y), safeDiv(w.z, p.z)};
}

// Composes like position(), but with this object's own world values in place of the parent's.
Vec2 GameObject::transformPoint(Vec2 local) const {
    Vec3 p = position();
    Vec3 s = lossyScale();
    Vec2 v = rotate({local.x * s.x, local.y * s.y}, eulerAngles().z);
    return {p.x + v.x, p.y + v.y};
}

// ---------------------------------------------------------------- GameObject: hierarchy

GameObject* GameObject::findChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_ || newParent == this || destroyed_) return;
    // Walks up from the new parent; meeting this object means it would become its own ancestor,
    // and the recursive transform getters would never end.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world values and activity must be read before the links change, since they are all
    // computed through the old parent.
    bool wasActive = activeInHierarchy();
    Vec3 wp = position();
    Vec3 we = eulerAngles();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        kept_ = false;  // a kept root moved under another object joins that object's scene
    }
    // These setters now work against the new parent and rewrite the local values. Each reads only
    // the parent's transform, so their order among themselves does not matter.
    setPosition(wp);
    setEulerAngles(we);
    setLossyScale(ws);
    bool nowActive = activeInHierarchy();
    // Callbacks run only when the effective state differs, for example on a move from an active
    // parent to an inactive one.
    if (wasActive != nowActive) world_->activationChanged(*this, nowActive);
}

GameObject& GameObject::root() {
    GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return *r;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    // Under an inactive parent the effective state cannot change, so only the flag is stored and
    // takes effect when the parent is activated.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = on;
    if (parentActive) world_->activationChanged(*this, on);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (obj) obj->root().kept_ = true;
}

// Only the root's flag counts, so a child's answer changes as soon as its tree gets another root.
bool GameObject::kept() const {
    const GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r->kept_;
}

// ---------------------------------------------------------------- component storage

namespace {

// Under a sanitizer each block goes straight to and from the heap, because a recycled block would
// look live to it.
constexpr bool kKeepStorage = !platform::kUnderSanitizer;

// Free component blocks by size class (kUnit bytes times the class), each list linked through the
// blocks' first word. A class keeps at most kKeptFree blocks beyond what was reserved for it, so that a
// scene's unload gives most of its components' memory back. Scenes may be built aside on another thread:
// the lists take a lock.
constexpr std::size_t kUnit = 16;
constexpr std::size_t kClasses = 64;  // up to 1 KiB; larger components come from the heap as they are
constexpr std::size_t kKeptFree = 32;
struct ComponentStorage {
    std::mutex lock;
    std::array<void*, kClasses> free{};
    std::array<std::size_t, kClasses> count{};
    std::array<std::size_t, kClasses> reserved{};
};
ComponentStorage& storage() {
    // Never destroyed: components of objects alive at exit come back after static destructors ran.
    static ComponentStorage* kept = new ComponentStorage;
    return *kept;
}
std::size_t sizeClass(std::size_t size) {
    // Rounds up: 40 bytes gives (40 + 15) / 16 = 3, a 48-byte block, while 1025 bytes gives 65,
    // which is past the last class.
    return (size + kUnit - 1) / kUnit;  // 1 to kClasses for kept sizes
}
// Allocation, release and reservation all ask this, so a given size takes the same route in each
// of them.
bool kept(std::size_t c) {
    return kKeepStorage && c > 0 && c <= kClasses;
}

}  // namespace

void* Component::operator new(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (!kept(c)) return ::operator new(size);
    ComponentStorage& s = storage();
    {
        std::lock_guard<std::mutex> held(s.lock);
        if (void* block = s.free[c - 1]) {
            // Pops the head: the first word of a free block holds the next one, and must be read
            // before the block is handed out and overwritten.
            s.free[c - 1] = *static_cast<void**>(block);
            --s.count[c - 1];
            return block;
        }
    }
    // Allocates the full class size, not the requested size, so that a block made for 40 bytes can
    // later serve a 48-byte component.
    return ::operator new(c* kUnit);
}

// The virtual destructor makes `size` that of the real type even when deleting through Component,
// so the block returns to the class it was taken from.
void Component::operator delete(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = sizeClass(size);
    if (kept(c)) {
        ComponentStorage& s = storage();
        std::lock_guard<std::mutex> held(s.lock);
        // With 10 blocks reserved the list holds up to 42; further blocks go to the heap, after
        // the lock is released.
        if (s.count[c - 1] < kKeptFree + s.reserved[c - 1]) {
            *static_cast<void**>(block) = s.free[c - 1];
            s.free[c - 1] = block;
            ++s.count[c - 1];
            return;
        }
    }
    ::operator delete(block);
}

void reserveComponentStorage(std::size_t size, std::size_t count) {
    const std::size_t c = sizeClass(size);
    if (!kept(c)) return;
    ComponentStorage& s = storage();
    std::lock_guard<std::mutex> held(s.lock);
    // Reservations take the maximum and do not add up: 10 followed by 5 stays at 10.
    s.reserved[c - 1] = std::max(s.reserved[c - 1], count);
    // Tops up the free blocks only: with 4 free and a count of 10, six are allocated.
    while (s.count[c - 1] < count) {
        void* block = ::operator new(c* kUnit);
        *static_cast<void**>(block) = s.free[c - 1];
        s.free[c - 1] = block;
        ++s.count[c - 1];
    }
}

std::size_t freeComponentStorage(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (!kept(c)) return 0;
    ComponentStorage& s = storage();
    std::lock_guard<std::mutex> held(s.lock);
    return s.count[c - 1];
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    c->serial_ = world_->nextSerial_++;
    ++world_->version_;
    Component& ref = *c;
    // The component is listed, with its owner and serial set, before the world hears of it, so its
    // Awake can already find it through get().
    components_.push_back(std::move(c));
    world_->componentAdded(ref);
}

// `c` is dereferenced only once its address has been found in the list.
bool GameObject::owns(const Component* c) const {
    if (!c) return false;
    for (const auto& p : components_)
        if (p.get() == c) return !c->destroyed();
    return false;
}

// ---------------------------------------------------------------- World

World::World() {
    // Room for the deepest walks a scene makes, and for what a frame destroys, so that they do not grow
    // in play.
    componentWalk_.reserve(256);
    childWalk_.reserve(1024);
    pendingFree_.reserve(256);
    pendingFreeComponents_.reserve(64);
}

World::~World() {
    // Free everything without lifecycle calls: the engine is going away.
    listener_ = nullptr;
    order_.clear();
    pendingFree_.clear();
    // Only the slots own objects; the lists cleared before hold plain pointers to them.
    slots_.clear();
}

GameObject& World::create(std::string name, GameObject* parent, bool active) {
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // This reference holds only while `slots_` does not grow. References to the object itself
    // survive growth, because the slot holds it by pointer.
    Slot& slot = slots_[index];
    slot.obj.reset(new GameObject());
    GameObject& obj = *slot.obj;
    obj.world_ = this;
    // The generation tells successive users of a slot apart: once the object with id {5, 0} is
    // freed, the next one there gets {5, 1} and the old id no longer resolves.
    obj.id_ = ObjectId{index, slot.generation};
    obj.creationOrder_ = nextCreation_++;
    obj.name = std::move(name);
    obj.activeSelf_ = active;
    if (parent) {
        obj.parent_ = parent;
        parent->children_.push_back(&obj);
    }
    order_.push_back(&obj);
    ++version_;
    return obj;
}

GameObject* World::resolve(ObjectId id) const {
    // A default ObjectId has index UINT32_MAX and fails here.
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    if (!s.obj || s.generation != id.generation || s.obj->destroyed_) return nullptr;
    return s.obj.get();
}

GameObject* World::find(std::string_view name) const {
    for (GameObject* o : order_)
        if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (GameObject* o : order_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachWithTag(tag, [&out](GameObject& o) { out.push_back(&o); });
    return out;
}

GameObject* World::findIncludingInactive(std::string_view name) const {
    for (GameObject* o : order_)
        if (!o->destroyed_ && o->name == name) return o;
    return nullptr;
}

void World::wake(Behaviour& b) {
    if (b.awoken_ || b.destroyed()) return;
    // Set before the call, so that an activation triggered from inside Awake does not run it
    // again. The enabled flag is not consulted: a disabled behaviour still awakes with its object.
    b.awoken_ = true;
    b.Awake();
}

void World::enableBehaviour(Behaviour& b) {
    if (b.destroyed() || !b.enabled()) return;
    b.OnEnable();
    // OnEnable may have destroyed the behaviour, in which case the listener must not hear of it as
    // enabled.
    if (listener_ && !b.destroyed()) listener_->behaviourEnabled(b);
}

void World::disableBehaviour(Behaviour& b) {
    b.OnDisable();
    if (listener_) listener_->behaviourDisabled(b);
}

// The object itself is visited whatever its own flag: on SetActive(false) the flag is already off when
// its behaviours are told.
template <class F>
void World::forActiveSubtree(GameObject& obj, F& f, bool isRoot) {
    if ((!isRoot && !obj.activeSelf()) || obj.destroyed()) return;
    f(obj);
    // The children as they are now: handlers may reparent or create children.
    const std::size_t start = childWalk_.size();
    childWalk_.insert(childWalk_.end(), obj.children_.begin(), obj.children_.end());
    const std::size_t end = childWalk_.size();
    WalkEnd<GameObject*> cut{childWalk_, start};
    // Indexes the buffer afresh on each turn, since a nested walk may reallocate it. A child
    // destroyed meanwhile is still in memory and is skipped by the check at the top.
    for (std::size_t i = start; i < end; ++i) forActiveSubtree(*childWalk_[i], f, false);
}

void World::activationChanged(GameObject& obj, bool nowActive) {
    if (building_) return;
    auto tell = [&](GameObject& o) {
        // The components as they are now: Awake may add components.
        forEachComponent<Component>(o, [&](Component& c) {
            // A handler of an earlier component in this walk may have destroyed this one.
            if (c.destroyed()) return;
            if (auto* b = dynamic_cast<Behaviour*>(&c)) {
                if (nowActive) {
                    wake(*b);
                    // Awake may have switched off this object or an ancestor; OnEnable then waits
                    // for the next activation.
                    if (o.activeInHierarchy()) enableBehaviour(*b);
                } else if (b->enabled()) {
                    disableBehaviour(*b);
                } else if (b->awoken_ && listener_) {
                    // No OnDisable for a disabled behaviour, but its routines end with the object.
                    listener_->behaviourDisabled(*b);
                }
            } else if (auto* a = dynamic_cast<AudioSource*>(&c)) {
                if (nowActive)
                    a->wake();
                else
                    a->silence();
            }
        });
    };
    forActiveSubtree(obj, tell);
}

void World::componentAdded(Component& c) {
    // A component added to an inactive object gets its first calls from activationChanged when the
    // object becomes active.
    if (building_ || !c.owner_->activeInHierarchy()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        wake(*b);
        if (c.owner_->activeInHierarchy()) enableBehaviour(*b);
    } else if (auto* a = dynamic_cast<AudioSource*>(&c)) {
        a->wake();
    }
}

void World::componentEnabledChanged(Component& c) {
    // On an inactive object the new flag is just kept, and the next activation reads it.
    if (building_ || !c.owner_->activeInHierarchy()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (c.enabled()) {
            wake(*b);
            enableBehaviour(*b);
        } else {
            disableBehaviour(*b);
        }
    }
}

void World::finishBuilding() {
    // Must come first, as activationChanged returns at once while this is set.
    building_ = false;
    // Only the objects built in this pass are woken (objects kept from earlier scenes are awake already):
    // the top of each built subtree, whether it is a root or was put under an older object.
    auto built = [this](const GameObject* o) { return o->creationOrder_ >= buildStart_; };
    std::vector<GameObject*> tops;
    // With `buildStart_` at 50, object 52 under 51 is reached through 51, while 53 under the older
    // 7 is a top itself. The tops are gathered before any waking because handlers may create
    // objects and so grow `order_`.
    for (GameObject* o : order_)
        if (built(o) && !o->destroyed_ && (!o->parent_ || !built(o->parent_))) tops.push_back(o);
    for (GameObject* t : tops)
        if (!t->destroyed_ && t->activeInHierarchy()) activationChanged(*t, true);
}

// Callbacks are paired: OnDisable only for a behaviour that was active and enabled, OnDestroy only
// if Awake ran. `wasActive` is the state from before the destruction began.
void World::killBehaviour(Behaviour& b, bool wasActive) {
    if (wasActive && b.enabled()) b.OnDisable();
    if (b.awoken_) b.OnDestroy();
    if (listener_) listener_->behaviourDestroyed(b);
}

void World::markDestroyed(GameObject& obj, bool wasActive) {
    {
        const std::size_t start = childWalk_.size();
        childWalk_.insert(childWalk_.end(), obj.children_.begin(), obj.children_.end());
        const std::size_t end = childWalk_.size();
        WalkEnd<GameObject*> cut{childWalk_, start};
        for (std::size_t i = start; i < end; ++i) {
            GameObject* c = childWalk_[i];
            // Activity is carried down instead of asked again: a child switched off under an
            // active parent passes false to its whole subtree, which then gets no OnDisable.
            markDestroyed(*c, wasActive && c->activeSelf_);
        }
    }
    for (auto& c : obj.components_) {
        if (c->destroyed_) continue;
        // Marked before its callbacks, so get() no longer returns it and destroying it again from
        // OnDestroy does nothing.
        c->destroyed_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) killBehaviour(*b, wasActive);
        if (auto* a = dynamic_cast<AudioSource*>(c.get())) a->silence();
    }
    obj.destroyed_ = true;
    if (listener_) listener_->objectDestroyed(obj);
    pendingFree_.push_back(&obj);
}

void World::destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    bool wasActive = obj.activeInHierarchy();
    // Only the top leaves its parent's list; links inside the destroyed subtree stay as they are.
    if (obj.parent_) std::erase(obj.parent_->children_, &obj);
    markDestroyed(obj, wasActive);
    // Cleared last, so the callbacks can still reach the former parent.
    obj.parent_ = nullptr;
}

void World::destroy(Component& c) {
    if (c.destroyed_) return;
    bool wasActive = c.owner_->activeInHierarchy();
    c.destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) killBehaviour(*b, wasActive);
    if (auto* a = dynamic_cast<AudioSource*>(&c)) a->silence();
    // The component stays in its owner's list until collection, so lists of components must be
    // read with a destroyed() check.
    pendingFreeComponents_.push_back(&c);
}

void World::collectDestroyed() {
    if (!pendingFreeComponents_.empty() || !pendingFree_.empty()) ++version_;
    // Components go before objects, because this loop reads their owners, which the loop further
    // down frees.
    for (Component* c : pendingFreeComponents_) {
        GameObject* owner = c->owner_;
        if (owner->destroyed_) continue;  // freed with its object below
        std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    pendingFreeComponents_.clear();
    if (pendingFree_.empty()) return;
    // Must run before the slots are reset, since the test reads each object's flag.
    std::erase_if(order_, [](GameObject* o) { return o->destroyed_; });
    for (GameObject* o : pendingFree_) {
        Slot& s = slots_[o->id_.index];
        // Raised before the index can be reused, which makes old ids to this slot stale.
        s.generation++;
        freeSlots_.push_back(o->id_.index);
        s.obj.reset();
    }
    pendingFree_.clear();
}

void World::destroyUnkept() {
    // Gathered first because destroying runs callbacks that may change `order_`. A root already
    // destroyed by one of them is ignored by destroy().
    std::vector<GameObject*> roots;
    for (GameObject* o : order_)
        if (!o->parent_ && !o->destroyed_ && !o->kept_) roots.push_back(o);
    for (GameObject* r : roots) destroy(*r);
}

}  // namespace eng
