#include "ui/ui_geometry.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

#include "data/ui_text.hpp"
#include "platform/log.hpp"
#include "ui/font.hpp"

namespace vanto::ui {

namespace geometry_detail {

constexpr std::size_t kSpareTextLayouts = 64;

struct Offset {
    float dx, dy;
};
constexpr Offset kShadow[] = {{1, 1}};
constexpr Offset kThinOutline[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Offset kOutline[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr Offset kThickOutline[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1},
                                    {-1, 1}, {1, 1},  {2, 0}, {0, 2}, {-2, 0}, {0, -2}};

std::span<const Offset> outline_offsets(std::uint32_t word, std::uint8_t font_style) {
    if (word & kStyleThickOutline) return kThickOutline;
    if (font_style == 3 && (word & (kStyleShadow | kStyleThinOutline | kStyleOutline))) return kOutline;
    if (word & kStyleOutline) return kOutline;
    if (word & kStyleThinOutline) return kThinOutline;
    if (word & kStyleShadow) return kShadow;
    return {};
}

// Truncated towards zero and saturated to i32; NaN gives 0.
std::int32_t saturate_i32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

constexpr std::size_t kBatchNameRoom = 64;

// The batches of the list being built are the first `used` of `batches`; the
// slots past them are last frame's, kept so their names' storage is reused
// and a steady frame makes no string per batch. A list with fewer batches
// than the last one leaves its extra slots in `spare` (a blinking caret does
// that every other frame), from where a later list takes them back.
void push_batch(std::vector<UiBatch>& batches, std::vector<UiBatch>& spare, std::size_t& used, UiTextureKind kind,
                std::string_view name, std::uint32_t first, std::uint32_t count) {
    if (used > 0) {
        UiBatch& last = batches[used - 1];
        if (last.key.kind == kind && last.key.name == name && last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    if (used == batches.size()) {
        if (spare.empty()) {
            // Batches are reused frame after frame, but not always for the same
            // texture: room for any ordinary texture name from the start keeps
            // a later, longer name at this place from growing the string.
            batches.emplace_back().key.name.reserve(kBatchNameRoom);
        } else {
            batches.push_back(std::move(spare.back()));
            spare.pop_back();
        }
    }
    UiBatch& slot = batches[used++];
    slot.key.kind = kind;
    slot.key.name.assign(name);
    slot.first = first;
    slot.count = count;
}

class Builder {
public:
    Builder(FontSystem& fonts, UiTextureResolver& textures, UiGeometry& out, bool watch_reset, std::size_t reserve)
        : fonts_(fonts), textures_(textures), out_(out), watch_reset_(watch_reset), reserve_(reserve) {}

    // False when the list must be built again (the atlas started over under
    // glyphs already placed).
    bool run(std::span<const UiDrawCmd> commands) {
        bool whole = true;
        for (const UiDrawCmd& cmd : commands) {
            if (const auto* img = std::get_if<ImageCmd>(&cmd)) image(*img);
            else if (const auto* tri = std::get_if<TriangleCmd>(&cmd)) triangle(*tri);
            else if (!text(std::get<TextCmd>(cmd))) {
                whole = false;
                break;
            }
        }
        out_.vertices.resize(used_);
        while (out_.batches.size() > batches_used_) {
            out_.spare_batches.push_back(std::move(out_.batches.back()));
            out_.batches.pop_back();
        }
        return whole;
    }

private:
    // Room for `n` more vertices, written in place field by field: a frame
    // makes tens of thousands of them, and a call and a copy for each was
    // most of the interface pass. The list keeps last build's length while
    // this one writes over it from the front (it is cut to what was written
    // at the end), so a steady frame neither fills nor grows it.
    UiVertex* grow(std::size_t n) {
        const std::size_t at = used_;
        used_ += n;
        if (used_ > out_.vertices.size()) out_.vertices.resize(std::max(used_, reserve_));
        return out_.vertices.data() + at;
    }
    // A vertex is written as two stores of four floats (position and
    // texture, then colour) rather than eight of one: the same bytes, and
    // under the address sanitizer two checks instead of eight, which were most
    // of the glyph quads' time in the checked builds.
    using Four = float __attribute__((vector_size(16), aligned(4), may_alias));
    static_assert(offsetof(UiVertex, u) == 8 && offsetof(UiVertex, r) == 16 && sizeof(UiVertex) == 32);
    [[gnu::always_inline]] static Four colour_of(const float rgba[4]) { return *reinterpret_cast<const Four*>(rgba); }
    [[gnu::always_inline]] static void put(UiVertex& v, float x, float y, float u, float t, Four colour) {
        *reinterpret_cast<Four*>(&v.x) = Four{x, y, u, t};
        *reinterpret_cast<Four*>(&v.r) = colour;
    }
    [[gnu::always_inline]] static void put(UiVertex& v, float x, float y, float u, float t, const float rgba[4]) {
        put(v, x, y, u, t, colour_of(rgba));
    }

    void batch_for(std::string_view name, std::uint32_t first, std::uint32_t count) {
        const std::string* key = name.empty() ? nullptr : textures_.resolve(name);
        if (key) push_batch(out_.batches, out_.spare_batches, batches_used_, UiTextureKind::named, *key, first, count);
        else push_batch(out_.batches, out_.spare_batches, batches_used_, UiTextureKind::white, {}, first, count);
    }

    void image(const ImageCmd& cmd) {
        const auto& c = cmd.corners;
        const float w = c[1].x - c[0].x;
        const float h = c[3].y - c[0].y;
        const float area = w * h;
        if (area < 0 || w == 0 || h == 0 || std::isnan(area)) return;
        float rgba[4];
        unpack_colour(cmd.colour, rgba);
        const auto first = static_cast<std::uint32_t>(used_);
        static constexpr std::size_t kOrder[6] = {0, 1, 2, 0, 2, 3};
        UiVertex* v = grow(6);
        for (std::size_t i : kOrder) put(*v++, c[i].x + 0.5f, c[i].y + 0.5f, cmd.uv[i].x, cmd.uv[i].y, rgba);
        batch_for(cmd.name, first, 6);
    }

    void triangle(const TriangleCmd& cmd) {
        float rgba[4];
        unpack_colour(cmd.colour, rgba);
        const auto first = static_cast<std::uint32_t>(used_);
        UiVertex* v = grow(3);
        for (std::size_t i = 0; i < 3; ++i)
            put(v[i], cmd.points[i].x + 0.5f, cmd.points[i].y + 0.5f, cmd.uv[i].x, cmd.uv[i].y, rgba);
        batch_for(cmd.name, first, 3);
    }

    // The glyph entry, noting whether placing it started the atlas over.
    GlyphEntry glyph_entry(std::size_t style, std::uint32_t face, std::uint16_t glyph) {
        auto& cache = fonts_.atlas.cache;
        const std::size_t before = cache.size();
        const bool hit = cache.contains(GlyphKey{style, face, glyph});
        GlyphEntry entry = lookup_glyph(fonts_, style, face, glyph);
        // A miss adds one entry; a reset in between leaves only the new one.
        if (!hit && cache.size() != before + 1) {
            out_.atlas_reset = true;
            reset_under_placed_glyphs_ = placed_glyph_;
        }
        return entry;
    }

    // The quads of the text's glyphs, moved by (dx, dy), from `v` on: corners
    // 0 1 2, 0 2 3 as an image's. The + 0.0f keeps the vertices as they have
    // always been made (a -0 comes out +0).
    static UiVertex* glyph_quads(UiVertex* v, std::span<const GlyphRect> glyphs, float dx, float dy,
                                 const float rgba[4]) {
        const Four colour = colour_of(rgba);
        for (const GlyphRect& g : glyphs) {
            const float x0 = g.x + dx, y0 = g.y + dy;
            const float x1 = x0 + g.width, y1 = y0 + g.height;
            const float left = x0 + 0.0f, top = y0 + 0.0f, right = x1 + 0.0f, bottom = y1 + 0.0f;
            put(v[0], left, top, g.u0, g.v0, colour);
            put(v[1], right, top, g.u1, g.v0, colour);
            put(v[2], right, bottom, g.u1, g.v1, colour);
            put(v[3], left, top, g.u0, g.v0, colour);
            put(v[4], right, bottom, g.u1, g.v1, colour);
            put(v[5], left, bottom, g.u0, g.v1, colour);
            v += 6;
        }
        return v;
    }

    bool text(const TextCmd& cmd) {
        const std::size_t style_index = cmd.style;
        if (!fonts_.faces[fonts_.style(style_index).slot]) return true;
        TextLayoutCache& cache = out_.text_layouts;
        refresh_layout_cache(cache);
        const TextLayoutProbe probe{cmd.text, style_index, saturate_i32(cmd.x), saturate_i32(cmd.y)};
        if (auto hit = cache.layouts.find(probe); hit != cache.layouts.end()) {
            hit->second.drawn = cache.builds;
            // Quads straight from the kept layout: no copy into the working list.
            if (!hit->second.glyphs.empty()) placed_glyph_ = true;
            emit_text_quads(cmd, hit->second.glyphs);
            return true;
        }
        if (!lay_out_text(cmd)) return false;
        // A layout during which the atlas started over points partly into the
        // old contents: it is not kept.
        if (cache.atlas_generation == fonts_.atlas.generation) {
            if (cache.layouts.size() >= kMaxCachedTextLayouts) cache.layouts.clear();
            keep_layout(cache, probe);
        }
        emit_text_quads(cmd, out_.glyphs);
        return true;
    }

    // Files the layout just made in `out_.glyphs` under the probe's key, in the
    // storage of a stale layout when there is one.
    void keep_layout(TextLayoutCache& cache, const TextLayoutProbe& probe) {
        if (cache.spare.empty() && cache.swept != cache.builds) {
            cache.swept = cache.builds;
            // Room for the texts that change while shown, taken once.
            if (cache.spare.capacity() == 0) cache.spare.reserve(kSpareTextLayouts);
            for (auto it = cache.layouts.begin(); it != cache.layouts.end();) {
                const auto next = std::next(it);
                if (cache.builds - it->second.drawn > kStaleTextLayoutBuilds)
                    cache.spare.push_back(cache.layouts.extract(it));
                it = next;
            }
        }
        if (cache.spare.empty()) {
            cache.layouts.emplace(TextLayoutKey{std::string(probe.text), probe.style, probe.x, probe.y},
                                  TextLayout{out_.glyphs, cache.builds});
            return;
        }
        TextLayoutCache::Layouts::node_type node = std::move(cache.spare.back());
        cache.spare.pop_back();
        node.key().text.assign(probe.text);
        node.key().style = probe.style;
        node.key().x = probe.x;
        node.key().y = probe.y;
        node.mapped().glyphs.assign(out_.glyphs.begin(), out_.glyphs.end());
        node.mapped().drawn = cache.builds;
        cache.layouts.insert(std::move(node));
    }

    // Empties the cache when what its layouts were made against has changed.
    void refresh_layout_cache(TextLayoutCache& cache) {
        const std::uint32_t translations = data::ui_text_generation();
        if (cache.fonts == &fonts_ && cache.atlas_generation == fonts_.atlas.generation &&
            cache.glyph_scale == fonts_.atlas.glyph_scale && cache.translation_generation == translations)
            return;
        cache.layouts.clear();
        cache.fonts = &fonts_;
        cache.atlas_generation = fonts_.atlas.generation;
        cache.glyph_scale = fonts_.atlas.glyph_scale;
        cache.translation_generation = translations;
    }

    // Places the glyphs of the text into `out_.glyphs`, glyph by glyph; false
    // when the atlas started over under glyphs already placed.
    bool lay_out_text(const TextCmd& cmd) {
        const std::size_t style_index = cmd.style;
        ++out_.text_layouts.layouts_made;
        SharedText translated = translate_ui_text(fonts_, cmd.text);
        std::string_view text = translated ? std::string_view(*translated) : std::string_view(cmd.text);
        if (!translated && text.starts_with(kUntranslatedMark)) text.remove_prefix(kUntranslatedMark.size());

        const float s = fonts_.atlas.glyph_scale;
        std::int64_t pen = saturate_i32(cmd.x);
        const float baseline =
            std::round(s * static_cast<float>(static_cast<std::int64_t>(saturate_i32(cmd.y)) + fonts_.style(style_index).ascent));
        out_.glyphs.clear();
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::uint32_t c = next_code_point(text, pos);
            if (c == 0x0A || c == 0x0D) continue;
            if (c == 0x09) c = 0x20;
            const std::uint32_t k = choose_fallback_face(fonts_, style_index, c);
            const FacePtr& face =
                k == 0 ? fonts_.faces[fonts_.style(style_index).slot] : fonts_.fallback_faces[k - 1];
            const std::uint16_t glyph = fonts_.raster->glyph_index(face, c);
            const GlyphEntry entry = glyph_entry(style_index, k, glyph);
            if (reset_under_placed_glyphs_ && watch_reset_) return false;
            if (entry.state == 1) {
                const float x0 = std::round(s * static_cast<float>(pen)) + static_cast<float>(entry.left);
                const float y0 = baseline - static_cast<float>(entry.top);
                constexpr float kAtlas = static_cast<float>(kAtlasSize);
                out_.glyphs.push_back(GlyphRect{x0 / s, y0 / s, entry.width / s, entry.height / s, entry.atlas_x / kAtlas,
                                                entry.atlas_y / kAtlas, (entry.atlas_x + entry.width) / kAtlas,
                                                (entry.atlas_y + entry.height) / kAtlas});
                placed_glyph_ = true;
            }
            pen = std::clamp<std::int64_t>(pen + glyph_advance(fonts_, style_index, c),
                                           std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max());
        }
        return true;
    }

    void emit_text_quads(const TextCmd& cmd, std::span<const GlyphRect> glyphs) {
        const std::size_t style_index = cmd.style;
        if (glyphs.empty()) return;

        const auto first = static_cast<std::uint32_t>(used_);
        float colour[4];
        unpack_colour(cmd.colour, colour);
        const float shadow[4] = {0, 0, 0, colour[3]};
        const std::span<const Offset> outline = outline_offsets(fonts_.style(style_index).style_word, fonts_.font_style);
        UiVertex* v = grow((outline.size() + 1) * glyphs.size() * 6);
        for (const Offset& o : outline) v = glyph_quads(v, glyphs, o.dx, o.dy, shadow);
        glyph_quads(v, glyphs, 0, 0, colour);
        push_batch(out_.batches, out_.spare_batches, batches_used_, UiTextureKind::atlas, {}, first,
                   static_cast<std::uint32_t>(used_) - first);
    }

    FontSystem& fonts_;
    UiTextureResolver& textures_;
    UiGeometry& out_;
    bool watch_reset_;
    bool placed_glyph_ = false;
    bool reset_under_placed_glyphs_ = false;
    std::size_t batches_used_ = 0;
    std::size_t reserve_ = 0;  // the least length the list grows to
    std::size_t used_ = 0;     // vertices written
};

}  // namespace geometry_detail

std::size_t TextLayoutHash::operator()(const TextLayoutProbe& k) const noexcept {
    std::uint64_t h = std::hash<std::string_view>{}(k.text);
    h ^= (k.style * 0x9E3779B97F4A7C15ull) + (h << 6) + (h >> 2);
    const std::uint64_t xy = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.x)) << 32) |
                             static_cast<std::uint32_t>(k.y);
    h ^= (xy * 0xC2B2AE3D27D4EB4Full) + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

void unpack_colour(std::uint32_t colour, float rgba[4]) {
    rgba[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    rgba[3] = static_cast<float>(colour >> 24) / 255.0f;
}

void push_ui_batch(std::vector<UiBatch>& batches, UiTextureKey key, std::uint32_t first, std::uint32_t count) {
    if (!batches.empty()) {
        UiBatch& last = batches.back();
        if (last.key == key && last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    batches.push_back(UiBatch{std::move(key), first, count});
}

void build_ui_vertices(FontSystem& fonts, std::span<const UiDrawCmd> commands, UiTextureResolver& textures,
                       UiGeometry& out) {
    ++out.text_layouts.builds;
    out.atlas_reset = false;
    out.rebuilt = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        geometry_detail::Builder builder(fonts, textures, out, attempt == 0, commands.size() * 6);
        if (builder.run(commands)) return;
        log::debug(kFontLog, "glyph atlas started over during the interface pass: building its vertices again");
        out.rebuilt = true;
    }
}

}  // namespace vanto::ui
