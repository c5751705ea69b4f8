#include "lobby/account_panel.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/text.hpp"
#include "lobby/account_forms.hpp"
#include "platform/secret.hpp"
#include "ui/edit_state.hpp"
#include "ui/field_art.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/text_templates.hpp"
#include "ui/touch_widgets.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace account_panel_detail {

constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kLight = 0xFFE9E4D8;
constexpr std::uint32_t kGrey = 0xFFA8ACAC;
constexpr std::uint32_t kGreen = 0xFF9CE89A;
constexpr std::uint32_t kErrorColour = 0xFFE88676;
constexpr std::string_view kBullet = "\xE2\x80\xA2";

struct Tile {
    std::string_view caption, sub_line;
    std::uint32_t accent;
};
constexpr std::array<Tile, 6> kTiles{{
    {"Redeem Points", "Online time to G-Points", 0xFF8FD48A},
    {"Top Up", "Use a top-up card", 0xFFD5B479},
    {"Change Password", "Needs your PIN", 0xFF7FB4E8},
    {"Change PIN", "Needs your password", 0xFF7FB4E8},
    {"Reset PIN", "Get a new PIN", 0xFFE0A060},
    {"Change E-Mail", "Update your e-mail", 0xFFB49AE0},
}};

float rnd(float v) { return ui::round_half_away(v); }
using ui::ltrb;
using ui::xywh;

struct Hit {
    std::uint8_t code = 0;
    std::size_t index = 0;
};

std::optional<Hit> hit_test(OuterStage& stage, const AccountPanelLayout& l, float x, float y) {
    const AccountPanelState& p = stage.account.panel;
    if (!p.open) {
        if (ui::rect_takes_point(kAccountButtonRect, x, y)) return Hit{kAccountOpenPanel, 0};
        return std::nullopt;
    }
    if (l.close_present && ui::rect_takes_point(l.close, x, y)) return Hit{kAccountClosePanel, 0};
    if (!ui::rect_takes_point(l.panel, x, y)) return Hit{kAccountTapOutside, 0};
    if (p.form >= kAccountFormCount) {
        for (std::size_t i = 0; i < l.tiles.size(); ++i)
            if (ui::rect_takes_point(l.tiles[i], x, y)) return Hit{kAccountOpenForm, i};
        return Hit{kAccountTapPanel, 0};
    }
    if (ui::rect_takes_point(l.back, x, y)) return Hit{kAccountBack, 0};
    if (ui::rect_takes_point(l.submit, x, y)) return Hit{kAccountSubmit, 0};
    if (ui::rect_takes_point(l.body, x, y)) {
        const AccountFormRows rows = account_form_rows(stage, l);
        const float ry = y - (l.body.top - p.scroll);
        for (std::size_t i = 0; i < rows.label_y.size(); ++i) {
            const float label = rows.label_y[i], box = label + 20.0f;
            if ((ry >= label && ry <= label + 20.0f) || (ry >= box && ry <= box + 48.0f)) return Hit{kAccountFocusField, i};
        }
        return Hit{kAccountTapBody, 0};
    }
    return Hit{kAccountTapPanel, 0};
}

float max_scroll(const AccountPanelLayout& l, const AccountFormRows& rows) {
    return std::max(rows.content_height - l.body.height, 0.0f);
}


void run_keys(OuterStage& stage, TouchEntry& entry, bool touch) {
    AccountPanelState& p = stage.account.panel;
    const ui::FrameInput& in = stage.tree.input;
    const auto fields = account_service_fields(p.form);
    if (ui::key_released(in, ui::kKeyEscape)) {
        if (p.form >= kAccountFormCount) reset_account_panel(stage, &entry);
        else account_panel_action(stage, entry, kAccountBack, 0, touch);
        return;
    }
    if (fields.empty()) return;
    if (key_released(in, ui::kKeyTab)) {
        const std::size_t next = p.focus ? (*p.focus + 1) % fields.size() : 0;
        account_panel_action(stage, entry, kAccountFocusField, next, touch);
    } else if (ui::key_released(in, ui::kKeyReturn) || ui::key_released(in, ui::kKeyPadEnter)) {
        if (p.focus && *p.focus + 1 < fields.size()) account_panel_action(stage, entry, kAccountFocusField, *p.focus + 1, touch);
        else account_panel_action(stage, entry, kAccountSubmit, 0, touch);
    }
}

