// The calculator's rules, pressed on the real keys of the checkout while an item waits at the till.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/media/audio.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/stages/checkout/calculator.hpp"
#include "tests/game/checkout_fixture.hpp"

namespace {

using checkout_test::Checkout;

class CheckoutCalculator : public Checkout {
  protected:
    // Opens the checkout and waits for the first item, so the belt stands and nothing else writes "digit".
    void openWithItemWaiting() {
        open();
        ASSERT_NE(nextAtTill(), nullptr);
    }
    int clicks() const { return get("buttonsound").get<eng::AudioSource>()->playCount(); }
    int wrongs() const { return get("wrongsound").get<eng::AudioSource>()->playCount(); }
    // Every press sounds once: the click, or the wrong sound for a wrong entry.
    int sounds() const { return clicks() + wrongs(); }
};

struct KeyCase {
    const char* what;
    int digit;  // D when the presses begin
    bool plus;  // flags carried in from an earlier checkout
    bool zero;
    std::vector<std::string> presses;
    // afterwards
    std::string display;
    int digitAfter;
    bool plusAfter;
    bool zeroAfter;
    int sumAfter;
    std::string totalAfter;
    bool wrongShown;
    bool bagOpen;
};

const KeyCase kKeyCases[] = {
    {"right digit", 7, false, false, {"7"}, "7", 11, true, false, 0, "0 $", false, false},
    {"wrong digit", 7, false, false, {"3"}, "", 7, false, false, 0, "0 $", true, false},
    {"a second digit after the price",
     7,
     false,
     false,
     {"7", "7"},
     "7",
     11,
     true,
     false,
     0,
     "0 $",
     true,
     false},
    {"+ adds the typed price", 7, false, false, {"7", "+"}, "", 11, false, false, 1, "7 $", false, true},
    {"+ without a price", 7, false, false, {"+"}, "", 7, false, false, 0, "0 $", true, false},
    {"+ with plus carried over and nothing typed",
     7,
     true,
     false,
     {"+"},
     "",
     7,
     true,
     false,
     0,
     "0 $",
     true,
     false},
    {"+ twice", 7, false, false, {"7", "+", "+"}, "", 11, false, false, 1, "7 $", true, true},
    {"price 0", 0, false, false, {"0", "+"}, "", 11, false, false, 1, "0 $", false, true},
    {"10: 0 first, 1, 1 again, then 0",
     10,
     false,
     false,
     {"0", "1", "1", "0"},
     "10",
     11,
     true,
     false,
     0,
     "0 $",
     false,
     false},
    {"10: typed and added", 10, false, false, {"1", "0", "+"}, "", 11, false, false, 1, "10 $", false, true},
    {"10: other digits only click",
     10,
     false,
     false,
     {"5", "9"},
     "",
     10,
     false,
     false,
     0,
     "0 $",
     false,
     false},
    {"10: a 1 carried over lets 0 finish it",
     10,
     false,
     true,
     {"0"},
     "0",
     11,
     true,
     false,
     0,
     "0 $",
     false,
     false},
    {"10: + after the 1 alone", 10, false, false, {"1", "+"}, "1", 10, false, true, 0, "0 $", true, false},
    {"digit after the price was added",
     7,
     false,
     false,
     {"7", "+", "7"},
     "",
     11,
     false,
     false,
     1,
     "7 $",
     true,
     true},
};

TEST_F(CheckoutCalculator, PriceRules) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.what);
        SetUp();
        openWithItemWaiting();
        setDigit(c.digit);
        game().plus = c.plus;
        game().zero = c.zero;
        const int soundsBefore = sounds();
        const int wrongsBefore = wrongs();

        tapAll(c.presses);

        EXPECT_EQ(display(), c.display);
        EXPECT_EQ(digit(), c.digitAfter);
        EXPECT_EQ(game().plus, c.plusAfter);
        EXPECT_EQ(game().zero, c.zeroAfter);
        EXPECT_EQ(game().sum, c.sumAfter);
        EXPECT_EQ(totalSum(), c.totalAfter);
        EXPECT_EQ(shown("wrongEntry"), c.wrongShown);
        EXPECT_EQ(colliderOn("bag_Collider"), c.bagOpen);
        // Every press sounds, whatever the rule; a wrong entry with the wrong sound.
        EXPECT_EQ(sounds() - soundsBefore, static_cast<int>(c.presses.size()));
        EXPECT_EQ(wrongs() > wrongsBefore, c.wrongShown);
        // The hints follow: "+" is pointed at while a price typed here waits, the bag once it is added.
        EXPECT_EQ(shown("hand (+)"), c.plusAfter && !c.plus);
        EXPECT_EQ(shown("hand"), c.bagOpen);
        EXPECT_EQ(shown("plzEntrPrice"), !c.bagOpen);
    }
}

