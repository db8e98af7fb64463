#include "game/input/Drag.hpp"

#include <gtest/gtest.h>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "game/flow/GameManager.hpp"

namespace {

// A scene with one draggable box and, optionally, the sewing machine's parts.
struct DragFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    eng::GameObject* item = nullptr;

    void SetUp() override {
        GameManager::resetForTests();
        engine.registerScene("t", [this](eng::Engine& e) {
            auto& w = e.world();
            auto& o = w.create("item");
            o.setLocalPosition({1, 1, 2});
            o.add<eng::SpriteRenderer>(eng::Sprite{"x", {1, 1}});
            o.add<eng::BoxCollider>(eng::Vec2{2, 2});
            o.add<Drag>();
            item = &o;
            auto& cart = w.create("objectCollider");
            cart.add<eng::BoxCollider>(eng::Vec2{1, 1}, true).setEnabled(false);
            cart.setLocalPosition({-5, -3, 0});
            for (const char* part : {"needle", "thread_dori", "wheel", "machineThread"}) w.create(part);
            w.find("needle")->setLocalPosition({0, -1.4f, 0});
            w.find("machineThread")->setLocalEulerAngles({0, 0, 3});
            w.create("stitching_sound").add<eng::AudioSource>("sewing", true);
        });
        engine.loadSceneNow("t");
        h.frames(1);
    }
};

TEST_F(DragFixture, PickUpAndReleaseWithoutMovingKeepsThePosition) {
    h.press({1.5f, 1.5f});
    h.release();
    EXPECT_EQ(item->position(), (eng::Vec3{1, 1, 2}));
}

TEST_F(DragFixture, GrabPointStaysUnderTheFingerAndReleaseReturnsIncludingZ) {
    h.press({1.9f, 0.2f});  // near the corner
    h.dragTo({4.9f, -2.8f}, 0.5);
    EXPECT_NEAR(item->position().x, 4.0f, 1e-4);
    EXPECT_NEAR(item->position().y, -2.0f, 1e-4);
    EXPECT_FLOAT_EQ(item->position().z, 2.0f);
    h.release();
    EXPECT_EQ(item->position(), (eng::Vec3{1, 1, 2}));
    // It can be picked up again.
    h.press({1.0f, 1.0f});
    h.dragTo({0.0f, 1.0f}, 0.1);
    EXPECT_NEAR(item->position().x, 0.0f, 1e-4);
}

TEST_F(DragFixture, DestroyedMidDragStaysWhereItIs) {
    h.press({1, 1});
    h.dragTo({3, 3}, 0.2);
    eng::Destroy(item->get<Drag>());
    h.dragTo({5, 3}, 0.2);
    h.release();
    EXPECT_NEAR(item->position().x, 3.0f, 1e-4);
    EXPECT_NEAR(item->position().y, 3.0f, 1e-4);
}

TEST_F(DragFixture, ThingsEnableTheCartCatcherOnlyWhileHeld) {
    item->tag = "things";
    auto* catcher = engine.world().find("objectCollider")->get<eng::BoxCollider>();
    h.press({1, 1});
    EXPECT_TRUE(catcher->enabled());
    h.release();
    EXPECT_FALSE(catcher->enabled());
}

TEST_F(DragFixture, DressRunsTheSewingMachineAndRestsItOnRelease) {
    item->tag = "dress";
    auto* sound = engine.world().find("stitching_sound")->get<eng::AudioSource>();
    h.press({1, 1});
    h.frames(10);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(eng::Tween::IsTweening(*engine.world().find("wheel")));
    EXPECT_LT(engine.world().find("needle")->localPosition().y, -1.4f);
    h.release();
    h.frames(1);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FLOAT_EQ(engine.world().find("needle")->localPosition().y, -1.4f);
    EXPECT_FLOAT_EQ(engine.world().find("thread_dori")->eulerAngles().y, 0.0f);
    EXPECT_FLOAT_EQ(engine.world().find("wheel")->eulerAngles().z, 0.0f);
    EXPECT_FLOAT_EQ(engine.world().find("machineThread")->eulerAngles().z, 3.0f);
}

}  // namespace
