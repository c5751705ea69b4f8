#include "patch/release_channel.hpp"

#include <utility>

namespace vanto::patch {

std::pair<ReleaseSender, ReleaseReceiver> make_release_channel() {
    auto shared = std::make_shared<channel_detail::Shared>();
    return {ReleaseSender(shared), ReleaseReceiver(shared)};
}

void ReleaseSender::close() {
    if (!shared_) return;
    std::lock_guard lock(shared_->mutex);
    shared_->sender_gone = true;
}

ReleaseSender& ReleaseSender::operator=(ReleaseSender&& other) noexcept {
    if (this != &other) {
        close();
        shared_ = std::move(other.shared_);
    }
    return *this;
}

ReleaseSender::~ReleaseSender() { close(); }

bool ReleaseSender::send(ReleaseUpdate update) {
    if (!shared_) return false;
    std::lock_guard lock(shared_->mutex);
    if (shared_->receiver_gone) return false;
    shared_->queue.push_back(std::move(update));
    return true;
}

void ReleaseReceiver::close() {
    if (!shared_) return;
    std::lock_guard lock(shared_->mutex);
    shared_->receiver_gone = true;
    shared_->queue.clear();
}

ReleaseReceiver& ReleaseReceiver::operator=(ReleaseReceiver&& other) noexcept {
    if (this != &other) {
        close();
        shared_ = std::move(other.shared_);
    }
    return *this;
}

ReleaseReceiver::~ReleaseReceiver() { close(); }

ReceiveResult ReleaseReceiver::try_receive() {
    if (!shared_) return ChannelClosed{};
    std::lock_guard lock(shared_->mutex);
    if (!shared_->queue.empty()) {
        ReleaseUpdate next = std::move(shared_->queue.front());
        shared_->queue.pop_front();
        return next;
    }
    if (shared_->sender_gone) return ChannelClosed{};
    return ChannelEmpty{};
}

void send_status(ReleaseSender& sender, std::string_view label) { (void)sender.send(ReleaseProgress{label}); }

}  // namespace vanto::patch
