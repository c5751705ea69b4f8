#pragma once
// The font reader and glyph rasteriser (FreeType behind a small interface):
// character maps, design advances and 8-bit coverage images. One context is
// reused for every glyph; it opens each face once, keyed by the face id.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vanto::ui {

struct FontFace;

struct GlyphBitmap {
    std::int32_t left = 0, top = 0;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> coverage;  // width x height, rows top first
};

class RasterContext {
public:
    RasterContext();
    ~RasterContext();
    RasterContext(const RasterContext&) = delete;
    RasterContext& operator=(const RasterContext&) = delete;

    // Glyph id of a character in the face's selected map, with the symbol-map
    // retry at 0xF000 + c for c <= 0xFF; 0 when the face has none.
    std::uint16_t glyph_index(const std::shared_ptr<const FontFace>& face, std::uint32_t c);
    // Horizontal advance in design units (default instance); 0 when unknown.
    std::int64_t design_advance(const std::shared_ptr<const FontFace>& face, std::uint16_t glyph);
    // Coverage image at a size in pixels, hinted; none without an image.
    std::optional<GlyphBitmap> render(const std::shared_ptr<const FontFace>& face, std::uint16_t glyph,
                                      float size);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vanto::ui
