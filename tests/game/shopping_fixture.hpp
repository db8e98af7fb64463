// A small fixture for the shopping stage's tests: the real counter and aisle scenes, the order as the
// counter draws it (or as a test sets it), and helpers to scroll the aisle and drop items in the cart.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "game/flow/GameManager.hpp"
#include "scenes/counter_scene.hpp"
#include "scenes/shopping_scene.hpp"

struct ShoppingFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};

    void SetUp() override {
        GameManager::resetForTests();
        engine.registerScene("1CounterScene", scenes::buildCounterScene);
        engine.registerScene("2shopping", scenes::buildShoppingScene);
        engine.registerScene("LoadingScene", [](eng::Engine&) {});
    }
    // The way the game gets there: the counter draws the order and hands over its list.
    void openAfterCounter(std::uint64_t seed) {
        engine.random().seed(seed);
        engine.loadSceneNow("1CounterScene");
        h.run(9.0);
        engine.loadSceneNow("2shopping");
        h.frames(1);
    }
    // The aisle alone, with the game state as the caller set it.
    void openAisle() {
        engine.loadSceneNow("2shopping");
        h.frames(1);
    }
    eng::GameObject* find(const std::string& name) const { return engine.world().find(name); }
    eng::GameObject& bgs() const { return *find("Bgs"); }
    bool shown(const std::string& name) const {
        eng::GameObject* o = find(name);
        return o && o->get<eng::SpriteRenderer>()->enabled();
    }
    static eng::Vec2 centreOf(const eng::GameObject& o) {
        eng::Rect r = o.get<eng::BoxCollider>()->worldBounds();
        return {(r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2};
    }
    // Slides the aisle so that the item stands at world x 2 (in view, left of the list).
    void bringIntoView(const eng::GameObject& item) {
        bgs().setLocalPosition({2.0f - item.localPosition().x, 0, 0});
        h.frames(1);
    }
    // Picks the item up, carries it down into the basket and lets go.
    void dropInCart(eng::GameObject& item) {
        bringIntoView(item);
        h.press(centreOf(item));
        h.dragTo({0.0f, -3.3f}, 0.5);
        h.release();
        h.frames(1);
    }
};
