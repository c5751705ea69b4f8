#include "patch/package_extract.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "data/text.hpp"
#include "data/text_case.hpp"
#include "patch/release_progress.hpp"
#include "patch/zip_archive.hpp"
#include "platform/files.hpp"

namespace vanto::patch {
namespace fs = std::filesystem;
namespace {

// Extensions of programs, scripts, keys and logs: none of them belongs in a
// client folder, whatever folder the allow list would put it in.
constexpr std::array<std::string_view, 27> kRefusedExtensions = {
    "so",  "sh",  "py",  "js",  "exe", "dll", "com", "msi", "bat", "cmd", "ps1", "vbs",  "lnk",     "apk",
    "sys", "scr", "jar", "sql", "bak", "log", "pfx", "pem", "key", "jks", "env", "psm1", "keystore",
};

// Folders below data/ whose whole content belongs to the client.
constexpr std::array<std::string_view, 13> kDataFolders = {
    "gui", "map", "help", "skin", "piece", "effect", "glogic", "gui_th", "object", "gui_eng", "skeleton",
    "animation", "skinobject",
};

constexpr std::array<std::string_view, 22> kReservedStems = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

std::vector<std::string_view> split_segments(std::string_view name) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) {
            out.push_back(name.substr(start));
            return out;
        }
        out.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
}

bool is_symbolic_link(const ZipEntryInfo& entry) {
    const std::uint32_t mode = entry.external_attributes >> 16;
    const bool has_mode = entry.made_by_system == kZipSystemUnix ||
                          (entry.made_by_system != kZipSystemMsDos && mode != 0);
    return has_mode && (mode & 0xA000) == 0xA000;
}

bool refused_extension(std::string_view last_segment) {
    const std::size_t dot = last_segment.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string ext = data::ascii_lower(last_segment.substr(dot + 1));
    if (ext.empty()) return false;
    return std::find(kRefusedExtensions.begin(), kRefusedExtensions.end(), ext) != kRefusedExtensions.end();
}

bool valid_segment(std::string_view segment) {
    if (segment.empty() || segment.front() == '.') return false;
    if (segment.back() == ' ' || segment.back() == '.') return false;
    std::size_t pos = 0;
    while (pos < segment.size()) {
        const std::uint32_t c = data::next_code_point(segment, pos);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
        if (std::string_view("\\*:?\"<>|").find(static_cast<char>(c)) != std::string_view::npos && c < 0x80) {
            return false;
        }
    }
    const std::string stem = data::ascii_upper(segment.substr(0, segment.find('.')));
    return std::find(kReservedStems.begin(), kReservedStems.end(), stem) == kReservedStems.end();
}

bool allowed_name(std::string_view name, const std::vector<std::string_view>& segments) {
    const std::size_t k = segments.size();
    if (k == 1) return name == "cVer.bin" || name == "config.ini" || name == "param.ini";
    if (segments[0] == "textures" || segments[0] == "sounds") return true;
    if (k == 3 && segments[0] == "data" && segments[1] == "glogicserver") {
        const std::string last = data::ascii_lower(segments[2]);
        if (last.size() >= 8 && last.ends_with(".genitem")) return true;
    }
    if (k == 3 && name == "data/editor/normal.cur") return true;
    if (k >= 3 && segments[0] == "data") {
        return std::find(kDataFolders.begin(), kDataFolders.end(), segments[1]) != kDataFolders.end();
    }
    return false;
}

// The rules on the name alone, in their order (after the folder and link rules).
bool name_passes(std::string_view name) {
    const std::vector<std::string_view> segments = split_segments(name);
    if (refused_extension(segments.back())) return false;
    if (!std::all_of(segments.begin(), segments.end(), valid_segment)) return false;
    return allowed_name(name, segments);
}

// The entry rules in their order; the first one broken refuses the entry.
bool entry_passes(const ZipEntryInfo& entry, std::unordered_set<std::string>& taken, std::uint64_t extracted,
                  std::uint64_t unpacked) {
    const std::string_view name = entry.name;
    if (name.ends_with('/') || name.ends_with('\\')) return false;
    if (is_symbolic_link(entry)) return false;
    if (!name_passes(name)) return false;
    if (!taken.insert(data::to_lower_full(name)).second) return false;
    const std::uint64_t left = extracted > unpacked ? 0 : unpacked - extracted;
    return entry.declared_size <= left;
}

