/*
 * Opens and closes the exit dialog over the menu. Update waits out a back key held since Start,
 * then offers a press to the parental gate, and opens the panel only if the gate did not take it.
 * The panel's active state is the record of whether the dialog is open. The buttons reach their
 * methods through the names bound in the constructor.
 */
#include "game/frontend/ExitPopUp.hpp"

#include "engine/core/engine.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/frontend/ParentalGate.hpp"
#include "platform/device/log.hpp"

ExitPopUp::ExitPopUp() {
    bind("YesButton", std::function<void()>([this] { YesButton(); }));
    bind("NoButton", std::function<void()>([this] { NoButton(); }));
    bind("rateButton", std::function<void()>([this] { rateButton(); }));
    bind("moreFunButton", std::function<void()>([this] { moreFunButton(); }));
}

namespace {
// Tints whichever of the two picture components the panel carries, so it works for a UI panel and
// for a sprite.
void setPanelColour(eng::GameObject* panel, eng::Color c) {
    if (!panel) return;
    if (auto* img = panel->get<eng::UIImage>()) img->color = c;
    if (auto* sr = panel->get<eng::SpriteRenderer>()) sr->color = c;
}
}  // namespace

void ExitPopUp::Start() {
    if (ExitPopBg) ExitPopBg->SetActive(false);
    heldSinceStart_ = eng::Engine::current().input().backKey();
}

void ExitPopUp::Update() {
    // The flag can only go from true to false here; once the key has been seen up, the next press
    // counts.
    if (heldSinceStart_) heldSinceStart_ = eng::Engine::current().input().backKey();
    if (heldSinceStart_) return;
    if (!ExitPopBg || ExitPopBg->activeSelf()) return;
    if (!eng::Engine::current().input().backKey()) return;
    // Asked last, when the key is down and the dialog is closed, because a true answer means the
    // press has been used up.
    if (ParentalGate::TakeBackKey()) return;  // the press closes the gate, and only that
    // An empty colour array would make the draw meaningless: keep the panel's own colour then.
    if (!arrayOfColors.empty()) {
        // Range includes both ends, so the top is the last index: seven colours give a pick from 0
        // to 6.
        int last = static_cast<int>(arrayOfColors.size()) - 1;
        int pick = eng::Engine::current().random().Range(0, last);
        setPanelColour(ExitPopBg, arrayOfColors[static_cast<std::size_t>(pick)]);
    }
    platform::Log::line("Exit Button Pressed");
    ExitPopBg->SetActive(true);
    showMenuButtons(false);
}

void ExitPopUp::click() {
    if (!buttonAudioSource) return;
    buttonAudioSource->clip = buttonClickSound;
    buttonAudioSource->loop = false;
    buttonAudioSource->Play();
}

void ExitPopUp::showMenuButtons(bool on) {
    for (eng::GameObject* o : {playOfMainPage, rateOfMainPage, moreFunOfMainPage})
        if (o) o->SetActive(on);
}

void ExitPopUp::YesButton() {
    click();
    eng::Engine::current().device().requestQuit();
}

void ExitPopUp::NoButton() {
    click();
    // Opaque white replaces the drawn tint, so it does not outlast the dialog.
    setPanelColour(ExitPopBg, {1.0f, 1.0f, 1.0f, 1.0f});
    if (ExitPopBg) ExitPopBg->SetActive(false);
    showMenuButtons(true);
}

void ExitPopUp::rateButton() {
    click();
    // The address is copied into the callback, which therefore does not need this component when
    // the gate runs it.
    ParentalGate::Guard([url = RateUs_Android] { eng::Engine::current().device().openUrl(url); });
}

void ExitPopUp::moreFunButton() {
    click();
    ParentalGate::Guard([url = MoreFun_Android] { eng::Engine::current().device().openUrl(url); });
}
