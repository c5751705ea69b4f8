#include "lobby/touch_login.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "lobby/login_submit.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "platform/secret.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/touch_widgets.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace touch_login_detail {

constexpr std::uint32_t kOkControl = 5;  // the login page's OK button



void submit_login(OuterStage& stage) { submit_login_page(stage, stage.login.page, kOkControl, kControlActivated); }

// The typed text goes into the focused box; the focus moves on, or the last
// field submits the form.
void update_account_form(OuterStage& stage, const std::vector<FormFieldLabel>& fields) {
    const std::size_t manager = stage.login.edit_manager;
    const std::uint32_t id = focused_form_field(stage, manager);
    sync_focused_edit_box(stage);
    const auto at = form_field_position(fields, id);
    if (!at || *at + 1 >= fields.size()) {
        submit_login(stage);
        return;
    }
    ui::edit_manager_focus(stage.tree, manager, fields[*at + 1].field_id);
}

void focus_field(OuterStage& stage, std::uint32_t id) { focus_form_field(stage, stage.login.edit_manager, id); }

}  // namespace touch_login_detail

std::uint32_t focused_form_field(const OuterStage& stage, std::size_t manager) {
    for (std::size_t child : stage.tree.node(manager).children) {
        const auto* e = std::get_if<ui::EditBox>(&stage.tree.node(child).kind);
        if (e && e->focused) return stage.tree.node(child).numeric_id;
    }
    return 0;
}

std::optional<std::size_t> form_field_position(const std::vector<FormFieldLabel>& fields, std::uint32_t id) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].field_id == id) return i;
    return std::nullopt;
}

void focus_form_field(OuterStage& stage, std::size_t manager, std::uint32_t id) {
    auto& tree = stage.tree;
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const auto* e = std::get_if<ui::EditBox>(&tree.nodes[i].kind);
        if (e && e->focused) ui::edit_box_blur(tree, i);
    }
    ui::edit_state_clear(tree.editing);
    ui::edit_manager_focus(tree, manager, id);
}

void draw_touch_form_backdrop(ui::FontCell& fonts, ui::UiDrawList& list, float width, float height,
                              const ui::UiRect& panel, std::string_view title) {
    ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, width, height), 0x70000000);
    ui::push_quad_command(list, panel, 0xF2070708);
    ui::draw_frame_panel(list, panel, 44.0f, 8.0f);
    ui::draw_centered_label(fonts, list, ui::UiRect::from_xywh(panel.left, panel.top, panel.width, 40.0f), title, 15,
                            0xFFFFFFFF);
}

float usable_keyboard_fraction(std::optional<float> reported) {
    if (reported && *reported > kMinKeyboardFraction && *reported < kMaxKeyboardFraction) return *reported;
    return kDefaultKeyboardFraction;
}

void update_sheet_mode(TouchEntry& entry, bool composing, std::optional<float> reported) {
    entry.sheet_mode = entry.touch_active && entry.keyboard_open && composing;
    if (entry.sheet_mode) entry.keyboard_fraction = usable_keyboard_fraction(reported);
}

std::vector<FormFieldLabel> account_form_fields(const OuterStage& stage, bool registration) {
    if (!registration) return {{"ID", 7, false}, {"Password", 8, true}};
    const auto& shown = stage.registration.checks;
    return {{"Username", 6, false},         {"Password", 7, !shown[0]},      {"Confirm password", 8, !shown[1]},
            {"PIN", 9, !shown[2]},          {"Confirm PIN", 10, !shown[3]},  {"E-mail", 11, false},
            {"Secret answer", 12, !shown[4]}, {"Confirm answer", 13, !shown[5]}, {"Captcha", 14, false}};
}

TouchFormLayout login_page_layout(float W, float H) {
    const auto r = [](float v) { return std::round(v); };
    TouchFormLayout l;
    const float c = std::clamp((H - 12.0f) / 344.0f, 0.7f, 1.0f);
    const float pw = std::min(W - 24.0f, 440.0f);
    const float ph = r(344.0f * c);
    const float pl = r((W - pw) / 2.0f), pt = r((H - ph) / 2.0f);
    l.panel = ui::UiRect::from_xywh(pl, pt, pw, ph);
    const float fh = r(46.0f * c);
    const float x = pl + 18.0f, fw = pw - 36.0f;
    const float y0 = pt + 40.0f + 14.0f * c + 20.0f * c;
    const float y1 = y0 + fh + 2.0f + 20.0f * c;
    l.fields = {ui::UiRect::from_xywh(x, y0, fw, fh), ui::UiRect::from_xywh(x, y1, fw, fh)};
    l.save_id_row = ui::UiRect::from_xywh(x, y1 + fh + 2.0f + 4.0f * c, 170.0f, 28.0f);
    const float yb = y1 + fh + 2.0f + 42.0f * c;
    l.buttons[0] = ui::UiRect::from_xywh(x, yb, fw, r(48.0f * c));
    const float row = yb + 58.0f * c, bw = (fw - 10.0f) / 2.0f, bh = r(40.0f * c);
    l.buttons[1] = ui::UiRect::from_xywh(x, row, bw, bh);
    l.buttons[2] = ui::UiRect::from_xywh(x + bw + 10.0f, row, bw, bh);
    return l;
}

