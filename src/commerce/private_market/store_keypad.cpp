// The touch layout's amount keypad: the item, the price and quantity fields,
// the total (and the gold when buying), the fifteen keys and the two buttons.
#include "commerce/private_market/store_keypad.hpp"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

#include "commerce/private_market/store_cells.hpp"
#include "commerce/private_market/store_feedback.hpp"
#include "commerce/private_market/store_text.hpp"
#include "commerce/private_market/store_window.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::commerce {

namespace {

constexpr std::uint32_t kPadWhite = 0xFFFFFFFF;
constexpr std::uint32_t kPadGrey = 0xFFA8ACAC;
constexpr std::uint32_t kPadCream = 0xFFE9E4D8;
constexpr std::uint32_t kPadGoldLine = 0xFFD5B479;
const ui::UiRect kPadWholeImage{0, 1, 0, 1, 1, 1};
constexpr std::string_view kPadKeypadCaret = "\xE2\x96\x8F";

bool all_digits(std::string_view t) {
    if (t.empty()) return false;
    for (const char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

void draw_field(const StoreWindowEnv& env, const ui::UiRect& r, std::string_view label, std::string_view value,
                bool focused, bool enabled, std::optional<std::uint32_t> maximum, ui::UiDrawList& out) {
    if (!enabled) {
        ui::push_bordered_rect(out, r, 0xFF101315, 0xFF2C2D2E);
        ui::push_text_at_rounded(out, env.fonts, 12, r.left + 10, r.top + 6, kPadGrey, label);
        ui::push_text_at_rounded(out, env.fonts, 15, r.left + 10, r.top + 24, kPadGrey, value);
        return;
    }
    ui::push_bordered_rect(out, r, focused ? 0xFF201A10 : 0xFF0C0E10, focused ? kPadGoldLine : 0xFF5A5040);
    ui::push_text_at_rounded(out, env.fonts, 12, r.left + 10, r.top + 6, focused ? kPadGoldLine : kPadCream, label);
    std::string shown(value.empty() ? std::string_view("0") : value);
    if (focused) shown += kPadKeypadCaret;
    ui::push_text_at_rounded(out, env.fonts, 17, r.left + 10, r.top + 24, kPadWhite, shown);
    if (!maximum) return;
    const std::string note = "max " + std::to_string(*maximum);
    const std::size_t style = ui::game_text_style(env.fonts, 11);
    float w = 0;
    {
        auto held = env.fonts.hold();
        w = static_cast<float>(ui::measure_text(*held, style, note).width);
    }
    ui::push_text_at_rounded(out, env.fonts, 11, r.right - 10 - w, r.top + 8, kPadGrey, note);
}

}  // namespace

std::int64_t read_signed_amount(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!all_digits(text)) return 0;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative) return magnitude > kMax ? 0 : static_cast<std::int64_t>(magnitude);
    if (magnitude > kMax + 1) return 0;
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
}

