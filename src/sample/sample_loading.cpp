#include "sample/sample_loading.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "sample/picture_out.hpp"
#include "platform/files.hpp"
#include "sample/file_out.hpp"

namespace vanto::sample {

namespace loading_detail {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

// A picture painted pixel by pixel, as a run-length TGA.
Bytes paint(int w, int h, const std::function<Rgba(int, int)>& pixel) {
    Bytes px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = pixel(x, y);
            std::copy(c.begin(), c.end(), px.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 4);
        }
    Bytes out;
    out = tga_bytes(w, h, 4, px.data());
    return out;
}

std::uint8_t mix(int a, int b, float t) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); }

// A landscape: sky over hills over a field, in the given tints.
Bytes landscape(Rgba sky, Rgba hills, Rgba field) {
    constexpr int w = 256, h = 128;
    return paint(w, h, [&](int x, int y) -> Rgba {
        const float ridge = 64.0f + 14.0f * std::sin(static_cast<float>(x) * 0.045f) + 6.0f * std::sin(x * 0.13f);
        const float t = static_cast<float>(y) / h;
        if (y < ridge) return {mix(sky[0], 250, t * 0.6f), mix(sky[1], 240, t * 0.6f), mix(sky[2], 230, t * 0.6f), 255};
        if (y < ridge + 24.0f) return hills;
        return {mix(field[0], 20, t - 0.5f), mix(field[1], 20, t - 0.5f), mix(field[2], 20, t - 0.5f), 255};
    });
}

// A band: dark wood with a gold edge on the side that faces the picture.
Bytes band(bool edge_at_bottom) {
    constexpr int w = 256, h = 256;
    const int used = edge_at_bottom ? 140 : 147;  // the rows the screen shows
    return paint(w, h, [&](int x, int y) -> Rgba {
        const int from_edge = edge_at_bottom ? used - 1 - y : y - 7;
        if (from_edge >= 0 && from_edge < 6) return {220, 176, 90, 255};
        const std::uint8_t grain = static_cast<std::uint8_t>(28 + ((x * 7 + y * 3) % 11));
        return {grain, static_cast<std::uint8_t>(grain - 6), static_cast<std::uint8_t>(grain - 12), 255};
    });
}

// The loading mark's sheet: 105-pixel cells, four to a row, nine frames; in
// frame n the n-th of nine dots on a ring is lit.
Bytes loading_mark() {
    constexpr int w = 512, cell = 105;
    return paint(w, w, [&](int x, int y) -> Rgba {
        const int col = x / cell, row = y / cell, n = row * 4 + col;
        if (col > 3 || n > 8) return {0, 0, 0, 0};
        const float cx = static_cast<float>(x % cell) - 52.0f, cy = static_cast<float>(y % cell) - 52.0f;
        for (int d = 0; d < 9; ++d) {
            const float a = static_cast<float>(d) * 6.2831853f / 9.0f - 1.5707963f;
            const float dx = cx - 34.0f * std::cos(a), dy = cy - 34.0f * std::sin(a);
            if (dx * dx + dy * dy > 49.0f) continue;
            return d == n ? Rgba{255, 214, 120, 255} : Rgba{120, 110, 90, 200};
        }
        return {0, 0, 0, 0};
    });
}

Bytes round_back() {
    return paint(128, 128, [](int x, int y) -> Rgba {
        const float dx = x - 63.5f, dy = y - 63.5f, r = std::sqrt(dx * dx + dy * dy);
        if (r > 62.0f) return {0, 0, 0, 0};
        if (r > 58.0f) return {200, 160, 80, 255};
        return {20, 18, 16, 200};
    });
}

// The hint icon: a lit lamp in the 100 x 60 corner of a 128 x 64 picture.
Bytes hint_icon() {
    return paint(128, 64, [](int x, int y) -> Rgba {
        if (x >= 100 || y >= 60) return {0, 0, 0, 0};
        const float dx = x - 30.0f, dy = y - 30.0f;
        if (dx * dx + dy * dy < 400.0f) return {255, 220, 120, 255};
        if (x >= 56 && x < 96 && (y == 22 || y == 30 || y == 38)) return {220, 200, 160, 255};
        return {0, 0, 0, 0};
    });
}

// The map-name plate: 336 x 57 of a 512 x 64 picture.
Bytes name_plate() {
    return paint(512, 64, [](int x, int y) -> Rgba {
        if (x >= 336 || y >= 57) return {0, 0, 0, 0};
        if (y < 2 || y > 54 || x < 2 || x > 333) return {210, 170, 90, 255};
        return {30, 24, 18, 220};
    });
}

Result<void> write(const fs::path& root, std::string_view name, const Bytes& bytes) {
    return write_under(root, "textures/" + std::string(name), bytes);
}

}  // namespace loading_detail

Result<void> write_sample_loading_pictures(const std::filesystem::path& root) {
    using namespace loading_detail;
    // The ".dds" names of the loading screen find these by their stem.
    const std::array<std::pair<std::string_view, Bytes>, 10> pictures = {{
        {"loading_000.tga", landscape({60, 60, 70, 255}, {40, 40, 48, 255}, {30, 30, 36, 255})},
        {"loading_011.tga", landscape({90, 140, 200, 255}, {50, 100, 60, 255}, {110, 150, 70, 255})},
        {"loading_012.tga", landscape({150, 90, 140, 255}, {70, 50, 90, 255}, {90, 70, 110, 255})},
        {kSampleFieldLoadingPicture, landscape({230, 150, 80, 255}, {120, 80, 50, 255}, {170, 140, 60, 255})},
        {"ld_top.tga", band(true)},
        {"ld_under.tga", band(false)},
        {"ld_back.tga", round_back()},
        {"loading_st.tga", loading_mark()},
        {"hinticon.tga", hint_icon()},
        {"mapnameback.tga", name_plate()},
    }};
    for (const auto& [name, bytes] : pictures)
        if (auto r = write(root, name, bytes); !r) return r;
    return {};
}

}  // namespace vanto::sample
