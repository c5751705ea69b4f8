#pragma once
// The trade window and the frame's two entry points of the social windows:
// the duel modal first, then the request modal, then the trade window, each
// turning the frame's clicks, drags and keys into the trade's actions, and
// each drawn from the trade record and the window's own fields.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "social/duel_modal.hpp"
#include "social/social_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::social {

struct TradeLayout {
    ui::UiRect window, title_bar, close;
    ui::UiRect own_panel, partner_panel, own_grid, partner_grid, partner_gold;
    ui::UiRect own_gold, gold_set;
    ui::UiRect hint, bag_grid, prev, details, next;
    ui::UiRect status, lock, confirm, cancel;
    float cell = 0.0f;
    std::uint64_t bag_columns = 0;
    std::uint64_t bag_rows = 0;
    bool touch = false;
};
TradeLayout trade_window_layout(bool touch, std::uint32_t width, std::uint32_t height);

// The gold keypad: twelve keys ("1" to "9", "Clear", "0", "Back") and the set button.
struct GoldKeypadLayout {
    ui::UiRect panel;
    std::array<ui::UiRect, 12> keys;
    ui::UiRect set;
};
GoldKeypadLayout gold_keypad_layout(std::uint32_t width, std::uint32_t height);

// The details view's two buttons.
struct DetailsButtons {
    ui::UiRect back, remove;
};
DetailsButtons details_buttons(std::uint32_t width, std::uint32_t height);

// The bag item a bag grid's cell shows on the window's page, or none.
const net::ItemRecord* trade_bag_item(const game::GameState& state, const TradeWindowState& window,
                                      const TradeLayout& layout, std::uint64_t column, std::uint64_t row);

// The frame's input: true while a social window is open (the world does
// not get the input then).
bool update_trade_window(SocialContext& c, const ui::FrameInput& input, std::uint32_t width, std::uint32_t height);
// The frame's drawing of the shown social window; nothing when none is.
void draw_social_windows(ui::UiDrawList& list, game::GameState& state, const SocialState& social,
                         const SocialLook& look, std::uint32_t width, std::uint32_t height);

// The status line's text as the window shows it this frame.
std::string_view trade_status_line(const game::GameState& state, const SocialState& social, std::span<char> scratch);

}  // namespace vanto::social
