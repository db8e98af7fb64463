#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.hpp"
#include "engine/media/sprite.hpp"

namespace eng {

namespace {
// The same rotation as the transform's (object.cpp), so that bounds match transformPoint bit for bit.
Vec2 rotated(Vec2 v, float c, float s) {
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Rect BoxCollider::worldBounds() const {
    // The transform is read once (position, scale and rotation each walk up the parents), then the four
    // corners are placed the way GameObject::transformPoint places a point.
    const GameObject& o = gameObject();
    const bool root = o.parent() == nullptr;  // a root's world values are its local ones
    const Vec3 p = root ? o.localPosition() : o.position();
    const Vec3 s = root ? o.localScale() : o.lossyScale();
    const float degrees = root ? o.localEulerAngles().z : o.eulerAngles().z;
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    const Vec2 local[4] = {{offset.x - hx, offset.y - hy},
                           {offset.x + hx, offset.y - hy},
                           {offset.x + hx, offset.y + hy},
                           {offset.x - hx, offset.y + hy}};
    float c = 1.0f;
    float sn = 0.0f;
    if (degrees != 0.0f) {
        const float r = degrees * kDegToRad;
        c = std::cos(r);
        sn = std::sin(r);
    }
    Rect r{};
    for (int i = 0; i < 4; ++i) {
        Vec2 v{local[i].x * s.x, local[i].y * s.y};
        if (degrees != 0.0f) v = rotated(v, c, sn);
        const Vec2 corner{p.x + v.x, p.y + v.y};
        if (i == 0) {
            r = {corner.x, corner.y, corner.x, corner.y};
            continue;
        }
        r.minX = std::min(r.minX, corner.x);
        r.maxX = std::max(r.maxX, corner.x);
        r.minY = std::min(r.minY, corner.y);
        r.maxY = std::max(r.maxY, corner.y);
    }
    return r;
}

void Physics::clear() {
    proxies_.clear();
    current_.clear();
}

bool Physics::isCollider(const Component& c) {
    const std::type_info* type = &typeid(c);
    for (const auto& [t, yes] : colliderTypes_)
        if (t == type) return yes;
    const bool yes = dynamic_cast<const BoxCollider*>(&c) != nullptr;
    colliderTypes_.emplace_back(type, yes);
    return yes;
}

void Physics::gather(World& world) {
    proxies_.clear();
    const auto& objects = world.objects();
    for (GameObject* o : objects) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!isCollider(*c)) continue;
            auto* box = static_cast<BoxCollider*>(c.get());
            if (box->destroyed() || !box->enabled()) continue;
            Rect r = box->worldBounds();
            proxies_.push_back({r.minX, r.maxX, r.minY, r.maxY, box, o, box->serial(), box->isTrigger});
        }
    }
}

void Physics::addPair(const Proxy& a, const Proxy& b) {
    if (!a.trigger && !b.trigger) return;
    if (b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY) return;
    if (a.owner == b.owner) return;
    if (a.serial < b.serial)
        next_.push_back({a.serial, b.serial, a.collider, b.collider});
    else
        next_.push_back({b.serial, a.serial, b.collider, a.collider});
}

