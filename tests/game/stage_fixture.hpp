// One stage scene for script tests, headless: every scene of the game registered (a stand-in loading
// screen where the build has none), the game state and the stage number as at start-up, log lines
// captured; and the reads of scene state that the stage tests share.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace gametest {

// What the menu does with its music, and no more: it brings a "bgsound" and, once running, keeps it
// across loads (for tests of the stages that hand the music on).
class KeepMusic : public eng::Behaviour {
  public:
    void Start() override { eng::DontDestroyOnLoad(&gameObject()); }
};

inline void buildMenuWithMusic(eng::Engine& e) {
    eng::GameObject& music = e.world().create("bgsound");
    music.add<eng::AudioSource>("music", true, true);
    music.add<KeepMusic>();
}

// How many live objects of that name there are, active or not.
inline int objectsNamed(const eng::Engine& e, const std::string& name) {
    int n = 0;
    for (eng::GameObject* o : e.world().objects())
        if (!o->destroyed() && o->name == name) ++n;
    return n;
}

// What a test reads off a scene object.
struct StageReads {
    static bool colliderOn(const eng::GameObject& o) {
        auto* c = o.get<eng::BoxCollider>();
        return c && c->enabled();
    }
    static bool shown(const eng::GameObject& o) {
        auto* s = o.get<eng::SpriteRenderer>();
        return s && s->enabled();
    }
    static bool animating(const eng::GameObject* o) {
        auto* a = o ? o->get<eng::Animator>() : nullptr;
        return a && a->enabled();
    }
    static bool animating(const eng::GameObject& o) { return animating(&o); }
    // The middle of the object's collider, where a finger presses it.
    static eng::Vec2 centre(const eng::GameObject& o) {
        eng::Rect r = o.get<eng::BoxCollider>()->worldBounds();
        return {(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f};
    }
};

class Stage : public ::testing::Test, public StageReads {
  protected:
    explicit Stage(std::string scene) : scene_(std::move(scene)) {}

    void SetUp() override {
        GameManager::resetForTests();
        LoadingScene::SceneNumber = 0;
        platform::Log::capture(true);
        platform::Log::take();
        scenes::registerAll(engine);
        if (!engine.hasScene("LoadingScene")) engine.registerScene("LoadingScene", [](eng::Engine&) {});
    }
    void TearDown() override { platform::Log::capture(false); }
    // A scene that does nothing in place of the game's one of that name (the loading screen, so that the
    // stage's next button leads nowhere further; the menu).
    void standIn(const std::string& scene) {
        engine.registerScene(scene, [](eng::Engine&) {});
    }

    // Loads the stage and runs the frame in which it starts.
    void open() {
        engine.loadSceneNow(scene_);
        h.frames(1);
    }
    // An active object by name, or null.
    eng::GameObject* find(const std::string& name) { return engine.world().find(name); }
    // An active object by name; the test fails (and stops) when there is none.
    eng::GameObject& obj(const std::string& name) {
        eng::GameObject* o = engine.world().find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) throw std::runtime_error("no " + name);
        return *o;
    }
    // Runs the game until its clock reads `t` (nothing when it is past it).
    void runTo(double t) {
        if (t > engine.time()) h.run(t - engine.time());
    }

    eng::Engine engine;
    eng::Headless h{engine};

  private:
    std::string scene_;
};

}  // namespace gametest
