#pragma once
// Scrambled texture files (".mtf"): three schemes that hide a DDS, TGA or BMP
// file. Their constants are not built in; they come from the key file
// (section [mtf], see docs/textures.md) and the data files' encode tables.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"
#include "render/texture_files.hpp"

namespace vanto::render {

enum class MtfKind : std::uint8_t { dds = 0, tga = 1, bmp = 2 };

inline constexpr std::uint32_t kMtfFormatTag = 256;
inline constexpr std::size_t kMtfHeaderSize = 12;
inline constexpr std::size_t kMtfSignedHeaderSize = 36;
inline constexpr int kMtfFirstEncodeType = 1;
inline constexpr int kMtfLastEncodeType = 41;

// The scrambling constants, each absent when the key file does not give it.
struct MtfKeys {
    std::optional<std::uint8_t> addend;  // "mtf.addend"
    std::optional<std::uint8_t> mask;    // "mtf.mask"
    std::optional<std::array<std::uint32_t, 3>> signatures;  // "mtf.signature1" .. "mtf.signature3"
    std::optional<std::array<std::uint8_t, 256>> table;      // "mtf.table", 256 bytes as hex
    std::array<std::optional<std::array<std::uint8_t, 256>>, data::kEncodeTypeCount> encode_tables;
    // Key names that were absent or malformed, for the warning of a file that needs them.
    std::vector<std::string> missing;
};

// Reads the constants out of the key file's values.
MtfKeys mtf_keys_from(const data::DataKeys& keys);
// Writes the configured constants into `keys.extra` so `mtf_keys_from` reads
// them back (tools that write a client root with its key file).
void store_mtf_keys(const MtfKeys& mtf, data::DataKeys& keys);

struct MtfPayload {
    std::vector<std::uint8_t> bytes;
    MtfKind kind = MtfKind::dds;
};

// The plain-header scheme on its own.
std::optional<MtfPayload> unscramble_mtf(std::span<const std::uint8_t> bytes, const MtfKeys& keys);

// Restores a scrambled file, naming the result after the requested name with
// its real extension; when no scheme fits, warns and falls back to a plain
// twin file (bytes under the requested name), else nothing.
std::optional<TextureBytes> unscramble_texture(std::span<const std::uint8_t> bytes, std::string_view requested_name,
                                               const TextureFiles& files, const MtfKeys& keys);

// The extension of a kind: ".dds", ".tga", ".bmp".
std::string_view mtf_kind_extension(MtfKind kind);

// Writers of the three schemes, for tools that build client roots and for tests.
Result<std::vector<std::uint8_t>> scramble_mtf(std::span<const std::uint8_t> payload, MtfKind kind,
                                               const MtfKeys& keys);
Result<std::vector<std::uint8_t>> scramble_mtf_signed(std::span<const std::uint8_t> content, const MtfKeys& keys);
Result<std::vector<std::uint8_t>> scramble_mtf_encoded(std::span<const std::uint8_t> payload, MtfKind kind,
                                                       int encode_type, const MtfKeys& keys);

}  // namespace vanto::render
