/*
 * Each recorder hands out callbacks that append to its own event list, and a test then takes that
 * list to compare it with the lines it expects. The callbacks capture a bare pointer to the
 * recorder, so it must stay alive and in place for as long as they can be called.
 */
#pragma once

// Helpers shared by the ad network tests: recorders that turn each network's events into lines of text.

#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/adnet/net1.hpp"
#include "platform/adnet/net2.hpp"
#include "platform/adnet/video.hpp"

namespace adnet_test {

// Records first-network events, which arrive on the network's thread; read after flush().
class Net1Recorder {
  public:
    platform::adnet::net1::Listener listener() {
        platform::adnet::net1::Listener l;
        l.onAdLoaded = [this] { add("loaded"); };
        l.onAdFailedToLoad = [this](const std::string& message) { add("failed: " + message); };
        l.onAdOpening = [this] { add("opening"); };
        l.onAdStarted = [this] { add("started"); };
        l.onAdRewarded = [this](const platform::adnet::net1::Reward& reward) {
            // An amount of 5 and a type of "gems" become "rewarded 5 gems".
            std::ostringstream text;
            text << "rewarded " << reward.amount << " " << reward.type;
            add(text.str());
        };
        l.onAdClosed = [this] { add("closed"); };
        l.onAdLeavingApplication = [this] { add("leaving"); };
        return l;
    }

    // Swaps in an empty list under the lock, so an event is handed out once; the thread ids stay.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }

    // Covers events already taken too: after two events, a take() and one more event, this returns
    // three ids while the next take() returns one line.
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

    // One lock spans both pushes, so ids and events are appended in the same order.
    void add(const std::string& event) {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        threads_.push_back(std::this_thread::get_id());
    }

  private:
    // Mutable so that the const threads() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

// Records second-network callbacks, which run inside Host::update() on the test's thread.
class Net2Recorder {
  public:
    platform::adnet::net2::Callbacks callbacks() {
        platform::adnet::net2::Callbacks c;
        c.onLoaded = [this] { events_.push_back("loaded"); };
        c.onFailed = [this](const std::string& error) { events_.push_back("failed: " + error); };
        c.onImpression = [this] { events_.push_back("impression"); };
        c.onClick = [this] { events_.push_back("click"); };
        c.onClosed = [this] { events_.push_back("closed"); };
        c.onActivityDestroyed = [this] { events_.push_back("activity destroyed"); };
        return c;
    }

    // Takes no lock, so call it on the thread that runs the callbacks.
    std::vector<std::string> take() { return std::exchange(events_, {}); }

  private:
    std::vector<std::string> events_;
};

inline const char* name(platform::adnet::video::ShowResult result) {
    switch (result) {
        case platform::adnet::video::ShowResult::Failed:
            return "failed";
        case platform::adnet::video::ShowResult::Skipped:
            return "skipped";
        case platform::adnet::video::ShowResult::Finished:
            return "finished";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}

}  // namespace adnet_test
