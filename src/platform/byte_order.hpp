#pragma once
// The game's files and messages store their numbers little-endian. These read
// one field the same way on any host; the caller has checked that the bytes are
// there (the span forms check it again in debug builds).
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vanto::platform {

template <std::unsigned_integral T>
T load_le(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = std::byteswap(v);
    return v;
}

inline std::uint16_t load_u16_le(const std::uint8_t* p) { return load_le<std::uint16_t>(p); }
inline std::uint32_t load_u32_le(const std::uint8_t* p) { return load_le<std::uint32_t>(p); }
inline std::uint64_t load_u64_le(const std::uint8_t* p) { return load_le<std::uint64_t>(p); }
inline std::int32_t load_i32_le(const std::uint8_t* p) { return static_cast<std::int32_t>(load_u32_le(p)); }
inline float load_f32_le(const std::uint8_t* p) { return std::bit_cast<float>(load_u32_le(p)); }

// The field at byte `at` of `bytes`.
inline std::uint16_t u16_le_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return load_u16_le(bytes.subspan(at, 2).data());
}
inline std::uint32_t u32_le_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return load_u32_le(bytes.subspan(at, 4).data());
}
inline float f32_le_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return load_f32_le(bytes.subspan(at, 4).data());
}

// The field at byte `at`, or 0 where the bytes end before it: for record bodies
// whose fields past the end read as zero.
template <std::unsigned_integral T>
T le_or_zero(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < sizeof(T)) return T{};
    return load_le<T>(bytes.data() + at);
}
inline std::uint32_t u32_le_or_zero(std::span<const std::uint8_t> bytes, std::size_t at) {
    return le_or_zero<std::uint32_t>(bytes, at);
}

}  // namespace vanto::platform
