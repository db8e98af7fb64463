#pragma once

// The first ad network, as the game's ads code uses it.
//
// What it models: an ad SDK started with an application identifier that serves
//  - banners, 320 x 50 or "smart" (full screen width, height picked by the network), at a fixed screen
//    position. A banner shows itself when its load completes, unless it was hidden before that: a hidden
//    banner stays hidden until show() is called;
//  - interstitials, loaded and shown once each;
//  - one rewarded-video object per process, reached through Network::rewardBasedVideo().
// Every load takes an AdRequest, built either empty or tagged for child-directed treatment.
//
// Threading: calls may come from any thread. Events are raised on a thread of the network's own, never on
// the caller's, so the game must hand them over to its main thread. A listener may call back into the
// network (load again, show) but must not wait for the main thread. Subscription::reset() called while the
// listener runs on the network's thread waits for it to return; once reset() returns the listener is
// neither running nor called again (a listener may also reset its own subscription).
//
// Timing: a load ends some time later with exactly one loaded or failed event. Show raises opening (and,
// for the rewarded video, started); a rewarded video that plays to its end raises rewarded; closing the
// ad raises closed; a tap that leaves the app raises leaving-application.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::adnet::net1 {

struct AdSize {
    int width = 320;
    int height = 50;
    bool smart = false;  // full screen width; the network picks the height

    static constexpr AdSize banner() { return AdSize{320, 50, false}; }
    static constexpr AdSize smartBanner() { return AdSize{0, 0, true}; }
    bool operator==(const AdSize&) const = default;
};

// Top and Bottom are centred horizontally.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

class AdRequest {
  public:
    class Builder {
      public:
        Builder& tagForChildDirectedTreatment(bool tag) {
            childDirected_ = tag;
            return *this;
        }
        AdRequest build() const { return AdRequest(childDirected_); }

      private:
        std::optional<bool> childDirected_;
    };

    AdRequest() = default;  // the empty request: no targeting, no options
    // Unset on an empty request.
    std::optional<bool> childDirectedTreatment() const { return childDirected_; }

  private:
    explicit AdRequest(std::optional<bool> childDirected) : childDirected_(childDirected) {}
    std::optional<bool> childDirected_;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// Any handler may be left empty. Banners and interstitials never raise started or rewarded.
// `keep` is held as long as the listener is: handlers that reach their state through a plain pointer
// (which a handler stores in place, where one holding a shared pointer takes heap storage) keep it here.
struct Listener {
    std::shared_ptr<const void> keep;
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdStarted;
    std::function<void(const Reward& reward)> onAdRewarded;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
};

// Where a network keeps an ad's listeners: a Subscription made on it removes listener `id` from it, if it
// is still there, and holds it only weakly.
class Listeners {
  public:
    virtual ~Listeners() = default;
    virtual void remove(std::uint64_t id) = 0;
};

// Keeps a listener subscribed while it lives. Move it into a member to keep it, reset() it to unsubscribe
// now, or detach() it to leave the listener subscribed for the life of the ad.
class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    // Removes listener `id` from `from` (made without storage of its own).
    Subscription(std::weak_ptr<Listeners> from, std::uint64_t id)
        : from_(std::move(from)), id_(id), held_(true) {}
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset();
    void detach() {
        unsubscribe_ = nullptr;
        from_.reset();
        held_ = false;
    }
    bool active() const { return static_cast<bool>(unsubscribe_) || held_; }

  private:
    std::function<void()> unsubscribe_;
    std::weak_ptr<Listeners> from_;
    std::uint64_t id_ = 0;
    bool held_ = false;
};

class Ad {
  public:
    virtual ~Ad() = default;
    virtual Subscription subscribe(Listener listener) = 0;
};

class BannerView : public Ad {
  public:
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;  // visible again (once loaded)
    virtual void hide() = 0;  // stays loaded and hidden, also through a load that completes later
    virtual void destroy() = 0;
};

class InterstitialAd : public Ad {
  public:
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;  // does nothing unless loaded; a shown interstitial is used up
    virtual void destroy() = 0;
};

class RewardBasedVideoAd : public Ad {
  public:
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;  // does nothing unless loaded
};

class Network {
  public:
    virtual ~Network() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    // The one rewarded-video object of the process: every call returns the same object.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
};

}  // namespace platform::adnet::net1
