#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.hpp"
#include "engine/media/sprite.hpp"

namespace eng {

Rect BoxCollider::worldBounds() const {
    const GameObject& o = gameObject();
    float hx = size.x * 0.5f;
    float hy = size.y * 0.5f;
    Vec2 corners[4] = {
        o.transformPoint({offset.x - hx, offset.y - hy}), o.transformPoint({offset.x + hx, offset.y - hy}),
        o.transformPoint({offset.x + hx, offset.y + hy}), o.transformPoint({offset.x - hx, offset.y + hy})};
    Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2& c : corners) {
        r.minX = std::min(r.minX, c.x);
        r.maxX = std::max(r.maxX, c.x);
        r.minY = std::min(r.minY, c.y);
        r.maxY = std::max(r.maxY, c.y);
    }
    return r;
}

void Physics::clear() {
    proxies_.clear();
    current_.clear();
}

void Physics::gather(World& world) {
    proxies_.clear();
    const auto& objects = world.objects();
    for (GameObject* o : objects) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            auto* box = dynamic_cast<BoxCollider*>(c.get());
            if (!box || box->destroyed() || !box->enabled()) continue;
            Rect r = box->worldBounds();
            proxies_.push_back({r.minX, r.maxX, r.minY, r.maxY, box, box->serial(), box->isTrigger});
        }
    }
}

void Physics::step(World& world) {
    gather(world);
    std::sort(proxies_.begin(), proxies_.end(), [](const Proxy& a, const Proxy& b) { return a.minX < b.minX; });
    next_.clear();
    const std::size_t n = proxies_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Proxy& a = proxies_[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            const Proxy& b = proxies_[j];
            if (b.minX > a.maxX) break;  // sorted by left edge: nothing further can overlap a
            if (!a.trigger && !b.trigger) continue;
            if (b.minY > a.maxY || a.minY > b.maxY) continue;
            if (&a.collider->gameObject() == &b.collider->gameObject()) continue;
            if (a.serial < b.serial)
                next_.push_back({a.serial, b.serial, a.collider, b.collider});
            else
                next_.push_back({b.serial, a.serial, b.collider, a.collider});
        }
    }
    std::sort(next_.begin(), next_.end());
    enters_.clear();
    exits_.clear();
    std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(), std::back_inserter(enters_));
    std::set_difference(current_.begin(), current_.end(), next_.begin(), next_.end(), std::back_inserter(exits_));
    current_.swap(next_);
    // Exits: the pair's colliders from this step's gather. A collider that is gone, disabled or inactive
    // is not among them; its pairs end silently (and its pointer from an earlier step may dangle).
    if (!exits_.empty()) {
        bySerial_.clear();
        for (const Proxy& p : proxies_) bySerial_.emplace_back(p.serial, p.collider);
        std::sort(bySerial_.begin(), bySerial_.end());
        auto live = [this](std::uint64_t serial) -> BoxCollider* {
            auto it = std::lower_bound(bySerial_.begin(), bySerial_.end(), std::make_pair(serial, (BoxCollider*)nullptr));
            return it != bySerial_.end() && it->first == serial ? it->second : nullptr;
        };
        std::size_t kept = 0;
        for (Pair p : exits_) {
            p.ca = live(p.a);
            p.cb = live(p.b);
            if (p.ca && p.cb) exits_[kept++] = p;
        }
        exits_.resize(kept);
    }
    // Dispatch after the walk. Exits first would let a handler see a stale pair; enters are what the
    // game relies on, so they go first, then exits of pairs whose colliders still live.
    for (const Pair& p : enters_) dispatch(p, true);
    for (const Pair& p : exits_) dispatch(p, false);
}

void Physics::dispatch(const Pair& p, bool enter) {
    // Pointers from this step are valid until the frame's deferred-destroy step; check liveness.
    auto alive = [](BoxCollider* c) {
        return !c->destroyed() && c->enabled() && !c->gameObject().destroyed() &&
               c->gameObject().activeInHierarchy();
    };
    // Both colliders must still be there when the contact's turn comes (earlier handlers may have
    // destroyed or disabled them).
    if (!alive(p.ca) || !alive(p.cb)) return;
    GameObject& a = p.ca->gameObject();
    GameObject& b = p.cb->gameObject();
    auto tell = [enter](GameObject& self, GameObject& other) {
        std::vector<Behaviour*> bs;
        self.getAll(bs);
        for (Behaviour* beh : bs) {
            if (beh->destroyed() || !beh->enabled() || self.destroyed() || !self.activeInHierarchy()) continue;
            if (enter)
                beh->OnTriggerEnter(other);
            else
                beh->OnTriggerExit(other);
        }
    };
    // `other` may be destroyed by the first side's handler; its memory lives until the frame ends.
    tell(a, b);
    tell(b, a);
}

BoxCollider* Physics::hitTest(const World& world, Vec2 point) const {
    BoxCollider* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0.0f;
    std::uint64_t bestCreation = 0;
    for (GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        // Any enabled collider of the object under the point makes the object pressable.
        BoxCollider* box = nullptr;
        for (const auto& c : o->components()) {
            auto* b = dynamic_cast<BoxCollider*>(c.get());
            if (b && !b->destroyed() && b->enabled() && b->worldBounds().contains(point)) {
                box = b;
                break;
            }
        }
        if (!box) continue;
        auto* sr = o->get<SpriteRenderer>();
        int order = sr ? sr->sortingOrder : 0;
        float z = o->position().z;
        std::uint64_t created = o->creationOrder();
        bool better = !best || order > bestOrder || (order == bestOrder && z < bestZ) ||
                      (order == bestOrder && z == bestZ && created > bestCreation);
        if (better) {
            best = box;
            bestOrder = order;
            bestZ = z;
            bestCreation = created;
        }
    }
    return best;
}

}  // namespace eng
