#include "commerce/item_mall/mall_frame.hpp"

#include <algorithm>
#include <cmath>

#include "commerce/item_mall/mall_bank_page.hpp"
#include "commerce/item_mall/mall_look.hpp"
#include "commerce/item_mall/mall_shop_page.hpp"
#include "data/text_case.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::commerce {

namespace {

using namespace mall_look;



constexpr float kTooltipBase = 345.0f;
constexpr int kTooltipReductions = 4;

std::size_t style_of(ui::FontSystem& f, std::uint32_t size) { return ui::get_text_style(f, "GameText", size, kTextStyleWord); }

bool same_rect(const ui::UiRect& a, const ui::UiRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The tooltip of `item_id` in the panel at the detail scroll, clipped, with
// its scroll thumb; returns the scroll limit.
float draw_mall_tooltip(MallPaint& p, std::uint32_t item_id, const ui::UiRect& P, ui::UiDrawList& out) {
    const rules::ItemData* item = rules::find_item_data(mall_items(p.state), item_id);
    if (!item) return 0;
    net::ItemRecord bag_item;
    bag_item.item_id = item_id;
    bag_item.count = item->stack_kind == 2 ? 1 : std::max<std::uint16_t>(1, item->box_default_count);
    const inven::TooltipUi tip_ui{p.texts, p.texts, nullptr, &p.fonts};
    const std::optional<inven::ItemTooltip> tip = inven::build_item_tooltip(p.state, tip_ui, bag_item, false);
    if (!tip) return 0;
    struct Measure {
        const inven::ItemTooltip& tip;
        ui::FontCell& fonts;
    } m{*tip, p.fonts};
    const float scale = mall_tooltip_scale(
        P.width, +[](float s, void* ctx) {
            auto* mm = static_cast<Measure*>(ctx);
            return inven::measure_item_tooltip(mm->tip, mm->fonts, s).width;
        },
        &m);
    const inven::TooltipSize size = inven::measure_item_tooltip(*tip, p.fonts, scale);
    const float limit = std::max(0.0f, size.height - P.height);
    const float shift = std::min(p.mall.detail_scroll, limit);
    inven::draw_item_tooltip(*tip, p.state, tip_ui, out, P.left, P.top - shift, scale, size.width);
    ui::clip_draw_list(out, p.fonts, P);
    if (limit > 0) {
        const float thumb = P.height * P.height / size.height;
        const float top = P.top + shift * (P.height - thumb) / limit;
        ui::push_quad_command(out, ui::ltrb(P.right - 2, top, P.right, top + thumb), kGold);
    }
    return limit;
}

}  // namespace

std::uint32_t mall_working_size(std::uint32_t side, bool touch) {
    if (!touch) return side;
    const double v = std::round(static_cast<double>(side) / kMallTouchZoom);
    return v < 1.0 ? 1u : static_cast<std::uint32_t>(v);
}

std::string mall_option_text(const data::GameTextTable* texts, std::size_t index) {
    static constexpr std::string_view kFallback[] = {"E-Point", "G-Point", "", "Stock"};
    const std::string_view fallback = index < std::size(kFallback) ? kFallback[index] : "";
    if (!texts) return std::string(fallback);
    return ui::game_text_or_default(*texts, "ITEMMALL_COMBO_OPTION", index, fallback);
}

const ItemMallState::PageWords& mall_page_words(ItemMallState& m, const data::GameTextTable* texts) {
    ItemMallState::PageWords& w = m.page_words;
    if (w.made && w.texts == texts) return w;
    w.made = true;
    w.texts = texts;
    w.title = data::to_upper_full(mall_text(texts, "KYN_ITEMMALL_WINDOW_TITLE", "Item Mall"));
    w.no_premium = mall_text(texts, "BUYITEM_NOPREMIUM", "Not enough E-Point for this item.");
    w.no_combat = mall_text(texts, "BUYITEM_NOCOMBAT", "Not enough G-Point for this item.");
    w.bank_help = mall_text(texts, "INVENTORY_HELP_BANK", "");
    return w;
}

// ---- MallPaint ----

void MallPaint::text(float x, float y, std::uint32_t size, std::uint32_t colour, std::string_view s) {
    if (s.empty()) return;
    std::size_t style = 0;
    {
        auto f = fonts.hold();
        style = style_of(*f, size);
    }
    list.push_back(ui::TextCmd{ui::DrawString(s), style, std::floor(x), std::floor(y), colour});
}

void MallPaint::text_in(float x, float y, float w, std::uint32_t size, std::uint32_t colour, std::string_view s) {
    if (s.empty() || w <= 0) return;
    std::size_t style = 0;
    {
        auto f = fonts.hold();
        style = style_of(*f, size);
    }
    ui::draw_text_in_box(list, fonts, style, std::floor(x), std::floor(y), w, colour, s, clock);
}

float MallPaint::width(std::uint32_t size, std::string_view s) {
    auto f = fonts.hold();
    return static_cast<float>(ui::measure_text(*f, style_of(*f, size), s).width);
}

bool MallPaint::hover(const ui::UiRect& r) const { return ui::rect_takes_point(r, mall.pointer[0], mall.pointer[1]); }

void MallPaint::button(const ui::UiRect& r, std::string_view label, bool enabled) {
    if (r.width <= 0 || r.height <= 0) return;
    std::uint32_t colour = kGrey;
    if (enabled) {
        ui::push_bordered_rect(list, r, hover(r) ? 0xFF4A4330 : 0xFF372F21, kGold);
        colour = kGold;
    } else {
        ui::push_bordered_rect(list, r, 0xFF1E2426, 0xFF4D5556);
    }
    std::size_t style = 0;
    {
        auto f = fonts.hold();
        style = style_of(*f, 11);
    }
    ui::push_marquee_text(list, fonts, style, r, colour, label, clock);
}

void MallPaint::panel(const ui::UiRect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    ui::push_sprite_quad(list, kPanelImage, r, kWholeImage, 0xFFFFFFFF);
    ui::push_bordered_rect(list, r, 0x420B1012, 0xFF514532);
}

void MallPaint::item_icon(std::uint32_t item_id, const ui::UiRect& r) {
    const rules::ItemData* item = rules::find_item_data(mall_items(state), item_id);
    if (!item) return;
    if (item->icon_sheet.empty()) {
        ui::push_quad_command(list, r, 0xFF404048);
        return;
    }
    ui::push_item_icon(list, item->icon_sheet, rules::IconCell{item->icon_col, item->icon_row}, r, 0xFFFFFFFF);
}

// ---- The draw entry ----

ui::UiDrawList draw_item_bank_window(game::GameState& state, ItemMallState& mall, const data::GameTextTable* texts,
                                     ui::FontCell& fonts, std::uint32_t width, std::uint32_t height, bool touch) {
    ui::UiDrawList list;
    draw_item_bank_window(state, mall, texts, fonts, width, height, touch, list);
    return list;
}

void draw_item_bank_window(game::GameState& state, ItemMallState& mall, const data::GameTextTable* texts,
                           ui::FontCell& fonts, std::uint32_t width, std::uint32_t height, bool touch,
                           ui::UiDrawList& list) {
    const std::size_t first = list.size();
    const std::uint32_t W = mall_working_size(width, touch);
    const std::uint32_t H = mall_working_size(height, touch);
    if (mall.shop_open) draw_item_mall_window(state, mall, texts, fonts, W, H, list);
    else if (mall.bank_open) draw_item_bank_page(state, mall, texts, fonts, W, H, touch, list);
    else return;
    if (touch) ui::rescale_text_styles(fonts, std::span(list).subspan(first), kMallTouchZoom);
}

// ---- The frame ----

void draw_item_mall_frame(MallPaint& p, float W, float H, std::string_view title, std::string_view help,
                          const ui::UiRect& tab, std::string_view tab_label, const ui::UiRect& close) {
    ui::push_quad_command(p.list, ui::ltrb(0, 0, W, H), 0xFC0F1315);
    ui::push_quad_command(p.list, ui::ltrb(0, 0, W, 74), 0xFF171B1C);
    ui::push_quad_command(p.list, ui::ltrb(0, 73, W, 74), 0xFF5F523B);
    ui::push_quad_command(p.list, ui::ltrb(0, 0, W, 3), kGold);
    p.text(22, 14, 19, 0xFFE9E6DD, title);
    const std::string premium_label = mall_option_text(p.texts, 0);
    const std::string combat_label = mall_option_text(p.texts, 1);
    const std::string premium = ui::format_grouped_number(p.mall.points[0]);
    const std::string combat = ui::format_grouped_number(p.mall.points[1]);
    if (W < 760) {
        ui::push_sprite_quad(p.list, kPremiumIcon, ui::ltrb(23, 46, 37, 60), kWholeImage, 0xFFFFFFFF);
        float x = 43;
        const auto piece = [&](std::string s, std::uint32_t colour) {
            p.text(x, 46, 9, colour, s);
            x += p.width(9, s);
        };
        piece(premium_label + " ", kGrey);
        piece(premium, kPremiumColour);
        piece("   " + combat_label + " ", kGrey);
        piece(combat, kCombatColour);
    } else {
        p.text_in(23, 46, 0.4f * W, 9, kGrey, help);
        // Pills right to left from 16 left of the tab; the first that would
        // cross 0.42 W ends the row.
        struct Pill {
            const std::string& label;
            const std::string& value;
            std::uint32_t colour;
            bool icon;
        };
        const Pill pills[] = {{combat_label, combat, kCombatColour, false}, {premium_label, premium, kPremiumColour, true}};
        float right = tab.left - 16;
        for (const Pill& pill : pills) {
            const float label_w = p.width(9, pill.label) + (pill.icon ? 20.0f : 0.0f);
            const float w = std::max(p.width(11, pill.value), label_w) + 28;
            const float x = right - w;
            if (x < 0.42f * W) break;
            ui::push_bordered_rect(p.list, ui::ltrb(x, 16, right, 58), 0xFF121718, 0xFF3A4243);
            if (pill.icon) ui::push_sprite_quad(p.list, kPremiumIcon, ui::ltrb(x + 12, 19, x + 26, 33), kWholeImage, 0xFFFFFFFF);
            p.text(pill.icon ? x + 32 : x + 14, 20, 9, kGrey, pill.label);
            p.text(x + 14, 35, 11, pill.colour, pill.value);
            right = x - 8;
        }
    }
    ui::push_bordered_rect(p.list, tab, p.hover(tab) ? 0xFF4A4330 : 0xFF372F21, kGold);
    {
        std::size_t style = 0;
        {
            auto f = p.fonts.hold();
            style = style_of(*f, 11);
        }
        ui::push_marquee_text(p.list, p.fonts, style, tab, kGold, tab_label, p.clock);
    }
    ui::push_bordered_rect(p.list, close, 0xFF202526, 0xFF75664B);
    const float cx = close.left + close.width / 2, cy = close.top + close.height / 2;
    ui::push_sprite_quad(p.list, kActionIcons, ui::xywh(cx - 12.5f, cy - 12.5f, 25, 25), action_icon_uv(4), kGold);
}

// ---- Detail panel and status ----

float mall_tooltip_scale(float panel_width, float (*measure)(float, void*), void* ctx) {
    float scale = std::clamp(panel_width / kTooltipBase, 0.64f, 1.1f);
    for (int i = 0; i < kTooltipReductions; ++i) {
        const float w = measure(scale, ctx);
        if (!(w > panel_width - 4)) break;
        scale = std::max(0.5f, scale * (panel_width - 4) / w);
    }
    return scale;
}

void draw_mall_item_detail(MallPaint& p, std::uint32_t item_id, const ui::UiRect& P) {
    ItemMallState::DetailCache& cache = p.mall.detail_cache;
    const std::uint64_t viewer = inven::tooltip_viewer_stamp(p.state);
    const bool same = cache.valid && cache.item_id == item_id && cache.viewer == viewer && cache.texts == p.texts &&
                      cache.fonts == &p.fonts && same_rect(cache.panel, P) && cache.scroll == p.mall.detail_scroll;
    if (!same) {
        cache.valid = true;
        cache.item_id = item_id;
        cache.viewer = viewer;
        cache.texts = p.texts;
        cache.fonts = &p.fonts;
        cache.panel = P;
        cache.scroll = p.mall.detail_scroll;
        cache.commands.clear();
        cache.limit = draw_mall_tooltip(p, item_id, P, cache.commands);
    }
    p.mall.detail_limit = cache.limit;
    p.list.insert(p.list.end(), cache.commands.begin(), cache.commands.end());
}

void draw_mall_status(MallPaint& p, const ui::UiRect& r) {
    const ItemMallState& m = p.mall;
    if (m.status_text.empty()) return;
    if (!m.status_is_error && !m.pending_purchase && mall_status_age(p.state) > kMallStatusFade) return;
    std::vector<std::string> lines;
    {
        std::size_t style = 0;
        {
            auto f = p.fonts.hold();
            style = style_of(*f, 9);
        }
        lines = ui::wrap_text_lines(p.fonts, style, m.status_text, r.width);
    }
    const std::uint32_t colour = m.status_is_error ? 0xFFDC8D81 : 0xFF8FD48A;
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
        p.text(r.left, r.top + 15.0f * static_cast<float>(i), 9, colour, lines[i]);
}

}  // namespace vanto::commerce
