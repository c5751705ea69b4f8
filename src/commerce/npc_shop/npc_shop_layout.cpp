#include "commerce/npc_shop/npc_shop_layout.hpp"

#include <algorithm>
#include <cmath>

#include "data/text.hpp"
#include "data/text_case.hpp"
#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "rules/items.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::commerce {

namespace {

// A column count from a non-negative ratio; negative or NaN gives 0.
std::uint64_t whole_count(float v) { return v > 0.0f ? static_cast<std::uint64_t>(v) : 0; }

bool inside(const ui::UiRect& r, float x, float y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// The search's words, lower-cased, split at Unicode white space; none for a blank search.
std::vector<std::string> search_words(std::string_view search) {
    const std::string q = data::to_lower_full(data::trim_white_space(search));
    std::vector<std::string> words;
    std::string current;
    for (std::size_t pos = 0; pos < q.size();) {
        const std::size_t at = pos;
        data::next_code_point(q, pos);
        const std::string_view ch = std::string_view(q).substr(at, pos - at);
        if (!data::trim_white_space(ch).empty()) {
            current += ch;
        } else if (!current.empty()) {
            words.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

// The words of the shop's search, split once per search text.
const std::vector<std::string>& kept_search_words(const NpcShopState& shop) {
    ShopSearchCache& c = shop.search_cache;
    if (!c.ready || c.text != shop.search_text) {
        c.text = shop.search_text;
        c.words = search_words(shop.search_text);
        c.ready = true;
    }
    return c.words;
}

// Every word is in the item's name, lowered once per item and item table.
bool name_has_words(const game::GameState& state, const NpcShopState& shop, const rules::ItemData& item,
                    const std::vector<std::string>& words) {
    ShopSearchCache& c = shop.search_cache;
    const void* table = state.logic.get();
    if (c.items != table) {
        c.names.clear();
        c.items = table;
    }
    auto it = c.names.find(item.id);
    if (it == c.names.end()) it = c.names.emplace(item.id, data::to_lower_full(item.name)).first;
    const std::string& lower = it->second;
    return std::all_of(words.begin(), words.end(), [&lower](const std::string& w) { return lower.find(w) != std::string::npos; });
}

}  // namespace

NpcShopLayout npc_shop_window_layout(bool touch, bool sell_tab, std::uint32_t width, std::uint32_t height) {
    NpcShopLayout o;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    float L = 0, T = 0, Wd = W, Ht = H, g = 1;
    if (!touch) {
        Wd = std::max(std::min(W - 40.0f, 1240.0f), std::min(W, 640.0f));
        Ht = std::max(std::min(H - 40.0f, 760.0f), std::min(H, 420.0f));
        L = std::floor((W - Wd) / 2.0f);
        T = std::floor((H - Ht) / 2.0f);
        g = std::clamp(Ht / 660.0f, 0.85f, 1.15f);
    } else {
        g = std::clamp(H / 480.0f, 1.0f, 1.4f);
    }
    const float R = L + Wd, B = T + Ht;
    const float hc = (touch ? 36 : 30) * g, sc = (touch ? 34 : 26) * g, hq = (touch ? 38 : 30) * g,
                hb = (touch ? 44 : 36) * g, smallest_cell = (touch ? 54 : 46) * g;
    o.touch = touch;
    o.scale = g;
    o.header_height = 38 * g;
    o.type_row_height = (touch ? 40 : 32) * g;
    o.card_height = (touch ? 56 : 54) * g;
    const float cw = sell_tab ? 0.0f : std::min(150 * g, std::max(112 * g, 0.1f * Wd));
    const float pw = std::min(std::clamp(0.4f * Wd, 320 * g, 520 * g), 0.46f * Wd);
    const float bw = std::max(hq, 36 * g);
    const float Y1 = T + 38 * g + 6 * g, Y2 = Y1 + hc + 8 * g;

    o.window = ui::xywh(L, T, Wd, Ht);
    o.close_button = ui::xywh(R - 8 * g - sc, T + (38 * g - sc) / 2, sc, sc);
    o.buy_tab = ui::xywh(L + 12 * g, Y1, 78 * g, hc);
    o.sell_tab = ui::xywh(o.buy_tab.right + 4 * g, Y1, 78 * g, hc);
    o.money_box = ui::xywh(R - 12 * g - 190 * g, Y1, 190 * g, hc);
    const float search_left = o.sell_tab.right + 12 * g;
    o.search_box = ui::xywh(search_left, Y1, std::max(o.money_box.left - 12 * g - search_left, 80.0f), hc);
    o.type_list = ui::xywh(L + 12 * g, Y2, cw, B - 12 * g - Y2);
    o.detail_panel = ui::xywh(R - 12 * g - pw, Y2, pw, B - 12 * g - Y2);
    if (!sell_tab) {
        const float left = o.type_list.right + 10 * g;
        o.main_list = ui::xywh(left, Y2, o.detail_panel.left - 10 * g - left, B - 12 * g - Y2);
    } else {
        const float left = L + 12 * g, top = Y2 + hc + 8 * g;
        o.main_list = ui::xywh(left, top, o.detail_panel.left - 10 * g - left, B - 12 * g - top);
    }
    o.multi_sell_button = ui::xywh(o.main_list.left, Y2, 128 * g, hc);
    o.select_all_button = ui::xywh(o.multi_sell_button.right + 6 * g, Y2, 104 * g, hc);
    const ui::UiRect& dp = o.detail_panel;
    o.confirm_button = ui::xywh(dp.left + 12 * g, dp.bottom - 12 * g - hb, pw - 24 * g, hb);
    const float Yq = o.confirm_button.top - 26 * g - 6 * g - hq;
    o.minus_button = ui::xywh(dp.left + 12 * g, Yq, bw, hq);
    o.amount_field = ui::xywh(o.minus_button.right + 6 * g, Yq, pw - 24 * g - 2 * bw - 58 * g - 18 * g, hq);
    o.plus_button = ui::xywh(o.amount_field.right + 6 * g, Yq, bw, hq);
    o.max_button = ui::xywh(o.plus_button.right + 6 * g, Yq, 58 * g, hq);
    const float area_top = dp.top + 38 * g;
    o.detail_area = ui::xywh(dp.left + 12 * g, area_top, pw - 24 * g, Yq - 26 * g - area_top);
    o.goods_columns = std::max<std::uint64_t>(1, whole_count(o.main_list.width / (180 * g)));
    o.bag_columns = std::max<std::uint64_t>(4, whole_count(o.main_list.width / smallest_cell));
    o.bag_cell = std::floor(o.main_list.width / static_cast<float>(o.bag_columns));
    o.amount_caption_top = Yq - 20 * g;
    o.total_row_top = o.confirm_button.top - 26 * g;
    return o;
}

std::vector<ShopTypeTab> npc_shop_type_tabs(const NpcShopState& shop) {
    std::vector<ShopTypeTab> tabs;
    const auto& types = shop.definition.type_titles;
    if (types.size() >= 2) tabs.push_back({-1, "All"});
    for (const auto& [key, title] : types) tabs.push_back({static_cast<std::int16_t>(key), title});
    return tabs;
}

std::size_t npc_shop_type_tab_count(const NpcShopState& shop) {
    const std::size_t types = shop.definition.type_titles.size();
    return types >= 2 ? types + 1 : types;
}

bool item_matches_search(const game::GameState& state, const NpcShopState& shop, std::uint32_t item_id) {
    const std::vector<std::string>& words = kept_search_words(shop);
    if (words.empty()) return true;
    const rules::ItemData* item = game::item_data_of(state, item_id);
    return item && name_has_words(state, shop, *item, words);
}

namespace {
// Goods the list shows: of the chosen type, known to the item table and
// matching the search.
bool goods_listed(const game::GameState& state, const NpcShopState& shop, const ShopGoods& g,
                  const std::vector<std::string>& words) {
    if (shop.selected_type != -1 && static_cast<std::uint16_t>(shop.selected_type) != g.type_key) return false;
    const rules::ItemData* item = game::item_data_of(state, g.item_id);
    return item && (words.empty() || name_has_words(state, shop, *item, words));
}
}  // namespace

void visible_goods(const game::GameState& state, const NpcShopState& shop, std::vector<std::uint64_t>& out) {
    out.clear();
    const std::vector<std::string>& words = kept_search_words(shop);
    const auto& goods = shop.definition.goods;
    for (std::uint64_t k = 0; k < goods.size(); ++k)
        if (goods_listed(state, shop, goods[k], words)) out.push_back(k);
}

std::vector<std::uint64_t> visible_goods(const game::GameState& state, const NpcShopState& shop) {
    std::vector<std::uint64_t> out;
    visible_goods(state, shop, out);
    return out;
}

std::uint64_t shop_type_count(const game::GameState& state, const NpcShopState& shop, std::int16_t key) {
    const std::vector<std::string>& words = kept_search_words(shop);
    std::uint64_t n = 0;
    for (const ShopGoods& g : shop.definition.goods) {
        if (key != -1 && static_cast<std::uint16_t>(key) != g.type_key) continue;
        if (!words.empty()) {
            const rules::ItemData* item = game::item_data_of(state, g.item_id);
            if (!item || !name_has_words(state, shop, *item, words)) continue;
        }
        ++n;
    }
    return n;
}

std::uint64_t visible_goods_count(const game::GameState& state, const NpcShopState& shop) {
    const std::vector<std::string>& words = kept_search_words(shop);
    return static_cast<std::uint64_t>(std::ranges::count_if(
        shop.definition.goods, [&](const ShopGoods& g) { return goods_listed(state, shop, g, words); }));
}

std::uint64_t shop_bag_item_count(const game::GameState& state, const NpcShopState& shop) {
    if (!shop.sell_mode || kept_search_words(shop).empty()) return state.inventory.bag.size();
    const std::vector<std::string>& words = kept_search_words(shop);
    return static_cast<std::uint64_t>(std::ranges::count_if(state.inventory.bag, [&](const net::ItemRecord& r) {
        const rules::ItemData* item = game::item_data_of(state, r.item_id);
        return item && name_has_words(state, shop, *item, words);
    }));
}

void shop_bag_items(const game::GameState& state, const NpcShopState& shop, std::vector<const net::ItemRecord*>& out) {
    out.clear();
    out.reserve(state.inventory.bag.size());
    static const std::vector<std::string> kNoWords;
    const std::vector<std::string>& words = shop.sell_mode ? kept_search_words(shop) : kNoWords;
    for (const net::ItemRecord& r : state.inventory.bag) {
        if (!words.empty()) {
            const rules::ItemData* item = game::item_data_of(state, r.item_id);
            if (!item || !name_has_words(state, shop, *item, words)) continue;
        }
        out.push_back(&r);
    }
    platform::stable_sort(out.begin(), out.end(), [](const net::ItemRecord* a, const net::ItemRecord* b) {
        return a->cell_y != b->cell_y ? a->cell_y < b->cell_y : a->cell_x < b->cell_x;
    });
}

std::vector<const net::ItemRecord*> shop_bag_items(const game::GameState& state, const NpcShopState& shop) {
    std::vector<const net::ItemRecord*> out;
    shop_bag_items(state, shop, out);
    return out;
}

ui::UiRect goods_card_rect(const NpcShopLayout& layout, std::uint64_t position) {
    const float g = layout.scale;
    const std::uint64_t c = std::max<std::uint64_t>(layout.goods_columns, 1);
    const float width = (layout.main_list.width - static_cast<float>(c - 1) * 6 * g) / static_cast<float>(c);
    const float left = layout.main_list.left + (width + 6 * g) * static_cast<float>(position % c);
    const float top = layout.main_list.top + (layout.card_height + 6 * g) * static_cast<float>(position / c);
    return ui::xywh(left, top, width, layout.card_height);
}

ui::UiRect bag_cell_rect(const NpcShopLayout& layout, std::uint64_t position) {
    const std::uint64_t c = std::max<std::uint64_t>(layout.bag_columns, 1);
    const float s = layout.bag_cell;
    const float left = layout.main_list.left + (layout.main_list.width - static_cast<float>(c) * s) / 2 +
                       static_cast<float>(position % c) * s + 2;
    const float top = layout.main_list.top + static_cast<float>(position / c) * s + 2;
    return ui::xywh(left, top, s - 4, s - 4);
}

ui::UiRect type_row_rect(const NpcShopLayout& layout, std::uint64_t row, float scroll) {
    const float g = layout.scale;
    const float top = layout.type_list.top + 6 * g + static_cast<float>(row) * layout.type_row_height - scroll;
    return ui::ltrb(layout.type_list.left + 4 * g, top, layout.type_list.right - 4 * g, top + layout.type_row_height - 4 * g);
}

float npc_shop_max_scroll(const game::GameState& state, const NpcShopState& shop, const NpcShopLayout& layout,
                          NpcShopScrollArea area) {
    const float g = layout.scale;
    float limit = 0;
    switch (area) {
    case NpcShopScrollArea::type_list:
        limit = 12 * g + static_cast<float>(npc_shop_type_tab_count(shop)) * layout.type_row_height - layout.type_list.height;
        break;
    case NpcShopScrollArea::main_list:
        if (!shop.sell_mode) {
            const std::uint64_t c = std::max<std::uint64_t>(layout.goods_columns, 1);
            const std::uint64_t rows = (visible_goods_count(state, shop) + c - 1) / c;
            limit = std::max(0.0f, static_cast<float>(rows) * (layout.card_height + 6 * g) - 6 * g) - layout.main_list.height;
        } else {
            const std::uint64_t c = std::max<std::uint64_t>(layout.bag_columns, 1);
            const std::uint64_t rows = (shop_bag_item_count(state, shop) + c - 1) / c;
            limit = static_cast<float>(rows) * layout.bag_cell - layout.main_list.height;
        }
        break;
    case NpcShopScrollArea::detail_area: limit = shop.detail_scroll_limit; break;
    case NpcShopScrollArea::none: break;
    }
    return std::max(limit, 0.0f);
}

NpcShopScrollArea npc_shop_scroll_target(bool sell_tab, const NpcShopLayout& layout, float x, float y) {
    if (!sell_tab && inside(layout.type_list, x, y)) return NpcShopScrollArea::type_list;
    if (inside(layout.main_list, x, y)) return NpcShopScrollArea::main_list;
    if (inside(layout.detail_area, x, y)) return NpcShopScrollArea::detail_area;
    return NpcShopScrollArea::none;
}

}  // namespace vanto::commerce
