#pragma once
// The world map's drawing pieces on the interface draw list: the labelled pill
// button of its tabs and lists, one mark of the map with its label, and the
// row measuring of its legend.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontCell;

// Mark colours that pick an icon control of the interface configuration.
inline constexpr std::uint32_t kMarkGate = 0xFFF4A54F;
inline constexpr std::uint32_t kMarkNpc = 0xFF73C7F2;
inline constexpr std::uint32_t kMarkLowMonster = 0xFFAFB4BB;
inline constexpr std::uint32_t kMarkMonster = 0xFFF87C65;
inline constexpr std::uint32_t kMarkOwn = 0xFFFFED83;
inline constexpr std::uint32_t kMarkEdge = 0xEE121619;
inline constexpr std::uint32_t kMarkLabelBack = 0xCF14191B;
inline constexpr std::uint32_t kMarkLabelSize = 8;
inline constexpr std::uint32_t kPillLabelSize = 10;

// The icon control a mark colour names; none for other colours.
std::optional<std::string_view> map_mark_icon_control(std::uint32_t colour);

// A rounded button with a 10-point label, highlighted when selected.
void draw_pill_button(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label, bool selected);

// What a map mark reads: the configuration for its icon, the text engine for its label.
struct MapMarkContext {
    const UiConfig& config;
    FontCell& fonts;
};

// One mark at (x, y) with radius r: the colour's icon, or a bordered square
// (r <= 3) or two discs without one; r <= 0 draws only the label. A label is
// kept inside the view and skipped when its box meets one placed earlier in
// `placed` (both widened 2 px right and 1 px down); a drawn label adds its box.
void draw_map_monster_icons(UiDrawList& list, const MapMarkContext& client, float x, float y, std::uint32_t colour,
                            float radius, std::optional<std::string_view> label, std::vector<UiRect>& placed,
                            const UiRect& view);

// One row of the map's legend: chips of their own widths and an optional label
// in two wordings.
struct MapRow {
    std::vector<float> chip_widths;
    std::optional<std::string> label;
    std::optional<std::string> short_label;
};
// Widths of the rows: chips + 2 px between chips + the chosen label's width + 4.
std::vector<float> measure_map_rows(std::span<const MapRow> rows, FontCell& fonts, std::size_t style,
                                    bool short_labels);

}  // namespace vanto::ui
