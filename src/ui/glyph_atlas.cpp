#include "ui/glyph_atlas.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/log.hpp"
#include "ui/font.hpp"

namespace vanto::ui {

namespace atlas_detail {

// A fresh zeroed buffer rather than a fill: the old pages go back to the
// system and the new ones cost nothing until a glyph is written.
void clear_pixels(GlyphAtlas& atlas) {
    AtlasPixels().swap(atlas.pixels);
    atlas.pixels = AtlasPixels(kAtlasRowBytes * kAtlasSize);
    for (std::size_t y = 0; y < 2; ++y)
        std::memset(atlas.pixels.data() + y * kAtlasRowBytes, 0xFF, 2 * 4);
}

std::array<std::uint8_t, 256> make_gamma_table() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const float v = std::floor(255.0f * std::pow(static_cast<float>(c) / 255.0f, 0.8f) + 0.5f);
        table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    }
    return table;
}

const std::array<std::uint8_t, 256> kGamma = make_gamma_table();

}  // namespace atlas_detail

namespace atlas_detail {

std::uint64_t next_generation() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace atlas_detail

GlyphAtlas::GlyphAtlas() : generation(atlas_detail::next_generation()) { atlas_detail::clear_pixels(*this); }

std::uint8_t coverage_to_alpha(std::uint8_t coverage) { return atlas_detail::kGamma[coverage]; }

void reset_glyph_atlas(GlyphAtlas& atlas) {
    atlas.generation = atlas_detail::next_generation();
    atlas.cache.clear();  // keeps its buckets
    atlas_detail::clear_pixels(atlas);
    atlas.cursor_x = 4;
    atlas.cursor_y = 0;
    atlas.row_height = 4;
    atlas.dirty_first_row = 0;
    atlas.dirty_end_row = kAtlasSize;
    atlas.dirty = true;
}

std::optional<AtlasPlace> place_glyph(GlyphAtlas& atlas, std::uint32_t w, std::uint32_t h) {
    // 64-bit sums: sizes near 2^32 must not wrap into a fit.
    std::uint64_t x = atlas.cursor_x;
    if (x + w >= kAtlasSize) {
        atlas.cursor_x = 0;
        atlas.cursor_y = atlas.cursor_y + atlas.row_height + 1;
        atlas.row_height = 0;
        x = 0;
    }
    std::uint64_t y = atlas.cursor_y;
    if (y + h >= kAtlasSize || w >= kAtlasSize) {
        log::warn(kFontLog, "glyph atlas full: starting over");
        reset_glyph_atlas(atlas);
        if (w >= kAtlasSize || h >= kAtlasSize) return std::nullopt;
        x = 4;
        y = 0;
    }
    atlas.cursor_x = static_cast<std::uint32_t>(x + w + 1);
    atlas.row_height = std::max(atlas.row_height, h);
    const auto first = static_cast<std::uint32_t>(y);
    const auto end = static_cast<std::uint32_t>(y + h);
    if (atlas.dirty) {
        atlas.dirty_first_row = std::min(atlas.dirty_first_row, first);
        atlas.dirty_end_row = std::max(atlas.dirty_end_row, end);
    } else {
        atlas.dirty_first_row = first;
        atlas.dirty_end_row = end;
    }
    atlas.dirty = true;
    return AtlasPlace{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
}

GlyphEntry lookup_glyph(FontSystem& fonts, std::size_t style_index, std::uint32_t face_index, std::uint16_t glyph) {
    const GlyphKey key{style_index, face_index, glyph};
    if (auto hit = fonts.atlas.cache.find(key); hit != fonts.atlas.cache.end()) return hit->second;

    const TextStyle& style = fonts.style(style_index);
    FacePtr face;
    if (face_index == 0) face = fonts.faces[style.slot];
    else if (face_index - 1 < fonts.fallback_faces.size()) face = fonts.fallback_faces[face_index - 1];

    GlyphEntry entry;
    if (face) {
        const float size = std::max(0.0f, static_cast<float>(style.pixel_size) * fonts.atlas.glyph_scale);
        auto image = fonts.raster->render(face, glyph, size);
        if (image && image->width > 0 && image->height > 0) {
            // Placing may start the atlas over, which empties the cache: the
            // entry is inserted after that, next to its own pixels.
            if (auto place = place_glyph(fonts.atlas, image->width, image->height)) {
                for (std::uint32_t row = 0; row < image->height; ++row) {
                    std::uint8_t* dst = fonts.atlas.pixels.data() + std::size_t{place->y + row} * kAtlasRowBytes +
                                        std::size_t{place->x} * 4;
                    const std::uint8_t* src = image->coverage.data() + std::size_t{row} * image->width;
                    for (std::uint32_t col = 0; col < image->width; ++col) {
                        dst[col * 4 + 0] = 255;
                        dst[col * 4 + 1] = 255;
                        dst[col * 4 + 2] = 255;
                        dst[col * 4 + 3] = coverage_to_alpha(src[col]);
                    }
                }
                entry.state = 1;
                entry.left = image->left;
                entry.top = image->top;
                entry.atlas_x = static_cast<std::uint16_t>(place->x);
                entry.atlas_y = static_cast<std::uint16_t>(place->y);
                entry.width = static_cast<std::uint16_t>(image->width);
                entry.height = static_cast<std::uint16_t>(image->height);
            }
        }
    }
    fonts.atlas.cache.emplace(key, entry);
    return entry;
}

}  // namespace vanto::ui
