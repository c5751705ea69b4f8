#pragma once
// The touch HUD of the touch layout: where its controls stand (the default
// ring of the action panel, moved and sized by the player's HUD layout),
// which control lies under a point, the joystick rules for the pointer the
// touch routing did not claim, the buttons' press and release, and the
// drawing. Touches on the joystick are the touch routing's (hud/touch_routing);
// these rules act on the pointer only, so a touch the routing gave the
// joystick never reaches them.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "hud/hud_panel.hpp"
#include "net/session.hpp"
#include "settings/options_file.hpp"
#include "skill/skill_aim.hpp"
#include "skill/skill_state.hpp"
#include "skill/skillui/state.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

// Touch button kinds.
inline constexpr std::int64_t kNoTouchButton = -1;
inline constexpr std::int64_t kSkillButton = 0;
inline constexpr std::int64_t kAttackButton = 1;
inline constexpr std::int64_t kTargetButton = 2;
inline constexpr std::int64_t kLootButton = 3;
inline constexpr std::int64_t kWalkRunButton = 4;
inline constexpr std::int64_t kRideButton = 5;
inline constexpr std::int64_t kPageButton = 6;
inline constexpr std::int64_t kForcePkButton = 7;

// The HUD layout panels of the controls.
inline constexpr std::uint32_t kJoystickPanel = 0;
inline constexpr std::uint32_t kAttackPanel = 9;
inline constexpr std::array<std::uint32_t, 10> kSkillButtonPanels{1, 2, 3, 4, 5, 6, 7, 8, 23, 24};
// The ring's buttons (loot, change target, walk / run, ride, skill page, force
// PK) and the HUD layout panels they are placed by.
inline constexpr std::array<std::uint32_t, 6> kRingButtonPanels{10, 11, 12, 13, 14, 22};
inline constexpr std::uint32_t kSkillPagePanel = 14;
// The HUD layout panel the change-target button is placed by.
inline constexpr std::uint32_t kChangeTargetPanel = 11;
// Its look: cell 8 of the flat button strip, no label.
inline constexpr std::uint32_t kChangeTargetIcon = 8;
inline constexpr std::uint32_t kFlatIconColour = 0xF2FFFFFFu;
inline constexpr std::uint32_t kFlatLabelColour = 0xFFF0F0F0u;
inline constexpr std::string_view kFlatButtonImage = "@hud-flat.png";

// The pointer's joystick numbers: grabbed within 1.5 R, driving past 0.2 R
// (the touch routing's are 1.6 R and 0.15).
inline constexpr float kPointerJoystickReach = 1.5f;
inline constexpr float kPointerDeadZone = 0.2f;
inline constexpr float kFloatingZoneReach = 1.6f;

struct TouchButtonEntry {
    std::int64_t kind = kNoTouchButton;  // -1 ends the list
    std::uint64_t index = 0;
    float x = 0, y = 0;
};

struct TouchHudLayout {
    std::array<TouchButtonEntry, 6> buttons{};
    std::array<float, 6> button_radius{};
    ui::UiPoint joystick;
    float joystick_radius = 0;
    ui::UiPoint attack;
    float attack_radius = 0;
    std::array<ui::UiPoint, 10> skills{};
    std::array<float, 10> skill_radius{};
    float scale = 0;
};

// The layout in effect: the editor's working copy while it runs, else the
// saved one (null: the defaults).
TouchHudLayout touch_hud_layout(const SkillUiState& ui, const settings::ClientOptions& options,
                                const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h);
// The game state's own: its saved layout and options.
TouchHudLayout touch_hud_layout(const SkillUiState& ui, const game::GameState& state, std::uint32_t w, std::uint32_t h);

// The square around the touch control of HUD element `element` as `layout`
// places it, which the layout editor selects and drags: the joystick (0), the
// skill buttons (1..8, 23, 24), "Attack" (9), the round buttons (10..13, 22)
// and, for the skill page (14), the span of its four dots. None for any other
// element, and for a button the ring leaves out.
std::optional<ui::UiRect> touch_hud_element_rect(const TouchHudLayout& layout, std::uint32_t element);

struct TouchHit {
    std::int64_t kind = kNoTouchButton;
    std::uint64_t index = 0;
    friend bool operator==(const TouchHit&, const TouchHit&) = default;
};
TouchHit touch_hud_hit_test(const TouchHudLayout& layout, float x, float y);

