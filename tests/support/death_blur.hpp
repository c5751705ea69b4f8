#pragma once
// The death screen's world as the interface pass composes it, worked out on
// the processor for a road to compare the window with: over the clear colour
// (black), the nine shifted taps of the scene picture laid over the whole
// logical screen, each filtered linearly at texel coordinates (clamped at the
// edges) and at a falling alpha, then the veil. A window's worth of such
// pixels in a test's own unoptimised code was most of its processor time:
// here it has the library's optimiser, and a tap's filter terms, which depend
// on a pixel's column alone for x and on its row alone for y, are worked out
// once per column and per row, with the very operations a pixel would use.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vanto::test {

// Tight RGBA8 rows, top row first.
struct RgbaRows {
    const std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0, height = 0;
};

class DeathBlur {
public:
    // The nine taps' shifts (logical units) and the veil (0xAARRGGBB).
    static constexpr std::array<std::array<float, 2>, 9> kTaps{
        {{0, 0}, {-7, 0}, {7, 0}, {0, -7}, {0, 7}, {-5, -5}, {5, -5}, {-5, 5}, {5, 5}}};
    static constexpr std::uint32_t kVeil = 0xB8490811;

    // The scene picture must outlive the blur.
    DeathBlur(RgbaRows scene, std::array<std::uint32_t, 2> logical, std::array<std::uint32_t, 2> window);

    // The composed colour (0..1 a channel) at window pixel (x, y).
    std::array<float, 3> at(std::uint32_t x, std::uint32_t y) const;

    // The window against the blur over its first `rows` rows: the mean
    // channel difference (0..255) and the share of pixels whose channels
    // are all within `tolerance` (0..255).
    struct Difference {
        double mean = 0;
        double within = 0;
    };
    Difference against(RgbaRows window, std::uint32_t rows, float tolerance) const;

private:
    // The two texels a filter position lies between (byte offsets into the
    // picture, clamped at its edges) and how far it is from the first.
    struct Along {
        std::size_t first = 0, second = 0;
        float fraction = 0;
    };
    static Along along(float texel, std::uint32_t count, std::size_t stride);

    RgbaRows scene_;
    std::vector<Along> columns_, rows_;
    std::array<float, kTaps.size()> alphas_{};
};

}  // namespace vanto::test
