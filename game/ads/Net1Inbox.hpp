// Hands the first ad network's events from the network's own thread to the engine's thread.
//
// The first network raises its events on a thread of its own. Its handlers in the game log, schedule
// delayed calls and start new requests, all of which belong on the engine's thread. So the listeners that
// the network calls only append the event to this inbox, under its lock; a script's per-frame step takes
// what arrived and runs its handlers there, in arrival order.
//
// The listeners keep the inbox's state alive (Listener::keep): a listener that is still subscribed after
// its script has gone appends to a queue nobody reads, never to freed memory.
//
// The queue and the list a take hands out are two vectors that trade places: each keeps its storage, so
// a frame in which events arrive allocates nothing once as many have arrived at once before.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/adnet/net1.hpp"

class Net1Inbox {
  public:
    enum class Kind { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApplication };
    // Which of the script's ads raised it (the script's handlers differ per ad).
    enum class Source { Interstitial, RewardedVideo };

    struct Event {
        Source source = Source::Interstitial;
        Kind kind = Kind::Loaded;
        std::string message;                   // FailedToLoad
        platform::adnet::net1::Reward reward;  // Rewarded
    };

    // A listener for the network that appends each event, tagged with `source`.
    platform::adnet::net1::Listener listener(Source source) const;
    // Every event that arrived since the last call, oldest first (engine's thread). The list is the
    // inbox's own, valid until the next take.
    const std::vector<Event>& take();

  private:
    struct State {
        State() { events.reserve(8); }
        std::mutex mutex;
        std::vector<Event> events;
        void push(Event e);
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::vector<Event> taken_ = [] {
        std::vector<Event> v;
        v.reserve(8);
        return v;
    }();
};
