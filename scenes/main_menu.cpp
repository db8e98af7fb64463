#include "scenes/main_menu.hpp"

#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/ads/Velqor_Rewarded_Canvas.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/frontend/ExitPopUp.hpp"
#include "game/frontend/GamesLink.hpp"
#include "game/frontend/MainScene.hpp"
#include "game/frontend/PrivacyNotice.hpp"
#include "game/frontend/PrivacyPolicy.hpp"
#include "game/frontend/links.hpp"
#include "scenes/ambient.hpp"
#include "scenes/grown_ups_corner.hpp"
#include "scenes/profile.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {

// Sorting of the interface, bottom to top: the menu's buttons, the privacy notice (20 to 23), the offer
// panel, the exit dialog. The back key can open the exit dialog over either panel.
constexpr int kOfferOrder = 30;
constexpr int kExitOrder = 40;

// A line of text on a panel.
void label(eng::World& w, eng::GameObject& parent, const char* text, eng::Vec3 at, float height, int order) {
    auto& t = w.create("text", &parent);
    t.setLocalPosition(at);
    t.add<eng::UIText>(text, height).sortingOrder = order;
}

// An invisible button over the whole view under a panel: it catches the taps beside the panel, so the
// menu behind it waits while the panel is shown.
void backdrop(eng::World& w, eng::GameObject& panel, const char* name, int order) {
    auto& b = w.create(name, &panel);
    b.setPosition({0, 0, 0});
    b.add<eng::UIButton>(eng::Vec2{15, 10}, eng::ButtonAction{}).sortingOrder = order;
}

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

    // Short lines: the longest stays well inside the panel's border at every window size.
    const char* lines[] = {"Welcome!", "This game shows test ads.", "Please read our privacy policy,",
                           "then tap the green button", "to agree."};
    float y = 2.2f;
    for (const char* line : lines) {
        auto& t = w.create("noticeText", &notice);
        t.setPosition({0, y, 0});
        auto& text = t.add<eng::UIText>(line, y > 2.0f ? 0.75f : 0.45f);
        text.sortingOrder = 22;
        y -= y > 2.0f ? 0.95f : 0.62f;
    }

    // Wide apart, and clear of the play button under the panel by more than a finger's edge.
    imageButton(w, "privacyLinkButton", "button_privacy", {1.5f, 1.5f}, {-2.4f, -1.8f, 0}, 23, menu,
                "clickOnLinkButton", std::string(links::kPrivacyPolicy), &notice);
    imageButton(w, "acceptButton", "button_accept", {1.5f, 1.5f}, {2.4f, -1.8f, 0}, 23, notice.id(),
                "clickOnAcceptButton", {}, &notice);

    notice.SetActive(shown);
}

// The rewarded-video offer, top right: the button is the "AD" video badge, faded until a video can be
// played. It opens a panel that says plainly that it plays an advertisement, with a play button and a
// red cross to go back.
void buildRewardedOffer(eng::World& w) {
    auto& offer = w.create("rewardedVideoButton");
    offer.setLocalPosition({6.6f, 4.1f, 0});
    offer.add<eng::UIImage>(eng::Sprite{"ad_badge", {1.4f, 1.4f}}, 2);
    auto& button =
        offer.add<eng::UIButton>(eng::Vec2{1.4f, 1.4f}, eng::ButtonAction{offer.id(), "clickOnAdButton", {}});
    button.sortingOrder = 2;
    button.interactable = false;  // until a network has a video
    auto& script = offer.add<Velqor_Rewarded_Canvas>();
    script.childDirected = script.waitForConsent = profile() == Profile::kids;

    auto& panel = w.create("offerPanel", nullptr, false);
    panel.setLocalPosition({0, 0.2f, 0});
    backdrop(w, panel, "offerBackdrop", kOfferOrder);
    auto& frame = w.create("offerFrame", &panel);
    frame.add<eng::UIImage>(eng::Sprite{"panel#2", {8, 5}}, kOfferOrder + 1);
    auto& badge = w.create("offerBadge", &panel);
    badge.setLocalPosition({0, 1.45f, 0});
    badge.add<eng::UIImage>(eng::Sprite{"ad_badge", {1.4f, 1.4f}}, kOfferOrder + 2);
    label(w, panel, "Watch a video ad?", {0, 0.15f, 0}, 0.6f, kOfferOrder + 2);
    label(w, panel, "Tap play to watch an advertisement.", {0, -0.55f, 0}, 0.36f, kOfferOrder + 2);
    imageButton(w, "offerPlayButton", "button_watch", {1.5f, 1.5f}, {0, -1.35f, 0}, kOfferOrder + 2,
                offer.id(), "Show_Mediation_Rewarded_Ad", {}, &panel);
    imageButton(w, "offerCloseButton", "button_close", {1.4f, 1.4f}, {3.4f, 1.9f, 0}, kOfferOrder + 3,
                offer.id(), "clickOnCRossButton", {}, &panel);
    script.dialogues = &panel;
}

