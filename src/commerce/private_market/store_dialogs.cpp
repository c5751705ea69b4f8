// The store's dialogs over its window: the store title, the register dialog
// and the confirm dialog (close, buy one, buy an amount), or on the touch
// layout the amount keypad in place of the last two.
#include <string>
#include <vector>

#include "commerce/private_market/store_cells.hpp"
#include "commerce/private_market/store_feedback.hpp"
#include "commerce/private_market/store_text.hpp"
#include "commerce/private_market/store_window.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::commerce {

namespace {

constexpr std::uint32_t kDlgWhite = 0xFFFFFFFF;
constexpr std::uint32_t kDlgDialogShade = 0x66000000;
const ui::UiRect kDlgWholeImage{0, 1, 0, 1, 1, 1};

void dialog_frame(const ui::UiRect& frame, std::uint32_t width, std::uint32_t height, ui::UiDrawList& out) {
    ui::push_quad_command(out, ui::xywh(0, 0, static_cast<float>(width), static_cast<float>(height)), kDlgDialogShade);
    ui::push_sprite_quad(out, kStorePanelImage, frame, kDlgWholeImage, kDlgWhite);
    ui::push_bordered_rect(out, frame, kStorePanelFill, kStorePanelBorder);
}

void dialog_button(const StoreWindowEnv& env, std::uint32_t size, const ui::UiRect& r, std::string_view label,
                   bool enabled, ui::UiDrawList& out) {
    if (enabled)
        ui::push_bordered_rect(out, r, 0xF02A2F33, 0xFFB0955F);
    else
        ui::push_bordered_rect(out, r, 0xE0161819, 0xFF45494B);
    draw_store_label(out, env.fonts, size, r, enabled ? kStoreButtonText : 0xFFA8ACAC, label);
}

// Unicode's White_Space characters.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
// Characters left after trimming white space at both ends.
bool has_non_blank(std::string_view text) {
    for (const char32_t c : ui::to_chars(text))
        if (!is_white_space(c)) return true;
    return false;
}

std::u32string typed_characters(const StoreWindowEnv& env) {
    if (!env.entry) return {};
    return std::u32string(env.entry->characters.begin(), env.entry->characters.end());
}

void draw_title_dialog(const StoreWindowEnv& env, const PersonalStoreLayout& l, std::uint32_t width,
                       std::uint32_t height, ui::UiDrawList& out) {
    const float s = l.scale;
    const std::uint32_t ts = store_text_size(s, 9);
    const StoreDialogRects d = store_title_dialog_rects(l, width, height);
    dialog_frame(d.frame, width, height, out);
    const std::string message = personal_store_text(env.store, "PRIVATE_MARKET_MAKE_OPEN_MESSAGE");
    ui::push_text_at(out, env.fonts, ts, d.frame.left + 10 * s, d.frame.top + 15 * s, kDlgWhite,
                     ui::ellipsize_text(env.fonts, ts, message, 275 * s).view());
    const bool focused = env.store.focused_field == kTitleField;
    const std::string shown = focused ? store_typed_text(env) : std::string();
    draw_text_entry_box(out, env.fonts, ts, d.field, shown, focused, env.caret_on);
    dialog_button(env, ts, d.first_button, personal_store_text(env.store, "PRIVATE_MARKET_MAKE_BUTTON"),
                  has_non_blank(shown), out);
    dialog_button(env, ts, d.second_button, personal_store_text(env.store, "PRIVATE_MARKET_MAKE_BUTTON1"), true, out);
}

void draw_register_dialog(const StoreWindowEnv& env, const PersonalStoreLayout& l, std::uint32_t width,
                          std::uint32_t height, ui::UiDrawList& out) {
    const RegisterForm& form = *env.store.register_form;
    const float s = l.scale;
    const std::uint32_t ts = store_text_size(s, 9);
    const StoreDialogRects d = store_register_dialog_rects(l, width, height);
    const ui::UiRect& f = d.frame;
    dialog_frame(f, width, height, out);
    ui::push_quad_command(out, ui::ltrb(f.left + s, f.top + s, f.right - s, f.top + 20 * s), kStoreTitleBar);
    const net::ItemRecord* item = store_bag_item_at(env.state, form.bag_cell);
    const std::string name = item ? inven::item_name_of(env.state, item->item_id) : std::string();
    ui::push_text_at(out, env.fonts, ts, f.left + 8 * s, f.top + 4 * s, kStoreGold,
                     ui::ellipsize_text(env.fonts, ts, name, 236 * s).view());
    ui::push_text_at(out, env.fonts, ts, f.left + 13 * s, f.top + 33 * s, kDlgWhite,
                     ui::ellipsize_text(env.fonts, ts,
                                        personal_store_text(env.store, "PRIVATE_MARKET_SELL_WINDOW_TEXTBOX"), 232 * s)
                         .view());
    const std::u32string typed = typed_characters(env);
    ui::push_text_at(out, env.fonts, ts, f.left + 16 * s, d.field.top + 3 * s, kDlgWhite,
                     ui::ellipsize_text(env.fonts, ts,
                                        personal_store_text(env.store, "PRIVATE_MARKET_SELL_WINDOW_STATICTEXT"), 79 * s)
                         .view());
    const bool price_focused = env.store.focused_field == kPriceField;
    const std::string price = price_focused ? format_personal_store_field(typed, kFieldPrice) : form.price_text;
    draw_text_entry_box(out, env.fonts, ts, d.field, group_digit_text(price), price_focused, env.caret_on);
    if (form.stackable) {
        ui::push_text_at(
            out, env.fonts, ts, f.left + 16 * s, d.second_field.top + 3 * s, kDlgWhite,
            ui::ellipsize_text(env.fonts, ts,
                               personal_store_text(env.store, "PRIVATE_MARKET_SELL_WINDOW_STATICTEXT1"), 79 * s)
                .view());
        const bool quantity_focused = env.store.focused_field == kQuantityField;
        const std::string quantity =
            quantity_focused ? format_personal_store_field(typed, kFieldQuantity) : form.quantity_text;
        draw_text_entry_box(out, env.fonts, ts, d.second_field, quantity, quantity_focused, env.caret_on);
    }
    dialog_button(env, ts, d.first_button, personal_store_text(env.store, "PRIVATE_MARKET_MAKE_BUTTON"), true, out);
    dialog_button(env, ts, d.second_button, personal_store_text(env.store, "PRIVATE_MARKET_MAKE_BUTTON1"), true,
                  out);
}

// Greedy word wrap at single spaces: two spaces give an empty piece, and a
// piece too wide for any line stands alone.
std::vector<std::string> wrap_confirm_text(ui::FontCell& fonts, std::uint32_t size, std::string_view text,
                                           float width) {
    const std::size_t style = ui::game_text_style(fonts, size);
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(' ', start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        std::string candidate = lines.back().empty() ? std::string(piece) : lines.back() + " " + std::string(piece);
        float w = 0;
        {
            auto held = fonts.hold();
            const ui::SharedText shown = ui::translate_ui_text(*held, candidate);
            w = static_cast<float>(ui::measure_text(*held, style, shown ? *shown : candidate).width);
        }
        if (w > width && !lines.back().empty())
            lines.emplace_back(piece);
        else
            lines.back() = std::move(candidate);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

void draw_confirm_dialog(const StoreWindowEnv& env, const PersonalStoreLayout& l, std::uint32_t width,
                         std::uint32_t height, ui::UiDrawList& out) {
    const PersonalStore& store = env.store;
    const float s = l.scale;
    const std::uint32_t ts = store_text_size(s, 9);
    const StoreDialogRects d = store_confirm_dialog_rects(l, width, height);
    dialog_frame(d.frame, width, height, out);
    const std::uint16_t kind = store.confirm_dialog;
    std::string text;
    if (kind == kConfirmClose) {
        text = personal_store_text(store, "PRIVATE_MARKET_QUIT");
    } else if (kind == kConfirmBuy) {
        std::string name;
        if (const StoreListings* listings = shown_listings(store))
            if (const auto it = listings->find(store.confirm_cell); it != listings->end())
                name = inven::item_name_of(env.state, it->second.item.item_id);
        const std::string_view args[] = {name};
        text = ui::substitute_text_args(personal_store_text(store, "BUY_ITEM_CONFIRM"), args);
    } else {
        text = personal_store_text(store, "BUY_PILE_ITEM");
    }
    const std::vector<std::string> lines = wrap_confirm_text(env.fonts, ts, text, 256 * s);
    for (std::size_t i = 0; i < lines.size() && i < 3; ++i)
        draw_store_label(out, env.fonts, ts, store_confirm_line_rect(l, d, static_cast<int>(i)), kDlgWhite, lines[i]);
    if (kind == kConfirmBuyAmount)
        draw_text_entry_box(out, env.fonts, ts, d.field,
                            format_personal_store_field(typed_characters(env), kFieldBuyAmount),
                            store.focused_field == kBuyAmountField, env.caret_on);
    const bool amount = kind == kConfirmBuyAmount;
    dialog_button(env, ts, d.first_button, amount ? personal_store_text(store, "PRIVATE_MARKET_MAKE_BUTTON") : "Yes",
                  true, out);
    dialog_button(env, ts, d.second_button, amount ? personal_store_text(store, "PRIVATE_MARKET_MAKE_BUTTON1") : "No",
                  true, out);
}

}  // namespace

void draw_personal_store_dialogs(const StoreWindowEnv& env, const PersonalStoreLayout& l, std::uint32_t width,
                                 std::uint32_t height, ui::UiDrawList& out) {
    const PersonalStore& store = env.store;
    if (store.title_dialog_open) draw_title_dialog(env, l, width, height, out);
    if (l.touch && store.keypad_field != kNoField) {
        draw_personal_store_keypad(env, width, height, out);
        return;
    }
    if (store.register_form) draw_register_dialog(env, l, width, height, out);
    if (store.confirm_dialog != kNoConfirm) draw_confirm_dialog(env, l, width, height, out);
}

}  // namespace vanto::commerce
