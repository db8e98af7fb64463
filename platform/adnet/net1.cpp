#include "platform/adnet/net1.hpp"

#include <utility>

namespace platform::adnet::net1 {

Subscription::Subscription(Subscription&& other) noexcept
    : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        unsubscribe_ = std::exchange(other.unsubscribe_, {});
    }
    return *this;
}

void Subscription::reset() {
    // Taken out first so that a listener resetting its own subscription cannot run it twice.
    if (auto unsubscribe = std::exchange(unsubscribe_, {})) unsubscribe();
}

}  // namespace platform::adnet::net1
