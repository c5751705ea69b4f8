// The storage card prompt, the expansion choice, the amount / key dialog and
// the hover hints of the locker window.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "commerce/locker/view/locker_window.hpp"
#include "game/game_state.hpp"
#include "ui/font.hpp"
#include "ui/keypad_layout.hpp"
#include "ui/number_format.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::commerce {

namespace locker_dialogs_detail {

namespace c = locker_colour;
using ui::xywh;

constexpr std::string_view kKeyLabels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Max", "0", "<"};

std::int64_t read_signed(std::string_view text) {
    std::int64_t v = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

std::int64_t as_signed(std::uint64_t v) {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::int64_t>::max()));
}

float line_height(ui::FontCell& fonts, std::uint32_t size) {
    auto hold = fonts.hold();
    return static_cast<float>(ui::measure_text(*hold, ui::get_text_style(*hold, "GameText", size, 0x2029), "Ag").height);
}

float text_width(ui::FontCell& fonts, std::uint32_t size, std::string_view text) {
    auto hold = fonts.hold();
    return static_cast<float>(ui::measure_text(*hold, ui::get_text_style(*hold, "GameText", size, 0x2029), text).width);
}

}  // namespace locker_dialogs_detail

void draw_locker_card_prompt(const LockerDrawEnv& env, ui::UiDrawList& list) {
    const LockerDialogLayout d = layout_locker_card_prompt(env.width, env.height, env.touch);
    const auto fs = static_cast<std::uint32_t>(d.text_size);
    draw_locker_panel(list, d.dialog);
    draw_locker_text_lines(list, env.fonts, fs, d.title,
                           ui::ui_text_or(env.texts, "INVEN_LOCKER_OPEN_ITEM_REQ", 0,
                                          "Emergency locker card is available in your inventory, would you like to "
                                          "use it?"));
    draw_locker_button(list, env.fonts, fs, d.first_button, "Yes", true);
    draw_locker_button(list, env.fonts, fs, d.second_button, "No", true);
}

void draw_locker_expand_choice(const LockerDrawEnv& env, ui::UiDrawList& list) {
    using namespace locker_dialogs_detail;
    const LockerDialogLayout d = layout_locker_expand_dialog(env.width, env.height, env.touch);
    const auto fs = static_cast<std::uint32_t>(d.text_size);
    const std::uint32_t ss = std::max<std::uint32_t>(fs - 1, 8);
    const bool pending = env.s.pending.waiting();
    draw_locker_panel(list, d.dialog);
    draw_locker_text_lines(list, env.fonts, fs, d.title, "Choose the locker to extend with this card.");
    for (std::size_t i = 0; i < d.spare.size(); ++i) {
        const ui::UiRect& r = d.spare[i];
        if (r.width > 0) draw_locker_button(list, env.fonts, fs, r, "", !pending);
        const std::string name = "Locker " + std::to_string(i + 2);
        ui::push_text_in_rect(list, env.fonts, fs, xywh(r.left, r.top + 2, r.width, r.height / 2), c::kGold, name);
        const LockerRental& rent = env.s.tab_rental[i];
        const ui::UiRect second = xywh(r.left, r.top + r.height / 2 - 2, r.width, r.height / 2);
        if (rent.active)
            ui::push_text_in_rect(list, env.fonts, ss, second, c::kSuccess,
                                  "until " + format_locker_date(as_signed(rent.expiry)).substr(0, 10));
        else
            ui::push_text_in_rect(list, env.fonts, ss, second, c::kDisabledText, "not in use");
    }
    if (pending) ui::draw_loading_spinner(list, d.dialog.right - 18, d.dialog.top + 16, 6, c::kGold, env.seconds);
    draw_locker_button(list, env.fonts, fs, d.second_button, "Cancel", true);
    if (env.hold.message_shown && !env.hold.message.empty())
        ui::push_text_vcentered_at(list, env.fonts, fs,
                                   xywh(d.dialog.left + 10, d.dialog.bottom + 4, d.dialog.width - 20, 18),
                                   env.hold.message_error ? c::kError : c::kSuccess, env.hold.message, false);
}

