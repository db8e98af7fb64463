/*
 * Requests, shows and replaces ads from three networks, and turns their events into log lines,
 * retries and clean-up. Each request looks up the installed networks again and does nothing when
 * the one it needs is absent. First-network events wait in an inbox and second-network callbacks
 * in a host; Update drains both, so the handlers run on the engine's thread. Loading and showing
 * are separate steps: a show acts only on an ad that has reported itself loaded, then arranges the
 * next load. The first network's objects are static and shared, while the second network's belong
 * to the manager and are disposed of explicitly.
 */
#include "game/ads/AdsManager.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "game/ads/AdNetworks.hpp"
#include "game/ads/VelqorAds.hpp"
#include "platform/device/log.hpp"

namespace net1 = platform::adnet::net1;
namespace net2 = platform::adnet::net2;

std::shared_ptr<net1::BannerView> AdsManager::bannerView;
std::shared_ptr<net1::InterstitialAd> AdsManager::interstitial;
// Not owned here: it points into the installed first network, so it has to be cleared before that
// network goes away.
net1::RewardBasedVideoAd* AdsManager::rewardBasedVideo = nullptr;
AdsManager* AdsManager::instance = nullptr;
std::optional<double> AdsManager::lastInterstitialAt;

namespace {
void log(std::string_view line) {
    platform::Log::line(line);
}

// A decimal number as a person writes it: 10 -> "10", 2.5 -> "2.5".
std::string decimal(double value) {
    char text[32] = {};
#if defined(__cpp_lib_to_chars)
    // Without a precision argument, to_chars writes the shortest text that reads back as the same
    // double. It adds no terminator, so the string is built up to `end`.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return "0";
    return std::string(text, end);
#else
    // A standard library without floating-point to_chars (the browser build's): the fewest significant
    // digits that read back as the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
#endif
}
}  // namespace

// Invoke finds its target by name, so each string here must stay identical to the one passed to
// Invoke, such as "Load_Interstitial" after a failed load.
AdsManager::AdsManager() {
    // Targets of the delayed calls.
    bind("Load_Interstitial", [this] { Load_Interstitial(); });
    bind("FB_LoadInterstitial", [this] { FB_LoadInterstitial(); });
    bind("Load_RewardBasedVideo", [this] { Load_RewardBasedVideo(); });
}

// The manager lives as long as the process. When an engine is torn down (tests, exit) the first manager
// lets go of the first network's objects, so nothing refers to a network that is gone.
AdsManager::~AdsManager() {
    // A duplicate destroyed by Awake also ends up here. Without this check it would clear the
    // static objects the surviving manager is still using.
    if (instance != this) return;
    instance = nullptr;
    bannerView.reset();
    interstitial.reset();
    rewardBasedVideo = nullptr;
}

// Also forgets the time of the last interstitial, which the destructor leaves alone. It destroys
// no manager; it only makes the next one to wake count as the first.
void AdsManager::resetForTests() {
    instance = nullptr;
    lastInterstitialAt.reset();
    bannerView.reset();
    interstitial.reset();
    rewardBasedVideo = nullptr;
}

void AdsManager::Awake() {
    if (instance) {
        // The inner test keeps a manager that wakes a second time from destroying its own object.
        if (instance != this) eng::Destroy(&gameObject());
        return;
    }
    eng::DontDestroyOnLoad(&gameObject());
    instance = this;
}

void AdsManager::Start() {
    const AdNetworks& nets = AdNetworks::current();
    // This comes before the initialize calls and the first loads below, so no ad is requested from
    // these networks under the default setting.
    if (childDirected) {
        if (nets.second) nets.second->setChildDirected(true);
        if (nets.video) nets.video->setChildDirected(true);
    }
    if (nets.first) nets.first->initialize(VelqorAds::app_id);
    if (nets.video) nets.video->initialize(VelqorAds::vidlo_ad_id, false);
    Load_Interstitial();
    // Only the object is fetched here. No rewarded video is requested and no listener attached
    // until Load_RewardBasedVideo is called, and that method does nothing while this pointer is
    // null.
    if (nets.first) rewardBasedVideo = &nets.first->rewardBasedVideo();
    FB_LoadInterstitial();
    Banner_Default();
}

void AdsManager::Update() {
    // take() swaps the arrived events into a separate list, so an event raised while these
    // handlers run waits for the next frame and the loop's list stays unchanged. The list is valid
    // only until the next take(), so no handler may call it.
    for (const Net1Inbox::Event& e : inbox_.take()) handle(e);
    host_.update();
}

