#pragma once
// The "voice net" thread of one game stage: it keeps the relay told who and
// where the player is, cleans, gates and encodes the microphone's 20 ms
// frames and sends them while the player talks, and decodes the other
// speakers' frames into the mixer's voice playback. Every pass is a plain
// call, so tests drive it on their own clock.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/opus.hpp"
#include "audio/voice_playback.hpp"
#include "platform/socket.hpp"
#include "voice/mic.hpp"
#include "voice/proto.hpp"
#include "voice/voice_state.hpp"

namespace vanto::platform {
class ShutdownSignal;
}

namespace vanto::voice {

inline constexpr std::string_view kVoiceTarget = "VantoClient::voice";
inline constexpr std::uint16_t kVoiceDefaultPort = 5090;
inline constexpr std::size_t kVoiceFrame = audio::kOpusFrameSamples;
// At most this much of the microphone queue is sent when a sending spell starts (40 ms).
inline constexpr std::size_t kVoiceSpellStartMost = 1920;
inline constexpr std::size_t kVoiceReceiveBuffer = 2048;
inline constexpr auto kVoiceReceiveTimeout = std::chrono::milliseconds(5);
inline constexpr auto kVoiceNoAddressPause = std::chrono::milliseconds(100);
inline constexpr auto kVoiceResolveEvery = std::chrono::seconds(5);
inline constexpr auto kVoiceStateEvery = std::chrono::seconds(1);
// A moving character's position goes out at most this often (a state
// datagram in every 5 ms pass would be about 200 a second).
inline constexpr auto kVoicePositionEvery = std::chrono::milliseconds(100);
inline constexpr auto kVoiceDecoderIdle = std::chrono::seconds(30);
// Speakers held at once: decoders, speaker entries and playback buffers.
inline constexpr std::size_t kVoiceMostSpeakers = 32;

// Noise gate, automatic gain and soft limit over the own voice, one frame at
// a time, with one frame held back so a spurt starts before its first
// loud frame.
struct CaptureProcessing {
    float previous_in = 0;
    float previous_out = 0;
    float floor = 0.002f;
    float gain = 2.0f;
    int hold = 0;
    bool has_held = false;
    std::array<float, kVoiceFrame> held{};

    // What to send of this frame: the held-back frame first, then this one.
    struct Verdict {
        bool send_held = false;
        bool send_frame = false;
    };
    // Processes `frame` in place. When send_held is true the caller sends
    // `held` before the frame, and must do so before the next call.
    Verdict process(std::span<float, kVoiceFrame> frame, bool talk_key);
    // The noise gate's threshold for the current floor.
    float threshold() const;
};

// The soft limit: above 0.6 in magnitude the curve bends towards 0.98.
float voice_soft_limit(float v);

// "host:port" into its parts; none for a text without a colon or a port
// that is not 1 to 65535.
struct RelayAddressText {
    std::string host;
    std::uint16_t port = 0;
};
std::optional<RelayAddressText> split_relay_address(std::string_view text);

// The relay address: VANTO_VOICE trimmed when it is set, valid UTF-8 and
// not blank, else the login host with port 5090.
std::string voice_relay_address(std::string_view login_host);

// Makes one speaker's decoder; none when it cannot.
using VoiceDecoderFactory = std::function<std::unique_ptr<audio::VoiceDecoder>()>;
// Looks up the relay's address text's host.
using VoiceResolver = std::function<Result<platform::UdpAddress>(const std::string& host, std::uint16_t port)>;

class VoiceNetwork {
public:
    VoiceNetwork(std::shared_ptr<VoiceShared> shared, std::shared_ptr<MicShared> mic, audio::VoicePlayback& playback);
    ~VoiceNetwork();

    void set_decoder_factory(VoiceDecoderFactory factory) { decoders_factory_ = std::move(factory); }
    void set_resolver(VoiceResolver resolver) { resolver_ = std::move(resolver); }

    // The socket and the encoder; false (with its warning logged) when either fails.
    bool start(VoiceTime now);
    // One pass at `now`; the pause the loop takes before the next (zero
    // while an address is known: the receive time-out paces the loop).
    std::chrono::milliseconds pass(VoiceTime now);
    // The leave datagram when one is owed, then the socket closes.
    void finish();

    // The voice handling of one received frame (also used by the fuzz target).
    void handle_voice(const VoiceDownPacket& packet, bool listen, VoiceTime now);
    std::size_t decoder_count() const { return decoders_.size(); }
    std::optional<platform::UdpAddress> relay() const { return relay_; }
    std::uint16_t local_port() const { return socket_.local_port(); }

private:
    struct Decoder {
        std::unique_ptr<audio::VoiceDecoder> decoder;
        std::optional<std::uint16_t> last_seq;
    };
    void resolve(const std::string& text, VoiceTime now);
    void send_state(const StatePacket& state, VoiceTime now);
    void send_frames(std::uint32_t own_id, VoiceChannel channel, bool talk_key, VoiceTime now);
    void send_frame(std::span<const float> frame, std::uint32_t own_id, VoiceChannel channel, VoiceTime now);
    void receive(bool listen, VoiceTime now);
    void clean_decoders(VoiceTime now);
    bool room_for_speaker(std::uint32_t speaker);

    std::shared_ptr<VoiceShared> shared_;
    std::shared_ptr<MicShared> mic_;
    audio::VoicePlayback& playback_;
    VoiceDecoderFactory decoders_factory_;
    VoiceResolver resolver_;
    platform::UdpSocket socket_;
    std::unique_ptr<audio::OpusVoiceEncoder> encoder_;

    std::optional<platform::UdpAddress> relay_;
    std::string resolved_text_;
    VoiceTime last_resolve_{};
    VoiceTime last_state_at_{};
    std::optional<StatePacket> last_state_;
    std::uint16_t sequence_ = 0;
    bool previous_sent_ = false;
    CaptureProcessing capture_;
    std::map<std::uint32_t, Decoder> decoders_;
    std::vector<float> frames_;  // frames taken from the queue in one pass
    std::vector<std::uint8_t> datagram_;
    std::array<std::uint8_t, audio::kOpusFrameSamples * 2> payload_{};
    std::array<std::uint8_t, kVoiceReceiveBuffer> receive_{};
    std::array<float, kVoiceFrame * 4> decoded_{};
};

// The thread body: passes until `stop` or the shutdown signal (the
// process's), then the leave datagram.
void run_voice_network(std::shared_ptr<VoiceShared> shared);
void run_voice_network(std::shared_ptr<VoiceShared> shared, const platform::ShutdownSignal& shutdown);

}  // namespace vanto::voice
