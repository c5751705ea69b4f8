#pragma once
// The sample server's voice relay on UDP 127.0.0.1: it answers every state
// datagram, echoes the player's voice back as the Scout's, and every 20 s the
// Scout says a short generated tone phrase, one 20 ms frame at a time.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "audio/opus.hpp"
#include "platform/socket.hpp"

namespace sample_voice {

class SampleVoiceRelay {
public:
    // On `port`, or on a free one when that is taken; none without a socket.
    static std::unique_ptr<SampleVoiceRelay> open(std::uint16_t port);
    std::uint16_t port() const { return socket_.local_port(); }
    // Serves what has arrived and sends the phrase's frames that are due.
    void step(std::chrono::steady_clock::time_point now);

private:
    vanto::platform::UdpSocket socket_;
    std::unique_ptr<vanto::audio::OpusVoiceEncoder> encoder_;
    std::optional<vanto::platform::UdpAddress> client_;
    std::chrono::steady_clock::time_point next_phrase_{};
    std::size_t phrase_frame_ = 0;  // frames of the current phrase sent
    bool speaking_ = false;
    std::chrono::steady_clock::time_point next_frame_{};
    std::uint16_t sequence_ = 0;
    std::uint16_t answers_ = 0;
};

}  // namespace sample_voice
