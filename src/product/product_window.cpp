#include "product/product_window.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::product {

namespace product_window_detail {

struct Tab {
    std::string_view label;
    std::string_view type;
};
constexpr std::array<Tab, kProductTabs> kTabs{{{"All", "ALL"},
                                               {"Head", "HEAD"},
                                               {"Top", "UPPER"},
                                               {"Bottoms", "UNDER"},
                                               {"Gloves", "GLOVES"},
                                               {"Shoes", "SHOES"},
                                               {"Arm", "WEAPON"},
                                               {"Necklace+Earings", "NECKLACE"},
                                               {"Bracelet+Belt", "BRACELET"},
                                               {"Ring+Accessory", "RING"},
                                               {"Etc", "VEHICLE"},
                                               {"Random Box+Card", "ETC"},
                                               {"Costume", "COSTUME"}}};

constexpr float kHeaderHeight = 64;
constexpr float kBodyTop = 68;
constexpr float kNarrowWidth = 600;
constexpr float kSubtitleWidth = 700;
constexpr float kColumnWidth = 760;
constexpr float kColumnHeight = 520;
constexpr float kWideColumn = 1180;
constexpr float kSidePanes = 700;
constexpr float kWideDetail = 520;

bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

void image(ui::UiDrawList& list, const ui::ControlCfg& c, const ui::UiRect& dest, std::uint32_t colour) {
    ui::push_sprite_quad(list, c.texture, dest, c.texture_rect, colour);
}

void draw_header(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w,
                 const game::GameState& state, const ProductLook& look) {
    using namespace product_draw;
    const float W = l.width;
    ui::push_gradient_rect(list, ui::ltrb(0, 0, W, kHeaderHeight), 0xFF1E1B15u, 0xFF111214u);
    ui::push_quad_command(list, ui::ltrb(0, 63, W, 64), 0xFF5A4A30u);
    ui::push_quad_command(list, ui::ltrb(0, 64, W, 66), 0x60000000u);
    const float x0 = W < kNarrowWidth ? 10 : 18;
    if (const ui::ControlCfg* c = control(look, "KYN_PRODUCT_BUTTON_IMAGE"))
        image(list, *c, ui::ltrb(x0, 12, x0 + 40, 52), 0xFFFFFFFFu);
    else
        ui::push_sprite_quad(list, "@field-actions.png", ui::ltrb(x0 + 7, 19, x0 + 33, 45),
                             ui::ltrb(0.227273f, 0.606858f, 0.393142f, 0.772727f), kGoldAccent);
    const std::string_view name = product_text_or(look.words, "KYN_PRODUCT_WINDOW_TEXT", 0, "Compound");
    const std::string title = W >= kNarrowWidth ? fmt::format("Item {}", name) : std::string(name);
    fitted_text(list, look.fonts, 15, x0 + 54, W < kSubtitleWidth ? 21 : 14, kGoldAccent, title,
                l.gold_box.left - (x0 + 40) - 24);
    if (W >= kSubtitleWidth) {
        std::string_view sub = sentence(look.sentences, "PRODUCT_WINDOW_HELP_TEXT_STUDY");
        while (!sub.empty() && sub.front() == '*') sub.remove_prefix(1);
        if (blank(sub)) sub = "Combine materials into new items.";
        fitted_text(list, look.fonts, 9, x0 + 54, 38, kSecondaryText, sub, l.gold_box.left - (x0 + 40) - 30);
    }
    ui::push_bordered_rect(list, l.gold_box, 0xFF0E1113u, 0xFF4A3F2Cu);
    const std::string gold = ui::format_grouped_number(
        static_cast<std::int64_t>(std::min<std::uint64_t>(state.inventory.money, INT64_MAX)));
    const float tw = text_width(look.fonts, 11, gold);
    ui::push_sprite_quad(list, "@native-gold.png", ui::UiRect::from_xywh(l.gold_box.right - 34 - tw, 23, 16, 16),
                         ui::ltrb(0, 0, 1, 1), 0xFFFFFFFFu);
    text(list, look.fonts, 11, l.gold_box.right - 12 - tw, 24, kGoldAmount, gold);
    const bool hot = hovered(w, l.close_box);
    ui::push_bordered_rect(list, l.close_box, hot ? 0xFF3A2A26u : 0xFF1A1C1Fu, hot ? 0xFFFF7A6Bu : 0xFF4A4038u);
    ui::push_sprite_quad(list, "@field-actions.png", ui::UiRect::from_xywh(l.close_box.left + 12, 21, 22, 22),
                         ui::ltrb(0.798246f, 0.0350877f, 0.964115f, 0.200957f), hot ? 0xFFFFD0C8u : kGoldAccent);
}

std::size_t tab_count(const ProductWindowState& w, std::size_t tab) {
    if (!w.recipes) return 0;
    if (tab == 0) return w.recipes->size();
    return static_cast<std::size_t>(std::count_if(w.recipes->begin(), w.recipes->end(), [&](const ItemMixRecipe& r) {
        return static_cast<std::size_t>(r.category) + 1 == tab;
    }));
}

void draw_tabs(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w, const ProductLook& look) {
    using namespace product_draw;
    ui::UiDrawList& tabs = list;
    const std::size_t from = list.size();
    const bool in_box = ui::rect_contains_inclusive(l.category_box, w.last_pointer[0], w.last_pointer[1]);
    for (std::size_t i = 0; i < kProductTabs; ++i) {
        const ui::UiRect t = category_tile(l, i, w);
        const bool selected = i == w.category;
        const bool hot = in_box && hovered(w, t);
        fmt::basic_memory_buffer<char, 64> id;
        fmt::format_to(std::back_inserter(id), "KYN_PRODUCT_WINDOW_TYPE_{}_{}", kTabs[i].type,
                       selected ? "ACTIVE" : hot ? "OVER" : "INACTIVE");
        const ui::ControlCfg* icon = control(look, std::string_view(id.data(), id.size()));
        if (!l.side_column) {
            if (selected) ui::push_bordered_rect(tabs, ui::UiRect::from_xywh(t.left - 2, t.top - 2, t.width + 4, t.height + 4), 0, kCyanAccent);
            if (icon) image(tabs, *icon, t, 0xFFFFFFFFu);
            continue;
        }
        if (selected) {
            ui::push_gradient_rect(tabs, t, 0xFF2D3B40u, 0xFF1A2428u);
            ui::push_quad_command(tabs, ui::UiRect::from_xywh(t.left, t.top, 3, t.height), kCyanAccent);
        } else if (hot) {
            ui::push_quad_command(tabs, t, 0xFF232A2Fu);
        }
        const float s = std::min(t.height - 6, 38.0f);
        if (icon) image(tabs, *icon, ui::UiRect::from_xywh(t.left + 8, t.top + (t.height - s) / 2, s, s), 0xFFFFFFFFu);
        if (l.column_width <= 100) continue;
        fitted_text(tabs, look.fonts, 10, t.left + 8 + s + 10, t.top + t.height / 2 - 8,
                    selected ? 0xFFFFFFFFu : 0xFFC9CCCCu,
                    product_text_or(look.words, "KYN_PRODUCT_TYPE_STRING", i, kTabs[i].label), t.width - s - 52);
        const std::string n = std::to_string(tab_count(w, i));
        text(tabs, look.fonts, 9, t.right - 10 - text_width(look.fonts, 9, n), t.top + t.height / 2 - 7,
             selected ? kCyanAccent : kSecondaryText, n);
    }
    ui::clip_draw_list(list, look.fonts, l.category_box, from);
}

struct Badge {
    std::string_view word;
    std::uint32_t colour;
};
Badge row_badge(std::uint32_t f) {
    if (f & kMaterialShort) return {"Materials", kShortRed};
    if (f & kLevelShort) return {"Level", kWarningAmber};
    if (f & kGoldShort) return {"Gold", kWarningAmber};
    return {"Ready", kReadyGreen};
}

void draw_row(ui::UiDrawList& rows, const ProductLayout& l, const ProductWindowState& w,
              const game::GameState& state, const ProductLook& look, const ItemMixRecipe& r, std::size_t k) {
    using namespace product_draw;
    const rules::ItemData* item = game::item_data_of(state, r.result_item.value);
    if (!item) return;
    const ui::UiRect row = recipe_row(l, k, w);
    const float x0 = row.left, x1 = row.right, y0 = row.top, y1 = row.bottom;
    const float LW = l.list_box.width;
    const bool hot = hovered(w, row);
    if (w.selected_recipe == r.recipe_id) {
        ui::push_gradient_rect(rows, row, 0xFF2E2A20u, 0xFF1F1D18u);
        ui::push_bordered_rect(rows, row, 0, kGoldAccent);
    } else if (hot) {
        ui::push_bordered_rect(rows, row, 0xFF232A2Fu, 0xFF4A5459u);
    } else {
        ui::push_bordered_rect(rows, row, 0xFF1A2024u, 0xFF262D31u);
    }
    const std::uint32_t rank = rank_colour(state, r.result_item.value);
    ui::push_bordered_rect(rows, ui::ltrb(x0 + 6, y0 + 6, x0 + 52, y0 + 52), 0xFF0F1316u, with_alpha(rank, 0xA0));
    item_icon(rows, state, r.result_item.value, ui::UiRect::from_xywh(x0 + 8, y0 + 8, 42, 42));
    if (r.result_count > 1) {
        const std::string n = std::to_string(r.result_count);
        text(rows, look.fonts, 9, x0 + 49 - text_width(look.fonts, 9, n), y0 + 37, 0xFFFFFFFFu, n);
    }
    fitted_text(rows, look.fonts, 10, x0 + 62, y0 + 9, rank, item->name, LW - 156);
    ui::DrawString line;
    if (r.required_level != 0) fmt::format_to(std::back_inserter(line), "Lv.{}  \xC2\xB7  ", r.required_level);
    fmt::format_to(std::back_inserter(line), "{}%  \xC2\xB7  ", std::min<std::uint32_t>(r.success_rate, 100));
    append_short_decimal(line, r.craft_time);
    line.push_back('s');
    text(rows, look.fonts, 9, x0 + 62, y0 + 30, kSecondaryText, line);
    const Badge b = row_badge(recipe_readiness(state, r, 1));
    const float bw = text_width(look.fonts, 9, b.word) + 18;
    const ui::UiRect box = ui::UiRect::from_xywh(x1 - 8 - bw, y0 + 19, bw, 20);
    ui::push_bordered_rect(rows, box, with_alpha(b.colour, 0x22), with_alpha(b.colour, 0x90));
    ui::push_circle_segments(rows, "", box.left + 8, y0 + 29, 3, std::nullopt, b.colour);
    text(rows, look.fonts, 9, box.left + 14, y0 + 22, b.colour, b.word);
    if (w.task_running && w.task_recipe == r.recipe_id) {
        const float p = std::clamp(static_cast<float>(w.task_elapsed) / std::max(w.task_duration, 0.01f), 0.0f, 1.0f);
        ui::push_quad_command(rows, ui::UiRect::from_xywh(x0 + 1, y1 - 3, (LW - 16) * p, 2), kCyanAccent);
    }
}

void draw_list(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w,
               const game::GameState& state, const ProductLook& look) {
    using namespace product_draw;
    const ui::UiRect& b = l.list_box;
    const float LW = b.width;
    ui::push_bordered_rect(list, b, kPanelFill, kPanelBorder);
    ui::push_gradient_rect(list, ui::UiRect::from_xywh(b.left + 1, b.top + 1, LW - 2, 38), 0xFF20262Au, 0xFF181D20u);
    ui::push_quad_command(list, ui::ltrb(b.left + 1, b.top + 39, b.right - 1, b.top + 40), kPanelBorder);
    fitted_text(list, look.fonts, 11, b.left + 14, b.top + 11, kPrimaryText,
                product_text_or(look.words, "KYN_PRODUCT_TYPE_TEXT", w.category, kTabs[w.category].label), LW - 90);
    const std::size_t n = visible_recipe_count(w, state);
    const std::string count = std::to_string(n);
    const float tw = text_width(look.fonts, 9, count);
    ui::push_bordered_rect(list, ui::UiRect::from_xywh(b.right - 22 - tw, b.top + 10, tw + 12, 20), 0xFF0E1113u,
                           0xFF3C474Cu);
    text(list, look.fonts, 9, b.right - 22 - tw + 6, b.top + 13, kCyanAccent, count);
    if (n == 0) {
        const std::string_view msg = w.recipes && w.recipes->empty() ? "No recipes are available."
                                                                     : "Nothing to compound in this category.";
        const float mw = text_width(look.fonts, 10, msg);
        const float mh = text_height(look.fonts, 10, msg);
        text(list, look.fonts, 10, b.left + 1 + (LW - 2 - mw) / 2, b.top + 70 + (30 - mh) / 2, kSecondaryText, msg);
    }
    ui::UiDrawList& rows = list;
    const std::size_t from = list.size();
    if (w.recipes) {
        std::size_t k = 0;
        for (const ItemMixRecipe& r : *w.recipes) {
            if (!(w.category == 0 || w.category == static_cast<std::uint64_t>(r.category) + 1) ||
                !result_known(state, r))
                continue;
            const ui::UiRect row = recipe_row(l, k, w);
            if (row.bottom >= l.list_view.top && row.top <= l.list_view.bottom) draw_row(rows, l, w, state, look, r, k);
            ++k;
        }
    }
    ui::clip_draw_list(list, look.fonts, l.list_view, from);
    push_scroll_bar(list, l.list_view, w.scroll[kListArea],
                    std::max(kListRowStep * static_cast<float>(n) + 12 - l.list_view.height, 0.0f));
}

void draw_toast(ui::UiDrawList& list, const ProductLayout& l, const game::GameState& state, const ProductLook& look) {
    using namespace product_draw;
    const auto& notices = state.player_state.notices.on_screen;
    if (notices.empty()) return;
    const game::NoticeEntry& e = notices.back();
    if (!(e.age < kToastLife)) return;
    const std::string_view shown = e.tag ? sentence(look.sentences, *e.tag) : std::string_view(e.text);
    if (blank(shown)) return;
    const float W = l.width;
    const ui::DrawString t = ui::ellipsize_text(look.fonts, 11, shown, W - 80);
    const float tw = text_width(look.fonts, 11, t.view());
    const float bw = std::min(W - 24, 1.15f * tw + 56);
    const float x = std::floor((W - bw) / 2);
    const float f = e.age <= kToastFadeFrom ? 1.0f : std::clamp((kToastLife - e.age) / 0.6f, 0.0f, 1.0f);
    // A hair above the product, so 3.7 s of float age fades to the half it means.
    const auto a = [&](float m) { return static_cast<std::uint32_t>(m * f + 0.001f); };
    const std::uint32_t edge = e.alert ? 0xFF7A6Bu : 0x7BD88Fu;
    ui::push_bordered_rect(list, ui::ltrb(x, 74, x + bw, 108), with_alpha(0x101316u, a(240)), with_alpha(edge, a(255)));
    ui::push_circle_segments(list, "", x + 17, 91, 4, std::nullopt, with_alpha(edge, a(255)));
    text(list, look.fonts, 11, x + 30, 83, with_alpha(0xE9E4D8u, a(255)), t.view());
}

}  // namespace product_window_detail

