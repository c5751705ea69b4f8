#pragma once
// The player folder's release folders and pack cache: finding a complete
// release, turning an installed release into the next one by moving the new
// files in, and keeping the pack cache free of stale packages. Nothing here
// follows a symbolic link: a link is an entry of its own, neither a file nor a
// folder, and removing one removes the link only.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "patch/release_manifest.hpp"
#include "platform/error.hpp"

namespace vanto::patch {

// The item itself is a folder / a plain file (a link to one is neither); an
// item whose metadata cannot be read is neither.
bool is_plain_folder(const std::filesystem::path& path);
bool is_plain_file(const std::filesystem::path& path);
// Something stands at the path itself: a link counts, whatever it points at.
bool exists_itself(const std::filesystem::path& path);

// `player_folder`/assets/<digest in lower case> when it holds `.complete`,
// data/gui, textures and cVer.bin; none otherwise, and none without touching
// the disk for a digest that is not 64 hexadecimal digits.
std::optional<std::filesystem::path> find_complete_release(const std::filesystem::path& player_folder,
                                                           std::string_view digest);

// Builds `release` beside `installed` as the installed release with the
// staging folder's files over it; `installed` stays complete and untouched.
// Every file of `installed` that neither `release` nor staging/files holds
// gets a second name in `release` (a hard link, a copy where links fail), then
// staging/files is merged in. No file is replaced and none freed on the way,
// and both steps can be repeated after a kill. `fault_point` names the step
// boundaries for the tests that stop a run there; empty in the program.
Result<void> apply_patch_files(const std::filesystem::path& staging, const std::filesystem::path& installed,
                               const std::filesystem::path& release,
                               const std::function<void(std::string_view)>& fault_point = {});

// Moves every file below `source` to the same place below `destination`,
// replacing plain files; folders are merged, one rename per file, and a folder
// `destination` lacks is moved whole with one rename. `fault_point` is told
// "merge file" after each move, for the tests that stop a run there.
Result<void> merge_tree(const std::filesystem::path& source, const std::filesystem::path& destination,
                        const std::function<void(std::string_view)>& fault_point = {});

// Deletes the pack files (64 hexadecimal digits + ".zip") the packages do not
// name; every other entry stays. Never fails.
void prune_pack_cache(const std::filesystem::path& pack_cache, std::span<const Package> packages);

}  // namespace vanto::patch
