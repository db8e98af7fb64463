/*
 * Sets up the menu when its scene starts and handles its buttons. Start first deals with objects
 * carried over from earlier scenes, then startMenu waits 0.3 seconds and runs playGame, which
 * brings in the ads, the button movement and the banner. Accepting consent runs playGame again, so
 * its steps must bear repeating.
 */
#include "game/frontend/MainScene.hpp"

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/frontend/ParentalGate.hpp"
#include "game/frontend/links.hpp"

MainScene::MainScene() {
    bindRoutine("playGame", [this] { return playGame(); });
    bindRoutine("ButtonAnimation", [this] { return ButtonAnimation(); });
    bind("clickOnAcceptButton", [this] { clickOnAcceptButton(); });
    bind("clickOnLinkButton", std::function<void(const std::string&)>(
                                  [this](const std::string& link) { clickOnLinkButton(link); }));
    bind("OnClickRateUs", [this] { OnClickRateUs(); });
    bind("OnClickMoreGames", [this] { OnClickMoreGames(); });
}

void MainScene::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    keepOneMusic();
    dropUnfinishedShoppingList();
    StartCoroutine(startMenu());
}

void MainScene::dropUnfinishedShoppingList() {
    // Collected first and destroyed afterwards, so the world's object list is not touched while
    // the loop walks it. Only kept objects qualify: a list that belongs to the current scene is
    // left alone.
    std::vector<eng::GameObject*> lists;
    for (eng::GameObject* o : eng::Engine::current().world().objects())
        if (!o->destroyed() && o->name == "Grid_not_Destroy" && o->kept()) lists.push_back(o);
    for (eng::GameObject* o : lists) eng::Destroy(o);
}

void MainScene::keepOneMusic() {
    // A music object kept from an earlier visit wins, and the copies this scene brought are
    // destroyed. On the first visit none is kept, so the scene's own first one is marked instead;
    // on the next visit that one is in kept and the new copy goes.
    std::vector<eng::GameObject*> kept, own;
    for (eng::GameObject* o : eng::Engine::current().world().objects())
        if (!o->destroyed() && o->name == "bgsound") (o->kept() ? kept : own).push_back(o);
    if (kept.empty()) {
        // Kept from the menu's first frame, not only from the first run of playGame 0.3 s later: a Play
        // tapped at once would otherwise start a play-through without its music.
        if (!own.empty()) eng::DontDestroyOnLoad(own.front());
        return;
    }
    for (eng::GameObject* o : own) eng::Destroy(o);
}

eng::Routine MainScene::startMenu() {
    co_await eng::Wait(0.3);
    StartCoroutine(playGame());
}

eng::Routine MainScene::playGame() {
    const bool consented = eng::Engine::current().settings().GetInt("Consent_Accepted") == 1;
    // With adsAfterConsent set and no consent stored, the ad object is left as it is;
    // clickOnAcceptButton runs this routine again and then gets past the check.
    if (eng::GameObject* adObject = eng::Engine::current().world().resolve(ads);
        adObject && (consented || !adsAfterConsent))
        adObject->SetActive(true);
    for (const char* name : {"RateUs", "MoreGames"})
        if (eng::GameObject* button = eng::Engine::current().world().findIncludingInactive(name))
            eng::Tween::Move(*button).y(-2.36f).speed(2).ease(eng::Ease::easeInOutBounce);
    // Runs as its own routine beside this one, so its wait does not delay the banner: the banner
    // is asked for 2 seconds in, and the pulse begins at 4.
    StartCoroutine(ButtonAnimation());
    eng::DontDestroyOnLoad(eng::Find("bgsound"));
    co_await eng::Wait(2.0);
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopLeft);
}

eng::Routine MainScene::ButtonAnimation() {
    co_await eng::Wait(4.0);
    // The buttons are looked up after the wait, not before it, so no object pointer is held across
    // the 4 seconds.
    for (const char* name : {"RateUs", "MoreGames"})
        eng::HintPulse(eng::Engine::current().world().findIncludingInactive(name), 1.15f);
}

void MainScene::clickOnAcceptButton() {
    // Stored before playGame starts, because that routine reads the setting in its first
    // statement.
    eng::Engine::current().settings().SetInt("Consent_Accepted", 1);
    StartCoroutine(playGame());
}

// A web address leaves the game: behind the scene's parental gate, where it has one.
void MainScene::clickOnLinkButton(const std::string& link) {
    // Captured by value: link is a reference to the caller's string, which may be gone by the time
    // the gate is passed.
    ParentalGate::Guard([link] { eng::Engine::current().device().openUrl(link); });
}

void MainScene::OnClickRateUs() {
    clickOnLinkButton(links::kStorePage);
}

void MainScene::OnClickMoreGames() {
    clickOnLinkButton(links::kMakerGamesPage);
}
