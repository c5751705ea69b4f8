#include "audio/opus.hpp"

#include <opus/opus.h>

#include <algorithm>
#include <climits>

namespace vanto::audio {

namespace {

int opus_out_frames(std::span<float> out) {
    return static_cast<int>(std::min<std::size_t>(out.size(), static_cast<std::size_t>(INT_MAX)));
}

std::size_t opus_result(int decoded) { return decoded > 0 ? static_cast<std::size_t>(decoded) : 0; }

}  // namespace

struct OpusVoiceEncoder::State {
    OpusEncoder* encoder = nullptr;
    ~State() {
        if (encoder) opus_encoder_destroy(encoder);
    }
};

std::unique_ptr<OpusVoiceEncoder> OpusVoiceEncoder::create() {
    int error = OPUS_OK;
    OpusEncoder* encoder = opus_encoder_create(static_cast<opus_int32>(kOpusRate), 1, OPUS_APPLICATION_VOIP, &error);
    if (encoder == nullptr || error != OPUS_OK) {
        if (encoder) opus_encoder_destroy(encoder);
        return nullptr;
    }
    std::unique_ptr<OpusVoiceEncoder> out(new OpusVoiceEncoder);
    out->state_ = std::make_unique<State>();
    out->state_->encoder = encoder;
    // A refused setting leaves libopus's default, which still encodes.
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(32000));
    opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(9));
    opus_encoder_ctl(encoder, OPUS_SET_PACKET_LOSS_PERC(8));
    opus_encoder_ctl(encoder, OPUS_SET_VBR(1));
    opus_encoder_ctl(encoder, OPUS_SET_VBR_CONSTRAINT(1));
    // Without it the receiver's error-correction step could only conceal.
    opus_encoder_ctl(encoder, OPUS_SET_INBAND_FEC(1));
    return out;
}

OpusVoiceEncoder::~OpusVoiceEncoder() = default;

std::optional<std::size_t> OpusVoiceEncoder::encode(std::span<const float> frame, std::span<std::uint8_t> out) {
    if (frame.size() != kOpusFrameSamples || out.empty()) return std::nullopt;
    const auto room = static_cast<opus_int32>(std::min<std::size_t>(out.size(), 0x7FFFFFFF));
    const opus_int32 n = opus_encode_float(state_->encoder, frame.data(), static_cast<int>(frame.size()), out.data(), room);
    if (n < 0) return std::nullopt;
    return static_cast<std::size_t>(n);
}

struct OpusVoiceDecoder::State {
    OpusDecoder* decoder = nullptr;
    ~State() {
        if (decoder) opus_decoder_destroy(decoder);
    }
};

std::unique_ptr<OpusVoiceDecoder> OpusVoiceDecoder::create() {
    int error = OPUS_OK;
    OpusDecoder* decoder = opus_decoder_create(static_cast<opus_int32>(kOpusRate), 1, &error);
    if (decoder == nullptr || error != OPUS_OK) {
        if (decoder) opus_decoder_destroy(decoder);
        return nullptr;
    }
    std::unique_ptr<OpusVoiceDecoder> out(new OpusVoiceDecoder);
    out->state_ = std::make_unique<State>();
    out->state_->decoder = decoder;
    return out;
}

OpusVoiceDecoder::~OpusVoiceDecoder() = default;

std::size_t OpusVoiceDecoder::decode(std::span<const std::uint8_t> payload, std::span<float> out) {
    if (payload.empty() || out.empty()) return 0;
    return opus_result(opus_decode_float(state_->decoder, payload.data(), static_cast<opus_int32>(payload.size()),
                                         out.data(), opus_out_frames(out), 0));
}

std::size_t OpusVoiceDecoder::conceal(std::span<float> out) {
    if (out.empty()) return 0;
    return opus_result(opus_decode_float(state_->decoder, nullptr, 0, out.data(), opus_out_frames(out), 0));
}

std::size_t OpusVoiceDecoder::decode_fec(std::span<const std::uint8_t> payload, std::span<float> out) {
    if (payload.empty() || out.empty()) return 0;
    return opus_result(opus_decode_float(state_->decoder, payload.data(), static_cast<opus_int32>(payload.size()),
                                         out.data(), opus_out_frames(out), 1));
}

}  // namespace vanto::audio
