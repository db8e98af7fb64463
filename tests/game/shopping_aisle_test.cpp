// The shopping aisle: which items are marked, the arrows' scrolling and the customer's walk, the end.
#include <gtest/gtest.h>

#include <set>

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/tween/tween.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/shopping/Shopping.hpp"
#include "tests/game/shopping_fixture.hpp"

namespace {

struct Order {
    int thread, button, needle, chalk, cloth, inchitap, sissor, iron, shower;
    std::set<std::string> names() const {
        auto n = [](const char* kind, int v) { return std::string(kind) + " (" + std::to_string(v) + ")"; };
        return {n("thread", thread), n("button", button), n("needlebottle", needle),
                n("chalk", chalk),   n("towel", cloth),   n("inchitap", inchitap),
                n("sissor", sissor), n("iron", iron),     n("shower", shower)};
    }
    void intoGame() const {
        GameManager& g = GameManager::Instance();
        g.thread_color = thread, g.button = button, g.needle = needle, g.chalk = chalk, g.Dress_Color = cloth;
        g.inchitap = inchitap, g.sissor = sissor, g.iron = iron, g.shower = shower;
    }
};

using AisleTest = ShoppingFixture;

// Exactly the nine items of the order pulse and carry a Drag; the rest of the shelves does neither. Each
// kind takes its number from its own field (the mixed order tells them apart).
TEST_F(AisleTest, MarkedItemsPulseAndOnlyTheyCanBeDragged) {
    const Order orders[] = {
        {12, 6, 6, 12, 12, 12, 9, 12, 12},  // the top of every range
        {1, 1, 1, 1, 2, 1, 1, 1, 1},        // the bottom
        {3, 5, 2, 7, 9, 11, 4, 8, 10},      // every field different
    };
    for (const Order& o : orders) {
        SCOPED_TRACE("cloth " + std::to_string(o.cloth));
        o.intoGame();
        openAisle();
        EXPECT_EQ(GameManager::Instance().ThingsCounter, 0);
        const std::set<std::string> wanted = o.names();
        int marked = 0;
        for (eng::GameObject* item : engine.world().findAllWithTag("things")) {
            const bool isWanted = wanted.count(item->name) > 0;
            EXPECT_EQ(item->get<Drag>() != nullptr, isWanted) << item->name;
            EXPECT_EQ(eng::Tween::IsTweening(*item), isWanted) << item->name;
            marked += isWanted;
        }
        EXPECT_EQ(marked, 9);
        // The pulse grows to 1.1 and starts again, for as long as the stage runs.
        eng::GameObject* towel = find("towel (" + std::to_string(o.cloth) + ")");
        float smallest = 2, largest = 0;
        for (int i = 0; i < 120; ++i) {
            h.frames(1);
            smallest = std::min(smallest, towel->localScale().x);
            largest = std::max(largest, towel->localScale().x);
        }
        EXPECT_LT(smallest, 1.02f);
        EXPECT_GT(largest, 1.08f);
        EXPECT_LE(largest, 1.1f + 1e-5f);
        EXPECT_TRUE(eng::Tween::IsTweening(*towel));
        // towel (1) is no cloth of the order range: nothing by that name ever pulses.
        eng::GameObject* noCloth = find("towel (1)");
        EXPECT_TRUE(noCloth == nullptr || noCloth->get<Drag>() == nullptr);
    }
}

// A marked item follows the finger; an unmarked one stays on its shelf.
TEST_F(AisleTest, OnlyMarkedItemsFollowTheFinger) {
    Order{12, 6, 6, 12, 12, 12, 9, 12, 12}.intoGame();
    openAisle();
    for (const auto& [name, follows] : {std::pair{"sissor (9)", true},
                                        {"towel (12)", true},
                                        {"sissor (8)", false},
                                        {"towel (11)", false}}) {
        eng::GameObject* item = find(name);
        bringIntoView(*item);
        const eng::Vec3 before = item->position();
        h.press(centreOf(*item));
        h.dragTo({centreOf(*item).x + 1.0f, centreOf(*item).y - 1.0f}, 0.2);
        EXPECT_EQ(item->position().x != before.x, follows) << name;
        h.release();
        EXPECT_EQ(item->position(), before) << name;
    }
}

// Holding an arrow slides the aisle at 6 units a second towards its end, stopping at 0 and -86, with a
// click and the customer walking while held; letting go stops both.
TEST_F(AisleTest, ArrowsScrollTheAisleAndWalkTheCustomer) {
    struct Case {
        float from;
        const char* arrow;
        float to;
    };
    const Case cases[] = {
        {0, "next", -12},  {-30, "next", -42}, {-80, "next", -86}, {-86, "next", -86},
        {-20, "back", -8}, {-5, "back", 0},    {0, "back", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.from));
        openAisle();
        bgs().setLocalPosition({c.from, 0, 0});
        auto* walk = find("character")->get<eng::Animator>();
        auto* click = find("ButtonClickOff")->get<eng::AudioSource>();
        EXPECT_FALSE(walk->enabled());

        h.press(centreOf(*find(c.arrow)));
        h.run(2.0);
        EXPECT_TRUE(walk->enabled());
        h.release();
        EXPECT_NEAR(bgs().position().x, c.to, 1e-3);
        EXPECT_EQ(click->playCount(), 1);
        EXPECT_FALSE(walk->enabled());
        h.run(1.0);
        EXPECT_NEAR(bgs().position().x, c.to, 1e-3);  // stopped where it was let go
        EXPECT_FLOAT_EQ(bgs().position().y, 0.0f);
    }
}