// Both first-network ad types share one inbox and the same event kinds, so the source is checked
// first: a Closed event, for example, leads to a different handler for each.
void AdsManager::handle(const Net1Inbox::Event& e) {
    using K = Net1Inbox::Kind;
    if (e.source == Net1Inbox::Source::Interstitial) {
        switch (e.kind) {
            case K::Loaded:
                HandleOnAdLoaded();
                break;
            case K::FailedToLoad:
                HandleOnAdFailedToLoad(e.message);
                break;
            case K::Opening:
                HandleOnAdOpened();
                break;
            case K::Closed:
                HandleOnAdClosed();
                break;
            case K::LeavingApplication:
                HandleOnAdLeavingApplication();
                break;
            case K::Started:
            case K::Rewarded:
                break;  // interstitials raise neither
        }
        return;
    }
    switch (e.kind) {
        case K::Loaded:
            HandleRewardBasedVideoLoaded();
            break;
        case K::FailedToLoad:
            HandleRewardBasedVideoFailedToLoad(e.message);
            break;
        case K::Opening:
            HandleRewardBasedVideoOpened();
            break;
        case K::Started:
            HandleRewardBasedVideoStarted();
            break;
        case K::Rewarded:
            HandleRewardBasedVideoRewarded(e.reward.type, e.reward.amount);
            break;
        case K::Closed:
            HandleRewardBasedVideoClosed();
            break;
        case K::LeavingApplication:
            HandleRewardBasedVideoLeftApplication();
            break;
    }
}

// ---------------------------------------------------------------- first-network banners

void AdsManager::replaceBanner(net1::AdSize size, net1::AdPosition position) {
    net1::Network* first = AdNetworks::current().first;
    // Without the network the method returns before touching the current banner.
    if (!first) return;
    if (bannerView) {
        // Never shown again: hidden now, and given back to the network.
        bannerView->hide();
        bannerView->destroy();
    }
    bannerView = first->createBanner(VelqorAds::banner_id, size, position);
    bannerView->loadAd(request());  // shows itself once loaded
}

void AdsManager::Banner_Top_Smart() {
    replaceBanner(net1::AdSize::smartBanner(), net1::AdPosition::Top);
}
void AdsManager::Banner_Bottom_Smart() {
    replaceBanner(net1::AdSize::smartBanner(), net1::AdPosition::Bottom);
}
void AdsManager::Banner_Top_Left() {
    replaceBanner(net1::AdSize::banner(), net1::AdPosition::TopLeft);
}
void AdsManager::Banner_Top_Center() {
    replaceBanner(net1::AdSize::banner(), net1::AdPosition::Top);
}
void AdsManager::Banner_Top_Right() {
    replaceBanner(net1::AdSize::banner(), net1::AdPosition::TopRight);
}
void AdsManager::Banner_Bottom_Left() {
    replaceBanner(net1::AdSize::banner(), net1::AdPosition::BottomLeft);
}
void AdsManager::Banner_Bottom_Center() {
    replaceBanner(net1::AdSize::banner(), net1::AdPosition::Bottom);
}
void AdsManager::Banner_Bottom_Right() {
    replaceBanner(net1::AdSize::banner(), net1::AdPosition::BottomRight);
}

void AdsManager::Banner_Default() {
    net1::Network* first = AdNetworks::current().first;
    if (!first) return;
    // Loaded in advance and never seen: the first banner request replaces it.
    bannerView = first->createBanner(VelqorAds::banner_id, net1::AdSize::banner(), net1::AdPosition::TopLeft);
    bannerView->loadAd(request());
    // A loaded banner shows itself, so this hide is what keeps the preloaded one off the screen.
    bannerView->hide();
}

void AdsManager::Hide_Banner() {
    // The banner object is kept. The next banner request replaces it with a new one instead of
    // showing it again.
    if (bannerView) bannerView->hide();
}

// ---------------------------------------------------------------- first-network interstitial

void AdsManager::Load_Interstitial() {
    net1::Network* first = AdNetworks::current().first;
    if (!first) return;
    interstitial = first->createInterstitial(VelqorAds::interstatial_id);
    // The listener stays with the ad for its life, so one replaced while on screen still reports its close.
    interstitial->subscribe(inbox_.listener(Net1Inbox::Source::Interstitial)).detach();
    interstitial->loadAd(request());
}

net1::AdRequest AdsManager::request() const {
    if (!childDirected) return net1::AdRequest{};
    return net1::AdRequest::Builder().tagForChildDirectedTreatment(true).build();
}

// Does nothing when no ad is ready, so the time stamp moves only for a real show. The shown ad
// stays in `interstitial` until the delayed load replaces it one second later.
void AdsManager::Show_Admob_Interstatial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        lastInterstitialAt = eng::Time::time();
        Invoke("Load_Interstitial", 1.0);
    }
}

