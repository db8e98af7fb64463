// The privacy notice panel of the menu. Its accept button taps here: the panel closes and the menu's
// script records the consent (MainScene::clickOnAcceptButton). Whether the panel is shown when the menu
// opens is scene data (the menu shows it while "Consent_Accepted" is 0).
//
// While it is shown, the panel's backdrop catches every tap, so the menu behind it waits for the answer.
#pragma once

#include "engine/core/behaviour.hpp"

class PrivacyNotice : public eng::Behaviour {
  public:
    PrivacyNotice();
    void clickOnAcceptButton();
};
