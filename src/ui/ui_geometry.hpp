#pragma once
// The interface draw list as GPU input: every command in list order becomes
// UiVertex triangles, consecutive vertices of one texture form one batch, and
// texts become glyph quads (with their black outline copies) from the glyph
// atlas. No GPU here: texture names are resolved through a seam.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontSystem;

// One interface vertex, 32 bytes: position in interface units, texture
// coordinate, colour in 0..1.
struct UiVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    float r = 0, g = 0, b = 0, a = 0;
};
static_assert(sizeof(UiVertex) == 32);

enum class UiTextureKind : std::uint8_t { white, atlas, named };

// The texture a batch is drawn with; `name` is the lower-cased texture name of
// a named key and empty otherwise.
struct UiTextureKey {
    UiTextureKind kind = UiTextureKind::white;
    std::string name;
    friend bool operator==(const UiTextureKey&, const UiTextureKey&) = default;
};

struct UiBatch {
    UiTextureKey key;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Extends the last batch when it has the same key and ends at `first`, else
// appends a new one.
void push_ui_batch(std::vector<UiBatch>& batches, UiTextureKey key, std::uint32_t first, std::uint32_t count);

// One placed glyph of the text being built: interface units, atlas coordinates.
struct GlyphRect {
    float x = 0, y = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Resolves the texture of a non-empty sprite name (loading it on first use);
// returns the lower-cased name of a loaded texture, or null to draw it white.
// The pointer must stay valid until the pass has drawn.
class UiTextureResolver {
public:
    virtual ~UiTextureResolver() = default;
    virtual const std::string* resolve(std::string_view name) = 0;
};

// Texts laid out by earlier builds: the placed glyphs of a text, by its
// untranslated text, style and position. They stay valid while the font
// system, its glyph atlas contents (a reset, a font or style change, a new
// scale all start the atlas over), the glyph scale and the translation table
// stay the same; any change empties the whole cache.
inline constexpr std::size_t kMaxCachedTextLayouts = 4096;

struct TextLayoutKey {
    std::string text;
    std::size_t style = 0;
    std::int32_t x = 0, y = 0;
    friend bool operator==(const TextLayoutKey&, const TextLayoutKey&) = default;
};

// A key to look up with, without copying the text.
struct TextLayoutProbe {
    std::string_view text;
    std::size_t style = 0;
    std::int32_t x = 0, y = 0;
};

struct TextLayoutHash {
    using is_transparent = void;
    std::size_t operator()(const TextLayoutProbe& k) const noexcept;
    std::size_t operator()(const TextLayoutKey& k) const noexcept {
        return (*this)(TextLayoutProbe{k.text, k.style, k.x, k.y});
    }
};

struct TextLayoutEqual {
    using is_transparent = void;
    static bool same(const TextLayoutProbe& a, const TextLayoutProbe& b) {
        return a.style == b.style && a.x == b.x && a.y == b.y && a.text == b.text;
    }
    static TextLayoutProbe probe(const TextLayoutKey& k) { return {k.text, k.style, k.x, k.y}; }
    bool operator()(const TextLayoutKey& a, const TextLayoutKey& b) const { return same(probe(a), probe(b)); }
    bool operator()(const TextLayoutProbe& a, const TextLayoutKey& b) const { return same(a, probe(b)); }
    bool operator()(const TextLayoutKey& a, const TextLayoutProbe& b) const { return same(probe(a), b); }
};

// A cached layout, with the build that last drew it.
struct TextLayout {
    std::vector<GlyphRect> glyphs;
    std::uint64_t drawn = 0;
};

// A layout no build drew for this many builds gives its storage to a new
// text: a text that changes while it is shown (a clock, a rate) is laid out
// anew without a heap call, while a window shown again soon keeps its layouts.
inline constexpr std::uint64_t kStaleTextLayoutBuilds = 30;

struct TextLayoutCache {
    using Layouts = std::unordered_map<TextLayoutKey, TextLayout, TextLayoutHash, TextLayoutEqual>;
    Layouts layouts;
    // Stale layouts taken out of the map at the first miss of a build, for the
    // misses to refill.
    std::vector<Layouts::node_type> spare;
    std::uint64_t builds = 0;  // vertex builds so far
    std::uint64_t swept = 0;   // the build that last took the stale layouts out
    // What the cached layouts were made against.
    const FontSystem* fonts = nullptr;
    std::uint64_t atlas_generation = 0;
    float glyph_scale = 0;
    std::uint32_t translation_generation = 0;
    // Texts laid out glyph by glyph (cache misses), over the cache's life.
    std::uint64_t layouts_made = 0;
};

struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    std::vector<UiBatch> spare_batches;  // slots a shorter list left, with their names' storage
    std::vector<GlyphRect> glyphs;  // working list of the current text
    TextLayoutCache text_layouts;
    bool atlas_reset = false;       // the glyph atlas started over while building
    bool rebuilt = false;           // and the vertices were built again because of it
};

// Builds the vertices and batches of a draw list into `out` (its lists are
// reused). When the glyph atlas starts over while glyphs of this list already
// point into it, the whole list is built once more, so no quad keeps a stale
// atlas place unless the list alone needs more than the atlas holds.
void build_ui_vertices(FontSystem& fonts, std::span<const UiDrawCmd> commands, UiTextureResolver& textures,
                       UiGeometry& out);

// 0xAARRGGBB to r, g, b, a in 0..1.
void unpack_colour(std::uint32_t colour, float rgba[4]);

}  // namespace vanto::ui
