#include "patch/release_assets.hpp"

#include <set>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "data/text.hpp"
#include "patch/package_extract.hpp"
#include "patch/release_folders.hpp"
#include "platform/digest.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::patch {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLockHeld = "Another copy of the game is installing files";
constexpr std::string_view kMissingAssets = "The release is missing required client assets";
constexpr std::string_view kMovingAside = "Moving the incomplete installation aside";
constexpr std::string_view kActivating = "Activating the downloaded game files";
constexpr std::string_view kMarkerSuffix = ".done";
constexpr std::string_view kPartialSuffix = ".partial";
constexpr std::string_view kIncompleteInfix = ".incomplete-";

struct Run {
    const PatchWorkerParams& p;
    ReleaseSender& sender;
    fs::path assets;
    fs::path record;

    void fault(std::string_view point) const {
        if (p.fault_point) p.fault_point(point);
    }
};

std::optional<std::string> read_record_text(const fs::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes || !data::is_valid_utf8(std::span<const std::uint8_t>(*bytes))) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

Result<void> write_bytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    return platform::write_file_atomic(path, bytes);
}

Result<void> make_folders(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return fail(fmt::format("{}: {}", path.string(), ec.message()));
    return {};
}

// Removes the item; a link is removed, never what it points at. Failures are ignored.
void remove_quietly(const fs::path& path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::remove(path, ec);
    } else {
        fs::remove_all(path, ec);
    }
}

// The release's files in `folder`: data/gui, textures, cVer.bin, and param.ini
// for a full install.
bool has_required_assets(const fs::path& folder, bool full_install) {
    if (!is_plain_folder(folder / "data" / "gui")) return false;
    if (!is_plain_folder(folder / "textures")) return false;
    if (full_install && !is_plain_file(folder / "param.ini")) return false;
    return is_plain_file(folder / "cVer.bin");
}

Result<void> write_release_markers(const fs::path& folder, std::span<const std::uint8_t> manifest_bytes,
                                   const Manifest& manifest, const Run& run) {
    VANTO_CHECK(write_bytes(folder / ".manifest.json", manifest_bytes));
    run.fault("manifest written");
    VANTO_CHECK(platform::write_file_atomic(folder / ".complete", std::string_view(manifest.version)));
    run.fault("complete written");
    return {};
}

Result<void> set_aside(const Run& run, const fs::path& release, std::string_view digest) {
    if (!exists_itself(release)) return {};
    const fs::path aside = run.assets / fmt::format("{}{}{}", digest, kIncompleteInfix, platform::process_id());
    remove_quietly(aside);
    std::error_code ec;
    fs::rename(release, aside, ec);
    if (ec) return fail(Error(fmt::format("{}: {}", release.string(), ec.message())).context(std::string(kMovingAside)));
    return {};
}

bool is_staging_name(std::string_view name, std::string_view* digest) {
    if (!name.ends_with(kPartialSuffix) || name.size() < 64) return false;
    *digest = name.substr(0, 64);
    if (!platform::is_sha256_hex(*digest)) return false;
    const std::string_view rest = name.substr(64, name.size() - 64 - kPartialSuffix.size());
    return rest.empty() || (rest.size() == 6 + 64 && rest.starts_with(".from-") && platform::is_sha256_hex(rest.substr(6)));
}

bool is_set_aside_name(std::string_view name) {
    if (name.size() <= 64 + kIncompleteInfix.size() || !platform::is_sha256_hex(name.substr(0, 64))) return false;
    if (name.substr(64, kIncompleteInfix.size()) != kIncompleteInfix) return false;
    const std::string_view pid = name.substr(64 + kIncompleteInfix.size());
    return !pid.empty() && pid.find_first_not_of("0123456789") == std::string_view::npos;
}

// Once the record names the new release: older release folders and other
// releases' staging folders are renamed to set-aside names, one rename each,
// so a kill never leaves a half-removed release that still reads as complete.
// Their files are freed later, off the road to the game
// (remove_set_aside_folders). Only names of those patterns; a link is renamed
// as a link.
void set_aside_old_folders(const Run& run, std::string_view digest, const std::optional<std::string>& replaced) {
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.assets, ec)) {
        const std::string name = entry.path().filename().string();
        std::string_view staged;
        if (platform::is_sha256_hex(name) && name.size() == 64) {
            if (name == digest || (replaced && data::ascii_iequals(name, *replaced))) continue;
            names.push_back(name);
        } else if (is_staging_name(name, &staged) && staged != digest) {
            names.push_back(name);
        }
    }
    for (const std::string& name : names) {
        const fs::path path = run.assets / name;
        const fs::path aside =
            run.assets / fmt::format("{}{}{}", std::string_view(name).substr(0, 64), kIncompleteInfix, platform::process_id());
        fs::rename(path, aside, ec);
        // A set-aside folder of that name already stands: this one goes in place.
        if (ec) remove_quietly(path);
        run.fault("pruning");
    }
}

