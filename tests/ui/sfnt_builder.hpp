#pragma once
// Builds small TrueType fonts byte by byte, so the face reader and the
// rasteriser can be tested on exactly the tables a case needs.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vanto::test {

struct SfntSpec {
    std::uint16_t units_per_em = 1000;
    // Advance of each glyph in design units; glyph 0 is .notdef.
    std::vector<std::uint16_t> advances{500, 600};
    // Character -> glyph id (BMP only).
    std::map<std::uint32_t, std::uint16_t> cmap{{'A', 1}};
    bool symbol_cmap = false;            // encoding (3,0) instead of (3,1)
    // Glyphs drawn as a filled box of design units (xMin, yMin, xMax, yMax).
    std::map<std::uint16_t, std::array<std::int16_t, 4>> boxes;
    std::int16_t hhea_ascender = 800;
    std::int16_t hhea_descender = -200;
    std::optional<std::size_t> os2_length = 78;  // none: no OS/2 table
    std::uint16_t win_ascent = 900;
    std::uint16_t win_descent = 300;
    // hdmx records: pixel size -> widths per glyph (the glyph count is taken from advances).
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> hdmx;
    std::optional<std::vector<std::pair<std::uint16_t, std::uint16_t>>> gasp;
    bool with_head = true;
    std::optional<std::uint16_t> head_upem_override;  // written as is (0 allowed)
    // Extra raw tables by tag.
    std::map<std::string, std::vector<std::uint8_t>> extra;
};

// The font file; `base` is where its table directory will lie in the final file.
std::vector<std::uint8_t> build_sfnt(const SfntSpec& spec, std::uint32_t base = 0);
// A collection ("ttcf") of the given fonts.
std::vector<std::uint8_t> build_ttc(const std::vector<SfntSpec>& fonts);

}  // namespace vanto::test