// A "+" with nothing typed adds nothing, however often, and the next real price is added as usual.
TEST_F(CheckoutCalculator, PlusCarriedOverNeverCorruptsTheTotal) {
    openWithItemWaiting();
    game().plus = true;
    game().res = 23;  // the total of an earlier checkout
    tapAll({"+", "+"});
    EXPECT_EQ(game().sum, 0);
    EXPECT_EQ(game().res, 23);
    EXPECT_EQ(get("+").get<calculator>()->i, 0);
    tapAll({"6", "+"});  // the first item's price
    EXPECT_EQ(game().sum, 1);
    EXPECT_EQ(game().res, 6);
    EXPECT_EQ(totalSum(), "6 $");
    EXPECT_EQ(get("+").get<calculator>()->operandArray[0], 6);
}

// Nine prices 1 to 9: the running total, the "=" hint after the ninth, and "$45" on the display.
TEST_F(CheckoutCalculator, NinePricesAddUpAndEqualsShowsTheTotal) {
    open();
    auto& belt = get("conveyed-belt");
    for (std::size_t k = 0; k < belt.children().size(); ++k)
        belt.child(k)->child(0)->name = std::to_string(k + 1);
    for (int k = 1; k <= 9; ++k) {
        eng::GameObject* item = nextAtTill();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(digit(), k);
        EXPECT_FALSE(shown("hand (total)"));
        checkOut(*item);
        EXPECT_EQ(totalSum(), std::to_string(k * (k + 1) / 2) + " $");
    }
    EXPECT_TRUE(shown("hand (total)"));
    const calculator* plus = get("+").get<calculator>();
    EXPECT_EQ(plus->operandArray, (std::array<std::int32_t, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(plus->total, 45);
    EXPECT_EQ(game().res, 45);
    tap("=");
    EXPECT_EQ(display(), "$45");
    EXPECT_FALSE(shown("hand (total)"));
    EXPECT_TRUE(shown("hand (1)"));
    EXPECT_FALSE(shown("wrongEntry"));
}

struct EndCase {
    const char* what;
    int sum;
    std::vector<std::string> presses;
    // afterwards
    std::string display;
    bool cashBoxOpen;
    bool cashRegister;
    bool wrongShown;
    std::vector<std::string> hintsShown;
    std::vector<std::string> hintsHidden;
    int clicks;
};

const EndCase kEndCases[] = {
    {"= before nine prices", 8, {"="}, "", false, false, true, {}, {"hand (1)"}, 1},
    {"= after nine prices", 9, {"="}, "$45", true, false, false, {"hand (1)"}, {"hand (total)"}, 1},
    {"= only once", 9, {"=", "="}, "$45", true, false, false, {"hand (1)"}, {}, 1},
    {"one note", 9, {"=", "50_dollar"}, "$45", true, false, true, {"hand (1)"}, {"hand (cashregister)"}, 2},
    {"notes 50 then 10",
     9,
     {"=", "50_dollar", "10_dollar"},
     "$45",
     true,
     true,
     true,
     {"hand (cashregister)"},
     {"hand (1)"},
     3},
    {"notes 10 then 50",
     9,
     {"=", "10_dollar", "50_dollar"},
     "$45",
     true,
     true,
     true,
     {"hand (cashregister)"},
     {"hand (1)"},
     3},
    {"register before both notes",
     9,
     {"=", "10_dollar", "cashregister"},
     "$45",
     true,
     false,
     true,
     {"hand (1)"},
     {"hand (cashregister)"},
     3},
    {"register after both notes",
     9,
     {"=", "10_dollar", "50_dollar", "cashregister"},
     "$45",
     true,
     false,
     true,
     {},
     {"hand (cashregister)", "hand (1)"},
     4},
};

TEST_F(CheckoutCalculator, TotalNotesAndRegister) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.what);
        SetUp();
        openWithItemWaiting();
        game().sum = c.sum;
        game().res = 45;
        const int soundsBefore = sounds();
        const int wrongsBefore = wrongs();

        tapAll(c.presses);

        EXPECT_EQ(display(), c.display);
        EXPECT_EQ(get("cashBox").activeSelf(), c.cashBoxOpen);
        EXPECT_EQ(game().cashRegister, c.cashRegister);
        EXPECT_FALSE(game().dollar10 && game().dollar50);
        EXPECT_EQ(shown("wrongEntry"), c.wrongShown);
        for (const auto& hint : c.hintsShown) EXPECT_TRUE(shown(hint)) << hint;
        for (const auto& hint : c.hintsHidden) EXPECT_FALSE(shown(hint)) << hint;
        EXPECT_EQ(sounds() - soundsBefore, c.clicks);
        EXPECT_EQ(wrongs() > wrongsBefore, c.wrongShown);
        if (c.cashBoxOpen) {
            EXPECT_FALSE(colliderOn("="));
        }
    }
}