Result<fs::path> current_release(const Run& run, const fs::path& release, std::span<const std::uint8_t> bytes,
                                 std::string_view digest, const std::optional<std::string>& record) {
    auto installed_copy = platform::read_file(release / ".manifest.json");
    if (!installed_copy || !std::equal(installed_copy->begin(), installed_copy->end(), bytes.begin(), bytes.end())) {
        VANTO_CHECK(write_bytes(release / ".manifest.json", bytes));
    }
    if (!record || *record != digest) VANTO_CHECK(platform::write_file_atomic(run.record, digest));
    return release;
}

}  // namespace

ProgressReporter::ProgressReporter(ReleaseSender& sender, const platform::Clock& clock, std::uint64_t seeded,
                                   std::uint64_t package_count)
    : sender_(sender), clock_(clock), seeded_(seeded), count_(package_count), last_(clock.now()) {}

void ProgressReporter::begin() { last_ = clock_.now(); }

void ProgressReporter::report(std::string_view label, std::uint64_t done, std::uint64_t total, bool forced) {
    if (on_report) on_report(label, done, total);
    const auto now = clock_.now();
    if (!forced && (now < last_ || now - last_ < kReportInterval)) return;
    last_ = now;
    (void)sender_.send(ReleaseProgress{label, index_ - seeded_ + 1, count_ - seeded_, done, total});
}

Result<void> install_lock_outcome(Result<bool> locked) {
    if (!locked) return fail(locked.error().context(std::string(kLockHeld)));
    if (!*locked) return fail(std::string(kLockHeld));
    return {};
}

std::uint64_t read_seeded_count(std::optional<std::uint64_t> patch_count, const fs::path& markers,
                                std::uint64_t package_count) {
    if (patch_count) return *patch_count;
    const auto text = read_record_text(markers / ".seeded");
    if (!text) return 0;
    const auto value = data::parse_unsigned_decimal(*text);
    if (!value || *value > package_count) return 0;
    return *value;
}

std::optional<std::string> previous_release_digest(const std::optional<std::string>& record,
                                                   std::string_view digest) {
    if (!record || !platform::is_sha256_hex(*record) || *record == digest) return std::nullopt;
    return record;
}

fs::path release_record_path(const fs::path& player_folder, std::string_view manifest_url) {
    return player_folder / fmt::format("release-{}.current", platform::sha256_hex(manifest_url));
}

