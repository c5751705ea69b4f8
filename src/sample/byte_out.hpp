#pragma once
// Little-endian byte writer the sample-file generators share: every stored
// format of the client is little-endian, with u32-length-prefixed texts.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vanto::sample {

struct ByteOut {
    std::vector<std::uint8_t> b;

    ByteOut& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    ByteOut& u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8)); }
    ByteOut& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    ByteOut& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    ByteOut& floats(std::span<const float> v) {
        for (float x : v) f32(x);
        return *this;
    }
    // A length in u32 followed by the bytes, no terminator.
    ByteOut& text(std::string_view s) {
        u32(static_cast<std::uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // A fixed-size field, cut or padded with zeros.
    ByteOut& fixed(std::string_view s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) u8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
        return *this;
    }
    ByteOut& zeros(std::size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    ByteOut& append(std::span<const std::uint8_t> more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    // Patches a size or offset written before its value was known.
    void u32_at(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void f32_at(std::size_t at, float v) { u32_at(at, std::bit_cast<std::uint32_t>(v)); }
};

}  // namespace vanto::sample