bool login_form_shown(const OuterStage& stage) {
    return outer_page_visible(stage, kLoginPage) && stage.login.edit_manager != 0;
}

bool outer_text_form_open(const OuterStage& stage) {
    if (outer_page_visible(stage, kRegisterPage) && stage.registration.page != 0) return true;
    if (login_form_shown(stage)) return true;
    return outer_page_visible(stage, kCreatePage) && stage.create.create_window != 0;
}

void sync_focused_edit_box(OuterStage& stage) {
    auto& tree = stage.tree;
    const auto box = tree.focused_box;
    if (!box) return;
    std::string text = ui::to_utf8(tree.editing.characters);
    ui::edit_box_set_text(tree, *box, text);
    platform::wipe(text);
    // The copy is the form's own, not a new change by the program.
    tree.text_changed_by_program = false;
}

void run_touch_form_button(OuterStage& stage, TouchEntry& entry, std::size_t button) {
    sync_focused_edit_box(stage);
    entry.keyboard_done = true;
    switch (button) {
    case 0: touch_login_detail::submit_login(stage); break;
    case 1: switch_to_register_page(stage); break;
    case 2:
        if (stage.net.demo || stage.net.offline || net::agent_open(stage.net)) {
            net::close_agent_connection(stage.net);
            stage.login.reconnect = true;
        }
        return_to_server_select(stage, kLoginPage);
        break;
    default: break;
    }
}

bool TouchLoginForm::shown(const OuterStage& stage) const { return login_form_shown(stage); }

CommittedField::~CommittedField() { platform::wipe(text_); }

void CommittedField::commit(const OuterStage& stage) {
    platform::wipe(text_);
    box_ = stage.tree.focused_box;
    if (box_) text_ = ui::edit_box_payload(stage.tree, *box_).text;
}

void CommittedField::follow_focus(const OuterStage& stage) {
    if (stage.tree.focused_box != box_) commit(stage);
}

void CommittedField::drop_uncommitted(OuterStage& stage) const {
    if (box_ && ui::edit_box_payload(stage.tree, *box_).text != text_) {
        ui::edit_box_blur(stage.tree, *box_);
        ui::edit_box_set_text(stage.tree, *box_, text_);
    }
}

