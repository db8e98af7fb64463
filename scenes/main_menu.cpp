#include "scenes/main_menu.hpp"

#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/frontend/GamesLink.hpp"
#include "game/frontend/MainScene.hpp"
#include "game/frontend/PrivacyNotice.hpp"
#include "game/frontend/PrivacyPolicy.hpp"
#include "game/frontend/links.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {

// A UI button showing `image`, at `pos`, that calls `operation` on the behaviours of `target`.
eng::GameObject& imageButton(eng::World& w, const char* name, const char* image, eng::Vec2 size,
                             eng::Vec3 pos, int order, eng::ObjectId target, std::string operation,
                             eng::Arg argument = {}, eng::GameObject* parent = nullptr) {
    auto& o = w.create(name, parent);
    o.setPosition(pos);
    o.add<eng::UIImage>(eng::Sprite{image, size}, order);
    auto& b =
        o.add<eng::UIButton>(size, eng::ButtonAction{target, std::move(operation), std::move(argument)});
    b.sortingOrder = order;
    return o;
}

// The test identifiers of the three networks; the publisher's own replace them for a release.
void configureTestIdentifiers(VelqorAds& ads) {
    ads.AndroidAppID = "test-first-app-android";
    ads.AndroidBannerID = "test-first-banner-android";
    ads.AndroidInterstatialID = "test-first-interstitial-android";
    ads.AndroidRewardedID = "test-first-rewarded-android";
    ads.IOSAppID = "test-first-app-ios";
    ads.IOSBannerID = "test-first-banner-ios";
    ads.IOSInterstatialID = "test-first-interstitial-ios";
    ads.IOSRewardedID = "test-first-rewarded-ios";
    ads.FBAndroidBannerID = "test-second-banner-android";
    ads.FBAndroidInterstatialID = "test-second-interstitial-android";
    ads.FBAndroidRewardedID = "test-second-rewarded-android";
    ads.FB_IOSBannerID = "test-second-banner-ios";
    ads.FB_IOSInterstatialID = "test-second-interstitial-ios";
    ads.FB_IOSRewardedID = "test-second-rewarded-ios";
    ads.VidloAndroidID = "test-video-game-android";
    ads.VidloIOS_ID = "test-video-game-ios";
}

// The privacy notice: a panel over the whole menu, with the accept button and a link to the policy. Its
// invisible backdrop button catches taps beside the panel while it is shown.
void buildPrivacyNotice(eng::World& w, eng::ObjectId menu, bool shown) {
    auto& notice = w.create("privacyNotice");
    notice.add<PrivacyNotice>();

    auto& backdrop = w.create("noticeBackdrop", &notice);
    backdrop.add<eng::UIButton>(eng::Vec2{15, 10}, eng::ButtonAction{}).sortingOrder = 20;

    auto& panel = w.create("noticePanel", &notice);
    panel.setPosition({0, 0.2f, 0});
    panel.add<eng::UIImage>(eng::Sprite{"panel#4", {9.6f, 6}}, 21);

    const char* lines[] = {"Welcome!", "This game shows test ads.", "Please read our privacy policy",
                           "and tap the green button to agree."};
    float y = 2.2f;
    for (const char* line : lines) {
        auto& t = w.create("noticeText", &notice);
        t.setPosition({0, y, 0});
        auto& text = t.add<eng::UIText>(line, y > 2.0f ? 0.75f : 0.5f);
        text.sortingOrder = 22;
        y -= y > 2.0f ? 1.0f : 0.7f;
    }

    imageButton(w, "privacyLinkButton", "button_privacy", {1.2f, 1.2f}, {-1.6f, -1.8f, 0}, 23, menu,
                "clickOnLinkButton", std::string(links::kPrivacyPolicy), &notice);
    imageButton(w, "acceptButton", "button_accept", {1.4f, 1.4f}, {1.6f, -1.8f, 0}, 23, notice.id(),
                "clickOnAcceptButton", {}, &notice);

    notice.SetActive(shown);
}

}  // namespace

