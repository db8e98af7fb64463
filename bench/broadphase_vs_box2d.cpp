// Trigger contacts among N moving boxes: our engine's eng::Physics::step against Box2D's dynamic tree,
// on the same boxes and the same motions, in the same run.
//
// The boxes: N axis-aligned boxes, sides 0.5 to 1.5 units, spread over a field of aspect 1.5 whose area
// grows with N, so that they cover a tenth of it at every size (a box touches about one other on
// average; the pair count grows linearly). Every box moves every frame in a straight line at 0.5 to 3
// units a second, bouncing off the field's edges. All boxes are triggers, so every overlap is a contact.
// One benchmark iteration is one 1/60 s frame: move every box, then find this frame's overlapping pairs
// and from them the enters and exits against the previous frame.
//
// Implementations, each producing the same pairs (checked before the benchmarks run):
// - Engine:          N scene objects with a trigger BoxCollider; positions set on the objects, then
//                    eng::Physics::step(world) (gather bounds from the transforms, sort and sweep,
//                    enters and exits, dispatch to behaviours: there are none).
// - Box2DTree:       b2DynamicTree; MoveProxy for every box, then a tree query per box with its tight
//                    box, the pairs sorted and compared with the previous frame's.
// - Box2DBroadPhase: what a Box2D world does for sensors without its narrow phase: b2BroadPhase
//                    MoveProxy + UpdatePairs (only boxes that left their fattened box are queried) into
//                    a persistent candidate list (per-box partner lists, as Box2D's contact edges), each
//                    candidate dropped when the fat boxes part and tested with the tight boxes otherwise.
//
//   build/release/bench/bench_broadphase_vs_box2d            (all sizes, 5 interleaved repetitions)
#include <benchmark/benchmark.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "bench/side_by_side.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kCoverage = 0.1f;

// The same boxes and motions for every implementation: a deterministic generator, positions as a
// function of the frame number.
struct Field {
    float width = 0.0f;
    float height = 0.0f;
    std::vector<float> x0, y0, vx, vy, hx, hy;

    explicit Field(int n) {
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        auto uniform = [&state](float lo, float hi) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return lo + (hi - lo) * static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
        };
        float meanArea = 1.0f;  // sides uniform in [0.5, 1.5]: mean side 1, mean area about 1.08
        float area = static_cast<float>(n) * meanArea / kCoverage;
        height = std::sqrt(area / 1.5f);
        width = height * 1.5f;
        for (int i = 0; i < n; ++i) {
            hx.push_back(uniform(0.25f, 0.75f));
            hy.push_back(uniform(0.25f, 0.75f));
            x0.push_back(uniform(0.0f, width));
            y0.push_back(uniform(0.0f, height));
            float speed = uniform(0.5f, 3.0f);
            float angle = uniform(0.0f, 6.2831853f);
            vx.push_back(speed * std::cos(angle));
            vy.push_back(speed * std::sin(angle));
        }
    }
    std::size_t size() const { return x0.size(); }

    // Back and forth between 0 and `length` (a triangle wave), continuous in t.
    static float fold(float v, float length) {
        float m = std::fmod(v, 2.0f * length);
        if (m < 0.0f) m += 2.0f * length;
        return m <= length ? m : 2.0f * length - m;
    }
    float x(std::size_t i, int frame) const {
        return fold(x0[i] + vx[i] * kDt * static_cast<float>(frame), width);
    }
    float y(std::size_t i, int frame) const {
        return fold(y0[i] + vy[i] * kDt * static_cast<float>(frame), height);
    }
};

// Pairs as (lower index, higher index) packed in 64 bits, sorted; enters and exits from two frames.
using PairKey = std::uint64_t;
inline PairKey key(std::uint32_t a, std::uint32_t b) {
    return a < b ? (static_cast<PairKey>(a) << 32) | b : (static_cast<PairKey>(b) << 32) | a;
}

struct PairDiff {
    std::vector<PairKey> previous, current, enters, exits;
    void finish() {
        std::sort(current.begin(), current.end());
        enters.clear();
        exits.clear();
        std::set_difference(current.begin(), current.end(), previous.begin(), previous.end(),
                            std::back_inserter(enters));
        std::set_difference(previous.begin(), previous.end(), current.begin(), current.end(),
                            std::back_inserter(exits));
        previous.swap(current);
        current.clear();
    }
    std::size_t pairs() const { return previous.size(); }
};

inline bool overlaps(const b2AABB& a, const b2AABB& b) {
    return !(b.lowerBound.x > a.upperBound.x || a.lowerBound.x > b.upperBound.x ||
             b.lowerBound.y > a.upperBound.y || a.lowerBound.y > b.upperBound.y);
}

// ---------------------------------------------------------------- our engine

