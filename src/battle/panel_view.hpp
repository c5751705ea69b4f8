#pragma once
// What the battlefield match panels read for one frame: the game state, the
// battle records, the fonts, the interface controls and texts, the layout
// flags, the top-left overlays' bottom and the frame's instant. The panels
// draw only; they change no state.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "battle/battle_state.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/stack_text.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::battle {

struct PanelView {
    const game::GameState& game;
    const BattleState& battle;
    ui::FontCell& fonts;
    const ui::UiConfig* config = nullptr;
    const data::GameTextTable* texts = nullptr;
    bool touch = false;
    bool capturing = false;   // the interface holds the input (a modal, a text entry)
    ui::HudInput hud;         // the HUD's side input (the buff row, the pet)
    float overlay_bottom = 0; // the lowest edge of the top-left overlays
    Instant now{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The match panels' palette.
inline constexpr std::uint32_t kMatchPanelFill = 0xB8070708u;
inline constexpr std::uint32_t kMatchPanelTopLine = 0xFF961A1Au;
inline constexpr std::uint32_t kOwnGreen = 0xFFADFF2Fu;    // the own team's or school's border and name
inline constexpr std::uint32_t kBoxBorder = 0xFF3E4042u;
inline constexpr std::uint32_t kQuietGrey = 0xFF9A9C9Eu;
inline constexpr std::uint32_t kPanelTextWhite = 0xFFF0F0F0u;
inline constexpr std::uint32_t kAlertRed = 0xFFFF5040u;    // a clock under five minutes
inline constexpr std::uint32_t kWinnerGold = 0xFFECB04Au;
// Below this many seconds left the clock turns red.
inline constexpr float kLowClockSeconds = 300.0f;

// The panels' text sizes (points), one larger in the touch layout.
inline constexpr std::uint32_t kSmallText = 7;
inline constexpr std::uint32_t kMediumText = 8;
inline constexpr std::uint32_t kLargeText = 11;
inline std::uint32_t text_size(const PanelView& v, std::uint32_t size) { return v.touch ? size + 1 : size; }

// The top-left block's scale: pointer clamp(H / 820, 0.9, 1.2), touch clamp(H / 540, 0.85, 1.15).
float block_scale(const PanelView& v);
// The match panel's rectangle under the HUD's top-left block: the School Wars
// size while School Wars runs, the Capture the Flag size otherwise.
ui::HudBlockLayout match_panel_rect(const PanelView& v);
// Seconds of a monotonic clock (its start does not matter) for the blinks.
double blink_seconds(Instant now);
double seconds_since(Instant now, Instant then);

// A short text built without the heap.
template <std::size_t N>
using ShortText = ui::StackText<N>;
// The remaining-time clock: whole seconds (truncated, never below 0) as
// minutes ":" seconds, two digits each at least.
ShortText<24> remaining_clock(float seconds);

// A match panel's start: nothing while its battle flag is not 1, while the
// interface holds the input or without a block rectangle; else the dark
// ground and the red top line drawn, and the rectangle.
std::optional<ui::UiRect> open_match_panel(const PanelView& v, std::uint8_t in_battle, ui::UiDrawList& list);
// The battle's event banner, while it holds a text.
void draw_event_banner(const PanelView& v, const Banner& banner, ui::UiDrawList& list);

// A picture control with its texture, or none.
const ui::ControlCfg* picture(const PanelView& v, std::string_view id);
// Draws the control's picture over the rectangle; false when it has none.
bool draw_picture(const PanelView& v, ui::UiDrawList& list, std::string_view id, const ui::UiRect& rect);

}  // namespace vanto::battle
