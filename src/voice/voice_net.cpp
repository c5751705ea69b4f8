#include "voice/voice_net.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "data/text.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "settings/voice_settings.hpp"

namespace vanto::voice {

namespace {

bool voice_is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

float voice_soft_limit(float v) {
    const float a = std::fabs(v);
    if (a <= 0.6f) return v;
    const float bent = 0.6f + 0.38f * std::tanh((a - 0.6f) / 0.38f);
    return v < 0 ? -bent : bent;
}

float CaptureProcessing::threshold() const { return std::max(3.0f * floor, 0.006f); }

CaptureProcessing::Verdict CaptureProcessing::process(std::span<float, kVoiceFrame> frame, bool talk_key) {
    float sum = 0.0f;
    for (float& x : frame) {
        const float y = 0.9883f * (previous_out + x - previous_in);
        previous_in = x;
        previous_out = y;
        x = y;
        sum += y * y;
    }
    const float rms = std::sqrt(sum / static_cast<float>(kVoiceFrame));
    if (rms < floor) floor = 0.8f * floor + 0.2f * rms;
    else floor = floor * 1.0015f;
    floor = std::clamp(floor, 0.0003f, 0.05f);
    if (rms > threshold()) {
        const float target = std::clamp(0.12f / std::max(rms, 0.0001f), 0.7f, 8.0f);
        hold = 20;
        gain += (target - gain) * (gain > target ? 0.25f : 0.03f);
    }
    for (float& x : frame) x = voice_soft_limit(x * gain);
    const bool through = talk_key || hold != 0;
    hold = std::max(hold - 1, 0);
    Verdict verdict;
    if (!through) {
        std::ranges::copy(frame, held.begin());
        has_held = true;
        return verdict;
    }
    verdict.send_held = has_held && !talk_key;
    verdict.send_frame = true;
    has_held = false;
    return verdict;
}

std::optional<RelayAddressText> split_relay_address(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const auto port = data::parse_unsigned_decimal(text.substr(colon + 1));
    if (host.empty() || !port || *port == 0 || *port > 65535 || text[colon + 1] == '+') return std::nullopt;
    return RelayAddressText{std::string(host), static_cast<std::uint16_t>(*port)};
}

std::string voice_relay_address(std::string_view login_host) {
    if (const char* env = std::getenv("VANTO_VOICE")) {
        std::string_view text(env);
        if (data::is_valid_utf8(text)) {
            while (!text.empty() && voice_is_blank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
            while (!text.empty() && voice_is_blank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
            if (!text.empty()) return std::string(text);
        }
    }
    return fmt::format("{}:{}", login_host, kVoiceDefaultPort);
}

VoiceNetwork::VoiceNetwork(std::shared_ptr<VoiceShared> shared, std::shared_ptr<MicShared> mic,
                           audio::VoicePlayback& playback)
    : shared_(std::move(shared)),
      mic_(std::move(mic)),
      playback_(playback),
      decoders_factory_([] { return std::unique_ptr<audio::VoiceDecoder>(audio::OpusVoiceDecoder::create()); }),
      resolver_([](const std::string& host, std::uint16_t port) { return platform::resolve_ipv4(host, port); }) {
    frames_.reserve(kVoiceSpellStartMost + kVoiceFrame);
    datagram_.reserve(kVoiceReceiveBuffer);
}

VoiceNetwork::~VoiceNetwork() = default;

bool VoiceNetwork::start(VoiceTime now) {
    auto socket = platform::UdpSocket::bind_any();
    if (!socket) {
        log::warn(kVoiceTarget, "voice: no UDP socket");
        return false;
    }
    socket_ = std::move(*socket);
    (void)socket_.set_receive_timeout(kVoiceReceiveTimeout);
    encoder_ = audio::OpusVoiceEncoder::create();
    if (!encoder_) {
        log::warn(kVoiceTarget, "voice: no Opus encoder");
        socket_.close();
        return false;
    }
    last_resolve_ = now - std::chrono::seconds(60);
    last_state_at_ = now - std::chrono::seconds(60);
    return true;
}

void VoiceNetwork::resolve(const std::string& text, VoiceTime now) {
    last_resolve_ = now;
    resolved_text_ = text;
    relay_.reset();
    if (const auto parts = split_relay_address(text)) {
        if (auto address = resolver_(parts->host, parts->port)) {
            relay_ = *address;
            return;
        }
    }
    log::warn(kVoiceTarget, "voice: bad relay address {}", text);
}

std::chrono::milliseconds VoiceNetwork::pass(VoiceTime now) {
    std::string text;
    {
        std::lock_guard lock(shared_->address_mutex);
        text = shared_->relay_address;
    }
    // Nothing written yet is no address, not a bad one.
    // A known address stays in use until a new text has been resolved.
    if (!text.empty() && (!relay_ || text != resolved_text_) && now - last_resolve_ > kVoiceResolveEvery)
        resolve(text, now);
    if (!relay_) return kVoiceNoAddressPause;

    StatePacket state;
    {
        std::lock_guard lock(shared_->state_mutex);
        state.own_id = shared_->own_id;
        state.own_name = shared_->own_name;
        state.map_id = shared_->map_id;
        state.position_x = shared_->position_x;
        state.position_z = shared_->position_z;
        state.party_key = shared_->party_key;
        state.club_id = shared_->club_id;
        state.channel = shared_->channel;
        state.listen = shared_->listen;
        state.friend_name = shared_->friend_name;
    }
    if (state.own_id != 0) {
        const auto since = now - last_state_at_;
        bool due = !last_state_ || since > kVoiceStateEvery;
        if (!due) {
            StatePacket moved = *last_state_;
            moved.position_x = state.position_x;
            moved.position_z = state.position_z;
            if (moved != state) due = true;  // a change beside the position goes at once
            else if (moved != *last_state_ && since >= kVoicePositionEvery) due = true;
        }
        if (due) send_state(state, now);
    }

    const bool sends = state.channel != VoiceChannel::Off && state.own_id != 0 &&
                       (shared_->talk_key.load(std::memory_order_relaxed) || shared_->open_mic.load(std::memory_order_relaxed));
    if (sends) send_frames(state.own_id, state.channel, shared_->talk_key.load(std::memory_order_relaxed), now);
    receive(state.listen, now);
    clean_decoders(now);
    previous_sent_ = sends;
    return std::chrono::milliseconds(0);
}

void VoiceNetwork::send_state(const StatePacket& state, VoiceTime now) {
    encode_voice_packet_into(state, datagram_);
    (void)socket_.send_to(datagram_, *relay_);
    last_state_ = state;
    last_state_at_ = now;
}

void VoiceNetwork::send_frames(std::uint32_t own_id, VoiceChannel channel, bool talk_key, VoiceTime now) {
    frames_.clear();
    {
        std::lock_guard lock(mic_->queue_mutex);
        MicFrameQueue& queue = mic_->queue;
        if (!previous_sent_ && queue.size() > kVoiceSpellStartMost) queue.drop_front(queue.size() - kVoiceSpellStartMost);
        while (queue.size() >= kVoiceFrame) {
            const std::size_t at = frames_.size();
            frames_.resize(at + kVoiceFrame);
            queue.take_front(std::span<float>(frames_.data() + at, kVoiceFrame));
        }
    }
    for (std::size_t at = 0; at + kVoiceFrame <= frames_.size(); at += kVoiceFrame) {
        std::span<float, kVoiceFrame> frame(frames_.data() + at, kVoiceFrame);
        const auto verdict = capture_.process(frame, talk_key);
        if (verdict.send_held) send_frame(capture_.held, own_id, channel, now);
        if (verdict.send_frame) send_frame(frame, own_id, channel, now);
    }
}

void VoiceNetwork::send_frame(std::span<const float> frame, std::uint32_t own_id, VoiceChannel channel,
                              VoiceTime now) {
    const auto n = encoder_->encode(frame, std::span<std::uint8_t>(payload_.data(), kVoiceSentPayloadMax));
    if (!n) return;
    ++sequence_;
    VoiceUpPacket up{own_id, sequence_, channel, {}};
    up.payload.assign(payload_.begin(), payload_.begin() + static_cast<std::ptrdiff_t>(*n));
    encode_voice_packet_into(up, datagram_);
    (void)socket_.send_to(datagram_, *relay_);
    std::lock_guard lock(shared_->sent_mutex);
    shared_->last_sent_at = now;
}

void VoiceNetwork::receive(bool listen, VoiceTime now) {
    for (;;) {
        const platform::UdpReceived r = socket_.receive_from(receive_);
        if (r.status != platform::IoResult::Status::ok) return;
        // Linux cuts an over-long datagram silently: it counts as a failed read.
        if (r.length > receive_.size()) return;
        if (r.length == 0 || !relay_ || r.from != *relay_) continue;
        const auto packet = decode_voice_packet(std::span<const std::uint8_t>(receive_.data(), r.length));
        if (!packet) continue;
        if (std::holds_alternative<RelayAnswerPacket>(*packet)) {
            std::lock_guard lock(shared_->answer_mutex);
            shared_->relay_answer_at = now;
        } else if (const auto* down = std::get_if<VoiceDownPacket>(&*packet)) {
            handle_voice(*down, listen, now);
        }
    }
}

bool VoiceNetwork::room_for_speaker(std::uint32_t speaker) {
    if (decoders_.size() >= kVoiceMostSpeakers) return false;
    {
        std::lock_guard lock(shared_->speakers_mutex);
        if (shared_->speakers.size() >= kVoiceMostSpeakers && !shared_->speakers.contains(speaker)) return false;
    }
    std::lock_guard lock(playback_.mutex);
    return playback_.speakers.size() < kVoiceMostSpeakers || playback_.speakers.contains(speaker);
}

void VoiceNetwork::handle_voice(const VoiceDownPacket& packet, bool listen, VoiceTime now) {
    if (!listen) return;
    auto it = decoders_.find(packet.speaker_id);
    if (it == decoders_.end()) {
        if (!room_for_speaker(packet.speaker_id)) return;
        if (auto decoder = decoders_factory_ ? decoders_factory_() : nullptr)
            it = decoders_.emplace(packet.speaker_id, Decoder{std::move(decoder), std::nullopt}).first;
    }
    if (it != decoders_.end()) {
        Decoder& d = it->second;
        std::size_t produced = 0;
        const auto frame_at = [&](std::size_t at) { return std::span<float>(decoded_.data() + at, kVoiceFrame); };
        bool fresh = true;
        if (d.last_seq) {
            const int gap = voice_sequence_distance(*d.last_seq, packet.sequence);
            if (gap <= 0) fresh = false;
            else if (gap <= 4) {
                for (int missing = 1; missing < gap; ++missing) {
                    if (missing + 1 < gap) produced += d.decoder->conceal(frame_at(produced));
                    else produced += d.decoder->decode_fec(packet.payload, frame_at(produced));
                }
            }
        }
        if (fresh) {
            d.last_seq = packet.sequence;
            produced += d.decoder->decode(packet.payload, frame_at(produced));
            if (produced > 0)
                audio::feed_speaker(playback_, packet.speaker_id, std::span<const float>(decoded_.data(), produced),
                                    packet.volume, now);
        }
    }
    std::lock_guard lock(shared_->speakers_mutex);
    shared_->speakers[packet.speaker_id] = SpeakerInfo{data::without_control_characters(packet.speaker_name), now, packet.channel};
}

void VoiceNetwork::clean_decoders(VoiceTime now) {
    std::lock_guard lock(shared_->speakers_mutex);
    std::erase_if(decoders_, [&](const auto& entry) {
        const auto s = shared_->speakers.find(entry.first);
        if (s == shared_->speakers.end()) return true;
        return !(s->second.heard_at > now || now - s->second.heard_at < kVoiceDecoderIdle);
    });
}

void VoiceNetwork::finish() {
    if (socket_.valid() && relay_ && last_state_ && last_state_->own_id != 0) {
        encode_voice_packet_into(LeavePacket{last_state_->own_id}, datagram_);
        (void)socket_.send_to(datagram_, *relay_);
    }
    socket_.close();
    decoders_.clear();
    encoder_.reset();
}

void run_voice_network(std::shared_ptr<VoiceShared> shared) {
    run_voice_network(std::move(shared), platform::process_shutdown());
}

void run_voice_network(std::shared_ptr<VoiceShared> shared, const platform::ShutdownSignal& shutdown) {
    VoiceNetwork network(shared, mic_shared(), audio::voice_playback());
    if (!network.start(std::chrono::steady_clock::now())) return;
    while (!shared->stop.load(std::memory_order_relaxed) && !shutdown.raised()) {
        const auto pause = network.pass(std::chrono::steady_clock::now());
        if (pause.count() > 0) shutdown.wait_for(pause);
    }
    network.finish();
}

}  // namespace vanto::voice
