// The main menu: close the exit dialog if it is open, accept the privacy notice if it is shown, wait for the
// menu to come to life (its rate-us button has bounced into place), open the exit dialog with the back key
// and close it with its "no" button, open the rewarded-video offer and close it with its cross when a video
// is on offer (in the children's-store profile the parental gate comes up instead, and the autoplay closes
// it as a child would), then tap the play button. So every played game goes through both dialogs once,
// without watching a video.
#include <cmath>

#include "app/autoplay/players.hpp"
#include "engine/ui/ui.hpp"

namespace autoplay {

namespace {

// How long the autoplay looks at a faded offer badge before it plays on without the offer (the networks
// may have no video at all).
constexpr double kOfferPatience = 3.0;

bool visitExitDialog(Bot& bot) {
    eng::World& w = bot.engine.world();
    eng::GameObject* panelObject = w.findIncludingInactive("ExitPopBg");
    if (!panelObject) return true;  // a menu without the dialog
    const eng::ObjectId panel = panelObject->id();
    auto shown = [&] {
        eng::GameObject* p = w.resolve(panel);
        return p && p->activeSelf();
    };
    // A back key pressed under a full-screen ad would go to the ad, not to the game.
    if (!bot.waitUncovered()) return false;
    bot.h.holdBack(true);
    bool opened = bot.waitFor(shown, 2.0, "the exit dialog to open");
    bot.h.holdBack(false);
    if (!opened) return false;
    if (!bot.tapButton("NoButton", 5.0)) return false;
    return bot.waitFor([&] { return !shown(); }, 2.0, "the exit dialog to close");
}

bool visitOffer(Bot& bot) {
    eng::World& w = bot.engine.world();
    eng::GameObject* offer = w.find("rewardedVideoButton");
    eng::GameObject* panelObject = w.findIncludingInactive("offerPanel");
    if (!offer || !panelObject) return true;  // a menu without the offer
    const eng::ObjectId offerId = offer->id();
    const eng::ObjectId panel = panelObject->id();
    auto onOffer = [&] {
        eng::GameObject* o = w.resolve(offerId);
        auto* b = o ? o->get<eng::UIButton>() : nullptr;
        return b && b->interactable;
    };
    auto shown = [&] {
        eng::GameObject* p = w.resolve(panel);
        return p && p->activeSelf();
    };
    if (!bot.waitFor(onOffer, kOfferPatience, "a video on offer")) {
        if (bot.engine.device().quitRequested()) return false;
        bot.reason.clear();
        return true;  // no network has a video: nothing to open
    }
    if (!bot.tapButton("rewardedVideoButton", 5.0)) return false;
    // In the children's-store profile the offer waits behind the parental gate: a child closes it.
    if (bot.engine.world().find("gatePanel")) {
        if (!bot.tapButton("gateClose", 5.0)) return false;
        return bot.waitFor([&] { return bot.engine.world().find("gatePanel") == nullptr; }, 2.0,
                           "the parental gate to close");
    }
    if (!bot.waitFor(shown, 2.0, "the offer panel to open")) return false;
    if (!bot.tapButton("offerCloseButton", 5.0)) return false;
    return bot.waitFor([&] { return !shown(); }, 2.0, "the offer panel to close");
}

}  // namespace

bool play0MainScene(Bot& bot) {
    // The exit dialog (the back key opens it) covers everything: a player says no to it first.
    if (bot.engine.world().find("ExitPopBg")) {
        if (!bot.tapButton("NoButton", 5.0)) return false;
        if (!bot.waitFor([&] { return bot.engine.world().find("ExitPopBg") == nullptr; }, 2.0,
                         "the exit dialog to close"))
            return false;
    }
    if (bot.engine.world().find("privacyNotice")) {
        if (!bot.tapButton("acceptButton", 10.0)) return false;
        if (!bot.waitFor([&] { return bot.engine.world().find("privacyNotice") == nullptr; }, 2.0,
                         "the privacy notice to close"))
            return false;
    }
    auto settled = [&] {
        eng::GameObject* rateUs = bot.engine.world().find("RateUs");
        return rateUs && std::fabs(rateUs->position().y - (-2.36f)) < 0.01f;
    };
    if (!bot.waitFor(settled, 10.0, "the menu's buttons to arrive")) return false;
    if (!visitExitDialog(bot)) return false;
    if (!visitOffer(bot)) return false;
    if (!bot.tapButton("playButton", 10.0)) return false;
    return bot.waitForSceneChange("0MainScene", 5.0);
}

}  // namespace autoplay
