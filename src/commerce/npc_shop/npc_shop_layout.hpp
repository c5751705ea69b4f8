#pragma once
// The NPC shop window's geometry and lists: one layout for the update and the
// draw step, computed afresh every frame, and the type tabs, visible goods
// and bag items that follow the selected type and the search text.
#include <cstdint>
#include <string>
#include <vector>

#include "commerce/npc_shop/npc_shop_state.hpp"
#include "ui/draw_list.hpp"

namespace vanto::net {
struct ItemRecord;
}

namespace vanto::commerce {

struct NpcShopLayout {
    ui::UiRect window;
    ui::UiRect close_button;
    ui::UiRect buy_tab;
    ui::UiRect sell_tab;
    ui::UiRect search_box;
    ui::UiRect money_box;
    ui::UiRect type_list;
    ui::UiRect main_list;
    std::uint64_t goods_columns = 1;
    ui::UiRect multi_sell_button;
    ui::UiRect select_all_button;
    std::uint64_t bag_columns = 4;
    ui::UiRect detail_panel;
    ui::UiRect detail_area;
    ui::UiRect minus_button;
    ui::UiRect amount_field;
    ui::UiRect plus_button;
    ui::UiRect max_button;
    ui::UiRect confirm_button;
    float scale = 1;
    float header_height = 0;
    float type_row_height = 0;
    float card_height = 0;
    float bag_cell = 0;
    float amount_caption_top = 0;
    float total_row_top = 0;
    bool touch = false;
};

struct ShopTypeTab {
    std::int16_t key = 0;  // -1: "All"
    std::string title;
    bool operator==(const ShopTypeTab&) const = default;
};

NpcShopLayout npc_shop_window_layout(bool touch, bool sell_tab, std::uint32_t width, std::uint32_t height);

std::vector<ShopTypeTab> npc_shop_type_tabs(const NpcShopState& shop);
std::vector<std::uint64_t> visible_goods(const game::GameState& state, const NpcShopState& shop);
// The same into a list the caller keeps (a steady frame reuses its room), and the count alone.
void visible_goods(const game::GameState& state, const NpcShopState& shop, std::vector<std::uint64_t>& out);
std::uint64_t visible_goods_count(const game::GameState& state, const NpcShopState& shop);
// The type rows' count: every type, and "All" in front of two or more.
std::size_t npc_shop_type_tab_count(const NpcShopState& shop);
bool item_matches_search(const game::GameState& state, const NpcShopState& shop, std::uint32_t item_id);
std::vector<const net::ItemRecord*> shop_bag_items(const game::GameState& state, const NpcShopState& shop);
void shop_bag_items(const game::GameState& state, const NpcShopState& shop, std::vector<const net::ItemRecord*>& out);
std::uint64_t shop_bag_item_count(const game::GameState& state, const NpcShopState& shop);
// The goods count of a type row (-1: every type) under the search text.
std::uint64_t shop_type_count(const game::GameState& state, const NpcShopState& shop, std::int16_t key);

// Unscrolled rectangles of list position i.
ui::UiRect goods_card_rect(const NpcShopLayout& layout, std::uint64_t position);
ui::UiRect bag_cell_rect(const NpcShopLayout& layout, std::uint64_t position);
// The box of type row i, scrolled.
ui::UiRect type_row_rect(const NpcShopLayout& layout, std::uint64_t row, float scroll);

float npc_shop_max_scroll(const game::GameState& state, const NpcShopState& shop, const NpcShopLayout& layout,
                          NpcShopScrollArea area);
NpcShopScrollArea npc_shop_scroll_target(bool sell_tab, const NpcShopLayout& layout, float x, float y);

}  // namespace vanto::commerce
