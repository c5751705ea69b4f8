#pragma once
// The automatic hunt's HUD pieces on the pointer layout: the AUTO button
// (hold it or right-click it to start and stop the hunt), the strip that
// tells what the hunt does with its time and kills while it runs, with its
// stop button, and the hunt area's ring on the ground.
#include <cstdint>
#include <optional>
#include <string_view>

#include "settings/options_file.hpp"
#include "net/session.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/input_gate.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::automation {

struct HuntDrawScratch;

// A press on AUTO held this long switches the hunt instead of opening the window.
inline constexpr float kAutoHoldSeconds = 0.5f;
// The button's press state: a press that began on AUTO, one that began
// elsewhere, none.
inline constexpr std::uint32_t kPressOnAuto = 0;
inline constexpr std::uint32_t kPressElsewhere = 1;
inline constexpr std::uint32_t kPressNone = 2;
inline constexpr float kStripWidth = 248;
inline constexpr float kStripHeight = 42;
inline constexpr float kStripButton = 34;

struct HuntButtons {
    ui::UiRect auto_button;
    ui::UiRect pk_button;
};
HuntButtons auto_hunt_buttons(std::uint32_t w);

struct HuntStrip {
    ui::UiRect strip, settings, stop;
};
// The strip under the top bar. With a target chosen (its panel given) it
// goes 8 below the lower of the target panel's bottom and the party
// display's lowest row bottom (0: no row) plus 8, so it covers neither.
HuntStrip auto_hunt_button_rects(std::uint32_t w, std::uint32_t h, const std::optional<ui::UiRect>& target_panel,
                                 float party_bottom = 0);
// The touch layout's strip: scaled by the screen height, at the party
// display's top without a target.
HuntStrip touch_hunt_strip(std::uint32_t w, std::uint32_t h, const std::optional<ui::UiRect>& target_panel,
                           std::optional<float> party_top, float party_bottom = 0);

struct HuntView {
    const ui::InputGate* gate = nullptr;
    std::optional<ui::UiRect> target_panel;
    bool touch = false;
    std::size_t tray_page = 0;  // the skill bar's page, which Auto Make reads first
    const settings::HudLayout* layout = nullptr;  // the touch layout's placed buttons
    std::optional<float> party_top;               // the touch strip's top without a target
    float party_bottom = 0;                       // the party display's lowest row (0: none)
    net::NetSession* session = nullptr;           // the stance button's request
    bool pk_held = false;                         // Z held for PK this frame (the frame's)
    // The player's own PK switch, the panels' (none: the button shows it off
    // and flips nothing). It only changes what the interface shows; the
    // server decides every fight.
    bool* pk_mode = nullptr;
    HuntDrawScratch* scratch = nullptr;  // the settings window's, its owner's
};

// The touch layout's round AUTO and stance buttons (HUD elements 33 and 34
// on the action dock, as the layout places them). A touch counts within a
// share of the radius.
struct RoundPlace {
    float cx = 0, cy = 0, r = 0;
};
inline constexpr float kAutoTouchReach = 1.25f;
inline constexpr float kStanceTouchReach = 1.1f;
RoundPlace auto_button_circle(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h);
RoundPlace stance_button_circle(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h);

inline constexpr std::string_view kPkTooltip = "Click: PK mode on / off    Hold Z: PK while held";

// The settings window and its radius popup while open (they take every
// input), the AUTO and PK buttons and the strip; true when the pointer input was theirs.
bool handle_auto_hunt_input(game::GameState& state, const HuntView& view, const ui::FrameInput& in, std::uint32_t w,
                            std::uint32_t h);
// The buttons and the strip, and the settings window while it is open; only
// the radius popup while that is up.
void draw_auto_hunt_panel(const game::GameState& state, const HuntView& view, ui::FontCell* fonts,
                          const ui::FrameInput& in, ui::UiDrawList& list, std::uint32_t w, std::uint32_t h);
// The hunt area on the ground while the hunt runs and stays in its area.
void draw_hunt_radius_ring(const game::GameState& state, ui::UiDrawList& list, std::uint32_t w, std::uint32_t h);

}  // namespace vanto::automation
