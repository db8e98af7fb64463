/*
 * Hides the notice on the accept tap, then passes the consent to the menu's script if the scene
 * has one.
 */
#include "game/frontend/PrivacyNotice.hpp"

#include "engine/core/engine.hpp"
#include "game/frontend/MainScene.hpp"

PrivacyNotice::PrivacyNotice() {
    bind("clickOnAcceptButton", [this] { clickOnAcceptButton(); });
}

void PrivacyNotice::clickOnAcceptButton() {
    MainScene* menu = eng::FindObjectOfType<MainScene>();
    gameObject().SetActive(false);
    if (menu) menu->clickOnAcceptButton();
}