// A note handed over moves into the register and cannot be tapped again.
TEST_F(CheckoutCalculator, NotesMoveToTheirPlaces) {
    openWithItemWaiting();
    game().sum = 9;
    tapAll({"=", "10_dollar", "50_dollar"});
    EXPECT_FALSE(colliderOn("10_dollar"));
    EXPECT_FALSE(colliderOn("50_dollar"));
    h.run(6.0);
    for (const char* note : {"10", "50"}) {
        const eng::Vec3 at = get(std::string(note) + "_dollar").position();
        const eng::Vec3 place = get(std::string(note) + "_pos").position();
        EXPECT_NEAR(at.x, place.x, 1e-3) << note;
        EXPECT_NEAR(at.y, place.y, 1e-3) << note;
    }
}

// A note on its way crosses the calculator: it is drawn in front of the calculator and every key there,
// and once in the drawer behind the register again.
TEST_F(CheckoutCalculator, NotesFlyInFrontOfTheCalculatorIntoTheRegister) {
    openWithItemWaiting();
    game().sum = 9;
    auto order = [this](const std::string& name) {
        return get(name).get<eng::SpriteRenderer>()->sortingOrder;
    };
    int keysTop = order("calculator");
    for (const char* key : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "="})
        keysTop = std::max(keysTop, order(key));
    tapAll({"=", "10_dollar"});
    h.run(0.3);
    EXPECT_TRUE(eng::Tween::IsTweening(get("10_dollar")));
    EXPECT_GT(order("10_dollar"), keysTop);
    EXPECT_LT(order("50_dollar"), order("cashregister"));  // not yet paid: still where it was
    tap("50_dollar");
    h.run(0.3);
    EXPECT_GT(order("50_dollar"), keysTop);
    h.run(6.0);
    for (const char* note : {"10_dollar", "50_dollar"}) {
        EXPECT_FALSE(eng::Tween::IsTweening(get(note))) << note;
        EXPECT_LT(order(note), order("cashregister")) << note;
    }
}

// The register starts the change and the receipt once; 4 s later they are gone and the next button is in.
TEST_F(CheckoutCalculator, ReceiptThenTheNextButton) {
    openWithItemWaiting();
    game().sum = 9;
    tapAll({"=", "10_dollar", "50_dollar"});
    h.run(4.0);
    EXPECT_TRUE(eng::Tween::IsTweening(get("hand (cashregister)")));
    tap("cashregister");
    tap("cashregister");  // a second tap is a wrong entry and starts nothing more
    EXPECT_TRUE(shown("wrongEntry"));
    EXPECT_FALSE(game().cashRegister);
    EXPECT_EQ(get("registersound").get<eng::AudioSource>()->playCount(), 1) << "the register rings once";

    h.run(2.9);  // all three are out (the receipt ends 2.5 s after the tap)
    EXPECT_NEAR(get("1_dollar (1)").localPosition().x, -3.9f, 1e-3);
    EXPECT_NEAR(get("1_dollar (1)").localPosition().y, 0.28f, 1e-3);
    EXPECT_NEAR(get("1_dollar (2)").localPosition().x, -3.3f, 1e-3);
    EXPECT_NEAR(get("receipt").localPosition().x, -4.5f, 1e-3);
    for (const char* shownNow : {"1_dollar (1)", "1_dollar (2)", "receipt"}) EXPECT_TRUE(shown(shownNow));
    const float startY = get("nextScene").position().y;
    EXPECT_GT(startY, 5.0f);  // still above the view

    h.run(1.2);  // past the 4 s of the routine
    for (const char* gone : {"1_dollar (1)", "1_dollar (2)", "receipt"}) EXPECT_FALSE(shown(gone));
    EXPECT_LT(get("nextScene").position().y, startY);
    h.run(4.0);
    EXPECT_NEAR(get("nextScene").position().y, 0.0f, 1e-3);
    ASSERT_TRUE(h.tapButton("nextScene"));
    h.frames(2);
    EXPECT_EQ(engine.activeScene(), "LoadingScene");
    EXPECT_EQ(LoadingScene::SceneNumber, 4);
}

// Overlapping wrong entries: each routine hides the sign at its own end, so the sign goes 1.5 s after the
// earliest press, while the later presses' routines are still running.
TEST_F(CheckoutCalculator, OverlappingWrongEntriesHideTheSignAfterTheEarliest) {
    openWithItemWaiting();
    const double first = engine.time();
    tap("3");
    h.run(0.6);
    tap("4");
    h.run(0.5);
    tap("+");
    EXPECT_TRUE(shown("wrongEntry"));
    h.runUntil([&] { return engine.time() >= first + 1.45; }, 2.0);
    EXPECT_TRUE(shown("wrongEntry"));
    h.runUntil([&] { return engine.time() >= first + 1.55; }, 2.0);
    EXPECT_FALSE(shown("wrongEntry"));
    // The later presses' ends hide it again; they never show it back.
    h.run(1.5);
    EXPECT_FALSE(shown("wrongEntry"));
}

}  // namespace
