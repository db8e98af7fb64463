// The two shopping scenes beyond what the scene validator checks (every name, tag and array the scripts
// look up, for every value of the order's ranges): the items' pictures and the state at the start, and the
// aisle's layout, which lets every wanted item be reached and only a held item be caught.
#include <gtest/gtest.h>

#include <set>

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/BackButton.hpp"
#include "game/flow/Order.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/stages/shopping/Shopping.hpp"
#include "game/stages/shopping/counterScene.hpp"
#include "game/stages/shopping/shopingTrigger.hpp"
#include "game/stages/shopping/shoppingMouseDown.hpp"
#include "tests/game/shopping_fixture.hpp"

namespace {

struct Kind {
    const char* name;
    const char* picture;
    const order::Range& variants;
};
// The names the aisle's marking builds, over the whole range of each order field.
const Kind kKinds[] = {
    {"thread", "thread", order::thread_color},    {"button", "button", order::button},
    {"needlebottle", "needlebox", order::needle}, {"chalk", "chalk", order::chalk},
    {"towel", "towel", order::Dress_Color},       {"inchitap", "inchtape", order::inchitap},
    {"sissor", "scissors", order::sissor},        {"iron", "iron", order::iron},
    {"shower", "shower", order::shower},
};

using SceneValidation = ShoppingFixture;

void expectNextButton(eng::GameObject* b, int stage) {
    ASSERT_NE(b, nullptr);
    auto* button = b->get<eng::UIButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClick.target, b->id());
    EXPECT_EQ(button->onClick.operation, "OnClickNextButtoN");
    EXPECT_EQ(button->onClick.argument, eng::Arg{stage});
    EXPECT_NE(b->get<nextSceneScript>(), nullptr);
    EXPECT_GT(b->position().y, 5.0f + 0.8f);  // waits above the view
}

// What the counter's script looks up for every order value is the scene validator's check of
// "1CounterScene" (scenes/counter_scene.cpp); here, what it does not see.
TEST_F(SceneValidation, CounterNextButtonWaitsAboveTheView) {
    engine.loadSceneNow("1CounterScene");
    expectNextButton(find("nextButton"), 2);
}

// Every item of the order's ranges (found by the validator's check of "2shopping") shows its own picture
// at rest, and the shelves hold nothing else; the parts the scripts switch on are off at the start.
TEST_F(SceneValidation, AisleHasAnItemForEveryOrderValue) {
    openAisle();
    std::set<std::string> expected;
    for (const Kind& k : kKinds)
        for (int v : k.variants.values()) {
            const std::string name = std::string(k.name) + " (" + std::to_string(v) + ")";
            expected.insert(name);
            eng::GameObject* item = find(name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_TRUE(item->get<eng::BoxCollider>()->enabled()) << name;
            EXPECT_EQ(item->get<eng::SpriteRenderer>()->sprite.image,
                      std::string(k.picture) + "#" + std::to_string(v));
            EXPECT_EQ(item->localScale().x, 1.0f) << name;  // the pulse grows from 1 to 1.1
        }
    std::set<std::string> onShelves;
    for (eng::GameObject* o : engine.world().findAllWithTag("things")) {
        EXPECT_TRUE(onShelves.insert(o->name).second) << "two items named " << o->name;
    }
    EXPECT_EQ(onShelves, expected);

    auto* walk = find("character")->get<eng::Animator>();
    EXPECT_FALSE(walk->enabled());
    EXPECT_FALSE(walk->clips.empty());
    EXPECT_FALSE(find("objectCollider")->get<eng::BoxCollider>()->enabled());
    EXPECT_FLOAT_EQ(find("cart")->position().x, 0.0f);
    EXPECT_FLOAT_EQ(find("cart")->lossyScale().x, 1.0f);
    expectNextButton(find("nextButton"), 3);
}

eng::Rect grown(eng::Rect r, float factor) {
    const float cx = (r.minX + r.maxX) / 2, cy = (r.minY + r.maxY) / 2;
    const float hw = (r.maxX - r.minX) / 2 * factor, hh = (r.maxY - r.minY) / 2 * factor;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

// At every aisle position no item, even at the top of its pulse, touches the catching volume or another
// item, so only the held item can be caught and a press finds one item.
TEST_F(SceneValidation, OnlyAHeldItemCanReachTheCart) {
    openAisle();
    const eng::Rect catcher = find("objectCollider")->get<eng::BoxCollider>()->worldBounds();
    const std::vector<eng::GameObject*> items = engine.world().findAllWithTag("things");
    for (float x = 0.0f; x >= -86.0f; x -= 0.25f) {
        bgs().setLocalPosition({x, 0, 0});
        for (eng::GameObject* item : items) {
            const eng::Rect r = grown(item->get<eng::BoxCollider>()->worldBounds(), 1.1f);
            EXPECT_FALSE(r.overlaps(catcher)) << item->name << " at aisle x " << x;
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const eng::Rect a = grown(items[i]->get<eng::BoxCollider>()->worldBounds(), 1.1f);
            const eng::Rect b = grown(items[j]->get<eng::BoxCollider>()->worldBounds(), 1.1f);
            EXPECT_FALSE(a.overlaps(b)) << items[i]->name << " / " << items[j]->name;
        }
}

// Every item can be scrolled to a place where its whole picture is in view and nothing that stays on
// screen above the shelves (the list brought from the counter, the customer, the cart, the arrows)
// covers the middle of it.
TEST_F(SceneValidation, EveryItemCanBeScrolledIntoClearView) {
    openAfterCounter(1);
    std::vector<eng::Rect> covers;
    for (eng::GameObject* o : engine.world().objects()) {
        if (o->destroyed() || !o->activeInHierarchy() || o == &bgs()) continue;
        bool onAisle = false;
        for (eng::GameObject* p = o->parent(); p; p = p->parent()) onAisle |= p == &bgs();
        auto* r = o->get<eng::SpriteRenderer>();
        if (onAisle || !r || !r->enabled() || r->sortingOrder <= 5) continue;
        const eng::Vec3 p = o->position();
        covers.push_back({p.x - r->sprite.size.x / 2, p.y - r->sprite.size.y / 2, p.x + r->sprite.size.x / 2,
                          p.y + r->sprite.size.y / 2});
    }
    ASSERT_GE(covers.size(), 5u);  // list, customer, cart and its front, arrows
    const eng::Rect view = engine.camera().worldView();
    for (eng::GameObject* item : engine.world().findAllWithTag("things")) {
        const eng::Vec2 size = item->get<eng::SpriteRenderer>()->sprite.size;
        bool reachable = false;
        for (float x = 0.0f; x >= -86.0f && !reachable; x -= 0.25f) {
            const float cx = item->localPosition().x + x, cy = item->position().y;
            const eng::Rect pic{cx - size.x / 2, cy - size.y / 2, cx + size.x / 2, cy + size.y / 2};
            bool clear = pic.minX >= view.minX && pic.maxX <= view.maxX && pic.minY >= view.minY &&
                         pic.maxY <= view.maxY;
            for (const eng::Rect& c : covers) clear = clear && !c.overlaps(grown(pic, 0.6f));
            reachable = clear;
        }
        EXPECT_TRUE(reachable) << item->name;
    }
}

}  // namespace
