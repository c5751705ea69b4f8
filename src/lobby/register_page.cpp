#include "lobby/register_page.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "lobby/register_submit.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "platform/secret.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/touch_widgets.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace register_page_detail {

constexpr std::size_t kCaptchaPosition = 8;


// The Show/Hide slot of a form position (none for the user id, e-mail and captcha).
std::optional<std::size_t> toggle_slot(std::size_t position) {
    switch (position) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    case 7: return 5;
    default: return std::nullopt;
    }
}

std::uint32_t focused_field(const OuterStage& stage) {
    return focused_form_field(stage, stage.registration.edit_manager);
}

// The typed text goes into the focused box; the focus moves on, or the last
// field submits the form.
void update_account_form(OuterStage& stage, const std::vector<FormFieldLabel>& fields) {
    const std::uint32_t id = focused_field(stage);
    sync_focused_edit_box(stage);
    const auto at = form_field_position(fields, id);
    if (!at || *at + 1 >= fields.size()) {
        submit_register_page(stage);
        return;
    }
    ui::edit_manager_focus(stage.tree, stage.registration.edit_manager, fields[*at + 1].field_id);
}

void focus_field(OuterStage& stage, std::uint32_t id) {
    focus_form_field(stage, stage.registration.edit_manager, id);
}

// The status line as the submission and the answers left it.
std::optional<std::pair<std::string, std::uint32_t>> status_line(const OuterStage& stage) {
    const auto* box = std::get_if<ui::TextBox>(&stage.tree.node(stage.registration.status_text).kind);
    if (!box || box->paragraphs.empty()) return std::nullopt;
    const ui::TextBoxParagraph& p = box->paragraphs.front();
    if (!p.source || p.source->empty()) return std::nullopt;
    return std::pair{*p.source, p.use_override_colour ? p.override_colour : p.colour};
}

std::string field_label(const OuterStage& stage, const FormFieldLabel& f, std::size_t position, bool sheet) {
    if (position != kCaptchaPosition) return f.label;
    return sheet ? fmt::format("Captcha: type  {}", stage.registration.check_number)
                 : fmt::format("Captcha:  type  {}", stage.registration.check_number);
}

}  // namespace register_page_detail

TouchFormLayout register_page_layout(float W, float H) {
    using register_page_detail::toggle_slot;
    const auto r = [](float v) { return ui::round_half_away(v); };
    TouchFormLayout l;
    const float pw = std::min(W - 16.0f, 780.0f), ph = std::min(H - 12.0f, 470.0f);
    const float pl = r((W - pw) / 2.0f), pt = r((H - ph) / 2.0f);
    l.panel = ui::UiRect::from_xywh(pl, pt, pw, ph);
    const float iw = pw - 28.0f, cw = r((iw - 14.0f) / 2.0f);
    const float u = pt + ph - 50.0f;
    l.hint = ui::UiRect::from_xywh(pl + 14.0f, u - 22.0f, iw, 18.0f);
    const float p = r(((u - 22.0f) - 4.0f - (pt + 48.0f)) / 5.0f);
    const float fh = std::clamp(p - 17.0f, 28.0f, 40.0f);
    for (std::size_t i = 0; i < 9; ++i) {
        const float column = i < 5 ? 0.0f : 1.0f;
        const float row = static_cast<float>(i < 5 ? i : i - 5);
        const ui::UiRect f = ui::UiRect::from_xywh(pl + 14.0f + column * (cw + 14.0f), pt + 63.0f + row * p, cw, fh);
        l.fields.push_back(f);
        if (toggle_slot(i))
            l.toggles.push_back({i, ui::UiRect::from_xywh(f.right - 62.0f, f.top + 3.0f, 58.0f, fh - 6.0f)});
    }
    const float bw = std::min((iw - 20.0f) / 3.0f, 200.0f);
    const float bx = pl + (pw - (3.0f * bw + 20.0f)) / 2.0f;
    for (std::size_t b = 0; b < 3; ++b)
        l.buttons[b] = ui::UiRect::from_xywh(bx + static_cast<float>(b) * (bw + 10.0f), u, bw, 40.0f);
    return l;
}

TouchFormLayout touch_form_layout(float width, float height, bool registration) {
    return registration ? register_page_layout(width, height) : login_page_layout(width, height);
}

bool register_form_shown(const OuterStage& stage) {
    return outer_page_visible(stage, kRegisterPage) && stage.registration.page != 0;
}

void run_register_form_button(OuterStage& stage, TouchEntry& entry, std::size_t button) {
    if (!find_outer_page(stage, kRegisterPage)) return;
    sync_focused_edit_box(stage);
    entry.keyboard_done = true;
    switch (button) {
    case 0: submit_register_page(stage); break;
    case 1: reset_edit_manager(stage); break;
    case 2:
        if (stage.net.demo || stage.net.offline || net::agent_open(stage.net)) net::close_agent_connection(stage.net);
        stage.login.reconnect = true;
        return_to_server_select(stage, kRegisterPage);
        break;
    default: break;
    }
}

bool TouchRegisterForm::shown(const OuterStage& stage) const { return register_form_shown(stage); }