Result<fs::path> patch_worker(const PatchWorkerParams& p, ReleaseSender& sender) {
    // Preparation.
    VANTO_TRY(manifest_base, check_release_source(p.source));
    VANTO_CHECK(make_folders(p.player_folder));
    VANTO_TRY(lock_file, platform::OpenFile::open_read_write(p.player_folder / kInstallLockName));
    VANTO_CHECK(install_lock_outcome(platform::lock_file_exclusive(lock_file)));
    // `lock_file` stays open until the run returns, on every way out.
    Run run{p, sender, p.player_folder / kAssetsFolderName, release_record_path(p.player_folder, p.source.manifest_url)};
    const std::optional<std::string> record = read_record_text(run.record);
    std::optional<fs::path> installed;
    std::optional<std::string> installed_digest;
    if (record) {
        installed = find_complete_release(p.player_folder, *record);
        if (installed) installed_digest = record;
    }
    if (!installed) {
        installed = find_complete_release(p.player_folder, p.source.release_digest);
        if (installed) installed_digest = p.source.release_digest;
    }
    send_status(sender, kCheckingLabel);

    // The manifest.
    std::unique_ptr<HttpClient> client =
        p.make_client ? p.make_client(p.source) : make_https_client(HttpsSettings{.trust_file = p.source.trust_file});
    auto fetched = fetch_manifest(*client, p.source.manifest_url, installed.has_value(), p.manifest_limits);
    if (!fetched) {
        if (fetched.error().unreachable && installed) {
            log::warn(kAssetsTarget, "Patch check unavailable, using the installed release: {}",
                      fetched.error().error.full());
            return *installed;
        }
        return fail(std::move(fetched.error().error));
    }
    const std::vector<std::uint8_t>& bytes = *fetched;
    const std::string digest = platform::sha256_hex(bytes);
    VANTO_TRY(manifest, parse_manifest(std::span<const std::uint8_t>(bytes)));
    VANTO_CHECK(check_manifest_version(manifest_base, manifest));

    // The release is already installed.
    if (auto complete = find_complete_release(p.player_folder, digest)) {
        return current_release(run, *complete, bytes, digest, record);
    }

    // An interrupted activation is finished. The release it patched is the
    // one the record names or the installed one (found through the built-in
    // digest when the record names none that is complete): a patch of a
    // shipped install (or one whose record was lost) cut after its merge
    // marker would otherwise be started again from the old files, set the
    // half-merged folder aside and record the old files as the new release.
    const fs::path release = run.assets / digest;
    for (const auto& previous :
         {previous_release_digest(record, digest), previous_release_digest(installed_digest, digest)}) {
        if (!previous) continue;
        const fs::path staging = run.assets / fmt::format("{}.from-{}{}", digest, ascii_lower(*previous), kPartialSuffix);
        if (is_plain_file(staging / ".merge")) {
            send_status(sender, kApplyingLabel);
            VANTO_CHECK(apply_patch_files(staging, run.assets / ascii_lower(*previous), release, p.fault_point));
            VANTO_CHECK(write_release_markers(release, bytes, manifest, run));
            VANTO_CHECK(platform::write_file_atomic(run.record, std::string_view(digest)));
            run.fault("record written");
            remove_quietly(staging);
            set_aside_old_folders(run, digest, ascii_lower(*previous));
            return release;
        }
    }

    // The packages are installed.
    const fs::path pack_cache = p.player_folder / kPackCacheName;
    VANTO_CHECK(make_folders(pack_cache));
    const std::string url_base = package_url_base(manifest_base, manifest);
    std::optional<std::uint64_t> patch_count;
    if (installed) {
        VANTO_TRY(prefix, installed_package_prefix(*installed, *installed_digest, manifest));
        if (prefix) patch_count = *prefix;
    }
    const fs::path staging =
        patch_count ? run.assets / fmt::format("{}.from-{}{}", digest, ascii_lower(*installed_digest), kPartialSuffix)
                    : run.assets / fmt::format("{}{}", digest, kPartialSuffix);
    const fs::path files = staging / "files";
    const fs::path markers = staging / "packages";
    VANTO_CHECK(make_folders(files));
    VANTO_CHECK(make_folders(markers));
    const std::uint64_t seeded = read_seeded_count(patch_count, markers, manifest.packages.size());
    const fs::path scratch = markers / ".extracting";
    ProgressReporter reporter(sender, *p.clock, seeded, manifest.packages.size());
    reporter.on_report = [&](std::string_view label, std::uint64_t done, std::uint64_t total) {
        if (done > 0 && done < total) run.fault(fmt::format("{} chunk", label));
    };
    reporter.begin();
    for (std::uint64_t i = seeded; i < manifest.packages.size(); ++i) {
        const Package& package = manifest.packages[i];
        const fs::path marker = markers / (package.name + std::string(kMarkerSuffix));
        if (is_plain_file(marker)) continue;
        reporter.set_package(i);
        const fs::path pack = pack_cache / (ascii_lower(package.sha256) + ".zip");
        reporter.report(kDownloadingLabel, 0, package.bytes, true);
        VANTO_CHECK(download_package(*client, url_base, pack, package, reporter, package.bytes, p.min_speed));
        run.fault("downloaded");
        reporter.report(kExtractingLabel, 0, package.unpacked, true);
        if (auto done = extract_package(pack, files, scratch, package, reporter, package.unpacked); !done) {
            return fail(done.error().context(fmt::format("Extracting {}", package.name)));
        }
        VANTO_CHECK(platform::write_file_atomic(marker, std::string_view()));
        run.fault("package marker");
    }

    if (patch_count) {
        // Activation of a patch: the old release stays complete until the new one is.
        send_status(sender, kApplyingLabel);
        VANTO_CHECK(platform::write_file_atomic(staging / ".merge", std::string_view()));
        run.fault("merge marker");
        VANTO_CHECK(set_aside(run, release, digest));
        VANTO_CHECK(apply_patch_files(staging, *installed, release, p.fault_point));
        if (!has_required_assets(release, false)) return fail(std::string(kMissingAssets));
        send_status(sender, kStartingLabel);
        VANTO_CHECK(write_release_markers(release, bytes, manifest, run));
    } else {
        // Activation of a full install.
        if (!has_required_assets(files, true)) return fail(std::string(kMissingAssets));
        send_status(sender, kStartingLabel);
        VANTO_CHECK(write_release_markers(files, bytes, manifest, run));
        VANTO_CHECK(set_aside(run, release, digest));
        std::error_code ec;
        fs::rename(files, release, ec);
        if (ec) return fail(Error(fmt::format("{}: {}", release.string(), ec.message())).context(std::string(kActivating)));
        VANTO_CHECK(platform::sync_folder(run.assets));
        run.fault("activated");
    }
    VANTO_CHECK(platform::write_file_atomic(run.record, std::string_view(digest)));
    run.fault("record written");
    remove_quietly(staging);
    set_aside_old_folders(run, digest, installed_digest);
    prune_pack_cache(pack_cache, manifest.packages);
    return release;
}

void remove_set_aside_folders(const fs::path& assets) {
    std::error_code ec;
    std::vector<fs::path> doomed;
    for (const auto& entry : fs::directory_iterator(assets, ec)) {
        if (is_set_aside_name(entry.path().filename().string())) doomed.push_back(entry.path());
    }
    for (const fs::path& path : doomed) remove_quietly(path);
}

void run_patch_thread(PatchWorkerParams params, ReleaseSender sender) {
    Result<fs::path> outcome = patch_worker(params, sender);
    const bool installed = outcome.has_value();
    (void)sender.send(ReleaseFinished{std::move(outcome)});
    // The game starts meanwhile. Nothing but folders already set aside is
    // touched, so neither a kill nor a worker started again in the meantime
    // can lose anything here; what is left goes on the next run's way.
    if (installed) remove_set_aside_folders(params.player_folder / kAssetsFolderName);
}

}  // namespace vanto::patch
