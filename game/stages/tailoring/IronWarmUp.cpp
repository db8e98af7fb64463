/*
 * Shows a wait of known length through a growing glow and steam: begin starts both, end stops
 * both, and showing_ lets OnDisable end a sign that is still running.
 */
#include "game/stages/tailoring/IronWarmUp.hpp"

#include "engine/tween/tween.hpp"

void IronWarmUp::Awake() {
    if (glow) glow->SetActive(false);
}

void IronWarmUp::OnDisable() {
    if (showing_) end();
}

void IronWarmUp::begin(double seconds) {
    showing_ = true;
    if (glow) {
        glow->SetActive(true);
        eng::setAlphaRecursive(*glow, kFaintGlow);
        eng::Tween::Fade(*glow).alpha(fullGlow).time(static_cast<float>(seconds)).ease(eng::Ease::linear);
    }
    if (puffs) puffs->Play();
}

void IronWarmUp::end() {
    showing_ = false;
    if (glow) {
        // An early end can come while the fade still runs, so it is stopped first.
        eng::Tween::StopAll(*glow);
        glow->SetActive(false);
    }
    if (puffs) puffs->Stop();
}
