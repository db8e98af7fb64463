#pragma once

// The video ad network, as the game's ads code uses it.
//
// What it models: an ad SDK started with a game identifier and a test-mode flag. Its ads sit in placements
// named by strings ("video", "rewardedVideo"); the network fills each placement by itself after start-up and
// again after each show, and the game only asks whether a placement is ready. To show, the game fetches the
// placement's content; if that is a showable ad it shows it, optionally with a finish callback.
//
// Threading: every call is made on the main thread. The finish callback is posted to the main thread and
// runs inside pump(), which the game calls once per frame; it never runs inside show().
//
// Timing: the finish result is Finished when the video played to its end, Skipped when it was closed
// earlier, Failed when it could not be shown at all (the content was not a showable ad any more).

#include <functional>
#include <memory>
#include <string>

namespace platform::adnet::video {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

using FinishCallback = std::function<void(ShowResult result)>;

class PlacementContent {
  public:
    virtual ~PlacementContent() = default;
    // True when the content was fetched from a ready placement and has not been shown yet.
    virtual bool isShowableAd() const = 0;
    // An empty callback shows without telling anyone how it ended.
    virtual void show(FinishCallback onFinish) = 0;
};

class Network {
  public:
    virtual ~Network() = default;
    // The privacy setting of the SDK, given before initialize(): when set, the network serves only ads
    // fit for a child-directed audience.
    virtual void setChildDirected(bool childDirected) = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    // Never null; content of a placement that is not ready (or not known) is not a showable ad.
    virtual std::shared_ptr<PlacementContent> placementContent(const std::string& placementId) = 0;
    // Runs the finish callbacks posted so far, on the calling (main) thread.
    virtual void pump() = 0;
};

}  // namespace platform::adnet::video
