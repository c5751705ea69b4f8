#pragma once
// Sound effects: RIFF/WAVE files (PCM, 8 or 16 bits, mono or stereo) decoded
// into a clip of signed 16-bit samples.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vanto::audio {

// A decoded sound, shared between the clip cache and every playing sound;
// never changed after it is made.
struct SoundClip {
    std::vector<std::int16_t> samples;  // interleaved by channel
    std::uint32_t rate = 1;             // Hz, never 0
    std::uint16_t channels = 1;         // 1 or 2
    std::size_t frames() const { return samples.size() / (channels == 0 ? 1 : channels); }
};

// The clip of a RIFF/WAVE file, or why it was refused. Chunks that run past
// the end of the file are cut there, so a header's sizes never decide how
// much is allocated.
std::expected<SoundClip, std::string> decode_wav(std::span<const std::uint8_t> bytes);

}  // namespace vanto::audio
