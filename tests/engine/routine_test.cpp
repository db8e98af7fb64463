// Routine timing and lifetime: waits that add up exactly at any frame rate, frame waits, routines that
// end with their owner, starts by name, delayed calls, and routines that destroy their own object.
#include "engine/routine/routine.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "platform/device/log.hpp"

namespace {

using eng::GameObject;
using eng::Routine;

// Counts when a routine's frame is destroyed (the routine returned or was killed).
struct Guard {
    int* count;
    ~Guard() {
        if (count) ++*count;
    }
};

// What a Stepper saw, kept outside it so that tests can read it after the Stepper is destroyed.
struct Record {
    std::vector<double> times;          // the clock at each step
    std::vector<std::uint64_t> frames;  // the frame number at each step
    int framesDestroyed = 0;            // routine frames freed (returned or killed)
};

class Stepper : public eng::Behaviour {
  public:
    explicit Stepper(Record* r) : rec(r) {}
    Record* rec;

    void mark() {
        rec->times.push_back(eng::Time::time());
        rec->frames.push_back(eng::Engine::current().frameCount());
    }
    Routine waits(std::vector<double> seconds) {
        Guard g{&rec->framesDestroyed};
        for (double s : seconds) {
            co_await eng::Wait(s);
            mark();
        }
    }
    Routine frameWaits(int n) {
        Guard g{&rec->framesDestroyed};
        for (int i = 0; i < n; ++i) {
            co_await eng::NextFrame();
            mark();
        }
    }
    Routine forever(double step) {
        Guard g{&rec->framesDestroyed};
        for (;;) {
            co_await eng::Wait(step);
            mark();
        }
    }
};

struct RoutineFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    Record rec;

    Stepper& stepper(const char* name = "stepper", GameObject* parent = nullptr) {
        return engine.world().create(name, parent).add<Stepper>(&rec);
    }
};

// ---------------------------------------------------------------- wait timing

struct RateCase {
    const char* name;
    std::vector<double> frameTimes;  // repeated cyclically
    std::vector<double> waits;
};

class RoutineWaits : public RoutineFixture, public ::testing::WithParamInterface<RateCase> {};

