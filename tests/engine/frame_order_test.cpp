// The frame order the game relies on (engine.hpp): clock, trigger contacts, pointer events, Start then
// Update, routines and delayed calls, tweens, animators, frame hooks, deferred destroys, scene load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/animator.hpp"

namespace {

using eng::GameObject;
using Log = std::vector<std::string>;

class Recorder : public eng::Behaviour {
  public:
    Log* log = nullptr;
    std::function<void()> onUpdate;
    void Awake() override {
        bind("ended", [this] { log->push_back("animator end event"); });
        bind("later", [this] { log->push_back("delayed call"); });
    }
    void Start() override { log->push_back("Start"); }
    void Update() override {
        log->push_back("Update");
        if (onUpdate) onUpdate();
    }
    void OnMouseDown() override { log->push_back("OnMouseDown"); }
    void OnTriggerEnter(GameObject&) override { log->push_back("OnTriggerEnter"); }
    eng::Routine step() {
        co_await eng::Wait(0);
        log->push_back("routine");
    }
};

TEST(FrameOrder, OneFrameRunsThePhasesInTheDocumentedOrder) {
    eng::Engine engine;
    eng::Headless h(engine);
    Log log;
    double clockSeenByContact = -1;
    engine.registerScene("next", [&](eng::Engine&) {});
    engine.onSceneLoaded([&](const std::string& name) { log.push_back("scene load " + name); });
    engine.addFrameHook([&](double) { log.push_back("frame hook"); });

    // Contact: a trigger already overlapping a solid reports at the first step.
    GameObject& zone = engine.world().create("zone");
    zone.add<eng::BoxCollider>(eng::Vec2{1, 1}, true);
    GameObject& item = engine.world().create("item");
    item.setPosition({0.2f, 0, 0});
    item.add<eng::BoxCollider>(eng::Vec2{1, 1});
    auto& r = item.add<Recorder>();
    r.log = &log;
    r.onUpdate = [&] {
        if (engine.frameCount() == 1) engine.loadScene("next");
    };
    struct ClockProbe : eng::Behaviour {
        double* seen = nullptr;
        void OnTriggerEnter(GameObject&) override { *seen = eng::Time::time(); }
    };
    zone.add<ClockProbe>().seen = &clockSeenByContact;

    // Pointer: a press queued for the first frame, on the item (drawn on top of the zone).
    engine.input().push({eng::PointerEvent::Kind::Down, engine.camera().worldToScreen({0.6f, 0})});
    // Routine and delayed call due in the first frame.
    r.StartCoroutine(r.step());
    r.Invoke("later", 0);
    // Tween of no duration: finishes in the first frame's tween phase.
    eng::Tween::Move(item).x(3).time(0).onComplete([&] { log.push_back("tween complete"); });
    // Animator whose clip is over at once.
    eng::AnimationClip clip;
    clip.length = 0;
    clip.endEvent = "ended";
    item.add<eng::Animator>(std::vector<eng::AnimationClip>{clip});

    h.frameOf(0.25);
    EXPECT_EQ(log, (Log{"OnTriggerEnter", "OnMouseDown", "Start", "Update", "routine", "delayed call",
                        "tween complete", "animator end event", "frame hook", "scene load next"}));
    EXPECT_DOUBLE_EQ(clockSeenByContact, 0.25);  // the clock advances first
}

TEST(FrameOrder, UpdateSeesTheTweenOfTheLastFrameAndTheRoutineSeesThisUpdate) {
    eng::Engine engine;
    eng::Headless h(engine);
    GameObject& o = engine.world().create("o");
    struct Watch : eng::Behaviour {
        std::vector<float> seenInUpdate, seenInRoutine;
        void Update() override {
            seenInUpdate.push_back(gameObject().position().x);
            gameObject().setPosition({gameObject().position().x, 1, 0});
        }
        eng::Routine r() {
            for (;;) {
                co_await eng::NextFrame();
                seenInRoutine.push_back(gameObject().position().y);
            }
        }
    };
    auto& w = o.add<Watch>();
    w.StartCoroutine(w.r());
    eng::Tween::Move(o).x(1).time(2.0f / 60.0f).ease(eng::Ease::linear);
    h.frames(3);
    // Frame 1 captures the tween (no advance), frame 2 moves it half way, frame 3 to the end; each
    // Update sees where the previous frame's tween phase left the object.
    ASSERT_EQ(w.seenInUpdate.size(), 3u);
    EXPECT_FLOAT_EQ(w.seenInUpdate[0], 0.0f);
    EXPECT_FLOAT_EQ(w.seenInUpdate[1], 0.0f);
    EXPECT_NEAR(w.seenInUpdate[2], 0.5f, 1e-5);
    EXPECT_EQ(w.seenInRoutine, (std::vector<float>{1, 1, 1}));
}

TEST(FrameOrder, DestroyedObjectIsGoneAtOnceAndFreedAtTheFrameEnd) {
    eng::Engine engine;
    eng::Headless h(engine);
    GameObject& o = engine.world().create("o");
    eng::ObjectId id = o.id();
    bool lookedUp = true;
    struct Destroyer : eng::Behaviour {
        bool* lookedUp = nullptr;
        void Update() override {
            eng::Destroy(eng::Find("o"));
            *lookedUp = eng::Find("o") != nullptr;
        }
    };
    engine.world().create("d").add<Destroyer>().lookedUp = &lookedUp;
    h.frames(1);
    EXPECT_FALSE(lookedUp);
    EXPECT_EQ(engine.world().resolve(id), nullptr);
    // The slot is reused by a new object, which gets a new generation: the old id stays stale.
    GameObject& again = engine.world().create("again");
    EXPECT_EQ(again.id().index, id.index);
    EXPECT_NE(again.id(), id);
    EXPECT_EQ(engine.world().resolve(id), nullptr);
}

}  // namespace
