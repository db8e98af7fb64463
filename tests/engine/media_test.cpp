// Animators and particle systems as the frame steps them: playing, pausing, end events, and components
// that come and go between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/ui/ui.hpp"

namespace {

using eng::GameObject;

// A clip moving its object from x 0 to 10 in one second, calling "done" at the end.
eng::AnimationClip slide(bool loop = false) {
    eng::AnimationClip c;
    c.name = "slide";
    c.length = 1.0f;
    c.loop = loop;
    // Two keys, 0 at 0 s and 10 at 1 s, let the tests read a position as clip time: x 5 means half
    // a second played, x 2.5 a quarter.
    c.tracks.push_back({"", eng::AnimProperty::PosX, {{0.0f, 0.0f}, {1.0f, 10.0f}}});
    // The name has to match the one EndCounter binds in Awake. Several tests play this clip on an
    // object without an EndCounter, so nothing there listens for it.
    c.endEvent = "done";
    return c;
}

// Listens for the end event of an Animator on the same object. The count goes up before `extra`
// runs, so `extra` may destroy the object without losing the count.
class EndCounter : public eng::Behaviour {
  public:
    int ends = 0;
    std::function<void()> extra;
    void Awake() override {
        bind("done", [this] {
            ++ends;
            // Calling an empty std::function throws, and the tests that need just the count leave
            // `extra` unset.
            if (extra) extra();
        });
    }
};

struct MediaFixture : ::testing::Test {
    // Declared before `h`, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the driver never outlives its engine. Each test gets a fresh pair.
    eng::Engine engine;
    eng::Headless h{engine};
};

TEST_F(MediaFixture, AnimatorPlaysItsClipAndCallsTheEndEventOnce) {
    GameObject& o = engine.world().create("o");
    auto& counter = o.add<EndCounter>();
    o.add<eng::Animator>(std::vector<eng::AnimationClip>{slide()});
    h.run(0.5);
    // The tolerance covers a step of rounding: at 60 frames per second the clip moves 10/60, about
    // 0.17 units, per frame.
    EXPECT_NEAR(o.localPosition().x, 5.0f, 0.2f);
    h.run(1.0);
    // 1.5 s have run against a clip of 1 s, so this checks that the object rests on the last key
    // and that the extra half second brings no second end event.
    EXPECT_FLOAT_EQ(o.localPosition().x, 10.0f);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_TRUE(o.get<eng::Animator>()->finished());
}

TEST_F(MediaFixture, DisabledAnimatorPausesAndResumes) {
    GameObject& o = engine.world().create("o");
    auto& anim = o.add<eng::Animator>(std::vector<eng::AnimationClip>{slide()});
    h.run(0.5);
    anim.setEnabled(false);
    float paused = o.localPosition().x;
    h.run(1.0);
    // An exact comparison is right here: a paused animator must not write a new position at all,
    // not even a nearly equal one.
    EXPECT_EQ(o.localPosition().x, paused);
    anim.setEnabled(true);
    h.run(1.0);
    EXPECT_FLOAT_EQ(o.localPosition().x, 10.0f);
}

TEST_F(MediaFixture, AnimatorOfAnInactiveObjectDoesNotAdvance) {
    GameObject& o = engine.world().create("o");
    o.add<eng::Animator>(std::vector<eng::AnimationClip>{slide()});
    h.run(0.25);
    o.SetActive(false);
    float paused = o.localPosition().x;
    h.run(1.0);
    EXPECT_EQ(o.localPosition().x, paused);
}

TEST_F(MediaFixture, AnimatorAddedAfterTheFirstFramesIsStepped) {
    // These frames run with no animator in the world, so the one added below has to be picked up
    // by an engine that is already stepping.
    h.frames(5);
    GameObject& o = engine.world().create("late");
    o.add<eng::Animator>(std::vector<eng::AnimationClip>{slide()});
    h.run(1.5);
    EXPECT_FLOAT_EQ(o.localPosition().x, 10.0f);
}

// The end event runs while the engine is stepping its animators, and here it both adds an animator
// and destroys the one being stepped. A loop holding plain iterators or references into a growing
// list would break on this.
TEST_F(MediaFixture, EndEventThatCreatesAnotherAnimatorIsSafe) {
    GameObject& o = engine.world().create("o");
    auto& counter = o.add<EndCounter>();
    GameObject* second = nullptr;
    counter.extra = [&] {
        second = &engine.world().create("second");
        second->add<eng::Animator>(std::vector<eng::AnimationClip>{slide()});
        eng::Destroy(&o);  // and the first one goes
    };
    o.add<eng::Animator>(std::vector<eng::AnimationClip>{slide()});
    h.run(1.1);
    ASSERT_NE(second, nullptr);
    // The second clip started late in the previous run, so it needs its own full second, plus some
    // margin, to reach x 10.
    h.run(1.1);
    EXPECT_FLOAT_EQ(second->localPosition().x, 10.0f);
}

TEST_F(MediaFixture, AnimatorOfADestroyedObjectCallsNoEndEvent) {
    int ends = 0;
    GameObject& o = engine.world().create("o");
    // The tally is a local variable because the EndCounter is freed along with its object and
    // can't be read after the destroy.
    o.add<EndCounter>().extra = [&] { ++ends; };
    o.add<eng::Animator>(std::vector<eng::AnimationClip>{slide()});
    h.run(0.5);
    eng::Destroy(&o);
    h.run(1.0);
    EXPECT_EQ(ends, 0);
}

TEST_F(MediaFixture, LoopingClipWrapsWithItsLeftover) {
    GameObject& o = engine.world().create("o");
    auto& counter = o.add<EndCounter>();
    o.add<eng::Animator>(std::vector<eng::AnimationClip>{slide(true)});
    // Two hand-sized frames make the sum exact. Time past the end has to carry over: 1.25 - 1.0
    // leaves 0.25 s, hence x 2.5, where a restart from zero would give 0.
    h.frameOf(0.5);
    h.frameOf(0.75);  // 1.25 s: a quarter into the second round
    EXPECT_NEAR(o.localPosition().x, 2.5f, 1e-4);
    EXPECT_EQ(counter.ends, 0);
}

// ---------------------------------------------------------------- particles

eng::ParticleDef burstOnly(int burst) {
    eng::ParticleDef d;
    // With no steady emission the particle count is the burst alone, which lets the tests compare
    // exact numbers.
    d.rate = 0;
    d.burst = burst;
    d.lifetime = 1.0f;
    return d;
}

TEST_F(MediaFixture, ParticleBurstLivesAndFades) {
    GameObject& o = engine.world().create("o");
    auto& ps = o.add<eng::ParticleSystem>(burstOnly(6));
    ps.Play();
    h.frames(1);
    EXPECT_EQ(ps.particles().size(), 6u);
    h.run(2.0);  // lifetimes are 0.75 to 1.25 s
    EXPECT_TRUE(ps.particles().empty());
}

TEST_F(MediaFixture, ParticlesEmitAtTheirRateUntilStopped) {
    GameObject& o = engine.world().create("o");
    eng::ParticleDef d;
    d.rate = 30;
    // Longer than the two seconds the test runs, so no particle dies and the count equals the
    // number emitted: 30 per second for 1 s, give or take one at the frame edges.
    d.lifetime = 10;
    auto& ps = o.add<eng::ParticleSystem>(d);
    ps.Play();
    h.run(1.0);
    EXPECT_NEAR(static_cast<double>(ps.particles().size()), 30.0, 1.0);
    ps.Stop();
    std::size_t atStop = ps.particles().size();
    h.run(1.0);
    EXPECT_EQ(ps.particles().size(), atStop);
}

TEST_F(MediaFixture, ParticlesOfAnInactiveObjectDoNotEmit) {
    GameObject& o = engine.world().create("o");
    auto& ps = o.add<eng::ParticleSystem>(burstOnly(4));
    o.SetActive(false);
    // Play on an inactive object isn't lost. The burst waits, and all four particles appear in the
    // first frame after the object is active again.
    ps.Play();
    h.frames(3);
    EXPECT_TRUE(ps.particles().empty());
    o.SetActive(true);
    h.frames(1);
    EXPECT_EQ(ps.particles().size(), 4u);
}

TEST_F(MediaFixture, ParticlesAreRepeatableForASeed) {
    auto run = [] {
        // Each run builds its own engine, hiding the fixture's, so both start from the same seed
        // with nothing drawn from the generator yet. Ten frames are about 0.17 s, well below the
        // shortest lifetime, so all eight positions get compared.
        eng::Engine engine;
        engine.random().seed(5);
        eng::Headless h(engine);
        auto& ps = engine.world().create("o").add<eng::ParticleSystem>(burstOnly(8));
        ps.Play();
        h.frames(10);
        std::vector<float> xs;
        for (const auto& p : ps.particles()) xs.push_back(p.position.x);
        return xs;
    };
    EXPECT_EQ(run(), run());
}

// ---------------------------------------------------------------- sound sources

struct AudioFixture : MediaFixture {
    eng::RecordingAudioDevice device;
    void SetUp() override { engine.setAudio(&device); }
    int plays() const {
        return static_cast<int>(
            std::count_if(device.events.begin(), device.events.end(), [](const auto& e) { return e.play; }));
    }
    // The device keeps plays and stops in one list, so whatever isn't a play counts as a stop.
    // Both counts are running totals over the whole test.
    int stops() const { return static_cast<int>(device.events.size()) - plays(); }
};

TEST_F(AudioFixture, PlayOnAwakeStartsWithTheSceneAndStopsWhenTheObjectGoesInactive) {
    engine.registerScene(
        "s", [](eng::Engine& e) { e.world().create("music").add<eng::AudioSource>("theme", true, true); });
    engine.loadSceneNow("s");
    GameObject* music = engine.world().find("music");
    auto* src = music->get<eng::AudioSource>();
    // No frame has run yet: loading the scene is enough to start the sound. The checks below
    // likewise expect SetActive and Destroy to take effect at once.
    EXPECT_EQ(plays(), 1);
    EXPECT_TRUE(src->isPlaying());
    music->SetActive(false);
    EXPECT_EQ(stops(), 1);
    EXPECT_FALSE(src->isPlaying());
    music->SetActive(true);  // woken again: plays again
    EXPECT_EQ(plays(), 2);
    eng::Destroy(music);
    EXPECT_EQ(stops(), 2);
}

TEST_F(AudioFixture, SourceUnderADeactivatedParentIsSilenced) {
    GameObject& parent = engine.world().create("parent");
    // The child's own active flag is never touched, so the stop has to come from the change in its
    // parent.
    auto& src = engine.world().create("child", &parent).add<eng::AudioSource>("loop", true);
    src.Play();
    parent.SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(stops(), 1);
}

TEST_F(AudioFixture, OneShotCountsAsPlayingForItsLength) {
    auto& src = engine.world().create("o").add<eng::AudioSource>("click");
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    // Without a known length the source falls back on this constant, and the extra 0.1 s takes the
    // clock safely past it.
    h.run(eng::kUnknownClipLength + 0.1);  // the recording device knows no lengths
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.playCount(), 1);
}

// ---------------------------------------------------------------- filled images

TEST(UIImageFill, FillAmountStaysWithinZeroAndOne) {
    // The infinite and NaN rows matter most: ordered comparisons with NaN are false, so two plain
    // range checks would let it through, while the image must end up at 0.
    eng::UIImage image;
    const struct {
        float in;
        float out;
    } cases[] = {{0.3f, 0.3f},
                 {0.0f, 0.0f},
                 {1.0f, 1.0f},
                 {-0.5f, 0.0f},
                 {1.5f, 1.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f},
                 {-std::numeric_limits<float>::infinity(), 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        image.setFillAmount(c.in);
        EXPECT_EQ(image.fillAmount(), c.out) << "set to " << c.in;
    }
}

}  // namespace
