// The rewarded-video offer: a button of a scene's interface that lets the player watch a video ad, and the
// panel it opens. It lives on the offer button and ends with its scene (unlike the ad object).
//
// - 1 s after the scene starts, Initialize_Things takes the first network's one rewarded-video object,
//   subscribes the seven handlers, asks the first network for a video (an empty request: no
//   child-directed flag, unlike the manager's) and loads a second-network rewarded video. Until then the
//   per-frame step does nothing and the button keeps the state the scene gave it.
// - Every frame from then on the button is clickable exactly while a video is available: the first
//   network's is loaded, else the video network's placement is ready, else the second network's has
//   loaded (`isLoaded`). The button's picture is drawn faded while it cannot be tapped, so a child sees
//   that it does nothing then.
// - Playing tries the second network, then the first, then the video network (whose content is shown by
//   the routine WaitForAd), and hides the panel at once, without waiting for the video.
// - Retries: a failed load of either network's video is asked again 5 s later only when the device has a
//   connection at that moment; the second network's video is loaded again 5 s after each show; a reward of
//   the first network leads to one new request 1 s after the next per-frame step, however many rewards
//   arrived before it. Nothing is granted in the game for a watched video.
//
// Threads. The first network raises its events on a thread of its own: its listener only appends them to
// an inbox (Net1Inbox), and the per-frame step runs the handlers on the engine's thread, before it reads
// the reward flag. The second network posts its callbacks to this offer's own host, run by the same
// per-frame step. The video network's finish callback runs on the engine's thread in the network's pump;
// it holds only a weak token, so a video that ends after the offer's scene has gone finds no offer.
//
// Choices: the second-network video that reports "closed" is the one disposed of (a shown video is kept
// until it closes, while its replacement loads in `rewardedVideoAd`); a full-screen activity destroyed
// without a close lets go of its video the same way, silently. An ended offer unsubscribes its handlers
// from the first network's object, which lives on for the whole process: a later offer subscribes its
// own, and an ended one never hears of another's loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "game/ads/Net1Inbox.hpp"
#include "platform/adnet/net1.hpp"
#include "platform/adnet/net2.hpp"
#include "platform/adnet/video.hpp"

class Velqor_Rewarded_Canvas : public eng::Behaviour {
  public:
    platform::adnet::net1::RewardBasedVideoAd* rewardBasedVideo = nullptr;  // taken at initialisation
    bool admob_reward = false;  // the first network reported a reward; consumed by the next per-frame step
    std::string placementId = "rewardedVideo";
    std::shared_ptr<platform::adnet::net2::RewardedVideoAd> rewardedVideoAd;  // the current one, or none
    bool isLoaded = false;  // the second-network video has loaded and has not been shown since
    bool is_initialzed = false;
    eng::GameObject* dialogues = nullptr;  // the offer panel, set in the scene
    // Scene data (the store profile): the offer's requests are child-directed (the first network's flag,
    // the other networks' setting), it initialises only once "Consent_Accepted" is 1 (asking again each
    // second until then), and its button opens the panel only through the scene's parental gate.
    bool childDirected = false;
    bool waitForConsent = false;

    Velqor_Rewarded_Canvas();
    ~Velqor_Rewarded_Canvas() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The scene's controls.
    void clickOnAdButton();
    void clickOnCRossButton();
    void Show_Mediation_Rewarded_Ad();
    void Show_FB_RewardedVideo();

    bool is_Video_Loaded() const;
    void Initialize_Things();
    void RequestRewardBasedVideo();
    void Load_FB_RewardedVideo();
    eng::Routine WaitForAd();
    void AdFinished(platform::adnet::video::ShowResult result);

    // The first network's rewarded-video events, run on the engine's thread.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

  private:
    void handle(const Net1Inbox::Event& event);
    void letGo(const platform::adnet::net2::RewardedVideoAd* closed);
    void showButtonState();

    Net1Inbox inbox_;
    platform::adnet::net2::Host host_;  // the second network delivers this offer's callbacks through it
    platform::adnet::net1::Subscription rewardedListener_;
    // Second-network videos replaced after a show, kept until they close.
    std::vector<std::shared_ptr<platform::adnet::net2::RewardedVideoAd>> shownVideos_;
    bool currentShown_ = false;  // `rewardedVideoAd` has been shown
    // Held by the video network's finish callbacks as a weak pointer: gone once the offer has gone.
    std::shared_ptr<Velqor_Rewarded_Canvas*> alive_ = std::make_shared<Velqor_Rewarded_Canvas*>(this);
};
