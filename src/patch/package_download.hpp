#pragma once
// One package of a release manifest into its pack file: a partial pack file is
// resumed with a range request, and the result is proved by its size and
// SHA-256 before anyone opens it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "patch/https.hpp"
#include "patch/progress_sink.hpp"
#include "patch/release_progress.hpp"
#include "patch/release_manifest.hpp"
#include "platform/error.hpp"

namespace vanto::patch {

// The body streams through this buffer into the pack file and the digest.
inline constexpr std::size_t kDownloadBufferBytes = 262144;
// Kept bytes of a pack file are read back in pieces of this size.
inline constexpr std::size_t kPackReadBytes = 8192;
// A package request that brings fewer than 16 KiB in a minute ends; the pack
// file keeps what arrived and the next run resumes it.
inline constexpr MinSpeed kPackageMinSpeed{16384, Milliseconds(60000)};

// Brings `package` from `url_base` + "/" + its name into `pack_file`.
// Reports ("Downloading", bytes in the pack file, total, forced at the total).
Result<void> download_package(HttpClient& client, std::string_view url_base, const std::filesystem::path& pack_file,
                              const Package& package, ProgressSink& progress, std::uint64_t total,
                              const MinSpeed& min_speed = kPackageMinSpeed);

}  // namespace vanto::patch