void AdsManager::HandleOnAdLoaded() {
    log("HandleAdLoaded event received");
}

void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
    log("HandleFailedToReceiveAd event received with message: " + message);
    // The connection is checked once, when the failure is handled. If the device is offline at
    // that moment, no retry is scheduled, and a later return of the connection does not start one
    // by itself.
    if (AdNetworks::online()) Invoke("Load_Interstitial", 5.0);
}

void AdsManager::HandleOnAdOpened() {
    log("HandleAdOpened event received");
}
void AdsManager::HandleOnAdClosed() {
    log("HandleAdClosed event received");
}
void AdsManager::HandleOnAdLeavingApplication() {
    log("HandleAdLeavingApplication event received");
}

// ---------------------------------------------------------------- first-network rewarded video

void AdsManager::Load_RewardBasedVideo() {
    if (!rewardBasedVideo) return;
    // This request is tagged whatever `childDirected` says, unlike the ones built by request().
    net1::AdRequest request = net1::AdRequest::Builder().tagForChildDirectedTreatment(true).build();
    rewardBasedVideo->loadAd(request, VelqorAds::rewarded_id);
    // The same rewarded object serves every load, so it is subscribed to once. A second
    // subscription would put each event in the inbox twice.
    if (!rewardedSubscribed_) {
        rewardedSubscribed_ = true;
        rewardedListener_ = rewardBasedVideo->subscribe(inbox_.listener(Net1Inbox::Source::RewardedVideo));
    }
}

void AdsManager::Show_Rewarded_Video() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        // The next video is requested straight after the show, through the same object, so there
        // is no replacement to keep track of as there is with interstitials.
        Load_RewardBasedVideo();
    }
}

bool AdsManager::is_reward_loaded() const {
    return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

void AdsManager::HandleRewardBasedVideoLoaded() {
    log("HandleRewardBasedVideoLoaded event received");
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    Load_RewardBasedVideo();
}

void AdsManager::HandleRewardBasedVideoOpened() {
    log("HandleRewardBasedVideoOpened event received");
}
void AdsManager::HandleRewardBasedVideoStarted() {
    log("HandleRewardBasedVideoStarted event received");
}

// Only writes a log line and grants nothing. An amount of 2.5 with type "coins" ends the line with
// "for 2.5 coins".
void AdsManager::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
    log("HandleRewardBasedVideoRewarded event received for " + decimal(amount) + " " + type);
}

void AdsManager::HandleRewardBasedVideoClosed() {
    log("HandleRewardBasedVideoClosed event received");
}
void AdsManager::HandleRewardBasedVideoLeftApplication() {
    log("HandleRewardBasedVideoLeftApplication event received");
}

// ---------------------------------------------------------------- second network

void AdsManager::secondNetworkBanner(net2::BannerSide side) {
    net2::Network* second = AdNetworks::current().second;
    if (!second) return;
    // The old banner is disposed of before its pointer is overwritten, as this is the manager's
    // only reference to it.
    if (adView) adView->dispose();
    adView = second->createAdView(VelqorAds::fb_banner_id, net2::BannerSize::Height50);
    // Ties the banner's callbacks to the host that Update runs, which lets them use the manager
    // without a lock. This and setCallbacks come before load, so the load's outcome finds its
    // handlers in place.
    adView->registerWith(host_);
    net2::Callbacks c;
    // A disposed banner gets no callbacks, so the one that loaded is the one in `adView`.
    c.onLoaded = [this, side] {
        log("Banner loaded.");
        // The side was captured at request time, so the banner appears where this request asked.
        // The null test covers a banner removed by Hide_FB_Banner.
        if (adView) adView->show(side);
    };
    c.onFailed = [](const std::string& error) { log("Banner failed to load with error: " + error); };
    c.onImpression = [] { log("Banner logged impression."); };
    c.onClick = [] { log("Banner clicked."); };
    adView->setCallbacks(std::move(c));
    adView->load();
}

void AdsManager::ShowMediationBanner_Top() {
    secondNetworkBanner(net2::BannerSide::Top);
}
void AdsManager::ShowMediationBanner_Bottom() {
    secondNetworkBanner(net2::BannerSide::Bottom);
}
void AdsManager::FB_Banner_Top() {
    secondNetworkBanner(net2::BannerSide::Top);
}
void AdsManager::FB_Banner_Bottom() {
    secondNetworkBanner(net2::BannerSide::Bottom);
}

void AdsManager::Hide_FB_Banner() {
    if (adView) {
        adView->dispose();
        // Clearing the pointer keeps a later request or hide from disposing of the same banner
        // again.
        adView.reset();
    }
}

