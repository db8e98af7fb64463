// The belt of the checkout: the order's pictures, the hand-over of each price through "digit", one item
// at the till at a time, the bag, the ninth bagging, prices that cannot be read, and flags carried over
// from a checkout left half done.
#include <gtest/gtest.h>

#include "engine/tween/tween.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/checkout/calculator.hpp"
#include "game/stages/checkout/cashRegister.hpp"
#include "tests/game/checkout_fixture.hpp"

namespace {

using checkout_test::Checkout;
using checkout_test::kBeltItems;
using checkout_test::kBeltPrices;

std::string picture(const eng::GameObject& o) {
    return o.get<eng::SpriteRenderer>()->sprite.image;
}

TEST_F(Checkout, StartSetsTheStageUp) {
    engine.camera().aspect = 1.0f;
    game().things = 3;
    open();
    EXPECT_FLOAT_EQ(engine.camera().aspect, 1.5f);
    EXPECT_EQ(game().things, 9);
    EXPECT_EQ(get("collider").get<cashRegister>()->col_particle,
              get("collide_particle").get<eng::ParticleSystem>());
    EXPECT_TRUE(eng::Tween::IsTweening(get("conveyed-belt")));
    EXPECT_FALSE(colliderOn("bag_Collider"));
    EXPECT_TRUE(colliderOn("collider"));
    for (const char* hidden : {"plzEntrPrice", "hand", "wrongEntry", "hand (+)", "hand (total)", "hand (1)",
                               "hand (cashregister)"})
        EXPECT_FALSE(shown(hidden)) << hidden;
}

struct PictureCase {
    const char* item;
    const char* withDefaults;  // the order's initial values
    const char* withOrder;     // the order below
};

TEST_F(Checkout, PicturesFollowTheOrder) {
    const PictureCase cases[] = {
        {"chalk_bag", "chalk#1", "chalk#12"},
        {"button_bag", "button#1", "button#6"},
        {"inches-tape _bag", "inchtape#1", "inchtape#12"},
        {"iron_bag", "iron#1", "iron#12"},
        {"needle_bag", "needlebox#1", "needlebox#6"},
        {"thread_bag", "thread#1", "thread#12"},
        {"cloth_bag", "towel#5", "towel#2"},
        {"scissor_bag", "scissors#1", "scissors#9"},
        {"shower_bag", "shower#1", "shower#12"},
    };
    open();
    for (const auto& c : cases) EXPECT_EQ(picture(get(c.item)), c.withDefaults) << c.item;

    // The ends of every range (cloth at its lowest, the rest at their highest).
    GameManager& g = game();
    g.thread_color = g.chalk = g.inchitap = g.iron = g.shower = 12;
    g.needle = g.button = 6;
    g.sissor = 9;
    g.Dress_Color = 2;
    open();
    for (const auto& c : cases) EXPECT_EQ(picture(get(c.item)), c.withOrder) << c.item;
}

// Each item hands its price to the calculator as it reaches the till; typing it makes "digit" 11 until
// the next item arrives. Before the first item "digit" keeps what the last checkout left: 0 on a device
// that never had one, 11 after a finished one.
TEST_F(Checkout, DigitAcrossTheHandOvers) {
    for (int before : {0, 11}) {
        SCOPED_TRACE("digit before the checkout " + std::to_string(before));
        SetUp();
        if (before != 0) setDigit(before);
        open();
        EXPECT_EQ(digit(), before);
        for (std::size_t k = 0; k < kBeltPrices.size(); ++k) {
            eng::GameObject* item = nextAtTill();
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->name, kBeltItems[k]);
            EXPECT_EQ(digit(), kBeltPrices[k]);
            EXPECT_TRUE(shown("plzEntrPrice"));
            checkOut(*item);
            EXPECT_EQ(digit(), 11);
        }
        EXPECT_EQ(game().res, 58);
        EXPECT_EQ(totalSum(), "58 $");
    }
}

// On a device that never had a checkout, "0" is a price until the first item arrives; the item's price
// then replaces it.
TEST_F(Checkout, FirstCheckoutTakesZeroBeforeTheFirstItem) {
    open();
    ASSERT_EQ(digit(), 0);
    tap("0");
    EXPECT_EQ(display(), "0");
    EXPECT_TRUE(game().plus);
    EXPECT_EQ(digit(), 11);
    eng::GameObject* item = nextAtTill();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(digit(), kBeltPrices[0]);
}