// Closes the descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

Error errno_error(const fs::path& path, std::string_view what) {
    return Error(fmt::format("{}: {}: {}", path.string(), what, std::strerror(errno)));
}

Result<void> write_all(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno_error(path, "write failed"));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

bool release_file_name_allowed(std::string_view name) {
    if (name.empty() || name.ends_with('/') || name.ends_with('\\')) return false;
    return name_passes(name);
}

std::string quoted_entry_name(std::string_view name) {
    std::string out = "\"";
    std::size_t pos = 0;
    while (pos < name.size()) {
        const std::size_t start = pos;
        const std::uint32_t c = data::next_code_point(name, pos);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case 0: out += "\\0"; break;
            default:
                if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
                    out += fmt::format("\\u{{{:x}}}", c);
                } else {
                    out.append(name.substr(start, pos - start));
                }
        }
    }
    out += '"';
    return out;
}

bool path_has_extension(std::string_view path, std::string_view extension) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (last == "..") return false;
    const std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::size_t lead = extension.find_first_not_of('.');
    const std::string_view wanted = lead == std::string_view::npos ? std::string_view() : extension.substr(lead);
    return data::ascii_iequals(last.substr(dot + 1), wanted);
}

Result<void> extract_package(const fs::path& pack_file, const fs::path& files_folder, const fs::path& scratch,
                             const Package& package, ProgressSink& progress, std::uint64_t total) {
    VANTO_TRY(archive, ZipArchive::open(pack_file));
    if (archive.entry_count() != package.files) {
        return fail(fmt::format("Unexpected number of files in {}", package.name));
    }
    std::uint64_t extracted = 0;
    std::unordered_set<std::string> taken;
    std::set<fs::path> made_folders;
    std::vector<std::uint8_t> buffer(kExtractBufferSize, 0);
    for (std::uint64_t index = 0; index < archive.entry_count(); ++index) {
        VANTO_TRY(reader, archive.open_entry(index));
        VANTO_TRY(entry, archive.entry(index));
        if (!entry_passes(entry, taken, extracted, package.unpacked)) {
            return fail(fmt::format("Unexpected archive entry {}", quoted_entry_name(entry.name)));
        }
        const fs::path destination = files_folder / fs::path(entry.name);
        if (!destination.has_parent_path()) return fail("Invalid archive file parent");
        const fs::path parent = destination.parent_path();
        if (!made_folders.contains(parent)) {
            std::error_code ec;
            fs::create_directories(parent, ec);
            if (ec) return fail(fmt::format("{}: {}", parent.string(), ec.message()));
            made_folders.insert(parent);
        }
        Fd out{::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644)};
        if (out.fd < 0) return fail(errno_error(scratch, "cannot create"));
        while (true) {
            VANTO_TRY(n, reader.read(buffer));
            if (n == 0) break;
            extracted += n;
            if (extracted > package.unpacked) return fail("Archive exceeds declared size");
            VANTO_CHECK(write_all(out.fd, buffer.data(), n, scratch));
            progress.report(kExtractingLabel, extracted, total, extracted == total);
        }
        const int fd = std::exchange(out.fd, -1);
        if (::close(fd) != 0) return fail(errno_error(scratch, "cannot close"));
        if (std::rename(scratch.c_str(), destination.c_str()) != 0) {
            return fail(errno_error(destination, "cannot move the extracted file into place"));
        }
    }
    if (extracted != package.unpacked) {
        return fail(fmt::format("Unexpected extracted size for {}", package.name));
    }
    // The package's files and renames reach the disk together before the
    // caller writes its marker: a marked package never stands for files a
    // power cut could still cut short. One flush of the file system costs a
    // fraction of one flush per file (docs/patch-worker.md).
    VANTO_CHECK(platform::sync_file_system(files_folder));
    return {};
}

}  // namespace vanto::patch
