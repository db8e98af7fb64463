// 10,000 running tweens updated per frame: our eng::TweenManager against the same work done with
// tweeny's tween objects, in the same run.
//
// The work: 10,000 scene objects, each moved by one tween between its start point and a target point,
// 0.5 to 3 s a leg, ping-pong for ever (so every tween runs in every frame), with a mix of five easing
// curves (linear, in-out quad, in-out sine, out expo, out bounce). One benchmark iteration is one
// 1/60 s frame: every tween advances and writes the object's world position.
// - Engine: TweenManager::make(Move, obj).x().y().time().ease().loop(pingPong); update(dt) per frame
//   (it also resolves each tween's object handle, so a tween whose object is gone ends).
// - Tweeny: tweeny::from(x, y).to(tx, ty).during(ms).via(easing) per object; per frame step by the
//   frame's share of the leg, turn at either end (forward/backward), and set the object's position.
//
//   build/release/bench/bench_tweens_vs_tweeny
// clang-format off
#include <cstdint>  // first: tweeny's headers use the fixed-width types without including it
#include <tweeny/tweeny.h>
// clang-format on

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "bench/side_by_side.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kTweens = 10000;

struct Job {
    float x0, y0, x1, y1, seconds;
    int curve;  // 0..4
};

std::vector<Job> jobs(int n) {
    std::vector<Job> out;
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    auto uniform = [&state](float lo, float hi) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return lo + (hi - lo) * static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < n; ++i) {
        Job j{uniform(-7.5f, 7.5f), uniform(-5.0f, 5.0f), uniform(-7.5f, 7.5f),
              uniform(-5.0f, 5.0f), uniform(0.5f, 3.0f),  i % 5};
        out.push_back(j);
    }
    return out;
}

eng::Ease engineCurve(int c) {
    switch (c) {
        case 0:
            return eng::Ease::linear;
        case 1:
            return eng::Ease::easeInOutQuad;
        case 2:
            return eng::Ease::easeInOutSine;
        case 3:
            return eng::Ease::easeOutExpo;
        default:
            return eng::Ease::easeOutBounce;
    }
}

using TweenyMove = tweeny::tween<float, float>;

TweenyMove tweenyTween(const Job& j) {
    auto from =
        tweeny::from(j.x0, j.y0).to(j.x1, j.y1).during(static_cast<std::uint32_t>(j.seconds * 1000.0f));
    switch (j.curve) {
        case 0:
            return from.via(tweeny::easing::linear);
        case 1:
            return from.via(tweeny::easing::quadraticInOut);
        case 2:
            return from.via(tweeny::easing::sinusoidalInOut);
        case 3:
            return from.via(tweeny::easing::exponentialOut);
        default:
            return from.via(tweeny::easing::bounceOut);
    }
}

void BM_EngineTweens(benchmark::State& state) {
    const std::vector<Job> work = jobs(static_cast<int>(state.range(0)));
    eng::World world;
    eng::TweenManager tweens;
    for (const Job& j : work) {
        eng::GameObject& o = world.create("mover");
        o.setPosition({j.x0, j.y0, 0.0f});
        tweens.make(eng::TweenKind::Move, o)
            .x(j.x1)
            .y(j.y1)
            .time(j.seconds)
            .ease(engineCurve(j.curve))
            .loop(eng::LoopType::pingPong);
    }
    tweens.update(kDt);  // the frame they were made in: start values captured
    bench::AllocScope allocs;
    for (auto _ : state) tweens.update(kDt);
    state.counters["running"] = static_cast<double>(tweens.count());
    state.counters["allocs/frame"] =
        static_cast<double>(allocs.allocations()) / static_cast<double>(state.iterations());
}

void BM_TweenyTweens(benchmark::State& state) {
    const std::vector<Job> work = jobs(static_cast<int>(state.range(0)));
    eng::World world;
    struct Running {
        TweenyMove tween;
        float share;  // progress per frame
        eng::GameObject* object;
    };
    std::vector<Running> running;
    running.reserve(work.size());
    for (const Job& j : work) {
        eng::GameObject& o = world.create("mover");
        o.setPosition({j.x0, j.y0, 0.0f});
        TweenyMove t = tweenyTween(j);
        float share = kDt * 1000.0f / static_cast<float>(t.duration());
        running.push_back({std::move(t), share, &o});
    }
    bench::AllocScope allocs;
    for (auto _ : state) {
        for (Running& r : running) {
            const auto& v = r.tween.step(r.share * static_cast<float>(r.tween.direction()));
            r.object->setPosition({std::get<0>(v), std::get<1>(v), 0.0f});
            float p = r.tween.progress();
            if (p >= 1.0f && r.tween.direction() > 0)
                r.tween.backward();
            else if (p <= 0.0f && r.tween.direction() < 0)
                r.tween.forward();
        }
    }
    state.counters["running"] = static_cast<double>(running.size());
    state.counters["allocs/frame"] =
        static_cast<double>(allocs.allocations()) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_EngineTweens)->Arg(kTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenyTweens)->Arg(kTweens)->Unit(benchmark::kMicrosecond);

void summary(const bench::Medians& m) {
    std::string arg = "/" + std::to_string(kTweens);
    double ours = bench::medianOf(m, "BM_EngineTweens" + arg);
    double peer = bench::medianOf(m, "BM_TweenyTweens" + arg);
    std::printf(
        "Tweens, %d running, median time per frame: engine %.1f us, tweeny %.1f us, engine/tweeny %.2f\n",
        kTweens, ours * 1e6, peer * 1e6, bench::ratio(ours, peer));
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runSideBySide(argc, argv, summary);
}
