// Heap-call counting for the benchmarks: the shared counter
// (tests/heap_count/heap_count.hpp, also behind the heap guard tests) and the
// benchmark's own report of it.
#pragma once

#include <string>

#include "heap_count.hpp"

namespace benchmark {
class State;
}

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

}  // namespace vanto::bench
