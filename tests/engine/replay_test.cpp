#include "engine/backend/headless/replay.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/sprite.hpp"

namespace {

// Follows the pointer while held and jumps to a random spot on release: input and randomness both matter.
class Hopper : public eng::Behaviour {
public:
    void OnMouseDrag() override {
        eng::Vec2 w = eng::Engine::current().pointerWorld();
        gameObject().setPosition({w.x, w.y, 0});
    }
    void OnMouseUp() override {
        auto& r = eng::Engine::current().random();
        gameObject().setPosition({static_cast<float>(r.Range(-5, 5)), static_cast<float>(r.Range(-3, 3)), 0});
        eng::Tween::Scale(gameObject()).x(2).time(0.5f);
    }
};

void buildScene(eng::Engine& e) {
    auto& o = e.world().create("hopper");
    o.add<eng::SpriteRenderer>(eng::Sprite{"x", {1, 1}});
    o.add<eng::BoxCollider>(eng::Vec2{2, 2});
    o.add<Hopper>();
}

std::uint64_t play(eng::Engine& engine, eng::Headless& h) {
    h.press({0, 0});
    h.dragTo({2, 1}, 0.3);
    h.release();
    h.setFrameTime(0.037);
    h.frames(5);
    h.holdBack(true);
    h.frames(2);
    eng::Vec3 p = engine.world().find("hopper")->position();
    h.press({p.x, p.y});
    h.dragTo({-3, -2}, 0.2);
    h.release();
    h.run(1.0);
    return eng::worldHash(engine.world());
}

TEST(Replay, ARecordedSessionReplaysToTheSameWorldFrameForFrame) {
    std::string file;
    std::uint64_t recordedHash = 0;
    {
        eng::Engine engine;
        engine.random().seed(7);
        engine.registerScene("s", buildScene);
        engine.loadSceneNow("s");
        eng::Headless h(engine);
        eng::Recorder rec(7, "s", engine.camera().screenSize);
        h.setRecorder(&rec);
        recordedHash = play(engine, h);
        std::ostringstream out;
        rec.recording().write(out);
        file = out.str();
    }
    std::istringstream in(file);
    std::string error;
    auto rec = eng::Recording::read(in, error);
    ASSERT_TRUE(rec) << error;
    eng::Engine engine;
    engine.random().seed(rec->seed);
    engine.registerScene("s", buildScene);
    engine.loadSceneNow(rec->scene);
    eng::Replayer replay(*rec);
    while (!replay.done()) {
        double dt = replay.beforeStep(engine);
        engine.step(dt);
    }
    EXPECT_EQ(eng::worldHash(engine.world()), recordedHash);
}

TEST(Replay, MalformedFilesAreRefusedWithTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "line 1"},
        {"something else\n", "not a dressmaker replay"},
        {"dressmaker-replay 1\nseed x\n", "line 2: bad seed"},
        {"dressmaker-replay 1\nf 0.01 2\n", "line 2: bad frame"},
        {"dressmaker-replay 1\nf 0.01 0 q 1 2\n", "bad event 'q'"},
        {"dressmaker-replay 1\nf 0.01 0 d 1\n", "bad event position"},
        {"dressmaker-replay 1\nwarp 9\n", "unknown line 'warp'"},
    };
    for (auto [text, expected] : cases) {
        std::istringstream in(text);
        std::string error;
        EXPECT_FALSE(eng::Recording::read(in, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
    }
}

}  // namespace