// Each step runs at the first frame whose clock is at or past the sum of the waits so far: the waits
// are measured from each other's targets, not from the late frame that ended them.
TEST_P(RoutineWaits, AddUpExactly) {
    const RateCase& c = GetParam();
    Stepper& s = stepper();
    s.StartCoroutine(s.waits(c.waits));
    std::vector<double> frameStart;  // clock before each frame, by frame number
    double total = 0;
    for (double w : c.waits) total += w;
    for (std::size_t i = 0; engine.time() < total + 0.2; ++i) {
        frameStart.push_back(engine.time());
        h.frameOf(c.frameTimes[i % c.frameTimes.size()]);
    }
    ASSERT_EQ(rec.times.size(), c.waits.size());
    double target = 0;
    for (std::size_t k = 0; k < c.waits.size(); ++k) {
        target += c.waits[k];
        std::uint64_t f = rec.frames[k];
        double before = frameStart[f - 1];
        EXPECT_GE(rec.times[k], target - 1e-9) << "step " << k << " ran early";
        EXPECT_LT(before, target - 1e-9) << "step " << k << " ran a frame late (target " << target << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, RoutineWaits,
    ::testing::Values(RateCase{"Sixty", {1.0 / 60}, {0.5, 0.5, 0.5, 0.5, 1.0, 2.0, 0.1, 0.1, 0.1}},
                      RateCase{"Thirty", {1.0 / 30}, {0.2, 0.4, 1.0 / 30, 2.0, 3.0}},
                      RateCase{
                          "Irregular", {0.010, 0.033, 0.017, 0.050, 0.021}, {0.5, 0.25, 0.25, 1.0, 0.07}},
                      // A frame longer than several waits runs those steps in that frame, in order.
                      RateCase{"LongFrames", {0.35}, {0.1, 0.1, 0.1, 0.5, 0.05}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineFixture, SixtyFramesPerSecondGivesTheExpectedFrames) {
    Stepper& s = stepper();
    s.StartCoroutine(s.waits({0.5, 0.5, 1.0, 2.0, 1.0 / 60}));
    h.frames(300);
    EXPECT_EQ(rec.frames, (std::vector<std::uint64_t>{30, 60, 120, 240, 241}));
}

TEST_F(RoutineFixture, StartingRunsUpToTheFirstWaitAtOnce) {
    struct Early : eng::Behaviour {
        int before = 0, after = 0;
        Routine r() {
            ++before;
            co_await eng::Wait(0.1);
            ++after;
        }
    };
    auto& b = engine.world().create("o").add<Early>();
    b.StartCoroutine(b.r());
    EXPECT_EQ(b.before, 1);
    EXPECT_EQ(b.after, 0);
    h.run(0.2);
    EXPECT_EQ(b.after, 1);
}

TEST_F(RoutineFixture, FrameWaitsResumeOnEachFollowingFrame) {
    Stepper& s = stepper();
    h.frames(4);
    s.StartCoroutine(s.frameWaits(3));
    h.frames(5);
    EXPECT_EQ(rec.frames, (std::vector<std::uint64_t>{5, 6, 7}));
}

TEST_F(RoutineFixture, FrameWaitStartedInsideAFrameResumesTheNextFrame) {
    struct Starter : Stepper {
        using Stepper::Stepper;
        void Start() override { StartCoroutine(frameWaits(2)); }
    };
    engine.world().create("o").add<Starter>(&rec);
    h.frames(1);  // Start runs in frame 1
    h.frames(3);
    EXPECT_EQ(rec.frames, (std::vector<std::uint64_t>{2, 3}));
}

// ---------------------------------------------------------------- routines end with their owner

struct EndCase {
    const char* name;
    void (*act)(GameObject& parent, GameObject& self, Stepper& s);
    bool endsRoutines;
    bool destroys;  // the Stepper is gone afterwards
};

class RoutineEnd : public RoutineFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEnd, WithTheOwner) {
    const EndCase& c = GetParam();
    GameObject& parent = engine.world().create("parent");
    Stepper& s = stepper("self", &parent);
    s.StartCoroutine(s.forever(0.1));
    h.run(0.35);
    ASSERT_EQ(rec.times.size(), 3u);
    c.act(parent, s.gameObject(), s);
    h.run(0.5);
    if (c.endsRoutines) {
        EXPECT_EQ(rec.framesDestroyed, 1) << "the routine's frame was not freed";
        EXPECT_EQ(engine.routines().running(), 0u);
        if (!c.destroys) {
            EXPECT_EQ(rec.times.size(), 3u);
            // Coming back does not bring them back.
            s.gameObject().SetActive(true);
            parent.SetActive(true);
            s.setEnabled(true);
            h.run(0.5);
            EXPECT_EQ(rec.times.size(), 3u);
        }
    } else {
        EXPECT_EQ(rec.times.size(), 8u);
        EXPECT_EQ(rec.framesDestroyed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, RoutineEnd,
    ::testing::Values(
        EndCase{"ObjectDestroyed", [](GameObject&, GameObject& self, Stepper&) { eng::Destroy(&self); }, true,
                true},
        EndCase{"ParentDestroyed", [](GameObject& parent, GameObject&, Stepper&) { eng::Destroy(&parent); },
                true, true},
        EndCase{"BehaviourDestroyed", [](GameObject&, GameObject&, Stepper& s) { eng::Destroy(&s); }, true,
                true},
        EndCase{"ObjectDeactivated", [](GameObject&, GameObject& self, Stepper&) { self.SetActive(false); },
                true, false},
        EndCase{"ParentDeactivated",
                [](GameObject& parent, GameObject&, Stepper&) { parent.SetActive(false); }, true, false},
        // A disabled behaviour's routines run on, but deactivating its object still ends them.
        EndCase{"DisabledThenDeactivated",
                [](GameObject&, GameObject& self, Stepper& s) {
                    s.setEnabled(false);
                    self.SetActive(false);
                },
                true, false},
        EndCase{"StopAllCoroutines", [](GameObject&, GameObject&, Stepper& s) { s.StopAllCoroutines(); },
                true, false},
        EndCase{"BehaviourDisabledOnly", [](GameObject&, GameObject&, Stepper& s) { s.setEnabled(false); },
                false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineFixture, StopCoroutineEndsOnlyThatRoutine) {
    Stepper& s = stepper();
    eng::RoutineId a = s.StartCoroutine(s.forever(0.1));
    s.StartCoroutine(s.frameWaits(1000));
    h.run(0.25);
    s.StopCoroutine(a);
    h.frames(1);
    EXPECT_EQ(engine.routines().running(s), 1u);
    EXPECT_EQ(rec.framesDestroyed, 1);
}

TEST_F(RoutineFixture, AnInactiveObjectStartsNoRoutine) {
    GameObject& o = engine.world().create("o", nullptr, false);
    Stepper& s = o.add<Stepper>(&rec);
    EXPECT_EQ(s.StartCoroutine(s.waits({0.1})), 0u);
    h.run(0.5);
    EXPECT_TRUE(rec.times.empty());
}

// ---------------------------------------------------------------- start by name

class Named : public eng::Behaviour {
  public:
    int revealed = 0;
    void Awake() override {
        bindRoutine("reveal", [this] { return reveal(); });
    }
    Routine reveal() {
        co_await eng::Wait(0.25);
        ++revealed;
    }
};

TEST_F(RoutineFixture, StartByName) {
    auto& n = engine.world().create("o").add<Named>();
    EXPECT_NE(n.StartCoroutine("reveal"), 0u);
    EXPECT_TRUE(n.call("reveal"));  // a named call (a button's target) starts it too
    h.run(0.3);
    EXPECT_EQ(n.revealed, 2);
}

TEST_F(RoutineFixture, StartByUnknownNameLogsAndStartsNothing) {
    auto& n = engine.world().create("panel").add<Named>();
    platform::Log::capture(true);
    EXPECT_EQ(n.StartCoroutine("hide"), 0u);
    EXPECT_EQ(platform::Log::take(), (std::vector<std::string>{"no routine named hide on panel"}));
    platform::Log::capture(false);
    EXPECT_EQ(engine.routines().running(), 0u);
}

// ---------------------------------------------------------------- delayed calls

// Records the frame of each "ping" in a list outside it (it may be destroyed before the test reads it).
class Pinger : public eng::Behaviour {
  public:
    explicit Pinger(std::vector<std::uint64_t>* p) : pings(p) {}
    std::vector<std::uint64_t>* pings;
    void Awake() override {
        bind("ping", [this] { pings->push_back(eng::Engine::current().frameCount()); });
    }
};

TEST_F(RoutineFixture, InvokeRunsTheOperationWhenDue) {
    std::vector<std::uint64_t> pings;
    auto& p = engine.world().create("o").add<Pinger>(&pings);
    p.Invoke("ping", 0.5);
    p.Invoke("ping", 2.0);
    EXPECT_TRUE(p.IsInvoking("ping"));
    EXPECT_FALSE(p.IsInvoking("pong"));
    h.frames(200);
    EXPECT_EQ(pings, (std::vector<std::uint64_t>{30, 120}));
    EXPECT_FALSE(p.IsInvoking("ping"));
}

TEST_F(RoutineFixture, InvokeOfZeroSecondsRunsInTheNextRoutinePhase) {
    std::vector<std::uint64_t> pings;
    auto& p = engine.world().create("o").add<Pinger>(&pings);
    h.frames(2);
    p.Invoke("ping", 0);
    h.frames(2);
    EXPECT_EQ(pings, (std::vector<std::uint64_t>{3}));
}

struct InvokeEndCase {
    const char* name;
    void (*act)(Pinger& p);
};

class InvokeEnd : public RoutineFixture, public ::testing::WithParamInterface<InvokeEndCase> {};

TEST_P(InvokeEnd, NothingRuns) {
    std::vector<std::uint64_t> pings;
    auto& p = engine.world().create("o").add<Pinger>(&pings);
    p.Invoke("ping", 0.5);
    h.run(0.2);
    GetParam().act(p);
    h.run(1.0);
    EXPECT_TRUE(pings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, InvokeEnd,
    ::testing::Values(InvokeEndCase{"Cancelled", [](Pinger& p) { p.CancelInvoke(); }},
                      InvokeEndCase{"BehaviourDestroyed", [](Pinger& p) { eng::Destroy(&p); }},
                      InvokeEndCase{"ObjectDestroyed", [](Pinger& p) { eng::Destroy(&p.gameObject()); }},
                      // A call asked of a behaviour already destroyed this frame is dropped.
                      InvokeEndCase{"InvokedAfterDestroy",
                                    [](Pinger& p) {
                                        eng::Destroy(&p.gameObject());
                                        p.Invoke("ping", 0.1);
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineFixture, UnknownDelayedOperationIsHarmless) {
    std::vector<std::uint64_t> pings;
    auto& p = engine.world().create("o").add<Pinger>(&pings);
    p.Invoke("missing", 0.1);
    h.run(0.5);
    EXPECT_TRUE(pings.empty());
}

// ---------------------------------------------------------------- routines that destroy things

class SelfDestruct : public eng::Behaviour {
  public:
    int* after = nullptr;
    int* frameFreed = nullptr;
    Routine run() {
        Guard g{frameFreed};
        co_await eng::Wait(0.1);
        eng::Destroy(&gameObject());
        // The rest of this step still runs; the object's memory lives until the frame ends.
        gameObject().name = "gone";
        co_await eng::Wait(0.1);
        ++*after;  // never reached
    }
};

TEST_F(RoutineFixture, RoutineThatDestroysItsOwnObjectMidStepIsSafe) {
    int after = 0;
    int freed = 0;
    auto& s = engine.world().create("o").add<SelfDestruct>();
    s.after = &after;
    s.frameFreed = &freed;
    s.StartCoroutine(s.run());
    h.run(0.5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(engine.world().findIncludingInactive("o"), nullptr);
    EXPECT_EQ(engine.routines().running(), 0u);
}

// A routine whose step starts another routine that destroys the first one's object: the first routine is
// still in the middle of its step and must not be freed under it.
class Killer : public eng::Behaviour {
  public:
    GameObject* target = nullptr;
    Routine kill() {
        eng::Destroy(target);
        co_await eng::Wait(1.0);
    }
};

class Victim : public eng::Behaviour {
  public:
    Killer* killer = nullptr;
    int* continued = nullptr;
    int* frameFreed = nullptr;
    Routine run() {
        Guard g{frameFreed};
        co_await eng::Wait(0.1);
        killer->StartCoroutine(killer->kill());
        ++*continued;  // the rest of this step runs on a live frame
        co_await eng::Wait(0.1);
        ++*continued;  // never reached
    }
};

TEST_F(RoutineFixture, RoutineWhoseObjectIsDestroyedByARoutineItStartedIsSafe) {
    int freed = 0;
    int continued = 0;
    auto& v = engine.world().create("victim").add<Victim>();
    auto& k = engine.world().create("killer").add<Killer>();
    v.killer = &k;
    v.continued = &continued;
    v.frameFreed = &freed;
    k.target = &v.gameObject();
    v.StartCoroutine(v.run());
    h.run(0.5);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(engine.routines().running(), 1u);  // the killer's own routine
}

TEST_F(RoutineFixture, RoutineStoppingItselfFinishesItsStep) {
    struct Quitter : eng::Behaviour {
        int steps = 0;
        Routine run() {
            co_await eng::Wait(0.1);
            StopAllCoroutines();
            ++steps;
            co_await eng::Wait(0.1);
            ++steps;
        }
    };
    auto& q = engine.world().create("o").add<Quitter>();
    q.StartCoroutine(q.run());
    h.run(0.5);
    EXPECT_EQ(q.steps, 1);
    EXPECT_EQ(engine.routines().running(), 0u);
}

TEST_F(RoutineFixture, RoutineDestroyingAnotherOwnerEndsThatOwnersRoutines) {
    Stepper& other = stepper("other");
    other.StartCoroutine(other.forever(0.05));
    struct Destroyer : eng::Behaviour {
        GameObject* target = nullptr;
        Routine run() {
            co_await eng::Wait(0.2);
            eng::Destroy(target);
        }
    };
    auto& d = engine.world().create("d").add<Destroyer>();
    d.target = &other.gameObject();
    d.StartCoroutine(d.run());
    h.run(0.19);
    EXPECT_EQ(rec.framesDestroyed, 0);
    h.run(0.3);
    EXPECT_EQ(rec.framesDestroyed, 1);
    EXPECT_EQ(rec.times.size(), 4u);  // 0.05 .. 0.2: due in the same frame, the earlier started runs first
    EXPECT_EQ(engine.routines().running(), 0u);
}

TEST(RoutineShutdown, EngineShutdownFreesRunningRoutines) {
    Record rec;
    {
        eng::Engine engine;
        eng::Headless h(engine);
        auto& s = engine.world().create("o").add<Stepper>(&rec);
        s.StartCoroutine(s.forever(0.1));
        s.StartCoroutine(s.frameWaits(100));
        h.run(0.3);
        EXPECT_EQ(rec.framesDestroyed, 0);
    }
    EXPECT_EQ(rec.framesDestroyed, 2);
}

}  // namespace
