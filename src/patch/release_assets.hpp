#pragma once
// The patch worker: under the install lock it finds the installed release,
// fetches the release manifest, and either starts the installed release,
// finishes an interrupted activation, or downloads and extracts the missing
// packages into a staging folder and activates them as the new release
// folder. The installation is never left broken: an old release stays
// complete until the new one is, and every step can be repeated after a kill.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "patch/https.hpp"
#include "patch/package_download.hpp"
#include "patch/progress_sink.hpp"
#include "patch/release_channel.hpp"
#include "patch/release_manifest.hpp"
#include "platform/clock.hpp"
#include "platform/error.hpp"

namespace vanto::patch {

inline constexpr std::string_view kAssetsTarget = "VantoClient::release_assets";
// Unforced progress records closer together than this are dropped.
inline constexpr std::chrono::milliseconds kReportInterval{65};
inline constexpr std::string_view kInstallLockName = "install.lock";
inline constexpr std::string_view kAssetsFolderName = "assets";
inline constexpr std::string_view kPackCacheName = "pack-cache";

// The worker's throttled reporter, shared by the download and the extraction
// of all packages of a run; packages are counted among those the run installs.
class ProgressReporter final : public ProgressSink {
public:
    ProgressReporter(ReleaseSender& sender, const platform::Clock& clock, std::uint64_t seeded,
                     std::uint64_t package_count);
    // The package phase begins: the throttle counts from now.
    void begin();
    void set_package(std::uint64_t index) { index_ = index; }
    void report(std::string_view label, std::uint64_t done, std::uint64_t total, bool forced) override;
    // Called on every report, sent or dropped: a chunk boundary of the
    // download or the extraction (where the kill tests stop a run).
    std::function<void(std::string_view label, std::uint64_t done, std::uint64_t total)> on_report;

private:
    ReleaseSender& sender_;
    const platform::Clock& clock_;
    std::uint64_t seeded_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t index_ = 0;
    platform::SteadyClock::time_point last_{};
};

struct PatchWorkerParams {
    std::filesystem::path player_folder;
    ReleaseSource source;
    const platform::Clock* clock = &platform::system_clock();
    // One client per run; none: the HTTPS client with the source's trust file.
    std::function<std::unique_ptr<HttpClient>(const ReleaseSource&)> make_client;
    ManifestLimits manifest_limits;
    MinSpeed min_speed = kPackageMinSpeed;
    // Named step boundaries, for the tests that kill a run there; empty in the program.
    std::function<void(std::string_view)> fault_point;
};

// One run: the release folder to start, or the error that ended the run.
Result<std::filesystem::path> patch_worker(const PatchWorkerParams& params, ReleaseSender& sender);

// Deletes the folders set aside in `assets` ("<digest>.incomplete-<digits>"):
// what a run replaced or found in its way, freed after the game has started.
// Failures are ignored; a link is removed as a link.
void remove_set_aside_folders(const std::filesystem::path& assets);

// The thread body: the run, then its Finished message, then (after a release
// was found or installed) the set-aside folders are removed, then the sender
// goes.
void run_patch_thread(PatchWorkerParams params, ReleaseSender sender);

// The install lock's outcome as the run ends on it: held by another process,
// "Another copy of the game is installing files" alone; any other failure
// chained under that message.
Result<void> install_lock_outcome(Result<bool> locked);

// The package index a full install starts at (the patch count of a patch):
// `.seeded` in the markers folder as an unsigned decimal with one optional
// "+", 0 for anything else or for a value above the package list's length.
std::uint64_t read_seeded_count(std::optional<std::uint64_t> patch_count, const std::filesystem::path& markers,
                                std::uint64_t package_count);

// The record's digest when it names another release than `digest`.
std::optional<std::string> previous_release_digest(const std::optional<std::string>& record,
                                                   std::string_view digest);

// "release-<SHA-256 of the manifest URL>.current" in the player folder.
std::filesystem::path release_record_path(const std::filesystem::path& player_folder, std::string_view manifest_url);

}  // namespace vanto::patch
