#pragma once
// The release manifest: the built-in release source and its rules, the one GET
// of the manifest, the strict reader, the version rule, the package addresses,
// the canonical pretty form and the installed-prefix test.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "patch/https.hpp"
#include "platform/error.hpp"

namespace vanto::patch {

inline constexpr std::string_view kLogTarget = "VantoClient::release_assets";

// The largest manifest body taken; one byte more is read to tell.
inline constexpr std::size_t kManifestByteLimit = 262144;
inline constexpr std::size_t kMaxPackages = 512;
inline constexpr std::uint64_t kMaxPackageBytes = 1073741824;
inline constexpr std::uint64_t kMaxUnpackedBytes = 1073741824;
inline constexpr std::uint64_t kMaxPackageFiles = 100000;
// The manifest request's overall limit without and with an installed release
// to fall back on.
inline constexpr Milliseconds kManifestLimit{30000};
inline constexpr Milliseconds kManifestLimitInstalled{6000};

struct ReleaseSource {
    std::string manifest_url;
    // The manifest digest of the release expected installed when the player
    // folder records none.
    std::string release_digest;
    // The developer's trust file for a local release server; none: the system store.
    std::optional<std::filesystem::path> trust_file;
};

// The source this build was made with, with the developer overrides
// (VANTO_RELEASE_URL, VANTO_RELEASE_DIGEST, VANTO_RELEASE_CA) applied where
// the build allows them; each override in use logs one warning naming it.
ReleaseSource built_in_release_source();

struct Package {
    std::string name;
    std::string sha256;
    std::uint64_t bytes = 0;
    std::uint64_t unpacked = 0;
    std::uint64_t files = 0;

    bool operator==(const Package&) const = default;
};

struct Manifest {
    std::uint32_t format = 0;
    std::string version;
    std::vector<Package> packages;
};

// The manifest base (the URL without "/manifest.json"), or the first broken rule.
Result<std::string> check_release_source(const ReleaseSource& source);

struct ManifestLimits {
    Milliseconds fresh = kManifestLimit;
    Milliseconds installed = kManifestLimitInstalled;
};

// A failed fetch; `unreachable` when the request or the body read failed, the
// case a start with an installed release may go on from.
struct FetchFailure {
    Error error;
    bool unreachable = false;
};

// One GET of the manifest: its body, at most kManifestByteLimit bytes. Only
// status 200 is a manifest; every other status is a failed request.
std::expected<std::vector<std::uint8_t>, FetchFailure> fetch_manifest(HttpClient& client, std::string_view manifest_url,
                                                                      bool installed_known,
                                                                      const ManifestLimits& limits = {});

// The strict reader and the package rules.
Result<Manifest> parse_manifest(std::span<const std::uint8_t> bytes);
Result<Manifest> parse_manifest(std::string_view text);

Result<void> check_manifest_version(std::string_view manifest_base, const Manifest& manifest);

// The base of the package addresses: the manifest base in format 1, the part
// before its last "/releases/" + "/packs" in format 2.
std::string package_url_base(std::string_view manifest_base, const Manifest& manifest);

// The name the naming rule gives the package at 0-based `index`.
std::string expected_package_name(const Manifest& manifest, std::size_t index);

// The canonical pretty form: two-space indentation, members in table order, no
// line feed after the final "}".
std::string canonical_manifest_text(const Manifest& manifest);

// How many texts installed_package_prefix rendered and hashed.
struct PrefixProbe {
    std::size_t rendered = 0;
};

// How many leading packages of `manifest` the release folder of the release
// named `installed_digest` already holds; none when it cannot be told.
Result<std::optional<std::size_t>> installed_package_prefix(const std::filesystem::path& release_folder,
                                                           std::string_view installed_digest,
                                                           const Manifest& manifest, PrefixProbe* probe = nullptr);

// ASCII letters in lower case, every other byte as it is.
std::string ascii_lower(std::string_view text);

}  // namespace vanto::patch
