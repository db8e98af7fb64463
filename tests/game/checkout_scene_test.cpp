// The checkout scene carries everything its scripts look up, in the state they expect at start, and its
// pictures and prices cover every order and teach what they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/media/audio.hpp"
#include "game/flow/BackButton.hpp"
#include "game/flow/Order.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/stages/checkout/Decimal.hpp"
#include "game/stages/checkout/calculator.hpp"
#include "game/stages/checkout/cashRegister.hpp"
#include "scenes/validate.hpp"
#include "tests/game/checkout_fixture.hpp"

namespace {

using checkout_test::kBeltItems;
using checkout_test::kBeltPrices;

class CheckoutScene : public checkout_test::Checkout {
  protected:
    void SetUp() override {
        Checkout::SetUp();
        engine.loadSceneNow("3cashRgister");  // built and woken, not yet started
    }
    static bool inView(eng::Rect r) {
        return r.minX >= -7.5f && r.maxX <= 7.5f && r.minY >= -5.0f && r.maxY <= 5.0f;
    }
    // How far apart two areas are, along the axis where they are apart (negative when they overlap).
    static float gapBetween(const eng::Rect& a, const eng::Rect& b) {
        return std::max(std::max(a.minX - b.maxX, b.minX - a.maxX),
                        std::max(a.minY - b.maxY, b.minY - a.maxY));
    }
};

// What the checkout's scripts look up is the scene validator's check of "3cashRgister"
// (scenes/cash_register.cpp); the way back is to the menu.
TEST_F(CheckoutScene, TheBackButtonLeadsToTheMenu) {
    ASSERT_NE(eng::FindObjectOfType<BackButton>(), nullptr);
    EXPECT_EQ(eng::FindObjectOfType<BackButton>()->goToScene, "0MainScene");
}

TEST_F(CheckoutScene, BeltScriptOnTheTillAndTheBag) {
    auto* till = get("collider").get<eng::BoxCollider>();
    auto* bag = get("bag_Collider").get<eng::BoxCollider>();
    ASSERT_TRUE(till && bag);
    EXPECT_TRUE(till->isTrigger && till->enabled());
    EXPECT_TRUE(bag->isTrigger);
    EXPECT_FALSE(bag->enabled());
    EXPECT_FALSE(till->worldBounds().overlaps(bag->worldBounds()));
    // A different picture at every value of its order field (that there is one is the validator's check).
    struct Pictures {
        const std::vector<eng::Sprite> cashRegister::*pictures;
        const order::Range& field;
    };
    const Pictures arrays[] = {
        {&cashRegister::chalk, order::chalk},         {&cashRegister::iron, order::iron},
        {&cashRegister::sissor, order::sissor},       {&cashRegister::button, order::button},
        {&cashRegister::inchitap, order::inchitap},   {&cashRegister::needle, order::needle},
        {&cashRegister::thread, order::thread_color}, {&cashRegister::cloth, order::Dress_Color},
        {&cashRegister::shower, order::shower}};
    for (const char* holder : {"collider", "bag_Collider"}) {
        const cashRegister* s = get(holder).get<cashRegister>();
        ASSERT_NE(s, nullptr) << holder;
        for (const Pictures& r : arrays) {
            const auto& pictures = s->*r.pictures;
            ASSERT_GE(pictures.size(), r.field.slots()) << holder;
            std::set<std::string> distinct;
            for (int v : r.field.values()) distinct.insert(pictures[static_cast<std::size_t>(v)].image);
            EXPECT_EQ(distinct.size(), static_cast<std::size_t>(r.field.count())) << holder;
        }
    }
}

// Nine items ride the belt, each with a readable price tag as its first child; the prices are small, one
// of them is the two-key 10, and they add up to 58, which the two notes pay with two coins of change.
TEST_F(CheckoutScene, PricesTeach) {
    eng::GameObject& belt = get("conveyed-belt");
    ASSERT_EQ(belt.children().size(), 9u);
    std::vector<int> prices;
    for (std::size_t k = 0; k < belt.children().size(); ++k) {
        const eng::GameObject* item = belt.child(k);
        EXPECT_EQ(item->name, kBeltItems[k]);
        EXPECT_NE(item->get<eng::SpriteRenderer>(), nullptr);
        EXPECT_NE(item->get<eng::BoxCollider>(), nullptr);
        ASSERT_NE(item->child(0), nullptr) << item->name;
        const auto price = checkout::readDecimal(item->child(0)->name);
        ASSERT_TRUE(price.has_value()) << item->name;
        EXPECT_LE(*price, cashRegister::kHighestPrice);
        EXPECT_EQ(item->child(0)->get<eng::UIText>()->text, item->child(0)->name);
        // Read at a glance: a digit stands about three quarters of the letter height, so 0.6 and more.
        EXPECT_GE(item->child(0)->get<eng::UIText>()->height * 0.74f, 0.6f) << item->name;
        // A finger's size to pick up.
        const eng::Vec2 touch = item->get<eng::BoxCollider>()->size;
        EXPECT_GE(std::min(touch.x, touch.y), 1.4f) << item->name;
        prices.push_back(*price);
    }
    EXPECT_EQ(prices, kBeltPrices);
    EXPECT_EQ(std::count(prices.begin(), prices.end(), 10), 1);
    EXPECT_EQ(std::accumulate(prices.begin(), prices.end(), 0), 50 + 10 - 2);
    // The items on the belt are farther apart than an item and the till, so they arrive one by one.
    const float tillWidth = get("collider").get<eng::BoxCollider>()->size.x;
    for (std::size_t k = 1; k < belt.children().size(); ++k) {
        const float gap = belt.child(k - 1)->position().x - belt.child(k)->position().x;
        EXPECT_GT(gap, belt.child(k)->get<eng::BoxCollider>()->size.x + tillWidth);
    }
}

TEST_F(CheckoutScene, CalculatorParts) {
    std::vector<eng::Rect> keys;
    for (int d = 0; d <= 9; ++d)
        keys.push_back(key(std::to_string(d)).get<eng::BoxCollider>()->worldBounds());
    keys.push_back(get("+").get<eng::BoxCollider>()->worldBounds());
    keys.push_back(get("=").get<eng::BoxCollider>()->worldBounds());
    // The notes, as they lie in the open cash box.
    get("cashBox").SetActive(true);
    keys.push_back(get("50_dollar").get<eng::BoxCollider>()->worldBounds());
    keys.push_back(get("10_dollar").get<eng::BoxCollider>()->worldBounds());
    get("cashBox").SetActive(false);
    for (std::size_t a = 0; a < keys.size(); ++a) {
        EXPECT_TRUE(inView(keys[a]));
        // Big enough for a small finger, and a finger's edge between any two.
        EXPECT_GE(keys[a].maxX - keys[a].minX, 1.4f);
        EXPECT_GE(keys[a].maxY - keys[a].minY, 1.4f);
        for (std::size_t b = a + 1; b < keys.size(); ++b)
            EXPECT_GE(gapBetween(keys[a], keys[b]), 0.15f) << a << " " << b;
    }
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(key(std::to_string(d)).tag, "numeric");
    for (const char* part : {"+", "=", "cashregister", "50_dollar", "10_dollar"})
        EXPECT_NE(get(part).tag, "numeric");
    // Every tappable part has its own calculator, sharing the display and the cash box (the scene
    // validator's check); none has a price in it yet.
    eng::GameObject& cashBox = get("cashBox");
    for (const char* part : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "=", "cashregister",
                             "50_dollar", "10_dollar"}) {
        const calculator* c = key(part).get<calculator>();
        ASSERT_NE(c, nullptr) << part;
        EXPECT_EQ(c->operandArray, (std::array<std::int32_t, 9>{}));
    }
    // The notes are reachable only once "=" opens the cash box.
    EXPECT_FALSE(cashBox.activeSelf());
    EXPECT_EQ(get("50_dollar").parent(), &cashBox);
    EXPECT_EQ(get("10_dollar").parent(), &cashBox);
    EXPECT_EQ(find("50_dollar"), nullptr);
}

