// Heap-call counting for the benchmarks: the shared counter
// (tests/heap_count/heap_count.hpp, also behind the heap guard tests) and the
// benchmark's own report of it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "heap_count.hpp"

namespace vanto::bench {

using heap_count::HeapCalls;
using heap_count::HeapCallScope;
using heap_count::heap_calls;
using heap_count::counts_c_allocations;
using heap_count::note_driver_libraries;
using heap_count::kHeapTraceEntries;
using heap_count::trace_heap_calls;
using heap_count::print_heap_trace;

// Puts the calls per unit (per frame, per message ...) into the benchmark's
// counters: "<unit>_own_heap" for the main thread's own calls,
// "<unit>_driver_heap" for the driver's and "<unit>_other_thread_heap" for the
// other threads' (both kinds).
void report_heap_calls(benchmark::State& state, const HeapCalls& calls, double units, const std::string& unit);

// With VANTO_HEAP_TRACE set, runs `frame` once more and prints the call
// stacks of its heap calls, to find where a steady frame allocates.
template <class Frame>
void trace_one_frame_on_request(Frame&& frame) {
    if (!std::getenv("VANTO_HEAP_TRACE")) return;
    trace_heap_calls(true);
    frame();
    trace_heap_calls(false);
    print_heap_trace();
}

// The steady-frame loop: `frame` once per iteration, its heap calls reported
// per frame under `unit`. The caller warms the frame up first. Returns how
// many frames ran.
template <class Frame>
std::uint64_t run_counted_frames(benchmark::State& state, Frame&& frame, const std::string& unit = "frame") {
    const HeapCalls before = heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    report_heap_calls(state, heap_calls() - before, static_cast<double>(frames), unit);
    return frames;
}

// The steady loop of a benchmark that draws into a command list: the heap
// calls per frame and the list's size beside the time.
template <class List, class Frame>
void run_draw_frames(benchmark::State& state, const List& list, Frame&& frame) {
    run_counted_frames(state, frame);
    benchmark::DoNotOptimize(list.data());
    state.counters["commands"] = static_cast<double>(list.size());
}

// The anchor of a draw benchmark: the commands of a list made once, copied
// into a fresh list each frame (the heap calls of a list of that size).
template <class List>
void run_copy_anchor(benchmark::State& state, const List& made) {
    List list;
    const auto copy = [&] {
        list = List{};
        list = made;
        benchmark::DoNotOptimize(list.data());
    };
    run_draw_frames(state, list, copy);
}

}  // namespace vanto::bench
