#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.hpp"
#include "engine/media/sprite.hpp"

namespace eng {

Physics::Physics() {
    for (std::vector<Pair>* v : {&current_, &next_, &enters_, &exits_}) v->reserve(256);
    pairKeys_.reserve(256);
}

Rect BoxCollider::worldBounds() const {
    // One walk up the hierarchy for the object's transform, then the box around the turned rectangle.
    const GameObject& o = gameObject();
    const bool root = o.parent() == nullptr;  // a root's world values are its local ones, no calls needed
    Vec3 p = root ? o.localPosition() : o.position();
    Vec3 s = root ? o.localScale() : o.lossyScale();
    float degrees = root ? o.localEulerAngles().z : o.eulerAngles().z;
    float c = 1.0f;
    float sn = 0.0f;
    if (degrees != 0.0f) {
        c = std::cos(degrees * kDegToRad);
        sn = std::sin(degrees * kDegToRad);
    }
    float ox = offset.x * s.x;
    float oy = offset.y * s.y;
    float cx = p.x + ox * c - oy * sn;
    float cy = p.y + ox * sn + oy * c;
    float ex = std::fabs(size.x * 0.5f * s.x);
    float ey = std::fabs(size.y * 0.5f * s.y);
    float wx = std::fabs(c) * ex + std::fabs(sn) * ey;
    float wy = std::fabs(sn) * ex + std::fabs(c) * ey;
    return {cx - wx, cy - wy, cx + wx, cy + wy};
}

void Physics::clear() {
    proxies_.clear();
    current_.clear();
    colliders_.clear();
    collidersWorld_ = nullptr;
}

void Physics::gather(World& world) {
    // The list of colliders changes only when components or objects come and go. Kept in serial order,
    // so that exits can find their colliders by serial.
    if (collidersWorld_ != &world || collidersVersion_ != world.version()) {
        colliders_.clear();
        for (GameObject* o : world.objects())
            for (const auto& c : o->components())
                if (auto* box = dynamic_cast<BoxCollider*>(c.get())) colliders_.push_back(box);
        std::sort(colliders_.begin(), colliders_.end(),
                  [](const BoxCollider* a, const BoxCollider* b) { return a->serial() < b->serial(); });
        collidersWorld_ = &world;
        collidersVersion_ = world.version();
    }
    proxies_.clear();
    gathered_.clear();
    for (BoxCollider* box : colliders_) {
        if (box->destroyed() || !box->enabled()) continue;
        const GameObject& o = box->gameObject();
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        Rect r = box->worldBounds();
        proxies_.push_back({box, &o, box->serial(), box->isTrigger});
        gathered_.push_back({r.minX, r.maxX, r.minY, r.maxY});
    }
}

void Physics::sortForSweep() {
    const std::size_t n = proxies_.size();
    keys_.clear();
    bool sorted = false;
    if (sortedIndex_.size() == n) {
        // Boxes move little between steps: last step's order, with this step's edges, is nearly sorted
        // and an insertion sort finishes it in about one pass. Any permutation of this step's boxes is a
        // valid start, so this is only ever a matter of speed.
        for (std::uint32_t g : sortedIndex_) keys_.emplace_back(gathered_[g].minX, g);
        std::size_t budget = 4 * n + 64;
        sorted = true;
        for (std::size_t i = 1; i < n && sorted; ++i) {
            auto key = keys_[i];
            std::size_t j = i;
            while (j > 0 && key < keys_[j - 1]) {
                keys_[j] = keys_[j - 1];
                --j;
                if (--budget == 0) break;
            }
            keys_[j] = key;
            if (budget == 0) sorted = false;  // too shuffled: sort from scratch below
        }
    }
    if (!sorted) {
        keys_.clear();
        for (std::size_t i = 0; i < n; ++i)
            keys_.emplace_back(gathered_[i].minX, static_cast<std::uint32_t>(i));
        std::sort(keys_.begin(), keys_.end());
    }
    sorted_.clear();
    sortedIndex_.clear();
    triggers_.clear();
    for (std::size_t k = 0; k < n; ++k) {
        std::uint32_t g = keys_[k].second;
        sorted_.push_back(gathered_[g]);
        sortedIndex_.push_back(g);
        if (proxies_[g].trigger) triggers_.push_back(static_cast<std::uint32_t>(k));
    }
}

void Physics::step(World& world) {
    gather(world);
    sortForSweep();
    const std::size_t n = proxies_.size();
    pairKeys_.clear();
    candidates_.resize(n + 1);
    // A pair is first noted as its two gather indices in one number: gather order is serial order (the
    // collider list is kept sorted by serial), so sorting these numbers sorts the pairs by serial too.
    auto addPair = [this](std::size_t i, std::size_t j) {
        std::uint64_t ga = sortedIndex_[i];
        std::uint64_t gb = sortedIndex_[j];
        if (proxies_[ga].owner == proxies_[gb].owner) return;
        pairKeys_.push_back(ga < gb ? (ga << 32) | gb : (gb << 32) | ga);
    };
    // Only pairs with a trigger count: a trigger is swept against everything after it, anything else only
    // against the triggers after it. Sorted by left edge: past a's right edge nothing can overlap a.
    // The y test decides a coin toss per candidate, so the candidates that pass are written out without
    // a branch (the index always stored, the count advanced by the test's outcome).
    const Bounds* b = sorted_.data();
    std::uint32_t* out = candidates_.data();
    std::size_t firstTriggerAfter = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Bounds a = b[i];
        while (firstTriggerAfter < triggers_.size() && triggers_[firstTriggerAfter] <= i) ++firstTriggerAfter;
        std::size_t found = 0;
        if (proxies_[sortedIndex_[i]].trigger) {
            for (std::size_t j = i + 1; j < n && b[j].minX <= a.maxX; ++j) {
                out[found] = static_cast<std::uint32_t>(j);
                found += static_cast<std::size_t>(b[j].minY <= a.maxY) &
                         static_cast<std::size_t>(a.minY <= b[j].maxY);
            }
        } else {
            for (std::size_t k = firstTriggerAfter; k < triggers_.size(); ++k) {
                std::uint32_t j = triggers_[k];
                if (b[j].minX > a.maxX) break;
                out[found] = j;
                found += static_cast<std::size_t>(b[j].minY <= a.maxY) &
                         static_cast<std::size_t>(a.minY <= b[j].maxY);
            }
        }
        for (std::size_t c = 0; c < found; ++c) addPair(i, out[c]);
    }
    std::sort(pairKeys_.begin(), pairKeys_.end());
    next_.clear();
    for (std::uint64_t key : pairKeys_) {
        const Proxy& pa = proxies_[key >> 32];
        const Proxy& pb = proxies_[key & 0xFFFFFFFFu];
        next_.push_back({pa.serial, pb.serial, pa.collider, pb.collider});
    }
    enters_.clear();
    exits_.clear();
    std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(),
                        std::back_inserter(enters_));
    std::set_difference(current_.begin(), current_.end(), next_.begin(), next_.end(),
                        std::back_inserter(exits_));
    current_.swap(next_);
    // Exits name their colliders by serial: a pointer kept from an earlier step may dangle, the list of
    // colliders never does. A collider that is gone has no entry; one that is disabled or inactive is
    // found but not alive, and dispatch drops its exit.
    if (!exits_.empty()) {
        auto find = [this](std::uint64_t serial) -> BoxCollider* {
            auto it = std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                                       [](const BoxCollider* c, std::uint64_t s) { return c->serial() < s; });
            return it != colliders_.end() && (*it)->serial() == serial ? *it : nullptr;
        };
        std::size_t kept = 0;
        for (Pair p : exits_) {
            p.ca = find(p.a);
            p.cb = find(p.b);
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
        // The behaviours as they are now (a handler may add components), in the world's walk buffer: a
        // step allocates nothing for them.
        self.world().forEachComponent<Behaviour>(self, [&](Behaviour& beh) {
            if (beh.destroyed() || !beh.enabled() || self.destroyed() || !self.activeInHierarchy()) return;
            if (enter)
                beh.OnTriggerEnter(other);
            else
                beh.OnTriggerExit(other);
        });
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