// That early 0 and a "+" with no item at the till add nothing: the nine items' prices are the nine
// added, the total is theirs, and the checkout still finishes with "=".
TEST_F(Checkout, APlusBeforeTheFirstItemAddsNothingAndTheCheckoutFinishes) {
    open();
    get("conveyed-belt").child(8)->child(0)->name = "2";  // the cloth, last: 51 in all
    tapAll({"0", "+"});
    EXPECT_EQ(game().sum, 0);
    EXPECT_TRUE(shown("wrongEntry"));
    checkOutItems(9);
    const calculator* plus = get("+").get<calculator>();
    EXPECT_EQ(plus->i, 9);
    EXPECT_EQ(game().sum, 9);
    EXPECT_EQ(plus->total, 51);
    EXPECT_EQ(game().res, 51);
    EXPECT_EQ(plus->operandArray, (std::array<std::int32_t, 9>{6, 3, 4, 5, 10, 6, 8, 7, 2}));
    tap("=");
    EXPECT_EQ(display(), "$51");
    EXPECT_FALSE(colliderOn("="));
}

TEST_F(Checkout, OnlyOneItemAtTheTillAtATime) {
    open();
    eng::GameObject* first = nextAtTill();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), find("Main"));
    EXPECT_NE(first->get<Drag>(), nullptr);
    const float stoppedAt = beltX();
    h.run(8.0);  // the player takes their time
    EXPECT_FLOAT_EQ(beltX(), stoppedAt);
    EXPECT_FALSE(colliderOn("collider"));
    EXPECT_EQ(find("Main")->children().size(), 1u);
    EXPECT_EQ(waitingItem(), first);
    // Typing and adding the price does not bring the next one; only the bagging does.
    tapAll({"6", "+"});
    h.run(3.0);
    EXPECT_FLOAT_EQ(beltX(), stoppedAt);
    EXPECT_FALSE(colliderOn("collider"));
    dragInto(*first, "bag_Collider");
    EXPECT_TRUE(colliderOn("collider"));
    EXPECT_EQ(first->get<Drag>(), nullptr);
    eng::GameObject* second = nextAtTill();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, kBeltItems[1]);
    EXPECT_GT(beltX(), stoppedAt);
    EXPECT_EQ(find("Main")->children().size(), 2u);
}

// Before its price is added the bag is closed: the item goes back to the till and can be dragged again.
TEST_F(Checkout, ItemDroppedOnTheClosedBagReturnsToTheTill) {
    open();
    eng::GameObject* item = nextAtTill();
    ASSERT_NE(item, nullptr);
    const eng::Vec3 atTill = item->position();
    dragInto(*item, "bag_Collider");
    EXPECT_EQ(item->position(), atTill);
    EXPECT_NE(item->get<Drag>(), nullptr);
    tap("6");  // typed but not added: still closed
    dragInto(*item, "bag_Collider");
    EXPECT_EQ(item->position(), atTill);
    EXPECT_EQ(game().things, 9);
    tap("+");
    dragInto(*item, "bag_Collider");
    EXPECT_EQ(game().things, 8);
    EXPECT_FALSE(colliderOn(*item));
    EXPECT_EQ(item->get<Drag>(), nullptr);
}

// Bagging: the item slides to "targetObj" behind the bag's front, the sparkle and sound play, the bag
// closes, the hint goes and the price label comes off.
TEST_F(Checkout, BaggingTakesTheItem) {
    open();
    eng::GameObject* item = nextAtTill();
    ASSERT_NE(item, nullptr);
    auto* sparkle = get("collide_particle").get<eng::ParticleSystem>();
    auto* slide = get("slidingSound").get<eng::AudioSource>();
    tapAll({"6", "+"});
    EXPECT_TRUE(shown("hand"));
    dragInto(*item, "bag_Collider");
    EXPECT_EQ(sparkle->playCount(), 1);
    EXPECT_EQ(slide->playCount(), 1);
    EXPECT_FALSE(colliderOn("bag_Collider"));
    EXPECT_FALSE(shown("hand"));
    EXPECT_EQ(item->get<eng::SpriteRenderer>()->sortingOrder, 3);
    EXPECT_LT(3, get("bag").get<eng::SpriteRenderer>()->sortingOrder);
    h.run(3.0);
    const eng::Vec3 target = get("targetObj").position();
    EXPECT_NEAR(item->position().x, target.x, 1e-3);
    EXPECT_NEAR(item->position().y, target.y, 1e-3);
    // The tag stands above its item, so it goes with its label, not to stick out of the bag.
    EXPECT_FALSE(item->child(0)->get<eng::UIText>()->enabled());
    EXPECT_FALSE(item->child(0)->get<eng::SpriteRenderer>()->enabled());
    // The next item's tag is still on.
    EXPECT_TRUE(get("conveyed-belt").child(0)->child(0)->get<eng::UIText>()->enabled());
    EXPECT_TRUE(get("conveyed-belt").child(0)->child(0)->get<eng::SpriteRenderer>()->enabled());
}

