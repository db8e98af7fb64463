/*
 * Carries callbacks from posting threads to the thread that calls Host::update(). Posts join the
 * queue under the mailbox's mutex; update() swaps the whole queue out under that lock and runs the
 * batch unlocked, so a callback can itself post without deadlock.
 */
#include "platform/adnet/net2.hpp"

#include <utility>

namespace platform::adnet::net2 {

void Mailbox::post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    if (!closed_) queue_.push_back(Posted{std::move(callback), nullptr, nullptr, 0, {}});
}

void Mailbox::post(Run run, std::shared_ptr<const void> target, int code, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (!closed_) queue_.push_back(Posted{nullptr, run, std::move(target), code, text});
}

Host::~Host() {
    std::lock_guard lock(mailbox_->mutex_);
    mailbox_->closed_ = true;
    mailbox_->queue_.clear();
}

void Host::update() {
    // A local reference, so the mailbox outlives this host if a callback destroys it.
    std::shared_ptr<Mailbox> mailbox = mailbox_;
    std::vector<Mailbox::Posted> own;
    std::vector<Mailbox::Posted>* due = &own;
    {
        std::lock_guard lock(mailbox->mutex_);
        if (mailbox->queue_.empty()) return;
        // A nested update() finds running_ taken and swaps into its own local list, leaving the
        // batch the outer loop is walking untouched.
        if (!mailbox->runningInUse_) {
            due = &mailbox->running_;
            mailbox->runningInUse_ = true;
        }
        due->swap(mailbox->queue_);
    }
    for (auto& callback : *due) {
        {
            std::lock_guard lock(mailbox->mutex_);
            // Tested before each callback: if the first of three destroys the host, the other two
            // are skipped.
            if (mailbox->closed_) break;
        }
        callback();
    }
    due->clear();  // keeps its storage for the next swap
    if (due == &mailbox->running_) {
        std::lock_guard lock(mailbox->mutex_);
        mailbox->runningInUse_ = false;
    }
}

std::size_t Host::pending() const {
    std::lock_guard lock(mailbox_->mutex_);
    return mailbox_->queue_.size();
}

}  // namespace platform::adnet::net2
