#include "patch/release_folders.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include <fmt/core.h>

#include "platform/digest.hpp"
#include "platform/file_lock.hpp"

namespace vanto::patch {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPackSuffix = ".zip";

bool is_stale_pack_name(std::string_view name) {
    return name.size() == platform::kSha256Size * 2 + kPackSuffix.size() && name.ends_with(kPackSuffix) &&
           platform::is_sha256_hex(name.substr(0, platform::kSha256Size * 2));
}

Error fs_error(const fs::path& path, std::string_view what, const std::error_code& ec) {
    return Error(fmt::format("{}: {}: {}", path.string(), what, ec.message()));
}

}  // namespace

bool is_plain_folder(const fs::path& path) {
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    return !ec && fs::is_directory(st);
}

bool exists_itself(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

bool is_plain_file(const fs::path& path) {
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    return !ec && fs::is_regular_file(st);
}

std::optional<fs::path> find_complete_release(const fs::path& player_folder, std::string_view digest) {
    if (!platform::is_sha256_hex(digest)) return std::nullopt;
    fs::path release = player_folder / "assets" / ascii_lower(digest);
    // "data" itself is looked at too: a link there would lead the check of
    // data/gui somewhere else.
    bool complete = is_plain_file(release / ".complete") && is_plain_folder(release / "data") &&
                    is_plain_folder(release / "data" / "gui") && is_plain_folder(release / "textures") &&
                    is_plain_file(release / "cVer.bin");
    if (!complete) return std::nullopt;
    return release;
}

namespace {

// The names in `folder` (none when it is missing), from one listing.
std::unordered_set<std::string> names_in(const fs::path& folder) {
    std::unordered_set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

// One folder of the link step: each plain file of `old` that neither
// `release` nor `staged` names gets its second name in `release`; folders are
// made and walked. Each folder is listed once instead of asking for every file.
Result<void> link_folder(const fs::path& old, const fs::path& release, const fs::path& staged, bool top,
                         const std::function<void(std::string_view)>& fault) {
    const std::unordered_set<std::string> present = names_in(release);
    const std::unordered_set<std::string> brought = names_in(staged);
    std::error_code ec;
    fs::directory_iterator it(old, ec);
    if (ec) return fail(fs_error(old, "cannot list", ec));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return fail(fs_error(old, "cannot list", ec));
        const std::string name = it->path().filename().string();
        if (top && (name == ".complete" || name == ".manifest.json")) continue;
        const fs::file_status st = it->symlink_status(ec);
        if (ec) return fail(fs_error(it->path(), "cannot examine", ec));
        const fs::path target = release / name;
        if (fs::is_directory(st)) {
            if (!present.contains(name)) {
                fs::create_directory(target, ec);
                if (ec) return fail(fs_error(target, "cannot create the folder", ec));
            }
            VANTO_CHECK(link_folder(it->path(), target, staged / name, false, fault));
        } else if (fs::is_regular_file(st) && !present.contains(name) && !brought.contains(name)) {
            VANTO_CHECK(platform::hard_link(it->path(), target));
            fault("link step");
        }
    }
    if (ec) return fail(fs_error(old, "cannot list", ec));
    return {};
}

}  // namespace

Result<void> apply_patch_files(const fs::path& staging, const fs::path& installed, const fs::path& release,
                               const std::function<void(std::string_view)>& fault_point) {
    const auto fault = [&](std::string_view point) {
        if (fault_point) fault_point(point);
    };
    if (!is_plain_folder(installed) && !is_plain_folder(release)) return fail("The installed release is missing");
    std::error_code ec;
    fs::create_directories(release, ec);
    if (ec) return fail(fs_error(release, "cannot create the folder", ec));
    const fs::path files = staging / "files";
    // A file the patch brings is not linked: the merge then moves it into an
    // empty place, and the old file keeps its only other name in the old
    // release instead of being freed here.
    if (is_plain_folder(installed)) VANTO_CHECK(link_folder(installed, release, files, true, fault));
    fault("linked");
    if (is_plain_folder(files)) VANTO_CHECK(merge_tree(files, release, fault_point));
    fault("merged");
    return {};
}

Result<void> merge_tree(const fs::path& source, const fs::path& destination,
                        const std::function<void(std::string_view)>& fault_point) {
    const auto moved = [&] {
        if (fault_point) fault_point("merge file");
    };
    std::error_code ec;
    fs::create_directories(destination, ec);
    if (ec) return fail(fs_error(destination, "cannot create the folder", ec));
    // The entries are taken first: the moves change the folder being listed.
    struct Entry {
        fs::path path;
        bool folder;
    };
    std::vector<Entry> entries;
    fs::directory_iterator it(source, ec);
    if (ec) return fail(fs_error(source, "cannot list", ec));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return fail(fs_error(source, "cannot list", ec));
        auto st = it->symlink_status(ec);
        if (ec) return fail(fs_error(it->path(), "cannot examine", ec));
        entries.push_back({it->path(), fs::is_directory(st)});
    }
    if (ec) return fail(fs_error(source, "cannot list", ec));
    for (const Entry& entry : entries) {
        fs::path target = destination / entry.path.filename();
        if (entry.folder) {
            // A folder the destination lacks arrives whole, in one step that
            // a kill cannot split.
            if (!exists_itself(target)) {
                fs::rename(entry.path, target, ec);
                if (!ec) {
                    moved();
                    continue;
                }
            }
            VANTO_CHECK(merge_tree(entry.path, target, fault_point));
            continue;
        }
        if (is_plain_file(target)) {
            fs::rename(entry.path, target, ec);
            if (!ec) {
                moved();
                continue;
            }
            if (::unlink(target.c_str()) != 0) {
                return fail(fmt::format("{}: cannot delete: {}", target.string(), std::strerror(errno)));
            }
        }
        fs::rename(entry.path, target, ec);
        if (ec) {
            return fail(fs_error(entry.path, "cannot move", ec).context(fmt::format("Applying patch file {}",
                                                                                   target.string())));
        }
        moved();
    }
    return {};
}

void prune_pack_cache(const fs::path& pack_cache, std::span<const Package> packages) {
    std::unordered_set<std::string> kept;
    kept.reserve(packages.size());
    for (const Package& p : packages) kept.insert(ascii_lower(p.sha256) + std::string(kPackSuffix));
    std::error_code ec;
    fs::directory_iterator it(pack_cache, ec);
    if (ec) return;
    std::vector<fs::path> stale;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (kept.contains(name) || !is_stale_pack_name(name)) continue;
        stale.push_back(it->path());
    }
    // As a file: a folder of that name stays, a link goes without its target.
    for (const fs::path& path : stale) (void)::unlink(path.c_str());
}

}  // namespace vanto::patch
