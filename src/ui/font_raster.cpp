#include "ui/font_raster.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <unordered_map>

#include "platform/panic.hpp"
#include "ui/font.hpp"

namespace vanto::ui {

namespace raster_detail {

struct OpenFace {
    FacePtr keep;             // the bytes FreeType reads stay alive with it
    FT_Face face = nullptr;   // null when FreeType refused the font
    bool symbol_map = false;
    float size = -1.0f;       // the size last set on the face
};

}  // namespace raster_detail

struct RasterContext::Impl {
    FT_Library library = nullptr;
    std::unordered_map<std::uint64_t, raster_detail::OpenFace> faces;

    raster_detail::OpenFace& open(const FacePtr& face) {
        auto [it, fresh] = faces.try_emplace(face->face_id);
        auto& entry = it->second;
        if (!fresh) return entry;
        entry.keep = face;
        FT_Face ft = nullptr;
        // Index 0 of a collection is its first font, the one the face was read from.
        if (FT_New_Memory_Face(library, face->data->data(), static_cast<FT_Long>(face->data->size()), 0, &ft) != 0)
            return entry;
        entry.face = ft;
        if (ft->charmap == nullptr) {
            for (int i = 0; i < ft->num_charmaps; ++i) {
                if (ft->charmaps[i]->platform_id == 3 && ft->charmaps[i]->encoding_id == 0) {
                    FT_Set_Charmap(ft, ft->charmaps[i]);
                    break;
                }
            }
            if (ft->charmap == nullptr && ft->num_charmaps > 0) FT_Set_Charmap(ft, ft->charmaps[0]);
        }
        entry.symbol_map = ft->charmap && ft->charmap->platform_id == 3 && ft->charmap->encoding_id == 0;
        return entry;
    }
};

RasterContext::RasterContext() : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) vanto::panic("the font rasteriser cannot start");
}

RasterContext::~RasterContext() {
    for (auto& [id, entry] : impl_->faces)
        if (entry.face) FT_Done_Face(entry.face);
    FT_Done_FreeType(impl_->library);
}

std::uint16_t RasterContext::glyph_index(const FacePtr& face, std::uint32_t c) {
    auto& entry = impl_->open(face);
    if (!entry.face || !entry.face->charmap) return 0;
    FT_UInt g = FT_Get_Char_Index(entry.face, c);
    if (g == 0 && c <= 0xFF && entry.symbol_map) g = FT_Get_Char_Index(entry.face, 0xF000 + c);
    return g > 0xFFFF ? 0 : static_cast<std::uint16_t>(g);
}

std::int64_t RasterContext::design_advance(const FacePtr& face, std::uint16_t glyph) {
    auto& entry = impl_->open(face);
    if (!entry.face) return 0;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(entry.face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return advance;
}

std::optional<GlyphBitmap> RasterContext::render(const FacePtr& face, std::uint16_t glyph, float size) {
    auto& entry = impl_->open(face);
    if (!entry.face) return std::nullopt;
    if (!(size > 0.0f)) return std::nullopt;
    FT_Face ft = entry.face;
    if (entry.size != size) {
        // A fixed-size strike whose pixels per em equal the size's whole part is
        // selected by FreeType itself when the size matches it.
        const auto char_size = static_cast<FT_F26Dot6>(std::lround(size * 64.0f));
        if (FT_Set_Char_Size(ft, 0, char_size, 72, 72) != 0) {
            if (!FT_HAS_FIXED_SIZES(ft)) return std::nullopt;
            bool matched = false;
            for (int i = 0; i < ft->num_fixed_sizes; ++i) {
                if ((ft->available_sizes[i].y_ppem >> 6) == static_cast<FT_Pos>(std::floor(size))) {
                    matched = FT_Select_Size(ft, i) == 0;
                    break;
                }
            }
            if (!matched) return std::nullopt;
        }
        entry.size = size;
    }
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT) != 0) return std::nullopt;
    if (ft->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return std::nullopt;
    const FT_Bitmap& bm = ft->glyph->bitmap;
    if (bm.width == 0 || bm.rows == 0) return std::nullopt;
    GlyphBitmap out;
    out.left = ft->glyph->bitmap_left;
    out.top = ft->glyph->bitmap_top;
    out.width = bm.width;
    out.height = bm.rows;
    out.coverage.resize(std::size_t{bm.width} * bm.rows);
    for (unsigned row = 0; row < bm.rows; ++row) {
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        std::uint8_t* dst = out.coverage.data() + std::size_t{row} * bm.width;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const unsigned grays = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
            for (unsigned col = 0; col < bm.width; ++col)
                dst[col] = grays == 255 ? src[col] : static_cast<std::uint8_t>(std::min(255u, src[col] * 255u / grays));
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (unsigned col = 0; col < bm.width; ++col)
                dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
        } else {
            return std::nullopt;  // colour strikes are not coverage
        }
    }
    return out;
}

}  // namespace vanto::ui