// Makes a new ad current and starts loading it. It serves the first load, the retry after a
// failure and the replacement after a show; `currentShown_` tells it whether the old ad must be
// kept.
void AdsManager::FB_LoadInterstitial() {
    net2::Network* second = AdNetworks::current().second;
    if (!second) return;
    // A shown interstitial may still be on screen: keep it until it reports its close.
    if (interstitialAd && currentShown_) shownInterstitials_.push_back(interstitialAd);
    interstitialAd = second->createInterstitial(VelqorAds::fb_interstatial_id);
    // The flag describes whatever `interstitialAd` points to, so it is cleared as soon as the new
    // ad takes that place.
    currentShown_ = false;
    interstitialAd->registerWith(host_);
    // Used only to compare identities in closeShownInterstitial. A shared pointer captured here
    // would let the ad's own callbacks keep it alive.
    const net2::InterstitialAd* self = interstitialAd.get();
    net2::Callbacks c;
    c.onLoaded = [this] {
        log("Interstitial ad loaded.");
        isLoaded = true;
        didClose = false;
    };
    c.onFailed = [this](const std::string& error) {
        log("Interstitial ad failed to load with error: " + error);
        // Runs inside the host's update on the engine's thread, so scheduling a delayed call is
        // allowed here.
        if (AdNetworks::online()) Invoke("FB_LoadInterstitial", 5.0);
    };
    c.onImpression = [] { log("Interstitial ad logged impression."); };
    c.onClick = [] { log("Interstitial ad clicked."); };
    c.onClosed = [this, self] {
        log("Interstitial ad did close.");
        didClose = true;
        closeShownInterstitial(self);
    };
    c.onActivityDestroyed = [this, self] {
        if (!didClose) {
            log("Interstitial activity destroyed without being closed first.");
            log("Game should resume.");
        }
        closeShownInterstitial(self);
    };
    interstitialAd->setCallbacks(std::move(c));
    interstitialAd->load();
}

// Disposes of the interstitial that closed, not of the replacement loading in `interstitialAd`.
void AdsManager::closeShownInterstitial(const net2::InterstitialAd* closed) {
    auto it = std::find_if(shownInterstitials_.begin(), shownInterstitials_.end(),
                           [closed](const auto& ad) { return ad.get() == closed; });
    if (it != shownInterstitials_.end()) {
        (*it)->dispose();
        shownInterstitials_.erase(it);
    } else if (interstitialAd.get() == closed) {
        interstitialAd->dispose();
        currentShown_ = false;  // nothing left to keep when it is replaced
    }
}

void AdsManager::FB_ShowInterstitial() {
    // The flag is set only by an ad's loaded callback, by which time `interstitialAd` exists, so
    // no null check is needed.
    if (!isLoaded) return;
    interstitialAd->show();
    lastInterstitialAt = eng::Time::time();
    // Must be set before FB_LoadInterstitial below, which reads it to decide whether to keep this
    // ad. Otherwise the manager would drop its reference while the ad may still be on screen.
    currentShown_ = true;
    isLoaded = false;
    FB_LoadInterstitial();
}

// ---------------------------------------------------------------- fall-back chain and video network

void AdsManager::ShowMediationInterstatial() {
    // The first ready network wins and the others keep their ads. With both interstitials loaded,
    // this call shows the second network's, and a call right after it shows the first network's,
    // because `isLoaded` is by then false.
    if (isLoaded) {
        interstitialAd->show();
        lastInterstitialAt = eng::Time::time();
        currentShown_ = true;
        isLoaded = false;
        // Unlike FB_ShowInterstitial, the replacement waits one second. Until then the shown ad is
        // still `interstitialAd`, and `currentShown_` makes the delayed load keep it if it has not
        // closed.
        Invoke("FB_LoadInterstitial", 1.0);
    } else if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        lastInterstitialAt = eng::Time::time();
        Invoke("Load_Interstitial", 1.0);
    } else {
        Show_Vidlo_Video_Ad();
    }
}

void AdsManager::Show_Vidlo_Video_Ad() {
    platform::adnet::video::Network* video = AdNetworks::current().video;
    if (video && video->isReady(placementId)) ShowAdWhenReady();
}

void AdsManager::ShowAdWhenReady() {
    platform::adnet::video::Network* video = AdNetworks::current().video;
    // Checked here as well as in Show_Vidlo_Video_Ad because this method is public and can be
    // called directly.
    if (!video || !video->isReady(placementId)) return;
    std::shared_ptr<platform::adnet::video::PlacementContent> content = video->placementContent(placementId);
    // A ready placement may still give no content, or content that is not a showable ad, so both
    // are tested before showing.
    if (content && content->isShowableAd()) content->show({});
}
