#include "inven/reward_box.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "rules/icon_fields.hpp"
#include "rules/items.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::inven {

namespace reward_box_detail {

constexpr std::uint32_t kBoxShade = 0x9905080A;
constexpr std::uint32_t kBoxPanelFill = 0xF012181B;
constexpr std::uint32_t kBoxDimEdge = 0xFF514532;
constexpr std::uint32_t kBoxGold = 0xFFD5B479;
constexpr std::uint32_t kBoxText = 0xFFE9E4D8;
constexpr std::uint32_t kBoxGreyText = 0xFFA8ACAC;
constexpr std::uint32_t kBoxLitFill = 0xFF392D1D;
constexpr std::uint32_t kBoxDimFill = 0xFF20282B;
// The close mark's cell of the field-actions atlas.
constexpr ui::UiRect kBoxCloseCell{0.7982456f, 0.9641148f, 0.0350877f, 0.2009569f, 0.9641148f - 0.7982456f,
                                0.2009569f - 0.0350877f};

void push_reward_icon(ui::UiDrawList& list, const rules::ItemData& item, const ui::UiRect& dest) {
    if (item.icon_sheet.empty()) {
        ui::push_quad_command(list, dest, 0xFF404048);
        return;
    }
    using rules::kIconCellSize;
    const float u = (kIconCellSize * item.icon_col + 0.25f) / rules::kIconSheetWidth;
    const float v = (kIconCellSize * item.icon_row + 0.25f) / rules::kIconSheetHeight;
    const float du = kIconCellSize / rules::kIconSheetWidth, dv = kIconCellSize / rules::kIconSheetHeight;
    ui::push_sprite_quad(list, item.icon_sheet, dest, ui::UiRect{u, u + du, v, v + dv, du, dv}, 0xFFFFFFFF);
}

void push_reward_button(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiRect& r, std::string_view label, bool enabled) {
    ui::push_bordered_rect(list, r, enabled ? kBoxLitFill : kBoxDimFill, enabled ? kBoxGold : kBoxDimEdge);
    ui::push_text_centered_full(list, fonts, 12, r, enabled ? kBoxText : kBoxGreyText, label);
}

}  // namespace reward_box_detail

std::uint64_t count_selected_rewards(const hud::RewardBoxState& box) {
    return static_cast<std::uint64_t>(std::count_if(box.chosen.begin(), box.chosen.end(), [](std::uint8_t c) { return c != 0; }));
}

void draw_reward_box_window(ui::UiDrawList& list, const game::GameState& state, const hud::RewardBoxState& box,
                            ui::FontCell& fonts, std::uint32_t w, std::uint32_t h) {
    using namespace reward_box_detail;
    const hud::RewardBoxLayout l = hud::reward_box_layout(w, h);
    const ui::UiRect& P = l.window;
    ui::push_quad_command(list, ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), kBoxShade);
    ui::push_sprite_quad(list, "@field-npc.png", P, ui::UiRect{0, 1, 0, 1, 1, 1}, 0xFFFFFFFF);
    ui::push_bordered_rect(list, P, kBoxPanelFill, kBoxDimEdge);
    // The box itself and how many are chosen.
    if (const rules::ItemData* item = game::item_data_of(state, box.box_item.item_id))
        push_reward_icon(list, *item, ui::xywh(P.left + 14.0f, P.top + 14.0f, 45.0f, 45.0f));
    ui::push_text_top_left(list, fonts, ui::xywh(P.left + 70.0f, P.top + 16.0f, P.width - 126.0f, 22.0f),
                           item_name_of(state, box.box_item.item_id), 16, kBoxGold);
    const std::uint64_t chosen = count_selected_rewards(box);
    ui::push_text_top_left(list, fonts, ui::xywh(P.left + 70.0f, P.top + 45.0f, P.width - 126.0f, 18.0f),
                           fmt::format("Choose {}  \u00B7  {} selected", box.required, chosen), 11, kBoxText);
    ui::push_sprite_quad(list, "@field-actions.png", ui::xywh(P.left + P.width - 43.0f, P.top + 16.0f, 24.0f, 24.0f),
                         kBoxCloseCell, kBoxText);
    // The shown page (a page past the last shows the last).
    const std::uint64_t per_page = l.page_size;
    const std::uint64_t pages = std::max<std::uint64_t>(1, (box.entries.size() + per_page - 1) / per_page);
    const std::uint64_t page = std::min<std::uint64_t>(box.page, pages - 1);
    const float L = l.row_height;
    for (std::uint32_t i = 0; i < l.page_size; ++i) {
        const std::uint64_t index = page * per_page + i;
        if (index >= box.entries.size()) break;
        const hud::RewardEntry& e = box.entries[index];
        const rules::ItemData* item = game::item_data_of(state, e.item_id);
        if (!item) continue;
        const bool selected = e.choice < box.chosen.size() && box.chosen[e.choice] != 0;
        const ui::UiRect r = l.cell(i);
        ui::push_bordered_rect(list, r, selected ? kBoxLitFill : kBoxDimFill, selected ? kBoxGold : kBoxDimEdge);
        const float side = std::min(L - 16.0f, 48.0f);
        const ui::UiRect icon = ui::xywh(r.left + 6.0f, r.top + 5.0f, side, side);
        push_reward_icon(list, *item, icon);
        const float x = icon.right + 16.0f;
        const float room = std::max(r.right - 6.0f - x, 1.0f);
        const bool two_lines = L - 6.0f >= 43.0f;
        ui::push_text_top_left(list, fonts, ui::xywh(x, r.top + (two_lines ? 5.0f : (r.height - 16.0f) / 2.0f), room, 18.0f),
                               item_name_of(state, e.item_id), 12, item_rank_color(state, item->rank));
        if (two_lines)
            ui::push_text_top_left(list, fonts, ui::xywh(x, r.top + 24.0f, room, 16.0f),
                                   selected ? fmt::format("\u00D7{}  \u00B7  Selected", e.count)
                                            : fmt::format("\u00D7{}", e.count),
                                   10, kBoxText);
    }
    // The footer: the hint or the page above the buttons.
    const std::string footer = !box.status.empty() ? std::string(box.status) : fmt::format("Page {} / {}", page + 1, pages);
    ui::push_text_top_left(list, fonts, ui::xywh(P.left + 14.0f, l.previous.top - 18.0f, P.width - 28.0f, 16.0f), footer,
                           10, kBoxText);
    push_reward_button(list, fonts, l.previous, "\u2039", page > 0);
    push_reward_button(list, fonts, l.next, "\u203A", page + 1 < pages);
    push_reward_button(list, fonts, l.claim, "Claim rewards", chosen == box.required);
}

}  // namespace vanto::inven