class EngineSide {
  public:
    explicit EngineSide(const Field& f) : field_(f) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            eng::GameObject& o = world_.create("box");
            o.add<eng::BoxCollider>(eng::Vec2{f.hx[i] * 2.0f, f.hy[i] * 2.0f}, true);
            objects_.push_back(&o);
        }
    }
    void frame() {
        for (std::size_t i = 0; i < objects_.size(); ++i)
            objects_[i]->setLocalPosition({field_.x(i, frame_), field_.y(i, frame_), 0.0f});
        physics_.step(world_);
        ++frame_;
    }
    std::size_t pairs() const { return physics_.contactCount(); }

  private:
    const Field& field_;
    eng::World world_;
    eng::Physics physics_;
    std::vector<eng::GameObject*> objects_;
    int frame_ = 0;
};

// ---------------------------------------------------------------- Box2D: tree, one query per box

class Box2DTreeSide {
  public:
    explicit Box2DTreeSide(const Field& f) : field_(f), boxes_(f.size()) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            boxes_[i] = box(i, 0);
            ids_.push_back(tree_.CreateProxy(boxes_[i], reinterpret_cast<void*>(i)));
        }
    }
    void frame() {
        const std::size_t n = field_.size();
        for (std::size_t i = 0; i < n; ++i) {
            b2AABB b = box(i, frame_);
            b2Vec2 d = b.lowerBound - boxes_[i].lowerBound;
            boxes_[i] = b;
            tree_.MoveProxy(ids_[i], b, d);
        }
        for (query_ = 0; query_ < n; ++query_) tree_.Query(this, boxes_[query_]);
        diff_.finish();
        ++frame_;
    }
    // Called by the tree for every proxy whose fat box overlaps the query.
    bool QueryCallback(std::int32_t proxyId) {
        auto other = reinterpret_cast<std::uintptr_t>(tree_.GetUserData(proxyId));
        if (other > query_ && overlaps(boxes_[query_], boxes_[other]))
            diff_.current.push_back(
                key(static_cast<std::uint32_t>(query_), static_cast<std::uint32_t>(other)));
        return true;
    }
    std::size_t pairs() const { return diff_.pairs(); }

  private:
    b2AABB box(std::size_t i, int frame) const {
        float x = field_.x(i, frame);
        float y = field_.y(i, frame);
        b2AABB b;
        b.lowerBound.Set(x - field_.hx[i], y - field_.hy[i]);
        b.upperBound.Set(x + field_.hx[i], y + field_.hy[i]);
        return b;
    }
    const Field& field_;
    b2DynamicTree tree_;
    std::vector<b2AABB> boxes_;
    std::vector<std::int32_t> ids_;
    PairDiff diff_;
    std::size_t query_ = 0;
    int frame_ = 0;
};

// ---------------------------------------------------------------- Box2D: broad phase, persistent pairs

class Box2DBroadPhaseSide {
  public:
    explicit Box2DBroadPhaseSide(const Field& f) : field_(f), boxes_(f.size()), partners_(f.size()) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            boxes_[i] = box(i, 0);
            ids_.push_back(broad_.CreateProxy(boxes_[i], reinterpret_cast<void*>(i)));
        }
    }
    void frame() {
        const std::size_t n = field_.size();
        for (std::size_t i = 0; i < n; ++i) {
            b2AABB b = box(i, frame_);
            b2Vec2 d = b.lowerBound - boxes_[i].lowerBound;
            boxes_[i] = b;
            broad_.MoveProxy(ids_[i], b, d);
        }
        broad_.UpdatePairs(this);
        // Box2D's contact update: a candidate whose fat boxes no longer overlap ends; the others are
        // touching when their tight boxes overlap.
        for (std::size_t k = 0; k < candidates_.size();) {
            auto [a, b] = candidates_[k];
            if (!broad_.TestOverlap(ids_[a], ids_[b])) {
                forget(a, b);
                forget(b, a);
                candidates_[k] = candidates_.back();
                candidates_.pop_back();
                continue;
            }
            if (overlaps(boxes_[a], boxes_[b])) diff_.current.push_back(key(a, b));
            ++k;
        }
        diff_.finish();
        ++frame_;
    }
    // Called by the broad phase for every new pair of fat boxes that overlap.
    void AddPair(void* userA, void* userB) {
        auto a = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(userA));
        auto b = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(userB));
        if (a == b) return;
        std::vector<std::uint32_t>& pa = partners_[a];
        if (std::find(pa.begin(), pa.end(), b) != pa.end()) return;  // already a candidate
        pa.push_back(b);
        partners_[b].push_back(a);
        candidates_.push_back({a, b});
    }
    std::size_t pairs() const { return diff_.pairs(); }

  private:
    void forget(std::uint32_t a, std::uint32_t b) {
        std::vector<std::uint32_t>& p = partners_[a];
        auto it = std::find(p.begin(), p.end(), b);
        *it = p.back();
        p.pop_back();
    }
    b2AABB box(std::size_t i, int frame) const {
        float x = field_.x(i, frame);
        float y = field_.y(i, frame);
        b2AABB b;
        b.lowerBound.Set(x - field_.hx[i], y - field_.hy[i]);
        b.upperBound.Set(x + field_.hx[i], y + field_.hy[i]);
        return b;
    }
    struct Candidate {
        std::uint32_t a, b;
    };
    const Field& field_;
    b2BroadPhase broad_;
    std::vector<b2AABB> boxes_;
    std::vector<std::int32_t> ids_;
    std::vector<std::vector<std::uint32_t>> partners_;
    std::vector<Candidate> candidates_;
    PairDiff diff_;
    int frame_ = 0;
};

