#include "support/voice_relay.hpp"

#include <array>
#include <stdexcept>

namespace vanto::test {

LoopbackVoiceRelay::LoopbackVoiceRelay() {
    auto socket = platform::UdpSocket::bind_loopback();
    auto second = platform::UdpSocket::bind_loopback();
    if (!socket || !second) throw std::runtime_error("voice relay: no loopback UDP socket");
    socket_ = std::move(*socket);
    second_ = std::move(*second);
    port_ = socket_.local_port();
}

LoopbackVoiceRelay::~LoopbackVoiceRelay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void LoopbackVoiceRelay::start() {
    thread_ = std::thread([this] {
        while (!stop_) serve(std::chrono::milliseconds(5));
    });
}

void LoopbackVoiceRelay::pump(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    do {
        serve(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < until);
}

void LoopbackVoiceRelay::set_echo(std::optional<RelaySpeaker> speaker) {
    std::lock_guard lock(mutex_);
    echo_ = std::move(speaker);
}

std::uint16_t LoopbackVoiceRelay::second_port() const { return second_.local_port(); }

void LoopbackVoiceRelay::set_client(std::uint16_t port) {
    std::lock_guard lock(mutex_);
    client_ = platform::UdpAddress::loopback(port);
}

void LoopbackVoiceRelay::serve(std::chrono::milliseconds wait) {
    (void)socket_.set_receive_timeout(wait);
    std::array<std::uint8_t, 4096> buffer{};
    for (;;) {
        const platform::UdpReceived r = socket_.receive_from(buffer);
        if (r.status != platform::IoResult::Status::ok) return;
        const std::size_t n = std::min(r.length, buffer.size());
        const auto packet = voice::decode_voice_packet(std::span<const std::uint8_t>(buffer.data(), n));
        std::vector<std::uint8_t> reply;
        {
            std::lock_guard lock(mutex_);
            client_ = r.from;
            if (!packet) continue;
            received_.push_back(*packet);
            sizes_.push_back(r.length);
            if (std::holds_alternative<voice::StatePacket>(*packet) && answer_states)
                reply = voice::encode_voice_packet(voice::RelayAnswerPacket{++answer_value_});
            if (const auto* up = std::get_if<voice::VoiceUpPacket>(&*packet); up && echo_)
                reply = voice::encode_voice_packet(voice::VoiceDownPacket{echo_->id, echo_->name, up->sequence,
                                                                          echo_->channel, echo_->volume, up->payload});
        }
        if (!reply.empty()) (void)socket_.send_to(reply, r.from);
    }
}

void LoopbackVoiceRelay::send(const std::vector<std::uint8_t>& bytes, bool from_second_socket) {
    std::optional<platform::UdpAddress> to;
    {
        std::lock_guard lock(mutex_);
        to = client_;
    }
    if (!to) return;
    (void)(from_second_socket ? second_ : socket_).send_to(bytes, *to);
}

std::vector<voice::VoicePacket> LoopbackVoiceRelay::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::size_t> LoopbackVoiceRelay::received_sizes() {
    std::lock_guard lock(mutex_);
    return sizes_;
}

void LoopbackVoiceRelay::clear() {
    std::lock_guard lock(mutex_);
    received_.clear();
    sizes_.clear();
}

}  // namespace vanto::test