// -- Drawing ---------------------------------------------------------------------

ui::FontCell& fonts_of(OuterStage& stage) { return *stage.tree.fonts; }

float text_width(ui::FontCell& fonts, std::size_t style, std::string_view text) {
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
}

void draw_card(ui::FontCell& fonts, ui::UiDrawList& list, const ui::UiRect& r, std::string_view caption,
               const std::string& value, std::uint32_t stripe) {
    ui::push_bordered_rect(list, r, 0xF00B1014, 0xFF3A3326);
    ui::push_quad_command(list, xywh(r.left, r.top, 3, r.height), stripe);
    ui::draw_left_label(fonts, list, xywh(r.left + 12, r.top + 7, r.width - 18, 16), caption, 9, kGrey);
    ui::draw_left_label(fonts, list, xywh(r.left + 12, r.top + 25, r.width - 18, 26), ui::mark_untranslated(value), 15,
                        kLight);
}

void draw_overview(OuterStage& stage, ui::UiDrawList& list, const AccountPanelLayout& l) {
    ui::FontCell& fonts = fonts_of(stage);
    const AccountService& a = stage.account;
    const AccountPanelState& p = a.panel;
    draw_card(fonts, list, l.cards[0], "E-POINTS", ui::format_grouped_number(a.e_points), kGold);
    draw_card(fonts, list, l.cards[1], "G-POINTS", ui::format_grouped_number(a.g_points), 0xFF6FD6C8);
    draw_card(fonts, list, l.cards[2], "ONLINE TIME", online_time_text(a.online_time), kGreen);
    for (std::size_t i = 0; i < l.tiles.size(); ++i) {
        const ui::UiRect& r = l.tiles[i];
        if (p.pending) ui::push_bordered_rect(list, r, 0xE0121619, 0xFF33373A);
        else ui::push_bordered_rect(list, r, 0xF01A2127, 0xFF5C5038);
        ui::push_quad_command(list, ltrb(r.left + 1, r.top + 1, r.right - 1, r.top + 1 + rnd(0.42f * r.height)), 0x0EFFFFFF);
        ui::push_quad_command(list, xywh(r.left, r.top, 4, r.height), kTiles[i].accent);
        const bool tall = r.height >= 72.0f;
        const float cy = r.top + r.height / 2.0f - (tall ? 21.0f : 17.0f);
        ui::draw_left_label(fonts, list, xywh(r.left + 16, cy, r.width - 26, 22), kTiles[i].caption, tall ? 14 : 13, kLight);
        const ui::UiRect sub = xywh(r.left + 16, cy + 24, r.width - 26, 16);
        if (i == 0 && a.online_time >= kRedeemStepMinutes)
            ui::draw_left_label(fonts, list, sub,
                                fmt::format("{} G-Points ready", a.online_time / kRedeemStepMinutes * kRedeemStepPoints),
                                10, kGreen);
        else
            ui::draw_left_label(fonts, list, sub, kTiles[i].sub_line, 10, kGrey);
    }
    if (!p.new_pin.empty()) {
        ui::push_bordered_rect(list, l.status, 0xF0183024, kGreen);
        std::string shown = ui::mark_untranslated(fmt::format("NEW PIN:  {}", p.new_pin));
        ui::draw_centered_label(fonts, list, l.status, shown, 15, kGreen);
        platform::wipe(shown);
    } else if (p.status) {
        ui::draw_centered_label(fonts, list, l.status, p.status->text, 11,
                                p.status->kind == AccountStatusKind::error ? kErrorColour : kGreen);
    } else {
        ui::draw_centered_label(fonts, list, l.status, "E-mail: " + ui::mask_email(a.email), 10, kGrey);
    }
}

