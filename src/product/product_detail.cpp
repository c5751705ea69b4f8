#include "product/product_window.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "net/item_record.hpp"
#include "inven/inven.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::product {

namespace product_detail_detail {

using namespace product_draw;

// Region kinds that show a pressed look.
constexpr std::int32_t kBackRegion = 1;
constexpr std::int32_t kMinusRegion = 5;
constexpr std::int32_t kPlusRegion = 6;
constexpr std::int32_t kMaxRegion = 7;
constexpr std::int32_t kProduceRegion = 8;
constexpr std::int32_t kYesRegion = 9;
constexpr std::int32_t kNoRegion_ = 10;

std::string_view type_label(const ProductLook& look, std::uint16_t category) {
    if (category > 11) return product_text_or(look.words, "KYN_PRODUCT_TYPE_STRING", category + 1u, "Etc");
    return product_text_or(look.words, "KYN_PRODUCT_TYPE_STRING", category + 1u, product_tab_label(category + 1u));
}

void draw_chips(ui::UiDrawList& out, const ProductWindowState&, const game::GameState& state, const ProductLook& look,
                const ItemMixRecipe& r, float L, float R, float S) {
    struct Chip {
        std::string_view label;
        std::string value;
        std::uint32_t colour;
    };
    const std::uint32_t rate = std::min<std::uint32_t>(r.success_rate, 100);
    Chip chips[3] = {
        {product_text_or(look.words, "KYN_PRODUCT_WINDOW_TEXT", 15, "Chance"), fmt::format("{}%", rate),
         rate < 50 ? kWarningAmber : rate < 100 ? kGoldAmount : kReadyGreen},
        {product_text_or(look.words, "KYN_PRODUCT_WINDOW_TEXT", 5, "Time"),
         fmt::format("{}s", format_short_decimal(r.craft_time)), kCyanAccent},
        {"Level", std::to_string(r.required_level),
         state.player_state.level < r.required_level ? kShortRed : kReadyGreen}};
    const std::size_t count = r.required_level != 0 ? 3 : 2;
    const float x0 = L + 136;
    float x = x0, y = S + 76;
    for (std::size_t i = 0; i < count; ++i) {
        const float lw = text_width(look.fonts, 9, chips[i].label);
        const float cw = lw + text_width(look.fonts, 10, chips[i].value) + 26;
        if (x != x0 && x + cw > R - 8) {
            x = x0;
            y += 34;
        }
        ui::push_bordered_rect(out, ui::UiRect::from_xywh(x, y, cw, 28), 0xFF0F1215u, 0xFF333D42u);
        text(out, look.fonts, 9, x + 9, y + 7, kSecondaryText, chips[i].label);
        text(out, look.fonts, 10, x + 17 + lw, y + 6, chips[i].colour, chips[i].value);
        x += cw + 8;
    }
}

void draw_content(ui::UiDrawList& out, const ProductLayout& l, const ProductWindowState& w,
                  const game::GameState& state, const ProductLook& look, const ItemMixRecipe& r, std::uint32_t n) {
    const DetailBoxes d = detail_boxes(l, w);
    const float L = l.detail_view.left, R = l.detail_view.right, S = d.content_top;
    const rules::ItemData* item = game::item_data_of(state, r.result_item.value);
    const std::uint32_t rank = rank_colour(state, r.result_item.value);
    ui::push_gradient_rect(out, ui::ltrb(L + 1, S + 10, R - 1, S + 142), 0xFF1C2226u, 0xFF14191Cu);
    ui::push_bordered_rect(out, d.result_icon, 0xFF0F1316u,
                           hovered(w, d.result_icon) ? 0xFFFFFFFFu : with_alpha(rank, 0xE0));
    item_icon(out, state, r.result_item.value, ui::UiRect::from_xywh(L + 34, S + 30, 76, 76));
    if (const std::uint32_t q = static_cast<std::uint32_t>(r.result_count) * n; q > 1) {
        const std::string badge = fmt::format("x{}", q);
        const float tw = text_width(look.fonts, 10, badge);
        const float bx = d.result_icon.right - tw - 10, by = d.result_icon.bottom - 20;
        ui::push_quad_command(out, ui::UiRect::from_xywh(bx, by, tw + 8, 18), 0xC0000000u);
        text(out, look.fonts, 10, bx + 4, by + 2, 0xFFFFFFFFu, badge);
    }
    const float name_width = R - (L + 136) - 12;
    fitted_text(out, look.fonts, 15, L + 136, S + 28, rank, item ? std::string_view(item->name) : std::string_view(),
                name_width);
    fitted_text(out, look.fonts, 9, L + 136, S + 54, kSecondaryText, type_label(look, r.category), name_width);
    draw_chips(out, w, state, look, r, L, R, S);
    const float MT = S + 182;
    ui::DrawString heading;
    for (const char c : product_text_or(look.words, "PRODUCT_WINDOW_TEXT", 6, "Required Materials"))
        heading.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    text(out, look.fonts, 9, L + 16, MT - 30, kGoldAccent, heading);
    ui::push_quad_command(out, ui::ltrb(L + 16, MT - 10, R - 16, MT - 9), 0xFF3E443Cu);
    std::size_t k = 0;
    for (const MixMaterial& m : r.materials) {
        const rules::ItemData* mi = m.item.is_none() ? nullptr : game::item_data_of(state, m.item.value);
        if (!mi) continue;
        const ui::UiRect cell = d.material(k++);
        const std::uint64_t need = static_cast<std::uint64_t>(m.count) * n;
        const std::uint32_t have = bag_item_count(state, m.item.value);
        const bool short_of = have < need;
        ui::push_bordered_rect(out, ui::ltrb(L + 12, cell.top - 4, R - 12, cell.bottom + 4), 0xFF1A2024u,
                               short_of ? 0xFF3E2A28u : 0xFF2C3A32u);
        const std::uint32_t mrank = rank_colour(state, m.item.value);
        ui::push_bordered_rect(out, cell, 0xFF0F1316u, hovered(w, cell) ? 0xFFFFFFFFu : with_alpha(mrank, 0xA0));
        item_icon(out, state, m.item.value, ui::ltrb(cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2));
        const std::string figures = fmt::format("{} / {}", std::min<std::uint32_t>(have, 99999), need);
        const float cw = text_width(look.fonts, 10, figures);
        const std::uint32_t colour = short_of ? kShortRed : kReadyGreen;
        text(out, look.fonts, 10, R - 24 - cw, cell.top + 3, colour, figures);
        fitted_text(out, look.fonts, 10, cell.right + 12, cell.top + 3, mrank, mi->name,
                    R - 12 - (cell.right + 12) - cw - 22);
        const ui::UiRect bar = ui::ltrb(cell.right + 12, cell.bottom - 12, R - 24, cell.bottom - 6);
        ui::push_quad_command(out, bar, 0xFF0A0C0Eu);
        const float part = need == 0 ? 1.0f : std::min(static_cast<float>(have) / static_cast<float>(need), 1.0f);
        ui::push_quad_command(out, ui::UiRect::from_xywh(bar.left, bar.top, bar.width * part, bar.height),
                              short_of ? 0xFFE2614Fu : kReadyGreen);
    }
    if (k == 0) text(out, look.fonts, 9, L + 16, MT, kSecondaryText, "No materials are needed.");
}

void draw_action_bar(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w,
                     const game::GameState& state, const ProductLook& look, const ItemMixRecipe& r, std::uint32_t n) {
    const DetailBoxes d = detail_boxes(l, w);
    const float DL = l.detail_box.left, DR = l.detail_box.right, DW = l.detail_box.width, T = l.action_bar.top;
    const bool narrow = l.action_height > 152;
    const std::uint32_t f = recipe_readiness(state, r, n);
    ui::push_gradient_rect(list, l.action_bar, 0xFF161B1Eu, 0xFF101315u);
    ui::push_quad_command(list, ui::ltrb(l.detail_view.left, T, l.detail_view.right, T + 1), kPanelBorder);
    text(list, look.fonts, 9, DL + 16, T + 12, kSecondaryText,
         product_text_or(look.words, "KYN_PRODUCT_WINDOW_TEXT", 7, "Amount"));
    const bool idle = !w.task_running;
    ui::draw_gradient_button(list, look.fonts, d.minus, "\xE2\x88\x92", 15, 0xFF6C7478u, hovered(w, d.minus),
                             w.pressed_region == kMinusRegion, idle);
    ui::draw_gradient_button(list, look.fonts, d.plus, "+", 15, 0xFF6C7478u, hovered(w, d.plus),
                             w.pressed_region == kPlusRegion, idle);
    ui::push_bordered_rect(list, d.amount, 0xFF0A0C0Eu, 0xFFB89A5Eu);
    const std::string amount = std::to_string(n);
    text(list, look.fonts, 15, d.amount.left + (d.amount.width - text_width(look.fonts, 15, amount)) / 2,
         d.amount.top + (d.amount.height - text_height(look.fonts, 15, amount)) / 2, 0xFFFFFFFFu, amount);
    ui::draw_gradient_button(list, look.fonts, d.max, "Max", 10, 0xFF6C7478u, hovered(w, d.max),
                             w.pressed_region == kMaxRegion, idle);
    const std::string_view label = product_text_or(look.words, "KYN_PRODUCT_WINDOW_TEXT", 8, "Cost");
    const std::string value = ui::format_grouped_number(static_cast<std::int64_t>(n) * r.cost);
    const float lw = text_width(look.fonts, 9, label), vw = text_width(look.fonts, 15, value);
    const float cy = narrow ? T + 93 : T + 52;
    text(list, look.fonts, 15, DR - 16 - vw, cy - 11, (f & kGoldShort) ? kShortRed : kGoldAmount, value);
    ui::push_sprite_quad(list, "@currency-native-hd.png", ui::UiRect::from_xywh(DR - 16 - vw - 26, cy - 9, 18, 18),
                         ui::ltrb(0.0823f, 0.1646f, 0.418264f, 0.836528f), 0xFFFFFFFFu);
    text(list, look.fonts, 9, narrow ? DL + 16 : DR - 16 - vw - 36 - lw, cy - 7, kSecondaryText, label);
    std::string_view line;
    if (f & kGoldShort)
        line = product_text_or(look.words, "KYN_PRODUCT_GOODS_MESSAGE", 4, "Unable to create item due to lack of cost.");
    else if (f & kMaterialShort)
        line = product_text_or(look.words, "KYN_PRODUCT_GOODS_MESSAGE", 0,
                               "It can't be done due to lack of materials required.");
    else if (f & kLevelShort)
        line = product_text_or(look.words, "KYN_PRODUCT_GOODS_MESSAGE", 5,
                               "Unable to create item due to low compounding level.");
    else
        line = product_text_or(look.words, "KYN_PRODUCT_GOODS_MESSAGE", 2, "You can compound the item.");
    const ui::DrawString fitted = ui::ellipsize_text(look.fonts, 9, line, DW - 32);
    const float row_top = narrow ? T + 110 : T + 78;
    text(list, look.fonts, 9, DL + 16 + (DW - 32 - text_width(look.fonts, 9, fitted.view())) / 2,
         row_top + (20 - text_height(look.fonts, 9, fitted.view())) / 2, f == 0 ? kReadyGreen : kWarningAmber,
         fitted.view());
    if (w.task_running) {
        const float elapsed = static_cast<float>(w.task_elapsed);
        const float p = std::clamp(elapsed / std::max(w.task_duration, 0.01f), 0.0f, 1.0f);
        if (const ui::ControlCfg* c = control(look, "KYN_PRODUCT_PROGRESS"))
            ui::push_sprite_quad(list, c->texture, d.progress, c->texture_rect, 0xFFFFFFFFu);
        else
            ui::push_bordered_rect(list, d.progress, 0xFF0A0C0Eu, 0xFF3A4246u);
        const ui::UiRect fill = ui::UiRect::from_xywh(d.progress.left + 3, d.progress.top + 3, (d.progress.width - 6) * p, 36);
        if (const ui::ControlCfg* c = control(look, "KYN_PRODUCT_PROGRESS_OVER")) {
            ui::UiRect uv = c->texture_rect;
            uv = ui::ltrb(uv.left, uv.top, uv.left + p * uv.width, uv.bottom);
            ui::push_sprite_quad(list, c->texture, fill, uv, 0xFFFFFFFFu);
        } else {
            ui::push_quad_command(list, fill, 0xFF2F7FE0u);
        }
        ui::DrawString left;
        fmt::format_to(std::back_inserter(left), "Compounding\xE2\x80\xA6  {:.1f}s",
                       std::max(w.task_duration - elapsed, 0.0f));
        text(list, look.fonts, 11, d.progress.left + (d.progress.width - text_width(look.fonts, 11, left)) / 2,
             d.progress.top + (d.progress.height - text_height(look.fonts, 11, left)) / 2, 0xFFFFFFFFu, left);
        ui::draw_gradient_button(list, look.fonts, d.cancel,
                                 product_text_or(look.words, "KYN_PRODUCT_BUTTON", 1, "Cancel"), 12, kShortRed,
                                 hovered(w, d.cancel), w.pressed_region == kProduceRegion, true);
        return;
    }
    const std::string_view produce = product_text_or(look.words, "KYN_PRODUCT_BUTTON", 0, "Compound");
    ui::DrawString button(produce);
    if (n >= 2) fmt::format_to(std::back_inserter(button), "  \xC3\x97{}", n);
    const bool enabled = (f & (kGoldShort | kMaterialShort | kLevelShort)) == 0;
    ui::draw_gradient_button(list, look.fonts, d.produce, button, 13, enabled ? kGoldAccent : 0xFF7A6A50u,
                             hovered(w, d.produce), w.pressed_region == kProduceRegion, enabled);
}

// The popup's item record: the id, the stack count and no costume; a result
// item also carries the recipe's seven data bytes, which follow the stack
// count and one zero byte (the grades among them), read back through the
// record's own decoder so the fields and the bytes agree.
constexpr std::size_t kIdAt = 0;
constexpr std::size_t kCostumeAt = 4;
constexpr std::size_t kCountAt = 32;
constexpr std::size_t kResultDataAt = kCountAt + 3;

net::ItemRecord popup_item(std::uint32_t id, std::uint16_t count,
                           const std::array<std::uint8_t, kResultDataSize>* data) {
    std::array<std::uint8_t, net::kBagRecordSize> bytes{};
    const auto put = [&](std::size_t at, std::uint32_t v, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(kIdAt, id, 4);
    put(kCostumeAt, net::kNoItem, 4);
    put(kCountAt, count, 2);
    if (data) std::copy(data->begin(), data->end(), bytes.begin() + kResultDataAt);
    return *net::read_item_record(bytes, net::kBagRecordSize);
}

}  // namespace product_detail_detail

using namespace product_detail_detail;

void draw_recipe_detail(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w,
                        const game::GameState& state, const ProductLook& look) {
    const ui::UiRect& box = l.detail_box;
    ui::push_bordered_rect(list, box, kPanelFill, kPanelBorder);
    if (l.detail_page) {
        ui::draw_gradient_button(list, look.fonts, l.back_box, "\xE2\x80\xB9  Back", 10, kGoldAccent,
                                 hovered(w, l.back_box), w.pressed_region == kBackRegion, true);
        fitted_text(list, look.fonts, 9, l.back_box.right + 12, l.back_box.top + 12, kSecondaryText,
                    product_text_or(look.words, "KYN_PRODUCT_TYPE_STRING", w.category, product_tab_label(w.category)),
                    box.right - l.back_box.right - 24);
        ui::push_quad_command(list, ui::ltrb(box.left + 1, box.top + 53, box.right - 1, box.top + 54), kPanelBorder);
    }
    const ItemMixRecipe* r = selected_recipe(w);
    const ui::UiRect& v = l.detail_view;
    if (!r) {
        constexpr std::string_view kPrompt = "Pick a recipe to see what it needs.";
        text(list, look.fonts, 11, v.left + (v.width - text_width(look.fonts, 11, kPrompt)) / 2,
             v.top + (std::min(v.height, 200.0f) - text_height(look.fonts, 11, kPrompt)) / 2, kSecondaryText, kPrompt);
        return;
    }
    const std::uint32_t n = clamp_amount(w.amount);
    const std::size_t from = list.size();
    draw_content(list, l, w, state, look, *r, n);
    ui::clip_draw_list(list, look.fonts, v, from);
    push_scroll_bar(list, v, w.scroll[kDetailArea], std::max(detail_content_height(w, state) - v.height, 0.0f));
    draw_action_bar(list, l, w, state, look, *r, n);
}

void draw_product_confirm(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w,
                          const game::GameState& state, const ProductLook& look) {
    const ItemMixRecipe* r = selected_recipe(w);
    if (!r) return;
    const std::uint32_t n = clamp_amount(w.amount);
    const ConfirmBoxes c = confirm_button_boxes(l.width, l.height);
    const ui::UiRect& b = c.box;
    ui::push_quad_command(list, ui::ltrb(0, 0, l.width, l.height), 0xA0000000u);
    ui::push_sprite_quad(list, "@field-npc.png", b, ui::ltrb(0, 0, 1, 1), 0xFFFFFFFFu);
    ui::push_bordered_rect(list, b, 0xE0101316u, kGoldAccent);
    std::string_view title = sentence(look.sentences, "KYN_PPRODUCT_BUTTON_PRODUCE_QUESTION");
    if (std::all_of(title.begin(), title.end(), [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); }))
        title = "Start Produce Item?";
    text(list, look.fonts, 11, b.left + (b.width - text_width(look.fonts, 11, title)) / 2,
         b.top + 14 + (24 - text_height(look.fonts, 11, title)) / 2, kPrimaryText, title);
    if (const rules::ItemData* item = game::item_data_of(state, r->result_item.value)) {
        const std::uint32_t rank = rank_colour(state, r->result_item.value);
        ui::push_bordered_rect(list, ui::UiRect::from_xywh(b.left + 24, b.top + 52, 52, 52), 0xFF0F1316u, rank);
        item_icon(list, state, r->result_item.value, ui::UiRect::from_xywh(b.left + 27, b.top + 55, 46, 46));
        fitted_text(list, look.fonts, 11, b.left + 90, b.top + 56, rank, item->name, b.right - (b.left + 76) - 40);
        text(list, look.fonts, 9, b.left + 90, b.top + 80, kSecondaryText,
             fmt::format("x{}   \xC2\xB7   {} gold", static_cast<std::uint32_t>(r->result_count) * n,
                         ui::format_grouped_number(static_cast<std::int64_t>(n) * r->cost)));
    }
    const auto hot = [&](const ui::UiRect& rect) {
        return ui::rect_contains_inclusive(rect, w.last_pointer[0], w.last_pointer[1]);
    };
    ui::draw_gradient_button(list, look.fonts, c.yes, "Yes", 12, kGoldAccent, hot(c.yes), w.pressed_region == kYesRegion,
                             true);
    ui::draw_gradient_button(list, look.fonts, c.no, "No", 12, 0xFF6C7478u, hot(c.no), w.pressed_region == kNoRegion_,
                             true);
}

