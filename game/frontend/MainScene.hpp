// The main menu's script: brings the menu to life shortly after it opens, and answers the accept and link
// buttons.
//
// 0.3 s after the scene starts, playGame: activates the ad object (from then on the ad facade exists),
// bounces "RateUs" and "MoreGames" up to y = -2.36, starts their pulse (4 s later), keeps the music object
// "bgsound" across scene loads, and 2 s later asks for a banner at the top left. Accepting the privacy
// notice stores 1 under "Consent_Accepted" and runs playGame once more. The play button is a next button
// of its own; this script loads no scene, and it neither shows nor hides the privacy notice.
// Back at the menu by the back key, the "bgsound" kept since an earlier visit still plays; the menu's own
// copy is then destroyed when the menu starts, so that one music plays on without restarting; without an
// earlier one, the menu's own is kept from its first frame (a Play tapped at once still has music). The two
// buttons are moved and pulsed even while the exit dialog hides them, so that they are in place when it
// closes. A shopping list still kept from an order left unfinished by the back key goes when the menu
// starts, rather than staying drawn over it (the next order makes its own).
#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

class MainScene : public eng::Behaviour {
  public:
    // The ad object carrying the facade and the manager, inactive in the scene until playGame. Held as a
    // handle: on later visits the copy destroys itself when activated.
    eng::ObjectId ads{};

    MainScene();
    void Start() override;

    eng::Routine playGame();
    eng::Routine ButtonAnimation();
    void clickOnAcceptButton();
    void clickOnLinkButton(const std::string& link);
    void OnClickRateUs();
    void OnClickMoreGames();

  private:
    eng::Routine startMenu();
    void keepOneMusic();
    void dropUnfinishedShoppingList();
};