void draw_locker_amount_dialog(const LockerDrawEnv& env, ui::UiDrawList& list) {
    using namespace locker_dialogs_detail;
    const LockerState& s = env.s;
    const LockerDialogLayout d = ui::locker_amount_dialog_layout(env.width, env.height, env.touch);
    const auto fs = static_cast<std::uint32_t>(d.text_size);
    push_locker_quad(list, xywh(0, 0, static_cast<float>(env.width), static_cast<float>(env.height)), 0x60000000);
    draw_locker_panel(list, d.dialog);
    std::string prompt;
    switch (s.dialog_purpose) {
        case kDepositDialog:
            prompt = ui::ui_text_or(env.texts, "PLAYINTERFACE_31", 0, "Please enter the amount of gold to be deposit.");
            break;
        case kWithdrawDialog:
            prompt = ui::ui_text_or(env.texts, "PLAYINTERFACE_32", 0, "Please enter the amount of gold to be withdrawn.");
            break;
        case kSplitDialog:
            prompt = ui::ui_text_or(env.texts, "SPLIT_ITEM", 0, "Please enter the amount of the item to be split.");
            break;
        default: prompt = "Enter your 4 digit locker PIN."; break;
    }
    draw_locker_text_lines(list, env.fonts, fs, d.title, prompt);
    const ui::UiRect& e = d.value_field;
    push_bordered_rect(list, e, 0xFF0A0C0E, 0xFFD5B479);
    std::string value;
    if (s.dialog_purpose == kLockKeyDialog) value.assign(s.amount_text.size(), '*');
    else if (!s.amount_text.empty()) value = ui::format_grouped_number(read_signed(s.amount_text));
    if (static_cast<long long>(std::floor(2 * env.seconds)) % 2 == 0) value += '|';
    ui::push_text_vcentered_at(list, env.fonts, fs + 1, xywh(e.left + 6, e.top, e.width - 12, e.height), 0xFFFFFFFF,
                               value, true);
    std::string hint;
    if (s.dialog_purpose == kDepositDialog) hint = "Bag " + ui::format_grouped_number(as_signed(env.state.inventory.money));
    else if (s.dialog_purpose == kWithdrawDialog) hint = "Locker " + ui::format_grouped_number(as_signed(s.gold));
    else if (s.dialog_purpose == kSplitDialog && s.dialog_tab < kLockerTabs)
        if (const net::ItemRecord* it = find_locker_item(s, s.dialog_tab, s.dialog_x, s.dialog_y))
            hint = "Stack " + std::to_string(it->count);
    if (!hint.empty())
        ui::push_text_vcentered_at(list, env.fonts, std::max<std::uint32_t>(fs - 1, 8),
                                   xywh(e.left + 6, e.top, (e.width - 12) / 2, e.height), c::kDisabledText, hint, false);
    for (std::size_t k = 0; k < d.keys.size(); ++k)
        draw_locker_button(list, env.fonts, fs + 1, d.keys[k],
                           k == 9 && s.dialog_purpose == kLockKeyDialog ? std::string_view("C") : kKeyLabels[k], true);
    draw_locker_button(list, env.fonts, fs, d.first_button, "OK", !s.amount_text.empty() && !s.pending.waiting());
    draw_locker_button(list, env.fonts, fs, d.second_button, "Cancel", true);
}

void draw_locker_hover_info(const LockerDrawEnv& env, ui::UiDrawList& list, const LockerLayout& L,
                            LockerTooltipCache& tips) {
    using namespace locker_dialogs_detail;
    const LockerState& s = env.s;
    if (s.pressed_cell.kind != game::kNoCellRef && s.dragged == 1) return;
    const float px = s.last_cursor.x, py = s.last_cursor.y;
    for (std::size_t i = 0; i < kLockerTabs; ++i) {
        const ui::UiRect& t = L.tabs[i];
        if (t.width <= 0 || !ui::rect_contains_inclusive(t, px, py)) continue;
        struct Line {
            std::string text;
            std::uint32_t colour;
        };
        std::vector<Line> lines;
        const LockerRental* rent = i == 0 ? nullptr : i < 4 ? &s.tab_rental[i - 1] : &s.premium;
        if (i == 0) lines.push_back({"Available", c::kSuccess});
        else if (rent->active) {
            lines.push_back({"Available", c::kSuccess});
            lines.push_back({"until " + format_locker_date(as_signed(rent->expiry)), c::kButtonText});
        } else if (i < 4) {
            lines.push_back({"Unable to Apply", c::kError});
            lines.push_back({"Use a Locker Expansion card.", c::kButtonText});
        } else {
            lines.push_back({"Premium only", c::kError});
        }
        const std::uint32_t fs = L.font_size;
        float mw = 0;
        for (const Line& l : lines) mw = std::max(mw, text_width(env.fonts, fs, l.text));
        const float lp = line_height(env.fonts, fs) + 3;
        const float pw = mw + 16, ph = static_cast<float>(lines.size()) * lp + 10;
        // Kept inside on the right and bottom only.
        const float x = std::min(px + 14, static_cast<float>(env.width) - pw - 4);
        const float y = std::min(py + 18, static_cast<float>(env.height) - ph - 4);
        push_bordered_rect(list, xywh(x, y, pw, ph), 0xF00A0C0E, 0xFF5A5040);
        for (std::size_t j = 0; j < lines.size(); ++j)
            ui::push_text_at(list, env.fonts, fs, x + 8, y + 5 + static_cast<float>(j) * lp, lines[j].colour,
                             lines[j].text);
        return;
    }
    const LockerHit hit = hit_test_locker_slot(env.state, s, L.grid(), px, py);
    if (!hit.occupied) return;
    const LockerSlotRef& at = hit.slot;
    const net::ItemRecord* item = at.is_locker()
                                      ? (at.tab() < kLockerTabs ? find_locker_item(s, at.tab(), at.locker_x, at.locker_y) : nullptr)
                                      : inven::find_bag_item(env.state, at.bag_x, at.bag_y());
    if (!item || !locker_item_tooltip(env, tips, *item)) return;
    const inven::TooltipSize size = measure_locker_tooltip(env, tips, L.scale);
    // Kept 4 pixels inside every edge.
    const float x = std::max(std::min(px + 18, static_cast<float>(env.width) - size.width - 4), 4.0f);
    const float y = std::max(std::min(py + 18, static_cast<float>(env.height) - size.height - 4), 4.0f);
    draw_locker_tooltip(env, tips, list, x, y, L.scale);
}

}  // namespace vanto::commerce
