#include "game/frontend/ParentalGate.hpp"

#include <utility>

#include "engine/core/engine.hpp"

ParentalGate::ParentalGate() {
    bind("key", std::function<void(int)>([this](int digit) { key(digit); }));
    bind("close", [this] { close(); });
}

void ParentalGate::Start() {
    if (panel && !passed_) panel->SetActive(false);
}

void ParentalGate::Guard(std::function<void()> passed) {
    ParentalGate* gate = eng::FindObjectOfType<ParentalGate>();
    if (!gate) {
        if (passed) passed();
        return;
    }
    if (gate->isOpen()) return;
    gate->ask(std::move(passed));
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
        const int n = random.Range(0, 9);
        asked_.push_back(n);
        if (eng::UIText* word = words[static_cast<std::size_t>(i)])
            word->text = numberWords[static_cast<std::size_t>(n)];
    }
    if (panel) panel->SetActive(true);
}

void ParentalGate::key(int digit) {
    if (!isOpen() || typed_ >= asked_.size()) return;
    if (digit != asked_[typed_]) {
        shut();  // a wrong key ends this attempt, without a word
        return;
    }
    if (++typed_ < asked_.size()) return;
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
