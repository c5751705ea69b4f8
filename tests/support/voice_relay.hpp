#pragma once
// A voice relay on 127.0.0.1 with ephemeral UDP ports, for the voice tests:
// it records every datagram that arrives (decoded), answers state datagrams
// with kind 5 (switchable), echoes voice frames back as kind 3 under a
// scripted speaker, and sends scripted datagrams from its own port or from
// a second socket on another port. pump() serves what has arrived on the
// caller's thread; start() serves on a thread of its own.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.hpp"
#include "voice/proto.hpp"

namespace vanto::test {

struct RelaySpeaker {
    std::uint32_t id = 502;
    std::string name = "Echo";
    voice::VoiceChannel channel = voice::VoiceChannel::Party;
    std::uint8_t volume = 255;
};

class LoopbackVoiceRelay {
public:
    LoopbackVoiceRelay();
    ~LoopbackVoiceRelay();

    std::uint16_t port() const { return port_; }
    std::string address_text() const { return "127.0.0.1:" + std::to_string(port_); }

    // Reads and serves every datagram that arrives within `wait`.
    void pump(std::chrono::milliseconds wait = std::chrono::milliseconds(20));
    // Serves on a thread until destroyed.
    void start();

    std::atomic<bool> answer_states{true};
    // Echo voice frames back under this speaker; none: no echo.
    void set_echo(std::optional<RelaySpeaker> speaker);

    // A datagram to the last client seen, from the relay's port or from the
    // second socket.
    void send(const std::vector<std::uint8_t>& bytes, bool from_second_socket = false);
    std::uint16_t second_port() const;
    // The client to send to before it has sent anything (a client that may not send yet).
    void set_client(std::uint16_t port);

    // What arrived, in order (undecodable datagrams are skipped) and each
    // datagram's length.
    std::vector<voice::VoicePacket> received();
    std::vector<std::size_t> received_sizes();
    template <class P>
    std::vector<P> received_of() {
        std::vector<P> out;
        for (const auto& p : received())
            if (const auto* k = std::get_if<P>(&p)) out.push_back(*k);
        return out;
    }
    void clear();

private:
    void serve(std::chrono::milliseconds wait);

    platform::UdpSocket socket_;
    platform::UdpSocket second_;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::optional<platform::UdpAddress> client_;
    std::optional<RelaySpeaker> echo_;
    std::vector<voice::VoicePacket> received_;
    std::vector<std::size_t> sizes_;
    std::uint16_t answer_value_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace vanto::test