using namespace product_window_detail;

namespace product_draw {

std::size_t style(ui::FontCell& fonts, std::uint32_t points) { return ui::game_text_style(fonts, points); }
float text_width(ui::FontCell& fonts, std::uint32_t points, std::string_view t) {
    return ui::measure_window_text(fonts, style(fonts, points), t).width;
}
float text_height(ui::FontCell& fonts, std::uint32_t points, std::string_view t) {
    return ui::measure_window_text(fonts, style(fonts, points), t).height;
}
void text(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t points, float x, float y, std::uint32_t colour,
          std::string_view t) {
    list.push_back(ui::TextCmd{ui::DrawString(t), style(fonts, points), std::floor(x), std::floor(y), colour});
}
void fitted_text(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t points, float x, float y,
                 std::uint32_t colour, std::string_view t, float width) {
    list.push_back(ui::TextCmd{ui::ellipsize_text(fonts, points, t, width), style(fonts, points), std::floor(x),
                               std::floor(y), colour});
}
bool hovered(const ProductWindowState& w, const ui::UiRect& r) {
    return !w.confirm_open && ui::rect_contains_inclusive(r, w.last_pointer[0], w.last_pointer[1]);
}
std::uint32_t with_alpha(std::uint32_t colour, std::uint32_t alpha) { return (alpha << 24) | (colour & 0xFFFFFFu); }
std::uint32_t rank_colour(const game::GameState& state, std::uint32_t item) {
    const rules::ItemData* d = game::item_data_of(state, item);
    return d ? inven::item_rank_color(state, d->rank) : kPrimaryText;
}
void item_icon(ui::UiDrawList& list, const game::GameState& state, std::uint32_t item, const ui::UiRect& dest) {
    const rules::ItemData* d = game::item_data_of(state, item);
    if (!d) return;
    ui::push_item_icon(list, d->icon_sheet, rules::IconCell{d->icon_col, d->icon_row}, dest, 0xFFFFFFFFu);
}
const ui::ControlCfg* control(const ProductLook& look, std::string_view id) {
    if (!look.config) return nullptr;
    const auto it = look.config->find(id);
    if (it == look.config->end() || it->second.texture.empty()) return nullptr;
    return &it->second;
}
std::string_view sentence(const data::GameTextTable* table, std::string_view key) {
    if (!table) return {};
    const auto it = table->entries.find(key);
    if (it == table->entries.end() || it->second.empty()) return {};
    return it->second.front();
}

}  // namespace product_draw

