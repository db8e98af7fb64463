/*
 * Holds one process-wide set of network pointers, replaced whole on install and handed out by
 * reference, and answers whether the device is connected.
 */
#include "game/ads/AdNetworks.hpp"

#include "engine/core/engine.hpp"

namespace {
AdNetworks& installed() {
    static AdNetworks networks;
    return networks;
}
}  // namespace

void AdNetworks::install(const AdNetworks& networks) {
    installed() = networks;
}

const AdNetworks& AdNetworks::current() {
    return installed();
}

bool AdNetworks::online() {
    if (const platform::Reachability* r = installed().reachability) return r->reachable();
    // With no engine running, the answer is false.
    return eng::Engine::exists() && eng::Engine::current().device().reachable();
}