// The text of a field as shown: dots for a masked one, the caret on the
// focused one, cut from the front to the room.
void draw_field_text(ui::FontCell& fonts, ui::UiDrawList& list, const ui::UiRect& box, std::string text, bool masked,
                     bool caret, std::string_view hint) {
    if (masked) {
        std::string dots;
        for (std::size_t i = 0, n = ui::char_count(text); i < n; ++i) dots += kBullet;
        platform::wipe(text);
        text = std::move(dots);
    }
    if (text.empty()) {
        ui::draw_left_label(fonts, list, xywh(box.left + 12, box.top, box.width - 24, 48), hint, 12, 0xFF7C8084);
        return;
    }
    std::string shown = ui::mark_untranslated(text);
    platform::wipe(text);
    const std::size_t keep = ui::mark_untranslated("").size();
    if (caret) shown += "|";
    const std::size_t style = ui::game_text_style(fonts, 14);
    while (shown.size() > keep && text_width(fonts, style, shown) > box.width - 24.0f) {
        std::size_t pos = keep;
        data::next_code_point(shown, pos);
        shown.erase(keep, pos - keep);
    }
    ui::draw_left_label(fonts, list, xywh(box.left + 12, box.top, box.width - 12, 48), shown, 14, kLight);
    platform::wipe(shown);
}

void draw_form(OuterStage& stage, ui::UiDrawList& out, const AccountPanelLayout& l) {
    ui::FontCell& fonts = fonts_of(stage);
    AccountPanelState& p = stage.account.panel;
    const auto fields = account_service_fields(p.form);
    const std::vector<std::string> info = account_form_info(stage, p.form, l.body.width);
    const AccountFormRows rows = account_form_rows(info.size(), fields.size());
    const float top = l.body.top - p.scroll;
    ui::UiDrawList list;
    const std::size_t info_style = ui::game_text_style(fonts, 11);
    for (std::size_t i = 0; i < info.size(); ++i)
        list.emplace_back(ui::TextCmd{info[i], info_style, l.body.left, rnd(top + rows.info_y[i]), kGrey});
    const bool caret_on = std::fmod(p.clock * 2.0, 1.0) < 0.55;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const AccountField& f = fields[i];
        const bool focused = p.focus == i;
        const float label_y = top + rows.label_y[i], box_y = label_y + 20.0f;
        ui::draw_left_label(fonts, list, xywh(l.body.left, label_y, l.body.width, 20), f.label, 11, focused ? kGold : kLight);
        ui::UiRect box = xywh(l.body.left, box_y, l.body.width, 48);
        if (f.code) {
            const float cb = rnd(std::clamp(l.body.width * 0.38f, 96.0f, 170.0f));
            const ui::UiRect code = xywh(box.left, box.top, cb, 48);
            ui::push_bordered_rect(list, code, 0xFF2A1C10, 0xFF8A6A3A);
            ui::draw_centered_label(fonts, list, code, ui::mark_untranslated(p.security_code), 18, 0xFFFF9A50);
            box = xywh(box.left + cb + 10, box.top, box.width - cb - 10, 48);
        }
        ui::push_quad_command(list, box, 0xFF06090B);
        ui::push_bordered_rect(list, box, 0x00000000, focused ? kGold : 0xFF5E5240);
        if (focused) ui::push_quad_command(list, xywh(box.left, box.bottom - 2, box.width, 2), kGold);
        std::string text = focused ? ui::edit_box_display_text(stage.tree.editing)
                                   : (i < p.values.size() ? p.values[i] : std::string());
        draw_field_text(fonts, list, box, std::move(text), f.masked, focused && caret_on, f.hint);
    }
    if (rows.content_height > l.body.height && l.body.height > 0) {
        const float bh = l.body.height;
        const float th = std::max(bh * bh / rows.content_height, 24.0f);
        const float ty = l.body.top + p.scroll * (bh - th) / (rows.content_height - bh);
        ui::push_quad_command(list, xywh(l.body.right + 4, ty, 3, th), 0xA0D5B479);
    }
    ui::clip_draw_list(list, fonts, ltrb(l.body.left, l.body.top, l.body.right + 8, l.body.bottom));
    for (auto& c : list) out.push_back(std::move(c));

    if (p.status && l.status.height > 0)
        ui::draw_centered_label(fonts, out, l.status, p.status->text, 11,
                                p.status->kind == AccountStatusKind::error ? kErrorColour : kGreen);
    ui::draw_service_tile(fonts, out, l.back, "BACK", !p.pending, false);
    std::string_view submit = "SAVE";
    bool enabled = true;
    if (p.pending) {
        submit = "SENDING\xE2\x80\xA6";
        enabled = false;
    } else if (p.form == 4) {
        submit = "RESET PIN";
    } else if (p.form == 1) {
        submit = "TOP UP";
    } else if (p.form == 0) {
        submit = "REDEEM";
        enabled = stage.account.online_time >= kRedeemStepMinutes;
    }
    ui::draw_service_tile(fonts, out, l.submit, submit, enabled, true);
}