std::string_view product_tab_label(std::size_t tab) { return kTabs[std::min(tab, kProductTabs - 1)].label; }
std::string_view product_tab_type(std::size_t tab) { return kTabs[std::min(tab, kProductTabs - 1)].type; }

ProductLayout product_layout(float W, float H, const ProductWindowState& w) {
    ProductLayout l;
    l.width = W;
    l.height = H;
    l.margin = W < kNarrowWidth ? 8 : 14;
    const float M = l.margin;
    l.side_column = W >= kColumnWidth && H - kBodyTop - M >= kColumnHeight;
    l.close_box = ui::UiRect::from_xywh(W - M - 46, 9, 46, 46);
    const float gw = W < kNarrowWidth ? 136 : 200;
    l.gold_box = ui::ltrb(l.close_box.left - 10 - gw, 15, l.close_box.left - 10, 49);
    if (l.side_column) {
        l.column_width = W < kWideColumn ? 64 : 214;
        l.category_box = ui::ltrb(14, kBodyTop, 14 + l.column_width, H - M);
        l.body_box = ui::ltrb(l.column_width + 24, kBodyTop, W - M, H - M);
    } else {
        l.category_box = ui::ltrb(M, kBodyTop, W - M, 126);
        l.body_box = ui::ltrb(M, 134, W - M, H - M);
    }
    const ui::UiRect& body = l.body_box;
    if (body.width >= kSidePanes) {
        const float lw = std::clamp(0.38f * body.width, 290.0f, 440.0f);
        l.list_box = ui::ltrb(body.left, body.top, body.left + lw, body.bottom);
        l.detail_box = ui::ltrb(body.left + lw + 10, body.top, body.right, body.bottom);
        l.list_shown = l.detail_shown = true;
    } else if (w.detail_open) {
        l.detail_box = body;
        l.detail_shown = l.detail_page = true;
        l.back_box = ui::UiRect::from_xywh(body.left + 8, body.top + 8, 96, 38);
    } else {
        l.list_box = body;
        l.list_shown = true;
    }
    l.list_view = ui::ltrb(l.list_box.left + 1, l.list_box.top + 40, l.list_box.right - 1, l.list_box.bottom - 1);
    l.action_height = l.detail_box.width < kWideDetail ? 186 : 152;
    const float B = l.detail_page ? 54 : 0;
    l.detail_view = ui::ltrb(l.detail_box.left + 1, l.detail_box.top + B + 1, l.detail_box.right - 1,
                             l.detail_box.bottom - l.action_height - 1);
    l.action_bar = ui::ltrb(l.detail_box.left, l.detail_box.bottom - l.action_height, l.detail_box.right,
                            l.detail_box.bottom);
    return l;
}

