#pragma once
// Self-contained pieces of the game screen: the titled panel of the battlefield
// windows, the fading alarm banner, the level-up banner, the duel display, the
// parts of the admin message's line box and the GM tool's text fields. Each
// appends to the frame's draw list from its arguments; what they read of the
// game arrives as the small records below, filled by the game's owners.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontCell;

inline constexpr float kBannerLifetime = 4.0f;
inline constexpr std::uint32_t kPanelTitleColour = 0xFFD5B479u;

void draw_titled_panel(FontCell& fonts, std::uint32_t point_size, UiDrawList& list, const UiRect& rect,
                       std::string_view title);

// Where banners go: below the top-left overlays (hud_overlay_bottom).
struct BannerPlace {
    bool touch = false;
    float overlay_bottom = 0.0f;
};
// A centred banner living four seconds, fading out during the last one.
void draw_fading_banner(const BannerPlace& place, FontCell& fonts, std::uint32_t w, std::uint32_t h,
                        UiDrawList& list, std::string_view text, std::uint32_t rgb, float elapsed,
                        std::uint32_t point_size);

// The level-up flag (the game tick clears it) and what the banner shows.
struct LevelUpState {
    bool shown = false;
    float elapsed = 0.0f;  // seconds since the level-up
    std::uint32_t level = 0;
    std::uint16_t stat_points = 0;
    std::uint32_t skill_points = 0;
};
void draw_level_up_banner(UiDrawList& list, const LevelUpState& state, FontCell& fonts, std::uint32_t w,
                          std::uint32_t h);

// The image shown when a duel starts or ends ("CONFT_WIN" ...).
struct DuelImage {
    std::string control;
    float shown = 0.0f;     // seconds it has been shown
    float duration = 0.0f;  // seconds it lasts
};
struct DuelBoundary {
    std::array<float, 3> centre{};
    float radius = 0.0f;
};
struct DuelState {
    bool running = false;
    std::string opponent{};
    float time_limit = 0.0f;  // seconds
    float elapsed = 0.0f;     // seconds the duel has run
    float countdown = 0.0f;   // seconds before it starts
    std::optional<DuelBoundary> boundary{};
};
struct DuelHudState {
    std::optional<DuelImage> image;
    std::optional<DuelState> duel;
    std::array<float, 3> player{};
};
// The banner text of a duel ("DUEL  ·  Starts in 3" ...).
std::string duel_banner_text(const DuelState& duel);
void append_duel_banner_text(DrawString& out, const DuelState& duel);
void draw_duel_hud(UiDrawList& list, const DuelHudState& state, const UiConfig& config, FontCell& fonts,
                   std::uint32_t w, std::uint32_t h);

// The admin message's line box: its nine parts are controls of the interface
// configuration; a missing body still darkens the box.
inline constexpr std::string_view kLineBoxParts[] = {"BODY",    "LEFT",     "RIGHT",      "TOP",        "BOTTOM",
                                                     "LEFTTOP", "RIGHTTOP", "LEFTBOTTOM", "RIGHTBOTTOM"};
struct LineBoxContext {
    const UiConfig& config;
    UiDrawList& list;
    std::uint32_t colour = 0xFFFFFFFFu;
    float fade = 1.0f;  // 0..1
};
std::string line_box_control_id(std::string_view part);
void draw_line_box_part(const LineBoxContext& box, std::string_view part, const UiRect& rect);
// Each line as it is when it fits, else its wrapped lines.
std::vector<std::string> wrapped_message_lines(const std::vector<std::string>& lines, FontCell& fonts,
                                               std::size_t style, float max_width);

// The GM window's three item-summon fields: 0 search, 1 quantity, 2 password.
inline constexpr std::size_t kGmFieldCount = 3;
struct GmFieldContext {
    bool editing = false;
    std::size_t focused = 0;
    std::string_view edit_buffer;  // the live text of the focused field
    std::array<std::string, kGmFieldCount> stored;
};
void draw_gm_text_field(const GmFieldContext& gm, UiDrawList& list, FontCell& fonts, const UiRect& rect,
                        std::size_t field, std::string_view placeholder, bool masked);

// The two counts of a ranking row as one centred line: the first count and a
// space in pale green, ": " in sky blue, the second count and a space in red.
void draw_rank_counts(FontCell& fonts, std::uint32_t point_size, UiDrawList& list, const UiRect& rect,
                      std::uint16_t first, std::uint16_t second);
// A club death match row at `row_top`, one row high: the rank number and the
// name, white and centred in their columns, then "K:" kills and "D:" deaths in
// the score column.
struct CdmRowColumns {
    UiRect rank, name, score;
    float row_height = 0;
};
void draw_cdm_rank_row(const CdmRowColumns& columns, FontCell& fonts, std::uint32_t point_size, UiDrawList& list,
                       float row_top, std::string_view name, std::uint16_t rank, std::uint16_t kills,
                       std::uint16_t deaths);

}  // namespace vanto::ui
