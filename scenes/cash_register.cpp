// "3cashRgister": the checkout.
//
// The belt lies on the counter and carries the nine purchases from the left towards the calculator; each
// stops at the till point "collider", just before the calculator, where the sign asks for its price. The
// price hangs on each item as a tag: the tag is the item's first child, named with the price. In front of
// the counter stand the bag (its mouth is the drop volume "bag_Collider") and, once the total is shown,
// the two notes. The cash register stands on the right wall shelf, its drawer behind the calculator's top
// edge; its little display shows the running total "Total_sum", the notes fly into it, and the change and
// the receipt slide out of it to the left. The calculator fills the lower right: its display on top and
// twelve keys a finger wide below, 1 2 3 + / 4 5 6 = / 7 8 9 0. The belt runs in under its left edge.
//
// Prices: thread 6, button 3, chalk 4, needle box 5, iron 10, inch tape 6, scissors 8, spray 7, cloth 9.
// Single digits first, the two-key 10 in the middle, and a total of 58: paid with 50 and 10, the change is
// the two coins that slide out.
//
// Sorting orders: background -10, belt 0 and stripes 1, items 2 and tags 3 (an item in the bag goes to 3,
// behind the bag at 5), the change, receipt and paid notes 2 behind the cash register at 3, calculator 4,
// keys 5, signs 8, hint hands 9. Texts (labels, display, total) are in the UI layer above all of them.
#include "scenes/cash_register.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"
#include "game/stages/checkout/BeltStripes.hpp"
#include "game/stages/checkout/PriceTag.hpp"
#include "game/stages/checkout/calculator.hpp"
#include "game/stages/checkout/cashRegister.hpp"
#include "scenes/stage_controls.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {

// Belt, on the counter top, from beyond the left edge to the calculator. The surface of the belt art is
// x 50..1150, y 14..78 of its 1200 x 150.
constexpr eng::Vec3 kBelt{-4.45f, -1.35f, 0};
constexpr eng::Vec2 kBeltSize{10.0f, 1.25f};
constexpr float kBeltUnit = 10.0f / 1200.0f;        // world units per unit of the belt art
constexpr float kStripePeriod = 50.0f * kBeltUnit;  // the stripes art repeats every 50
constexpr float kItemY = -0.45f;                    // items stand on the belt surface
constexpr float kItemSize = 1.2f;
constexpr float kItemCollider = 1.4f;        // a finger's size, a little beyond the picture
constexpr float kItemSpacing = 2.2f;         // one item at a time reaches the till
constexpr float kFirstItemX = -4.0f;         // where the first item starts (1.8 s from the till)
constexpr eng::Vec3 kTill{0.4f, kItemY, 0};  // items stop as they touch it, at x -0.5
constexpr eng::Vec2 kTillSize{0.4f, 1.0f};
// The price tag stands above its item, its price big enough to read at a glance (digits 0.6 high).
constexpr eng::Vec3 kTagAt{0.1f, 1.05f, 0};
constexpr eng::Vec2 kTagSize{1.75f, 1.0f};
constexpr float kTagText = 0.86f;

// Calculator, in the lower right corner: 680 x 650 art at 100 to the unit; display x 52..628, y 40..124;
// key panel x 20..660, y 150..636. Each key takes a touch over 1.42 x 1.42, 0.16 clear of the next.
constexpr eng::Vec3 kCalculator{4.05f, -1.75f, 0};
constexpr eng::Vec2 kCalculatorSize{6.8f, 6.5f};
constexpr float kCalculatorUnit = 0.01f;
constexpr float kCalculatorTop = kCalculator.y + kCalculatorSize.y / 2.0f;
constexpr float kCalculatorLeft = kCalculator.x - kCalculatorSize.x / 2.0f;
constexpr eng::Vec3 kDisplay{kCalculator.x, kCalculatorTop - 82.0f * kCalculatorUnit, 0};
constexpr eng::Vec2 kKeyPanelCentre{kCalculator.x, kCalculatorTop - 393.0f * kCalculatorUnit};
constexpr float kKeyPitch = 1.58f;
constexpr float kKeyTouch = 1.42f;
constexpr float kKeySize = 1.36f;

