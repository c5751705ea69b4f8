#pragma once
// Releases for a local release server: the files of a client folder packed
// into ZIP packages and listed in a manifest in the canonical form, laid out
// the way the release server serves them (<root>/releases/<version>/manifest.json,
// format 1 packages beside it, format 2 packages in <root>/packs).
//
// A release built on a base release of the same line keeps the base's
// packages and appends packages holding the files that are new or changed
// since (a patch); asked for fewer packages than the base has, it replays the
// earlier release those packages made.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "patch/release_manifest.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

inline constexpr std::string_view kSampleReleaseVersion = "2026.11.12-client";

struct ReleaseOptions {
    std::uint32_t format = 2;
    // The package count of the whole release (a patch's base packages included).
    std::size_t packages = 3;
    std::string version = std::string(kSampleReleaseVersion);
    // The root of the release this one builds on.
    std::optional<std::filesystem::path> base;
    // Deflate the package entries (off: stored, for incompressible test data).
    bool compress = true;
    // One line feed after the canonical text's final "}".
    bool final_line_feed = false;
};

struct MadeRelease {
    patch::Manifest manifest;
    std::string manifest_text;
    std::string digest;  // of manifest_text
    std::filesystem::path manifest_file;
    std::string manifest_path;  // "/releases/<version>/manifest.json"
    // Files of the client folder no package may hold (outside the entry
    // rules: the folder's own settings and key files, say), left out.
    std::vector<std::string> left_out;
};

Result<MadeRelease> make_release(const std::filesystem::path& client_dir, const std::filesystem::path& out_root,
                                 const ReleaseOptions& options);

// Where the server root keeps a package of the manifest.
std::filesystem::path package_file(const std::filesystem::path& root, const patch::Manifest& manifest,
                                   const patch::Package& package);

}  // namespace vanto::sample