ui::UiRect category_tile(const ProductLayout& l, std::size_t i, const ProductWindowState& w) {
    const float fi = static_cast<float>(i);
    if (l.side_column) {
        const float R = std::min((l.height - kBodyTop - l.margin) / 13, 48.0f);
        return ui::UiRect::from_xywh(l.margin + 4, 72 + fi * R, l.column_width - 8, R - 4);
    }
    return ui::UiRect::from_xywh(l.margin + 4 + kStripTileStep * fi - w.scroll[kStripArea], 72, 50, 50);
}

ui::UiRect recipe_row(const ProductLayout& l, std::size_t k, const ProductWindowState& w) {
    return ui::ltrb(l.list_box.left + 7, l.list_box.top + 46 + kListRowStep * static_cast<float>(k) - w.scroll[kListArea],
                    l.list_box.right - 7,
                    l.list_box.top + 46 + kListRowStep * static_cast<float>(k) - w.scroll[kListArea] + 58);
}

ui::UiRect DetailBoxes::material(std::size_t k) const {
    return ui::UiRect::from_xywh(view_left + 20, content_top + 186 + 62 * static_cast<float>(k), 46, 46);
}

DetailBoxes detail_boxes(const ProductLayout& l, const ProductWindowState& w) {
    DetailBoxes d;
    const float L = l.detail_view.left;
    const float S = l.detail_view.top - w.scroll[kDetailArea];
    d.view_left = L;
    d.content_top = S;
    d.result_icon = ui::ltrb(L + 30, S + 26, L + 114, S + 110);
    const float DL = l.detail_box.left, DR = l.detail_box.right, B = l.detail_box.bottom;
    const float T = l.action_bar.top;
    d.minus = ui::UiRect::from_xywh(DL + 16, T + 30, 44, 44);
    d.amount = ui::UiRect::from_xywh(DL + 66, T + 30, 64, 44);
    d.plus = ui::UiRect::from_xywh(DL + 136, T + 30, 44, 44);
    d.max = ui::UiRect::from_xywh(DL + 186, T + 30, 56, 44);
    d.produce = ui::ltrb(DL + 16, B - 50, DR - 16, B - 8);
    d.progress = ui::UiRect::from_xywh(DL + 16, B - 50, l.detail_box.width - 162, 42);
    d.cancel = ui::UiRect::from_xywh(d.progress.right + 10, B - 50, 120, 42);
    return d;
}

