#include "ui/glyph_atlas.hpp"

#include <gtest/gtest.h>

#include "font_fixture.hpp"
#include "platform/log.hpp"
#include "ui/font.hpp"

namespace vanto::ui {
namespace {

std::uint8_t pixel(const GlyphAtlas& a, std::uint32_t x, std::uint32_t y, int channel) {
    return a.pixels[std::size_t{y} * kAtlasRowBytes + std::size_t{x} * 4 + static_cast<std::size_t>(channel)];
}

TEST(GlyphAtlas, StartsWithTheWhiteBlockAndAllRowsDirty) {
    GlyphAtlas atlas;
    ASSERT_EQ(atlas.pixels.size(), 16777216u);
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(pixel(atlas, x, y, c), (x < 2 && y < 2) ? 255 : 0);
    EXPECT_EQ(atlas.cursor_x, 4u);
    EXPECT_EQ(atlas.cursor_y, 0u);
    EXPECT_EQ(atlas.row_height, 4u);
    EXPECT_TRUE(atlas.dirty);
    EXPECT_EQ(atlas.dirty_first_row, 0u);
    EXPECT_EQ(atlas.dirty_end_row, 2048u);
    EXPECT_EQ(atlas.glyph_scale, 1.0f);
}

TEST(GlyphAtlas, PacksGlyphsInRows) {
    GlyphAtlas atlas;
    EXPECT_EQ(place_glyph(atlas, 10, 12), (AtlasPlace{4, 0}));
    EXPECT_EQ(atlas.cursor_x, 15u);
    EXPECT_EQ(atlas.row_height, 12u);
    EXPECT_EQ(atlas.dirty_first_row, 0u);
    EXPECT_EQ(atlas.dirty_end_row, 2048u);  // the first upload is still whole

    atlas.dirty = false;  // as the render pass does
    EXPECT_EQ(place_glyph(atlas, 2047 - 15, 5), (AtlasPlace{15, 0}));  // x + w = 2047 fits
    EXPECT_EQ(atlas.dirty_first_row, 0u);
    EXPECT_EQ(atlas.dirty_end_row, 5u);
    EXPECT_EQ(atlas.cursor_x, 2048u);

    atlas.cursor_x = 2040;
    EXPECT_EQ(place_glyph(atlas, 8, 20), (AtlasPlace{0, 13}));  // x + w = 2048: new row below the tallest
    EXPECT_EQ(atlas.row_height, 20u);
    EXPECT_EQ(atlas.dirty_first_row, 0u);
    EXPECT_EQ(atlas.dirty_end_row, 33u);
}

TEST(GlyphAtlas, AFullAtlasStartsOver) {
    GlyphAtlas atlas;
    atlas.cache.emplace(GlyphKey{0, 0, 7}, GlyphEntry{1, 0, 0, 4, 0, 3, 3});
    atlas.pixels[kAtlasRowBytes * 100 + 3] = 9;
    atlas.cursor_y = 2040;
    atlas.row_height = 0;
    atlas.dirty = false;
    log::Capture cap(log::Level::warn);
    EXPECT_EQ(place_glyph(atlas, 10, 8), (AtlasPlace{4, 0}));  // 2040 + 8 reaches row 2048
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("glyph atlas full: starting over"));
    EXPECT_TRUE(atlas.cache.empty());
    EXPECT_EQ(atlas.pixels[kAtlasRowBytes * 100 + 3], 0);
    EXPECT_EQ(pixel(atlas, 1, 1, 3), 255);
    EXPECT_EQ(atlas.cursor_x, 15u);
    EXPECT_EQ(atlas.row_height, 8u);
    EXPECT_EQ(atlas.dirty_first_row, 0u);
    EXPECT_EQ(atlas.dirty_end_row, 2048u);

