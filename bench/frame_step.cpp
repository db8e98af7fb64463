// Frame cost of the engine, headless, and of its trigger broad phase alone.
//
// BM_FrameStep: a busy synthetic scene, far beyond any of the game's: 1,000 sprites with box colliders
// (one in ten a trigger), 300 running tweens, 100 routines, and one trigger object dragged back and
// forth across the others through eng::Headless (so every frame has pointer events, drag steps and
// contact enters and exits). One iteration is one frame; the time per iteration is the cost per frame.
//
// BM_BroadPhase/N: N boxes moving inside the 15 x 10 view, every one a trigger (the worst case), each
// iteration moving them all and running the contact step. Compare BM_Box2dSensors/N where Box2D is
// installed: the same boxes as Box2D sensors (moved by velocity, kept awake).
//
// Build and run with the release preset; see bench/README.md for the figures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"

#if __has_include(<box2d/box2d.h>) && defined(DRESSMAKER_BENCH_BOX2D)
#include <box2d/box2d.h>
#define HAVE_BOX2D 1
#endif

namespace {

constexpr float kHalfW = 7.5f;
constexpr float kHalfH = 5.0f;

// Wanders: every so often moves its object a little, sometimes waiting a frame instead of a time.
class Wanderer : public eng::Behaviour {
  public:
    eng::Routine wander(int seed) {
        for (int i = seed;; ++i) {
            if (i % 5 == 0)
                co_await eng::NextFrame();
            else
                co_await eng::Wait(0.05 + 0.01 * (i % 30));
            eng::Vec3 p = gameObject().position();
            float dx = (i % 2 == 0) ? 0.05f : -0.05f;
            gameObject().setPosition({p.x + dx, p.y, p.z});
        }
    }
    void Start() override { StartCoroutine(wander(static_cast<int>(gameObject().id().index))); }
};

class Follow : public eng::Behaviour {
  public:
    int contacts = 0;
    void OnMouseDrag() override {
        eng::Vec2 p = eng::Engine::current().pointerWorld();
        gameObject().setPosition({p.x, p.y, 0});
    }
    void OnTriggerEnter(eng::GameObject&) override { ++contacts; }
};

struct BusyScene {
    eng::Engine engine;
    eng::Headless h{engine};
    Follow* follow = nullptr;
    int frame = 0;

    BusyScene() {
        engine.random().seed(7);
        auto& w = engine.world();
        for (int i = 0; i < 1000; ++i) {
            eng::GameObject& o = w.create("sprite" + std::to_string(i));
            float x = static_cast<float>(engine.random().Range(-700, 700)) / 100.0f;
            float y = static_cast<float>(engine.random().Range(-450, 450)) / 100.0f;
            o.setPosition({x, y, 0});
            o.add<eng::SpriteRenderer>(eng::Sprite{"dot", {0.3f, 0.3f}}, i % 7);
            o.add<eng::BoxCollider>(eng::Vec2{0.3f, 0.3f}, i % 10 == 0);
            if (i < 300) {
                switch (i % 3) {
                    case 0:
                        eng::Tween::Move(o)
                            .y(-y)
                            .time(1.0f + 0.01f * static_cast<float>(i))
                            .loop(eng::LoopType::pingPong);
                        break;
                    case 1:
                        eng::Tween::RotateBy(o).z(1).time(2).loop(eng::LoopType::loop);
                        break;
                    default:
                        eng::Tween::Scale(o)
                            .x(1.5f)
                            .y(1.5f)
                            .time(0.7f)
                            .ease(eng::Ease::easeInOutBounce)
                            .loop(eng::LoopType::pingPong);
                }
            }
            if (i >= 300 && i < 400) o.add<Wanderer>();
        }
        eng::GameObject& dragged = w.create("dragged");
        dragged.setPosition({-7, 0, 0});
        dragged.add<eng::SpriteRenderer>(eng::Sprite{"hand", {1, 1}}, 100);
        dragged.add<eng::BoxCollider>(eng::Vec2{1, 1}, true);
        follow = &dragged.add<Follow>();
        h.frames(2);
        h.press({-7, 0});
    }

