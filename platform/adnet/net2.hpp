#pragma once

// The second ad network, as the game's ads code uses it.
//
// What it models: an ad SDK with no start-up call that serves 50-point-high banners shown at the top or the
// bottom of the screen, interstitials and rewarded videos (no reward data). Each ad is created with a
// placement identifier, registered with a Host, and loaded, shown and disposed explicitly.
//
// Threading: the network never calls the game directly. It posts each callback to the Host the ad is
// registered with, and the callbacks run when the host's update() runs: in the game, from the per-frame
// update of the scene object that owns the host, on the main thread. An ad registered with no host, or whose
// host is gone, loses its callbacks. A disposed ad gets no further callbacks, also none already posted.
//
// Timing: a load ends some time later with exactly one loaded or failed callback. Showing raises an
// impression; a tap raises a click; closing a full-screen ad raises closed and then activity-destroyed
// (the full-screen activity can also be destroyed without a close: then only activity-destroyed).

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::adnet::net2 {

// A queue of callbacks that a network fills from any thread and a Host empties on its own thread. The
// queue and the list being run trade places, each keeping its storage, so posting and running allocate
// nothing for the queue once as many callbacks have waited at once.
//
// A network may post a callback as a plain function with what it acts on instead of a closure: a
// closure holding a shared pointer takes heap storage, the pair does not.
class Mailbox {
  public:
    // `run(target.get(), code, text)` on the host's thread; the mailbox holds `target` until then.
    using Run = void (*)(const void* target, int code, const std::string& text);

    Mailbox() {
        queue_.reserve(8);
        running_.reserve(8);
    }
    void post(std::function<void()> callback);
    void post(Run run, std::shared_ptr<const void> target, int code, const std::string& text = {});

  private:
    friend class Host;
    struct Posted {
        std::function<void()> callback;  // or:
        Run run = nullptr;
        std::shared_ptr<const void> target;
        int code = 0;
        std::string text;
        void operator()() const {
            if (callback)
                callback();
            else if (run)
                run(target.get(), code, text);
        }
    };
    mutable std::mutex mutex_;
    std::vector<Posted> queue_;
    std::vector<Posted> running_;  // the host's, while update() runs them
    bool runningInUse_ = false;    // an update() nested in a callback takes a list of its own
    bool closed_ = false;          // the host is gone: posts are dropped
};

class Host {
  public:
    Host() : mailbox_(std::make_shared<Mailbox>()) {}
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    // Runs the callbacks posted before this call, in the order they were posted. Callbacks posted while it
    // runs wait for the next update(). A callback may destroy the host; the rest are then dropped.
    void update();
    std::size_t pending() const;

    // For network implementations: where to post this host's callbacks. Empty once the host is gone.
    std::weak_ptr<Mailbox> mailbox() const { return mailbox_; }

  private:
    std::shared_ptr<Mailbox> mailbox_;
};

// Any callback may be left empty. Banners never raise closed or activity-destroyed.
struct Callbacks {
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailed;
    std::function<void()> onImpression;
    std::function<void()> onClick;
    std::function<void()> onClosed;
    std::function<void()> onActivityDestroyed;
};

enum class BannerSize { Height50 };
enum class BannerSide { Top, Bottom };

class Ad {
  public:
    virtual ~Ad() = default;
    virtual void registerWith(Host& host) = 0;
    virtual void setCallbacks(Callbacks callbacks) = 0;  // replaces the previous set
    virtual void load() = 0;
    virtual void dispose() = 0;  // removes it from the screen; any later call does nothing
};

class AdView : public Ad {
  public:
    // Shows the loaded banner at that side, or moves it there; false (and nothing shown) if not loaded.
    virtual bool show(BannerSide side) = 0;
};

class InterstitialAd : public Ad {
  public:
    virtual bool isLoaded() const = 0;
    virtual bool show() = 0;  // false (and nothing shown) unless loaded; a shown ad is used up
};

class RewardedVideoAd : public Ad {
  public:
    virtual bool isLoaded() const = 0;
    virtual bool show() = 0;  // false (and nothing shown) unless loaded; a shown ad is used up
};

class Network {
  public:
    virtual ~Network() = default;
    // The audience setting of the SDK: when set, every ad requested from then on is served for a
    // child-directed audience. Made once at start-up, before the first ad is created.
    virtual void setChildDirected(bool childDirected) = 0;
    virtual std::shared_ptr<AdView> createAdView(const std::string& placementId, BannerSize size) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& placementId) = 0;
    virtual std::shared_ptr<RewardedVideoAd> createRewardedVideo(const std::string& placementId) = 0;
};

}  // namespace platform::adnet::net2
