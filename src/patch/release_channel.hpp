#pragma once
// The worker-to-window channel: an unbounded queue with one sender (the patch
// worker) and one receiver (the release window). Sending never blocks and
// never fails loudly: once the window has let go, the worker's sends are
// dropped. Dropping the sender closes the channel for the receiver, after the
// messages already sent.
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <variant>

#include "patch/release_progress.hpp"
#include "platform/error.hpp"

namespace vanto::patch {

// The last message of a run: the release folder to start, or why there is none.
struct ReleaseFinished {
    Result<std::filesystem::path> outcome;
};

using ReleaseUpdate = std::variant<ReleaseProgress, ReleaseFinished>;

namespace channel_detail {
struct Shared {
    std::mutex mutex;
    std::deque<ReleaseUpdate> queue;
    bool sender_gone = false;
    bool receiver_gone = false;
};
}  // namespace channel_detail

class ReleaseSender {
public:
    ReleaseSender(ReleaseSender&&) noexcept = default;
    ReleaseSender& operator=(ReleaseSender&& other) noexcept;
    ReleaseSender(const ReleaseSender&) = delete;
    ReleaseSender& operator=(const ReleaseSender&) = delete;
    ~ReleaseSender();

    // False when the receiver is gone; the message is then dropped.
    bool send(ReleaseUpdate update);

private:
    friend std::pair<ReleaseSender, class ReleaseReceiver> make_release_channel();
    explicit ReleaseSender(std::shared_ptr<channel_detail::Shared> s) : shared_(std::move(s)) {}
    void close();
    std::shared_ptr<channel_detail::Shared> shared_;
};

// What a receive without waiting found.
struct ChannelEmpty {};
struct ChannelClosed {};
using ReceiveResult = std::variant<ChannelEmpty, ChannelClosed, ReleaseUpdate>;

class ReleaseReceiver {
public:
    ReleaseReceiver(ReleaseReceiver&&) noexcept = default;
    ReleaseReceiver& operator=(ReleaseReceiver&& other) noexcept;
    ReleaseReceiver(const ReleaseReceiver&) = delete;
    ReleaseReceiver& operator=(const ReleaseReceiver&) = delete;
    ~ReleaseReceiver();

    // The oldest waiting message; closed only once every sent one was taken.
    ReceiveResult try_receive();

private:
    friend std::pair<ReleaseSender, ReleaseReceiver> make_release_channel();
    explicit ReleaseReceiver(std::shared_ptr<channel_detail::Shared> s) : shared_(std::move(s)) {}
    void close();
    std::shared_ptr<channel_detail::Shared> shared_;
};

std::pair<ReleaseSender, ReleaseReceiver> make_release_channel();

// A status record: the label and all four numbers 0. A failed send is ignored.
void send_status(ReleaseSender& sender, std::string_view label);

}  // namespace vanto::patch