// The exit dialog that the back key opens: a panel tinted in a soft colour drawn at each opening, asking
// whether to leave, with the rate-us and more-games links once more.
void buildExitDialog(eng::World& w, eng::GameObject& play, eng::GameObject& rateUs,
                     eng::GameObject& moreGames) {
    auto& object = w.create("ExitPopUp");
    auto& popup = object.add<ExitPopUp>();
    popup.buttonAudioSource = &object.add<eng::AudioSource>("click");
    popup.buttonClickSound = "click";
    // Soft colours, multiplied into the pale pink panel: rose, lavender, coral, orchid, salmon, blush.
    popup.arrayOfColors = {
        {1.0f, 0.86f, 0.90f, 1.0f}, {0.84f, 0.92f, 1.0f, 1.0f}, {1.0f, 0.97f, 0.80f, 1.0f},
        {0.93f, 0.86f, 1.0f, 1.0f}, {1.0f, 0.90f, 0.80f, 1.0f}, {1.0f, 0.95f, 0.97f, 1.0f},
    };
    popup.RateUs_Android = links::kStorePage;
    popup.MoreFun_Android = links::kMakerGamesPage;
    // This build targets Android; the iOS pair is kept for an iOS build, with the same placeholders.
    popup.RateUs_iOS = links::kStorePage;
    popup.MoreFun_iOS = links::kMakerGamesPage;
    popup.playOfMainPage = &play;
    popup.rateOfMainPage = &rateUs;
    popup.moreFunOfMainPage = &moreGames;

    // Hidden from the start (the script also hides it when the menu starts). As large as the privacy
    // notice's panel, which it covers when the back key opens it over the notice.
    auto& panel = w.create("ExitPopBg", nullptr, false);
    panel.setLocalPosition({0, 0.2f, 0});
    panel.add<eng::UIImage>(eng::Sprite{"panel#1", {9.6f, 6.0f}}, kExitOrder + 1);
    backdrop(w, panel, "exitBackdrop", kExitOrder);
    // Leave and stay side by side, a finger's height and more; the two links below, as large.
    label(w, panel, "Leave the game?", {0, 1.75f, 0}, 0.7f, kExitOrder + 2);
    imageButton(w, "YesButton", "button_leave", {2.77f, 1.5f}, {-1.9f, 0.35f, 0}, kExitOrder + 2, object.id(),
                "YesButton", {}, &panel);
    imageButton(w, "NoButton", "button_no", {2.77f, 1.5f}, {1.9f, 0.35f, 0}, kExitOrder + 2, object.id(),
                "NoButton", {}, &panel);
    imageButton(w, "rateButton", "button_rate", {1.5f, 1.5f}, {-1.2f, -1.55f, 0}, kExitOrder + 2, object.id(),
                "rateButton", {}, &panel);
    imageButton(w, "moreFunButton", "button_more", {1.5f, 1.5f}, {1.2f, -1.55f, 0}, kExitOrder + 2,
                object.id(), "moreFunButton", {}, &panel);
    popup.ExitPopBg = &panel;
}