void buildMainMenu(eng::Engine& engine) {
    eng::World& w = engine.world();

    w.create("Background").add<eng::SpriteRenderer>(eng::Sprite{"bg_menu", {15, 10}}, -10);

    auto& logo = w.create("logo");
    logo.setLocalPosition({0, 2.4f, 0});  // on the shop's sign board
    logo.add<eng::SpriteRenderer>(eng::Sprite{"logo", {7, 2.625f}}, 1);

    // The ad object: inactive until the menu wakes it; then it is kept for the rest of the process.
    auto& adObject = w.create("Ads", nullptr, false);
    configureTestIdentifiers(adObject.add<VelqorAds>());
    adObject.add<AdsManager>();

    auto& menuObject = w.create("MainScene");
    auto& menu = menuObject.add<MainScene>();
    menu.ads = adObject.id();

    // The play button: a next button to the order counter, stage 1.
    auto& play = w.create("playButton");
    play.setLocalPosition({0, -0.6f, 0});  // in front of the shop's door
    play.add<eng::UIImage>(eng::Sprite{"button_play", {2.4f, 2.4f}}, 1);
    play.add<eng::UIButton>(eng::Vec2{2.4f, 2.4f}, eng::ButtonAction{play.id(), "OnClickNextButtoN", 1});
    play.add<nextSceneScript>();

    // Below the screen; playGame bounces them up to y = -2.36.
    imageButton(w, "RateUs", "button_rate", {1.4f, 1.4f}, {-4.6f, -6.5f, 0}, 1, menuObject.id(),
                "OnClickRateUs");
    auto& moreGames = imageButton(w, "MoreGames", "button_more", {1.4f, 1.4f}, {4.6f, -6.5f, 0}, 1,
                                  menuObject.id(), "OnClickMoreGames");

    auto& privacy = w.create("PrivacyPolicy");
    privacy.add<PrivacyPolicy>();
    privacy.setLocalPosition({-6.5f, -4.2f, 0});
    privacy.add<eng::UIImage>(eng::Sprite{"button_privacy", {1.0f, 1.0f}}, 1);
    privacy.add<eng::UIButton>(eng::Vec2{1.0f, 1.0f},
                               eng::ButtonAction{privacy.id(), "clickOnPrivacyPolicy", {}});

    w.create("bgsound").add<eng::AudioSource>("music", true, true);

    auto& gamesLink = w.create("GamesLink").add<GamesLink>();
    gamesLink.promotionObject = moreGames.id();
    gamesLink.dialogues = {eng::Sprite{"panel#2", {9.6f, 6}}};
    gamesLink.gameLinks = {links::kMakerGamesPage};
    gamesLink.activeNumber = 0;

    // Shown until the player has accepted it once.
    buildPrivacyNotice(w, menuObject.id(), engine.settings().GetInt("Consent_Accepted") == 0);
}

}  // namespace scenes

namespace scenes {

void checkMainMenu(SceneChecker& c) {
    eng::World& w = c.engine().world();
    // Found by name when playGame runs, so active from the start.
    for (const char* name : {"RateUs", "MoreGames"})
        if (eng::GameObject* o = c.object(name))
            c.require(o->get<eng::UIButton>() != nullptr, std::string(name) + " is not a button");
    if (eng::GameObject* music = c.object("bgsound")) {
        auto* source = music->get<eng::AudioSource>();
        c.require(source && source->clip == "music" && source->loop && source->playOnAwake,
                  "bgsound does not loop the music from the start");
        c.require(music->parent() == nullptr,
                  "bgsound is not a root object, so it cannot be kept across loads");
    }
    if (auto* menu = c.script<MainScene>()) {
        eng::GameObject* ads = w.resolve(menu->ads);
        c.require(ads != nullptr, "MainScene.ads is not set");
        if (ads) {
            c.require(!ads->activeSelf(), "the ad object is active before the menu wakes it");
            c.require(ads->parent() == nullptr, "the ad object is not a root object");
            c.require(ads->get<AdsManager>() != nullptr, "the ad object lacks its AdsManager");
            if (auto* facade = ads->get<VelqorAds>()) {
                for (const std::string* id : {&facade->AndroidAppID, &facade->AndroidBannerID,
                                              &facade->AndroidInterstatialID, &facade->AndroidRewardedID,
                                              &facade->FBAndroidBannerID, &facade->FBAndroidInterstatialID,
                                              &facade->FBAndroidRewardedID, &facade->VidloAndroidID})
                    c.require(!id->empty(), "an ad identifier of the published set is empty");
            } else {
                c.problem("the ad object lacks its VelqorAds");
            }
        }
    }
    if (auto* play = c.component<eng::UIButton>("playButton")) {
        const int* stage = std::get_if<int>(&play->onClick.argument);
        c.require(play->onClick.operation == "OnClickNextButtoN" && stage && *stage == 1,
                  "the play button does not lead to stage 1");
    }
    c.component<PrivacyPolicy>("PrivacyPolicy");
    c.script<GamesLink>();
    if (eng::GameObject* accept = c.anyObject("acceptButton"))
        if (auto* b = accept->get<eng::UIButton>()) {
            eng::GameObject* target = w.resolve(b->onClick.target);
            c.require(target && target->get<PrivacyNotice>(),
                      "the accept button does not reach the privacy notice");
        }
}

}  // namespace scenes
