// The privacy-policy button of the menu: opens the privacy-policy page.
#pragma once

#include "engine/core/behaviour.hpp"

class PrivacyPolicy : public eng::Behaviour {
  public:
    PrivacyPolicy();
    void clickOnPrivacyPolicy();
};
