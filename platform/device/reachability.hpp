#pragma once

// Network reachability: whether the device has a connection (carrier data or a local network) right now.
//
// The ads code asks this when a load fails, to decide whether a retry is worth scheduling; the simulated ad
// networks ask it to decide whether a request can reach their servers. Implementations answer from any
// thread (the first ad network calls in from its own thread) and never block.

namespace platform {

class Reachability {
  public:
    virtual ~Reachability() = default;
    virtual bool reachable() const = 0;
};

}  // namespace platform
