// The pressing stage ("5pressingScene") played through its real scene: spraying and ironing the three
// spots, each counting once per phase, the two waits, the fades, and the scene's set-up for every value of
// the order.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/BackButton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/PressingScene.hpp"
#include "game/stages/tailoring/pressingTrigger.hpp"
#include "scenes/scenes.hpp"
#include "tests/game/stage_fixture.hpp"

namespace {

const char* const kSpots[3] = {"water_dots 1", "water_dots 2", "water_dots 3"};

struct Pressing : gametest::Stage {
    Pressing() : Stage("5pressingScene") {}

    eng::GameObject& shower() {
        return obj("shower (" + std::to_string(GameManager::Instance().shower) + ")");
    }
    // Holds the tool and passes its box over the given spots in turn (the press and release included).
    // Returns the time of the frame in which the count last went up, or -1 when it did not.
    double passOver(eng::GameObject& tool, std::initializer_list<int> spots) {
        double counted = -1.0;
        int count = waterDot();
        auto moveTo = [&](eng::Vec2 to, int steps) {
            const eng::Vec2 from = h.pointer();
            for (int i = 1; i <= steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                h.moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
                if (waterDot() > count) count = waterDot(), counted = engine.time();
            }
        };
        h.press(centre(tool));
        for (int spot : spots) {
            const eng::Vec2 at = centre(obj(kSpots[spot]));
            if (spot == 2) {
                // The tools' boxes are big: reach the low spot from below, clear of the others.
                moveTo({h.pointer().x, -3.8f}, 12);
                moveTo({at.x, -3.8f}, 12);
            }
            moveTo(at, 18);
            moveTo(at, 2);
        }
        h.release();
        return counted;
    }
    int waterDot() const { return GameManager::Instance().waterDot; }
};

TEST_F(Pressing, DefaultOrderShowsIron1Cloth5Shower1AndHidesTheSpots) {
    open();
    EXPECT_FLOAT_EQ(engine.camera().aspect, 1.5f);
    EXPECT_EQ(obj("Main_iron").get<eng::SpriteRenderer>()->sprite.image, "iron_big#1");
    EXPECT_EQ(obj("Main_cloth").get<eng::SpriteRenderer>()->sprite.image, "cloth_piece#5");
    for (int k : order::shower.values())
        EXPECT_EQ(engine.world().find("shower (" + std::to_string(k) + ")") != nullptr, k == 1) << k;
    eng::GameObject& bottle = shower();
    EXPECT_NE(bottle.get<Drag>(), nullptr);
    EXPECT_TRUE(eng::Tween::IsTweening(bottle));
    EXPECT_EQ(&eng::FindObjectOfType<PressingScene>()->showrParticle->gameObject().root(), &bottle);
    for (const char* spot : kSpots) {
        EXPECT_FLOAT_EQ(eng::alphaOf(obj(spot)), 0.0f) << spot;
        for (eng::GameObject* drop : obj(spot).children()) EXPECT_FLOAT_EQ(eng::alphaOf(*drop), 0.0f) << spot;
        EXPECT_TRUE(colliderOn(obj(spot))) << spot;
    }
    EXPECT_FALSE(colliderOn(obj("Main_iron")));
    EXPECT_EQ(waterDot(), 0);
    EXPECT_LT(obj("nextButton").position().y, -5.0f);
}

TEST_F(Pressing, SceneHoldsEveryObjectTheStageLooksUpForEveryOrderValue) {
    for (int i = 0; i < order::iron.count(); ++i) {
        GameManager& gm = GameManager::Instance();
        gm.iron = order::iron.cycle(i);
        gm.shower = order::shower.high - i;
        gm.Dress_Color = order::Dress_Color.cycle(i);
        open();
        SCOPED_TRACE("iron " + std::to_string(gm.iron) + ", shower " + std::to_string(gm.shower) +
                     ", cloth " + std::to_string(gm.Dress_Color));
        auto* stage = eng::FindObjectOfType<PressingScene>();
        ASSERT_NE(stage, nullptr);
        // (that the arrays reach the top of their ranges is the scene validator's check)
        ASSERT_EQ(stage->ironSprite.size(), order::iron.slots());
        ASSERT_EQ(stage->clothesSprite.size(), order::Dress_Color.slots());
        ASSERT_EQ(stage->shower.size(), order::shower.slots());
        EXPECT_EQ(obj("Main_iron").get<eng::SpriteRenderer>()->sprite.image,
                  "iron_big#" + std::to_string(gm.iron));
        EXPECT_EQ(obj("Main_cloth").get<eng::SpriteRenderer>()->sprite.image,
                  "cloth_piece#" + std::to_string(gm.Dress_Color));
        eng::GameObject* bottle = stage->shower[static_cast<std::size_t>(gm.shower)];
        ASSERT_NE(bottle, nullptr);
        EXPECT_TRUE(bottle->activeInHierarchy());
        EXPECT_EQ(bottle->tag, "shower");
        EXPECT_TRUE(colliderOn(*bottle));
        ASSERT_NE(bottle->get<eng::Animator>(), nullptr);
        EXPECT_FALSE(bottle->get<eng::Animator>()->enabled());
        EXPECT_EQ(bottle->get<eng::SpriteRenderer>()->sprite.image,
                  "shower_big#" + std::to_string(gm.shower));
        ASSERT_NE(stage->showrParticle, nullptr);
        EXPECT_EQ(stage->showrParticle->gameObject().parent(), bottle);

        eng::GameObject& iron = obj("Main_iron");
        EXPECT_NE(iron.get<Drag>(), nullptr);
        ASSERT_NE(iron.child(0), nullptr);
        EXPECT_NE(iron.child(0)->get<eng::ParticleSystem>(), nullptr);
        for (const char* spot : kSpots) {
            eng::GameObject& s = obj(spot);
            EXPECT_EQ(s.tag, "water") << spot;
            EXPECT_NE(s.get<pressingTrigger>(), nullptr) << spot;
            ASSERT_NE(s.get<eng::BoxCollider>(), nullptr) << spot;
            EXPECT_TRUE(s.get<eng::BoxCollider>()->isTrigger) << spot;
        }
        for (const char* name : {"Main_cloth", "wrinkles", "spray_sound", "iron_sound", "nextButton"})
            EXPECT_NE(engine.world().find(name), nullptr) << name;
        EXPECT_NE(obj("spray_sound").get<eng::AudioSource>(), nullptr);
        EXPECT_NE(obj("iron_sound").get<eng::AudioSource>(), nullptr);
        auto* button = obj("nextButton").get<eng::UIButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->onClick.target, obj("nextButton").id());
        EXPECT_EQ(button->onClick.operation, "OnClickNextButtoN");
        EXPECT_EQ(std::get<int>(button->onClick.argument), 6);
        EXPECT_NE(obj("nextButton").get<nextSceneScript>(), nullptr);
        EXPECT_NE(eng::FindObjectOfType<BackButton>(), nullptr);
    }
}

