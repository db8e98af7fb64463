#include "platform/adnet/net2.hpp"

#include <utility>

namespace platform::adnet::net2 {

void Mailbox::post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    if (!closed_) queue_.push_back(std::move(callback));
}

Host::~Host() {
    std::lock_guard lock(mailbox_->mutex_);
    mailbox_->closed_ = true;
    mailbox_->queue_.clear();
}

void Host::update() {
    // A local reference, so the mailbox outlives this host if a callback destroys it.
    std::shared_ptr<Mailbox> mailbox = mailbox_;
    // The usual frame delivers nothing: return before making a deque (libstdc++'s allocates even empty).
    {
        std::lock_guard lock(mailbox->mutex_);
        if (mailbox->queue_.empty()) return;
    }
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(mailbox->mutex_);
        due.swap(mailbox->queue_);
    }
    for (auto& callback : due) {
        {
            std::lock_guard lock(mailbox->mutex_);
            if (mailbox->closed_) return;
        }
        callback();
    }
}

std::size_t Host::pending() const {
    std::lock_guard lock(mailbox_->mutex_);
    return mailbox_->queue_.size();
}

}  // namespace platform::adnet::net2
