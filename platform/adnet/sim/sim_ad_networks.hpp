#pragma once

// The three simulated ad networks as one object: what the app makes when no real SDK is present.
//
// It owns the reachability switch, the shared call log and the three simulations, each with its own
// Behaviour. The game receives first(), second() and video() as the net1/net2/video interfaces and
// reachability() as the device's connection state; the app drives the clock and draws showing().
//
// Threading: all calls on the main thread. The first network raises its events on its own thread (or
// inside advance() and flush() where the program has no threads: SimAdConfig::firstEvents).
//
// Timing, per frame:
//  - the window: advance(frameSeconds) and pump(); first-network events arrive when its thread gets to
//    them, as with a real SDK;
//  - the headless autoplay and tests: step(frameSeconds), which also waits for the first network's thread,
//    so that every run of a game is the same.
// The second network's callbacks run in the game's own net2::Host::update() calls, not here.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/adnet/sim/sim_net1.hpp"
#include "platform/adnet/sim/sim_net2.hpp"
#include "platform/adnet/sim/sim_types.hpp"
#include "platform/adnet/sim/sim_video.hpp"

namespace platform::adnet::sim {

struct SimAdConfig {
    Behaviour first;
    Behaviour second;
    Behaviour video;
    std::vector<std::string> videoPlacements{"video", "rewardedVideo"};
    // Where the first network raises its events: its own thread, or (a program without threads) the
    // thread that advances and flushes the networks.
    EventThread firstEvents = EventThread::Own;
};

class SimAdNetworks {
  public:
    explicit SimAdNetworks(SimAdConfig config = {});

    SimNet1& first() { return first_; }
    SimNet2& second() { return second_; }
    SimVideo& video() { return video_; }
    SimReachability& reachability() { return reachability_; }
    CallLog& log() { return log_; }

    void setBehaviour(NetworkId network, const Behaviour& behaviour);
    Behaviour behaviour(NetworkId network) const;
    void setReachable(bool reachable) { reachability_.setReachable(reachable); }

    void advance(double seconds);  // all three clocks, by the same amount
    void pump();                   // the video network's finish callbacks
    void flush();                  // waits until the first network has raised every due event
    void step(double seconds);     // advance, flush, pump

    std::vector<ShowingAd> showing() const;  // first, then second, then video network
    // The same list written over `out` in place (see putShown), so that reading it again allocates
    // nothing once it has held as many ads.
    void showingInto(std::vector<ShowingAd>& out) const;
    // A fingerprint of showing(): it changes whenever what is on screen changes (an ad comes, goes, moves),
    // and is read without building the list, so a frame can ask it without allocating.
    std::uint64_t shownFingerprint() const;
    // Changes exactly when a new ad comes on screen on any network (cheap: no list is built).
    std::uint64_t appearances() const {
        return first_.appearances() + second_.appearances() + video_.appearances();
    }
    bool close(const ShowingAd& ad);  // closes a full-screen ad of any network
    bool click(const ShowingAd& ad);
    std::vector<AdCall> takeCalls() { return log_.take(); }  // the calls since the last take

  private:
    // Declared first: the networks hold references to them.
    SimReachability reachability_;
    CallLog log_;
    SimNet1 first_;
    SimNet2 second_;
    SimVideo video_;
};

}  // namespace platform::adnet::sim