// The scale of the touch HUD on a w x h screen.
float touch_hud_scale(std::uint32_t w, std::uint32_t h);

// The aim cancel zone: centre and radius.
struct CancelZone {
    float x = 0, y = 0, r = 0;
    bool contains(float px, float py) const { return (px - x) * (px - x) + (py - y) * (py - y) <= r * r; }
};
CancelZone aim_cancel_zone(std::uint32_t w, std::uint32_t h);

// The floating joystick's zone and placement.
bool floating_joystick_zone_hit(const SkillUiState& ui, const game::GameState& state, float x, float y,
                                std::uint32_t w, std::uint32_t h);
// Not placed on a screen smaller than 2 x (R + 6) either way.
void place_floating_joystick(SkillUiState& ui, const game::GameState& state, float x, float y, std::uint32_t w,
                             std::uint32_t h);

// The joystick as the touch routing sees it (fixed ring, or the floating zone).
hud::RoundButton touch_joystick(const SkillUiState& ui, const game::GameState& state, std::uint32_t w, std::uint32_t h);

// What a held skill button's aim comes to: the actor it found (none: the
// ground), the slot's skill, the reach and the distance to the aimed point,
// whether the area holds an enemy, whether the character must walk in first,
// and the aimed point.
struct AimResult {
    bool found_actor = false;
    game::ActorRef actor;
    std::uint32_t skill_id = 0;
    float reach = 0;
    float distance = 0;
    bool area_holds_enemy = false;
    bool must_move_in = false;
    math::Vec3 point;
};
// The press as the skill aim sees it; none when the aim has nothing for the
// slot. `room` keeps the aim's lists from frame to frame.
std::optional<AimResult> resolve_touch_aim(const game::GameState& state, const TouchSkillPress& press,
                                           std::uint32_t w, std::uint32_t h, SkillAimState& room);
// The aim's input for a press (the drag in button radii, the current target
// preferred, cancel while over the cancel zone).
AimInput touch_aim_input(const game::GameState& state, const TouchSkillPress& press, std::uint32_t w, std::uint32_t h);

// The change-target button's circle: its place in the default ring, put on
// panel 11 of `layout` (none: where the ring puts it).
hud::RoundButton change_target_button(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h);

// The touch HUD's part of the skill bar's pass: the joystick rules for the
// pointer, the skill buttons' press, aim and release, the other buttons'
// release. True when the pointer is on the touch HUD. `room` (when given)
// keeps the aim preview's lists between frames.
bool touch_hud_input(SkillUiState& ui, game::GameState& state, SkillState& skills, net::NetSession& session,
                     const ui::FrameInput& input, std::uint32_t w, std::uint32_t h, SkillAimState* room = nullptr);

// One flat round button: icon cell `icon` of the ten-cell strip, 1.95 x size
// across (0.88 of that while pressed), tinted `icon_colour`. With a label the
// icon rises 0.26 x size and the label stands under it.
void draw_flat_hud_button(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t icon, float x, float y, float size,
                          std::string_view label, std::uint32_t icon_colour, std::uint32_t label_colour, bool pressed);

// The stick as the finger that holds it drives it: on a touch screen the
// touch routing, not the skill bar's pointer, owns the joystick's finger.
struct RoutedStick {
    bool held = false;
    std::array<float, 2> vector{};                   // in radii, x right, y down
    std::optional<std::array<float, 2>> centre;      // a floating stick's place under the finger
};

// The touch HUD on a w x h interface, placed by `layout` (the layout editor's
// copy while it runs, else the saved one); nothing on the desktop layout. A
// held `routed` stick is drawn where its finger holds it. `room` (when given)
// keeps the aim pad's preview lists between frames.
void draw_touch_hud(ui::UiDrawList& list, ui::FontCell& fonts, const SkillUiState& ui, const game::GameState& state,
                    const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h,
                    const RoutedStick* routed = nullptr, SkillAimState* room = nullptr);
// The same from a layout already computed; its button list ends at the first
// entry of kind -1.
void draw_touch_hud(ui::UiDrawList& list, ui::FontCell& fonts, const SkillUiState& ui, const game::GameState& state,
                    const TouchHudLayout& layout, std::uint32_t w, std::uint32_t h,
                    const RoutedStick* routed = nullptr, SkillAimState* room = nullptr);

}  // namespace vanto::skill
