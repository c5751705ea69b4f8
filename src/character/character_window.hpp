#pragma once
// The own character window: who the character is with its turnable preview
// and 21 worn items, the detail panel of a worn item, the free attribute
// points with their green preview, the stat page and the badge choice. The
// bag windows call its drawing and its input step every frame; both compute
// the same layout from the same inputs, so a click lands on what was drawn.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "character/char_logic.hpp"
#include "character/equip_slots.hpp"
#include "inven/inven.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::character {

inline constexpr std::uint8_t kRepeatArmed = 0;
inline constexpr std::uint8_t kRepeatRunning = 1;
inline constexpr std::uint8_t kRepeatIdle = 2;
inline constexpr std::uint8_t kDragScroll = 0;
inline constexpr std::uint8_t kDragTurn = 1;
inline constexpr std::uint8_t kDragNone = 2;
inline constexpr std::size_t kSheetScroll = 0, kAttributeScroll = 1, kDetailScroll = 2;

inline constexpr float kDragThreshold = 8.0f;      // |dx| + |dy| above it makes a drag
inline constexpr float kPreviewTurnPerPixel = 0.012f;
inline constexpr float kWheelStep = 32.0f;
inline constexpr float kRepeatFirst = 0.35f;
inline constexpr float kRepeatNext = 0.05f;
inline constexpr float kNoticeShown = 5.0f;        // seconds a notice stays in the strip
inline constexpr float kBadgeCooldown = 5.0f;
inline constexpr float kSheetHeight = 500.0f;
inline constexpr std::uint32_t kNoBadge = 0xFFFFFFFFu;
inline constexpr std::uint32_t kBadgeRequestCode = 1682;  // 4574 in the game family
inline constexpr std::size_t kKeypadDigits = 9;

// The window's part of the stage, kept while the stage lives (scroll offsets,
// preview turn and close view last across openings).
struct CharacterWindowState {
    std::optional<std::uint64_t> badge_page;     // none: the badge list is closed
    std::optional<std::uint64_t> selected_slot;  // the worn slot whose detail panel is open
    std::uint64_t keypad_attribute = 0;
    std::optional<std::string> keypad_digits;    // none: the keypad is closed
    std::uint64_t repeat_attribute = 0;
    std::int32_t repeat_step = 0;
    float repeat_timer = 0;
    std::uint8_t repeat_state = kRepeatIdle;
    std::uint8_t repeat_fired = 0;  // the held button stepped during this press
    std::uint64_t drag_target = 0;
    float drag_x = 0, drag_y = 0;
    float drag_offset = 0;
    std::uint8_t drag_kind = kDragNone;
    std::uint8_t dragged = 0;
    std::uint32_t settled_seen = 0;  // the spendings' end count the pending points were last kept against
    StatPoints pending{};
    float preview_turn = 0;
    std::array<float, 3> scroll{};
    float detail_tooltip_height = 0;
    std::uint8_t close_view = 0;
    bool attributes_tab = false;  // the narrow layout's tab: Equipment or Attributes
};

// The frame's geometry in logical pixels (W, H the window's, S the bag's
// width beside it).
struct CharacterLayout {
    float W = 0, H = 0, S = 0, avail = 0;
    bool wide = false, compact = false;
    float PW = 0, m = 0, hh = 0, X0 = 0, R = 0, cl = 0, cw = 0, LW = 0, RL = 0, RW = 0;
    float CT = 0, CH = 0, CB = 0, needH = 0;
};
CharacterLayout character_layout(float W, float H, float S);
// The selected slot while it still holds an item.
const net::ItemRecord* selected_item(const game::GameState& state, const CharacterWindowState& cw);
ui::UiRect close_button_rect(const CharacterLayout& L);
ui::UiRect bag_button_rect(const CharacterLayout& L);
// The touch layout's logical scale: min(max(H / 400, 1), 1.18); 1 elsewhere.
float character_zoom(bool touch, float height);

// The sheet's virtual rectangle {cl, cl + LW, y', E} with y' = CT - offset.
ui::UiRect sheet_rect(const CharacterLayout& L, float offset);
ui::UiRect sheet_pane_rect(const CharacterLayout& L);
ui::UiRect character_preview_rect(const ui::UiRect& sheet);
ui::UiRect badge_button_rect(const CharacterLayout& L, const ui::UiRect& sheet);
ui::UiRect preview_button_rect(const CharacterLayout& L, const ui::UiRect& sheet);

// The detail panel of a worn item.
struct DetailLayout {
    float PWd = 0, PHd = 0, left = 0, top = 0, right = 0, bottom = 0, bw = 0;
    ui::UiRect area;     // the tooltip's
    ui::UiRect unequip;  // the buttons'
    ui::UiRect close;
};
DetailLayout detail_layout(float W, float H);
std::string_view equip_slot_label(std::uint64_t slot);

