#pragma once
// Generated sounds: sine tones as RIFF/WAVE and Ogg Vorbis bytes, and the
// sample client's sound folders ("sounds/SFX", "sounds/bgm"), each file a
// tone of its own frequency so a test can tell which one plays.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::sample {

// The level of the sample's effect and ambient tones, of full scale.
inline constexpr double kSampleEffectToneLevel = 0.12;

struct ToneSpec {
    double frequency = 440;
    double seconds = 0.5;
    double amplitude = 0.25;  // of full scale
    std::uint32_t rate = 22050;
    std::uint16_t channels = 1;
};

// The interleaved 16-bit samples of a tone (every channel the same).
std::vector<std::int16_t> tone_samples(const ToneSpec& tone);

struct WavForm {
    std::uint16_t bits = 16;     // 8 or 16
    bool list_before_fmt = false;  // a LIST chunk of odd size ahead of "fmt "
};
std::vector<std::uint8_t> wav_bytes(std::span<const std::int16_t> samples, std::uint32_t rate, std::uint16_t channels,
                                    WavForm form = {});
std::vector<std::uint8_t> tone_wav(const ToneSpec& tone, WavForm form = {});

// Ogg Vorbis of interleaved 16-bit samples, with a fixed stream serial so
// that runs give the same bytes.
std::vector<std::uint8_t> ogg_bytes(std::span<const std::int16_t> samples, std::uint32_t rate, std::uint16_t channels,
                                    float quality = 0.3f);
std::vector<std::uint8_t> tone_ogg(const ToneSpec& tone);

struct SampleSound {
    std::string_view path;  // under the client root, as written on disk
    ToneSpec tone;
    WavForm form;            // WAV files only
};
// Every sound file the sample client names.
std::span<const SampleSound> sample_sounds();
Result<void> write_sample_sounds(const std::filesystem::path& root);

}  // namespace vanto::sample
