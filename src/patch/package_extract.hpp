#pragma once
// Unpacking one downloaded package into a staging folder's files folder. The
// archive is trusted in nothing: every entry must be a plain file with a
// harmless name inside a client folder's layout, and the archive must hold
// exactly the number of files and bytes the manifest declares.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "patch/progress_sink.hpp"
#include "patch/release_manifest.hpp"
#include "platform/error.hpp"

namespace vanto::patch {

// Bytes copied per read from an entry into its scratch file.
inline constexpr std::size_t kExtractBufferSize = 256 * 1024;

// Every entry goes to `scratch` first and is then renamed into `files_folder`,
// so a file there is absent, an earlier copy or complete; on success all of
// it has reached the disk.
Result<void> extract_package(const std::filesystem::path& pack_file, const std::filesystem::path& files_folder,
                             const std::filesystem::path& scratch, const Package& package,
                             ProgressSink& progress, std::uint64_t total);

// Whether a file of this '/'-separated name may be in a package at all: the
// entry rules that look at the name alone (no folder entry, no refused
// extension, plain segments, the allow list of top-level files and folders).
bool release_file_name_allowed(std::string_view name);

// The name as the refusal shows it: quoted, with \" \\ \t \r \n \0 and \u{..}.
std::string quoted_entry_name(std::string_view name);

// Whether the last segment of `path` has `extension` (given with or without
// its leading dots), ASCII letters compared without regard to case.
bool path_has_extension(std::string_view path, std::string_view extension);

}  // namespace vanto::patch
