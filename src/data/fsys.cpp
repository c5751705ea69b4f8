#include "data/fsys.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::data {
namespace fs = std::filesystem;

namespace fsys_detail {

constexpr std::string_view kLogTarget = "VantoClient::fsys";

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters fold; every other byte, including each byte of a
// non-ASCII letter, must be equal as it stands.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

bool stat_follow(const fs::path& p, struct stat& st) {
    return ::stat(p.c_str(), &st) == 0;
}

// The entry of `folder` whose name matches `component` ignoring ASCII case;
// the first in listing order wins. Reads the raw listing: a big folder is
// scanned on every lookup that misses the exact case, and building a path
// object per entry would cost more than the listing itself.
std::optional<fs::path> find_in_listing(const fs::path& folder, std::string_view component) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<fs::path> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (equal_ignoring_ascii_case(entry->d_name, component)) {
            found = folder / entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

template <class Range>
std::optional<fs::path> resolve(const fs::path& root, const Range& components) {
    fs::path current = root;
    for (const auto& item : components) {
        std::string_view component(item);
        // Components come from settings and data files too: a separator or ".."
        // would let one of them reach outside the client root.
        if (!platform::is_plain_component(component)) return std::nullopt;
        fs::path candidate = current / component;
        struct stat st;
        if (stat_follow(candidate, st)) {
            current = std::move(candidate);
            continue;
        }
        auto found = find_in_listing(current, component);
        if (!found) return std::nullopt;
        current = std::move(*found);
    }
    return current;
}

template <class Range>
std::optional<std::vector<std::uint8_t>> read(const fs::path& root, const Range& components) {
    auto path = resolve(root, components);
    if (!path) return std::nullopt;
    // Only regular files: a folder opened as a stream reports a nonsense size.
    struct stat st;
    if (!stat_follow(*path, st) || !S_ISREG(st.st_mode)) return std::nullopt;
    auto bytes = platform::read_file(*path);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

// Entries of one folder, or none when it cannot be listed. A listing error
// part-way keeps what was read so far.
std::optional<std::vector<fs::path>> list_folder(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    std::vector<fs::path> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        entries.push_back(it->path());
    }
    return entries;
}

// Path order element by element, each element byte-wise; a prefix sorts first.
bool path_less(const fs::path& a, const fs::path& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const fs::path& x, const fs::path& y) {
                                            return x.native() < y.native();
                                        });
}

}  // namespace fsys_detail

std::optional<fs::path> resolve_path_ignore_case(const fs::path& root,
                                                 std::span<const std::string_view> components) {
    return fsys_detail::resolve(root, components);
}
std::optional<fs::path> resolve_path_ignore_case(const fs::path& root,
                                                 std::span<const std::string> components) {
    return fsys_detail::resolve(root, components);
}
std::optional<fs::path> resolve_path_ignore_case(const fs::path& root,
                                                 std::initializer_list<std::string_view> components) {
    return fsys_detail::resolve(root, components);
}

std::optional<std::vector<std::uint8_t>> read_client_file(const fs::path& root,
                                                          std::span<const std::string_view> components) {
    return fsys_detail::read(root, components);
}
std::optional<std::vector<std::uint8_t>> read_client_file(const fs::path& root,
                                                          std::span<const std::string> components) {
    return fsys_detail::read(root, components);
}
std::optional<std::vector<std::uint8_t>> read_client_file(const fs::path& root,
                                                          std::initializer_list<std::string_view> components) {
    return fsys_detail::read(root, components);
}

void walk_folder_tree(const fs::path& folder, std::vector<fs::path>& files) {
    struct Frame {
        std::vector<fs::path> entries;
        std::size_t next = 0;
    };
    std::set<std::pair<dev_t, ino_t>> visited;
    struct stat st;
    if (fsys_detail::stat_follow(folder, st)) visited.insert({st.st_dev, st.st_ino});
    auto top_entries = fsys_detail::list_folder(folder);
    if (!top_entries) return;
    std::vector<Frame> stack;
    stack.push_back(Frame{std::move(*top_entries)});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.entries.size()) {
            stack.pop_back();
            continue;
        }
        fs::path path = std::move(frame.entries[frame.next++]);
        if (fsys_detail::stat_follow(path, st) && S_ISDIR(st.st_mode)) {
            // A folder reached a second time (through a link) is not walked
            // again: that is what stops a link back into the tree from looping.
            if (!visited.insert({st.st_dev, st.st_ino}).second) continue;
            if (auto entries = fsys_detail::list_folder(path)) stack.push_back(Frame{std::move(*entries)});
        } else {
            files.push_back(std::move(path));
        }
    }
}

std::string texture_stem(std::string_view lower_name) {
    auto dot = lower_name.rfind('.');
    if (dot == std::string_view::npos) return std::string(lower_name);
    return std::string(lower_name.substr(0, dot));
}

TextureIndex index_texture_folder(fs::path root) {
    TextureIndex index;
    index.root = std::move(root);
    auto folder = resolve_path_ignore_case(index.root, {std::string_view("textures")});
    struct stat st;
    if (folder && fsys_detail::stat_follow(*folder, st) && S_ISDIR(st.st_mode)) {
        std::vector<fs::path> files;
        walk_folder_tree(*folder, files);
        std::sort(files.begin(), files.end(), fsys_detail::path_less);
        for (auto& path : files) {
            const std::string name = path.filename().native();
            if (!is_valid_utf8(name)) continue;
            std::string lower = ascii_lower(name);
            if (lower.ends_with(".x")) continue;
            std::string stem = texture_stem(lower);
            index.by_name.try_emplace(std::move(lower), path);
            index.by_stem.try_emplace(std::move(stem), path);
        }
    }
    log::info(fsys_detail::kLogTarget, "texture tree: {} files", index.by_name.size());
    return index;
}

namespace fsys_detail {

bool has_mtf_extension(const fs::path& path) {
    const std::string name = path.filename().native();
    if (name == "..") return false;
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    return equal_ignoring_ascii_case(std::string_view(name).substr(dot + 1), "mtf");
}

}  // namespace fsys_detail

std::optional<TextureFile> find_texture_file(const TextureIndex& index, std::string_view name) {
    std::string lower = ascii_lower(name);
    std::string_view base = lower;
    if (auto sep = base.find_last_of("/\\"); sep != std::string_view::npos) base.remove_prefix(sep + 1);

    if (auto dot = base.rfind('.'); dot != std::string_view::npos) {
        std::string twin = std::string(base.substr(0, dot)) + ".mtf";
        if (auto it = index.by_name.find(twin); it != index.by_name.end()) return TextureFile{it->second, true};
    }
    if (auto it = index.by_name.find(std::string(base)); it != index.by_name.end()) {
        return TextureFile{it->second, base.size() >= 4 && base.ends_with(".mtf")};
    }
    if (auto it = index.by_stem.find(texture_stem(base)); it != index.by_stem.end()) {
        return TextureFile{it->second, fsys_detail::has_mtf_extension(it->second)};
    }
    return std::nullopt;
}

}  // namespace vanto::data
