// The cart: what it catches, what it ticks off the list, and that a caught item stays in the basket.
#include <gtest/gtest.h>

#include <set>

#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/tween/tween.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/shopping/Shopping.hpp"
#include "tests/game/shopping_fixture.hpp"

namespace {

const char* const kCells[] = {"thread_grid",   "needleBox_grid", "buttons_grid", "chalk_grid",
                              "inchitap_grid", "iron_grid",      "sissor_grid",  "shower_grid"};

struct CartTest : ShoppingFixture {
    bool catcherOn() const { return find("objectCollider")->get<eng::BoxCollider>()->enabled(); }
    int sparkles() const { return find("collide_particle")->get<eng::ParticleSystem>()->playCount(); }
    int sounds() const { return find("cart_sound")->get<eng::AudioSource>()->playCount(); }
    // The list entries still shown: the cells by name and "dress" for the dress.
    std::set<std::string> listShows() const {
        std::set<std::string> out;
        for (const char* c : kCells)
            if (shown(c)) out.insert(c);
        if (eng::GameObject* d = engine.world().findWithTag("dress");
            d && d->get<eng::SpriteRenderer>()->enabled())
            out.insert("dress");
        return out;
    }
};

// Each of the nine items, dropped into the basket: taken out of the hand, into the cart, ticked off the
// list (the cloth by hiding the dress), counted, with a sparkle and a sound; it stays when the finger
// lifts and ends at local y 0.5 in the basket, straight below where it went in.
TEST_F(CartTest, CatchesEachWantedItemAndTicksItsEntry) {
    const std::pair<const char*, const char*> entries[] = {
        {"thread", "thread_grid"}, {"button", "buttons_grid"}, {"needlebottle", "needleBox_grid"},
        {"chalk", "chalk_grid"},   {"towel", "dress"},         {"inchitap", "inchitap_grid"},
        {"sissor", "sissor_grid"}, {"iron", "iron_grid"},      {"shower", "shower_grid"},
    };
    const std::vector<std::string> names = [&] {
        openAfterCounter(21);
        return Shopping::wantedNames();
    }();
    for (std::size_t k = 0; k < std::size(entries); ++k) {
        const std::string name = names[k];
        SCOPED_TRACE(name);
        ASSERT_EQ(name.rfind(entries[k].first, 0), 0u);
        openAfterCounter(21);
        std::set<std::string> before = listShows();
        ASSERT_EQ(before.size(), 9u);
        eng::GameObject* item = find(name);
        eng::GameObject* cart = find("cart");

        bringIntoView(*item);
        h.press(centreOf(*item));
        EXPECT_TRUE(catcherOn());
        float caughtAtX = 0;
        for (int i = 1; i <= 30 && item->parent() != cart; ++i) {
            h.moveTo({centreOf(*item).x * (1 - i / 30.0f), 2.8f + (-3.3f - 2.8f) * (i / 30.0f)});
            caughtAtX = item->position().x;
        }
        ASSERT_EQ(item->parent(), cart);
        EXPECT_EQ(item->get<Drag>(), nullptr);
        EXPECT_FALSE(item->get<eng::BoxCollider>()->enabled());
        EXPECT_FALSE(catcherOn());
        EXPECT_EQ(item->get<eng::SpriteRenderer>()->sortingOrder, 9);
        EXPECT_EQ(GameManager::Instance().ThingsCounter, 1);
        EXPECT_EQ(sparkles(), 1);
        EXPECT_EQ(sounds(), 1);
        before.erase(entries[k].second);
        EXPECT_EQ(listShows(), before);

        // The finger goes on and lifts elsewhere: the item stays in the basket.
        h.dragTo({5.0f, 3.0f}, 0.3);
        h.release();
        h.run(3.0);
        EXPECT_EQ(item->parent(), cart);
        EXPECT_FALSE(eng::Tween::IsTweening(*item));  // its pulse ended with the catch
        EXPECT_NEAR(item->localPosition().x, caughtAtX, 1e-4);
        EXPECT_NEAR(item->localPosition().y, 0.5f, 1e-4);
        EXPECT_NEAR(item->position().x, caughtAtX, 1e-4);  // the cart stands at x 0
        EXPECT_EQ(GameManager::Instance().ThingsCounter, 1);
        // It cannot be picked up again.
        h.press(centreOf(*item));
        EXPECT_FALSE(catcherOn());
        h.release();
    }
}

// Anything not tagged "things" in the catching volume is left alone: no count, no tick, no sound.
TEST_F(CartTest, IgnoresObjectsThatAreNotThings) {
    openAfterCounter(8);
    auto& ball = engine.world().create("thread (ball)");  // even with an item's word in its name
    ball.setLocalPosition({0, -3.4f, 0});
    ball.add<eng::SpriteRenderer>(eng::Sprite{"x", {1, 1}});
    ball.add<eng::BoxCollider>(eng::Vec2{1, 1});
    find("objectCollider")->get<eng::BoxCollider>()->setEnabled(true);
    h.frames(3);
    EXPECT_EQ(ball.parent(), nullptr);
    EXPECT_TRUE(ball.get<eng::BoxCollider>()->enabled());
    EXPECT_EQ(GameManager::Instance().ThingsCounter, 0);
    EXPECT_EQ(listShows().size(), 9u);
    EXPECT_EQ(sparkles() + sounds(), 0);
}

// Let go anywhere but in the basket, an item goes back to its shelf and the cart closes again.
TEST_F(CartTest, ItemLetGoOutsideTheBasketGoesBack) {
    openAfterCounter(9);
    eng::GameObject* item = find(Shopping::wantedNames()[3]);
    bringIntoView(*item);
    const eng::Vec3 shelf = item->position();
    h.press(centreOf(*item));
    h.dragTo({5.5f, -2.5f}, 0.4);   // next to the cart
    h.dragTo({0.0f, -1.6f}, 0.4);   // over it, the item's lower edge just above the handle
    h.dragTo({-4.5f, -3.5f}, 0.4);  // and down on the far side
    h.release();
    EXPECT_EQ(item->position(), shelf);
    EXPECT_FALSE(catcherOn());
    EXPECT_EQ(GameManager::Instance().ThingsCounter, 0);
    EXPECT_NE(item->get<Drag>(), nullptr);
}

// All nine in: the stage ends in the frame of the last catch and the count is 0 again.
TEST_F(CartTest, NinthItemEndsTheStage) {
    openAfterCounter(13);
    const std::vector<std::string> names = Shopping::wantedNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        dropInCart(*find(names[i]));
        ASSERT_EQ(find(names[i])->parent(), find("cart")) << names[i];
        if (i < 8) {
            EXPECT_EQ(GameManager::Instance().ThingsCounter, static_cast<int>(i) + 1);
        }
    }
    EXPECT_EQ(GameManager::Instance().ThingsCounter, 0);
    EXPECT_EQ(find("Grid_not_Destroy"), nullptr);
    EXPECT_EQ(find("cart")->children().size(), 1u + 9u);  // its front and the nine
    h.run(5.0);
    EXPECT_FLOAT_EQ(find("nextButton")->position().y, -1.0f);
    EXPECT_EQ(sparkles(), 9);
}

}  // namespace
