#pragma once
// The geometry every HUD piece asks for its place: the default rectangles of
// the eight movable panels (elements 25..32), the placed rectangle a saved or
// edited layout gives them, the moving of a panel's draw commands and of the
// frame input between its default and its placed position, the status-panel
// frame, the voice-chat group and the right-hand column's buttons.
//
// Nothing is cached: every answer is worked out from the HUD view, the screen
// size and the active layout when it is asked for, and nothing allocates
// except draw_hud_panel's new text styles.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "hud/hud_panel.hpp"
#include "settings/options_file.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/input_gate.hpp"

namespace vanto::ui {
class FontSystem;
}

namespace vanto::hud {

// HUD element numbers this file places.
inline constexpr std::uint32_t kStatusElement = 25;
inline constexpr std::uint32_t kChatElement = 26;
inline constexpr std::uint32_t kMiniMapElement = 27;
inline constexpr std::uint32_t kQuestTrackerElement = 28;
inline constexpr std::uint32_t kPartyElement = 29;
inline constexpr std::uint32_t kTargetElement = 30;
inline constexpr std::uint32_t kKillFeedElement = 31;
inline constexpr std::uint32_t kVoiceElement = 32;
inline constexpr std::uint32_t kMenuElement = 21;

// The status panel covers x 42..264, y 0..71 of its design frame.
inline constexpr float kStatusDesignLeft = 42.0f;
inline constexpr float kStatusDesignRight = 264.0f;
inline constexpr float kStatusDesignHeight = 71.0f;
// A moved panel's text takes a new size only past this change of scale, and
// never below the smallest size.
inline constexpr float kTextRescaleThreshold = 0.01f;
inline constexpr std::uint32_t kSmallestPanelText = 6;
// Workshop mode while the workshop is closed.
inline constexpr std::uint8_t kWorkshopClosed = 255;

// The party display's origin and scale, and the built-in rectangle of its
// first member slot.
struct PartyDisplayPlace {
    float x = 0, y = 0, scale = 1;
    ui::UiRect slot;
};

// The icon grid's scale and columns come with its owner; until then one
// column at scale 1 over the status panel.
struct BuffIconArea {
    ui::UiRect panel;
    float scale = 1;
    std::uint32_t columns = 1;
};

// The minimap as the HUD's other pieces place themselves by it.
struct MinimapSide {
    bool present = false;      // the map has a picture
    bool collapsed = false;    // the MiniMapSmall option
    bool window_open = false;  // the world map window covers the screen
};

struct RequestCardLayout;  // hud/game_overlay.hpp

// The requests that wait for the player's answer: their count and whether
// their box is folded.
struct WaitingRequests {
    std::uint32_t count = 0;
    bool folded = false;
};

// Defaults owned by later pieces, registered by their owners. A missing one
// makes its element absent.
// The battlefield's news for the HUD blocks: the two notify flags (the
// notify block's two kinds) and Capture the Flag's state with its two counters.
struct BattlefieldNotify {
    bool war_notice = false;
    bool war_registration = false;
    std::uint8_t capture_flag_state = 0;
    std::uint16_t first_counter = 0;
    std::uint16_t second_counter = 0;
};

struct HudProviders {
    std::function<std::optional<ui::UiRect>()> chat_input_rect;
    std::function<std::optional<RoundButton>()> chat_button_anchor;
    std::function<std::optional<PartyDisplayPlace>()> party_display;
    std::function<std::optional<ui::UiRect>()> target_panel_rect;
    std::function<std::optional<ui::UiRect>()> gm_button_rect;
    // The number of icons under the status panel (skill effects, status
    // entries and the premium badge); 0 while the icon owners are not built.
    std::function<std::uint32_t()> buff_icon_count;
    // The grid's panel, scale and columns for a screen size (none: one
    // column at scale 1 over the status panel).
    std::function<std::optional<BuffIconArea>(std::uint32_t w, std::uint32_t h)> buff_icon_area;
    // The workshop's mode (its owner; none: the workshop is closed).
    std::function<std::uint8_t()> workshop_mode;
    // The quest tracker's rectangle (none: no tracker), which the kill feed keeps clear of.
    std::function<std::optional<ui::UiRect>()> quest_tracker_rect;
    // The automatic potion's round button, which the clock keeps clear of.
    std::function<std::optional<RoundButton>()> auto_potion_button;
    // The touch layout's quick-chat button (none: no button).
    std::function<std::optional<RoundButton>()> quick_chat_button;
    // The minimap block, which the menu button, the target panel and the kill
    // feed stand beside (none: no minimap).
    std::function<MinimapSide()> minimap;
    // The request box's owner: what waits (none: nothing waits, no cards).
    std::function<WaitingRequests()> waiting_requests;
    // The request cards' place for a screen size, for what waits now (the
    // target panel's owner: the cards sit under it); none while nothing waits.
    std::function<std::optional<RequestCardLayout>(std::uint32_t w, std::uint32_t h)> request_cards;
    // Where a touch-layout element stands with a layout (the layout editor's
    // copy while it runs), one answer per element, each filled by the
    // element's owner: the skill bar its controls and the menu button, the
    // quick slots their squares. An empty one: the owner gives no place.
    using ElementRect =
        std::function<std::optional<ui::UiRect>(const settings::HudLayout& layout, std::uint32_t w, std::uint32_t h)>;
    std::array<ElementRect, kHudElements> element_rect;
    // A window of a feature takes typed text (its owner answers; none: no such window).
    std::function<bool()> text_entry;
    // The voice menu's panel in the voice group's default place while it is
    // open (the voice feature; none: closed), which the group's extent covers.
    std::function<std::optional<ui::UiRect>(std::uint32_t w, std::uint32_t h)> voice_menu_rect;
    // The battlefield's notify flags and Capture the Flag state (the battle
    // feature; none: no flag is set).
    std::function<BattlefieldNotify()> battlefield_notify;
    // The battlefield notify button was drawn this frame (the battle feature;
    // none: no button).
    std::function<bool()> battlefield_button_shown;
};

// What the HUD geometry reads of the game state.
struct HudView {
    bool touch_layout = false;
    const settings::HudLayout* saved = nullptr;    // none: every row unplaced
    const settings::HudLayout* editing = nullptr;  // the layout editor's working copy while it is open
    bool own_dead = false;
    std::uint8_t workshop_mode = kWorkshopClosed;
    bool chat_window_open = false;
    bool world_map_open = false;
    ui::HudInput side{};                  // minimap present, pet state, target ...
    const ui::InputGate* gate = nullptr;  // the capture question of the party-finder button
    const HudProviders* providers = nullptr;
};

// The view's minimap block values, with what the minimap's owner answers.
ui::HudInput side_input(const HudView& view);
// The world map window is open (the view's flag or the minimap's owner).
bool world_map_open(const HudView& view);

// The layout the HUD follows: the editor's copy while it is open, else the saved one.
const settings::HudLayout* active_layout(const HudView& view);
// The row of an element in the active layout (the pointer row of a panel on
// the pointer layout); none without a layout.
const settings::ElementPlacement* hud_row(const HudView& view, std::uint32_t element);

std::optional<ui::UiRect> default_hud_element_rect(const HudView& view, std::uint32_t element, std::uint32_t w,
                                                   std::uint32_t h);

struct HudPanelPlacement {
    std::uint32_t present = 0;
    ui::UiRect default_rect;
    ui::UiRect placed;
};
// Present only for a panel the player moved.
HudPanelPlacement hud_panel_rect(const HudView& view, std::uint32_t element, std::uint32_t w, std::uint32_t h);

// Moves a panel's own list, drawn at its default rectangle, to its placed one.
void draw_hud_panel(ui::UiDrawList& list, const HudView& view, ui::FontSystem& fonts, std::uint32_t element,
                    std::uint32_t w, std::uint32_t h);
// A rectangle of the panel's default place where the player put the panel
// (unchanged for a panel that was not moved).
ui::UiRect map_rect_to_hud_panel(const HudView& view, std::uint32_t element, std::uint32_t w, std::uint32_t h,
                                 const ui::UiRect& r);
// The input in the panel's default coordinates.
ui::FrameInput map_input_to_hud_panel(const HudView& view, std::uint32_t element, std::uint32_t w, std::uint32_t h,
                                      const ui::FrameInput& input);

struct StatusPanelFrame {
    float s = 1, ox = 0, oy = 0;
};
StatusPanelFrame status_panel_frame(const HudView& view, std::uint32_t w, std::uint32_t h);

struct HudTopLayout {
    ui::UiRect microphone, speaker, channel;
    float corner = 0;
    std::uint8_t valid = 1;
};
HudTopLayout compute_hud_top_layout(const HudView& view, std::uint32_t w, std::uint32_t h);

struct BuffIconLayout {
    ui::UiRect rect;
    std::uint32_t rows = 0;
    std::uint32_t last_row = 0;
};
BuffIconLayout layout_buff_icons(const HudView& view, std::uint32_t w, std::uint32_t h);

ui::UiRect menu_button_rect(const HudView& view, std::uint32_t w, std::uint32_t h);
std::optional<ui::UiRect> hud_button_stack_rect(const HudView& view, std::uint32_t w, std::uint32_t h);
std::optional<ui::UiRect> party_finder_button_rect(const HudView& view, std::uint32_t w, std::uint32_t h);

// Rounds to the nearest whole number (halves away from zero), saturating; NaN gives 0.
std::int32_t round_to_i32(double v);

}  // namespace vanto::hud