// ---------------------------------------------------------------- benchmarks

const Field& fieldOf(int n) {
    static std::vector<std::unique_ptr<Field>> fields;
    for (const auto& f : fields)
        if (static_cast<int>(f->size()) == n) return *f;
    fields.push_back(std::make_unique<Field>(n));
    return *fields.back();
}

template <class Side>
void run(benchmark::State& state) {
    const Field& field = fieldOf(static_cast<int>(state.range(0)));
    Side side(field);
    for (int i = 0; i < 60; ++i) side.frame();  // a second of warm-up: buffers grown, pairs settled
    bench::AllocScope allocs;
    std::size_t pairs = 0;
    for (auto _ : state) {
        side.frame();
        pairs += side.pairs();
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["pairs"] = static_cast<double>(pairs) / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocs.allocations()) / frames;
}

void BM_Engine(benchmark::State& s) {
    run<EngineSide>(s);
}
void BM_Box2DTree(benchmark::State& s) {
    run<Box2DTreeSide>(s);
}
void BM_Box2DBroadPhase(benchmark::State& s) {
    run<Box2DBroadPhaseSide>(s);
}

BENCHMARK(BM_Engine)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DTree)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DBroadPhase)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Every implementation must see the same pairs, frame after frame.
bool samePairs() {
    for (int n : {200, 2000, 20000}) {
        const Field& field = fieldOf(n);
        EngineSide ours(field);
        Box2DTreeSide tree(field);
        Box2DBroadPhaseSide broad(field);
        for (int frame = 0; frame < 120; ++frame) {
            ours.frame();
            tree.frame();
            broad.frame();
            if (ours.pairs() != tree.pairs() || ours.pairs() != broad.pairs()) {
                std::fprintf(stderr, "n=%d frame %d: pairs differ (engine %zu, tree %zu, broad phase %zu)\n",
                             n, frame, ours.pairs(), tree.pairs(), broad.pairs());
                return false;
            }
        }
    }
    return true;
}

void summary(const bench::Medians& m) {
    std::printf("Broad phase, median time per frame (us) and ratio to the faster Box2D variant\n");
    std::printf("%8s %12s %12s %14s %14s\n", "boxes", "engine", "box2d tree", "box2d broad", "engine/box2d");
    const int sizes[] = {200, 2000, 20000};
    for (int n : sizes) {
        std::string arg = "/" + std::to_string(n);
        double e = bench::medianOf(m, "BM_Engine" + arg);
        double t = bench::medianOf(m, "BM_Box2DTree" + arg);
        double b = bench::medianOf(m, "BM_Box2DBroadPhase" + arg);
        double best = (t > 0 && b > 0) ? std::min(t, b) : std::max(t, b);
        std::printf("%8d %12.1f %12.1f %14.1f %14.2f\n", n, e * 1e6, t * 1e6, b * 1e6, bench::ratio(e, best));
    }
    std::printf("\nGrowth: time at 2000 / at 200, at 20000 / at 2000, at 20000 / at 200\n");
    std::printf("%-20s %6.1f %6.1f %7.1f\n", "n log n", 10.0 * std::log(2000.0) / std::log(200.0),
                10.0 * std::log(20000.0) / std::log(2000.0), 100.0 * std::log(20000.0) / std::log(200.0));
    for (const char* name : {"BM_Engine", "BM_Box2DTree", "BM_Box2DBroadPhase"}) {
        std::string base = name;
        double a = bench::medianOf(m, base + "/200");
        double b = bench::medianOf(m, base + "/2000");
        double c = bench::medianOf(m, base + "/20000");
        std::printf("%-20s %6.1f %6.1f %7.1f\n", name, bench::ratio(b, a), bench::ratio(c, b),
                    bench::ratio(c, a));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!samePairs()) return 1;
    return bench::runSideBySide(argc, argv, summary);
}