    // Too big ever to fit: the atlas starts over and the glyph gets no place.
    for (auto [w, h] : {std::pair{2048u, 1u}, std::pair{1u, 2048u}, std::pair{0xFFFFFFFFu, 1u}}) {
        atlas.cursor_x = 100;
        EXPECT_EQ(place_glyph(atlas, w, h), std::nullopt);
        EXPECT_EQ(atlas.cursor_x, 4u);
    }
}

TEST(GlyphAtlas, CoverageGoesThroughGamma) {
    const std::pair<int, int> cases[] = {{0, 0}, {64, 84}, {128, 147}, {192, 203}, {255, 255}};
    for (auto [c, a] : cases) EXPECT_EQ(coverage_to_alpha(static_cast<std::uint8_t>(c)), a) << c;
}

class AtlasGlyphs : public ::testing::Test {
protected:
    AtlasGlyphs() {
        test::SfntSpec spec;
        spec.advances = {500, 600, 250};
        spec.cmap = {{'A', 1}, {' ', 2}};
        spec.boxes[1] = {100, 0, 500, 700};
        fonts = std::make_unique<FontSystem>(std::array<FacePtr, 4>{test::make_face(spec), nullptr, nullptr, nullptr});
        style = get_text_style(*fonts, "Label", 15, 0x2028);  // 20 px
    }
    std::unique_ptr<FontSystem> fonts;
    std::size_t style = 0;
};

TEST_F(AtlasGlyphs, RasterisesOnceIntoTheAtlas) {
    const GlyphEntry a = lookup_glyph(*fonts, style, 0, 1);
    ASSERT_EQ(a.state, 1u);
    EXPECT_EQ(a.atlas_x, 4);
    EXPECT_EQ(a.atlas_y, 0);
    EXPECT_EQ(a.width, 8);   // 400 units at 20 px per 1000
    EXPECT_EQ(a.height, 14);
    EXPECT_EQ(a.left, 2);
    EXPECT_EQ(a.top, 14);
    // A solid box: white, opaque inside.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(pixel(fonts->atlas, 4 + 4, 7, c), 255);
    EXPECT_EQ(pixel(fonts->atlas, 4 + 8, 7, 3), 0);  // the empty column after it

    const auto cursor = fonts->atlas.cursor_x;
    const GlyphEntry again = lookup_glyph(*fonts, style, 0, 1);
    EXPECT_EQ(again.atlas_x, a.atlas_x);
    EXPECT_EQ(fonts->atlas.cursor_x, cursor);

    // The same glyph in another style of equal size is stored again.
    const auto twin = get_text_style(*fonts, "Twin", 15, 0x2028);
    EXPECT_NE(lookup_glyph(*fonts, twin, 0, 1).atlas_x, a.atlas_x);
}

TEST_F(AtlasGlyphs, EmptyGlyphsAndMissingFacesGetNoImage) {
    EXPECT_EQ(lookup_glyph(*fonts, style, 0, 2).state, 0u);  // a space
    EXPECT_TRUE(fonts->atlas.cache.contains(GlyphKey{style, 0, 2}));
    EXPECT_EQ(fonts->atlas.cursor_x, 4u);
    EXPECT_EQ(lookup_glyph(*fonts, style, 3, 1).state, 0u);  // no fallback face 2
}

TEST_F(AtlasGlyphs, GlyphScaleResetsTheAtlasOnRealChanges) {
    const GlyphEntry at1 = lookup_glyph(*fonts, style, 0, 1);
    fonts->atlas.dirty = false;
    set_glyph_scale(*fonts, 0.8f);  // clamped to 1.0: no change
    EXPECT_FALSE(fonts->atlas.cache.empty());
    EXPECT_FALSE(fonts->atlas.dirty);
    set_glyph_scale(*fonts, 1.00005f);
    EXPECT_FALSE(fonts->atlas.cache.empty());
    set_glyph_scale(*fonts, 1.5f);
    EXPECT_TRUE(fonts->atlas.cache.empty());
    EXPECT_TRUE(fonts->atlas.dirty);
    EXPECT_EQ(fonts->atlas.glyph_scale, 1.5f);
    const GlyphEntry at15 = lookup_glyph(*fonts, style, 0, 1);
    EXPECT_EQ(at15.width, 12);
    EXPECT_EQ(at15.height, 21);
    EXPECT_GT(at15.height, at1.height);
    EXPECT_EQ(fonts->style(style).pixel_size, 20);  // layout stays unscaled
    set_glyph_scale(*fonts, 9.0f);
    EXPECT_EQ(fonts->atlas.glyph_scale, 4.0f);
}

TEST_F(AtlasGlyphs, AResetDuringPlacementKeepsTheEntryWithItsPixels) {
    fonts->atlas.cursor_y = 2040;
    fonts->atlas.row_height = 0;
    log::Capture cap(log::Level::warn);
    const GlyphEntry a = lookup_glyph(*fonts, style, 0, 1);
    EXPECT_TRUE(cap.contains("glyph atlas full: starting over"));
    ASSERT_EQ(a.state, 1u);
    EXPECT_EQ(a.atlas_x, 4);
    EXPECT_EQ(a.atlas_y, 0);
    EXPECT_EQ(fonts->atlas.cache.size(), 1u);
    EXPECT_EQ(pixel(fonts->atlas, 8, 7, 3), 255);
}

}  // namespace
}  // namespace vanto::ui

namespace vanto::ui {
namespace {

TEST(GlyphScale, TheInterfaceScaleUpdateSetsItThroughTheCell) {
    FontCell cell{FontSystem{}};
    FontCellPixelScale handle(cell);
    EXPECT_EQ(handle.pixel_scale(), 1.0f);
    cell.hold()->atlas.dirty = false;
    handle.set_pixel_scale(2.0f);
    EXPECT_EQ(handle.pixel_scale(), 2.0f);
    EXPECT_TRUE(cell.hold()->atlas.dirty);
    EXPECT_FALSE(cell.held());
}

}  // namespace
}  // namespace vanto::ui
