#pragma once
// The battle pass window: its layout from the screen size, the hit test, the
// input step and the drawing. The request state is the game feature's
// (game::BattlePassState); what only the window needs (the press, the drags,
// the scrolls, the selected day) is kept here.
#include <cstdint>
#include <optional>

#include "game/battle_pass.hpp"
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
    const game::GameState& state;
    const game::BattlePassState* bp;  // none: the window without any status
    ui::FontCell& fonts;
    std::uint32_t width = 0, height = 0;
    platform::SteadyClock::time_point now{};
    float time = 0;  // seconds for the scrolling texts
};
void draw_battle_pass_window(ui::UiDrawList& list, BattlePassView& view, const BattlePassDrawEnv& env);

}  // namespace vanto::battlepass
