#pragma once
// Other players' voices as the mixer plays them: one buffer of decoded 48 kHz
// mono samples per speaker, the overall voice volume and the ducking of the
// game's own sounds. One record for the process's audio device.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <span>

namespace vanto::audio {

inline constexpr std::uint32_t kVoiceRate = 48000;
// Buffered audio before a speaker starts playing (80 ms).
inline constexpr std::size_t kVoiceStartSamples = 3840;
// Above this (300 ms) a speaker buffer is cut to its newest kVoiceKeepSamples (120 ms).
inline constexpr std::size_t kVoiceMostSamples = 14400;
inline constexpr std::size_t kVoiceKeepSamples = 5760;
// A speaker without new audio this long is removed by the mixer.
inline constexpr std::chrono::seconds kVoiceSilentLimit{5};

using VoiceClock = std::chrono::steady_clock;

struct SpeakerBuffer {
    std::deque<float> samples;  // oldest first
    VoiceClock::time_point heard_at{};
    double position = 0;  // fractional read position into samples
    float speaker_gain = 1.0f;
    bool playing = false;
};

struct VoicePlayback {
    std::mutex mutex;
    std::map<std::uint32_t, SpeakerBuffer> speakers;
    float gain = 1.0f;        // overall voice volume, 0..2
    float duck_level = 1.0f;  // only the mixer moves it
    std::uint8_t duck = 1;    // the game's sounds duck only while it is 1
};

// The process's voice playback, made on first use and never destroyed.
VoicePlayback& voice_playback();

// Stores the voice volume (limited to 0..2) and the ducking switch.
void set_voice_output_gain(float gain, std::uint8_t duck);
void set_voice_output_gain(VoicePlayback& voice, float gain, std::uint8_t duck);

// Appends decoded samples of a speaker (volume byte of its datagram); a
// buffer starts playing at kVoiceStartSamples and is cut back to
// kVoiceKeepSamples above kVoiceMostSamples.
void feed_speaker(VoicePlayback& voice, std::uint32_t speaker, std::span<const float> samples, std::uint8_t volume,
                  VoiceClock::time_point now);

// Adds the playing speakers into the interleaved `out` (count samples of
// `channels`, at `rate` Hz), removes what was played and drops speakers
// silent for kVoiceSilentLimit. Takes the record's lock; allocates nothing.
void mix_voice_playback(VoicePlayback& voice, float* out, std::size_t count, std::size_t channels, std::uint32_t rate,
                        VoiceClock::time_point now) noexcept;
void mix_voice_playback(float* out, std::size_t count, std::size_t channels, std::uint32_t rate) noexcept;

}  // namespace vanto::audio
