// Where the ad scripts find the three ad networks and the device's connection state.
//
// The app installs the networks before the first scene loads (the simulated networks by default; a build
// with real SDKs would install those), and tests install their own. With nothing installed the ad scripts
// find no network and do nothing, so a scene can run without any ad layer.
//
// Main thread only: installed before the game runs and read by the scripts.
#pragma once

#include "platform/adnet/net1.hpp"
#include "platform/adnet/net2.hpp"
#include "platform/adnet/video.hpp"
#include "platform/device/reachability.hpp"

struct AdNetworks {
    platform::adnet::net1::Network* first = nullptr;
    platform::adnet::net2::Network* second = nullptr;
    platform::adnet::video::Network* video = nullptr;
    // The connection state the networks themselves see; when unset, the engine's device answers.
    const platform::Reachability* reachability = nullptr;

    static void install(const AdNetworks& networks);
    static const AdNetworks& current();
    // Whether the device reports a network connection (carrier data or a local network) now.
    static bool online();
};
