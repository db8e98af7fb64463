// Scene loads and the behaviour lifecycle: kept objects survive loads and the rest go, lookups see only
// active objects, a background load replaces the scene one frame later, and every behaviour gets
// Awake, OnEnable and Start before its first Update (an object created inactive when first activated).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "platform/device/log.hpp"
#include "tests/engine/probe.hpp"

namespace {

using eng::GameObject;
using enginetest::CallLog;
using enginetest::matching;
using enginetest::Probe;

// Runs a headless engine through scene loads, lookups, activation, destruction, reparenting and
// previews, and checks the outcome largely through one shared call log. Scene builders attach a
// Probe to the objects under test, and a Probe appends entries such as "a.Start" to that log, so
// an expected order of calls becomes a plain comparison of lists. A test builds or registers its
// objects, steps the engine with h.frames, then reads the log or looks objects up. Entries pile up
// until a test clears them, which is why some tests empty the log once their setup is done.
struct SceneFixture : ::testing::Test {
    eng::Engine engine;
    // Has to stay below engine: it is constructed from it, and members are initialised in the
    // order they are declared.
    eng::Headless h{engine};
    CallLog log;

    // Takes the engine as an argument instead of using the member, because a preview runs its
    // builder with an engine of its own. Returns the object so that the caller can parent, switch
    // off or destroy it.
    GameObject& probed(eng::Engine& e, const char* name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = e.world().create(name, parent, active);
        o.add<Probe>(&log);
        return o;
    }
    // Log entries of one kind of call, in order.
    CallLog calls(const std::string& handler) const { return matching(log, "." + handler); }
};

// ---------------------------------------------------------------- loads

struct KeptFixture : SceneFixture {
    // The two frames give selfKept an Update, and with it its mark, before a test loads "second".
    // Clearing the log afterwards leaves just what the test itself causes.
    void SetUp() override {
        engine.registerScene("first", [this](eng::Engine& e) {
            GameObject& keeper = probed(e, "keeper");
            probed(e, "keeperChild", &keeper);
            // The child gets no mark of its own, so it has to survive through its parent.
            eng::DontDestroyOnLoad(&keeper);  // marked by the builder
            GameObject& plain = probed(e, "plain");
            probed(e, "plainChild", &plain);
            // Marked by its own script, the usual way.
            GameObject& selfKept = e.world().create("selfKept");
            selfKept.add<Probe>(&log).onUpdate = [](Probe& p) { eng::DontDestroyOnLoad(&p.gameObject()); };
        });
        engine.registerScene("second", [this](eng::Engine& e) { probed(e, "newcomer"); });
        engine.loadSceneNow("first");
        h.frames(2);
        log.clear();
    }
};

TEST_F(KeptFixture, KeptObjectsSurviveAndTheOthersGo) {
    engine.loadSceneNow("second");
    for (const char* name : {"keeper", "keeperChild", "selfKept", "newcomer"})
        EXPECT_NE(engine.world().find(name), nullptr) << name;
    for (const char* name : {"plain", "plainChild"})
        EXPECT_EQ(engine.world().findIncludingInactive(name), nullptr);
    // The child goes before its parent, and no kept object may show up in this list.
    EXPECT_EQ(calls("OnDestroy"), (CallLog{"plainChild.OnDestroy", "plain.OnDestroy"}));
    // The kept ones are not woken again; the newcomer is.
    EXPECT_EQ(calls("Awake"), (CallLog{"newcomer.Awake"}));
    EXPECT_EQ(engine.activeScene(), "second");
}

// The tween lasts 1 s and starts before the load, so the 1.1 s run after it is enough to bring x
// to 3, provided the load does not drop the tween. The keeper pointer is used across the load,
// which is valid just because the object is kept.
TEST_F(KeptFixture, KeptObjectsKeepRunning) {
    GameObject* keeper = engine.world().find("keeper");
    eng::Tween::Move(*keeper).x(3).time(1).ease(eng::Ease::linear);
    h.frames(1);
    engine.loadSceneNow("second");
    h.run(1.1);
    EXPECT_FLOAT_EQ(keeper->position().x, 3.0f);
    EXPECT_FALSE(calls("Update").empty());
    // One frame before the load, then every frame alongside the newcomer.
    EXPECT_EQ(matching(log, "keeper.Update").size(), matching(log, "newcomer.Update").size() + 1);
}

// The mark is set while the builder still runs, before the object's Awake. It must not cost the
// object its wake-up: the log has to hold the full sequence, each call once.
TEST(SceneLifecycle, BuilderMarkedKeptObjectWakes) {
    eng::Engine engine;
    eng::Headless h(engine);
    CallLog log;
    engine.registerScene("s", [&](eng::Engine& e) {
        GameObject& o = e.world().create("manager");
        o.add<Probe>(&log);
        eng::DontDestroyOnLoad(&o);
    });
    engine.loadSceneNow("s");
    h.frames(1);
    EXPECT_EQ(log, (CallLog{"manager.Awake", "manager.OnEnable", "manager.Start", "manager.Update"}));
}

// Both kinds of load must refuse an unregistered name with one log line each. The frame is stepped
// so that the deferred load has had its turn before the log, the objects and the active scene are
// checked.
TEST_F(SceneFixture, UnknownSceneLogsAndKeepsTheOpenOne) {
    engine.registerScene("s", [this](eng::Engine& e) { probed(e, "a"); });
    engine.loadSceneNow("s");
    // Capturing is switched through a static call, so it is not tied to this test's engine and has
    // to be turned off again at the end.
    platform::Log::capture(true);
    engine.loadSceneNow("nowhere");
    engine.loadScene("nowhere");
    h.frames(1);
    EXPECT_EQ(platform::Log::take(),
              (std::vector<std::string>{"no scene named nowhere", "no scene named nowhere"}));
    platform::Log::capture(false);
    EXPECT_NE(engine.world().find("a"), nullptr);
    EXPECT_EQ(engine.activeScene(), "s");
}

// A script asks for a load in its Update of frame `askAt`; records the frame the new scene appears in.
struct LoadTiming : SceneFixture {
    // Stays 0 until the builder of "new" runs. The first stepped frame counts as 1, so a value of
    // 3 means the scene was built during the third step.
    std::uint64_t builtAt = 0;
    void SetUp() override {
        engine.registerScene("old", [this](eng::Engine& e) { probed(e, "old"); });
        engine.registerScene("new", [this](eng::Engine& e) {
            builtAt = e.frameCount();
            probed(e, "new");
        });
        engine.loadSceneNow("old");
    }
    // Replaces the onUpdate hook of the probe on "old", which must therefore exist: SetUp's load
    // has to come first. The hook runs in every Update but acts in the one frame asked for. Since
    // ask is a plain function pointer, callers pass lambdas without captures and get the engine as
    // an argument.
    void askIn(std::uint64_t frame, void (*ask)(eng::Engine&)) {
        engine.world().find("old")->get<Probe>()->onUpdate = [this, frame, ask](Probe&) {
            if (engine.frameCount() == frame) ask(engine);
        };
    }
};

// The request comes from an Update in frame 3, and builtAt shows the swap happening in that same
// frame. sceneAwaitsStart is true from a load until the next frame has been stepped, both for a
// load made between frames and for one carried out at the end of a frame.
TEST_F(LoadTiming, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    EXPECT_TRUE(engine.sceneAwaitsStart()) << "loaded at once, no step yet";
    askIn(3, [](eng::Engine& e) { e.loadScene("new"); });
    h.frames(1);
    EXPECT_FALSE(engine.sceneAwaitsStart());
    h.frames(2);
    EXPECT_EQ(builtAt, 3u);
    EXPECT_EQ(engine.world().find("old"), nullptr);
    EXPECT_TRUE(matching(log, "new.Start").empty());  // its Start comes in the next frame
    EXPECT_TRUE(engine.sceneAwaitsStart());
    h.frames(1);
    EXPECT_EQ(matching(log, "new."), (CallLog{"new.Awake", "new.OnEnable", "new.Start", "new.Update"}));
    EXPECT_FALSE(engine.sceneAwaitsStart());
}

// Asked for in frame 3, built in frame 4. In between, the old scene stays whole with the load
// pending, and its object gets a fourth Update that loadScene would not have given it.
TEST_F(LoadTiming, BackgroundLoadReplacesTheSceneOneFrameLater) {
    askIn(3, [](eng::Engine& e) { e.loadSceneAsync("new"); });
    h.frames(3);
    EXPECT_NE(engine.world().find("old"), nullptr);
    EXPECT_TRUE(engine.loadPending());
    EXPECT_EQ(matching(log, "old.Update").size(), 3u);
    h.frames(1);
    EXPECT_EQ(builtAt, 4u);
    EXPECT_EQ(matching(log, "old.Update").size(), 4u);  // the old scene ran its last frame
    EXPECT_EQ(engine.world().find("old"), nullptr);
    EXPECT_NE(engine.world().find("new"), nullptr);
    EXPECT_FALSE(engine.loadPending());
}

// Both requests are made in frame 2, the background one last. builtAt shows that the plain load
// was carried out in that frame. The three further frames would give a surviving background
// request time to bring "old" back, which must not happen.
TEST_F(LoadTiming, LoadAtOnceWinsOverABackgroundLoad) {
    askIn(2, [](eng::Engine& e) {
        e.loadScene("new");
        e.loadSceneAsync("old");
    });
    h.frames(2);
    EXPECT_EQ(builtAt, 2u);
    h.frames(3);
    EXPECT_NE(engine.world().find("new"), nullptr);
}

// Three more frames run after the swap in frame 2, yet these two calls must remain the last
// entries. The ASSERT protects the indexing: with fewer than two entries, size() - 2 would wrap
// round to a huge number.
TEST_F(LoadTiming, ObjectsOfTheOldSceneGetDisableAndDestroyAndNothingAfter) {
    askIn(2, [](eng::Engine& e) { e.loadScene("new"); });
    h.frames(5);
    CallLog old = matching(log, "old.");
    ASSERT_GE(old.size(), 2u);
    EXPECT_EQ(old[old.size() - 2], "old.OnDisable");
    EXPECT_EQ(old.back(), "old.OnDestroy");
}

// ---------------------------------------------------------------- lookups

struct LookupCase {
    // Also serves as the test's name suffix, so it must be unique and made of characters that
    // gtest accepts there.
    const char* name;
    const char* query;
    // True sends the query to FindWithTag, false to Find.
    bool byTag;
    bool found;
};

class SceneLookup : public SceneFixture, public ::testing::WithParamInterface<LookupCase> {};

// One scene holds an object for each way of being hidden: created inactive, switched off later,
// active under an inactive parent, and destroyed. Tags differ from names by their "t-", so a query
// by name cannot succeed through a tag or the other way round.
TEST_P(SceneLookup, FindsOnlyActiveObjects) {
    const LookupCase& c = GetParam();
    engine.registerScene("s", [](eng::Engine& e) {
        auto& w = e.world();
        w.create("active").tag = "t-active";
        w.create("inactive", nullptr, false).tag = "t-inactive";
        GameObject& off = w.create("offParent");
        off.SetActive(false);
        w.create("underInactive", &off).tag = "t-under";
        GameObject& gone = w.create("destroyed");
        gone.tag = "t-destroyed";
        // Destroyed while the scene is still being built. No frame is stepped before the queries,
        // so lookups have to miss it straight away.
        eng::Destroy(&gone);
        GameObject& kept = w.create("kept");
        kept.tag = "t-kept";
        eng::DontDestroyOnLoad(&kept);
    });
    engine.registerScene("other", [](eng::Engine&) {});
    engine.loadSceneNow("s");
    // Just the kept cases move on to the empty scene, to prove that the object is still found
    // after a load. Doing so for the rest would remove "active" and break its cases.
    if (std::string(c.query).find("kept") != std::string::npos) engine.loadSceneNow("other");
    GameObject* o = c.byTag ? eng::FindWithTag(c.query) : eng::Find(c.query);
    EXPECT_EQ(o != nullptr, c.found);
    if (!c.byTag) return;
    // The collecting and the visiting lookups by tag skip the same objects.
    std::vector<GameObject*> visited;
    engine.world().forEachWithTag(c.query, [&](GameObject& g) { visited.push_back(&g); });
    EXPECT_EQ(visited, engine.world().findAllWithTag(c.query));
    // Each tag is given to one object, so a hit means exactly one visit.
    EXPECT_EQ(visited.size(), c.found ? 1u : 0u);
}

// Every active object with the tag, in creation order, whatever its parent; none that merely shares a
// prefix of the tag.
TEST_F(SceneFixture, ForEachWithTagVisitsTheActiveOnesInCreationOrder) {
    // Of the five objects, "off" drops out for being inactive and "prefix" for its tag "keys",
    // which leaves three.
    auto& w = engine.world();
    GameObject& first = w.create("first");
    first.tag = "key";
    w.create("off", nullptr, false).tag = "key";
    w.create("prefix").tag = "keys";
    GameObject& child = w.create("child", &first);
    child.tag = "key";
    GameObject& last = w.create("last");
    last.tag = "key";
    std::vector<GameObject*> visited;
    w.forEachWithTag("key", [&](GameObject& g) { visited.push_back(&g); });
    EXPECT_EQ(visited, (std::vector<GameObject*>{&first, &child, &last}));
    EXPECT_EQ(w.findAllWithTag("key"), visited);
}

// offParent carries no tag, so it is tried by name alone.
INSTANTIATE_TEST_SUITE_P(Lookups, SceneLookup,
                         ::testing::Values(LookupCase{"ActiveByName", "active", false, true},
                                           LookupCase{"ActiveByTag", "t-active", true, true},
                                           LookupCase{"InactiveByName", "inactive", false, false},
                                           LookupCase{"InactiveByTag", "t-inactive", true, false},
                                           LookupCase{"InactiveParentByName", "offParent", false, false},
                                           LookupCase{"UnderInactiveByName", "underInactive", false, false},
                                           LookupCase{"UnderInactiveByTag", "t-under", true, false},
                                           LookupCase{"DestroyedByName", "destroyed", false, false},
                                           LookupCase{"DestroyedByTag", "t-destroyed", true, false},
                                           LookupCase{"KeptAfterALoadByName", "kept", false, true},
                                           LookupCase{"KeptAfterALoadByTag", "t-kept", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Creation order decides, not the order of activation: once switched on, off is returned ahead of
// on, although on was active first.
TEST_F(SceneFixture, FindObjectOfTypeSkipsInactiveObjects) {
    struct Marker : eng::Behaviour {};
    GameObject& off = engine.world().create("off", nullptr, false);
    off.add<Marker>();
    EXPECT_EQ(eng::FindObjectOfType<Marker>(), nullptr);
    GameObject& on = engine.world().create("on");
    Marker& m = on.add<Marker>();
    EXPECT_EQ(eng::FindObjectOfType<Marker>(), &m);
    off.SetActive(true);
    EXPECT_EQ(eng::FindObjectOfType<Marker>(), off.get<Marker>());  // the earlier object comes first
}

// No frame is stepped between the switches, so lookups must follow SetActive at once.
TEST_F(SceneFixture, LookupFollowsActivation) {
    GameObject& o = engine.world().create("thing");
    EXPECT_EQ(eng::Find("thing"), &o);
    o.SetActive(false);
    EXPECT_EQ(eng::Find("thing"), nullptr);
    EXPECT_EQ(engine.world().findIncludingInactive("thing"), &o);
    o.SetActive(true);
    EXPECT_EQ(eng::Find("thing"), &o);
}

// ---------------------------------------------------------------- lifecycle order

TEST_F(SceneFixture, SceneLoadWakesEverythingBeforeAnyStartAndStartsBeforeUpdates) {
    engine.registerScene("s", [this](eng::Engine& e) {
        GameObject& a = probed(e, "a");
        probed(e, "a1", &a);
        probed(e, "b");
    });
    engine.loadSceneNow("s");
    // The load alone, without a frame, gives each object its Awake directly followed by its
    // OnEnable, parent before child.
    EXPECT_EQ(log, (CallLog{"a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable", "b.Awake", "b.OnEnable"}));
    log.clear();
    h.frames(2);
    // The first frame runs all three Starts before any Update; the second adds updates only.
    EXPECT_EQ(log, (CallLog{"a.Start", "a1.Start", "b.Start", "a.Update", "a1.Update", "b.Update", "a.Update",
                            "a1.Update", "b.Update"}));
}

TEST_F(SceneFixture, LookupsInAwakeSeeTheWholeScene) {
    bool sawLater = false;
    engine.registerScene("s", [&](eng::Engine& e) {
        struct Looker : eng::Behaviour {
            bool* saw = nullptr;
            void Awake() override { *saw = eng::Find("later") != nullptr; }
        };
        // Relies on Awake being held back until the builder is done. If add woke the object at
        // once, saw would still be null when Awake writes through it, and "later" would not exist
        // yet.
        e.world().create("first").add<Looker>().saw = &sawLater;
        e.world().create("later");
    });
    engine.loadSceneNow("s");
    EXPECT_TRUE(sawLater);
}

TEST_F(SceneFixture, ObjectCreatedInactiveWakesOnFirstActivation) {
    engine.registerScene("s", [this](eng::Engine& e) {
        probed(e, "sleeper", nullptr, false);
        GameObject& parent = e.world().create("parent", nullptr, false);
        probed(e, "child", &parent);  // active itself, under an inactive parent
    });
    engine.loadSceneNow("s");
    h.frames(3);
    EXPECT_TRUE(log.empty());

    // A plain find would return null here, because the object is inactive. Awake and OnEnable then
    // come from within SetActive itself, while Start waits for the next frame.
    GameObject* sleeper = engine.world().findIncludingInactive("sleeper");
    sleeper->SetActive(true);
    EXPECT_EQ(log, (CallLog{"sleeper.Awake", "sleeper.OnEnable"}));
    h.frames(1);
    EXPECT_EQ(matching(log, "sleeper."),
              (CallLog{"sleeper.Awake", "sleeper.OnEnable", "sleeper.Start", "sleeper.Update"}));

    // Off and on again: disable and enable, but never a second Awake or Start.
    sleeper->SetActive(false);
    // A whole frame passes while the object is off, and the list below holds no Update for it.
    h.frames(1);
    sleeper->SetActive(true);
    h.frames(1);
    EXPECT_EQ(matching(log, "sleeper."),
              (CallLog{"sleeper.Awake", "sleeper.OnEnable", "sleeper.Start", "sleeper.Update",
                       "sleeper.OnDisable", "sleeper.OnEnable", "sleeper.Update"}));

    // The child was never switched itself; turning on its parent has to wake it.
    engine.world().findIncludingInactive("parent")->SetActive(true);
    h.frames(1);
    EXPECT_EQ(matching(log, "child."),
              (CallLog{"child.Awake", "child.OnEnable", "child.Start", "child.Update"}));
}

// Start must not get lost when the object is switched off before any frame has run. It waits
// through the two idle frames and comes once, after the second OnEnable, while Awake is not
// repeated.
TEST_F(SceneFixture, DeactivatedBeforeItsFirstFrameStartsWhenActivatedAgain) {
    GameObject& o = probed(engine, "o");
    o.SetActive(false);
    h.frames(2);
    EXPECT_TRUE(matching(log, "Start").empty());
    o.SetActive(true);
    h.frames(1);
    EXPECT_EQ(log, (CallLog{"o.Awake", "o.OnEnable", "o.OnDisable", "o.OnEnable", "o.Start", "o.Update"}));
}

// The object is created inactive so that the probe can be disabled before anything wakes it.
// Activation then gives Awake without OnEnable; enabling calls OnEnable at once and leaves Start
// to the next frame.
TEST_F(SceneFixture, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
    GameObject& o = engine.world().create("o", nullptr, false);
    Probe& p = o.add<Probe>(&log);
    p.setEnabled(false);
    o.SetActive(true);
    h.frames(2);
    EXPECT_EQ(log, (CallLog{"o.Awake"}));
    p.setEnabled(true);
    EXPECT_EQ(log, (CallLog{"o.Awake", "o.OnEnable"}));
    h.frames(1);
    EXPECT_EQ(log, (CallLog{"o.Awake", "o.OnEnable", "o.Start", "o.Update"}));
    p.setEnabled(false);
    h.frames(2);
    EXPECT_EQ(log.back(), "o.OnDisable");
}

TEST_F(SceneFixture, BehaviourAddedDuringUpdateStartsTheNextFrame) {
    GameObject& host = probed(engine, "host");
    // The count is already 1 when the hook first runs, and the test on it stops a further probe
    // being added each frame. The new one logs under its own label, which keeps its entries apart
    // from those of the host on the same object.
    host.get<Probe>()->onUpdate = [this](Probe& p) {
        if (p.updates == 1) p.gameObject().add<Probe>(&log, "added");
    };
    h.frames(1);
    EXPECT_EQ(matching(log, "added."), (CallLog{"added.Awake", "added.OnEnable"}));
    h.frames(1);
    EXPECT_EQ(matching(log, "added."),
              (CallLog{"added.Awake", "added.OnEnable", "added.Start", "added.Update"}));
}

TEST_F(SceneFixture, DestroyedBehaviourGetsNoFurtherCalls) {
    GameObject& a = probed(engine, "a");
    probed(engine, "b");
    // From the second frame on, Find returns null here, so the test also relies on Destroy
    // accepting null.
    a.get<Probe>()->onUpdate = [](Probe&) { eng::Destroy(eng::Find("b")); };
    h.frames(3);
    // a updates first and destroys b before b's turn in the very first frame.
    EXPECT_EQ(matching(log, "b."),
              (CallLog{"b.Awake", "b.OnEnable", "b.Start", "b.OnDisable", "b.OnDestroy"}));
}

// The object asks for its own destruction while its Awake is still running, where freeing it at
// once would leave the method with a dangling this. Two frames later it must be gone even from the
// lookup that includes inactive objects.
TEST_F(SceneFixture, DestroyInOwnAwakeIsSafe) {
    struct Quick : eng::Behaviour {
        void Awake() override { eng::Destroy(&gameObject()); }
    };
    engine.world().create("q").add<Quick>();
    h.frames(2);
    EXPECT_EQ(engine.world().findIncludingInactive("q"), nullptr);
}

// ---------------------------------------------------------------- transforms across reparenting

struct ParentCase {
    const char* name;
    eng::Vec3 parentAt, parentAngles, parentScale;
};

class SceneReparent : public SceneFixture, public ::testing::WithParamInterface<ParentCase> {};

// World values are set while o is a root and must come out the same under the parent and again
// after detaching. In "Moved", for example, the parent sits at (3, 4), so the local position has
// to become (-1.5, -6) for the world position to stay at (1.5, -2).
TEST_P(SceneReparent, KeepsTheWorldTransform) {
    const ParentCase& c = GetParam();
    GameObject& parent = engine.world().create("parent");
    parent.setLocalPosition(c.parentAt);
    parent.setLocalEulerAngles(c.parentAngles);
    parent.setLocalScale(c.parentScale);
    GameObject& o = engine.world().create("o");
    o.setPosition({1.5f, -2, 3});
    o.setEulerAngles({0, 0, 20});
    o.setLossyScale({2, 3, 1});
    o.setParent(&parent);
    // Allows 1e-4 per component, because the values go through the parent's transform and back in
    // float arithmetic.
    auto near = [](eng::Vec3 a, eng::Vec3 b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
    };
    EXPECT_TRUE(near(o.position(), {1.5f, -2, 3}));
    EXPECT_TRUE(near(o.eulerAngles(), {0, 0, 20}));
    EXPECT_TRUE(near(o.lossyScale(), {2, 3, 1}));
    o.setParent(nullptr);
    EXPECT_TRUE(near(o.position(), {1.5f, -2, 3}));
    EXPECT_TRUE(near(o.eulerAngles(), {0, 0, 20}));
    // Without a parent, local and world scale are the same, so the local one must now hold the
    // world values.
    EXPECT_TRUE(near(o.localScale(), {2, 3, 1}));
}

// The first three cases each change one part of the parent's transform; "All" mixes the three.
INSTANTIATE_TEST_SUITE_P(Parents, SceneReparent,
                         ::testing::Values(ParentCase{"Moved", {3, 4, 1}, {0, 0, 0}, {1, 1, 1}},
                                           ParentCase{"Turned", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}},
                                           ParentCase{"Scaled", {0, 0, 0}, {0, 0, 0}, {2, 0.5f, 1}},
                                           ParentCase{"All", {-2, 1, 0}, {0, 0, -37}, {1.5f, 1.5f, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// setParent alone has to trigger both calls, with no frame in between. o is never switched off
// itself, so leaving the inactive parent brings it back.
TEST_F(SceneFixture, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject& off = engine.world().create("off", nullptr, false);
    GameObject& o = probed(engine, "o");
    h.frames(1);
    o.setParent(&off);
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(log.back(), "o.OnDisable");
    o.setParent(nullptr);
    EXPECT_EQ(log.back(), "o.OnEnable");
}

}  // namespace

// ---------------------------------------------------------------- previews

TEST_F(SceneFixture, APreviewBuildsTheSceneAsideWithoutWakingItOrTouchingTheOpenOne) {
    engine.registerScene("open", [this](eng::Engine& e) { probed(e, "resident"); });
    // Built through the running engine, as the game's builders do, and through the one
    // passed in; one object starts inactive.
    engine.registerScene("next", [this](eng::Engine& e) {
        eng::Engine::current().world().create("made through current").add<Probe>(&log);
        probed(e, "hidden", nullptr, false);
        // The inner call is an argument of the outer one and so finishes first, which puts
        // "parent" ahead of "child" in the expected list.
        probed(e, "child", &probed(e, "parent"));
    });
    engine.loadSceneNow("open");
    h.frames(2);
    log.clear();
    // Taken before the preview, to show below that a preview does not count as a load.
    const std::uint64_t loads = engine.sceneLoads();

    std::vector<std::string> seen;
    // Engine::current() is the preview's engine while this callback runs and must be the fixture's
    // again after it, which is checked further down.
    ASSERT_TRUE(engine.previewScene("next", [&](const eng::World& world) {
        for (const GameObject* o : world.objects()) seen.push_back(o->name);
        EXPECT_EQ(&eng::Engine::current().world(), &world) << "the preview's engine runs its builder";
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"made through current", "hidden", "parent", "child"}));
    // gtest builds the message just when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << "no lifecycle call on a previewed scene: " << log.front();
    EXPECT_EQ(&eng::Engine::current(), &engine);
    EXPECT_EQ(engine.activeScene(), "open");
    EXPECT_EQ(engine.sceneLoads(), loads);
    // The free lookups take no engine, so finding "resident" and missing "parent" also shows that
    // they work on the open scene again.
    ASSERT_NE(eng::Find("resident"), nullptr);
    EXPECT_EQ(eng::Find("parent"), nullptr);
    h.frames(1);
    EXPECT_EQ(calls("Update"), (CallLog{"resident.Update"})) << "the open scene goes on as before";
    // An unknown name must give false without running the callback.
    EXPECT_FALSE(engine.previewScene("nowhere", [](const eng::World&) { ADD_FAILURE(); }));
}
