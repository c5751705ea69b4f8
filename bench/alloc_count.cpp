// The benchmarks' report of the shared heap-call counter.
#include "alloc_count.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace vanto::bench {

void report_heap_calls(benchmark::State& state, const HeapCalls& calls, double units, const std::string& unit) {
    if (units <= 0) units = 1;
    state.counters[unit + "_own_heap"] = static_cast<double>(calls.main_own) / units;
    state.counters[unit + "_driver_heap"] = static_cast<double>(calls.main_driver) / units;
    state.counters[unit + "_other_thread_heap"] = static_cast<double>(calls.other_own + calls.other_driver) / units;
}

double sample_percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

}  // namespace vanto::bench
