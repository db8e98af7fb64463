// Whatever a child taps on the checkout counter, and whenever, the checkout can still be finished, and
// the total it ends with is the nine prices' sum (58): stray prices before the first item or between
// items, flags and "digit" left by a checkout abandoned with the back key, and the hint hands pointing
// where a tap does what they show.
#include <gtest/gtest.h>

#include "app/autoplay/bot.hpp"
#include "engine/core/random.hpp"
#include "engine/media/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/LoadingScene.hpp"
#include "tests/game/checkout_fixture.hpp"

namespace {

using checkout_test::Checkout;

constexpr int kTotal = 58;

class CheckoutDeadEnd : public Checkout {
  protected:
    // Leaves a checkout by loading it again (as the back key and the menu would), after `bagged` items,
    // with the next item waiting at the till or not.
    void leaveAfter(int bagged, bool itemWaiting) {
        open();
        checkOutItems(bagged);
        if (itemWaiting) {
            ASSERT_NE(nextAtTill(), nullptr);
        }
    }
    // Finishes the checkout by hand as a careful player would and checks the total it shows.
    void finishAndCheck() {
        for (int k = 0; k < 20 && !shown("hand (total)"); ++k) {
            eng::GameObject* item = nextAtTill();
            ASSERT_NE(item, nullptr) << "after " << game().sum << " prices";
            checkOut(*item);
        }
        ASSERT_TRUE(shown("hand (total)"));
        EXPECT_EQ(game().sum, 9);
        EXPECT_EQ(totalSum(), std::to_string(kTotal) + " $");
        tap("=");
        EXPECT_EQ(display(), "$" + std::to_string(kTotal));
        h.frames(1);
        tap("50_dollar");
        tap("10_dollar");
        ASSERT_TRUE(shown("hand (cashregister)"));
        tap("cashregister");
        h.run(5.0);
        EXPECT_TRUE(eng::Tween::IsTweening(get("nextScene")) || get("nextScene").position().y < 1.0f);
    }
};

struct StrayCase {
    const char* what;
    int digit;                         // stored "digit" when the checkout opens (-1: never written)
    bool leftWithItem;                 // opened after a checkout left with an item at the till
    std::vector<std::string> before;   // taps before the first item arrives
    std::vector<std::string> between;  // taps after the first item is bagged, before the second
};

const StrayCase kStrayCases[] = {
    {"first checkout: 0 and + before the first item", -1, false, {"0", "+"}, {}},
    {"first checkout: 0 alone before the first item", -1, false, {"0"}, {}},
    {"first checkout: 0, + and = before the first item", -1, false, {"0", "+", "="}, {}},
    {"a stored 7: 7 and + before the first item", 7, false, {"7", "+"}, {}},
    {"a stored 10: 1, 0 and + before the first item", 10, false, {"1", "0", "+"}, {}},
    {"a stored 10: a lone 1 before the first item", 10, false, {"1"}, {}},
    {"left with an item at the till: its price and +", 0, true, {"PRICE", "+"}, {}},
    {"a stray price and + between two items", -1, false, {}, {"3", "+", "0", "+", "6", "+"}},
    {"the register and the notes' places before anything", -1, false, {"cashregister", "="}, {}},
};

TEST_F(CheckoutDeadEnd, StrayPricesNeverStopTheCheckoutNorChangeItsTotal) {
    for (const StrayCase& c : kStrayCases) {
        SCOPED_TRACE(c.what);
        GameManager::resetForTests();
        settings = platform::Settings{};
        engine.setSettings(&settings);
        std::string waitingPrice;
        if (c.leftWithItem) {
            leaveAfter(3, true);  // the needle box (5) waits at the till
            waitingPrice = std::to_string(digit());
        } else if (c.digit >= 0) {
            setDigit(c.digit);
        }
        open();
        for (std::string t : c.before) tap(t == "PRICE" ? waitingPrice : t);
        // Nothing is added with no item at the till, and no hint points at "+" or the bag.
        EXPECT_EQ(game().sum, 0);
        EXPECT_FALSE(shown("hand (+)"));
        EXPECT_FALSE(shown("hand"));
        EXPECT_FALSE(colliderOn("bag_Collider"));
        EXPECT_FALSE(shown("hand (cashregister)"));
        if (!c.between.empty()) {
            checkOutItems(1);
            for (const std::string& t : c.between) tap(t);
            EXPECT_EQ(game().sum, 1);
        }
        finishAndCheck();
    }
}

// Flags left by a checkout abandoned half way carry into nothing: not the register's (which would hand
// out the receipt at once), not a "1" of the price 10 (which would take a lone "0": a total of 48).
TEST_F(CheckoutDeadEnd, FlagsOfALeftCheckoutDoNotCarryIn) {
    game().cashRegister = true;
    game().dollar50 = true;
    game().zero = true;
    game().plus = true;
    open();
    tap("cashregister");
    h.run(5.0);
    EXPECT_GT(get("nextScene").position().y, 5.0f);
    EXPECT_FALSE(game().plus || game().zero || game().dollar50 || game().dollar10 || game().cashRegister);
    checkOutItems(4);
    eng::GameObject* iron = nextAtTill();
    ASSERT_NE(iron, nullptr);
    ASSERT_EQ(digit(), 10);
    tap("0");  // a "0" without its "1" types nothing
    EXPECT_EQ(display(), "");
    tap("+");
    EXPECT_EQ(game().sum, 4);
    checkOut(*iron);
    finishAndCheck();
}

// The hint hands lie over what they point at: a tap on the "=" hand is a tap on "=", and after the first
// note flies the money hand goes to the note still to pay.
TEST_F(CheckoutDeadEnd, HintHandsPointAtWhatTheyShow) {
    open();
    checkOutItems(9);
    ASSERT_TRUE(shown("hand (total)"));
    eng::GameObject& hand = get("hand (total)");
    const eng::Vec2 size = hand.get<eng::SpriteRenderer>()->sprite.size;
    const eng::Rect equals = get("=").get<eng::BoxCollider>()->worldBounds();
    const eng::Vec3 at = hand.position();
    for (float fx : {-0.5f, 0.0f, 0.5f})
        for (float fy : {-0.5f, 0.0f, 0.5f}) {
            const float x = at.x + fx * size.x, y = at.y + fy * size.y;
            EXPECT_TRUE(x >= equals.minX && x <= equals.maxX && y >= equals.minY && y <= equals.maxY)
                << "the hand's point " << x << "," << y << " is off the \"=\" key";
        }
    h.tap({at.x, at.y + size.y * 0.3f});  // on the hand's picture, where a child taps it
    EXPECT_EQ(display(), "$58");
    EXPECT_FALSE(shown("wrongEntry"));

    h.frames(1);
    tap("50_dollar");
    ASSERT_TRUE(shown("hand (1)"));
    const eng::Rect ten = get("10_dollar").get<eng::BoxCollider>()->worldBounds();
    const float handX = get("hand (1)").position().x;
    EXPECT_TRUE(handX >= ten.minX && handX <= ten.maxX) << "the money hand stays at x " << handX;
}

// The checkout monkey: taps on the calculator's keys, the notes, the register and anywhere, at random
// moments (before the first item, between items, with an item waiting), with some items checked out
// properly in between, on a first checkout and after checkouts left with or without an item at the till.
// After it the autoplay finishes the checkout, and the total is the nine prices'.
TEST_F(CheckoutDeadEnd, TheAutoplayFinishesWithTheRightTotalAfterAMonkey) {
    const std::vector<std::string> parts = {
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "=", "cashregister", "50_dollar", "10_dollar"};
    auto player = autoplay::playerFor("3cashRgister");
    ASSERT_TRUE(player);
    for (int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        eng::Random r;
        r.seed(static_cast<std::uint64_t>(seed));
        GameManager::resetForTests();
        settings = platform::Settings{};
        engine.setSettings(&settings);
        const int before = seed % 3;  // 0: first checkout, 1: left with an item waiting, 2: left without
        if (before > 0) leaveAfter(r.Range(0, 8), before == 1);
        if (before == 1 && r.Range(0, 1) == 1) tap(std::to_string(digit()).substr(0, 1));

        open();
        const double until = engine.time() + r.Range(1, 30);
        while (engine.time() < until) {
            h.run(r.Range(0, 8) * 0.1);
            const int what = r.Range(0, 9);
            if (what == 0) {
                if (eng::GameObject* item = waitingItem(); item && !colliderOn("bag_Collider"))
                    checkOut(*item);
            } else if (what == 1) {
                h.tap({static_cast<float>(r.Range(-70, 70)) * 0.1f,
                       static_cast<float>(r.Range(-45, 45)) * 0.1f});
            } else {
                const std::string& name = parts[static_cast<std::size_t>(r.Range(0, 14))];
                if (eng::GameObject* o =
                        name.size() == 1 && name[0] >= '0' && name[0] <= '9' ? &key(name) : find(name))
                    h.tap(centre(*o));
            }
        }
        autoplay::Bot bot(h);
        ASSERT_TRUE(player(bot)) << bot.reason;
        EXPECT_EQ(engine.activeScene(), "LoadingScene");
        EXPECT_EQ(game().res, kTotal);
    }
}

}  // namespace