ConfirmBoxes confirm_button_boxes(float W, float H) {
    ConfirmBoxes c;
    const float cw = std::min(W - 32, 420.0f);
    const float x0 = std::floor((W - cw) / 2), y0 = std::floor((H - 190) / 2);
    c.box = ui::UiRect::from_xywh(x0, y0, cw, 190);
    const float bw = (cw - 60) / 2;
    c.yes = ui::UiRect::from_xywh(x0 + 20, y0 + 128, bw, 44);
    c.no = ui::UiRect::from_xywh(x0 + 40 + bw, y0 + 128, bw, 44);
    return c;
}

float product_scroll_limit(const ProductLayout& l, const ProductWindowState& w, const game::GameState& state,
                           std::size_t area) {
    float limit = 0;
    if (area == kStripArea && !l.side_column) limit = kStripContentWidth - l.category_box.width;
    if (area == kListArea && l.list_shown)
        limit = kListRowStep * static_cast<float>(visible_recipe_count(w, state)) + 12 - l.list_view.height;
    if (area == kDetailArea && l.detail_shown) limit = detail_content_height(w, state) - l.detail_view.height;
    return std::max(limit, 0.0f);
}

std::string_view product_text_or(const data::GameTextTable* words, std::string_view key, std::size_t index,
                                 std::string_view fallback) {
    if (!words) return fallback;
    const auto it = words->entries.find(key);
    if (it == words->entries.end() || index >= it->second.size() || blank(it->second[index])) return fallback;
    return it->second[index];
}

