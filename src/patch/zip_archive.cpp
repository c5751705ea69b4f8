#include "patch/zip_archive.hpp"

#include <zip.h>

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "data/text.hpp"
#include "platform/utf8.hpp"

namespace vanto::patch {
namespace {

// Code page 437's upper half; the lower half is ASCII.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::string libzip_message(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    return text;
}

std::string libzip_code_message(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

bool password_error(int code) {
    return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP;
}

}  // namespace

std::string decode_cp437(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            platform::append_utf8(out, kCp437High[b - 0x80]);
        }
    }
    return out;
}

void ZipArchive::Close::operator()(zip* z) const { zip_discard(z); }
void ZipEntryReader::Close::operator()(zip_file* f) const { zip_fclose(f); }

ZipArchive::~ZipArchive() = default;
ZipEntryReader::~ZipEntryReader() = default;

Result<ZipArchive> ZipArchive::open(const std::filesystem::path& path) {
    int code = 0;
    zip* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) return fail(Error(libzip_code_message(code)).context(fmt::format("{}: cannot read the archive", path.string())));
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0) {
        zip_discard(z);
        return fail(fmt::format("{}: cannot read the archive", path.string()));
    }
    ZipArchive archive(z, static_cast<std::uint64_t>(count));
    // libzip reads a local header only for the offset of its data; its
    // consistency check compares every one with its central entry.
    zip* checked = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (checked) {
        zip_discard(checked);
    } else {
        archive.header_fault_ = libzip_code_message(code);
    }
    return archive;
}

Result<ZipEntryInfo> ZipArchive::entry(std::uint64_t index) const {
    zip* z = zip_.get();
    ZipEntryInfo info;
    const char* raw = zip_get_name(z, index, ZIP_FL_ENC_RAW);
    if (!raw) return fail(libzip_message(zip_get_error(z)));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, index, 0, &st) != 0) return fail(libzip_message(zip_get_error(z)));
    const std::string_view name_bytes(raw);
    if (data::is_valid_utf8(name_bytes)) {
        info.name.assign(name_bytes);
    } else {
        info.name = decode_cp437(std::span(reinterpret_cast<const std::uint8_t*>(name_bytes.data()), name_bytes.size()));
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &system, &attributes) != 0) {
        return fail(libzip_message(zip_get_error(z)));
    }
    info.made_by_system = system;
    info.external_attributes = attributes;
    info.declared_size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    info.method = (st.valid & ZIP_STAT_COMP_METHOD) ? st.comp_method : 0;
    info.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    return info;
}

Result<ZipEntryReader> ZipArchive::open_entry(std::uint64_t index) const {
    VANTO_TRY(info, entry(index));
    if (info.encrypted) return fail("Password required to decrypt file");
    if (info.method != ZIP_CM_STORE && info.method != ZIP_CM_DEFLATE) {
        return fail(fmt::format("Unsupported compression method {}", info.method));
    }
    if (header_fault_) return fail(Error(*header_fault_).context("Invalid local file header"));
    zip* z = zip_.get();
    zip_file* f = zip_fopen_index(z, index, 0);
    if (!f) {
        zip_error_t* error = zip_get_error(z);
        const int code = zip_error_code_zip(error);
        if (password_error(code)) return fail("Password required to decrypt file");
        return fail(Error(libzip_message(error)).context("Invalid local file header"));
    }
    return ZipEntryReader(f, info.declared_size);
}

Result<std::size_t> ZipEntryReader::read(std::span<std::uint8_t> out) {
    if (out.empty()) return std::size_t{0};
    // One byte past the declared size is asked for, never more: its arrival
    // proves the entry too long without letting its data through.
    const std::uint64_t room = declared_ - read_ + 1;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), room));
    const zip_int64_t n = zip_fread(file_.get(), out.data(), want);
    if (n < 0) {
        zip_error_t* error = zip_file_get_error(file_.get());
        if (zip_error_code_zip(error) == ZIP_ER_CRC) return fail("Invalid checksum");
        return fail(libzip_message(error));
    }
    if (static_cast<std::uint64_t>(n) > declared_ - read_) {
        return fail("File is larger than its declared uncompressed size");
    }
    read_ += static_cast<std::uint64_t>(n);
    return static_cast<std::size_t>(n);
}

}  // namespace vanto::patch