TEST_F(CheckoutScene, HiddenAtStartAndTheNextButtonWaitsAboveTheView) {
    for (const char* hidden : {"plzEntrPrice", "hand", "wrongEntry", "hand (+)", "hand (total)", "hand (1)",
                               "hand (cashregister)"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // The change and the receipt are in the register, drawn behind it, ready to slide out.
    const int registerOrder = get("cashregister").get<eng::SpriteRenderer>()->sortingOrder;
    for (const char* inside : {"1_dollar (1)", "1_dollar (2)", "receipt"})
        EXPECT_LT(get(inside).get<eng::SpriteRenderer>()->sortingOrder, registerOrder) << inside;

    eng::GameObject& next = get("nextScene");
    EXPECT_GT(next.position().y - next.get<eng::UIButton>()->size.y / 2.0f, 5.0f);
    EXPECT_NE(next.get<nextSceneScript>(), nullptr);
    const eng::ButtonAction& tap = next.get<eng::UIButton>()->onClick;
    EXPECT_EQ(tap.target, next.id());
    EXPECT_EQ(tap.operation, "OnClickNextButtoN");
    EXPECT_EQ(std::get<int>(tap.argument), 4);
}

}  // namespace

namespace {

// The size rule holds at every moment of a checkout, not only at its start: with an item waiting at the
// till (it can be dragged, beside the keys), once its price is added (the bag open), and with the cash
// box open (the notes beside the bag and the belt).
class CheckoutSizes : public checkout_test::Checkout {
  protected:
    void expectLargeAndApart(const char* when) {
        SCOPED_TRACE(when);
        scenes::SceneChecker c(engine, "3cashRgister");
        scenes::checkTouchAreas(c);
        for (const std::string& p : c.problems()) ADD_FAILURE() << p;
    }
};

TEST_F(CheckoutSizes, EverythingTouchedIsLargeAndApartThroughTheCheckout) {
    open();
    expectLargeAndApart("at the start");
    for (int k = 0; k < 9; ++k) {
        eng::GameObject* item = nextAtTill();
        ASSERT_NE(item, nullptr) << "item " << k;
        expectLargeAndApart("an item waits at the till");
        for (char c : item->child(0)->name) tap(std::string(1, c));
        tap("+");
        expectLargeAndApart("its price added");
        dragInto(*item, "bag_Collider");
        h.frames(2);
    }
    tap("=");
    h.frames(1);
    expectLargeAndApart("the cash box open");
    tap("50_dollar");
    h.frames(1);
    expectLargeAndApart("one note paid");
}

}  // namespace
