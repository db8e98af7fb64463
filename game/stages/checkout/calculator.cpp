#include "game/stages/checkout/calculator.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/stages/checkout/Decimal.hpp"

namespace {

constexpr const char* kDigit = "digit";
constexpr int kTyped = 11;  // D once the price is typed: no key matches it
constexpr int kItems = 9;
// An item waits at the till for its price: the till shows its sign from the item's arrival until the
// price is added. Only then does a "+" count, so the prices added are exactly the nine items'.
bool itemWaiting() {
    return eng::SpriteShown("plzEntrPrice");
}
}  // namespace

calculator::calculator() {
    bindRoutine("ShowWrongEntry", [this] { return ShowWrongEntry(); });
}

void calculator::Start() {
    if (eng::GameObject* sound = eng::Find("buttonsound")) buttonclicked = sound->get<eng::AudioSource>();
    if (eng::GameObject* sound = eng::Find("wrongsound")) wrongSound = sound->get<eng::AudioSource>();
    // A checkout left half done (by the back key) leaves nothing behind in the flags: carried over, a
    // register flag would let the register skip the checkout and a "1" of 10 would take a lone "0".
    GameManager& g = GameManager::Instance();
    g.sum = 0;
    g.plus = false;
    g.zero = false;
    g.dollar50 = false;
    g.dollar10 = false;
    g.cashRegister = false;
    if (eng::GameObject* text = eng::Find("Total_sum")) total_sum = text->get<eng::UIText>();
}

void calculator::OnMouseDown() {
    platform::Settings& settings = eng::Engine::current().settings();
    GameManager& g = GameManager::Instance();
    eng::GameObject& key = gameObject();
    const std::string& name = key.name;
    const bool numeric = key.tag == "numeric";
    const int expected = settings.GetInt(kDigit);
    temp = showText ? showText->text : std::string();
    bool wrong = false;

    if (numeric && checkout::readDecimal(name) == expected) {
        temp.clear();  // a price starts afresh (a stray one typed before the item came stays no part of it)
        typed(name);
    } else if (name == "+" && g.plus && itemWaiting() && checkout::readDecimal(temp)) {
        add();
    } else if (name == "=" && g.sum == kItems) {
        showTotal();
        eng::EnableCollider(key, false);
    } else if (name == "cashregister" && g.cashRegister) {
        g.cashRegister = false;
        eng::ShowSprite("hand (cashregister)", false);
        StartCoroutine(MoveReceipt());
    } else if (expected == 10 && numeric) {
        // The price 10 takes two keys; a wrong one here only clicks.
        if (name == "1" && !g.zero) {
            temp = "1";
            if (showText) showText->text = temp;
            g.zero = true;
        }
        if (name == "0" && g.zero) {
            typed("0");
            g.zero = false;
        }
    } else {
        StartCoroutine("ShowWrongEntry");
        wrong = true;
    }

    // A wrong entry sounds different from a key that did something.
    if (wrong && wrongSound)
        wrongSound->Play();
    else if (buttonclicked)
        buttonclicked->Play();

    if (name == "50_dollar") payNote("50_pos", g.dollar50);
    if (name == "10_dollar") payNote("10_pos", g.dollar10);
}

// The price (or its last digit) is on the display: "+" may be used.
void calculator::typed(const std::string& digits) {
    temp += digits;
    if (showText) showText->text = temp;
    eng::Engine::current().settings().SetInt(kDigit, kTyped);
    GameManager::Instance().plus = true;
    // "+" takes the price only for an item at the till; before one comes there is nothing to point at.
    if (itemWaiting()) eng::ShowSprite("hand (+)", true);
}

void calculator::add() {
    GameManager& g = GameManager::Instance();
    eng::ShowSprite("hand (+)", false);
    eng::EnableCollider("bag_Collider", true);

    const int price = checkout::readDecimal(temp).value_or(0);
    if (static_cast<std::size_t>(i) < operandArray.size()) operandArray[static_cast<std::size_t>(i)] = price;
    total += price;
    if (total_sum) total_sum->text = std::to_string(total) + " $";
    g.res = total;

    ++i;
    ++g.sum;
    temp.clear();
    if (showText) showText->text.clear();
    g.plus = false;

    eng::ShowSprite("plzEntrPrice", false);
    eng::ShowSprite("hand", true);
    if (g.sum == kItems) eng::ShowSprite("hand (total)", true);
}

void calculator::showTotal() {
    if (showText) showText->text = "$" + std::to_string(GameManager::Instance().res);
    eng::ShowSprite("hand (total)", false);
    eng::ShowSprite("hand (1)", true);
    if (cashBox) cashBox->SetActive(true);
    eng::HintPulse("hand (1)", 0.9f, 1.0f);
}

void calculator::payNote(const char* place, bool& paid) {
    eng::GameObject& note = gameObject();
    if (eng::GameObject* spot = eng::Find(place))
        eng::Tween::Move(note).to(spot->position()).ease(eng::Ease::linear).speed(3);
    eng::EnableCollider(note, false);
    paid = true;
    // The money hint follows to the note still to pay.
    GameManager& g = GameManager::Instance();
    const char* other = &paid == &g.dollar50 ? "10_dollar" : "50_dollar";
    const bool otherPaid = &paid == &g.dollar50 ? g.dollar10 : g.dollar50;
    eng::GameObject* hint = eng::Find("hand (1)");
    eng::GameObject* rest = eng::Find(other);
    if (hint && rest && !otherPaid) {
        const eng::Vec3 offset = hint->position() - note.position();
        hint->setPosition(rest->position() + offset);
    }
    func();
}

void calculator::func() {
    GameManager& g = GameManager::Instance();
    if (!g.dollar10 || !g.dollar50) return;
    eng::ShowSprite("hand (1)", false);
    eng::ShowSprite("hand (cashregister)", true);
    eng::HintPulse("hand (cashregister)", 0.6f, 0.6f);
    g.cashRegister = true;
    g.dollar10 = false;
    g.dollar50 = false;
}

eng::Routine calculator::MoveReceipt() {
    using eng::Ease;
    eng::PlaySound("registersound");
    if (eng::GameObject* coin = eng::Find("1_dollar (1)"))
        eng::Tween::Move(*coin).local().x(-3.9f).y(0.28f).speed(2).ease(Ease::linear);
    co_await eng::Wait(0.5);
    if (eng::GameObject* coin = eng::Find("1_dollar (2)"))
        eng::Tween::Move(*coin).local().x(-3.3f).y(0.28f).speed(2).ease(Ease::linear);
    co_await eng::Wait(0.5);
    if (eng::GameObject* receipt = eng::Find("receipt"))
        eng::Tween::Move(*receipt).local().x(-4.5f).speed(3).ease(Ease::linear);
    co_await eng::Wait(3.0);
    eng::ShowSprite("1_dollar (1)", false);
    eng::ShowSprite("1_dollar (2)", false);
    eng::ShowSprite("receipt", false);
    if (eng::GameObject* next = eng::Find("nextScene"))
        eng::Tween::Move(*next).y(0).speed(2).ease(Ease::easeOutBounce);
}

eng::Routine calculator::ShowWrongEntry() {
    eng::ShowSprite("wrongEntry", true);
    co_await eng::Wait(1.5);
    eng::ShowSprite("wrongEntry", false);
}
