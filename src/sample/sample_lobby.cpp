#include "sample/sample_lobby.hpp"


#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sample/picture_out.hpp"
#include "platform/files.hpp"
#include "sample/file_out.hpp"

namespace vanto::sample {

namespace lobby_textures_detail {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<std::uint8_t, 3>;

// An opaque picture (three channels: the renderer draws it without alpha test).
Bytes paint(int size, const std::function<Rgb(int, int)>& at) {
    Bytes px(static_cast<std::size_t>(size * size * 3));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgb c = at(x, y);
            for (int k = 0; k < 3; ++k) px[static_cast<std::size_t>((y * size + x) * 3 + k)] = c[k];
        }
    Bytes out;
    out = tga_bytes(size, size, 3, px.data());
    return out;
}

// Grass: green with a fixed speckle of lighter and darker blades.
Bytes grass() {
    return paint(64, [](int x, int y) -> Rgb {
        const std::uint32_t h = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
        const int shade = static_cast<int>(h % 29) - 14;
        return {static_cast<std::uint8_t>(70 + shade), static_cast<std::uint8_t>(120 + shade * 2),
                static_cast<std::uint8_t>(50 + shade)};
    });
}

// Stone: grey blocks in courses with dark joints.
Bytes stone() {
    return paint(64, [](int x, int y) -> Rgb {
        const int course = y / 16;
        const int shifted = (x + (course % 2) * 16) % 32;
        if (y % 16 == 0 || shifted == 0) return {60, 58, 55};
        const int shade = ((x / 8 + y / 8) % 3) * 8;
        return {static_cast<std::uint8_t>(150 + shade), static_cast<std::uint8_t>(146 + shade),
                static_cast<std::uint8_t>(138 + shade)};
    });
}

Result<void> write(const fs::path& root, std::string_view name, const Bytes& bytes) {
    return write_under(root, "textures/" + std::string(name), bytes);
}

}  // namespace lobby_textures_detail

Result<void> write_sample_world_textures(const std::filesystem::path& root) {
    using namespace lobby_textures_detail;
    if (auto r = write(root, kSampleGrassTexture, grass()); !r) return r;
    return write(root, kSampleStoneTexture, stone());
}

}  // namespace vanto::sample
