#pragma once
// A ZIP writer that writes what it is told, true or not: names as raw bytes,
// link modes, the encrypted flag, wrong CRCs and declared sizes, and deflate
// data that inflates far past what it declares. The extraction's tests, its
// fuzz seeds and the release tools build their archives with it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::sample {

inline constexpr std::uint8_t kZipMadeByUnix = 3;
inline constexpr std::uint32_t kZipRegularFileMode = 0100644;
inline constexpr std::uint32_t kZipLinkMode = 0xA1FF;

struct HostileEntry {
    std::string name;                 // the stored name bytes, as they are
    std::vector<std::uint8_t> data;   // the content; deflated unless `stored`
    bool stored = false;
    // Compressed bytes written in place of the deflated `data`.
    std::optional<std::vector<std::uint8_t>> raw_data;
    std::optional<std::uint32_t> declared_size;  // default: data's size
    std::optional<std::uint32_t> crc;            // default: data's CRC-32
    std::optional<std::uint16_t> method;         // default: 0 stored, 8 deflate
    std::uint8_t made_by_system = kZipMadeByUnix;
    std::uint32_t external_attributes = kZipRegularFileMode << 16;
    bool encrypted = false;       // general purpose bit 0
    bool utf8_flag = false;       // general purpose bit 11
    bool bad_local_signature = false;
};

HostileEntry hostile_file(std::string name, std::string_view content);

std::vector<std::uint8_t> write_hostile_zip(std::span<const HostileEntry> entries);

// Raw deflate data of `size` zero bytes, built from one repeated flushed
// block, so a gigabyte costs no gigabyte of compression.
std::vector<std::uint8_t> deflated_zeros(std::uint64_t size);

}  // namespace vanto::sample
