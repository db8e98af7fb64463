/*
 * Sends the tap through ParentalGate::Guard, so where the scene has a gate, the page waits until
 * it is passed.
 */
#include "game/frontend/PrivacyPolicy.hpp"

#include "engine/core/engine.hpp"
#include "game/frontend/ParentalGate.hpp"
#include "game/frontend/links.hpp"

PrivacyPolicy::PrivacyPolicy() {
    bind("clickOnPrivacyPolicy", [this] { clickOnPrivacyPolicy(); });
}

void PrivacyPolicy::clickOnPrivacyPolicy() {
    ParentalGate::Guard([] { eng::Engine::current().device().openUrl(links::kPrivacyPolicy); });
}
