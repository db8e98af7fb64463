/*
 * Offers a rewarded video from three networks and keeps asking for the next one. Start delays
 * Initialize_Things, which subscribes, sends the first requests and sets `is_initialzed`; from
 * then on Update drains the networks' events, refreshes the button and turns a reward into a new
 * request. Show_Mediation_Rewarded_Ad picks the network that plays. The second network's videos
 * move through `rewardedVideoAd`, `currentShown_` and `shownVideos_`, which Load_FB_RewardedVideo,
 * Show_FB_RewardedVideo and letGo must change in step. The parental gate and the video network can
 * call back after the offer has ended, so their callbacks test the token `alive_`.
 */
#include "game/ads/Velqor_Rewarded_Canvas.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/AdNetworks.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/frontend/ParentalGate.hpp"
#include "platform/device/log.hpp"

namespace net1 = platform::adnet::net1;
namespace net2 = platform::adnet::net2;
namespace video = platform::adnet::video;

namespace {

void log(std::string_view line) {
    platform::Log::line(line);
}

// How the offer button's picture looks while it cannot be tapped.
constexpr float kFadedAlpha = 0.45f;

}  // namespace

// Invoke and StartCoroutine below find their targets by these names, so a renamed binding needs
// the same name at each call.
Velqor_Rewarded_Canvas::Velqor_Rewarded_Canvas() {
    bind("clickOnAdButton", [this] { clickOnAdButton(); });
    bind("clickOnCRossButton", [this] { clickOnCRossButton(); });
    bind("Show_Mediation_Rewarded_Ad", [this] { Show_Mediation_Rewarded_Ad(); });
    bind("Show_FB_RewardedVideo", [this] { Show_FB_RewardedVideo(); });
    // Targets of the delayed calls.
    bind("Initialize_Things", [this] { Initialize_Things(); });
    bind("RequestRewardBasedVideo", [this] { RequestRewardBasedVideo(); });
    bind("Load_FB_RewardedVideo", [this] { Load_FB_RewardedVideo(); });
    bindRoutine("WaitForAd", [this] { return WaitForAd(); });
}

Velqor_Rewarded_Canvas::~Velqor_Rewarded_Canvas() = default;

void Velqor_Rewarded_Canvas::Start() {
    Invoke("Initialize_Things", 1.0);
    // Update leaves the picture alone until initialisation, so the fade for the scene's starting
    // state is applied here.
    showButtonState();
}

void Velqor_Rewarded_Canvas::OnDestroy() {
    // The first network's object outlives the offer: stop hearing of it now. A video-network video still
    // on screen finds no offer when it ends.
    rewardedListener_.reset();
    // This member is the token's lasting owner, so the weak copies held by the gate's callback and
    // the video callback expire here.
    alive_.reset();
}

void Velqor_Rewarded_Canvas::Update() {
    // What the networks delivered since the last frame, on this thread.
    for (const Net1Inbox::Event& e : inbox_.take()) handle(e);
    host_.update();
    if (!is_initialzed) return;
    if (auto* button = gameObject().get<eng::UIButton>()) button->interactable = is_Video_Loaded();
    showButtonState();
    // However many rewards arrived since the last frame, one new request.
    if (admob_reward) {
        admob_reward = false;
        Invoke("RequestRewardBasedVideo", 1.0);
    }
}

void Velqor_Rewarded_Canvas::showButtonState() {
    auto* button = gameObject().get<eng::UIButton>();
    auto* image = gameObject().get<eng::UIImage>();
    if (button && image) image->color.a = button->interactable ? 1.0f : kFadedAlpha;
}

bool Velqor_Rewarded_Canvas::is_Video_Loaded() const {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) return true;
    video::Network* videoNetwork = AdNetworks::current().video;
    if (videoNetwork && videoNetwork->isReady(placementId)) return true;
    return isLoaded;
}

