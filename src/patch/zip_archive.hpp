#pragma once
// Reading a package archive: the central directory's entries and a checked
// stream of each entry's data. Nothing is trusted: an entry's data stops with
// an error as soon as it would pass its declared size, and its CRC-32 is
// checked at its end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/error.hpp"

struct zip;
struct zip_file;

namespace vanto::patch {

// The "version made by" systems the entry rules look at.
inline constexpr std::uint8_t kZipSystemMsDos = 0;
inline constexpr std::uint8_t kZipSystemUnix = 3;

struct ZipEntryInfo {
    // UTF-8 when the stored bytes are valid UTF-8, else decoded from code page 437.
    std::string name;
    std::uint8_t made_by_system = 0;
    std::uint32_t external_attributes = 0;
    std::uint64_t declared_size = 0;
    std::uint16_t method = 0;
    bool encrypted = false;
};

// The entry names' fallback encoding, for names stored without UTF-8.
std::string decode_cp437(std::span<const std::uint8_t> bytes);

class ZipEntryReader {
public:
    ZipEntryReader(ZipEntryReader&&) noexcept = default;
    ZipEntryReader& operator=(ZipEntryReader&&) noexcept = default;
    ~ZipEntryReader();

    // Up to `out.size()` bytes; 0 at the end of the data, once its CRC-32 matched.
    Result<std::size_t> read(std::span<std::uint8_t> out);

private:
    friend class ZipArchive;
    struct Close {
        void operator()(zip_file* f) const;
    };
    ZipEntryReader(zip_file* file, std::uint64_t declared) : file_(file), declared_(declared) {}
    std::unique_ptr<zip_file, Close> file_;
    std::uint64_t declared_ = 0;
    std::uint64_t read_ = 0;
};

class ZipArchive {
public:
    static Result<ZipArchive> open(const std::filesystem::path& path);
    ZipArchive(ZipArchive&&) noexcept = default;
    ZipArchive& operator=(ZipArchive&&) noexcept = default;
    ~ZipArchive();

    // The number of entries in the central directory.
    std::uint64_t entry_count() const { return count_; }
    Result<ZipEntryInfo> entry(std::uint64_t index) const;
    // Checks the entry's local header and refuses encrypted entries and
    // methods other than stored and deflate.
    Result<ZipEntryReader> open_entry(std::uint64_t index) const;

private:
    struct Close {
        void operator()(zip* z) const;
    };
    explicit ZipArchive(zip* z, std::uint64_t count) : zip_(z), count_(count) {}
    std::unique_ptr<zip, Close> zip_;
    std::uint64_t count_ = 0;
    // Why the local headers disagree with the central directory, if they do.
    std::optional<std::string> header_fault_;
};

}  // namespace vanto::patch