// Cash register on the wall shelf (its foot at y 1.0): 400 x 350 art, display x 228..350, y 26..80.
constexpr eng::Vec3 kRegister{4.8f, 2.925f, 0};
constexpr eng::Vec2 kRegisterSize{4.4f, 3.85f};
constexpr float kRegisterUnit = 4.4f / 400.0f;

// Bag in front of the counter, below the till point.
constexpr eng::Vec3 kBag{-0.5f, -3.55f, 0};
constexpr eng::Vec2 kBagSize{2.0f, 2.4f};

constexpr eng::Vec2 kHandSize{1.0f, 1.25f};  // the fingertip is at the bottom centre

eng::GameObject& sprite(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec3 at,
                        eng::Sprite picture, int order, bool shown = true) {
    auto& o = w.create(name, parent);
    o.setLocalPosition(at);
    o.add<eng::SpriteRenderer>(std::move(picture), order).setEnabled(shown);
    return o;
}

// A hint hand whose fingertip touches `tip`; hidden until a script shows it.
void hand(eng::World& w, const std::string& name, eng::Vec2 tip, eng::Vec2 size = kHandSize) {
    sprite(w, name, nullptr, {tip.x, tip.y + size.y / 2.0f, 0}, {"hand_hint", size}, 9, false);
}

eng::UIText& text(eng::GameObject& o, std::string s, float height) {
    return o.add<eng::UIText>(std::move(s), height);
}

// "kind#N" for every slot N of the order field; the entries below its range are never used and repeat
// the first picture.
std::vector<eng::Sprite> pictures(const std::string& kind, const order::Range& range) {
    std::vector<eng::Sprite> out;
    for (std::size_t n = 0; n < range.slots(); ++n) {
        const int v = std::max(static_cast<int>(n), range.low);
        out.push_back({kind + "#" + std::to_string(v), {kItemSize, kItemSize}});
    }
    return out;
}

// The pictures of the purchases in every variant of the order (the ranges of the order's fields).
void dress(cashRegister& s) {
    s.chalk = pictures("chalk", order::chalk);
    s.iron = pictures("iron", order::iron);
    s.sissor = pictures("scissors", order::sissor);
    s.button = pictures("button", order::button);
    s.inchitap = pictures("inchtape", order::inchitap);
    s.needle = pictures("needlebox", order::needle);
    s.thread = pictures("thread", order::thread_color);
    s.cloth = pictures("towel", order::Dress_Color);
    s.shower = pictures("shower", order::shower);
}

struct Purchase {
    const char* name;     // the belt item
    const char* picture;  // its picture in the scene; the belt script shows the order's variant at start
    int price;
};

// The belt: the still picture, its scrolling stripes, the invisible carrier with the nine items in the
// order they reach the till, and the till point.
void buildBelt(eng::World& w) {
    sprite(w, "belt", nullptr, kBelt, {"belt", kBeltSize}, 0);
    const eng::Vec3 surface{kBelt.x, kBelt.y + kBeltSize.y / 2.0f - 46.0f * kBeltUnit, 0};

    auto& carrier = w.create("conveyed-belt");
    carrier.setLocalPosition({kFirstItemX, kItemY, 0});

    auto& stripes =
        sprite(w, "belt_stripes", nullptr, surface, {"belt_stripes", {1100 * kBeltUnit, 64 * kBeltUnit}}, 1);
    auto& scroll = stripes.add<BeltStripes>();
    scroll.carrier = &carrier;
    scroll.period = kStripePeriod;

    const Purchase purchases[] = {
        {"thread_bag", "thread#1", 6},    {"button_bag", "button#1", 3},
        {"chalk_bag", "chalk#1", 4},      {"needle_bag", "needlebox#1", 5},
        {"iron_bag", "iron#1", 10},       {"inches-tape _bag", "inchtape#1", 6},
        {"scissor_bag", "scissors#1", 8}, {"shower_bag", "shower#1", 7},
        {"cloth_bag", "towel#5", 9},
    };
    float x = 0.0f;
    for (const Purchase& p : purchases) {
        auto& item = sprite(w, p.name, &carrier, {x, 0, 0}, {p.picture, {kItemSize, kItemSize}}, 2);
        item.add<eng::BoxCollider>(eng::Vec2{kItemCollider, kItemCollider});
        // The tag hangs at the item's top right; its name is the price, and so is its label.
        const std::string price = std::to_string(p.price);
        auto& tag = sprite(w, price, &item, kTagAt, {"price_tag", kTagSize}, 3);
        text(tag, price, kTagText);
        tag.add<PriceTag>();
        x -= kItemSpacing;
    }

    auto& till = w.create("collider");
    till.setLocalPosition(kTill);
    till.add<eng::BoxCollider>(kTillSize, true);
    dress(till.add<cashRegister>());
}

