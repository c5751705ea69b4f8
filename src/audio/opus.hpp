#pragma once
// Opus for voice chat: a 48 kHz mono encoder tuned for speech over a lossy
// relay, and a decoder that also conceals lost frames and reads the
// forward-error-correction data a later frame carries (libopus underneath).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace vanto::audio {

inline constexpr std::uint32_t kOpusRate = 48000;
// One 20 ms frame.
inline constexpr std::size_t kOpusFrameSamples = 960;

class OpusVoiceEncoder {
public:
    // Voice-over-IP application, 32 kbit/s, complexity 9, 8 % expected loss,
    // constrained variable bit rate, in-band error correction on. None when
    // libopus refuses.
    static std::unique_ptr<OpusVoiceEncoder> create();
    ~OpusVoiceEncoder();
    OpusVoiceEncoder(const OpusVoiceEncoder&) = delete;
    OpusVoiceEncoder& operator=(const OpusVoiceEncoder&) = delete;

    // One frame of kOpusFrameSamples into `out`; the payload's length, or
    // none on an error.
    std::optional<std::size_t> encode(std::span<const float> frame, std::span<std::uint8_t> out);

private:
    OpusVoiceEncoder() = default;
    struct State;
    std::unique_ptr<State> state_;
};

// What the voice receiver needs of a decoder; the tests wrap the real one to
// see which calls it made.
class VoiceDecoder {
public:
    virtual ~VoiceDecoder() = default;
    // Each returns the samples written to `out` (at most its size), 0 on an error.
    virtual std::size_t decode(std::span<const std::uint8_t> payload, std::span<float> out) = 0;
    // One lost frame, made up from what came before.
    virtual std::size_t conceal(std::span<float> out) = 0;
    // The frame before `payload`, from the error-correction data it carries.
    virtual std::size_t decode_fec(std::span<const std::uint8_t> payload, std::span<float> out) = 0;
};

class OpusVoiceDecoder final : public VoiceDecoder {
public:
    // 48 kHz mono; none when libopus refuses.
    static std::unique_ptr<OpusVoiceDecoder> create();
    ~OpusVoiceDecoder() override;
    OpusVoiceDecoder(const OpusVoiceDecoder&) = delete;
    OpusVoiceDecoder& operator=(const OpusVoiceDecoder&) = delete;

    std::size_t decode(std::span<const std::uint8_t> payload, std::span<float> out) override;
    std::size_t conceal(std::span<float> out) override;
    std::size_t decode_fec(std::span<const std::uint8_t> payload, std::span<float> out) override;

private:
    OpusVoiceDecoder() = default;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vanto::audio
