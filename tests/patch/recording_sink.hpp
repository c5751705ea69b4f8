#pragma once
// A progress sink that records every report, for the download and extraction tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "patch/progress_sink.hpp"

namespace vanto::patch {

struct Report {
    std::string label;
    std::uint64_t done = 0, total = 0;
    bool forced = false;
    bool operator==(const Report&) const = default;
};

class RecordingSink final : public ProgressSink {
public:
    std::vector<Report> reports;
    void report(std::string_view label, std::uint64_t done, std::uint64_t total, bool forced) override {
        reports.push_back({std::string(label), done, total, forced});
    }
};

}  // namespace vanto::patch
