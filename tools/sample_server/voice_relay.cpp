#include "voice_relay.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "voice/proto.hpp"

namespace sample_voice {

namespace {

constexpr std::uint32_t kScoutId = 502;
constexpr std::uint8_t kScoutVolume = 200;
constexpr auto kPhraseEvery = std::chrono::seconds(20);
constexpr std::size_t kPhraseFrames = 100;  // two seconds
constexpr auto kFrameTime = std::chrono::milliseconds(20);

// Three rising tones with a short pause between them, so it is heard as a phrase.
std::array<float, vanto::audio::kOpusFrameSamples> phrase_frame(std::size_t frame) {
    std::array<float, vanto::audio::kOpusFrameSamples> out{};
    const std::size_t part = frame * 3 / kPhraseFrames;
    const double hz = 330.0 + 110.0 * static_cast<double>(part);
    const bool pause = (frame * 3) % kPhraseFrames < 4;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(frame * out.size() + i) / 48000.0;
        out[i] = pause ? 0.0f : static_cast<float>(0.3 * std::sin(2.0 * std::numbers::pi * hz * t));
    }
    return out;
}

}  // namespace

std::unique_ptr<SampleVoiceRelay> SampleVoiceRelay::open(std::uint16_t port) {
    auto socket = vanto::platform::UdpSocket::bind_loopback(port);
    if (!socket) socket = vanto::platform::UdpSocket::bind_loopback(0);
    if (!socket) return nullptr;
    // A short wait per read: the server's own loop paces the rounds.
    if (!socket->set_receive_timeout(std::chrono::microseconds(100))) return nullptr;
    auto relay = std::unique_ptr<SampleVoiceRelay>(new SampleVoiceRelay);
    relay->socket_ = std::move(*socket);
    relay->encoder_ = vanto::audio::OpusVoiceEncoder::create();
    relay->next_phrase_ = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    return relay;
}

void SampleVoiceRelay::step(std::chrono::steady_clock::time_point now) {
    using namespace vanto;
    std::array<std::uint8_t, 2048> buffer{};
    for (int reads = 0; reads < 64; ++reads) {
        const platform::UdpReceived r = socket_.receive_from(buffer);
        if (r.status != platform::IoResult::Status::ok) break;
        if (r.length > buffer.size()) continue;
        const auto packet = voice::decode_voice_packet(std::span<const std::uint8_t>(buffer.data(), r.length));
        if (!packet) continue;
        client_ = r.from;
        std::vector<std::uint8_t> reply;
        if (std::holds_alternative<voice::StatePacket>(*packet)) {
            reply = voice::encode_voice_packet(voice::RelayAnswerPacket{++answers_});
        } else if (const auto* up = std::get_if<voice::VoiceUpPacket>(&*packet)) {
            reply = voice::encode_voice_packet(voice::VoiceDownPacket{kScoutId, "Scout", up->sequence,
                                                                      voice::VoiceChannel::Party, kScoutVolume,
                                                                      up->payload});
        }
        if (!reply.empty()) (void)socket_.send_to(reply, r.from);
    }
    if (!client_ || !encoder_) return;
    if (!speaking_ && now >= next_phrase_) {
        speaking_ = true;
        phrase_frame_ = 0;
        next_frame_ = now;
        next_phrase_ = now + kPhraseEvery;
    }
    while (speaking_ && now >= next_frame_) {
        const auto samples = phrase_frame(phrase_frame_);
        std::array<std::uint8_t, voice::kVoiceSentPayloadMax> payload{};
        if (const auto n = encoder_->encode(samples, payload)) {
            voice::VoiceDownPacket down{kScoutId, "Scout", ++sequence_, voice::VoiceChannel::Party, kScoutVolume, {}};
            down.payload.assign(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(*n));
            (void)socket_.send_to(voice::encode_voice_packet(down), *client_);
        }
        next_frame_ += kFrameTime;
        if (++phrase_frame_ == kPhraseFrames) speaking_ = false;
    }
}

}  // namespace sample_voice