void append_short_decimal(ui::DrawString& out, float value) {
    fmt::basic_memory_buffer<char, 32> b;
    fmt::format_to(std::back_inserter(b), "{:.1f}", value);
    std::string_view s(b.data(), b.size());
    while (!s.empty() && s.back() == '0' && s.find('.') != std::string_view::npos) s.remove_suffix(1);
    if (!s.empty() && s.back() == '.') s.remove_suffix(1);
    out.append(s);
}

std::string format_short_decimal(float value) {
    ui::DrawString s;
    append_short_decimal(s, value);
    return s.str();
}

void push_scroll_bar(ui::UiDrawList& list, const ui::UiRect& v, float offset, float limit) {
    if (limit <= 0) return;
    const float r = v.right, t = v.top, h = v.height;
    ui::push_quad_command(list, ui::ltrb(r - 5, t + 2, r - 2, t + h - 2), 0x30FFFFFFu);
    const float th = std::max(h * h / (limit + h), 28.0f);
    const float q = std::clamp(offset / limit, 0.0f, 1.0f);
    ui::push_quad_command(list, ui::ltrb(r - 5, t + q * (h - th), r - 2, t + q * (h - th) + th), kGoldAccent);
}

void draw_product_window(ui::UiDrawList& list, std::uint32_t width, std::uint32_t height, game::GameState& state,
                         const ProductWindowState& w, const ProductLook& look) {
    if (!w.open) return;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const ProductLayout l = product_layout(W, H, w);
    ui::push_quad_command(list, ui::ltrb(0, 0, W, H), 0xF4080A0Cu);
    draw_header(list, l, w, state, look);
    ui::push_bordered_rect(list, l.category_box, kPanelFill, kPanelBorder);
    draw_tabs(list, l, w, look);
    if (l.list_shown) draw_list(list, l, w, state, look);
    if (l.detail_shown) draw_recipe_detail(list, l, w, state, look);
    draw_toast(list, l, state, look);
    if (w.confirm_open) draw_product_confirm(list, l, w, state, look);
    if (w.material_popup) draw_material_popup(list, l, w, state, look);
}

}  // namespace vanto::product