void buildBag(eng::World& w) {
    w.create("Main");
    sprite(w, "bag", nullptr, kBag, {"bag", kBagSize}, 5);
    w.create("targetObj").setLocalPosition({kBag.x, kBag.y - 0.1f, 0});
    hand(w, "hand", {kBag.x, kBag.y + kBagSize.y / 2.0f - 0.12f});

    eng::ParticleDef sparkle;
    sparkle.sprite = {"sparkle", {0.4f, 0.4f}};
    sparkle.rate = 0.0f;
    sparkle.burst = 14;
    sparkle.lifetime = 0.7f;
    sparkle.speed = 2.8f;
    sparkle.direction = 90.0f;
    sparkle.spread = 150.0f;
    sparkle.gravity = 4.0f;
    sparkle.duration = 0.05f;
    auto& particles = w.create("collide_particle");
    particles.setLocalPosition({kBag.x, kBag.y + 0.9f, 0});
    particles.add<eng::ParticleSystem>(sparkle);

    w.create("slidingSound").add<eng::AudioSource>("whoosh");
    w.create("enterPrice").add<eng::AudioSource>("pop");
    // Above the waiting item; the sign's tail points down at it.
    sprite(w, "plzEntrPrice", nullptr, {-0.6f, 2.3f, 0}, {"sign_enter_price", {2.5f, 1.5f}}, 8, false);

    // The bag's mouth takes a priced item; the calculator opens it.
    auto& mouth = w.create("bag_Collider");
    mouth.setLocalPosition({kBag.x, kBag.y + 0.75f, 0});
    mouth.add<eng::BoxCollider>(eng::Vec2{1.8f, 1.0f}, true).setEnabled(false);
    dress(mouth.add<cashRegister>());
}

// A tappable part of the calculator counter: picture, collider (a little larger than the picture for a
// small finger) and its own calculator.
eng::GameObject& part(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec3 at,
                      eng::Sprite picture, eng::Vec2 collider, eng::UIText* display, eng::GameObject* cashBox,
                      int order) {
    auto& o = sprite(w, name, parent, at, std::move(picture), order);
    o.add<eng::BoxCollider>(collider);
    auto& c = o.add<calculator>();
    c.showText = display;
    c.cashBox = cashBox;
    return o;
}

struct Counter {
    eng::UIText* display = nullptr;
    eng::GameObject* cashBox = nullptr;
};

