#pragma once
// The competition window ("Battlefield UI"): its layout on the pointer and
// touch layouts, the page buttons' rectangles that drawing and input share,
// the click test, the once-a-frame input step and the drawing order. The
// layout is computed afresh for drawing and again for input, from the screen
// size and the interface configuration, so both always agree.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "battle/battle_popups.hpp"
#include "battle/battle_state.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::battle {

// The window's design size in units.
inline constexpr float kCompetitionWidth = 530.0f;
inline constexpr float kCompetitionHeight = 450.0f;
// The touch layout grows the close box and the history ranking buttons to at
// least this many pixels a side for hit testing.
inline constexpr float kTouchHitSide = 40.0f;

struct CompetitionLayout {
    float origin_x = 0, origin_y = 0;
    float scale = 1;
    std::uint32_t font_size = 9;
    ui::UiRect window_rect, title_rect, close_rect;
    std::array<ui::UiRect, 3> tab_rects{};
    ui::UiRect bottom_button_rect;
    std::uint8_t touch = 0;
    // A design rectangle on the screen.
    ui::UiRect design(float x, float y, float w, float h) const;
};

CompetitionLayout competition_window_layout(std::uint32_t w, std::uint32_t h, bool touch,
                                            const std::optional<ui::UiPoint>& saved_position);

// The page buttons' screen rectangles (a missing control takes its built-in place).
ui::UiRect ctf_page_battle_button_rect(const CompetitionLayout& l, const ui::UiConfig& config);
ui::UiRect ctf_page_history_ranking_rect(const CompetitionLayout& l, const ui::UiConfig& config);
ui::UiRect ctf_reward_buff_item_rect(const CompetitionLayout& l, const ui::UiConfig& config, std::uint32_t n);
ui::UiRect schoolwars_battle_button_rect(const CompetitionLayout& l, const ui::UiConfig& config);
ui::UiRect schoolwars_history_ranking_rect(const CompetitionLayout& l, const ui::UiConfig& config);
ui::UiRect ctf_battle_button_n_rect(const CompetitionLayout& l, const ui::UiConfig& config, std::uint32_t team);
ui::UiRect capture_flag_history_ranking_rect(const CompetitionLayout& l, const ui::UiConfig& config);

// The rectangle a touch hits: grown around its centre to kTouchHitSide.
ui::UiRect touch_grown(const ui::UiRect& r);

// What the window draws with.
struct CompetitionLook {
    ui::FontCell& fonts;
    const data::GameTextTable* texts = nullptr;
    const ui::UiConfig& config;
};

// One frame's input of the window: the battlefield input snapshot, the
// layout flag, the notify button (none: not shown this frame) and the TOP 10
// popup's turn in the window's steps (none: no popup is shown).
struct CompetitionInput {
    const ui::FrameInput& in;
    bool touch = false;
    std::uint32_t width = 0, height = 0;
    std::optional<ui::UiRect> notify_button;
    const std::function<PopupAnswer()>* top10 = nullptr;
};

// The window's input step; true when it took the pointer this frame.
bool handle_competition_input(game::GameState& state, BattleState& battle, net::NetSession& session,
                              const ui::UiConfig& config, const CompetitionInput& input);

// The window (and, on the touch layout, the screen's dim under it) when it is open.
void draw_competition_window(const game::GameState& state, const BattleState& battle, const CompetitionLook& look,
                             bool touch, std::uint32_t w, std::uint32_t h, ui::UiDrawList& list);

}  // namespace vanto::battle
