// The script verbs on one small scene, and the lookups that log a miss once per scene and name.
#include "engine/core/verbs.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/physics/physics.hpp"
#include "platform/device/log.hpp"

namespace {

using eng::GameObject;

// "full" carries every component a verb acts on, all in the opposite state to what the verbs set;
// "bare" carries none.
struct VerbScene : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};

    void SetUp() override {
        platform::Log::capture(true);
        for (const char* scene : {"one", "two"})
            engine.registerScene(scene, [](eng::Engine& e) {
                GameObject& full = e.world().create("full");
                full.tag = "kit";
                full.add<eng::SpriteRenderer>(eng::Sprite{"a"}).setEnabled(false);
                full.add<eng::BoxCollider>(eng::Vec2{1, 1}).setEnabled(false);
                full.add<eng::Animator>().setEnabled(false);
                full.add<eng::AudioSource>("clip");
                full.add<eng::ParticleSystem>();
                e.world().create("bare");
            });
        engine.loadSceneNow("one");
        platform::Log::take();
    }
    void TearDown() override { platform::Log::capture(false); }
    GameObject& full() { return *engine.world().find("full"); }
};

TEST_F(VerbScene, EachVerbActsOnItsComponentByNameOrByObjectAndLeavesOthersAlone) {
    struct Case {
        const char* verb;
        std::function<void(eng::Target)> act;
        std::function<bool(GameObject&)> done;
    };
    const Case cases[] = {
        {"ShowSprite", [](eng::Target t) { eng::ShowSprite(t, true); },
         [](GameObject& o) { return o.get<eng::SpriteRenderer>()->enabled(); }},
        {"SetSprite",
         [](eng::Target t) {
             eng::SetSprite(t, eng::Sprite{"b", {2, 3}});
         },
         [](GameObject& o) {
             return o.get<eng::SpriteRenderer>()->sprite == eng::Sprite{"b", {2, 3}};
         }},
        {"EnableCollider", [](eng::Target t) { eng::EnableCollider(t); },
         [](GameObject& o) { return o.get<eng::BoxCollider>()->enabled(); }},
        {"EnableAnimator", [](eng::Target t) { eng::EnableAnimator(t); },
         [](GameObject& o) { return o.get<eng::Animator>()->enabled(); }},
        {"PlaySound", [](eng::Target t) { eng::PlaySound(t); },
         [](GameObject& o) { return o.get<eng::AudioSource>()->playCount() == 1; }},
        {"PlayParticles", [](eng::Target t) { eng::PlayParticles(t); },
         [](GameObject& o) { return o.get<eng::ParticleSystem>()->isPlaying(); }},
        {"HintPulse", [](eng::Target t) { eng::HintPulse(t); },
         [](GameObject& o) { return eng::Tween::IsTweening(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        for (int way = 0; way < 3; ++way) {
            engine.loadSceneNow("one");
            GameObject& o = full();
            ASSERT_FALSE(c.done(o));
            if (way == 0) c.act("full");
            if (way == 1) c.act(&o);
            if (way == 2) c.act(o);
            EXPECT_TRUE(c.done(o)) << "way " << way;
            // Nothing to act on: nothing happens, and nothing breaks.
            c.act("bare");
            c.act(engine.world().find("bare"));
            c.act(static_cast<GameObject*>(nullptr));
        }
    }
}

TEST_F(VerbScene, TheOppositeVerbsUndoAndTheSpriteQueryReadsTheShownFlag) {
    GameObject& o = full();
    EXPECT_FALSE(eng::SpriteShown("full"));
    eng::ShowSprite(o);
    EXPECT_TRUE(eng::SpriteShown(&o));
    eng::ShowSprite("full", false);
    EXPECT_FALSE(eng::SpriteShown(o));
    EXPECT_FALSE(eng::SpriteShown("bare"));

    eng::EnableCollider(o);
    eng::EnableCollider(o, false);
    EXPECT_FALSE(o.get<eng::BoxCollider>()->enabled());
    eng::EnableAnimator(o);
    eng::EnableAnimator("full", false);
    EXPECT_FALSE(o.get<eng::Animator>()->enabled());
    eng::PlayParticles(o);
    eng::StopParticles("full");
    EXPECT_FALSE(o.get<eng::ParticleSystem>()->isPlaying());
    eng::PlaySound(o);
    EXPECT_TRUE(o.get<eng::AudioSource>()->isPlaying());
    eng::StopSound("full");
    EXPECT_FALSE(o.get<eng::AudioSource>()->isPlaying());

    // By name SetActive can put an object away; bringing it back needs the object itself.
    eng::SetActive("full", false);
    EXPECT_FALSE(o.activeSelf());
    eng::SetActive("full", true);
    EXPECT_FALSE(o.activeSelf());
    eng::SetActive(o, true);
    EXPECT_TRUE(o.activeSelf());
}

// A list set on a script is read by index: an index outside it is no entry, and a picture from outside the
// list leaves the sprite as the scene made it.
TEST_F(VerbScene, ListEntriesByIndexAndPicturesFromAList) {
    const std::vector<eng::Sprite> pictures = {{"p0"}, {"p1"}};
    GameObject& o = full();
    const std::vector<GameObject*> objects = {nullptr, &o};
    EXPECT_EQ(eng::Entry(objects, 1), &o);
    EXPECT_EQ(eng::Entry(objects, 0), nullptr);
    for (int outside : {-1, 2, 1000}) {
        EXPECT_EQ(eng::Entry(objects, outside), nullptr) << outside;
        EXPECT_EQ(eng::Entry(pictures, outside), nullptr) << outside;
        eng::SetSprite(o, pictures, outside);
        EXPECT_EQ(o.get<eng::SpriteRenderer>()->sprite.image, "a") << outside;
    }
    EXPECT_EQ(eng::Entry(pictures, 1)->image, "p1");
    eng::SetSprite("full", pictures, 1);
    EXPECT_EQ(o.get<eng::SpriteRenderer>()->sprite.image, "p1");
}

// The hint pulse throbs between the object's size and 1.1 times it, at speed 1 (0.1414 s a leg, the length
// of the change (0.1, 0.1)), and keeps going until the object's tweens are stopped.
TEST_F(VerbScene, TheHintPulseThrobsToOnePointOneAndBackUntilStopped) {
    GameObject& o = full();
    eng::HintPulse(o);
    h.frames(1);  // the tween captures its start
    h.run(0.1414);
    EXPECT_NEAR(o.localScale().x, 1.1f, 2e-3f);
    EXPECT_NEAR(o.localScale().y, 1.1f, 2e-3f);
    h.run(0.1414);
    EXPECT_NEAR(o.localScale().x, 1.0f, 2e-3f);
    h.run(5.0);
    EXPECT_TRUE(eng::Tween::IsTweening(o));
    eng::Tween::StopAll(o);
    EXPECT_FALSE(eng::Tween::IsTweening(o));

    GameObject& other = engine.world().create("other");
    eng::HintPulse(other, 1.5f, 5.0f);
    h.frames(1);
    h.run(0.1414);  // a leg: 0.5 * sqrt(2) / 5 s
    EXPECT_NEAR(other.localScale().x, 1.5f, 1e-2f);
}

TEST_F(VerbScene, ALookupThatMissesIsLoggedOncePerSceneAndNameAndTheQuietOneNever) {
#ifdef NDEBUG
    GTEST_SKIP() << "lookup misses are logged in debug builds only";
#endif
    EXPECT_EQ(eng::Find("full"), &full());
    EXPECT_EQ(eng::TryFind("nothing"), nullptr);
    EXPECT_EQ(eng::TryFindWithTag("nothing"), nullptr);
    EXPECT_TRUE(platform::Log::take().empty()) << "a hit or a quiet lookup says nothing";

    EXPECT_EQ(eng::Find("nothing"), nullptr);
    EXPECT_EQ(eng::Find("nothing"), nullptr);
    eng::ShowSprite("nothing");  // a verb by name looks up the same way
    EXPECT_EQ(eng::FindWithTag("nothing"), nullptr);
    EXPECT_EQ(eng::FindWithTag("kit"), &full());
    full().SetActive(false);  // an inactive object is not found: that is a miss too
    EXPECT_EQ(eng::Find("full"), nullptr);
    EXPECT_EQ(platform::Log::take(), (std::vector<std::string>{
                                         "lookup: no active object named 'nothing' in scene 'one'",
                                         "lookup: no active object tagged 'nothing' in scene 'one'",
                                         "lookup: no active object named 'full' in scene 'one'",
                                     }));

    // Another scene logs its own misses once; coming back to the first one logs nothing new.
    engine.loadSceneNow("two");
    eng::Find("nothing");
    eng::Find("nothing");
    engine.loadSceneNow("one");
    eng::Find("nothing");
    eng::FindWithTag("nothing");
    EXPECT_EQ(platform::Log::take(),
              (std::vector<std::string>{"lookup: no active object named 'nothing' in scene 'two'"}));
}

}  // namespace