// Which offset a wheel or drag at the pointer moves, over what, how far.
struct ScrollArea {
    std::size_t target = kSheetScroll;
    ui::UiRect area;
    float maximum = 0;
};
ScrollArea scroll_area(const CharacterLayout& L, const CharacterWindowState& cw, bool detail_open, float px);

// The attribute pane.
inline constexpr std::array<std::size_t, 5> kAttributeRows = {kPow, kDex, kSpi, kStr, kSta};
std::string_view attribute_label(std::size_t index);
struct AttributeLayout {
    float y = 0, AW = 0, P = 0, B = 0, V = 0, rows_top = 0, right = 0, minus_x = 0, plus_x = 0, Yb = 0, bw = 0;
    ui::UiRect clip;
};
AttributeLayout attribute_layout(const CharacterLayout& L, float offset);
// Free points and the room of each attribute.
std::uint32_t pending_sum(const CharacterWindowState& cw);
std::uint32_t remaining_points(const game::GameState& state, const CharacterWindowState& cw);
std::uint32_t attribute_room(const game::GameState& state, const CharacterWindowState& cw, std::size_t i);
bool attribute_request_waiting(const game::GameState& state);
// The pending points are gone once a spending ends: applied (by the answer,
// or at once offline, whoever asked) or given up after its wait.
void settle_pending_points(CharacterWindowState& cw, const game::GameState& state);
// Index above 5 or a request waiting: nothing. n >= 1 adds min(room,
// remaining, n); n <= -1 takes back at most -n (not below 0).
void add_pending_points(const game::GameState& state, CharacterWindowState& cw, std::size_t index, std::int64_t n);
// The keypad's digits: an unsigned 32-bit decimal with an optional leading
// "+"; anything else (empty, a lone sign, another character, too large) is 0.
std::uint32_t parse_stage_points(std::string_view text);
// The class's own share of an attribute: trunc(start) + trunc(growth x
// (level - 1)), each term within 0..4294967295.
std::uint64_t class_base_attribute(const game::GameState& state, std::size_t index);
// The premium time runs: the flag and an expiry later than the wall clock.
bool premium_active(const game::GameState& state);
// The six totals as the rows show them (premium adds 100, at most 65535).
StatPoints shown_totals(const game::GameState& state);

// The brightness grade of the sheet and the compact profile block.
struct BrightnessGrade {
    std::string_view name;
    std::uint32_t colour = 0;
};
BrightnessGrade brightness_grade(const game::GameState& state, std::int32_t brightness);
// The school's name, "Campus" outside the list.
std::string_view school_name(const game::GameState& state, std::size_t school);

// The stat page's comparison column: with minus without the pending points.
struct StatComparison {
    StatPageValues values;
    MaxPools pools;
    std::array<std::int64_t, kStatTableRows> differences{};
};
StatComparison compare_stat_page(const game::GameState& state, const StatPoints& pending);
// "▲ +n" green, "▼ -n" red, "-" in the label colour.
struct ComparisonText {
    std::array<char, 32> buffer{};
    std::size_t size = 0;
    std::uint32_t colour = 0;
    std::string_view text() const { return {buffer.data(), size}; }
};
ComparisonText comparison_text(std::int64_t difference);

// The badge choice.
struct BadgeChoice {
    std::uint32_t id = kNoBadge;
    std::string_view name;
};
void build_badge_choices(const game::GameState& state, std::vector<BadgeChoice>& out);
std::vector<BadgeChoice> build_badge_choices(const game::GameState& state);
struct BadgeListLayout {
    float x = 0, y = 0, w = 0, h = 0;
    std::size_t per_page = 0;
    bool pager = false;
    ui::UiRect prev, next;
    ui::UiRect row(std::size_t i) const { return ui::xywh(x + 3, y + 3 + 32.0f * static_cast<float>(i), w - 6, 31); }
};
BadgeListLayout badge_list_layout(float cl, float sheet_top, float LW, float H, std::size_t n);

// What the window draws with besides the state.
struct CharacterDrawEnv {
    ui::FontCell& fonts;
    const inven::TooltipUi& tip;
};

// The window's scratch kept between frames so a steady frame allocates nothing.
struct CharacterScratch {
    SlotPlaces slots;
    ui::UiDrawList pane;
    std::vector<BadgeChoice> choices;
    inven::KeptTooltip tooltip;
    inven::TooltipLayout tooltip_layout;
};

void draw_character_window(ui::UiDrawList& out, const inven::InventoryUiState& ui, CharacterWindowState& cw,
                           const game::GameState& state, const CharacterDrawEnv& env, CharacterScratch& scratch,
                           std::uint32_t width, std::uint32_t height);
void handle_character_window_input(inven::InventoryUiState& ui, CharacterWindowState& cw, game::GameState& state,
                                   net::NetSession& session, const ui::FrameInput& input, std::uint32_t width,
                                   std::uint32_t height, CharacterScratch& scratch);

// The step clock's share: a finished attribute request (answer or
// time-out) drops the pending points.
void run_character_clock(CharacterWindowState& cw, const game::GameState& state);

}  // namespace vanto::character
