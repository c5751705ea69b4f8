#include "audio/voice_playback.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::audio {

VoicePlayback& voice_playback() {
    // Never destroyed: the device's thread may still mix while the process exits.
    static VoicePlayback& voice = *new VoicePlayback;
    return voice;
}

void set_voice_output_gain(VoicePlayback& voice, float gain, std::uint8_t duck) {
    // NaN is no volume.
    const float g = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 2.0f);
    std::lock_guard lock(voice.mutex);
    voice.gain = g;
    voice.duck = duck;
}

void set_voice_output_gain(float gain, std::uint8_t duck) { set_voice_output_gain(voice_playback(), gain, duck); }

void feed_speaker(VoicePlayback& voice, std::uint32_t speaker, std::span<const float> samples, std::uint8_t volume,
                  VoiceClock::time_point now) {
    if (samples.empty()) return;
    std::lock_guard lock(voice.mutex);
    SpeakerBuffer& b = voice.speakers[speaker];
    b.heard_at = now;
    b.speaker_gain = static_cast<float>(volume) / 255.0f;
    b.samples.insert(b.samples.end(), samples.begin(), samples.end());
    if (b.samples.size() > kVoiceMostSamples) {
        b.samples.erase(b.samples.begin(), b.samples.end() - static_cast<std::ptrdiff_t>(kVoiceKeepSamples));
        b.playing = true;
    } else if (b.samples.size() >= kVoiceStartSamples && !b.playing) {
        b.playing = true;
    }
}

void mix_voice_playback(VoicePlayback& voice, float* out, std::size_t count, std::size_t channels, std::uint32_t rate,
                        VoiceClock::time_point now) noexcept {
    const std::size_t ch = std::max<std::size_t>(channels, 1);
    const double step = static_cast<double>(kVoiceRate) / static_cast<double>(std::max<std::uint32_t>(rate, 1));
    const std::size_t frames = count / ch;
    std::lock_guard lock(voice.mutex);
    for (auto& [id, b] : voice.speakers) {
        if (b.playing) {
            for (std::size_t f = 0; f < frames; ++f) {
                const std::size_t k = b.position > 0 ? static_cast<std::size_t>(b.position) : 0;
                if (k + 1 >= b.samples.size()) {
                    b.playing = false;
                    break;
                }
                const float s0 = b.samples[k];
                const float s = s0 + (b.samples[k + 1] - s0) * static_cast<float>(b.position - static_cast<double>(k));
                const float v = s * b.speaker_gain * voice.gain;
                for (std::size_t c = 0; c < ch; ++c) out[f * ch + c] += v;
                b.position += step;
            }
        }
        const std::size_t whole = b.position > 0 ? static_cast<std::size_t>(b.position) : 0;
        const std::size_t n = std::min(whole, b.samples.size());
        b.samples.erase(b.samples.begin(), b.samples.begin() + static_cast<std::ptrdiff_t>(n));
        b.position -= static_cast<double>(n);
    }
    std::erase_if(voice.speakers, [&](const auto& e) { return now - e.second.heard_at >= kVoiceSilentLimit; });
}

void mix_voice_playback(float* out, std::size_t count, std::size_t channels, std::uint32_t rate) noexcept {
    mix_voice_playback(voice_playback(), out, count, channels, rate, VoiceClock::now());
}

}  // namespace vanto::audio