void draw_account_button(OuterStage& stage, ui::UiDrawList& list) {
    ui::FontCell& fonts = fonts_of(stage);
    ui::push_bordered_rect(list, kAccountButtonRect, 0xF0161C21, kGold);
    ui::push_quad_command(list, ltrb(13, 13, 177, 35), 0x14FFFFFF);
    const ui::UiRect uv = ltrb(std::bit_cast<float>(0x3F14A2C7u), std::bit_cast<float>(0x3E288CD8u),
                               std::bit_cast<float>(0x3F6AA482u), std::bit_cast<float>(0x3F5626ADu));
    ui::push_sprite_quad(list, "@currency-native-hd.png", ltrb(22, 25, 46, 49), uv, 0xFFFFFFFF);
    ui::draw_left_label(fonts, list, ltrb(54, 18, 170, 36), "ACCOUNT", 12, kGold);
    // A cut balance reads as a smaller one: the line keeps every digit. The
    // whole "{n} E-Points" at the largest size from 10 to 8 points that fits,
    // else the number alone (the icon beside it says what it counts).
    const std::string number = ui::format_grouped_number(stage.account.e_points);
    const std::string whole = fmt::format("{} E-Points", number);
    const float width = kAccountBalanceRect.width;
    for (const std::string* text : {&whole, &number})
        for (std::uint32_t points = kAccountBalancePoints; points >= kAccountBalanceMinPoints; --points)
            if (ui::ellipsize_text(fonts, points, *text, width) == *text) {
                ui::draw_left_label(fonts, list, kAccountBalanceRect, *text, points, kLight);
                return;
            }
    ui::draw_left_label(fonts, list, kAccountBalanceRect, number, kAccountBalanceMinPoints, kLight);
}

}  // namespace account_panel_detail

AccountPanelLayout account_panel_layout(float W, float H, std::optional<float> compact_fraction, bool overview) {
    using namespace account_panel_detail;
    AccountPanelLayout l;
    l.compact = compact_fraction.has_value();
    const float pw = std::clamp(W - 16.0f, 1.0f, 620.0f);
    const float pl = rnd((W - pw) / 2.0f), x0 = pl + 14.0f, iw = pw - 28.0f, pr = pl + pw;
    float pt = 0, ph = 0;
    if (!l.compact) {
        ph = std::min(H - 16.0f, 680.0f);
        pt = std::max(rnd((H - ph) / 2.0f), 8.0f);
    } else {
        const float band = std::max((1.0f - std::clamp(*compact_fraction, 0.0f, 0.8f)) * H, 150.0f);
        pt = 6.0f;
        ph = std::min(band, H) - 12.0f;
    }
    ph = std::max(ph, 1.0f);
    const float pb = pt + ph;
    l.panel = ltrb(pl, pt, pr, pb);
    float F = 0;
    if (!l.compact) {
        l.close_present = true;
        l.close = ltrb(pr - 56, pt + 6, pr - 6, pt + 56);
        l.title = xywh(x0, pt + 10, std::max(iw - 64.0f, 60.0f), 40);
        F = l.title.bottom + 8;
    } else {
        l.title = xywh(x0, pt + 6, std::max(std::min(W - 134.0f - x0, iw), 60.0f), 24);
        F = std::max(l.title.bottom + 6, 62.0f);
    }
    const float cw = rnd((iw - 16.0f) / 3.0f);
    for (std::size_t i = 0; i < 3; ++i) l.cards[i] = xywh(x0 + static_cast<float>(i) * (cw + 8), F, cw, 58);
    const float bw = rnd((iw - 12.0f) / 2.0f);
    if (!l.compact) {
        const float by = pb - 64;
        l.back = xywh(x0, by, bw, 50);
        l.submit = xywh(x0 + bw + 12, by, iw - bw - 12, 50);
        l.status = xywh(x0, by - 40, iw, 34);
        l.body = ltrb(x0, F, x0 + iw, by - 44);
    } else if (pb - 62.0f >= 132.0f) {
        const float by = pb - 58;
        l.back = xywh(x0, by, bw, 50);
        l.submit = xywh(x0 + bw + 12, by, iw - bw - 12, 50);
        l.status = xywh(x0, by, iw, 0);
        l.body = ltrb(x0, F, x0 + iw, by - 8);
    } else {
        l.submit = xywh(pr - 124, 62, 110, 46);
        l.back = xywh(l.submit.left - 104, 62, 96, 46);
        l.body = xywh(x0, 62, std::max(l.back.left - 12 - x0, 1.0f), std::max(pb - 68, 1.0f));
        l.status = xywh(x0, 62, iw, 0);
    }
    // The overview has no form buttons: its status line sits lower, and the
    // service tiles fill the space between the cards and it.
    const float status_top = pb - 48;
    if (overview) l.status = xywh(x0, status_top, iw, 34);
    const float columns = iw < 500.0f ? 2.0f : 3.0f, rows = 6.0f / columns;
    const float T = F + 58 + 12;
    const float tw = rnd((iw - 10 * (columns - 1)) / columns);
    const float th = rnd(std::clamp((status_top - 8 - T - 10 * (rows - 1)) / rows, 56.0f, 104.0f));
    for (std::size_t i = 0; i < l.tiles.size(); ++i) {
        const float c = static_cast<float>(i % static_cast<std::size_t>(columns));
        const float r = static_cast<float>(i / static_cast<std::size_t>(columns));
        l.tiles[i] = xywh(x0 + c * (tw + 10), T + r * (th + 10), tw, th);
    }
    return l;
}