bool run_form_entry_keys(OuterStage& stage, TouchEntry& entry, std::uint32_t focused,
                         const std::function<void()>& advance, CommittedField& committed) {
    using namespace touch_login_detail;
    auto& in = stage.tree.input;
    const bool enter = ui::enter_pressed(in);
    if (enter && focused != 0) {
        in.keys[ui::kKeyReturn] = 0;
        in.keys[ui::kKeyPadEnter] = 0;
        advance();
        committed.commit(stage);
    }
    const bool tap = (in.left & ui::kButtonReleased) != 0 && in.cursor[0] >= 0;
    if (!tap || !entry.sheet_mode || focused == 0) return false;
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const auto sheet = ui::entry_sheet_layout(entry.screen_width, entry.screen_height, entry.keyboard_fraction);
    const auto in_row = [&](const ui::UiRect& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    if (in_row(sheet.done)) {
        sync_focused_edit_box(stage);
        entry.keyboard_done = true;
    } else if (in_row(sheet.action)) {
        advance();
    } else if (ui::rect_takes_point(sheet.field, x, y)) {
        entry.keyboard_wanted = true;
    }
    committed.commit(stage);
    return true;
}

void TouchLoginForm::input(OuterStage& stage, TouchEntry& entry) {
    using namespace touch_login_detail;
    if (outer_message_box_visible(stage)) return;
    auto& in = stage.tree.input;
    const std::size_t manager = stage.login.edit_manager;
    const auto fields = account_form_fields(stage, false);
    const std::uint32_t focused = focused_form_field(stage, manager);
    committed_.follow_focus(stage);

    const bool sheet_tap =
        run_form_entry_keys(stage, entry, focused, [&] { update_account_form(stage, fields); }, committed_);

    const bool tap = (in.left & ui::kButtonReleased) != 0 && in.cursor[0] >= 0;
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    if (tap && !sheet_tap) {
        const TouchFormLayout l = login_page_layout(entry.screen_width, entry.screen_height);
        bool done = false;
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
        if (!done && ui::rect_takes_point(l.save_id_row, x, y)) {
            stage.login.save_id = !stage.login.save_id;
            ui::button_set_state(stage.tree, stage.login.save_id_button, stage.login.save_id);
        } else if (!done) {
            for (std::size_t b = 0; b < l.buttons.size(); ++b) {
                if (!ui::rect_takes_point(l.buttons[b], x, y)) continue;
                // Register stays grey and deaf while registration is switched off.
                if (b != 1 || stage.login.register_enabled) run_touch_form_button(stage, entry, b);
                committed_.commit(stage);
                break;
            }
        }
    }
    // Nothing under the form sees the pointer.
    in.left = static_cast<std::uint8_t>(in.left & ~ui::kButtonReleased);
    in.cursor = {-1, -1};
}

void TouchLoginForm::draw(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) {
    using namespace touch_login_detail;
    if (!stage.tree.fonts) return;
    ui::FontCell& fonts = *stage.tree.fonts;
    const std::size_t manager = stage.login.edit_manager;
    const auto fields = account_form_fields(stage, false);
    const std::uint32_t focused = focused_form_field(stage, manager);
    const float W = entry.screen_width, H = entry.screen_height;

    if (focused != 0 && entry.sheet_mode) {
        const auto at = form_field_position(fields, focused);
        if (at) {
            const FormFieldLabel& f = fields[*at];
            const std::string label = fmt::format("{}   \xC2\xB7   {} / {}", f.label, *at + 1, fields.size());
            std::string text = ui::edit_box_shown_text(stage.tree, manager, f.field_id, f.masked, true);
            ui::draw_entry_sheet(fonts, list, W, H, ui::entry_sheet_layout(W, H, entry.keyboard_fraction), label,
                                 text, *at + 1 == fields.size() ? "Login" : "Next", entry.wall);
            platform::wipe(text);
            return;
        }
    }

    const TouchFormLayout l = login_page_layout(W, H);
    draw_touch_form_backdrop(fonts, list, W, H, l.panel, "Account Login");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const ui::UiRect& r = l.fields[i];
        ui::draw_label_at(fonts, list, r.left + 2.0f, r.top - 16.0f, fields[i].label, 10, ui::kTouchLabelGrey);
        std::string text = ui::edit_box_shown_text(stage.tree, manager, fields[i].field_id, fields[i].masked, true);
        const bool is_focused =
            focused != 0 && fields[i].field_id == focused && !entry.sheet_mode && !entry.touch_active;
        ui::draw_entry_field(fonts, list, r, text, is_focused, 0.0f, entry.wall);
        platform::wipe(text);
    }
    const ui::UiRect& row = l.save_id_row;
    const ui::UiRect box = ui::UiRect::from_xywh(row.left, row.top + 4.0f, 20.0f, 20.0f);
    ui::push_sprite_quad(list, ui::kTouchAtlas, box, ui::kTouchFieldCell, 0xFFFFFFFF);
    if (stage.login.save_id)
        ui::push_quad_command(list, ui::UiRect::from_xywh(box.left + 5.0f, box.top + 5.0f, 10.0f, 10.0f), ui::kTouchGold);
    ui::draw_label_at(fonts, list, row.left + 30.0f, row.top + 6.0f, "Save ID", 11, ui::kTouchCaptionLight);

    ui::draw_primary_button(fonts, list, l.buttons[0], "Login", 14);
    const bool can_register = stage.login.register_enabled;
    ui::push_sprite_quad(list, ui::kTouchAtlas, l.buttons[1], ui::kTouchButtonCell,
                         can_register ? 0xFFFFFFFF : 0xFF808080);
    ui::draw_centered_label(fonts, list, l.buttons[1], "Register", 12,
                            can_register ? ui::kTouchCaptionLight : 0xFF6E7477);
    ui::push_sprite_quad(list, ui::kTouchAtlas, l.buttons[2], ui::kTouchButtonCell, 0xFFFFFFFF);
    ui::draw_centered_label(fonts, list, l.buttons[2], "Server select", 12, ui::kTouchCaptionLight);
}

}  // namespace vanto::lobby
