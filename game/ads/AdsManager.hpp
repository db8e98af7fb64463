// The ad network manager: the one part of the game that drives the ad networks for banners and
// interstitials. It lives on the ad object with the facade (VelqorAds), which forwards every request here.
//
// - Waking: the first manager marks the ad object as kept across scene loads and becomes `instance`; a
//   duplicate ad object is destroyed (the facade has usually done so already).
// - Start (once, on the first ad object): starts the first and the video network, loads the first
//   network's interstitial, takes the process's one rewarded-video object, loads the second network's
//   interstitial and loads a first-network banner that it hides at once.
// - Interstitials: each network keeps one loading or loaded; a shown one is replaced (at once or 1 s later),
//   a failed load is retried after 5 s only when the device has a connection at that moment.
// - Banners: a request hides the current first-network banner and loads a new one that shows itself once
//   loaded; the second network's banner is disposed of before it is replaced or removed.
// - The fall-back chain of the mediation interstitial: second network, then first, then the video network.
//
// Threads. The first network raises its events on a thread of its own: the listeners only append to an
// inbox, and the per-frame step runs the handlers on the engine's thread, where they log, schedule delayed
// calls and start requests. The second network posts its callbacks to the manager's host, which the
// per-frame step also runs. The video network is asked only for readiness here; it needs no callbacks.
// Delayed calls are scheduled against the manager, which lives for the whole process.
//
// Choices: the second-network interstitial that reports "closed" is the one disposed of (not the
// replacement that may already be loading in `interstitialAd`); a first-network banner that is replaced is
// hidden and then destroyed, since it is never shown again; first-network interstitials that are replaced
// are left to the network (one may still be on screen).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "game/ads/Net1Inbox.hpp"
#include "platform/adnet/net1.hpp"
#include "platform/adnet/net2.hpp"
#include "platform/adnet/video.hpp"

class AdsManager : public eng::Behaviour {
  public:
    static std::shared_ptr<platform::adnet::net1::BannerView> bannerView;  // current first-network banner
    static std::shared_ptr<platform::adnet::net1::InterstitialAd> interstitial;  // current first-network one
    static platform::adnet::net1::RewardBasedVideoAd* rewardBasedVideo;          // the process's one object
    static AdsManager* instance;  // the first manager that woke

    std::shared_ptr<platform::adnet::net2::AdView> adView;                  // current second-network banner
    std::shared_ptr<platform::adnet::net2::InterstitialAd> interstitialAd;  // current second-network one
    bool isLoaded = false;  // the second-network interstitial has loaded and has not been shown since
    bool didClose = false;  // the current second-network interstitial was closed by the player
    std::string placementId = "video";
    // Scene data (the store profile): every request of every network is child-directed. The first
    // network's requests then carry the child-directed flag, and the second and video networks get
    // their child-directed setting at start-up, before the first ad.
    bool childDirected = false;
    // When the last interstitial (any network, through the manager) was shown, in game seconds; unset
    // before the first. The loading screen keeps its minimum interval from it.
    static std::optional<double> lastInterstitialAt;

    AdsManager();
    ~AdsManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // First-network banners: replace the current banner by a new one at a position.
    void Banner_Top_Smart();
    void Banner_Bottom_Smart();
    void Banner_Top_Left();
    void Banner_Top_Center();
    void Banner_Top_Right();
    void Banner_Bottom_Left();
    void Banner_Bottom_Center();
    void Banner_Bottom_Right();
    void Banner_Default();
    void Hide_Banner();

    // First-network interstitial.
    void Load_Interstitial();
    void Show_Admob_Interstatial();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    // First-network rewarded video.
    void Load_RewardBasedVideo();
    void Show_Rewarded_Video();
    bool is_reward_loaded() const;
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // Second network.
    void ShowMediationBanner_Top();
    void ShowMediationBanner_Bottom();
    void FB_Banner_Top();
    void FB_Banner_Bottom();
    void Hide_FB_Banner();
    void FB_LoadInterstitial();
    void FB_ShowInterstitial();

    // The fall-back chain and the video network.
    void ShowMediationInterstatial();
    void Show_Vidlo_Video_Ad();
    void ShowAdWhenReady();

    // Tests only: no manager and no first-network objects, as at process start.
    static void resetForTests();

  private:
    // An empty request, or one tagged for child-directed treatment when `childDirected` is set.
    platform::adnet::net1::AdRequest request() const;
    void replaceBanner(platform::adnet::net1::AdSize size, platform::adnet::net1::AdPosition position);
    void secondNetworkBanner(platform::adnet::net2::BannerSide side);
    void handle(const Net1Inbox::Event& event);
    void closeShownInterstitial(const platform::adnet::net2::InterstitialAd* closed);

    Net1Inbox inbox_;
    platform::adnet::net2::Host host_;  // the second network delivers its callbacks through this
    platform::adnet::net1::Subscription rewardedListener_;
    bool rewardedSubscribed_ = false;
    // Second-network interstitials replaced after a show, kept until they close.
    std::vector<std::shared_ptr<platform::adnet::net2::InterstitialAd>> shownInterstitials_;
    bool currentShown_ = false;  // `interstitialAd` has been shown
};
