// The bag window's geometry and drawing: the grid of six columns with its
// category filter, money, fill level and sort button, the selected item's
// detail panel with its action row, and the item carried on the pointer.
// Drawing only reads; the input pass writes the record.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/auto_potion.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "rules/icon_fields.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::inven {

namespace invenui_detail {

constexpr std::string_view kSlots = "@inventory-slots.png";
constexpr std::string_view kIcons = "@inventory-icons.png";
constexpr std::uint32_t kStyleWord = 0x2029;
constexpr std::string_view kFace = "GameText";
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kLabel = 0xFFE8E8E8;
constexpr std::uint32_t kBright = 0xFFF0F0F0;
constexpr std::uint32_t kGreyLabel = 0xFF8C9098;
constexpr std::uint32_t kCyan = 0xFF7CF0FF;
constexpr std::uint32_t kGold = 0xFFD8B46A;
constexpr float kSortWait = 5.0f;

constexpr std::array<std::string_view, kCategoryCount> kCategoryLabels{
    "All Items", "Armors", "Weapons", "Accessories", "Costumes", "Consumables", "Others"};

struct ActionLook {
    std::string_view label;
    std::uint32_t icon;
    std::uint32_t colour;
};
constexpr std::array<ActionLook, 10> kActions{{{"Equip", 13, kLabel},
                                                {"Remove", 14, kLabel},
                                                {"Drop", 15, kLabel},
                                                {"Use", 16, kLabel},
                                                {"Shred", 17, 0xFFF06A5A},
                                                {"Link", 18, kLabel},
                                                {"Assign", 19, kLabel},
                                                {"Attach", 20, kLabel},
                                                {"Split", 12, kLabel},
                                                {"Move", 9, kLabel}}};

ui::UiRect slot_cell(std::uint32_t n) {
    const float u = 0.25f * static_cast<float>(n % 4), v = 0.25f * static_cast<float>(n / 4);
    return ui::ltrb(u, v, u + 0.25f, v + 0.25f);
}
ui::UiRect icon_cell(std::uint32_t n) {
    const float u = 0.125f * static_cast<float>(n % 8), v = static_cast<float>(n / 8) / 3.0f;
    return ui::ltrb(u, v, u + 0.125f, v + 1.0f / 3.0f);
}
void slot_quad(ui::UiDrawList& list, std::uint32_t n, const ui::UiRect& r, std::uint32_t colour = kWhite) {
    ui::push_sprite_quad(list, kSlots, r, slot_cell(n), colour);
}
void icon_quad(ui::UiDrawList& list, std::uint32_t n, const ui::UiRect& r, std::uint32_t colour = kWhite) {
    ui::push_sprite_quad(list, kIcons, r, icon_cell(n), colour);
}
bool hovered(const InventoryUiState& ui, const ui::UiRect& r) {
    return ui::rect_contains_inclusive(r, ui.pointer_x, ui.pointer_y);
}
std::size_t style_of(ui::FontCell& fonts, float points, std::uint32_t lo, std::uint32_t hi) {
    const auto p = static_cast<std::uint32_t>(std::max(0.0f, std::trunc(points)));
    auto held = fonts.hold();
    return ui::get_text_style(*held, kFace, std::clamp(p, lo, hi), kStyleWord);
}
// Decimal into a small buffer: drawing a number allocates nothing.
struct Decimal {
    std::array<char, 24> buf{};
    std::size_t n = 0;
    explicit Decimal(std::uint64_t v) { n = static_cast<std::size_t>(std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr - buf.data()); }
    std::string_view view() const { return {buf.data(), n}; }
};
const rules::ItemData* data_of(const game::GameState& state, std::uint32_t id) {
    return state.logic ? rules::find_item_data(state.logic->items, id) : nullptr;
}
const net::ItemRecord* selected_record(const InventoryUiState& ui, const game::GameState& state) {
    if (ui.selection_kind == 0) return find_bag_item(state, ui.selected_x, ui.selected_y);
    if (ui.selection_kind == 1) {
        const auto& eq = state.inventory.equip_slots;
        if (ui.selected_slot < eq.size() && !eq[ui.selected_slot].empty()) return &eq[ui.selected_slot];
    }
    return nullptr;
}
bool hold_slot_holds(const game::GameState& state) {
    const auto& eq = state.inventory.equip_slots;
    return eq.size() > game::kHoldSlot && !eq[game::kHoldSlot].empty();
}
bool sort_waiting(const InventoryUiState& ui, const game::GameState& state) {
    if (!ui.last_sort_at || !state.status.clock) return false;
    const std::chrono::duration<double> since = state.status.clock->now() - *ui.last_sort_at;
    return since.count() < kSortWait;
}
// Which category tab an item falls in (1..6).
std::uint8_t tab_of(const rules::ItemData& d) {
    if (d.item_flags & 0x10u) return 4;
    if (d.item_type == 45) return 6;
    if (d.is_equipment == 1) return d.equip_kind == 5 ? 2 : d.equip_kind < 5 ? 1 : 3;
    switch (d.item_type) {
        case 1: case 2: case 7: case 57: case 58: return 5;
        default: return 6;
    }
}
float grid_height(const InventoryLayout& l) { return (l.inventory_rect.height / l.scale - 140.0f) * l.scale; }

}  // namespace invenui_detail

