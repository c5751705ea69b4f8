#pragma once
// The glyph atlas: one 2048 x 2048 RGBA image holding every glyph drawn since
// the last reset, a single-cursor row packer, the band of rows waiting for
// upload, and the glyph cache that says where each glyph lies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vanto::ui {

class FontSystem;

inline constexpr std::uint32_t kAtlasSize = 2048;
inline constexpr std::size_t kAtlasRowBytes = kAtlasSize * 4;

struct GlyphKey {
    std::size_t style = 0;        // text style index
    std::uint32_t face = 0;       // 0 = the style's own face, k = fallback face k - 1
    std::uint16_t glyph = 0;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const noexcept {
        std::uint64_t h = k.style * 0x9E3779B97F4A7C15ull;
        h ^= (static_cast<std::uint64_t>(k.face) << 16 | k.glyph) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

struct GlyphEntry {
    std::uint32_t state = 0;      // 0 = no image, 1 = in the atlas
    std::int32_t left = 0;        // device pixels from the pen to the image's left column
    std::int32_t top = 0;         // device pixels from the baseline up to the image's top row
    std::uint16_t atlas_x = 0, atlas_y = 0;
    std::uint16_t width = 0, height = 0;
};

struct AtlasPlace {
    std::uint32_t x = 0, y = 0;
    friend bool operator==(const AtlasPlace&, const AtlasPlace&) = default;
};

// Storage that comes zeroed from the system: a fresh 16 MB atlas costs no
// memory until glyphs are written into it (the first upload only reads it),
// where filling it with zeros would touch every page before the first frame.
// Not a vector: its construction and destruction walk the elements one by one
// (each a no-op), 16 million steps where the optimiser leaves the loops in.
class AtlasPixels {
public:
    AtlasPixels() = default;
    explicit AtlasPixels(std::size_t size) : bytes_(static_cast<std::uint8_t*>(std::calloc(size, 1))), size_(size) {
        if (!bytes_ && size != 0) throw std::bad_alloc();
    }
    std::uint8_t* data() noexcept { return bytes_.get(); }
    const std::uint8_t* data() const noexcept { return bytes_.get(); }
    std::size_t size() const noexcept { return size_; }
    std::uint8_t& operator[](std::size_t i) noexcept { return bytes_[i]; }
    std::uint8_t operator[](std::size_t i) const noexcept { return bytes_[i]; }
    void swap(AtlasPixels& other) noexcept {
        std::swap(bytes_, other.bytes_);
        std::swap(size_, other.size_);
    }

private:
    struct Free {
        void operator()(std::uint8_t* p) const noexcept { std::free(p); }
    };
    std::unique_ptr<std::uint8_t[], Free> bytes_;
    std::size_t size_ = 0;
};

struct GlyphAtlas {
    AtlasPixels pixels;   // R, G, B, A; rows top first
    std::uint32_t cursor_x = 4;
    std::uint32_t cursor_y = 0;
    std::uint32_t row_height = 4;
    std::uint32_t dirty_first_row = 0;
    std::uint32_t dirty_end_row = kAtlasSize;
    bool dirty = true;
    float glyph_scale = 1.0f;
    std::unordered_map<GlyphKey, GlyphEntry, GlyphKeyHash> cache;
    // Unique to this atlas's contents: a new atlas and every reset take a new
    // one, so what was laid out against the old contents can tell.
    std::uint64_t generation = 0;

    // The initial state: transparent but for the 2 x 2 white block, all dirty.
    GlyphAtlas();
};

// Empties the glyph cache and the image (keeping the white block); all rows dirty.
void reset_glyph_atlas(GlyphAtlas& atlas);

// A place for a w x h image, or none; starts a new row when the current one is
// full, and starts the whole atlas over when it is.
std::optional<AtlasPlace> place_glyph(GlyphAtlas& atlas, std::uint32_t w, std::uint32_t h);

// The atlas alpha of a rasteriser coverage value: a gamma of 0.8.
std::uint8_t coverage_to_alpha(std::uint8_t coverage);

// The glyph's place in the atlas, rasterising and placing it on a miss. The
// glyph id comes from the face that `face` names (see GlyphKey).
GlyphEntry lookup_glyph(FontSystem& fonts, std::size_t style, std::uint32_t face, std::uint16_t glyph);

}  // namespace vanto::ui
