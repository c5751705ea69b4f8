#pragma once
// The text engine of the interface: font faces, text styles, advances with
// fallback faces, measuring, the translation cache and the glyph atlas.
// Log target VantoClient::font.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/font_pixel_scale.hpp"
#include "ui/font_raster.hpp"
#include "ui/glyph_atlas.hpp"
#include "ui/string_hash.hpp"
#include "data/text.hpp"

namespace vanto::data {
struct GameTextTable;
}

namespace vanto::ui {

inline constexpr std::string_view kFontLog = "VantoClient::font";

struct GaspRange {
    std::uint16_t max_ppem = 0;
    std::uint16_t behaviour = 0;
    friend bool operator==(const GaspRange&, const GaspRange&) = default;
};

// One loaded TrueType or OpenType face (or the first font of a collection).
struct FontFace {
    std::shared_ptr<const std::vector<std::uint8_t>> data;               // the whole file
    std::vector<GaspRange> gasp;                                         // in file order
    std::map<std::uint8_t, std::vector<std::uint8_t>> device_widths;     // hdmx: pixel size -> widths
    std::uint64_t face_id = 0;
    std::uint32_t font_offset = 0;
    std::uint16_t units_per_em = 1;
    std::uint16_t ascent = 0;
    std::uint16_t descent = 0;   // positive
    std::uint16_t glyph_count = 0;
};

using FacePtr = std::shared_ptr<const FontFace>;

// Takes the bytes over; none when they are not a font.
std::optional<FontFace> load_font_face(std::vector<std::uint8_t> bytes);

inline constexpr std::uint32_t kStyleBold = 0x0001;
inline constexpr std::uint32_t kStyleShadow = 0x0004;
inline constexpr std::uint32_t kStyleThinOutline = 0x0008;
inline constexpr std::uint32_t kStyleOutline = 0x2000;
inline constexpr std::uint32_t kStyleThickOutline = 0x1000;
inline constexpr std::uint32_t kStandardStyleWord = 0x2029;

// Zooming interns a style per new point size; past this many styles it keeps
// the unzoomed style instead, so the list cannot grow without end.
inline constexpr std::size_t kMaxTextStyles = 1024;

struct TextStyle {
    std::string face_name;
    std::unordered_map<std::uint32_t, std::int32_t> advances;
    unsigned slot = 0;
    std::uint32_t point_size = 0;
    std::uint32_t style_word = 0;
    std::int32_t ascent = 0;
    std::int32_t line_height = 0;
    std::uint16_t pixel_size = 0;
    bool anti_aliased = false;
};

struct TextSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

// A translation, shared so a caller may keep it after the cache is emptied.
using SharedText = std::shared_ptr<const std::string>;

inline constexpr std::size_t kTranslationCacheLimit = 20000;

class FontSystem {
public:
    // Slots 0..3 as loaded; they also become the default faces (font style 0).
    explicit FontSystem(std::array<FacePtr, 4> faces = {});

    std::vector<TextStyle> styles;
    std::array<FacePtr, 4> faces;
    std::array<FacePtr, 4> default_faces;
    std::uint8_t font_style = 0;
    std::vector<FacePtr> fallback_faces;
    bool fallback_fonts_loaded = false;
    std::unordered_map<std::uint32_t, std::uint32_t> fallback_choice;
    std::unique_ptr<RasterContext> raster;
    GlyphAtlas atlas;
    std::unordered_map<std::string, SharedText, StringHash, std::equal_to<>> translations;
    std::uint32_t translation_generation = 0xFFFFFFFF;

    const TextStyle& style(std::size_t index) const;  // a bad index ends the program
    TextStyle& style(std::size_t index);
};

// The single-holder cell the font system lives in. A second hold while one is
// active is a broken invariant.
class FontCell {
public:
    explicit FontCell(FontSystem fonts) : fonts_(std::move(fonts)) {}

    class Hold {
    public:
        explicit Hold(FontCell& cell) : cell_(&cell) {}
        Hold(Hold&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        Hold& operator=(Hold&&) = delete;
        ~Hold() { if (cell_) cell_->held_ = false; }
        FontSystem& operator*() const { return cell_->fonts_; }
        FontSystem* operator->() const { return &cell_->fonts_; }

    private:
        FontCell* cell_;
    };

    Hold hold();
    bool held() const { return held_; }

private:
    FontSystem fonts_;
    bool held_ = false;
};

// The interface font: the family's file name (lower-cased, ".ttf") in the usual
// places, VANTO_FONT first.
std::optional<std::filesystem::path> find_system_fonts(const std::filesystem::path& client_root,
                                                       std::string_view family);
// The interface-scale update's handle on the glyph scale; each call holds the
// font system for its length.
class FontCellPixelScale final : public FontPixelScale {
public:
    explicit FontCellPixelScale(FontCell& cell) : cell_(cell) {}
    float pixel_scale() const override;
    void set_pixel_scale(float scale) override;

private:
    FontCell& cell_;
};

// A new font system with the interface font in slot 0 and the reference fonts of
// the Windows fonts folder in slots 1 to 3.
FontSystem load_ui_fonts(const std::optional<std::filesystem::path>& interface_font);

// Switches to font style 0..3 (above 3 counts as 3); true when it changed.
bool set_font_style(FontSystem& fonts, std::uint8_t style);
std::size_t get_text_style(FontSystem& fonts, std::string_view face_name, std::uint32_t point_size,
                           std::uint32_t style_word);
// Clamped to 1..4; a change of 0.0001 or more resets the glyph atlas.
void set_glyph_scale(FontSystem& fonts, float scale);
// Scales the commands a window drew at a zoom factor, holding the font system.
void rescale_text_styles(FontCell& fonts, std::span<UiDrawCmd> commands, float factor);

// Advances, fallback faces, measuring.
std::int32_t glyph_advance(FontSystem& fonts, std::size_t style, std::uint32_t c);
std::uint32_t choose_fallback_face(FontSystem& fonts, std::size_t style, std::uint32_t c);
TextSize measure_text(FontSystem& fonts, std::size_t style, std::string_view text);
TextSize measure_ui_text(FontSystem& fonts, std::size_t style, std::string_view text);

// Translation through the cache; null when the text has no translation.
SharedText translate_ui_text(FontSystem& fonts, std::string_view text);
inline constexpr std::string_view kUntranslatedMark = "\xE2\x81\xA3";
std::string mark_untranslated(std::string_view text);
// The same, held in place as a draw command's text.
DrawString marked_draw_text(std::string_view text);

// All of the key's strings joined by one space; a missing key gives what
// get_game_text gives for index 0 (a warning and an empty text).
std::string lookup_window_text(const data::GameTextTable& table, std::string_view key);

using data::next_code_point;

}  // namespace vanto::ui
