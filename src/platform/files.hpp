#pragma once
// Files, folders and the environment, behind our own functions.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::platform {

using Bytes = std::vector<std::uint8_t>;

// The whole file, or an error that begins with the path.
Result<Bytes> read_file(const std::filesystem::path& path);

// Writes to a temporary file in the same folder, then renames it over `path`,
// so a crash never leaves a half-written file behind.
Result<void> write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Result<void> write_file_atomic(const std::filesystem::path& path, std::string_view text);

// Flushes a file's content to the disk (fsync); the file itself, never a link.
Result<void> sync_file(const std::filesystem::path& path);
// Flushes a folder's entries to the disk, so a rename or a new file inside it
// survives a crash.
Result<void> sync_folder(const std::filesystem::path& folder);
// Flushes everything written to the file system that holds `folder`, in one
// call: many new files at once cost far less than one flush each.
Result<void> sync_file_system(const std::filesystem::path& folder);

// True for one plain path component taken from data, settings or the network:
// not empty, no '/' or '\\', not "." or "..", no NUL, no drive prefix.
bool is_plain_component(std::string_view component);

std::optional<std::string> env_var(const char* name);

// LOCALAPPDATA when set, else XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> app_data_folder();

// The folder that holds the running executable.
std::filesystem::path executable_folder();

}  // namespace vanto::platform
