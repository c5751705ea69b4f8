#pragma once
// The battle pass window: its layout from the screen size, the hit test, the
// input step and the drawing. The request state is the game feature's
// (game::BattlePassState); what only the window needs (the press, the drags,
// the scrolls, the selected day) is kept here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/battle_pass.hpp"
#include "inven/inven.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::ui {
class FontCell;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::battlepass {

inline constexpr std::uint32_t kDays = 15;
inline constexpr std::uint64_t kHitClose = 100;
inline constexpr std::uint64_t kHitRefresh = 101;
inline constexpr std::uint64_t kHitPrevious = 103;
inline constexpr std::uint64_t kHitNext = 104;
inline constexpr std::uint64_t kHitBank = 105;
inline constexpr std::uint64_t kHitAction = 106;
inline constexpr std::uint64_t kHitReward = 107;
// A press that travels further than this scrolls the card row instead of tapping.
inline constexpr float kCarouselMoveSlop = 8.0f;
inline constexpr float kDetailsMoveSlop = 5.0f;
// A release counts as the press's tap only this close to where it went down.
inline constexpr float kTapReach = 18.0f;
inline constexpr float kDetailsWheelStep = 52.0f;
inline constexpr std::int32_t kWheelNotch = 120;
inline constexpr std::string_view kNoKeyText = "Get a Battle Pass key and place it in your bag first.";

struct BattlePassLayout {
    float W = 0, H = 0;
    bool narrow = false, short_layout = false;
    float margin = 0, header = 0, footer = 0;
    float card_h = 0, card_w = 0, pitch = 0, gap = 0, card_top = 0;
    float carousel_left = 0, carousel_width = 0, carousel_right = 0;
    float scroll_limit = 0;
    ui::UiRect close, refresh, bank, previous, next, action, reward;
    ui::UiRect overlay, details_text, details_close;
};
BattlePassLayout battle_pass_layout(std::uint32_t width, std::uint32_t height);

// The first control under (x, y): a card 0..14 or one of the kHit codes.
std::optional<std::uint64_t> hit_test_battle_pass(const BattlePassLayout& l, float x, float y, float scroll);

// The reward panel's inner places outside the short layout: the icon box
// under the name's band, the details button when there is room for it, and
// the description's lines under the box.
struct RewardPanelLayout {
    float band = 0;                // the name's band
    std::uint32_t name_points = 0;
    ui::UiRect icon;               // a card frame of whole side
    float icon_inset = 0;          // the item icon inside it
    bool button = false;
    ui::UiRect details_button;
    std::size_t description_lines = 0;  // 18-pixel lines under the box (at most three)
    float description_top = 0;
};
RewardPanelLayout reward_panel_layout(const BattlePassLayout& l);

// Wrapped lines kept until their text, width or size change, so a steady
// frame draws them without making them again.
struct KeptCaption {
    std::string text;
    float width = -1;
    std::uint32_t points = 0;
    std::vector<std::string> lines;
};

// The details' tooltip, built when its item, stack or panel size change.
struct KeptDetails {
    std::uint32_t item_id = 0, stack = 0;
    float panel_width = -1, panel_height = -1;
    std::optional<inven::ItemTooltip> tooltip;
    float scale = 1, content_height = 0, width = 0;
    inven::TooltipLayout scratch;
};

// The window's own part of the state.
struct BattlePassView {
    std::optional<std::uint64_t> pressed_hit;
    float press_x = 0, press_y = 0;
    float pointer_x = 0, pointer_y = 0;
    std::uint64_t selected_day = 0;
    bool carousel_drag = false;
    float carousel_press_x = 0, carousel_last_x = 0;
    bool carousel_moved = false;
    float scroll = 0;
    bool details_open = false;
    bool details_close_pressed = false;
    bool details_drag = false;
    float details_press_y = 0, details_last_y = 0;
    float details_scroll = 0, details_scroll_limit = 0;
    // Kept between frames: a steady frame draws without a heap call.
    KeptCaption status_caption, note_caption, description_caption;
    KeptDetails details;
    ui::UiDrawList card_scratch, tooltip_scratch;
};

// The server clock now: the status's time plus the whole seconds since it arrived.
std::int64_t projected_server_time(const game::BattlePassState& bp, platform::SteadyClock::time_point now);
bool is_battle_pass_day_claimable(const game::BattlePassState& bp, std::uint64_t day,
                                  platform::SteadyClock::time_point now);

// Brings the selected card into the carousel.
void fit_battle_pass_selection(BattlePassView& view, const BattlePassLayout& l);

// What the window's input reaches outside itself.
struct BattlePassInputEnv {
    game::GameState& state;
    net::NetSession& session;
    game::BattlePassState& bp;
    // Closes this window and opens the Item Bank (none: the button only closes).
    std::function<void()> open_bank;
};
void handle_battle_pass_input(BattlePassView& view, BattlePassInputEnv& env, const ui::FrameInput& input,
                              std::uint32_t width, std::uint32_t height);

struct BattlePassDrawEnv {
    game::GameState& state;  // the details' tooltip compares with the worn items for a moment
    const game::BattlePassState* bp;  // none: the window without any status
    ui::FontCell& fonts;
    std::uint32_t width = 0, height = 0;
    platform::SteadyClock::time_point now{};
    float time = 0;  // seconds for the scrolling texts
    const data::GameTextTable* texts = nullptr;  // the tooltip's words and sentences
    const ui::UiConfig* config = nullptr;
};
void draw_battle_pass_window(ui::UiDrawList& list, BattlePassView& view, const BattlePassDrawEnv& env);

}  // namespace vanto::battlepass