    // One frame: the pointer sweeps from left to right and back over 240 frames.
    void step() {
        float phase = static_cast<float>(frame++ % 240) / 240.0f;
        float x = -7.0f + 14.0f * (phase < 0.5f ? phase * 2.0f : 2.0f - phase * 2.0f);
        float y = 4.0f * std::sin(phase * 6.2831853f);
        h.moveTo({x, y});
    }
};

void BM_FrameStep(benchmark::State& state) {
    BusyScene scene;
    for (int i = 0; i < 60; ++i) scene.step();  // warm up: buffers grown, routines under way
    int contactsBefore = scene.follow->contacts;
    for (auto _ : state) scene.step();
    state.counters["tweens"] = static_cast<double>(scene.engine.tweens().count());
    state.counters["routines"] = static_cast<double>(scene.engine.routines().running());
    state.counters["drag_enters_per_frame"] =
        benchmark::Counter(static_cast<double>(scene.follow->contacts - contactsBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["contact_pairs"] = static_cast<double>(scene.engine.physics().contactCount());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- broad phase alone

constexpr float kBoxSize = 0.2f;

// Turns a box back at the edge of the view (only when heading out, so it never sticks there).
void bounce(float position, float& velocity, float half) {
    if ((position > half - kBoxSize && velocity > 0) || (position < -half + kBoxSize && velocity < 0))
        velocity = -velocity;
}

struct MovingBoxes {
    eng::World world;
    eng::Physics physics;
    std::vector<eng::GameObject*> objects;
    std::vector<eng::Vec2> velocity;

    explicit MovingBoxes(int n) {
        eng::Random rnd(11);
        for (int i = 0; i < n; ++i) {
            eng::GameObject& o = world.create("box");
            o.setPosition({static_cast<float>(rnd.Range(-740, 740)) / 100.0f,
                           static_cast<float>(rnd.Range(-490, 490)) / 100.0f, 0});
            o.add<eng::BoxCollider>(eng::Vec2{kBoxSize, kBoxSize}, true);
            objects.push_back(&o);
            velocity.push_back({static_cast<float>(rnd.Range(-100, 100)) / 100.0f,
                                static_cast<float>(rnd.Range(-100, 100)) / 100.0f});
        }
    }
    void move(float dt) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            eng::Vec3 p = objects[i]->position();
            eng::Vec2& v = velocity[i];
            p.x += v.x * dt;
            p.y += v.y * dt;
            bounce(p.x, v.x, kHalfW);
            bounce(p.y, v.y, kHalfH);
            objects[i]->setPosition(p);
        }
    }
};

void BM_BroadPhase(benchmark::State& state) {
    MovingBoxes boxes(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) {
        boxes.move(1.0f / 60.0f);
        boxes.physics.step(boxes.world);
    }
    for (auto _ : state) {
        boxes.move(1.0f / 60.0f);
        boxes.physics.step(boxes.world);
    }
    state.counters["pairs"] = static_cast<double>(boxes.physics.contactCount());
}
BENCHMARK(BM_BroadPhase)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_BroadPhaseMoveOnly(benchmark::State& state) {
    MovingBoxes boxes(static_cast<int>(state.range(0)));
    for (auto _ : state) boxes.move(1.0f / 60.0f);
}
BENCHMARK(BM_BroadPhaseMoveOnly)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

#ifdef HAVE_BOX2D
// The same boxes in Box2D 2.4 as sensor fixtures. Box2D reports sensor contacts only when a body is
// dynamic, so the bodies are dynamic without gravity, moved by their velocities and kept awake.
void BM_Box2dSensors(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, 0.0f));
    eng::Random rnd(11);
    const int n = static_cast<int>(state.range(0));
    std::vector<b2Body*> bodies;
    for (int i = 0; i < n; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(rnd.Range(-740, 740)) / 100.0f,
                         static_cast<float>(rnd.Range(-490, 490)) / 100.0f);
        def.linearVelocity.Set(static_cast<float>(rnd.Range(-100, 100)) / 100.0f,
                               static_cast<float>(rnd.Range(-100, 100)) / 100.0f);
        def.allowSleep = false;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(kBoxSize / 2, kBoxSize / 2);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = true;
        fd.density = 1.0f;
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    auto turnBack = [&] {
        for (b2Body* b : bodies) {
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            bounce(p.x, v.x, kHalfW);
            bounce(p.y, v.y, kHalfH);
            b->SetLinearVelocity(v);
        }
    };
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f, 1, 1);
    for (auto _ : state) {
        turnBack();
        world.Step(1.0f / 60.0f, 1, 1);
    }
    state.counters["contacts"] = static_cast<double>(world.GetContactCount());
}
BENCHMARK(BM_Box2dSensors)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
