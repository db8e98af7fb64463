/*
 * Runs a settings panel that opens only through the parental gate. The toggles and the privacy
 * link check isOpen first, so they do nothing while the panel is hidden. The switch states live in
 * SoundSwitches, and the labels are rewritten from there after each change.
 */
#include "game/frontend/GrownUpsCorner.hpp"

#include "engine/core/engine.hpp"
#include "game/frontend/ParentalGate.hpp"
#include "game/frontend/SoundSwitches.hpp"
#include "game/frontend/links.hpp"

GrownUpsCorner::GrownUpsCorner() {
    bind("open", [this] { open(); });
    bind("close", [this] { close(); });
    bind("toggleMusic", [this] { toggleMusic(); });
    bind("toggleSounds", [this] { toggleSounds(); });
    bind("openPrivacyPolicy", [this] { openPrivacyPolicy(); });
}

void GrownUpsCorner::Start() {
    if (panel) panel->SetActive(false);
}

bool GrownUpsCorner::isOpen() const {
    return panel && panel->activeSelf();
}

void GrownUpsCorner::open() {
    eng::GameObject* p = panel;
    // The callback works on this component as well as the panel, so both have to exist when the
    // gate runs it.
    ParentalGate::Guard([this, p] {
        if (!p) return;
        // The labels are refreshed before the panel appears, so it does not open with old text.
        showSwitches();
        p->SetActive(true);
    });
}

void GrownUpsCorner::close() {
    if (panel) panel->SetActive(false);
}

void GrownUpsCorner::toggleMusic() {
    if (!isOpen()) return;
    // set takes both states together, music first, so the sounds state is passed back unchanged.
    SoundSwitches::set(!SoundSwitches::musicOn(), SoundSwitches::soundsOn());
    showSwitches();
}

void GrownUpsCorner::toggleSounds() {
    if (!isOpen()) return;
    SoundSwitches::set(SoundSwitches::musicOn(), !SoundSwitches::soundsOn());
    showSwitches();
}

void GrownUpsCorner::openPrivacyPolicy() {
    if (!isOpen()) return;
    eng::Engine::current().device().openUrl(links::kPrivacyPolicy);
}

void GrownUpsCorner::showSwitches() {
    if (musicLabel) musicLabel->text = SoundSwitches::musicOn() ? "Music: on" : "Music: off";
    if (soundsLabel) soundsLabel->text = SoundSwitches::soundsOn() ? "Sounds: on" : "Sounds: off";
}
