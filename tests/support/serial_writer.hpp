#pragma once
// Builds serial data files in memory the way the game stores them: a 132-byte
// header (type name, version), then little-endian values, length-prefixed texts
// and nested sized blocks.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"

namespace vanto::test {

class SerialWriter {
public:
    // Starts a file with the header; the type name is cut or NUL-padded to 128 bytes.
    explicit SerialWriter(std::string_view type_name = "TEST", std::uint32_t version = 1);
    // A writer with no header at all, for raw fragments.
    static SerialWriter raw();

    SerialWriter& u8(std::uint8_t v);
    SerialWriter& u16(std::uint16_t v);
    SerialWriter& u32(std::uint32_t v);
    SerialWriter& f32(float v);
    SerialWriter& bool32(bool v);
    SerialWriter& native_id(std::uint16_t main, std::uint16_t sub);
    SerialWriter& floats(std::span<const float> values);
    SerialWriter& bytes(std::span<const std::uint8_t> values);
    SerialWriter& zeros(std::size_t n);
    // u32 length, then the text's bytes as they are (callers pass Latin-1 bytes).
    SerialWriter& string(std::string_view text);
    // Exactly n bytes: the text, cut or NUL-padded.
    SerialWriter& fixed_string(std::string_view text, std::size_t n);
    // u32 count, then count elements of `element_size` zero bytes.
    SerialWriter& counted_array(std::uint32_t count, std::size_t element_size);

    // A nested sized block: u32 tag, u32 size (filled in by end_block), body.
    SerialWriter& begin_block(std::uint32_t tag);
    SerialWriter& end_block();

    std::size_t size() const { return out_.size(); }
    const std::vector<std::uint8_t>& data() const { return out_; }
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    struct RawTag {};
    explicit SerialWriter(RawTag) {}
    std::vector<std::uint8_t> out_;
    std::vector<std::size_t> open_blocks_;  // offsets of the size fields to fill in
};

// The header alone: `type_name` NUL-padded (or cut) to 128 bytes, then the version.
std::vector<std::uint8_t> serial_header(std::string_view type_name, std::uint32_t version);

// Keys with nothing configured, which outlive every file opened with them.
inline const data::DataKeys kNoDataKeys{};

// The writer's bytes opened as a serial file named `name` with `keys`; a file
// that does not open is a test failure and gives an empty file.
data::SerialFile open_written(SerialWriter& w, std::string_view name = "x", const data::DataKeys& keys = kNoDataKeys);

}  // namespace vanto::test