std::optional<float> account_compact_fraction(const OuterStage& stage, const TouchEntry& entry, bool touch) {
    const AccountPanelState& p = stage.account.panel;
    if (!touch || !p.focus || !stage.tree.editing.active) return std::nullopt;
    if (!entry.keyboard_report) return kDefaultKeyboardFraction;
    if (*entry.keyboard_report >= kCompactMinFraction) return *entry.keyboard_report;
    return std::nullopt;
}

AccountPanelLayout account_panel_layout(const OuterStage& stage, const TouchEntry& entry, bool touch) {
    return account_panel_layout(entry.screen_width, entry.screen_height, account_compact_fraction(stage, entry, touch),
                                stage.account.panel.form >= kAccountFormCount);
}

AccountFormRows account_form_rows(std::size_t info_lines, std::size_t fields) {
    AccountFormRows r;
    const float L = static_cast<float>(std::max<std::size_t>(info_lines, 1));
    for (std::size_t i = 0; i < info_lines; ++i) r.info_y.push_back(18.0f * static_cast<float>(i));
    for (std::size_t i = 0; i < fields; ++i) r.label_y.push_back(12.0f + 18.0f * L + 80.0f * static_cast<float>(i));
    r.content_height = 12.0f + 18.0f * L + 80.0f * static_cast<float>(fields);
    return r;
}

AccountFormRows account_form_rows(OuterStage& stage, const AccountPanelLayout& layout) {
    const std::uint8_t form = stage.account.panel.form;
    return account_form_rows(account_form_info(stage, form, layout.body.width).size(),
                             account_service_fields(form).size());
}

bool account_panel_available(const OuterStage& stage) {
    return stage.account.enabled && outer_page_visible(stage, kSelectPage) && !outer_page_visible(stage, kCreatePage);
}

bool AccountPanelForm::shown(const OuterStage& stage) const {
    // An open panel runs on after its page went, to close itself.
    return account_panel_available(stage) || stage.account.panel.open;
}

bool AccountPanelForm::holds_text_focus(const OuterStage& stage) const {
    return stage.account.panel.open && stage.account.panel.focus.has_value() && stage.tree.editing.active;
}

