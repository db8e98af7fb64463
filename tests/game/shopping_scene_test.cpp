// Scene validation for the two shopping scenes: every name, tag and array the scripts look up is there for
// every value of the order's ranges, and the aisle's layout lets every wanted item be reached and only a
// held item be caught.
#include <gtest/gtest.h>

#include <set>

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/BackButton.hpp"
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
    int first, last;
};
// The names the aisle's marking builds, over the whole range of each order field.
const Kind kKinds[] = {
    {"thread", "thread", 1, 12},  {"button", "button", 1, 6}, {"needlebottle", "needlebox", 1, 6},
    {"chalk", "chalk", 1, 12},    {"towel", "towel", 2, 12},  {"inchitap", "inchtape", 1, 12},
    {"sissor", "scissors", 1, 9}, {"iron", "iron", 1, 12},    {"shower", "shower", 1, 12},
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

TEST_F(SceneValidation, CounterHasEverythingTheOrderCanAskFor) {
    engine.loadSceneNow("1CounterScene");
    auto* c = eng::FindObjectOfType<counterScene>();
    ASSERT_NE(c, nullptr);
    eng::GameObject* list = find("Grid_not_Destroy");
    ASSERT_NE(list, nullptr);
    auto under = [&](const eng::GameObject& o) {
        for (const eng::GameObject* p = o.parent(); p; p = p->parent())
            if (p == list) return true;
        return false;
    };

    for (int n = 1; n <= 4; ++n) {
        eng::GameObject* customer = find("character (" + std::to_string(n) + ")");
        ASSERT_NE(customer, nullptr) << n;
        EXPECT_FALSE(customer->get<eng::SpriteRenderer>()->enabled()) << n;
        ASSERT_GT(c->Dress.size(), 4u);
        eng::GameObject* dress = c->Dress[static_cast<std::size_t>(n)];
        ASSERT_NE(dress, nullptr) << n;
        EXPECT_EQ(dress->tag, "dress");
        EXPECT_FALSE(dress->activeSelf());
        EXPECT_FALSE(dress->get<eng::SpriteRenderer>()->enabled());
        EXPECT_TRUE(under(*dress));
    }
    EXPECT_EQ(engine.world().findWithTag("dress"), nullptr);  // none active before the draw
    for (const char* cell : {"thread_grid", "needleBox_grid", "buttons_grid", "chalk_grid", "inchitap_grid",
                             "iron_grid", "sissor_grid", "shower_grid"}) {
        eng::GameObject* o = find(cell);
        ASSERT_NE(o, nullptr) << cell;
        EXPECT_FALSE(o->get<eng::SpriteRenderer>()->enabled()) << cell;
        EXPECT_TRUE(under(*o)) << cell;
    }
    // Every sprite array reaches the top of the range that indexes it, with a picture at every drawn value.
    const std::pair<const std::vector<eng::Sprite>*, std::pair<int, int>> arrays[] = {
        {&c->design1, {2, 12}},  {&c->design2, {2, 12}},  {&c->design3, {2, 12}}, {&c->design4, {2, 12}},
        {&c->thread, {1, 12}},   {&c->needleBox, {1, 6}}, {&c->buttons, {1, 6}},  {&c->Chalk, {1, 12}},
        {&c->inchitap, {1, 12}}, {&c->Iron, {1, 12}},     {&c->sissor, {1, 9}},   {&c->Shower, {1, 12}},
    };
    for (const auto& [array, range] : arrays) {
        ASSERT_GT(array->size(), static_cast<std::size_t>(range.second));
        for (int v = range.first; v <= range.second; ++v)
            EXPECT_FALSE((*array)[static_cast<std::size_t>(v)].empty()) << v;
    }
    EXPECT_NE(c->selection, nullptr);
    expectNextButton(find("nextButton"), 2);
    EXPECT_NE(eng::FindObjectOfType<BackButton>(), nullptr);
}

TEST_F(SceneValidation, AisleHasAnItemForEveryOrderValue) {
    openAisle();
    std::set<std::string> expected;
    for (const Kind& k : kKinds)
        for (int v = k.first; v <= k.last; ++v) {
            const std::string name = std::string(k.name) + " (" + std::to_string(v) + ")";
            expected.insert(name);
            eng::GameObject* item = find(name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->tag, "things") << name;
            EXPECT_EQ(item->parent(), &bgs()) << name;
            auto* box = item->get<eng::BoxCollider>();
            ASSERT_NE(box, nullptr) << name;
            EXPECT_TRUE(box->enabled() && !box->isTrigger) << name;
            EXPECT_EQ(item->get<eng::SpriteRenderer>()->sprite.image,
                      std::string(k.picture) + "#" + std::to_string(v));
            EXPECT_EQ(item->localScale().x, 1.0f) << name;  // the pulse grows from 1 to 1.1
        }
    std::set<std::string> onShelves;
    for (eng::GameObject* o : engine.world().findAllWithTag("things")) {
        EXPECT_TRUE(onShelves.insert(o->name).second) << "two items named " << o->name;
    }
    EXPECT_EQ(onShelves, expected);

    // What the scripts look up by name.
    ASSERT_NE(find("character"), nullptr);
    auto* walk = find("character")->get<eng::Animator>();
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(walk->enabled());
    EXPECT_FALSE(walk->clips.empty());
    for (const char* arrow : {"back", "next"}) {
        ASSERT_NE(find(arrow), nullptr) << arrow;
        EXPECT_NE(find(arrow)->get<shoppingMouseDown>(), nullptr);
        EXPECT_NE(find(arrow)->get<eng::BoxCollider>(), nullptr);
    }
    EXPECT_NE(find("ButtonClickOff")->get<eng::AudioSource>(), nullptr);
    EXPECT_NE(find("cart_sound")->get<eng::AudioSource>(), nullptr);
    EXPECT_NE(find("collide_particle")->get<eng::ParticleSystem>(), nullptr);
    auto* catcher = find("objectCollider")->get<eng::BoxCollider>();
    ASSERT_NE(catcher, nullptr);
    EXPECT_TRUE(catcher->isTrigger);
    EXPECT_FALSE(catcher->enabled());
    EXPECT_NE(find("objectCollider")->get<shopingTrigger>(), nullptr);
    ASSERT_NE(find("cart"), nullptr);
    EXPECT_EQ(find("cart")->parent(), nullptr);  // stays on screen while the aisle scrolls
    EXPECT_FLOAT_EQ(find("cart")->position().x, 0.0f);
    EXPECT_FLOAT_EQ(find("cart")->lossyScale().x, 1.0f);
    expectNextButton(find("nextButton"), 3);
    EXPECT_NE(eng::FindObjectOfType<Shopping>(), nullptr);
    EXPECT_NE(eng::FindObjectOfType<BackButton>(), nullptr);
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
