#pragma once
// One RGBA8 pixel of a read-back picture, comparable and printable in test
// messages.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace vanto::test {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

// The pixel at (x, y) of tight RGBA rows `width` pixels wide, top row first.
inline Rgba pixel_at(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
    const auto* p = rgba.data() + (std::size_t{y} * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace vanto::test