void AccountPanelForm::input(OuterStage& stage, TouchEntry& entry) {
    using namespace account_panel_detail;
    AccountPanelState& p = stage.account.panel;
    ui::FrameInput& in = stage.tree.input;
    const bool touch = entry.touch_active;
    p.clock += in.frame_time;
    watch_account_answer(stage);
    if (!account_panel_available(stage)) {
        if (p.open) reset_account_panel(stage, &entry);
        return;
    }
    if (outer_message_box_visible(stage)) return;

    const AccountPanelLayout l = account_panel_layout(stage, entry, touch);
    const bool has_cursor = in.cursor[0] >= 0;
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const auto hit = has_cursor ? hit_test(stage, l, x, y) : std::nullopt;
    const bool took = p.open || hit.has_value();

    if ((in.left & ui::kButtonPressed) != 0 && has_cursor) {
        p.press.reset();
        p.dragged = false;
        p.drag_enabled = false;
        if (hit) {
            p.press = AccountPress{hit->code, hit->index, x, y};
            p.drag_enabled = hit->code == kAccountFocusField || hit->code == kAccountTapBody;
            p.last_y = y;
        }
    }
    const bool form_open = p.open && p.form < kAccountFormCount;
    if (p.press && p.drag_enabled && form_open && has_cursor &&
        (in.left & (ui::kButtonHeld | ui::kButtonReleased)) != 0) {
        if (!p.dragged && std::fabs(y - p.press->y) > kAccountDragStart) p.dragged = true;
        if (p.dragged) {
            const AccountFormRows rows = account_form_rows(stage, l);
            p.scroll = std::clamp(p.last_y + p.scroll - y, 0.0f, max_scroll(l, rows));
            p.last_y = y;
        }
    }
    if ((in.left & ui::kButtonReleased) != 0) {
        const std::optional<AccountPress> press = std::exchange(p.press, std::nullopt);
        const bool dragged = std::exchange(p.dragged, false);
        p.drag_enabled = false;
        const bool same = press && hit && hit->code == press->code &&
                          ((hit->code != kAccountOpenForm && hit->code != kAccountFocusField) || hit->index == press->index);
        if (same && !dragged && has_cursor && std::fabs(x - press->x) < kAccountTapSlop &&
            std::fabs(y - press->y) < kAccountTapSlop)
            account_panel_action(stage, entry, hit->code, hit->index, touch);
    }
    if (form_open && has_cursor && in.wheel != 0 && ui::rect_takes_point(l.body, x, y)) {
        const AccountFormRows rows = account_form_rows(stage, l);
        p.scroll = std::clamp(p.scroll - ui::wheel_notches(in.wheel) * kWheelNotchPixels, 0.0f,
                              max_scroll(l, rows));
    }
    if (p.open) run_keys(stage, entry, touch);

    // Nothing under the panel sees what it took.
    if (took || p.open) {
        in.left = static_cast<std::uint8_t>(in.left & ~(ui::kButtonReleased | ui::kButtonPressed));
        in.cursor = {-1, -1};
        in.wheel = 0;
    }
    if (p.open) in.keys.fill(0);
}

void AccountPanelForm::draw(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) {
    using namespace account_panel_detail;
    if (!stage.tree.fonts || !account_panel_available(stage)) return;
    AccountPanelState& p = stage.account.panel;
    if (!p.open) {
        draw_account_button(stage, list);
    } else {
        ui::FontCell& fonts = fonts_of(stage);
        const bool touch = entry.touch_active;
        const AccountPanelLayout l = account_panel_layout(stage, entry, touch);
        ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, entry.screen_width, entry.screen_height), 0xC8050709);
        ui::push_bordered_rect(list, l.panel, 0xF810161B, kGold);
        ui::push_quad_command(list, ltrb(l.panel.left + 1, l.panel.top + 1, l.panel.right - 1, l.panel.top + 4), kGold);
        ui::draw_left_label(fonts, list, l.title, account_form_title(p.form), l.compact ? 14 : 17, kLight);
        if (l.close_present) {
            ui::push_bordered_rect(list, l.close, 0xFF1E262C, 0xFF514532);
            // The close icon of our own built-in action icons.
            ui::draw_field_icon(list, ui::kFieldIconClose, l.close, 22, kLight);
        }
        if (p.form >= kAccountFormCount) draw_overview(stage, list, l);
        else draw_form(stage, list, l);
    }
    // The message box stays on top of the panel.
    if (outer_message_box_visible(stage))
        if (auto page = find_outer_page(stage, kMessagePage)) ui::draw_control_tree(stage.tree, *page, list);
}

}  // namespace vanto::lobby