// Two customers waiting on the pavement either side of the door, and decorations that sway.
void buildAmbience(eng::World& w) {
    struct Figure {
        int customer;
        float x;
    };
    for (Figure f : {Figure{2, -2.75f}, Figure{4, 2.75f}}) {
        const eng::Vec2 size{1.6f, 3.2f};  // customers are drawn 1 x 2
        auto& figure = w.create("customer" + std::to_string(f.customer));
        figure.setLocalPosition({f.x, -3.1f, 0});
        figure.add<eng::SpriteRenderer>(eng::Sprite{"customer" + std::to_string(f.customer), size}, 2);
        addBlink(w, figure, f.customer, size, 2);
    }
    addDecoration(w, Decoration::balloon, nullptr, {-6.95f, 0.9f, 0}, 8.0f, 3);
    addDecoration(w, Decoration::balloon, nullptr, {6.95f, 0.6f, 0}, 8.0f, 3);
    addDecoration(w, Decoration::star, nullptr, {3.4f, 4.35f, 0}, 12.0f, 3, 0.8f);
    addDecoration(w, Decoration::flower, nullptr, {-1.55f, -4.45f, 0}, 10.0f, 3, 0.8f);
    addDecoration(w, Decoration::spool, nullptr, {1.55f, -4.45f, 0}, 10.0f, 3, 0.8f);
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
    const bool kids = profile() == Profile::kids;
    configureTestIdentifiers(adObject.add<VelqorAds>());
    adObject.add<AdsManager>().childDirected = kids;

    auto& menuObject = w.create("MainScene");
    auto& menu = menuObject.add<MainScene>();
    menu.ads = adObject.id();
    menu.adsAfterConsent = kids;

    buildAmbience(w);

    // The play button: a next button to the order counter, stage 1.
    auto& play = w.create("playButton");
    play.setLocalPosition({0, -0.6f, 0});  // in front of the shop's door
    play.add<eng::UIImage>(eng::Sprite{"button_play", {2.4f, 2.4f}}, 1);
    // Pressed, it shrinks (every button does) and says so with the buttons' sound.
    play.add<eng::UIButton>(eng::Vec2{2.4f, 2.4f}, eng::ButtonAction{play.id(), "OnClickNextButtoN", 1})
        .soundOnPress = true;
    play.add<eng::AudioSource>("button");
    play.add<nextSceneScript>();

    // Below the screen; playGame bounces them up to y = -2.36.
    auto& rateUs = imageButton(w, "RateUs", "button_rate", {1.4f, 1.4f}, {-4.6f, -6.5f, 0}, 1,
                               menuObject.id(), "OnClickRateUs");
    auto& moreGames = imageButton(w, "MoreGames", "button_more", {1.4f, 1.4f}, {4.6f, -6.5f, 0}, 1,
                                  menuObject.id(), "OnClickMoreGames");

    auto& privacy = w.create("PrivacyPolicy");
    privacy.add<PrivacyPolicy>();
    privacy.setLocalPosition({-6.6f, -4.1f, 0});
    privacy.add<eng::UIImage>(eng::Sprite{"button_privacy", {1.4f, 1.4f}}, 1);
    privacy.add<eng::UIButton>(eng::Vec2{1.4f, 1.4f},
                               eng::ButtonAction{privacy.id(), "clickOnPrivacyPolicy", {}});

    w.create("bgsound").add<eng::AudioSource>("music", true, true).music = true;

    auto& gamesLink = w.create("GamesLink").add<GamesLink>();
    gamesLink.promotionObject = moreGames.id();
    gamesLink.dialogues = {eng::Sprite{"panel#2", {9.6f, 6}}};
    gamesLink.gameLinks = {links::kMakerGamesPage};
    gamesLink.activeNumber = 0;

    buildRewardedOffer(w);
    buildExitDialog(w, play, rateUs, moreGames);
    if (kids) addGrownUpsCorner(w);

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
    if (auto* offer = c.script<Velqor_Rewarded_Canvas>()) {
        c.require(offer->gameObject().get<eng::UIButton>() != nullptr,
                  "the rewarded-video offer is not a button");
        c.require(offer->dialogues != nullptr, "the rewarded-video offer has no panel");
        if (offer->dialogues)
            c.require(!offer->dialogues->activeSelf(), "the offer panel is shown from the start");
    }
    if (auto* exit = c.script<ExitPopUp>()) {
        c.require(!exit->arrayOfColors.empty(), "the exit dialog has no colours");
        c.require(exit->buttonAudioSource != nullptr, "the exit dialog has no sound source for its click");
        c.require(exit->ExitPopBg && exit->ExitPopBg->get<eng::UIImage>(),
                  "the exit dialog has no panel image");
        // The autoplay and the player find the dialog's buttons by these names, on the panel.
        if (exit->ExitPopBg)
            for (const char* name : {"YesButton", "NoButton", "rateButton", "moreFunButton"}) {
                eng::GameObject* b = exit->ExitPopBg->findChild(name);
                c.require(b && b->get<eng::UIButton>(), std::string("the exit dialog lacks its ") + name);
            }
        c.require(exit->playOfMainPage == w.findIncludingInactive("playButton") &&
                      exit->rateOfMainPage == w.findIncludingInactive("RateUs") &&
                      exit->moreFunOfMainPage == w.findIncludingInactive("MoreGames"),
                  "the exit dialog does not hide the menu's play, rate and more buttons");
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
