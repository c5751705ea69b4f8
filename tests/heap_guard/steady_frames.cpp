#include "steady_frames.hpp"

#include <fmt/format.h>

#include "heap_count.hpp"

namespace vanto::heap_guard {

SteadyCount count_steady_frames(const std::function<void()>& frame, int steady) {
    for (int i = 0; i < kWarmFrames; ++i) frame();
    // The counted frames' first calls are recorded with their call stacks.
    heap_count::trace_heap_calls(true);
    const heap_count::HeapCallScope scope;
    for (int i = 0; i < steady; ++i) frame();
    const heap_count::HeapCalls calls = scope.stop();
    heap_count::trace_heap_calls(false);
    return SteadyCount{calls.main_own, calls.other_own + calls.other_driver, steady};
}

std::string steady_frame_fault(const SteadyCount& count, const std::function<void()>& frame,
                               double allowed_per_frame) {
    if (static_cast<double>(count.own) <= allowed_per_frame * count.frames) return {};
    (void)frame;
    heap_count::print_heap_trace();
    return fmt::format("{} own heap calls over {} steady frames ({:.2f} a frame, {} allowed; {} on other threads); "
                       "the call stacks of the first {} are on stderr",
                       count.own, count.frames, static_cast<double>(count.own) / count.frames, allowed_per_frame,
                       count.other, heap_count::heap_trace_count());
}

}  // namespace vanto::heap_guard
