#pragma once
// Access to the loose files under the client root. Paths are given as lists of
// components matched without regard to ASCII letter case, because the game's
// data spells its file names in whatever case it likes and Linux file systems
// care. Every operation is quiet: a missing or unreadable file is none and the
// caller decides whether that deserves a log line.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vanto::data {

// Each component must be one plain name (see platform::is_plain_component);
// any other gives none. Zero components give the root, whether or not it exists.
std::optional<std::filesystem::path> resolve_path_ignore_case(
    const std::filesystem::path& root, std::span<const std::string_view> components);
std::optional<std::filesystem::path> resolve_path_ignore_case(
    const std::filesystem::path& root, std::span<const std::string> components);
std::optional<std::filesystem::path> resolve_path_ignore_case(
    const std::filesystem::path& root, std::initializer_list<std::string_view> components);

// The whole file, or none (nothing matched, a folder, a read error).
std::optional<std::vector<std::uint8_t>> read_client_file(
    const std::filesystem::path& root, std::span<const std::string_view> components);
std::optional<std::vector<std::uint8_t>> read_client_file(
    const std::filesystem::path& root, std::span<const std::string> components);
std::optional<std::vector<std::uint8_t>> read_client_file(
    const std::filesystem::path& root, std::initializer_list<std::string_view> components);

// Appends every file below `folder`, depth first in listing order; folders are
// never appended. Each folder (by device and inode) is entered once, so folder
// links that lead back into the tree cannot make the walk loop, and the walk
// keeps its own stack, so depth cannot overflow the call stack.
void walk_folder_tree(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files);

struct TextureIndex {
    std::filesystem::path root;
    // Lower-cased file name -> path as found on disk.
    std::unordered_map<std::string, std::filesystem::path> by_name;
    // Lower-cased file name cut before its last '.' -> path as found on disk.
    std::unordered_map<std::string, std::filesystem::path> by_stem;
};

struct TextureFile {
    std::filesystem::path path;
    bool is_mtf = false;  // scrambled container: unscramble before decoding
};

// Indexes every file under the root's `textures` folder; never fails.
TextureIndex index_texture_folder(std::filesystem::path root);

// Looks a texture up by the name the game's data gives (any case, any folder
// part): the `.mtf` file of the same stem first, then the exact name, then any
// file of the same stem.
std::optional<TextureFile> find_texture_file(const TextureIndex& index, std::string_view name);

// The lower-cased stem rule of the index: the name up to its last '.', the whole
// name without a '.', empty when the only '.' leads.
std::string texture_stem(std::string_view lower_name);

}  // namespace vanto::data