void push_item_data_icon(ui::UiDrawList& list, const rules::ItemData& item, const ui::UiRect& dest,
                         std::uint32_t colour) {
    if (item.icon_sheet.empty()) {
        ui::push_quad_command(list, dest, ui::kMissingIconColour);
        return;
    }
    using rules::kIconCellSize;
    // A quarter pixel into the cell keeps the neighbour's edge out of the sample.
    const float u = (kIconCellSize * item.icon_col + 0.25f) / rules::kIconSheetWidth;
    const float v = (kIconCellSize * item.icon_row + 0.25f) / rules::kIconSheetHeight;
    const float du = kIconCellSize / rules::kIconSheetWidth, dv = kIconCellSize / rules::kIconSheetHeight;
    ui::push_sprite_quad(list, item.icon_sheet, dest, ui::UiRect{u, u + du, v, v + dv, du, dv}, colour);
}

std::uint16_t bag_row_count(const game::GameState& state) {
    using namespace invenui_detail;
    const std::uint32_t rows = std::min<std::uint32_t>(std::uint32_t{state.inventory.bag_value} + 4, 65535);
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(rows, kBagMaxRows));
}

const net::ItemRecord* find_bag_item(const game::GameState& state, std::uint16_t x, std::uint16_t y) {
    using namespace invenui_detail;
    for (const net::ItemRecord& r : state.inventory.bag)
        if (r.cell_x == x && r.cell_y == y) return &r;
    return nullptr;
}

InventoryLayout compute_inventory_layout(std::uint32_t w, std::uint32_t h, bool touch_layout) {
    using namespace invenui_detail;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    InventoryLayout l;
    if (w <= 759 && h > w) {
        l.narrow = true;
        l.scale = (fw - 24.0f) / 360.0f;
        const ui::UiRect r = ui::ltrb(12.0f, 74.0f, fw - 12.0f, fh - 52.0f);
        l.character_rect = l.detail_rect = l.inventory_rect = r;
        return l;
    }
    const float lo = touch_layout ? 340.0f : 360.0f, hi = touch_layout ? 640.0f : 620.0f;
    const float fraction = touch_layout ? 0.42f : 0.32f;
    const float cap = std::min(hi, std::max(lo, fraction * fw));
    const float by_height = fh / 310.0f;
    const float fit = std::isnan(by_height) ? cap / 360.0f : std::min(cap / 360.0f, by_height);
    const float s = std::max(0.6f, fit);
    l.scale = s;
    l.inventory_rect = ui::ltrb(fw - 360.0f * s, 0.0f, fw, fh);
    const float b = std::max(200.0f, std::min(fh - 118.0f * s, 620.0f * s));
    const float dh = std::min(fh - 56.0f * s, std::max(b, 560.0f * s));
    l.detail_rect = ui::xywh(std::max(0.0f, (fw - 360.0f * s) - 342.0f * s), 48.0f * s, 342.0f * s, dh);
    l.character_rect = ui::xywh(8.0f * s, 48.0f * s, 330.0f * s, b);
    return l;
}

std::uint64_t visible_grid_rows(const InventoryLayout& l) {
    using namespace invenui_detail;
    const float c = 286.0f * l.scale / 6.0f;
    return static_cast<std::uint64_t>(std::max(1.0f, std::floor(grid_height(l) / c)));
}

