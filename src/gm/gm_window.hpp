#pragma once
// The GM tool window: the small GM button under the HUD's button stack, the
// modal window (panel, title, tabs, close icon, content) with its input step
// and scrolling, and the two GM indicators drawn with it, the warning banner
// and the item password lock's countdown. Immediate mode: the drawing is
// rebuilt from the state every frame and the input step changes the state.
#include <cstdint>
#include <optional>
#include <string_view>

#include "gm/gm.hpp"
#include "gm/gm_request.hpp"
#include "gm/gm_summon.hpp"
#include "platform/clock.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::hud {
struct HudView;
}
namespace vanto::ui {
class InputGate;
struct EditState;
class FontCell;
}

namespace vanto::gm {

// The window's rectangles on a W x H screen (the drawing and the input step
// use the same numbers).
struct GmWindowLayout {
    ui::UiRect panel;
    ui::UiRect content;
    ui::UiRect close_area;
    ui::UiRect close_icon;
    ui::UiRect second_tab;
    ui::UiRect item_tab;
    float row_height = 34;
    int columns = 2;
};
GmWindowLayout gm_window_layout(float width, float height, bool touch);

// Where the GM button is: none below level 20, while any window, modal or
// text entry takes the input (the open GM window too) and while the chat
// input line is open.
std::optional<ui::UiRect> gm_button_rect(const game::GameState& state, const hud::HudView& view,
                                         const ui::InputGate& gate, std::uint32_t user_level, std::uint32_t width,
                                         std::uint32_t height);

// What the window's clicks do outside itself, answered by its owner.
class GmWindowActions {
public:
    virtual ~GmWindowActions() = default;
    // A command that runs at once (the window stays open).
    virtual void run_command(std::string_view command) = 0;
    // A command's beginning left in the chat line for the GM to finish.
    virtual void chat_line(std::string_view text) = 0;
    // One item summon request, which carries the item password.
    virtual void send_summon(const GmBytes& request) = 0;
};

// What one frame lends the window.
struct GmWindowFrame {
    game::GameState& state;
    GmWindowState& window;
    GmSummonState& summon;
    ui::EditState* entry = nullptr;  // the shared text entry (none: no typing)
    std::uint32_t user_level = 0;
    bool touch = false;
    float width = 0;
    float height = 0;
    platform::SteadyClock::time_point now{};
};

// The input step: true when it consumed the frame's input.
bool gm_window_input(const GmWindowFrame& f, const ui::FrameInput& input, std::optional<ui::UiRect> button,
                     GmWindowActions& actions);
// Closes the window: the focused field committed, the focus dropped, the
// typing ended and the item password wiped.
void close_gm_window(const GmWindowFrame& f);

// The GM button (window closed) or the open window, then the warning banner
// and the countdown.
void draw_gm_window(ui::UiDrawList& list, ui::FontCell& fonts, const GmWindowFrame& f,
                    std::optional<ui::UiRect> button);

}  // namespace vanto::gm
