#include "sample/sample_release.hpp"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <vector>

#include <fmt/core.h>

#include "patch/package_extract.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "sample/file_out.hpp"

namespace vanto::sample {
namespace fs = std::filesystem;

namespace {

// Entries carry one fixed time, so the same files make the same package.
constexpr std::time_t kEntryTime = 1794268800;  // 2026-11-12 00:00 UTC

struct EntryStamp {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool operator==(const EntryStamp&) const = default;
};

struct ClientFile {
    std::string name;  // relative, '/'-separated
    fs::path path;
};

// The client folder's files a package may hold, by name; the others go to
// `left_out`, since an installation would refuse the whole package for them.
Result<std::vector<ClientFile>> list_client(const fs::path& dir, std::vector<std::string>& left_out) {
    std::vector<ClientFile> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string name = fs::relative(it->path(), dir).generic_string();
        if (patch::release_file_name_allowed(name))
            files.push_back({std::move(name), it->path()});
        else
            left_out.push_back(std::move(name));
    }
    std::sort(left_out.begin(), left_out.end());
    if (ec) return fail(fmt::format("{}: cannot list: {}", dir.string(), ec.message()));
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (files.empty()) return fail(fmt::format("{}: no files to release", dir.string()));
    return files;
}

Result<EntryStamp> stamp_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(fmt::format("{}: cannot open", path.string()));
    EntryStamp s;
    uLong crc = crc32(0, nullptr, 0);
    std::vector<char> buf(1 << 16);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        auto n = static_cast<std::size_t>(in.gcount());
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buf.data()), static_cast<uInt>(n));
        s.size += n;
    }
    s.crc = static_cast<std::uint32_t>(crc);
    return s;
}

// The entries of a package with their sizes and checksums.
Result<std::map<std::string, EntryStamp>> entries_of(const fs::path& zip_path) {
    int err = 0;
    zip_t* z = zip_open(zip_path.c_str(), ZIP_RDONLY, &err);
    if (!z) return fail(fmt::format("{}: not a readable ZIP (libzip error {})", zip_path.string(), err));
    std::map<std::string, EntryStamp> out;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 && st.name) {
            out[st.name] = {st.size, st.crc};
        }
    }
    zip_discard(z);
    return out;
}

// Packs the files into `zip_path`: the package entry of the manifest, without its name.
Result<patch::Package> write_package(const fs::path& zip_path, std::span<const ClientFile> files, bool compress) {
    std::error_code ec;
    fs::create_directories(zip_path.parent_path(), ec);
    if (ec) return fail(fmt::format("{}: {}", zip_path.parent_path().string(), ec.message()));
    int err = 0;
    zip_t* z = zip_open(zip_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return fail(fmt::format("{}: cannot create (libzip error {})", zip_path.string(), err));
    patch::Package p;
    for (const ClientFile& f : files) {
        zip_source_t* src = zip_source_file(z, f.path.c_str(), 0, -1);
        zip_int64_t index = src ? zip_file_add(z, f.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src) zip_source_free(src);
            std::string why = zip_strerror(z);
            zip_discard(z);
            return fail(fmt::format("{}: cannot add {}: {}", zip_path.string(), f.name, why));
        }
        auto i = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(z, i, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        zip_file_set_mtime(z, i, kEntryTime, 0);
        std::error_code size_ec;
        p.unpacked += fs::file_size(f.path, size_ec);
        ++p.files;
    }
    if (zip_close(z) != 0) {
        std::string why = zip_strerror(z);
        zip_discard(z);
        return fail(fmt::format("{}: cannot write: {}", zip_path.string(), why));
    }
    VANTO_TRY(bytes, platform::read_file(zip_path));
    p.sha256 = platform::sha256_hex(bytes);
    p.bytes = bytes.size();
    return p;
}

// Splits the files into `count` runs of nearly equal length, none empty.
std::vector<std::span<const ClientFile>> split(std::span<const ClientFile> files, std::size_t count) {
    count = std::max<std::size_t>(1, std::min(count, files.size()));
    std::vector<std::span<const ClientFile>> runs;
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t n = (files.size() - at) / (count - i);
        runs.push_back(files.subspan(at, n));
        at += n;
    }
    return runs;
}