Counter buildCalculator(eng::World& w) {
    sprite(w, "calculator", nullptr, kCalculator, {"calculator", kCalculatorSize}, 4);
    auto& screen = w.create("display");
    screen.setLocalPosition(kDisplay);
    eng::UIText& display = text(screen, "", 0.7f);
    sprite(w, "wrongEntry", nullptr, {kCalculatorLeft + 1.1f, kDisplay.y, 0}, {"sign_wrong", {1.0f, 1.0f}}, 8,
           false);

    // The notes wait in the cash box, which "=" opens.
    auto& cashBox = w.create("cashBox", nullptr, false);
    cashBox.setLocalPosition({-4.45f, -3.65f, 0});

    // Keys, in reading order; the key's picture variant: 1 digit, 2 "+", 3 "=".
    const char* rows[3][4] = {{"1", "2", "3", "+"}, {"4", "5", "6", "="}, {"7", "8", "9", "0"}};
    eng::Vec2 plusTop{}, equalsAt{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const std::string name = rows[r][c];
            const bool digit = name != "+" && name != "=";
            const eng::Vec3 at{kKeyPanelCentre.x + kKeyPitch * (static_cast<float>(c) - 1.5f),
                               kKeyPanelCentre.y - kKeyPitch * (static_cast<float>(r) - 1.0f), 0};
            const std::string face = digit ? "key#1" : (name == "+" ? "key#2" : "key#3");
            auto& key = part(w, name, nullptr, at, {face, {kKeySize, kKeySize}}, {kKeyTouch, kKeyTouch},
                             &display, &cashBox, 5);
            if (digit) key.tag = "numeric";
            text(key, name, 0.8f);
            if (name == "+") plusTop = {at.x, at.y + kKeySize / 2.0f};
            if (name == "=") equalsAt = {at.x, at.y};
        }
    }
    hand(w, "hand (+)", plusTop);
    // The "=" key has keys all round it (and "+" right above), so its hand is a small one drawn inside
    // the key: a tap on the hand is a tap on "=".
    hand(w, "hand (total)", {equalsAt.x, equalsAt.y - 0.3f}, {0.75f, 0.95f});

    w.create("buttonsound").add<eng::AudioSource>("beep");
    w.create("wrongsound").add<eng::AudioSource>("wrong");
    w.create("registersound").add<eng::AudioSource>("register");
    return {&display, &cashBox};
}

void buildRegister(eng::World& w, eng::GameObject& cashBox, eng::UIText& display) {
    // The cash register; the part above the calculator takes the tap, up to the till's display: above that
    // the banner at the top takes the taps.
    auto& reg = part(w, "cashregister", nullptr, kRegister, {"till", kRegisterSize}, {4.2f, 1.6f}, &display,
                     &cashBox, 3);
    reg.get<eng::BoxCollider>()->offset = {0.0f, -0.58f};

    // Its display shows the running total.
    auto& total = w.create("Total_sum");
    total.setLocalPosition({kRegister.x - kRegisterSize.x / 2.0f + 289.0f * kRegisterUnit,
                            kRegister.y + kRegisterSize.y / 2.0f - 53.0f * kRegisterUnit, 0});
    text(total, "0 $", 0.42f);

    // The change and the receipt wait inside, behind the register, and slide out to the left.
    auto& change = w.create("change");
    change.setLocalPosition({5.2f, 1.72f, 0});
    sprite(w, "1_dollar (1)", &change, {0, 0.28f, 0}, {"coin", {0.6f, 0.6f}}, 2);
    sprite(w, "1_dollar (2)", &change, {0, 0.28f, 0}, {"coin", {0.6f, 0.6f}}, 2);
    sprite(w, "receipt", &reg, {0, -0.35f, 0}, {"receipt", {1.1f, 2.2f}}, 2);

    // The notes go into the drawer; the register pulses once both are in.
    w.create("50_pos").setLocalPosition({4.4f, 2.5f, 0});
    w.create("10_pos").setLocalPosition({5.2f, 2.3f, 0});
    // Side by side in the corner left of the bag, each a finger's height, 0.2 apart.
    constexpr eng::Vec2 kNote{2.8f, 1.4f};
    constexpr eng::Vec2 kNoteTouch{2.8f, 1.5f};
    part(w, "10_dollar", &cashBox, {-1.5f, 0, 0}, {"note10", kNote}, kNoteTouch, &display, &cashBox, 2);
    part(w, "50_dollar", &cashBox, {1.5f, 0, 0}, {"note50", kNote}, kNoteTouch, &display, &cashBox, 2);
    hand(w, "hand (1)", {cashBox.localPosition().x + 1.5f, cashBox.localPosition().y + 0.6f});
    hand(w, "hand (cashregister)", {4.9f, 3.0f});
}

}  // namespace

