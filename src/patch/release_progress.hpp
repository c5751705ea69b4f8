#pragma once
// The patch worker's progress record, as the release window shows it.
#include <cstdint>
#include <string_view>

namespace vanto::patch {

inline constexpr std::string_view kCheckingLabel = "Checking for patches";
inline constexpr std::string_view kDownloadingLabel = "Downloading";
inline constexpr std::string_view kExtractingLabel = "Extracting";
inline constexpr std::string_view kApplyingLabel = "Applying patch";
inline constexpr std::string_view kStartingLabel = "Starting game";

// A status record has a label and all four numbers 0.
struct ReleaseProgress {
    std::string_view label;           // one of the labels above
    std::uint64_t package_number = 0;  // 1-based among the packages this run installs
    std::uint64_t package_count = 0;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    friend bool operator==(const ReleaseProgress&, const ReleaseProgress&) = default;
};

}  // namespace vanto::patch