// A quick tap on an arrow (a child's usual touch) carries the aisle a useful step, with the customer
// walking until it is there; a second tap during the glide goes a step further from where it was.
TEST_F(AisleTest, AQuickTapOnAnArrowMovesTheAisleAUsefulStep) {
    struct Case {
        float from;
        const char* arrow;
        int taps;
        float to;
    };
    const Case cases[] = {
        {0, "next", 1, -6},    {-30, "next", 1, -36}, {-83, "next", 1, -86}, {-86, "next", 1, -86},
        {-20, "back", 1, -14}, {-2, "back", 1, 0},    {0, "next", 2, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.from) + " x" +
                     std::to_string(c.taps));
        openAisle();
        bgs().setLocalPosition({c.from, 0, 0});
        auto* walk = find("character")->get<eng::Animator>();
        for (int t = 0; t < c.taps; ++t) {
            h.press(centreOf(*find(c.arrow)));
            h.run(0.1);
            h.release();
            h.run(0.2);
            if (c.from != c.to) {
                EXPECT_TRUE(walk->enabled()) << "walking on to the step";
            }
        }
        h.run(3.0);
        EXPECT_NEAR(bgs().position().x, c.to, 1e-3);
        EXPECT_FALSE(walk->enabled());
    }
}

// An item picked up while a tap's glide runs stops the aisle there, so that let go it goes back to its
// own place on the shelf (and no other item's).
TEST_F(AisleTest, PickingAnItemUpStopsATapsGlide) {
    openAfterCounter(3);
    eng::GameObject* item = find(Shopping::wantedNames().front());
    ASSERT_NE(item, nullptr);
    bringIntoView(*item);
    const eng::Vec3 shelfPlace = item->localPosition();
    h.press(centreOf(*find("next")));
    h.frames(2);
    h.release();
    h.frames(2);
    ASSERT_TRUE(eng::Tween::IsTweening(bgs()));
    h.press(centreOf(*item));
    h.frames(1);
    const float stoppedAt = bgs().position().x;
    h.dragTo({0.0f, 2.0f}, 0.3);
    h.release();
    h.run(2.0);
    EXPECT_NEAR(bgs().position().x, stoppedAt, 1e-3);
    EXPECT_NEAR(item->localPosition().x, shelfPlace.x, 1e-3);
    EXPECT_NEAR(item->localPosition().y, shelfPlace.y, 1e-3);
}

// While the customer walks the two pictures alternate; a press anywhere else does not walk her.
TEST_F(AisleTest, CustomerWalksOnlyWhileAnArrowIsHeld) {
    openAisle();
    auto* picture = find("character")->get<eng::SpriteRenderer>();
    std::set<std::string> seen;
    h.press(centreOf(*find("next")));
    for (int i = 0; i < 60; ++i) {
        h.frames(1);
        seen.insert(picture->sprite.image);
    }
    h.release();
    EXPECT_EQ(seen, (std::set<std::string>{"shopper", "shopper_step"}));

    h.press({0.0f, 4.5f});  // the wall above the shelves
    h.run(1.0);
    EXPECT_FALSE(find("character")->get<eng::Animator>()->enabled());
    h.release();
}

// The end: once the count reaches 9 the list goes and the next button drops to y -1, once, and the count
// is back to 0.
TEST_F(AisleTest, EndHappensOnce) {
    openAfterCounter(5);
    eng::GameObject* next = find("nextButton");
    ASSERT_NE(find("Grid_not_Destroy"), nullptr);
    h.run(1.0);
    EXPECT_FLOAT_EQ(next->position().y, 7.0f);  // not before

    GameManager::Instance().ThingsCounter = 9;
    h.frames(1);
    EXPECT_EQ(GameManager::Instance().ThingsCounter, 0);
    EXPECT_EQ(find("Grid_not_Destroy"), nullptr);
    EXPECT_EQ(find("thread_grid"), nullptr);  // with everything in it
    EXPECT_TRUE(eng::Tween::IsTweening(*next));
    h.run(6.0);
    EXPECT_FALSE(eng::Tween::IsTweening(*next));
    EXPECT_FLOAT_EQ(next->position().y, -1.0f);
    EXPECT_EQ(GameManager::Instance().ThingsCounter, 0);
}

}  // namespace