std::optional<std::uint32_t> read_count(std::string_view text) {
    if (!all_digits(text)) return std::nullopt;
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::int64_t> read_price(std::string_view text) {
    if (!all_digits(text)) return std::nullopt;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::int64_t saturated_total(std::int64_t price, std::int64_t quantity) {
    std::int64_t total = 0;
    if (!__builtin_mul_overflow(price, quantity, &total)) return total;
    return (price < 0) != (quantity < 0) ? std::numeric_limits<std::int64_t>::min()
                                         : std::numeric_limits<std::int64_t>::max();
}

bool draw_personal_store_keypad(const StoreWindowEnv& env, std::uint32_t width, std::uint32_t height,
                                ui::UiDrawList& out) {
    const auto snapshot = personal_store_dialog_snapshot(env.state, env.store);
    if (!snapshot) return false;
    const PersonalStore& store = env.store;
    const bool register_mode = store.register_form.has_value();
    const PersonalStoreKeypadLayout k = personal_store_keypad_layout(width, height);
    ui::push_quad_command(out, ui::xywh(0, 0, static_cast<float>(width), static_cast<float>(height)), 0xB0000000);
    ui::push_sprite_quad(out, kStorePanelImage, k.window, kPadWholeImage, kPadWhite);
    ui::push_bordered_rect(out, k.window, kStorePanelFill, kStorePanelBorder);
    if (const rules::ItemData* d = game::item_data_of(env.state, snapshot->item.item_id)) {
        inven::push_item_data_icon(out, *d, k.icon, kPadWhite);
        const float x = k.icon.right + 12, w = k.info_width - 76;
        const std::string name = inven::item_name_of(env.state, snapshot->item.item_id);
        ui::push_text_at(out, env.fonts, 15, x, k.icon.top + 2, inven::item_rank_color(env.state, d->rank),
                         ui::ellipsize_text(env.fonts, 15, name, w).view());
        const std::string message =
            personal_store_text(store, register_mode ? "PRIVATE_MARKET_SELL_WINDOW_TEXTBOX" : "BUY_PILE_ITEM");
        ui::push_text_at(out, env.fonts, 11, x, k.icon.top + 30, kPadGrey,
                         ui::ellipsize_text(env.fonts, 11, message, w).view());
    }
    const bool second_enabled = !register_mode || store.register_form->stackable;
    const bool price_focused = store.keypad_field == kPriceField;
    draw_field(env, k.price_field, personal_store_text(store, "PRIVATE_MARKET_SELL_WINDOW_STATICTEXT"),
               group_digit_text(snapshot->text_a), price_focused, register_mode, std::nullopt, out);
    draw_field(env, k.quantity_field,
               personal_store_text(store, register_mode ? "PRIVATE_MARKET_SELL_WINDOW_STATICTEXT1" : "ITEM_TURN_INFO"),
               second_enabled ? std::string_view(snapshot->text_b) : std::string_view("1"), !price_focused,
               second_enabled, snapshot->maximum, out);
    const std::int64_t price = read_signed_amount(snapshot->text_a);
    const std::int64_t quantity = second_enabled ? read_signed_amount(snapshot->text_b) : 1;
    ui::push_text_at_rounded(out, env.fonts, 13, k.quantity_field.left, k.quantity_field.bottom + 10, kPadCream,
                             "Total  " + ui::format_grouped_number(saturated_total(price, quantity)));
    if (!register_mode) {
        const auto gold = static_cast<std::int64_t>(
            std::min<std::uint64_t>(env.state.inventory.money, static_cast<std::uint64_t>(INT64_MAX)));
        ui::push_text_at_rounded(out, env.fonts, 11, k.quantity_field.left, k.quantity_field.bottom + 32, kPadGrey,
                                 "Gold  " + ui::format_grouped_number(gold));
    }
    for (std::size_t i = 0; i < kKeypadKeys; ++i) {
        const bool disabled = i == kKeypadMax && price_focused;
        ui::push_bordered_rect(out, k.keypad_keys[i], disabled ? 0xFF15181B : 0xFF262C32,
                               disabled ? 0xFF33383C : 0xFF657586);
        draw_store_label(out, env.fonts, 17, k.keypad_keys[i], disabled ? kPadGrey : kPadWhite, kKeypadLabels[i]);
    }
    ui::push_bordered_rect(out, k.cancel_button, 0xF02A2F33, 0xFFB0955F);
    draw_store_label(out, env.fonts, 15, k.cancel_button, kPadCream,
                     personal_store_text(store, "PRIVATE_MARKET_MAKE_BUTTON1"));
    const bool confirm = !snapshot->text_a.empty() && (!second_enabled || !snapshot->text_b.empty());
    ui::push_bordered_rect(out, k.confirm_button, confirm ? 0xFF4A3A1E : 0xFF1A1D20, confirm ? kPadGoldLine : 0xFF45494B);
    draw_store_label(out, env.fonts, 15, k.confirm_button, confirm ? kPadWhite : kPadGrey,
                     register_mode ? std::string("Put on sale") : personal_store_text(store, "PRIVATE_MARKET_MAKE_BUTTON"));
    return true;
}

}  // namespace vanto::commerce