void buildCashRegister(eng::Engine& engine) {
    eng::World& w = engine.world();
    sprite(w, "background", nullptr, {0, 0, 0}, {"bg_register", {15, 10}}, -10);
    // The keys come first, so that a lookup of a digit's name finds the key before any price tag.
    const Counter counter = buildCalculator(w);
    buildRegister(w, *counter.cashBox, *counter.display);
    buildBelt(w);
    buildBag(w);
    // Off screen above; drops in at the end. Stage 4, cloth cutting, follows.
    addNextButton(w, {-2.6f, 7.0f, 0}, 4, "nextScene");
    addBackButton(w);

    // The hint: the key of the price to type, while an item waits at the till (its sign shows).
    addIdleHint(w, [] {
        IdleHint::Step step;
        const eng::GameObject* sign = eng::Find("plzEntrPrice");
        const auto* shown = sign ? sign->get<eng::SpriteRenderer>() : nullptr;
        if (!shown || !shown->enabled()) return step;
        const int price = eng::Engine::current().settings().GetInt("digit");
        std::string key;
        if (price >= 0 && price <= 9) key = std::to_string(price);
        if (price == 10) key = GameManager::Instance().zero ? "0" : "1";
        if (key.empty()) return step;
        for (eng::GameObject* k : eng::Engine::current().world().findAllWithTag("numeric"))
            if (k->name == key) step.touch = k;
        return step;
    });
}

}  // namespace scenes

namespace scenes {

void checkCashRegister(SceneChecker& c) {
    for (const char* name : {"conveyed-belt", "Main", "targetObj", "plzEntrPrice", "hand", "cashregister",
                             "50_pos", "10_pos", "wrongEntry", "hand (+)", "hand (total)", "hand (1)",
                             "hand (cashregister)", "1_dollar (1)", "1_dollar (2)", "receipt"})
        c.anyObject(name);
    c.components<eng::AudioSource>(
        {"enterPrice", "slidingSound", "buttonsound", "registersound", "wrongsound"});
    c.component<eng::ParticleSystem>("collide_particle");
    c.component<eng::UIText>("Total_sum");
    c.component<eng::UIText>("display");
    // The bags the belt script dresses in the ordered variants.
    for (const char* bag : {"chalk_bag", "iron_bag", "scissor_bag", "button_bag", "inches-tape _bag",
                            "needle_bag", "thread_bag", "cloth_bag", "shower_bag"})
        if (eng::GameObject* o = c.object(bag))
            c.require(o->get<eng::SpriteRenderer>() != nullptr, std::string(bag) + " has no sprite");
    auto picture = [](const eng::Sprite& s) { return !s.empty(); };
    for (const char* holder : {"collider", "bag_Collider"}) {
        c.trigger(holder);
        const cashRegister* s = c.component<cashRegister>(holder);
        if (!s) continue;
        const std::string of = std::string(holder) + "'s cashRegister.";
        c.coversEntries(of + "chalk", s->chalk, order::chalk, picture);
        c.coversEntries(of + "iron", s->iron, order::iron, picture);
        c.coversEntries(of + "sissor", s->sissor, order::sissor, picture);
        c.coversEntries(of + "button", s->button, order::button, picture);
        c.coversEntries(of + "inchitap", s->inchitap, order::inchitap, picture);
        c.coversEntries(of + "needle", s->needle, order::needle, picture);
        c.coversEntries(of + "thread", s->thread, order::thread_color, picture);
        c.coversEntries(of + "cloth", s->cloth, order::Dress_Color, picture);
        c.coversEntries(of + "shower", s->shower, order::shower, picture);
    }
    // Every key of the calculator carries its own calculator, sharing the display and the cash box.
    const eng::GameObject* cashBox = c.anyObject("cashBox");
    const eng::GameObject* display = c.anyObject("display");
    std::vector<eng::GameObject*> keys = c.engine().world().findAllWithTag("numeric");
    c.require(keys.size() == 10, "the calculator has " + std::to_string(keys.size()) + " digit keys, not 10");
    for (const char* part : {"+", "=", "cashregister", "50_dollar", "10_dollar"})
        if (eng::GameObject* o = c.anyObject(part)) keys.push_back(o);
    for (const eng::GameObject* key : keys) {
        const calculator* calc = key->get<calculator>();
        c.require(
            calc && key->get<eng::BoxCollider>() && calc->showText &&
                calc->showText == (display ? display->get<eng::UIText>() : nullptr) &&
                calc->cashBox == cashBox,
            "key \"" + key->name + "\" lacks its collider or a calculator with the display and the cash box");
    }
}

}  // namespace scenes
