// Heap-call counting for the benchmarks: the shared counter
// (tests/heap_count/heap_count.hpp, also behind the heap guard tests) and the
// benchmark's own report of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

// Whether this is the sanitizer build's smoke run (VANTO_BENCH_SMOKE set): each
// file's first case once, only to check that it still runs, not measured.
inline bool smoke_run() { return std::getenv("VANTO_BENCH_SMOKE") != nullptr; }

// The input of a case: `full` when measuring, `small` in the smoke run. The small
// one still takes the case through the same code, only less of it.
template <class T>
T smoke_or(T small, T full) {
    return smoke_run() ? small : full;
}

// A fixed count of iterations or warm-up frames, or 1 in the smoke run.
inline int iterations(int n) { return smoke_or(1, n); }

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

// The value below which `share` of the samples lie (0.5: the median), by the
// nearest rank; 0 for no samples.
double sample_percentile(std::vector<double> samples, double share);

// The timed loop of a frame that ends on the GPU: each iteration runs `frame`
// and then `wait` (the GPU's completion) inside the measure, and the frame's
// wall time and heap calls are taken around both. Prints "median_ms",
// "p95_ms" and the heap calls per frame.
template <class Frame, class Wait>
void run_gpu_frames(benchmark::State& state, Frame&& frame, Wait&& wait) {
    std::vector<double> frame_ms;
    frame_ms.reserve(static_cast<std::size_t>(state.max_iterations));
    HeapCalls heap;
    for (auto _ : state) {
        const HeapCallScope frame_heap;
        const auto start = std::chrono::steady_clock::now();
        frame();
        wait();
        const HeapCalls h = frame_heap.stop();
        heap.main_own += h.main_own;
        heap.main_driver += h.main_driver;
        heap.other_own += h.other_own;
        heap.other_driver += h.other_driver;
        frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = sample_percentile(frame_ms, 0.5);
    state.counters["p95_ms"] = sample_percentile(frame_ms, 0.95);
    report_heap_calls(state, heap, static_cast<double>(state.iterations()), "frame");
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
