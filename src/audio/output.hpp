#pragma once
// The sound output: the "sound" thread opens the default output device in its
// own configuration, tells the mixer the device's rate, and plays a stream
// whose data callback mixes every device buffer and converts it to the
// device's sample format. One attempt per process; any failure is one warning
// and the game goes on silent. The thread holds the stream until the
// program's shutdown signal, then closes it and ends.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/mixer.hpp"
#include "platform/audio.hpp"

namespace vanto::audio {

// The device sample conversions of a mixed float sample.
std::int16_t to_s16(float s) noexcept;
std::uint16_t to_u16(float s) noexcept;
std::int32_t to_s32(float s) noexcept;

// The state of one data callback; the stream's thread alone uses it.
struct OutputState {
    std::vector<float> scratch;
    MixerCell* mixer = nullptr;
    std::size_t channels = 1;
    std::atomic<bool> failed_once{false};
};

// One device buffer of `out.size()` samples: scratch to that length (new
// elements 0.0), the mix under the mixer's lock, then the conversion after
// the lock is released.
void fill_output_buffer(OutputState& state, std::span<float> out) noexcept;
void fill_output_buffer(OutputState& state, std::span<std::int16_t> out) noexcept;
void fill_output_buffer(OutputState& state, std::span<std::uint16_t> out) noexcept;
void fill_output_buffer(OutputState& state, std::span<std::int32_t> out) noexcept;

// The "sound" thread's body: opens the device of `host`, plays `cell` through
// it until `shutdown` is raised, then closes the stream. Returns at once
// after a failure (one warning).
void run_sound_thread(MixerCell& cell, platform::audio::AudioHost& host, const platform::ShutdownSignal& shutdown);

// Starts SDL's audio on the calling (main) thread and the "sound" thread over
// the process mixer, without waiting for the device. Once per process: later
// calls do nothing, also after a failure.
void start_sound_thread();
// After the shutdown signal: waits at most `timeout` for the "sound" thread
// to end and then stops SDL's audio. True when no thread is left running.
bool finish_sound_thread(std::chrono::milliseconds timeout);

}  // namespace vanto::audio