void Physics::findPairs() {
    next_.clear();
    const std::size_t n = proxies_.size();
    bool anyTrigger = false;
    for (const Proxy& p : proxies_) anyTrigger = anyTrigger || p.trigger;
    if (n < 2 || !anyTrigger) return;

    // The grid's extent and cell size.
    float minX = proxies_[0].minX, minY = proxies_[0].minY, maxX = proxies_[0].maxX, maxY = proxies_[0].maxY;
    extents_.clear();
    for (const Proxy& p : proxies_) {
        minX = std::min(minX, p.minX);
        minY = std::min(minY, p.minY);
        maxX = std::max(maxX, p.maxX);
        maxY = std::max(maxY, p.maxY);
        const float e = std::max(p.maxX - p.minX, p.maxY - p.minY);
        extents_.push_back(e >= 0.0f ? e : 0.0f);  // a box with NaN bounds counts as a point
    }
    if (!(maxX - minX < 1e30f) || !(maxY - minY < 1e30f)) {
        // Bounds that are not finite: no grid can hold them; test every pair.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) addPair(proxies_[i], proxies_[j]);
        return;
    }
    auto middle = extents_.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(extents_.begin(), middle, extents_.end());
    const float width = maxX - minX;
    const float height = maxY - minY;
    float cell = *middle;
    // No more than about four cells per box, however thinly the boxes are spread.
    const float cellsWanted = 4.0f * static_cast<float>(n) + 16.0f;
    const float thinnest = std::sqrt(width * height / cellsWanted);
    cell = std::max({cell, thinnest, 1e-6f});
    while ((width / cell + 1.0f) * (height / cell + 1.0f) > 2.0f * cellsWanted) cell *= 1.5f;
    const float inv = 1.0f / cell;
    const auto columns = static_cast<std::int32_t>(width * inv) + 1;
    const auto rows = static_cast<std::int32_t>(height * inv) + 1;
    // Monotonic in the coordinate, so the corner of an overlap lies in a cell that both boxes cover.
    auto cellOf = [inv](float v, float origin, std::int32_t count) {
        const float f = (v - origin) * inv;
        if (!(f >= 0.0f)) return 0;  // NaN too
        if (f >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<std::int32_t>(f);
    };
    auto cellX = [&](float x) { return cellOf(x, minX, columns); };
    auto cellY = [&](float y) { return cellOf(y, minY, rows); };

    // Count the boxes per cell, then list them cell after cell (a counting sort).
    constexpr std::int32_t kLargeCells = 16;
    spans_.resize(n);
    large_.clear();
    cellStart_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Proxy& p = proxies_[i];
        Span s{cellX(p.minX), cellX(p.maxX), cellY(p.minY), cellY(p.maxY)};
        spans_[i] = s;
        if ((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kLargeCells) {
            large_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        for (std::int32_t y = s.y0; y <= s.y1; ++y)
            for (std::int32_t x = s.x0; x <= s.x1; ++x)
                ++cellStart_[static_cast<std::size_t>(y * columns + x) + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(cellStart_.back());
    for (std::size_t i = 0; i < n; ++i) {
        const Span& s = spans_[i];
        if ((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kLargeCells) continue;
        for (std::int32_t y = s.y0; y <= s.y1; ++y)
            for (std::int32_t x = s.x0; x <= s.x1; ++x)
                cellItems_[cellStart_[static_cast<std::size_t>(y * columns + x)]++] =
                    static_cast<std::uint32_t>(i);
    }
    // cellStart_[c] now holds the end of cell c, which is where cell c + 1 begins.

    // Pairs within each cell, kept in the cell of their overlap's lower-left corner.
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < columns; ++x) {
            const std::size_t c = static_cast<std::size_t>(y * columns + x);
            const std::uint32_t begin = c == 0 ? 0 : cellStart_[c - 1];
            const std::uint32_t end = cellStart_[c];
            for (std::uint32_t i = begin; i + 1 < end; ++i) {
                const Proxy& a = proxies_[cellItems_[i]];
                for (std::uint32_t j = i + 1; j < end; ++j) {
                    const Proxy& b = proxies_[cellItems_[j]];
                    if (b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY) continue;
                    if (cellX(std::max(a.minX, b.minX)) != x || cellY(std::max(a.minY, b.minY)) != y)
                        continue;
                    addPair(a, b);
                }
            }
        }
    }
    // Large boxes against every box (a pair of large boxes once).
    for (std::uint32_t l : large_) {
        const Proxy& a = proxies_[l];
        for (std::size_t k = 0; k < n; ++k) {
            if (k == l) continue;
            const Span& sk = spans_[k];
            if ((sk.x1 - sk.x0 + 1) * (sk.y1 - sk.y0 + 1) > kLargeCells && k < l) continue;
            addPair(a, proxies_[k]);
        }
    }
}

void Physics::step(World& world) {
    gather(world);
    findPairs();
    std::sort(next_.begin(), next_.end());
    enters_.clear();
    exits_.clear();
    std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(),
                        std::back_inserter(enters_));
    std::set_difference(current_.begin(), current_.end(), next_.begin(), next_.end(),
                        std::back_inserter(exits_));
    current_.swap(next_);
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
    if (enter && (!alive(p.ca) || !alive(p.cb))) return;
    if (!enter && (p.ca->destroyed() || p.cb->destroyed())) return;
    GameObject& a = p.ca->gameObject();
    GameObject& b = p.cb->gameObject();
    auto tell = [this, enter](GameObject& self, GameObject& other) {
        // The behaviours are listed first (a handler may add components). The list's buffer is the
        // physics' own, taken for the call (so a step allocates nothing for it) and given back after.
        std::vector<Behaviour*> bs;
        bs.swap(listeners_);
        bs.clear();
        self.getAll(bs);
        for (Behaviour* beh : bs) {
            if (beh->destroyed() || !beh->enabled() || !self.activeInHierarchy() || other.destroyed())
                continue;
            if (enter)
                beh->OnTriggerEnter(other);
            else
                beh->OnTriggerExit(other);
        }
        listeners_.swap(bs);
    };
    tell(a, b);
    if (!a.destroyed()) tell(b, a);
}

BoxCollider* Physics::hitTest(const World& world, Vec2 point) const {
    BoxCollider* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0.0f;
    std::uint64_t bestCreation = 0;
    for (GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        auto* box = o->get<BoxCollider>();
        if (!box || !box->enabled()) continue;
        if (!box->worldBounds().contains(point)) continue;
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
