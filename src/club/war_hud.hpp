#pragma once
// The club war HUD: one timer row per running contest under the minimap
// block, the certify gauge while the own club certifies a region, and the
// club war and club death match ranking panels at the right edge. It reads
// the war state and changes nothing; the panels' places also serve the
// title taps and the touch hit table.
#include <cstdint>

#include "club/war_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::club {

inline constexpr int kWarPanelList = 0;       // the panel with its list
inline constexpr int kWarPanelCollapsed = 1;  // touch layout: the title alone
inline constexpr int kWarPanelNone = 2;

struct WarPanelRect {
    ui::UiRect title;
    ui::UiRect list;
    float row_height = 0;
    std::uint32_t text_size = 0;
    bool touch = false;
    int mode = kWarPanelNone;
};

// The club war ranking panel: none unless its ranking is ready, the war runs
// and the own character lives.
WarPanelRect cw_panel_rect(const game::GameState& state, const ClubWarState& war, std::uint32_t width,
                           std::uint32_t height);
// The club death match ranking panel, stacked under the club war panel when
// that one shows.
WarPanelRect club_war_panel_rect(const game::GameState& state, const ClubWarState& war, std::uint32_t width,
                                 std::uint32_t height);

// What the HUD is lent for one frame.
struct WarHudView {
    const game::GameState& state;
    const ClubWarState& war;
    ui::FontCell& fonts;
    const data::GameTextTable* texts = nullptr;  // none: the fallback texts
    bool capturing = false;                      // the interface captures the input
    std::uint8_t workshop_mode = 0xFF;           // 0xFF: the workshop is closed
    ui::SidePanelLayout side;                    // the minimap block
};

ui::UiDrawList draw_club_war_hud(const WarHudView& view, std::uint32_t width, std::uint32_t height);
// The same commands appended to the frame's list: no heap call of the HUD's
// own (texts are drawn in place) beyond the list's growth.
void draw_club_war_hud(const WarHudView& view, std::uint32_t width, std::uint32_t height, ui::UiDrawList& out);

}  // namespace vanto::club