TEST_F(Pressing, HoldingTheToolsRunsTheirEffects) {
    open();
    eng::GameObject& bottle = shower();
    auto* spray = eng::FindObjectOfType<PressingScene>()->showrParticle;
    h.press(centre(bottle));
    EXPECT_TRUE(bottle.get<eng::Animator>()->enabled());
    EXPECT_TRUE(spray->isPlaying());
    EXPECT_TRUE(obj("spray_sound").get<eng::AudioSource>()->isPlaying());
    h.dragTo({-3.0f, 3.5f}, 0.3);  // the spray moves with the bottle
    EXPECT_NEAR(spray->gameObject().position().x - bottle.position().x, 0.72f * bottle.lossyScale().x, 0.05f);
    h.release();
    EXPECT_FALSE(bottle.get<eng::Animator>()->enabled());
    EXPECT_FALSE(spray->isPlaying());
    EXPECT_FALSE(obj("spray_sound").get<eng::AudioSource>()->isPlaying());
}

TEST_F(Pressing, SprayingASpotTwiceCountsItOnceAndTwoSpotsNeverArmTheIron) {
    open();
    eng::GameObject& bottle = shower();
    const double first = passOver(bottle, {0});
    ASSERT_GT(first, 0.0);
    EXPECT_EQ(waterDot(), 1);
    EXPECT_FALSE(eng::Tween::IsTweening(bottle));  // the pulse ended where it stood
    passOver(bottle, {0, 0});
    EXPECT_EQ(waterDot(), 1);
    // It turns wet over 4 s.
    runTo(first + 4.05);
    EXPECT_FLOAT_EQ(eng::alphaOf(obj(kSpots[0])), 1.0f);
    passOver(bottle, {2});
    EXPECT_EQ(waterDot(), 2);
    h.run(20.0);
    EXPECT_FALSE(colliderOn(obj("Main_iron")));
    EXPECT_TRUE(colliderOn(bottle));
    EXPECT_TRUE(colliderOn(obj(kSpots[1])));
    EXPECT_EQ(waterDot(), 2);
}

