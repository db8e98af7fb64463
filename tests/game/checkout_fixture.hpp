// A fixture for the checkout: the real "3cashRgister" scene, headless, with its own stored settings and
// a stand-in loading screen for the next button to open. Helpers read the scene as a player sees it and
// touch it only with the pointer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "platform/device/settings.hpp"
#include "scenes/cash_register.hpp"

namespace checkout_test {

// The prices on the belt, in the order the items reach the till.
inline const std::vector<int> kBeltPrices = {6, 3, 4, 5, 10, 6, 8, 7, 9};
inline const std::vector<std::string> kBeltItems = {"thread_bag",  "button_bag", "chalk_bag",
                                                    "needle_bag",  "iron_bag",   "inches-tape _bag",
                                                    "scissor_bag", "shower_bag", "cloth_bag"};

class Checkout : public ::testing::Test {
  protected:
    platform::Settings settings;  // declared before the engine, which keeps a pointer to it
    eng::Engine engine;
    eng::Headless h{engine};

    void SetUp() override {
        GameManager::resetForTests();
        engine.setSettings(&settings);
        engine.registerScene("3cashRgister", scenes::buildCashRegister);
        engine.registerScene("LoadingScene", [](eng::Engine&) {});
    }

    // Loads the checkout and lets every script start.
    void open() {
        engine.loadSceneNow("3cashRgister");
        h.frames(1);
    }

    GameManager& game() { return GameManager::Instance(); }
    int digit() const { return settings.GetInt("digit"); }
    void setDigit(int d) { settings.SetInt("digit", d); }

    eng::GameObject* find(const std::string& name) const { return engine.world().find(name); }
    eng::GameObject& get(const std::string& name) const {
        eng::GameObject* o = engine.world().findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool shown(const std::string& name) const {
        eng::GameObject* o = find(name);
        auto* s = o ? o->get<eng::SpriteRenderer>() : nullptr;
        return s && s->enabled();
    }
    bool colliderOn(const std::string& name) const {
        eng::GameObject* o = find(name);
        auto* c = o ? o->get<eng::BoxCollider>() : nullptr;
        return c && c->enabled();
    }
    static bool colliderOn(const eng::GameObject& o) {
        auto* c = o.get<eng::BoxCollider>();
        return c && c->enabled();
    }
    std::string display() const { return get("display").get<eng::UIText>()->text; }
    std::string totalSum() const { return get("Total_sum").get<eng::UIText>()->text; }
    float beltX() const { return get("conveyed-belt").position().x; }

    // A digit key by its digit (price tags carry the same names), or another part by its name.
    eng::GameObject& key(const std::string& name) const {
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
            for (eng::GameObject* k : engine.world().findAllWithTag("numeric"))
                if (k->name == name) return *k;
        return get(name);
    }
    static eng::Vec2 centre(const eng::GameObject& o) {
        if (auto* c = o.get<eng::BoxCollider>()) {
            eng::Rect r = c->worldBounds();
            return {(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f};
        }
        return {o.position().x, o.position().y};
    }
    void tap(const std::string& name) { h.tap(centre(key(name))); }
    void tapAll(const std::vector<std::string>& names) {
        for (const auto& n : names) tap(n);
    }

    // The item waiting at the till (left the belt, not bagged), or null.
    eng::GameObject* waitingItem() const {
        eng::GameObject* main = find("Main");
        if (!main) return nullptr;
        for (eng::GameObject* item : main->children())
            if (colliderOn(*item)) return item;
        return nullptr;
    }
    // Runs until an item waits at the till; null after 10 s.
    eng::GameObject* nextAtTill() {
        eng::GameObject* item = nullptr;
        h.runUntil([&] { return (item = waitingItem()) != nullptr; }, 10.0);
        return item;
    }
    // Types the waiting item's price, adds it and drags the item into the bag.
    void checkOut(eng::GameObject& item) {
        for (char c : item.child(0)->name) tap(std::string(1, c));
        tap("+");
        dragInto(item, "bag_Collider");
        h.frames(2);
    }
    void dragInto(eng::GameObject& item, const std::string& target) {
        h.press(centre(item));
        h.dragTo(centre(get(target)), 0.3);
        h.release();
    }
    // Prices and bags the next `n` items.
    void checkOutItems(int n) {
        for (int k = 0; k < n; ++k) {
            eng::GameObject* item = nextAtTill();
            ASSERT_NE(item, nullptr) << "item " << k;
            checkOut(*item);
        }
    }
};

}  // namespace checkout_test