void list_bag_cells(const game::GameState& state, std::uint8_t category, std::vector<BagGridEntry>& out) {
    using namespace invenui_detail;
    out.clear();
    const std::uint16_t rows = bag_row_count(state);
    if (category == 0) {
        out.resize(std::size_t{rows} * kBagColumns);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = {0, static_cast<std::uint16_t>(i % kBagColumns), static_cast<std::uint16_t>(i / kBagColumns)};
        // Walked backwards so that the first item of a cell names it.
        const auto& bag = state.inventory.bag;
        for (std::size_t i = bag.size(); i-- > 0;) {
            const net::ItemRecord& r = bag[i];
            if (r.cell_x >= kBagColumns || r.cell_y >= rows) continue;
            BagGridEntry& e = out[std::size_t{r.cell_y} * kBagColumns + r.cell_x];
            e.kind = 1;
            e.index = static_cast<std::uint32_t>(i);
        }
        return;
    }
    const auto& bag = state.inventory.bag;
    for (std::size_t i = 0; i < bag.size(); ++i) {
        const net::ItemRecord& r = bag[i];
        const rules::ItemData* d = data_of(state, r.item_id);
        if (d && tab_of(*d) == category) out.push_back({1, r.cell_x, r.cell_y, static_cast<std::uint32_t>(i)});
    }
    std::sort(out.begin(), out.end(), [](const BagGridEntry& a, const BagGridEntry& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
}

std::string_view item_action_label(ItemActionKind kind) { return invenui_detail::kActions[static_cast<std::size_t>(kind)].label; }

void push_grid_lines(ui::UiDrawList& list, const ui::UiRect& r, std::uint32_t colour) {
    using namespace invenui_detail;
    ui::push_quad_command(list, ui::xywh(r.left, r.top, r.width, 2.0f), colour);
    ui::push_quad_command(list, ui::xywh(r.left, r.bottom - 2.0f, r.width, 2.0f), colour);
    ui::push_quad_command(list, ui::xywh(r.left, r.top, 2.0f, r.height), colour);
    ui::push_quad_command(list, ui::xywh(r.right - 2.0f, r.top, 2.0f, r.height), colour);
}

std::vector<ItemAction> list_item_actions(const InventoryUiState& ui, const game::GameState& state) {
    std::vector<ItemAction> out;
    list_item_actions(ui, state, out);
    return out;
}

void list_item_actions(const InventoryUiState& ui, const game::GameState& state, std::vector<ItemAction>& out) {
    using namespace invenui_detail;
    out.clear();
    const net::ItemRecord* item = selected_record(ui, state);
    if (!item) return;
    const rules::ItemData* d = data_of(state, item->item_id);
    if (!d) return;
    const bool bag = ui.selection_kind == 0;
    const bool wearable = item_slot_category(*d, state.inventory.equip_slots).wearable;
    using K = ItemActionKind;
    if (bag)
        out.push_back({K::equip, wearable && item_usable(state, *d)});
    else
        out.push_back({K::remove, true});
    out.push_back({K::drop, (d->item_flags & 0x4u) != 0});
    static constexpr std::uint32_t kUsable[] = {2,  3,  4,  6,  11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23,
                                                24, 25, 26, 32, 33, 35, 36, 40, 44, 49, 51, 53, 58, 59, 67, 84, 86};
    out.push_back({K::use, bag && std::find(std::begin(kUsable), std::end(kUsable), d->item_type) != std::end(kUsable)});
    out.push_back({K::shred, bag});
    out.push_back({K::link, true});
    const std::uint32_t t = d->item_type;
    out.push_back({K::assign, bag && (t == 2 || t == 4 || t == 35 || t == 51)});
    if (!bag) return;
    if (d->stack_kind != 2 && d->max_stack >= 2 && (d->stackable & 1u)) {
        const ItemAction split{K::split, item->count >= 2};
        if (wearable)
            out.push_back(split);
        else
            out.front() = split;
    }
    if ((d->item_flags & 0x10u) && d->item_type == 0) out.push_back({K::attach, true});
    if (ui.touch_layout) out.push_back({K::move, true});
    return;
}

std::optional<BagCellXY> hit_test_bag_grid(const InventoryUiState& ui, const game::GameState& state,
                                           const InventoryLayout& l, float x, float y) {
    using namespace invenui_detail;
    if (ui.category != 0) return std::nullopt;
    const float s = l.scale;
    const ui::UiRect& I = l.inventory_rect;
    const float c = 286.0f * s / 6.0f;
    const std::uint64_t visible = visible_grid_rows(l);
    const std::uint64_t rows = bag_row_count(state);
    const std::uint64_t first = std::min(ui.scroll_row, rows > visible ? rows - visible : 0);
    const float x0 = I.left + 12.0f * s, y0 = I.top + 82.0f * s;
    for (std::uint64_t k = 0; k < kBagColumns; ++k) {
        const float kl = x0 + static_cast<float>(k) * c;
        if (x < kl || x > kl + c) continue;
        const std::uint64_t shown = std::min(visible, rows - std::min(rows, first));
        for (std::uint64_t i = 0; i < shown; ++i) {
            const float top = y0 + static_cast<float>(i) * c;
            if (y >= top && y <= top + c)
                return BagCellXY{static_cast<std::uint16_t>(k), static_cast<std::uint16_t>(first + i)};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::size_t fit_text_style(ui::FontCell& fonts, std::size_t style, std::string_view text, float max_width) {
    using namespace invenui_detail;
    auto held = fonts.hold();
    ui::FontSystem& f = *held;
    for (;;) {
        if (style >= f.styles.size()) return style;
        const std::uint32_t points = f.styles[style].point_size;
        if (points <= 6) return style;
        if (static_cast<float>(ui::measure_ui_text(f, style, text).width) <= max_width) return style;
        style = ui::get_text_style(f, kFace, points - 1, kStyleWord);
    }
}

std::optional<BagCellXY> find_fitting_column(FittingColumns& walk, std::uint64_t w, std::uint64_t h,
                                             std::span<const std::uint8_t> occupancy) {
    using namespace invenui_detail;
    while (walk.next <= walk.last) {
        const std::uint64_t x = walk.next++;
        if (x + w > walk.grid_width || walk.row + h > walk.grid_height) continue;
        bool free = true;
        for (std::uint64_t dy = 0; dy < h && free; ++dy)
            for (std::uint64_t dx = 0; dx < w && free; ++dx) {
                const std::uint64_t i = (walk.row + dy) * walk.grid_width + x + dx;
                free = i < occupancy.size() && occupancy[i] == 0;
            }
        if (free) return BagCellXY{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(walk.row)};
    }
    return std::nullopt;
}

namespace invenui_detail {

void draw_detail_panel(ui::UiDrawList& list, InventoryUiState& ui, const game::GameState& state, const TooltipUi& tip_ui,
                       const InventoryLayout& L, const net::ItemRecord& item) {
    ui::FontCell& fonts = *tip_ui.fonts;
    const ui::UiRect& D = L.detail_rect;
    const float s = L.scale;
    const InventoryWindow* window = inventory_window(state);
    ui::push_quad_command(list, D, 0xF6070708);
    ui::draw_frame_panel(list, D, 43.0f, 67.0f);
    if (!L.narrow) ui::push_quad_command(list, ui::ltrb(D.right - 1.0f, D.top + 1.0f, D.right + 1.0f, D.bottom - 1.0f), 0xFF3E4042);
    const bool choosing = window && window->quick_slot_choose.flag != 0;
    ui::push_text_top_left(list, fonts, ui::xywh(D.left + 13.0f, D.top + 13.0f, D.width - 60.0f, 24.0f),
                           choosing ? "CHOOSE Q W E A S D" : "ITEM DETAILS", 11, kBright);
    const ui::UiRect close = ui::xywh(D.right - 40.0f * s, D.top + 10.0f * s, 30.0f * s, 30.0f * s);
    icon_quad(list, 8, close, hovered(ui, close) ? kWhite : 0xFFC8CCD2);
    // The tooltip, clipped to the text area and scrolled within it.
    const float k = std::min(1.15f, std::max(0.64f, (D.width - 18.0f) / 345.0f));
    const float vh = D.height - 116.0f;
    // The window's own storage when it has one: a steady frame copies the kept view.
    InventoryWindow* window_store = const_cast<InventoryWindow*>(window);
    std::shared_ptr<DetailTooltipCache> local_cache;
    std::shared_ptr<DetailTooltipCache>& cache = window_store ? window_store->detail_tooltip : local_cache;
    const DetailTooltipView view =
        draw_detail_tooltip_view(list, tip_ui, state, item, ui.selection_kind != 0,
                                 ui::xywh(D.left + 9.0f, D.top + 46.0f, D.width - 18.0f, vh), k, ui.detail_scroll, cache);
    const float th = view.height;
    ui.detail_max_scroll = view.max_scroll;
    const float off = view.offset;
    if (ui.detail_max_scroll > 0.0f && th > 0.0f) {
        const float thumb = vh * vh / th;
        ui::push_quad_command(list,
                              ui::xywh(D.right - 10.0f, D.top + 46.0f + off * (vh - thumb) / ui.detail_max_scroll, 2.0f, thumb),
                              0xFFE6A23C);
    }
    // The action row.
    std::vector<ItemAction> local_actions;
    std::vector<ItemAction>& actions = window_store ? window_store->actions : local_actions;
    list_item_actions(ui, state, actions);
    if (actions.empty()) return;
    const float p = (D.width - 16.0f) / static_cast<float>(actions.size());
    const bool confirm_here =
        ui.shred_confirm_kind == ui.selection_kind &&
        (ui.selection_kind == 1 ? ui.shred_confirm_slot == ui.selected_slot
                                : ui.shred_confirm_x == ui.selected_x && ui.shred_confirm_y == ui.selected_y);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ItemAction& a = actions[i];
        const ActionLook& look = kActions[static_cast<std::size_t>(a.kind)];
        const ui::UiRect b = ui::xywh(D.left + 8.0f + static_cast<float>(i) * p, D.bottom - 59.0f, p - 3.0f, 49.0f);
        if (a.enabled)
            slot_quad(list, hovered(ui, b) ? 12 : 11, b);
        else
            slot_quad(list, 11, b, 0xFF8A8A8A);
        const float cx = b.left + b.width / 2.0f;
        icon_quad(list, look.icon, ui::xywh(cx - 13.0f, b.top + 3.0f, 26.0f, 26.0f),
                  !a.enabled ? 0xFF6E7276 : a.kind == ItemActionKind::shred ? 0xFFFF8A80 : kWhite);
        const std::string_view label = a.kind == ItemActionKind::shred && confirm_here ? "Confirm" : look.label;
        const ui::DrawString shown = ui::ellipsize_text(fonts, 8, label, p - 7.0f);
        ui::push_text_centered_on(list, fonts, ui::game_text_style(fonts, 8), cx, D.bottom - 27.0f,
                                  a.enabled ? look.colour : kGreyLabel, shown);
    }
}

}  // namespace invenui_detail

ui::UiDrawList draw_inventory_panel(InventoryUiState& ui, const game::GameState& state, const TooltipUi& tip,
                                    std::uint32_t w, std::uint32_t h) {
    ui::UiDrawList list;
    draw_inventory_panel(ui, state, tip, w, h, list);
    return list;
}

void draw_inventory_panel(InventoryUiState& ui, const game::GameState& state, const TooltipUi& tip, std::uint32_t w,
                          std::uint32_t h, ui::UiDrawList& list) {
    using namespace invenui_detail;
    if (!tip.fonts) return;
    ui::FontCell& fonts = *tip.fonts;
    const bool touch = state.settings.touch_layout;
    const InventoryLayout L = compute_inventory_layout(w, h, touch);
    const float s = L.scale;
    const ui::UiRect& I = L.inventory_rect;
    const std::size_t large = style_of(fonts, 14.0f * s, 10, 26);
    const std::size_t medium = style_of(fonts, 10.0f * s, 8, 20);
    const std::size_t small = style_of(fonts, 8.0f * s, 7, 16);
    const float fw = static_cast<float>(w);
    // 1. The narrow placement's two tabs.
    if (L.narrow && (ui.inventory_open || ui.character_open)) {
        ui::push_quad_command(list, ui::xywh(0, 0, fw, static_cast<float>(h)), 0xD9080B0D);
        const float p = (fw - 72.0f) / 2.0f;
        const bool front[2] = {ui.inventory_open && !(ui.character_open && ui.narrow_tab_character),
                               ui.character_open && (ui.narrow_tab_character || !ui.inventory_open)};
        static constexpr std::string_view kTabs[2] = {"INVENTORY", "CHARACTER"};
        for (int k = 0; k < 2; ++k) {
            const ui::UiRect r = ui::xywh(12.0f + static_cast<float>(k) * p, 20.0f, p - 4.0f, 44.0f);
            ui::push_bordered_rect(list, r, front[k] ? 0xFF2A261D : 0xF5111417, front[k] ? kGold : 0xFF74654D);
            ui::push_text_centered_on(list, fonts, medium, r.left + (p - 4.0f) / 2.0f, 33.0f,
                                      front[k] ? kGold : kGreyLabel, kTabs[k]);
        }
    }
    // 2.
    if (!ui.inventory_open || (L.narrow && ui.character_open && ui.narrow_tab_character)) return;
    // 3. The selected item; on a narrow screen its detail page replaces the grid.
    const net::ItemRecord* selected = selected_record(ui, state);
    if (L.narrow && selected) {
        draw_detail_panel(list, ui, state, tip, L, *selected);
        return;
    }
    // 4-6. Frame, title, close button.
    ui::draw_frame_panel(list, I, 48.0f * s, 64.0f * s);
    const std::string_view title = kCategoryLabels[std::min<std::size_t>(ui.category, kCategoryCount - 1)];
    {
        float tw = 0;
        {
            auto held = fonts.hold();
            tw = static_cast<float>(ui::measure_ui_text(*held, large, title).width);
        }
        list.push_back(ui::TextCmd{title, large, std::floor((I.width - tw) / 2.0f + I.left), I.top + 12.0f * s, kWhite});
    }
    const ui::UiRect close = ui::xywh(I.right - 40.0f * s, I.top + 10.0f * s, 30.0f * s, 30.0f * s);
    icon_quad(list, 8, close, hovered(ui, close) ? kWhite : 0xFFC8CCD2);
    // 7. Sort button.
    const ui::UiRect sort = ui::xywh(I.left + 12.0f * s, I.bottom - 48.0f * s, 112.0f * s, 36.0f * s);
    const bool sort_off = sort_waiting(ui, state);
    if (sort_off)
        slot_quad(list, 11, sort, 0xFF777777);
    else
        slot_quad(list, hovered(ui, sort) ? 12 : 11, sort);
    icon_quad(list, 9, ui::xywh(sort.left + 4.0f * s, sort.top + 3.0f * s, 30.0f * s, 30.0f * s),
              sort_off ? 0xFF808080 : kWhite);
    list.push_back(ui::TextCmd{"Array", medium, sort.left + 39.0f * s, sort.top + 10.0f * s, sort_off ? kGreyLabel : kBright});
    // 8. Header bars.
    slot_quad(list, 15, ui::xywh(I.left + 9.0f * s, I.top + 50.0f * s, 199.0f * s, 26.0f * s));
    slot_quad(list, 15, ui::xywh(I.left + 211.0f * s, I.top + 50.0f * s, I.width - 220.0f * s, 26.0f * s));
    // 9-10. Gold and premium currency.
    const float side = 22.0f * s;
    if (side <= 16.0f)
        ui::push_sprite_quad(list, "@native-gold.png", ui::xywh(I.left + 12.0f * s, I.top + 52.0f * s, side, side),
                             ui::ltrb(0, 0, 1, 1), kWhite);
    else
        ui::push_sprite_quad(list, "@currency-native-hd.png", ui::xywh(I.left + 12.0f * s, I.top + 52.0f * s, side, side),
                             ui::ltrb(0.08230f, 0.16460f, 0.41826f, 0.83653f), kWhite);
    const std::string gold = ui::format_grouped_number(static_cast<std::int64_t>(state.inventory.money));
    list.push_back(ui::TextCmd{gold, fit_text_style(fonts, medium, gold, 161.0f * s), I.left + 42.0f * s,
                               I.top + 55.0f * s, kBright});
    if (side <= 16.0f)
        ui::push_sprite_quad(list, "@native-premium.png", ui::xywh(I.left + 214.0f * s, I.top + 52.0f * s, side, side),
                             ui::ltrb(0, 0, 1, 1), kWhite);
    else
        ui::push_sprite_quad(list, "@currency-native-hd.png",
                             ui::xywh(I.left + 214.0f * s, I.top + 52.0f * s, side, side),
                             ui::ltrb(0.58061f, 0.16460f, 0.91657f, 0.83653f), kWhite);
    const std::string premium = ui::format_grouped_number(static_cast<std::int64_t>(state.inventory.premium_points));
    ui::push_text_right_aligned(list, fonts, fit_text_style(fonts, small, premium, std::max(24.0f * s, I.width - 252.0f * s)),
                                I.right - 15.0f * s, I.top + 56.0f * s, 0xFFE6A23C, premium);
    // 11. Category buttons.
    const float k = std::min((I.height / s - 140.0f) / 406.0f, 1.0f);
    const float ph = 56.0f * k * s;
    const float b = std::min(44.0f * s, ph - 2.0f * s);
    for (std::uint8_t i = 0; i < kCategoryCount; ++i) {
        const ui::UiRect r = ui::xywh(I.left + 306.0f * s, (58.0f * k * i + 82.0f) * s + I.top, 44.0f * s, ph);
        if (ui.category == i) slot_quad(list, 10, r);
        icon_quad(list, i, ui::xywh(r.left + (r.width - b) / 2.0f, r.top + (r.height - b) / 2.0f, b, b),
                  ui.category == i ? kWhite : 0xFFADB2B8);
        if (hovered(ui, r))
            ui::push_text_right_aligned(list, fonts, small, I.right - 56.0f * s, I.top + 17.0f * s, kLabel,
                                        kCategoryLabels[i]);
    }
    // 12. Grid.
    InventoryWindow* window = const_cast<InventoryWindow*>(inventory_window(state));
    std::vector<BagGridEntry> local;
    std::vector<BagGridEntry>& cells = window ? window->cells : local;
    list_bag_cells(state, ui.category, cells);
    const std::uint64_t n = cells.size();
    const float c = 286.0f * s / 6.0f;
    const std::uint64_t rows = (n + 5) / 6;
    const std::uint64_t visible = visible_grid_rows(L);
    const std::uint64_t first = std::min(ui.scroll_row, rows > visible ? rows - visible : 0);
    const std::optional<BagCellXY> under = ui.held_state != kNothingHeld
                                               ? hit_test_bag_grid(ui, state, L, ui.pointer_x, ui.pointer_y)
                                               : std::nullopt;
    for (std::uint64_t r = 0; r < visible && first + r < rows; ++r) {
        for (std::uint64_t col = 0; col < kBagColumns && (first + r) * 6 + col < n; ++col) {
            const std::uint64_t e = (first + r) * 6 + col;
            const BagGridEntry& entry = cells[e];
            const ui::UiRect cell = ui::xywh(I.left + 12.0f * s + 2.0f + static_cast<float>(col) * c,
                                             I.top + 82.0f * s + 2.0f + static_cast<float>(r) * c, c - 4.0f, c - 4.0f);
            const net::ItemRecord* item =
                entry.kind == 1 && entry.index < state.inventory.bag.size() ? &state.inventory.bag[entry.index] : nullptr;
            const rules::ItemData* d = item ? data_of(state, item->item_id) : nullptr;
            const bool selected_cell = ui.selection_kind == 0 && entry.kind == 1 && entry.x == ui.selected_x &&
                                       entry.y == ui.selected_y;
            slot_quad(list, d ? std::min<std::uint32_t>(d->rank, 5) + 1 : 0, cell);
            if (d) {
                if (d->is_equipment != 0 && !item_usable(state, *d)) slot_quad(list, 7, cell);
                push_item_data_icon(list, *d, ui::xywh(cell.left + 3.0f, cell.top + 3.0f, c - 10.0f, c - 10.0f), kWhite);
                if ((d->stack_kind != 2 && d->max_stack >= 2) || item->count >= 2) {
                    const Decimal count(item->count);
                    ui::push_text_right_aligned(list, fonts, small, cell.right - 3.0f, cell.bottom - 14.0f * s, kLabel,
                                                count.view());
                }
                const std::uint8_t g = std::max(item->attack_grade, item->defense_grade);
                if (g > 0) ui::draw_count_badge(list, small, cell, g);
            }
            if (selected_cell)
                slot_quad(list, 8, cell);
            else if (hovered(ui, cell))
                slot_quad(list, 9, cell);
            if (ui.category == 0 && ui.held_state != kNothingHeld) {
                const auto ex = static_cast<std::uint16_t>(e % 6), ey = static_cast<std::uint16_t>(e / 6);
                if (ex == ui.held_x && ey == ui.held_y) {
                    ui::push_quad_command(list, cell, 0xA0000000);
                    push_grid_lines(list, cell, kGold);
                } else if (under && under->first == ex && under->second == ey) {
                    push_grid_lines(list, cell, kCyan);
                }
            }
        }
    }
    // 13. Footer.
    icon_quad(list, 10, ui::xywh(I.left + 137.0f * s, I.bottom - 40.0f * s, 24.0f * s, 24.0f * s));
    {
        const Decimal count(state.inventory.bag.size()), total(std::uint64_t{bag_row_count(state)} * kBagColumns);
        ui::DrawString fill(count.view());
        fill.append(" / ").append(total.view());
        list.push_back(ui::TextCmd{fill, medium, I.left + 137.0f * s + 29.0f * s, I.bottom - 36.0f * s, kLabel});
    }
    const float sx = I.left + 137.0f * s, sy = I.bottom - 17.0f * s;
    if (hold_slot_holds(state)) {
        list.push_back(ui::TextCmd{"Tap empty slot to place", small, sx, sy, kBright});
    } else {
        if (!ui.status_message.empty()) list.push_back(ui::TextCmd{ui.status_message, small, sx, sy, kBright});
        if (ui.held_state == kMoveMode)
            list.push_back(ui::TextCmd{ui.touch_layout ? "Tap a slot to move it there" : "Click a slot to move it there",
                                       small, sx, sy, kCyan});
        else if (ui.held_state != kNothingHeld)
            list.push_back(ui::TextCmd{"Let go on a slot to move it", small, sx, sy, kCyan});
    }
    // 14. Detail panel.
    if (selected) draw_detail_panel(list, ui, state, tip, L, *selected);
    return;
}

void draw_held_item(const InventoryUiState& ui, const game::GameState& state, std::uint32_t w, std::uint32_t h,
                    ui::UiDrawList& list) {
    using namespace invenui_detail;
    if (ui.held_state == kMoveMode || ui.held_state == kNothingHeld) return;
    const net::ItemRecord* item = find_bag_item(state, ui.held_x, ui.held_y);
    const rules::ItemData* d = item ? data_of(state, item->item_id) : nullptr;
    if (!d) return;
    const bool touch = ui.touch_layout;
    const InventoryLayout L = compute_inventory_layout(w, h, touch);
    float side = 286.0f * L.scale / 6.0f;
    float cy = ui.pointer_y;
    if (touch) {
        side *= 1.15f;
        cy -= 0.8f * side;
    }
    const ui::UiRect r = ui::xywh(ui.pointer_x - side / 2.0f, cy - side / 2.0f, side, side);
    ui::push_quad_command(list, ui::xywh(r.left + 3.0f, r.top + 4.0f, side, side), 0x70000000);
    push_item_data_icon(list, *d, r, 0xE6FFFFFF);
    push_grid_lines(list, r, kGold);
}

ui::UiDrawList draw_inventory_window(InventoryWindow& window, const game::GameState& state, const TooltipUi& tip,
                                     std::uint32_t w, std::uint32_t h) {
    ui::UiDrawList list;
    draw_inventory_window(window, state, tip, w, h, list);
    return list;
}

void draw_inventory_window(InventoryWindow& window, const game::GameState& state, const TooltipUi& tip,
                           std::uint32_t w, std::uint32_t h, ui::UiDrawList& list) {
    using namespace invenui_detail;
    InventoryUiState& ui = window.ui;
    const bool touch = state.settings.touch_layout;
    const bool wide = w > h && w >= 760 && !touch && !ui.touch_layout;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    window.inventory_side_width =
        wide && ui.character_open && ui.inventory_open
            ? static_cast<std::uint32_t>(360.0f * std::max(0.6f, std::min(std::clamp(0.32f * fw, 360.0f, 620.0f) / 360.0f,
                                                                         fh / 310.0f)))
            : 0;
    if (!tip.fonts) return;
    ui::FontCell& fonts = *tip.fonts;
    const bool narrow = w < 760 && h > w;
    CharacterWindow* character =
        state.services.find<CharacterWindow>();
    if (!ui.character_open || (narrow && ui.inventory_open && !ui.narrow_tab_character)) {
        draw_inventory_panel(ui, state, tip, w, h, list);
    } else {
        // On the touch layout a tall screen zooms the character window: it is
        // drawn for a smaller screen and its commands scaled up.
        const float zoom = touch ? std::clamp(fh / 400.0f, 1.0f, 1.18f) : 1.0f;
        if (character && zoom > 1.0f) {
            const auto side = [zoom](float v) { return static_cast<std::uint32_t>(std::max(1.0f, std::round(v / zoom))); };
            const std::size_t first = list.size();
            character->draw(list, ui, state, fonts, side(fw), side(fh));
            ui::rescale_text_styles(fonts, std::span<ui::UiDrawCmd>(list).subspan(first), zoom);
        } else if (character) {
            character->draw(list, ui, state, fonts, w, h);
        }
        if (w > h && w >= 760 && !ui.touch_layout && !touch && ui.inventory_open) {
            draw_inventory_panel(ui, state, tip, w, h, list);
        }
    }
    if (ui.split_press != kSplitClosed)
        if (SplitStackDialog* split = state.services.find<SplitStackDialog>())
            split->draw(list, ui, state, fonts, w, h);
    draw_held_item(ui, state, w, h, list);
}

}  // namespace vanto::inven