Result<void> copy_package(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return {};
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail(fmt::format("{}: cannot copy to {}: {}", from.string(), to.string(), ec.message()));
    return {};
}

}  // namespace

fs::path package_file(const fs::path& root, const patch::Manifest& manifest, const patch::Package& package) {
    if (manifest.format == 2) return root / "packs" / package.name;
    return root / "releases" / manifest.version / package.name;
}

Result<MadeRelease> make_release(const fs::path& client_dir, const fs::path& out_root, const ReleaseOptions& options) {
    if (options.format != 1 && options.format != 2) return fail("make_release: the format is 1 or 2");
    if (options.packages == 0 || options.packages > patch::kMaxPackages) {
        return fail(fmt::format("make_release: 1 to {} packages", patch::kMaxPackages));
    }
    if (!platform::is_plain_component(options.version)) return fail("make_release: the version is one path component");
    patch::Manifest manifest;
    manifest.format = options.format;
    manifest.version = options.version;
    std::vector<ClientFile> to_pack;
    std::vector<std::string> left_out;
    if (options.base) {
        fs::path base_manifest = *options.base / "releases" / options.version / "manifest.json";
        VANTO_TRY(text, platform::read_file(base_manifest));
        VANTO_TRY(base, patch::parse_manifest(text));
        if (base.format != options.format) return fail("make_release: the base release has another format");
        std::map<std::string, EntryStamp> installed;
        for (const patch::Package& p : base.packages) {
            if (manifest.packages.size() == options.packages) break;
            fs::path from = package_file(*options.base, base, p);
            VANTO_CHECK(copy_package(from, package_file(out_root, base, p)));
            VANTO_TRY(entries, entries_of(from));
            for (auto& [name, stamp] : entries) installed[name] = stamp;
            manifest.packages.push_back(p);
        }
        if (manifest.packages.size() < options.packages) {
            VANTO_TRY(files, list_client(client_dir, left_out));
            for (ClientFile& f : files) {
                VANTO_TRY(stamp, stamp_of(f.path));
                auto it = installed.find(f.name);
                if (it == installed.end() || it->second != stamp) to_pack.push_back(std::move(f));
            }
            if (to_pack.empty()) return fail("make_release: nothing changed since the base release");
        }
    } else {
        VANTO_TRY(files, list_client(client_dir, left_out));
        to_pack = std::move(files);
    }
    if (!to_pack.empty()) {
        for (auto run : split(to_pack, options.packages - manifest.packages.size())) {
            std::size_t position = manifest.packages.size() + 1;
            fs::path folder = options.format == 2 ? out_root / "packs" : out_root / "releases" / options.version;
            fs::path scratch = folder / fmt::format(".package-{}.zip.part", position);
            VANTO_TRY(p, write_package(scratch, run, options.compress));
            manifest.packages.push_back(p);
            p.name = patch::expected_package_name(manifest, manifest.packages.size() - 1);
            manifest.packages.back().name = p.name;
            std::error_code ec;
            fs::rename(scratch, folder / p.name, ec);
            if (ec) return fail(fmt::format("{}: {}", scratch.string(), ec.message()));
        }
    }
    MadeRelease made;
    made.manifest_text = patch::canonical_manifest_text(manifest) + (options.final_line_feed ? "\n" : "");
    made.digest = platform::sha256_hex(made.manifest_text);
    made.manifest_path = fmt::format("/releases/{}/manifest.json", options.version);
    made.manifest_file = out_root / "releases" / options.version / "manifest.json";
    VANTO_CHECK(write_under(out_root, made.manifest_path.substr(1),
                            std::span(reinterpret_cast<const std::uint8_t*>(made.manifest_text.data()),
                                      made.manifest_text.size())));
    made.manifest = std::move(manifest);
    made.left_out = std::move(left_out);
    return made;
}

}  // namespace vanto::sample
