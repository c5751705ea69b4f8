#pragma once
// Where the download and the extraction send their progress: the worker's
// throttled reporter in the program, a recorder in the tests.
#include <cstdint>
#include <string_view>

namespace vanto::patch {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // `forced` reports pass any throttle: the first and the last of a step.
    virtual void report(std::string_view label, std::uint64_t done, std::uint64_t total, bool forced) = 0;
};

}  // namespace vanto::patch
