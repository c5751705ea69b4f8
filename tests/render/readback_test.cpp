// Pixel read-back: row padding, channel order, alpha, and refusals as errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/readback.hpp"
#include "ui_gpu_fixture.hpp"

namespace vanto::render {
namespace readback_test {

namespace gpu = platform::gpu;

TEST(Readback, RowPitchAndUnpadding) {
    struct Case {
        std::uint32_t width, pitch;
    } cases[] = {{64, 256}, {65, 512}, {1, 256}, {128, 512}};
    for (const auto& c : cases) EXPECT_EQ(readback_row_pitch(c.width), c.pitch) << c.width;

    // Width 65, two rows of a 512-byte pitch: each row yields 260 bytes.
    std::vector<std::uint8_t> mapped(512 * 2, 0xEE);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t i = 0; i < 260; ++i) mapped[y * 512 + i] = static_cast<std::uint8_t>(y * 100 + i % 50);
    const auto rows = pack_readback_rows(mapped, 65, 2, 512, gpu::TextureFormat::rgba8unorm);
    ASSERT_EQ(rows.size(), 520u);
    EXPECT_EQ(rows[259], 255);  // alpha
    EXPECT_EQ(rows[258], 258 % 50);
    EXPECT_EQ(rows[260], 100);  // the second row starts after 260 bytes, not 512
    EXPECT_EQ(std::ranges::count(rows, 0xEE), 0);
    // Packing inside the mapped bytes gives the same rows, padded or tight, and
    // a short mapping (the second row cut off) still leaves zeros, never reads past it.
    struct InPlace {
        std::uint32_t width, pitch;
        std::size_t keep;
    } in_place[] = {{65, 512, 1024}, {64, 256, 512}, {65, 512, 700}};
    for (const auto& c : in_place) {
        std::vector<std::uint8_t> bytes(mapped.begin(), mapped.begin() + std::ptrdiff_t(c.keep));
        const auto copied = pack_readback_rows(std::span<const std::uint8_t>(bytes), c.width, 2, c.pitch,
                                               gpu::TextureFormat::bgra8unorm);
        EXPECT_EQ(pack_readback_rows(std::move(bytes), c.width, 2, c.pitch, gpu::TextureFormat::bgra8unorm), copied)
            << c.width << " " << c.keep;
    }

    const std::vector<std::uint8_t> one = {10, 20, 30, 40};
    struct Order {
        gpu::TextureFormat format;
        std::vector<std::uint8_t> want;
    } orders[] = {{gpu::TextureFormat::bgra8unorm, {30, 20, 10, 255}},
                  {gpu::TextureFormat::rgba8unorm, {10, 20, 30, 255}},
                  {gpu::TextureFormat::bgra8unorm_srgb, {10, 20, 30, 255}}};
    for (const auto& o : orders) EXPECT_EQ(pack_readback_rows(one, 1, 1, 4, o.format), o.want) << gpu::format_name(o.format);
}

TEST(Readback, FromTheDevice) {
    VANTO_NEED_UI_DEVICE();
    struct Case {
        gpu::TextureFormat format;
        std::uint32_t width;
        std::vector<std::uint8_t> want;
    } cases[] = {{gpu::TextureFormat::bgra8unorm, 65, {30, 20, 10, 255}},
                 {gpu::TextureFormat::rgba8unorm, 1, {10, 20, 30, 255}},
                 {gpu::TextureFormat::bgra8unorm_srgb, 3, {10, 20, 30, 255}}};
    for (const auto& c : cases) {
        auto tex = test::ui_target(dev, c.width, 2, c.format);
        std::vector<std::uint8_t> stored(std::size_t{c.width} * 2 * 4);
        for (std::size_t i = 0; i < stored.size(); i += 4) {
            stored[i] = 10;
            stored[i + 1] = 20;
            stored[i + 2] = 30;
            stored[i + 3] = 40;
        }
        queue.write_texture({tex, 0, {}}, stored, {0, c.width * 4, 2}, {c.width, 2, 1});
        auto px = read_back_texture(dev, queue, tex, c.width, 2, c.format);
        ASSERT_TRUE(px.has_value()) << px.error().full();
        ASSERT_EQ(px->size(), std::size_t{c.width} * 2 * 4);
        const std::vector<std::uint8_t> last(px->end() - 4, px->end());
        EXPECT_EQ(last, c.want) << gpu::format_name(c.format);
    }
}

// A copy the device refuses must not come back as a blank picture.
TEST(Readback, RefusedCopiesAreErrors) {
    VANTO_NEED_UI_DEVICE();
    auto tex = test::ui_target(dev, 4, 4);
    auto too_big = read_back_texture(dev, queue, tex, 8, 8, gpu::TextureFormat::rgba8unorm);
    EXPECT_FALSE(too_big.has_value());
    auto depth = read_back_texture(dev, queue, tex, 4, 4, gpu::TextureFormat::depth32float);
    EXPECT_FALSE(depth.has_value());
    auto empty = read_back_texture(dev, queue, tex, 0, 4, gpu::TextureFormat::rgba8unorm);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

}  // namespace readback_test
}  // namespace vanto::render
