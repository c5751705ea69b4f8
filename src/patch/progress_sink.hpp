#pragma once
// Where the download and the extraction tell how far they got. The patch
// worker's throttled reporter is one; the tests record every call.
#include <cstdint>
#include <string_view>

namespace vanto::patch {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // `forced`: a report that must not be dropped (the start or the end of a step).
    virtual void report(std::string_view label, std::uint64_t done, std::uint64_t total, bool forced) = 0;
};

}  // namespace vanto::patch
