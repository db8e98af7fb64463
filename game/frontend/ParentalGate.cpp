/*
 * Draws random numbers, spells them out on the panel and checks each tapped digit against the keys
 * that answer them. ask() stores the guarded action and opens the panel, key() moves typed_ on by
 * one right digit at a time, and shut() drops the action and the numbers whenever an attempt ends.
 * The panel's active state is itself the open flag, so no second flag has to be kept in step.
 */
#include "game/frontend/ParentalGate.hpp"

#include <string>
#include <utility>

#include "engine/core/engine.hpp"

ParentalGate::ParentalGate() {
    bind("key", std::function<void(int)>([this](int digit) { key(digit); }));
    bind("close", [this] { close(); });
}

void ParentalGate::Start() {
    // passed_ is already set when ask() ran before this Start; hiding the panel then would close a
    // gate just opened.
    if (panel && !passed_) panel->SetActive(false);
}

void ParentalGate::Update() {
    TakeBackKey();
}

bool ParentalGate::TakeBackKey() {
    ParentalGate* gate = eng::FindObjectOfType<ParentalGate>();
    if (!gate || !gate->isOpen()) return false;
    eng::Input& input = eng::Engine::current().input();
    if (input.backKey()) {
        // Once the gate is closed, a later call in the same frame returns false, so only the taken
        // press keeps that caller from acting on it.
        input.takeBackPress();
        gate->close();
    }
    return true;
}

ParentalGate* ParentalGate::ofOpenScene() {
    return eng::FindObjectOfType<ParentalGate>();
}

bool ParentalGate::isOpen() const {
    return panel && panel->activeSelf();
}

void ParentalGate::ask(std::function<void()> passed) {
    passed_ = std::move(passed);
    typed_ = 0;
    asked_.clear();
    eng::Random& random = eng::Engine::current().random();
    for (int i = 0; i < kNumbers; ++i) {
        const int n = random.Range(10, 99);
        asked_.push_back(n);
        if (eng::UIText* word = words[static_cast<std::size_t>(i)]) word->text = inWords(n);
    }
    if (panel) panel->SetActive(true);
}

std::string ParentalGate::inWords(int number) {
    static const char* const kTeens[] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                         "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                        "fifty", "sixty", "seventy", "eighty", "ninety"};
    static const char* const kOnes[] = {"",     "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
    if (number < 10 || number > 99) return {};
    if (number < 20) return kTeens[number - 10];
    std::string word = kTens[number / 10];
    // 27 gives kTens[2], a hyphen and kOnes[7], "twenty-seven"; 40 has no remainder and stays
    // "forty".
    if (number % 10) word += std::string("-") + kOnes[number % 10];
    return word;
}

std::vector<int> ParentalGate::answerKeys() const {
    std::vector<int> keys;
    for (int n : asked_) {
        // The numbers 27, 11 and 40 become the keys 2, 7, 1, 1, 4, 0.
        keys.push_back(n / 10);
        keys.push_back(n % 10);
    }
    return keys;
}

void ParentalGate::key(int digit) {
    const std::vector<int> keys = answerKeys();
    // With no numbers asked the list is empty and this returns too, so keys[typed_] below stays in
    // range.
    if (!isOpen() || typed_ >= keys.size()) return;
    if (digit != keys[typed_]) {
        shut();  // a wrong key ends this attempt, without a word
        return;
    }
    if (++typed_ < keys.size()) return;
    // Moved out first because shut() clears passed_. The action runs last, with the gate closed,
    // so it may ask for the gate again without shut() wiping the new request.
    std::function<void()> passed = std::move(passed_);
    shut();
    ++passes_;
    if (passed) passed();
}

void ParentalGate::close() {
    shut();
}

void ParentalGate::shut() {
    passed_ = nullptr;
    typed_ = 0;
    asked_.clear();
    for (eng::UIText* word : words)
        if (word) word->text.clear();
    if (panel) panel->SetActive(false);
}