void Velqor_Rewarded_Canvas::Initialize_Things() {
    // Until the setting is 1 the method only reschedules itself, so no network is touched, nothing
    // is requested and `is_initialzed` stays false.
    if (waitForConsent && eng::Engine::current().settings().GetInt("Consent_Accepted") != 1) {
        Invoke("Initialize_Things", 1.0);
        return;
    }
    // Set before the loads below, so the first requests already fall under it. The first network
    // takes its flag with each request instead.
    if (childDirected) {
        if (net2::Network* second = AdNetworks::current().second) second->setChildDirected(true);
        if (video::Network* videoNetwork = AdNetworks::current().video) videoNetwork->setChildDirected(true);
    }
    if (net1::Network* first = AdNetworks::current().first) {
        rewardBasedVideo = &first->rewardBasedVideo();
        // One listener carries the seven handlers, in the order loaded, failed, opening, started, rewarded,
        // closed, leaving; each event is handed to the engine's thread before its handler runs.
        rewardedListener_ = rewardBasedVideo->subscribe(inbox_.listener(Net1Inbox::Source::RewardedVideo));
    }
    RequestRewardBasedVideo();
    Load_FB_RewardedVideo();
    is_initialzed = true;
}

void Velqor_Rewarded_Canvas::handle(const Net1Inbox::Event& e) {
    using K = Net1Inbox::Kind;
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
            HandleRewardBasedVideoRewarded();
            break;
        case K::Closed:
            HandleRewardBasedVideoClosed();
            break;
        case K::LeavingApplication:
            HandleRewardBasedVideoLeftApplication();
            break;
    }
}

// ---------------------------------------------------------------- the scene's controls

void Velqor_Rewarded_Canvas::clickOnAdButton() {
    // The panel is copied and the token held weakly because the gate may answer after the offer
    // has ended; the callback never reads `this`.
    eng::GameObject* panel = dialogues;
    ParentalGate::Guard([panel, alive = std::weak_ptr<Velqor_Rewarded_Canvas*>(alive_)] {
        if (panel && !alive.expired()) panel->SetActive(true);
    });
}

void Velqor_Rewarded_Canvas::clickOnCRossButton() {
    if (dialogues) dialogues->SetActive(false);
}

void Velqor_Rewarded_Canvas::Show_Mediation_Rewarded_Ad() {
    video::Network* videoNetwork = AdNetworks::current().video;
    // With both the second and the first network loaded, only the second plays, and the first's
    // video stays loaded for a later tap.
    if (isLoaded) {
        Show_FB_RewardedVideo();
    } else if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
    } else if (videoNetwork && videoNetwork->isReady(placementId)) {
        StartCoroutine("WaitForAd");
    }
    // At once, whichever network plays (or none).
    if (dialogues) dialogues->SetActive(false);
}

void Velqor_Rewarded_Canvas::Show_FB_RewardedVideo() {
    // `isLoaded` is set only by the held video's own callback, so past this test `rewardedVideoAd`
    // is not null.
    if (!isLoaded) {
        log("Ad not loaded. Click load to request an ad.");
        return;
    }
    rewardedVideoAd->show();
    // Marks the video as possibly on screen. If it is still open when the load 5 s later runs, it
    // moves to `shownVideos_`; if it closed after 3 s, letGo has already cleared the flag and it
    // is simply replaced.
    currentShown_ = true;
    isLoaded = false;
    Invoke("Load_FB_RewardedVideo", 5.0);
}

// ---------------------------------------------------------------- first network

void Velqor_Rewarded_Canvas::RequestRewardBasedVideo() {
    // Empty (no child-directed flag on the offer's own requests) unless the scene asks for child-directed
    // ads.
    if (!rewardBasedVideo) return;
    if (childDirected)
        rewardBasedVideo->loadAd(net1::AdRequest::Builder().tagForChildDirectedTreatment(true).build(),
                                 VelqorAds::rewarded_id);
    else
        rewardBasedVideo->loadAd(net1::AdRequest{}, VelqorAds::rewarded_id);
}

void Velqor_Rewarded_Canvas::HandleRewardBasedVideoLoaded() {
    log("HandleRewardBasedVideoLoaded event received");
}

void Velqor_Rewarded_Canvas::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    // Each failed retry comes back here, which repeats the request about every 5 s while the
    // device is online. A failure while offline schedules nothing.
    if (AdNetworks::online()) Invoke("RequestRewardBasedVideo", 5.0);
}

void Velqor_Rewarded_Canvas::HandleRewardBasedVideoOpened() {
    log("HandleRewardBasedVideoOpened event received");
}