TEST_F(Checkout, AfterTheNinthBaggingTheBeltRunsOnEmpty) {
    open();
    checkOutItems(9);
    EXPECT_EQ(game().things, 0);
    EXPECT_TRUE(get("conveyed-belt").children().empty());
    EXPECT_TRUE(eng::Tween::IsTweening(get("conveyed-belt")));
    EXPECT_TRUE(colliderOn("collider"));
    EXPECT_FALSE(colliderOn("bag_Collider"));
    EXPECT_FALSE(shown("hand"));
    EXPECT_FALSE(shown("plzEntrPrice"));
    EXPECT_TRUE(shown("hand (total)"));
    h.run(60.0);
    EXPECT_NEAR(beltX(), 47.0f, 1e-3);
    EXPECT_FALSE(eng::Tween::IsTweening(get("conveyed-belt")));
    EXPECT_EQ(game().things, 0);
}

// The stripes run with the belt and stand with it.
TEST_F(Checkout, BeltStripesMoveOnlyWithTheBelt) {
    open();
    auto& stripes = get("belt_stripes");
    const float home = stripes.position().x;
    float lowest = home, highest = home;
    h.runUntil(
        [&] {
            lowest = std::min(lowest, stripes.position().x);
            highest = std::max(highest, stripes.position().x);
            return waitingItem() != nullptr;
        },
        10.0);
    EXPECT_GT(highest - lowest, 0.3f);            // it scrolled
    EXPECT_LE(highest - lowest, 50.0f / 120.0f);  // by less than one stripe period around home
    h.frames(2);
    const float standing = stripes.position().x;
    h.run(2.0);
    EXPECT_FLOAT_EQ(stripes.position().x, standing);
}

// Tag names as prices: decimal digits up to 10; anything else is 0.
TEST(CheckoutPrice, ReadingTagNames) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0},   {"7", 7},   {"10", 10}, {"07", 7}, {"11", 0}, {"99999999999999", 0},
        {"", 0},    {"abc", 0}, {"-3", 0},  {" 7", 0}, {"7 ", 0}, {"+7", 0},
        {"3.5", 0}, {"1 0", 0},
    };
    for (const auto& [name, price] : cases)
        EXPECT_EQ(cashRegister::priceOf(name), price) << '"' << name << '"';
}

// An item whose price cannot be read waits at the till for the price 0; the checkout goes on.
TEST_F(Checkout, UnreadablePriceIsZero) {
    open();
    get("conveyed-belt").child(0)->child(0)->name = "six";
    get("conveyed-belt").child(1)->child(0)->name = "12";  // more than the keys can type
    eng::GameObject* item = nextAtTill();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(digit(), 0);
    tapAll({"0", "+"});
    EXPECT_EQ(game().sum, 1);
    EXPECT_EQ(totalSum(), "0 $");
    dragInto(*item, "bag_Collider");
    item = nextAtTill();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(digit(), 0);
    tapAll({"0", "+"});
    dragInto(*item, "bag_Collider");
    checkOutItems(7);
    EXPECT_EQ(game().sum, 9);
    EXPECT_EQ(game().res, 58 - 6 - 3);
    EXPECT_EQ(game().things, 0);
}

// A checkout left half done keeps the stored "digit" and the total into the next visit; the calculator's
// flags, `sum` (and `things`) start again, so nothing typed or paid in the left one counts in this one.
TEST_F(Checkout, HalfDoneCheckoutKeepsOnlyTheDigitAndTheTotal) {
    open();
    checkOutItems(4);  // 6 + 3 + 4 + 5
    ASSERT_NE(nextAtTill(), nullptr);
    ASSERT_EQ(digit(), 10);
    tap("1");  // the iron's "1", and the player leaves
    ASSERT_TRUE(game().zero);

    open();  // the next visit
    EXPECT_FALSE(game().zero);
    EXPECT_EQ(digit(), 10);
    EXPECT_EQ(game().res, 18);
    EXPECT_EQ(game().sum, 0);
    EXPECT_EQ(game().things, 9);
    EXPECT_EQ(totalSum(), "0 $");  // the display of the new scene, until the first "+"

    // Left with a price typed but not added: `plus` goes too.
    tapAll({"1", "0"});
    ASSERT_TRUE(game().plus);
    open();
    EXPECT_FALSE(game().plus);
    EXPECT_EQ(digit(), 11);

    // Left with one note paid and the register flag set: neither carries over.
    game().dollar50 = true;
    game().cashRegister = true;
    open();
    EXPECT_FALSE(game().dollar50);
    EXPECT_FALSE(game().cashRegister);
    EXPECT_FALSE(game().dollar10);
}

}  // namespace
