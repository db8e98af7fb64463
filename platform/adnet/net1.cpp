/*
 * Moves and ends listener subscriptions so that the duty to unsubscribe passes from one
 * Subscription to the next and is carried out at most once.
 */
#include "platform/adnet/net1.hpp"

#include <utility>

namespace platform::adnet::net1 {

Subscription::Subscription(Subscription&& other) noexcept
    : unsubscribe_(std::exchange(other.unsubscribe_, {})),
      from_(std::exchange(other.from_, {})),
      id_(other.id_),
      held_(std::exchange(other.held_, false)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Ends the current subscription first; overwritten instead, its listener would stay
        // subscribed with nothing left to remove it.
        reset();
        unsubscribe_ = std::exchange(other.unsubscribe_, {});
        from_ = std::exchange(other.from_, {});
        id_ = other.id_;
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

void Subscription::reset() {
    // Taken out first so that a listener resetting its own subscription cannot run it twice.
    if (auto unsubscribe = std::exchange(unsubscribe_, {})) unsubscribe();
    if (std::exchange(held_, false))
        if (std::shared_ptr<Listeners> from = std::exchange(from_, {}).lock()) from->remove(id_);
}

}  // namespace platform::adnet::net1
