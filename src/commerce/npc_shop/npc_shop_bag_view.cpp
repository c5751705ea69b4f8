// The SELL tab's view: multi sell and "Select all", the bag count and the bag
// grid with rank slots, icons, stack counts, the dimmed items merchants do
// not buy, the single pick and the numbered multi-sell picks.
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "commerce/npc_shop/npc_shop_paint.hpp"
#include "commerce/npc_shop/npc_shop_trade.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "rules/items.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/window_text.hpp"

namespace vanto::commerce::paint {

namespace {

constexpr std::uint32_t kBadgeColour = 0xFF2E7D32;

std::uint64_t bag_capacity(const game::GameState& state) {
    const std::uint32_t rows = std::min<std::uint32_t>(std::uint32_t{kBaseBagRows} + state.inventory.bag_value, kMaxBagRowsForShop);
    return std::uint64_t{rows} * kBagColumns;
}

void draw_cell(DrawContext& c, ui::UiDrawList& grid, const ui::UiRect& box, const net::ItemRecord* item, bool busy) {
    const rules::ItemData* data = item ? game::item_data_of(c.state, item->item_id) : nullptr;
    if (!data) {
        ui::push_sprite_quad(grid, kSlotAtlas, box, slot_cell_uv(0), kWhite);
        return;
    }
    (void)busy;
    ui::push_sprite_quad(grid, kSlotAtlas, box, slot_cell_uv(std::min<std::uint32_t>(data->rank, 5) + 1), kWhite);
    const bool sellable = item_sellable_to_npc(c.state, item->item_id);
    ui::push_item_icon(grid, data->icon_sheet, rules::IconCell{data->icon_col, data->icon_row},
                       ui::ltrb(box.left + 3, box.top + 3, box.right - 3, box.bottom - 3), sellable ? kWhite : 0x70FFFFFF);
    if (!sellable) ui::push_sprite_quad(grid, kSlotAtlas, box, slot_cell_uv(7), 0x80FFFFFF);
    if (item->count > 1) {
        const ui::DrawString count = format_text("{}", item->count);
        ui::draw_shop_text_right(grid, c.fonts, c.styles.small, box.right - 3, box.bottom - 2 - c.small_line, kTextColour, count);
    }
    const bool hovered = c.hovered(box);
    if (c.shop.multi_sell) {
        const SellPick pick{item->item_id, item->cell_x, item->cell_y, item->serial};
        const auto it = std::ranges::find(c.shop.sell_picks, pick);
        if (it != c.shop.sell_picks.end()) {
            ui::push_sprite_quad(grid, kSlotAtlas, box, slot_cell_uv(8), kWhite);
            const ui::DrawString k = format_text("{}", it - c.shop.sell_picks.begin() + 1);
            const float w = c.text_width(c.styles.small, k) + 6;
            const ui::UiRect badge = ui::xywh(box.right - 2 - w, box.top + 2, w, c.small_line + 2);
            ui::push_quad_command(grid, badge, kBadgeColour);
            ui::draw_shop_label(grid, c.fonts, c.styles.small, badge, kWhite, k);
        } else if (hovered) {
            ui::push_sprite_quad(grid, kSlotAtlas, box, slot_cell_uv(9), kWhite);
        }
    } else if (c.shop.sale_cell_request == std::pair{item->cell_x, item->cell_y}) {
        ui::push_sprite_quad(grid, kSlotAtlas, box, slot_cell_uv(8), kWhite);
    } else if (hovered) {
        ui::push_sprite_quad(grid, kSlotAtlas, box, slot_cell_uv(9), kWhite);
    }
}

}  // namespace

void draw_bag_view(DrawContext& c) {
    const float g = c.l.scale;
    const bool busy = sale_running(c.shop);
    const ui::UiRect& multi = c.l.multi_sell_button;
    const std::uint32_t tint = busy ? kShopDisabledTint : kWhite;
    const std::uint32_t cell = c.shop.multi_sell ? 10 : c.hovered(multi) ? 12 : 11;
    ui::push_sprite_quad(c.list, kSlotAtlas, multi, slot_cell_uv(cell), tint);
    ui::draw_shop_label(c.list, c.fonts, c.styles.label, multi, c.shop.multi_sell ? kWhite : kTextColour,
                        c.shop.multi_sell ? "Multi sell: ON" : "Multi sell");
    if (c.shop.multi_sell)
        draw_shop_slot_button(c.list, c.fonts, c.styles, c.hovered(c.l.select_all_button), c.l.select_all_button, "Select all",
                              !busy, kTextColour);
    const std::uint64_t capacity = bag_capacity(c.state);
    const std::size_t held = static_cast<std::size_t>(
        std::ranges::count_if(c.state.inventory.bag, [](const net::ItemRecord& r) { return !r.empty(); }));
    const ui::UiRect& area = c.l.main_list;
    ui::draw_shop_text_right(c.list, c.fonts, c.styles.label, area.right, multi.top + (multi.height - c.label_line) / 2,
                             kGreyText, format_text("{} / {}", held, capacity));

    std::vector<const net::ItemRecord*>& shown = c.keep.bag_items;
    shop_bag_items(c.state, c.shop, shown);
    const std::string_view search = data::trim_white_space(c.shop.search_text);
    const std::uint64_t cells = search.empty() ? std::max<std::uint64_t>(shown.size(), capacity) : shown.size();
    ui::UiDrawList& grid = begin_layer(c);
    for (std::uint64_t i = 0; i < cells; ++i) {
        ui::UiRect box = bag_cell_rect(c.l, i);
        box = ui::xywh(box.left, box.top - c.shop.bag_scroll, box.width, box.height);
        if (box.bottom < area.top || box.top > area.bottom) continue;
        draw_cell(c, grid, box, i < shown.size() ? shown[i] : nullptr, busy);
    }
    if (shown.empty() && !search.empty())
        ui::draw_shop_label(grid, c.fonts, c.styles.label, ui::xywh(area.left, area.top + 20 * g, area.width, 30 * g), kGreyText,
                            format_text("Nothing in your bag matches \u201C{}\u201D", search));
    end_layer(c, area);
    const std::uint64_t columns = std::max<std::uint64_t>(c.l.bag_columns, 1);
    draw_scroll_thumb(c.list, area, c.shop.bag_scroll, npc_shop_max_scroll(c.state, c.shop, c.l, NpcShopScrollArea::main_list),
                      c.l.bag_cell * static_cast<float>((cells + columns - 1) / columns));
}

}  // namespace vanto::commerce::paint
