#pragma once
// Counts the heap calls of a screen's steady frames: after a warm-up (textures,
// glyphs, lists reaching their sizes), a few hundred frames more must make no
// heap call of our own on the main thread. A count, not a time: it holds on a
// loaded machine and under the sanitizers.
#include <cstdint>
#include <functional>
#include <string>

namespace vanto::heap_guard {

// Past the graphics report's lines of frames 1, 2, 3, 30 and 120, which write a file by design.
inline constexpr int kWarmFrames = 150;
inline constexpr int kSteadyFrames = 300;

struct SteadyCount {
    std::uint64_t own = 0;    // the main thread's own heap calls over the steady frames
    std::uint64_t other = 0;  // the other threads' (loaders, the driver's), for the message only
    int frames = 0;
};

// Runs `frame` kWarmFrames times, then counts it over `steady` frames.
SteadyCount count_steady_frames(const std::function<void()>& frame, int steady = kSteadyFrames);

// Empty when the count shows no more own heap calls than `allowed_per_frame`
// a frame (0: none at all); else what failed, with the return addresses of the
// first calls of one more frame (for addr2line).
std::string steady_frame_fault(const SteadyCount& count, const std::function<void()>& frame,
                               double allowed_per_frame = 0);

}  // namespace vanto::heap_guard
