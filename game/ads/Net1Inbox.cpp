#include "game/ads/Net1Inbox.hpp"

#include <utility>

void Net1Inbox::State::push(Event e) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
}

platform::adnet::net1::Listener Net1Inbox::listener(Source source) const {
    // The handlers reach the state through a plain pointer, which a handler holds in place (a shared
    // pointer would take heap storage for each of the seven); the listener keeps the state alive.
    platform::adnet::net1::Listener l;
    l.keep = state_;
    State* s = state_.get();
    auto simple = [s, source](Kind kind) {
        return [s, source, kind] { s->push(Event{source, kind, {}, {}}); };
    };
    l.onAdLoaded = simple(Kind::Loaded);
    l.onAdFailedToLoad = [s, source](const std::string& message) {
        s->push(Event{source, Kind::FailedToLoad, message, {}});
    };
    l.onAdOpening = simple(Kind::Opening);
    l.onAdStarted = simple(Kind::Started);
    l.onAdRewarded = [s, source](const platform::adnet::net1::Reward& reward) {
        s->push(Event{source, Kind::Rewarded, {}, reward});
    };
    l.onAdClosed = simple(Kind::Closed);
    l.onAdLeavingApplication = simple(Kind::LeavingApplication);
    return l;
}

const std::vector<Net1Inbox::Event>& Net1Inbox::take() {
    taken_.clear();
    std::lock_guard lock(state_->mutex);
    taken_.swap(state_->events);
    return taken_;
}