void Velqor_Rewarded_Canvas::HandleRewardBasedVideoStarted() {
    log("HandleRewardBasedVideoStarted event received");
}

void Velqor_Rewarded_Canvas::HandleRewardBasedVideoRewarded() {
    admob_reward = true;
}

void Velqor_Rewarded_Canvas::HandleRewardBasedVideoClosed() {
    log("HandleRewardBasedVideoClosed event received");
}

void Velqor_Rewarded_Canvas::HandleRewardBasedVideoLeftApplication() {
    log("HandleRewardBasedVideoLeftApplication event received");
}

// ---------------------------------------------------------------- second network

void Velqor_Rewarded_Canvas::Load_FB_RewardedVideo() {
    net2::Network* second = AdNetworks::current().second;
    if (!second) return;
    // A shown video may still be on screen: keep it until it reports its close.
    if (rewardedVideoAd && currentShown_) shownVideos_.push_back(rewardedVideoAd);
    rewardedVideoAd = second->createRewardedVideo(VelqorAds::fb_rewarded_id);
    currentShown_ = false;
    rewardedVideoAd->registerWith(host_);
    // Used only for comparing addresses. Capturing the shared pointer instead would let the
    // video's callbacks keep the video itself alive.
    const net2::RewardedVideoAd* self = rewardedVideoAd.get();
    net2::Callbacks c;
    c.onLoaded = [this, self] {
        log("RewardedVideo ad loaded.");
        // Only the video now held can be shown.
        if (rewardedVideoAd.get() == self) isLoaded = true;
    };
    c.onFailed = [this](const std::string& error) {
        log("RewardedVideo ad failed to load with error: " + error);
        if (AdNetworks::online()) Invoke("Load_FB_RewardedVideo", 5.0);
    };
    c.onImpression = [] { log("RewardedVideo ad logged impression."); };
    c.onClick = [] { log("RewardedVideo ad clicked."); };
    c.onClosed = [this, self] {
        log("Rewarded video ad did close.");
        letGo(self);
    };
    c.onActivityDestroyed = [this, self] { letGo(self); };
    // The callbacks go in before the load starts, so its result finds them.
    rewardedVideoAd->setCallbacks(std::move(c));
    rewardedVideoAd->load();
}

// Disposes of the video that closed, not of a replacement loading in `rewardedVideoAd`.
void Velqor_Rewarded_Canvas::letGo(const net2::RewardedVideoAd* closed) {
    // The kept videos are searched first. A video in neither place, such as one already erased,
    // matches nothing and is ignored.
    auto it = std::find_if(shownVideos_.begin(), shownVideos_.end(),
                           [closed](const auto& ad) { return ad.get() == closed; });
    if (it != shownVideos_.end()) {
        (*it)->dispose();
        shownVideos_.erase(it);
    } else if (rewardedVideoAd.get() == closed) {
        rewardedVideoAd->dispose();
        currentShown_ = false;  // nothing left to keep when it is replaced
    }
}

// ---------------------------------------------------------------- video network

eng::Routine Velqor_Rewarded_Canvas::WaitForAd() {
    for (;;) {
        // The network is fetched anew each frame, so the wait ends quietly if it goes away.
        video::Network* videoNetwork = AdNetworks::current().video;
        if (!videoNetwork) co_return;
        if (videoNetwork->isReady(placementId)) break;
        co_await eng::NextFrame();
    }
    // The routine does not suspend between the loop's readiness test and this line, so the network
    // it found is still there.
    std::shared_ptr<video::PlacementContent> content =
        AdNetworks::current().video->placementContent(placementId);
    if (content && content->isShowableAd()) {
        std::weak_ptr<Velqor_Rewarded_Canvas*> offer = alive_;
        content->show([offer](video::ShowResult result) {
            // The token holds a pointer to the offer and does not own it. Locking fails once
            // OnDestroy has reset `alive_`, and the result is dropped.
            if (std::shared_ptr<Velqor_Rewarded_Canvas*> o = offer.lock()) (*o)->AdFinished(result);
        });
    }
}

// Any result but Finished leaves the panel as it is. A finished video closes it even if the player
// reopened it meanwhile.
void Velqor_Rewarded_Canvas::AdFinished(video::ShowResult result) {
    if (result == video::ShowResult::Finished && dialogues) dialogues->SetActive(false);
}