TEST_F(Pressing, PhasesRunInOrderWithTheSoakAndCoolWaits) {
    GameManager::Instance().shower = 7;
    GameManager::Instance().iron = 3;
    open();
    eng::GameObject& bottle = shower();
    eng::GameObject& iron = obj("Main_iron");
    // The iron cannot be taken while the cloth is sprayed.
    const eng::Vec3 ironHome = iron.position();
    passOver(iron, {0});
    EXPECT_EQ(iron.position(), ironHome);
    EXPECT_EQ(waterDot(), 0);

    // Spraying, then soaking for 4 s.
    const double sprayed = passOver(bottle, {0, 1, 2});
    ASSERT_GT(sprayed, 0.0);
    EXPECT_EQ(waterDot(), 3);
    for (const char* spot : kSpots) EXPECT_FALSE(colliderOn(obj(spot))) << spot;
    runTo(sprayed + 4.0 - 0.05);
    EXPECT_FALSE(colliderOn(iron));
    EXPECT_TRUE(colliderOn(bottle));
    EXPECT_EQ(waterDot(), 3);
    runTo(sprayed + 4.0 + 0.02);
    EXPECT_TRUE(colliderOn(iron));
    EXPECT_FALSE(colliderOn(bottle));
    EXPECT_TRUE(eng::Tween::IsTweening(iron));  // its pulse
    EXPECT_EQ(waterDot(), 0);
    for (const char* spot : kSpots) EXPECT_TRUE(colliderOn(obj(spot))) << spot;

    // The shower can no longer be taken.
    const eng::Vec3 bottleHome = bottle.position();
    passOver(bottle, {1});
    EXPECT_EQ(bottle.position(), bottleHome);
    EXPECT_EQ(waterDot(), 0);

    // Ironing: the steam and the iron's sound run while it is held.
    h.press(centre(iron));
    EXPECT_TRUE(iron.child(0)->get<eng::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(obj("iron_sound").get<eng::AudioSource>()->isPlaying());
    h.release();
    EXPECT_FALSE(iron.child(0)->get<eng::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(obj("iron_sound").get<eng::AudioSource>()->isPlaying());
    // The wrinkles begin to fade at the first ironed spot; the spot dries over 5 s.
    const double firstIroned = passOver(iron, {1});
    ASSERT_GT(firstIroned, 0.0);
    EXPECT_EQ(waterDot(), 1);
    EXPECT_FALSE(eng::Tween::IsTweening(iron));
    h.frames(10);
    EXPECT_LT(eng::alphaOf(obj("wrinkles")), 1.0f);
    runTo(firstIroned + 5.05);
    EXPECT_FLOAT_EQ(eng::alphaOf(obj(kSpots[1])), 0.0f);
    passOver(iron, {1});
    EXPECT_EQ(waterDot(), 1);
    const double lastIroned = passOver(iron, {0, 2});
    ASSERT_GT(lastIroned, 0.0);
    EXPECT_EQ(waterDot(), 3);

    // Cooling for 7 s, then the next button drops in; the wrinkles are gone 9 s after the last spot.
    runTo(lastIroned + 7.0 - 0.05);
    EXPECT_TRUE(colliderOn(iron));
    EXPECT_FALSE(eng::Tween::IsTweening(obj("nextButton")));
    EXPECT_EQ(waterDot(), 3);
    runTo(lastIroned + 7.0 + 0.02);
    EXPECT_FALSE(colliderOn(iron));
    EXPECT_EQ(waterDot(), 0);
    EXPECT_TRUE(eng::Tween::IsTweening(obj("nextButton")));
    EXPECT_GT(eng::alphaOf(obj("wrinkles")), 0.0f);
    runTo(lastIroned + 9.0 + 0.02);
    EXPECT_FLOAT_EQ(eng::alphaOf(obj("wrinkles")), 0.0f);
    runTo(lastIroned + 14.0);
    EXPECT_NEAR(obj("nextButton").position().y, -1.0f, 1e-4);
    ASSERT_TRUE(h.tapButton("nextButton"));
    h.frames(1);
    EXPECT_EQ(LoadingScene::SceneNumber, 6);
    EXPECT_EQ(engine.activeScene(), "LoadingScene");
}

// While the sprayed cloth soaks, the iron shows that it is getting ready: its glow fills from faint to
// full and steam puffs rise from it, for the whole wait and only then; when the iron is armed the sign is
// gone. Nothing shows it before the third spot, nor after a stage left mid-soak.
TEST_F(Pressing, TheIronShowsItIsGettingReadyWhileTheClothSoaks) {
    open();
    eng::GameObject& iron = obj("Main_iron");
    eng::GameObject* glow = engine.world().findIncludingInactive("ironGlow");
    ASSERT_NE(glow, nullptr);
    const eng::ParticleSystem* puffs = obj("ironWarmUpPuffs").get<eng::ParticleSystem>();
    ASSERT_NE(puffs, nullptr);
    auto signShows = [&] { return glow->activeInHierarchy() && puffs->isPlaying(); };
    EXPECT_FALSE(glow->activeInHierarchy());
    EXPECT_FALSE(puffs->isPlaying());
    // One spot: no soak yet.
    passOver(shower(), {0});
    ASSERT_EQ(waterDot(), 1);
    h.run(5.0);
    EXPECT_FALSE(glow->activeInHierarchy());
    EXPECT_FALSE(puffs->isPlaying());

    const double sprayed = passOver(shower(), {1, 2});
    ASSERT_GT(sprayed, 0.0);
    EXPECT_TRUE(signShows());
    float before = eng::alphaOf(*glow);
    for (double t : {1.5, 2.5, 3.5, 3.95}) {
        runTo(sprayed + t);
        SCOPED_TRACE(t);
        EXPECT_TRUE(signShows());
        EXPECT_FALSE(colliderOn(iron));
        const float alpha = eng::alphaOf(*glow);
        EXPECT_GT(alpha, before) << "the glow fills as the wait runs out";
        before = alpha;
    }
    EXPECT_GT(before, 0.7f);
    runTo(sprayed + 4.02);
    ASSERT_TRUE(colliderOn(iron));
    EXPECT_FALSE(glow->activeInHierarchy());
    EXPECT_FALSE(puffs->isPlaying());
    // Nor does it come back while the iron works or cools.
    const double ironed = passOver(iron, {0, 1, 2});
    ASSERT_GT(ironed, 0.0);
    runTo(ironed + 8.0);
    EXPECT_FALSE(glow->activeInHierarchy());
    EXPECT_FALSE(puffs->isPlaying());

    // Left mid-soak and opened again: the sign starts hidden.
    open();
    passOver(shower(), {0, 1, 2});
    EXPECT_TRUE(engine.world().find("ironGlow") != nullptr);
    open();
    EXPECT_EQ(engine.world().find("ironGlow"), nullptr);
    EXPECT_FALSE(obj("ironWarmUpPuffs").get<eng::ParticleSystem>()->isPlaying());
}

TEST_F(Pressing, ComingBackInALaterPlayThroughCountsFromZero) {
    open();
    passOver(shower(), {0, 2});
    ASSERT_EQ(waterDot(), 2);
    engine.loadSceneNow("LoadingScene");  // left in the middle of the spraying
    h.frames(1);
    open();
    EXPECT_EQ(waterDot(), 0);
    passOver(shower(), {0});
    EXPECT_EQ(waterDot(), 1);
}

}  // namespace