void TouchRegisterForm::input(OuterStage& stage, TouchEntry& entry) {
    using namespace register_page_detail;
    if (outer_message_box_visible(stage)) return;
    auto& in = stage.tree.input;
    const auto fields = account_form_fields(stage, true);
    const std::uint32_t focused = focused_field(stage);
    committed_.follow_focus(stage);

    const bool sheet_tap =
        run_form_entry_keys(stage, entry, focused, [&] { update_account_form(stage, fields); }, committed_);

    const bool tap = (in.left & ui::kButtonReleased) != 0 && in.cursor[0] >= 0;
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    if (tap && !sheet_tap) {
        const TouchFormLayout l = register_page_layout(entry.screen_width, entry.screen_height);
        bool done = false;
        for (const SecretToggle& t : l.toggles) {
            if (!ui::rect_takes_point(t.rect, x, y)) continue;
            if (const auto slot = toggle_slot(t.field)) {
                // The toggle focuses its own field; what was typed stays.
                sync_focused_edit_box(stage);
                stage.registration.checks[*slot] = !stage.registration.checks[*slot];
                show_register_page(stage, *slot);
                committed_.commit(stage);
            }
            done = true;
            break;
        }
        for (std::size_t i = 0; i < l.fields.size() && !done; ++i) {
            if (!ui::rect_takes_point(l.fields[i], x, y)) continue;
            if (fields[i].field_id != focused) {
                committed_.drop_uncommitted(stage);
                focus_field(stage, fields[i].field_id);
                committed_.commit(stage);
            }
            entry.keyboard_wanted = true;
            done = true;
        }
        for (std::size_t b = 0; b < l.buttons.size() && !done; ++b) {
            if (!ui::rect_takes_point(l.buttons[b], x, y)) continue;
            run_register_form_button(stage, entry, b);
            committed_.commit(stage);
            done = true;
        }
    }
    // Nothing under the form sees the pointer.
    in.left = static_cast<std::uint8_t>(in.left & ~ui::kButtonReleased);
    in.cursor = {-1, -1};
}

void TouchRegisterForm::draw(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) {
    using namespace register_page_detail;
    if (!stage.tree.fonts) return;
    ui::FontCell& fonts = *stage.tree.fonts;
    const std::size_t manager = stage.registration.edit_manager;
    const auto fields = account_form_fields(stage, true);
    const std::uint32_t focused = focused_field(stage);
    const float W = entry.screen_width, H = entry.screen_height;

    if (focused != 0 && entry.sheet_mode) {
        if (const auto at = form_field_position(fields, focused)) {
            const FormFieldLabel& f = fields[*at];
            const std::string label =
                fmt::format("{}   \xC2\xB7   {} / {}", field_label(stage, f, *at, true), *at + 1, fields.size());
            std::string text = ui::edit_box_shown_text(stage.tree, manager, f.field_id, f.masked, true);
            ui::draw_entry_sheet(fonts, list, W, H, ui::entry_sheet_layout(W, H, entry.keyboard_fraction), label,
                                 text, *at + 1 == fields.size() ? "Register" : "Next", entry.wall);
            platform::wipe(text);
            return;
        }
    }

    const TouchFormLayout l = register_page_layout(W, H);
    draw_touch_form_backdrop(fonts, list, W, H, l.panel, "Create Account");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const ui::UiRect& r = l.fields[i];
        ui::draw_label_at(fonts, list, r.left + 2.0f, r.top - 16.0f, field_label(stage, fields[i], i, false), 10,
                          ui::kTouchLabelGrey);
        const auto slot = toggle_slot(i);
        std::string text = ui::edit_box_shown_text(stage.tree, manager, fields[i].field_id, fields[i].masked, true);
        const bool is_focused =
            focused != 0 && fields[i].field_id == focused && !entry.sheet_mode && !entry.touch_active;
        ui::draw_entry_field(fonts, list, r, text, is_focused, slot ? kSecretToggleReserve : 0.0f, entry.wall);
        platform::wipe(text);
    }
    for (const SecretToggle& t : l.toggles) {
        const auto slot = toggle_slot(t.field);
        const bool shown = slot && stage.registration.checks[*slot];
        ui::push_sprite_quad(list, ui::kTouchAtlas, t.rect, ui::kTouchButtonCell, 0xFFFFFFFF);
        ui::draw_centered_label(fonts, list, t.rect, shown ? "Hide" : "Show", 9, ui::kTouchCaptionLight);
    }
    if (const auto status = status_line(stage))
        ui::draw_centered_label(fonts, list, l.hint, status->first, 10, status->second);
    else
        ui::draw_centered_label(fonts, list, l.hint, kRegisterHint, 9, ui::kTouchLabelGrey);

    ui::draw_primary_button(fonts, list, l.buttons[0], "Register", 13);
    for (std::size_t b = 1; b < 3; ++b) {
        ui::push_sprite_quad(list, ui::kTouchAtlas, l.buttons[b], ui::kTouchButtonCell, 0xFFFFFFFF);
        ui::draw_centered_label(fonts, list, l.buttons[b], b == 1 ? "Reset" : "Back", 12, ui::kTouchCaptionLight);
    }
}

}  // namespace vanto::lobby
