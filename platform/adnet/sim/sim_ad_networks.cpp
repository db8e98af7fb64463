/*
 * Presents three simulated networks as one by passing each call on to the network it concerns.
 * Calls about a single network or ad are routed by network id, while the clock and the on-screen
 * queries visit all three in a fixed order. All three write to one call log and read one
 * reachability switch. A deterministic frame moves the clocks first, then lets the resulting
 * callbacks finish.
 */
#include "platform/adnet/sim/sim_ad_networks.hpp"

#include <utility>

namespace platform::adnet::sim {

SimAdNetworks::SimAdNetworks(SimAdConfig config)
    : first_(reachability_, log_, std::move(config.first), config.firstEvents),
      second_(reachability_, log_, std::move(config.second)),
      video_(reachability_, log_, std::move(config.video), std::move(config.videoPlacements)) {}

// On the first network, a load already under way keeps the due time and outcome fixed when it was
// requested.
void SimAdNetworks::setBehaviour(NetworkId network, const Behaviour& behaviour) {
    switch (network) {
        case NetworkId::First:
            first_.setBehaviour(behaviour);
            break;
        case NetworkId::Second:
            second_.setBehaviour(behaviour);
            break;
        case NetworkId::Video:
            video_.setBehaviour(behaviour);
            break;
    }
}

Behaviour SimAdNetworks::behaviour(NetworkId network) const {
    switch (network) {
        case NetworkId::First:
            return first_.behaviour();
        case NetworkId::Second:
            return second_.behaviour();
        case NetworkId::Video:
            return video_.behaviour();
    }
    // Reached only for a value outside the enumerators.
    return {};
}

void SimAdNetworks::advance(double seconds) {
    first_.advance(seconds);
    second_.advance(seconds);
    video_.advance(seconds);
}

void SimAdNetworks::pump() {
    video_.pump();
}

void SimAdNetworks::flush() {
    first_.flush();
}

// The order matters: advancing queues the first network's due events, and flushing waits for their
// listeners to return before the video callbacks run.
void SimAdNetworks::step(double seconds) {
    advance(seconds);
    flush();
    pump();
}

std::vector<ShowingAd> SimAdNetworks::showing() const {
    std::vector<ShowingAd> all;
    // One running count is shared by the three calls, so each network continues where the previous
    // one stopped.
    std::size_t n = 0;
    first_.showingInto(all, n, false);
    second_.showingInto(all, n, false);
    video_.showingInto(all, n, false);
    return all;
}

void SimAdNetworks::showingInto(std::vector<ShowingAd>& out) const {
    std::size_t n = 0;
    first_.showingInto(out, n);
    second_.showingInto(out, n);
    video_.showingInto(out, n);
    keepShown(out, n);
}

std::uint64_t SimAdNetworks::shownFingerprint() const {
    // Each network's fingerprint starts from the empty one and folds in its network id: the three are
    // told apart even when each shows the same.
    std::uint64_t h = detail::kEmptyFingerprint;
    // Multiplying between the folds makes the result depend on order as well as on the values.
    for (std::uint64_t v : {first_.shownFingerprint(), second_.shownFingerprint(), video_.shownFingerprint()})
        h = (h ^ v) * 1099511628211ull;
    return h;
}

// The network must be matched first, since the first network numbers its appearances from 1 by its
// own counter. It returns false for a banner or an ad already gone.
bool SimAdNetworks::close(const ShowingAd& ad) {
    switch (ad.network) {
        case NetworkId::First:
            return first_.close(ad.id);
        case NetworkId::Second:
            return second_.close(ad.id);
        case NetworkId::Video:
            return video_.close(ad.id);
    }
    return false;
}

bool SimAdNetworks::click(const ShowingAd& ad) {
    switch (ad.network) {
        case NetworkId::First:
            return first_.click(ad.id);
        case NetworkId::Second:
            return second_.click(ad.id);
        // Video ads take no clicks here, so nothing is forwarded.
        case NetworkId::Video:
            return false;
    }
    return false;
}

}  // namespace platform::adnet::sim