ui::UiRect material_popup_box(const ui::UiRect& anchor, float width, float height, float screen_w, float screen_h) {
    float x = anchor.left + anchor.width / 2 < screen_w / 2 ? anchor.right + 10 : anchor.left - 10 - width;
    x = std::clamp(x, kPopupEdge, std::max(screen_w - width - kPopupEdge, kPopupEdge));
    const float y = std::clamp(anchor.top, kPopupEdge, std::max(screen_h - height - kPopupEdge, kPopupEdge));
    return ui::UiRect::from_xywh(x, y, width, height);
}

void draw_material_popup(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w,
                         game::GameState& state, const ProductLook& look) {
    const ItemMixRecipe* r = selected_recipe(w);
    if (!r || !w.material_popup || *w.material_popup > kResultSlot) return;
    const std::uint64_t s = *w.material_popup;
    const std::uint32_t n = clamp_amount(w.amount);
    const net::ItemRecord item =
        s == kResultSlot
            ? popup_item(r->result_item.value, static_cast<std::uint16_t>(static_cast<std::uint32_t>(r->result_count) * n),
                         &r->result_item_data)
            : popup_item(r->materials[s].item.value, r->materials[s].count, nullptr);
    if (item.item_id == net::kNoItem) return;
    // The tooltip is composed when the popup's item or amount changes.
    std::shared_ptr<inven::ItemTooltip> built;
    ProductPopupCache* cache = look.popup;
    const bool kept = cache && cache->slot == s && cache->recipe == r->recipe_id && cache->amount == n;
    if (kept) {
        built = cache->tooltip;
    } else {
        const inven::TooltipUi ui{look.sentences, look.sentences, look.config, &look.fonts};
        if (auto t = inven::build_item_tooltip(state, ui, item, false))
            built = std::make_shared<inven::ItemTooltip>(std::move(*t));
        if (cache) *cache = ProductPopupCache{s, r->recipe_id, n, built};
    }
    if (!built) return;
    const float W = l.width, H = l.height;
    const float scale = std::min((W - 24) / 300, 1.2f);
    const inven::TooltipSize size = inven::measure_item_tooltip(*built, look.fonts, scale);
    ui::UiRect anchor = ui::UiRect::from_xywh(W / 2, H / 2, 0, 0);
    if (l.detail_shown) {
        const DetailBoxes d = detail_boxes(l, w);
        if (s == kResultSlot) {
            anchor = d.result_icon;
        } else {
            const MixMaterial& m = r->materials[s];
            if (!m.item.is_none() && game::item_data_of(state, m.item.value)) {
                std::size_t k = 0;
                for (std::size_t i = 0; i < s; ++i)
                    if (!r->materials[i].item.is_none() && game::item_data_of(state, r->materials[i].item.value)) ++k;
                anchor = d.material(k);
            }
        }
    }
    const ui::UiRect box = material_popup_box(anchor, size.width, size.height, W, H);
    const float x = box.left, y = box.top;
    ui::push_bordered_rect(list, box, kPopupFill, 0xFF3A4250u);
    const inven::TooltipUi ui{look.sentences, look.sentences, look.config, &look.fonts};
    inven::draw_item_tooltip(*built, state, ui, list, x, y, scale, size.width);
}

}  // namespace vanto::product
