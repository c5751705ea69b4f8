#include "lobby/account_forms.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include <fmt/format.h>

#include "data/text.hpp"
#include "lobby/account_panel.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "platform/secret.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::lobby {

namespace account_forms_detail {

constexpr std::string_view kCodeLabel = "Security code";
constexpr std::string_view kCodeHint = "Type the number shown";
constexpr AccountField code_field() { return {kCodeLabel, kCodeHint, 6, false, true, false}; }

constexpr std::array<AccountField, 1> kRedeemFields{code_field()};
constexpr std::array<AccountField, 3> kTopUpFields{
    AccountField{"Card code", "The code on the card", 15, false, false, true},
    AccountField{"Card PIN", "The PIN on the card", 7, false, false, true},
    code_field(),
};
constexpr std::array<AccountField, 5> kPasswordFields{
    AccountField{"Current password", "Your password now", 11, true, false, true},
    AccountField{"PIN", "Your account PIN", 11, true, false, true},
    AccountField{"New password", "6 to 11 letters or numbers", 11, true, false, true},
    AccountField{"Repeat new password", "Type it again", 11, true, false, true},
    code_field(),
};
constexpr std::array<AccountField, 5> kPinFields{
    AccountField{"Password", "Your account password", 11, true, false, true},
    AccountField{"Current PIN", "Your PIN now", 11, true, false, true},
    AccountField{"New PIN", "6 to 11 letters or numbers", 11, true, false, true},
    AccountField{"Repeat new PIN", "Type it again", 11, true, false, true},
    code_field(),
};
constexpr std::array<AccountField, 3> kResetFields{
    AccountField{"Password", "Your account password", 11, true, false, true},
    AccountField{"E-mail", "The e-mail of the account", 50, false, false, false},
    code_field(),
};
constexpr std::array<AccountField, 5> kMailFields{
    AccountField{"Password", "Your account password", 11, true, false, true},
    AccountField{"PIN", "Your account PIN", 11, true, false, true},
    AccountField{"Current e-mail", "The e-mail you use now", 50, false, false, false},
    AccountField{"New e-mail", "The new e-mail", 50, false, false, false},
    code_field(),
};

// Characters a password or PIN may not hold, and those an e-mail may not.
constexpr std::string_view kPasswordSet = "~!@#$%^&*+|\":?><\\=`',.;[]{}()";
constexpr std::string_view kEmailSet = "~!#$%^&*+|:?><,;[]{}()\n\t\v\b\r\a\\'\" ";
static_assert(kPasswordSet.size() == 29);
static_assert(kEmailSet.size() == 32);

enum Form : std::uint8_t { kRedeem = 0, kTopUp = 1, kPassword = 2, kPin = 3, kReset = 4, kMail = 5 };

AccountPanelState& panel(OuterStage& stage) { return stage.account.panel; }

// The form whose request an answer of this kind answers.
Form form_answered(net::AccountAnswerKind kind) {
    using Kind = net::AccountAnswerKind;
    switch (kind) {
    case Kind::GameTime: return kRedeem;
    case Kind::TopUp: return kTopUp;
    case Kind::ChangePass: return kPassword;
    case Kind::ChangePin: return kPin;
    case Kind::ResetPin: return kReset;
    case Kind::ChangeMail: return kMail;
    }
    return kMail;
}

bool form_open(const AccountPanelState& p) { return p.form < kAccountFormCount; }

// Empties the shared buffer, leaving nothing of what it held in its storage.
void wipe_editing(ui::EditState& edit) {
    edit.characters.resize(edit.characters.capacity());
    std::fill(edit.characters.begin(), edit.characters.end(), U'\0');
    edit.characters.clear();
    platform::wipe(edit.composition);
    edit.caret = 0;
    edit.active = false;
}

void wipe_values(AccountPanelState& p) {
    for (std::string& v : p.values) platform::wipe(v);
    p.values.clear();
}

void clear_focus(OuterStage& stage, TouchEntry* entry) {
    commit_account_field(stage);
    panel(stage).focus.reset();
    wipe_editing(stage.tree.editing);
    if (entry) entry->keyboard_done = true;
}

std::string_view trimmed(const AccountPanelState& p, std::size_t i) {
    return i < p.values.size() ? data::trim_white_space(p.values[i]) : std::string_view{};
}

bool holds_any(std::string_view text, std::string_view set) { return text.find_first_of(set) != std::string_view::npos; }

float max_scroll(const AccountPanelLayout& l, const AccountFormRows& rows) {
    return std::max(rows.content_height - l.body.height, 0.0f);
}

// A check that failed on a field: the status in the error kind, a new code
// for a wrong code, and the field shown (focused, or scrolled to the top on
// a touch screen without opening the keyboard).
void fail_on(OuterStage& stage, TouchEntry& entry, std::string text, std::size_t field, bool touch) {
    AccountPanelState& p = panel(stage);
    p.status = AccountStatus{std::move(text), AccountStatusKind::error};
    const auto fields = account_service_fields(p.form);
    if (field < fields.size() && fields[field].code) {
        p.security_code = make_security_code();
        if (field < p.values.size()) platform::wipe(p.values[field]);
        if (p.focus == field) wipe_editing(stage.tree.editing), stage.tree.editing.active = true;
    }
    if (!touch) {
        focus_account_field(stage, entry, field, touch);
        return;
    }
    clear_focus(stage, &entry);
    const AccountPanelLayout l = account_panel_layout(stage, entry, touch);
    const AccountFormRows rows = account_form_rows(stage, l);
    const float top = field < rows.label_y.size() ? rows.label_y[field] - 4.0f : 0.0f;
    p.scroll = std::clamp(top, 0.0f, max_scroll(l, rows));
}

std::string trimmed_copy(const AccountPanelState& p, std::size_t i) { return std::string(trimmed(p, i)); }

// Sends the open form's request; every value trimmed, the copies wiped by the senders.
void send_request(OuterStage& stage) {
    AccountPanelState& p = panel(stage);
    net::NetSession& s = stage.net;
    switch (p.form) {
    case kRedeem: net::send_account_points(s); break;
    case kTopUp: {
        std::string code = trimmed_copy(p, 0), pin = trimmed_copy(p, 1);
        net::send_account_service(s, code, pin);
        break;
    }
    case kPassword:
    case kPin: {
        std::string a = trimmed_copy(p, 0), b = trimmed_copy(p, 1), c = trimmed_copy(p, 2);
        net::send_account_change(s, p.form == kPassword ? net::AccountChangeKind::password : net::AccountChangeKind::pin,
                                 a, b, c);
        break;
    }
    case kReset: {
        std::string password = trimmed_copy(p, 0);
        net::send_account_pin(s, password, trimmed(p, 1));
        break;
    }
    case kMail: {
        std::string password = trimmed_copy(p, 0), pin = trimmed_copy(p, 1);
        net::send_email_change(s, password, pin, trimmed(p, 2), trimmed(p, 3));
        break;
    }
    default: break;
    }
    // The secrets have done their work; e-mails stay for the answer.
    const auto fields = account_service_fields(p.form);
    for (std::size_t i = 0; i < p.values.size() && i < fields.size(); ++i)
        if (fields[i].secret) platform::wipe(p.values[i]);
}

std::uint32_t add_saturating(std::uint32_t a, std::uint32_t b) {
    return b > std::numeric_limits<std::uint32_t>::max() - a ? std::numeric_limits<std::uint32_t>::max() : a + b;
}

}  // namespace account_forms_detail

std::span<const AccountField> account_service_fields(std::uint8_t form) {
    using namespace account_forms_detail;
    switch (form) {
    case kRedeem: return kRedeemFields;
    case kTopUp: return kTopUpFields;
    case kPassword: return kPasswordFields;
    case kPin: return kPinFields;
    case kReset: return kResetFields;
    case kMail: return kMailFields;
    default: return {};
    }
}

std::string_view account_form_title(std::uint8_t form) {
    static constexpr std::array<std::string_view, 7> kTitles{
        "ACCOUNT", "Redeem Points", "Top Up", "Change Password", "Change PIN", "Reset PIN", "Change E-Mail"};
    return form < kAccountFormCount ? kTitles[form + 1u] : kTitles[0];
}

std::string make_security_code() {
    // A slip guard checked on this side only: any spread of values will do.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const std::uint64_t v = engine() ^ (now * 0x9E3779B97F4A7C15ull);
    return fmt::format("{:05}", v % kSecurityCodeCount + kSecurityCodeFirst);
}

std::string online_time_text(std::uint32_t m) {
    if (m < kRedeemStepMinutes) return fmt::format("{} min", m);
    return fmt::format("{} h {:02} min", m / 60, m % 60);
}

std::vector<std::string> account_form_info(OuterStage& stage, std::uint8_t form, float width) {
    using namespace account_forms_detail;
    std::string text;
    const std::uint32_t m = stage.account.online_time;
    switch (form) {
    case kRedeem:
        text = m < kRedeemStepMinutes
                   ? fmt::format("Online time {}. Every {} minutes online gives {} G-Points: play a little more first.",
                                 online_time_text(m), kRedeemStepMinutes, kRedeemStepPoints)
                   : fmt::format("Online time {}. You will receive {} G-Points (every {} min = {}).",
                                 online_time_text(m), m / kRedeemStepMinutes * kRedeemStepPoints, kRedeemStepMinutes,
                                 kRedeemStepPoints);
        break;
    case kTopUp: text = "Enter the code and PIN of your top-up card. The points go to this account."; break;
    case kPassword: text = "Your PIN confirms the change. The new password works from the next login."; break;
    case kPin: text = "Your password confirms the change. Keep the new PIN somewhere safe."; break;
    case kReset: text = "A new PIN is made for you and shown here once. Write it down."; break;
    case kMail: text = fmt::format("On file: {}", ui::mask_email(stage.account.email)); break;
    default: return {};
    }
    if (!stage.tree.fonts) return {text};
    ui::FontCell& fonts = *stage.tree.fonts;
    std::vector<std::string> lines = ui::wrap_text_lines(fonts, ui::game_text_style(fonts, 11), text, width);
    if (lines.size() > kMaxAccountInfoLines) lines.resize(kMaxAccountInfoLines);
    return lines;
}

void commit_account_field(OuterStage& stage) {
    AccountPanelState& p = stage.account.panel;
    ui::EditState& edit = stage.tree.editing;
    const auto fields = account_service_fields(p.form);
    if (!p.focus || !edit.active || *p.focus >= fields.size() || *p.focus >= p.values.size()) return;
    const std::size_t limit = fields[*p.focus].max_chars;
    std::vector<char32_t> kept;
    kept.reserve(edit.characters.size());
    for (char32_t c : edit.characters) {
        if (kept.size() >= limit) break;
        if (c < 32 || (c >= 127 && c <= 159)) continue;
        kept.push_back(c);
    }
    std::string& value = p.values[*p.focus];
    platform::wipe(value);
    value = ui::to_utf8(kept);
    if (kept != edit.characters) {
        const bool active = edit.active;
        account_forms_detail::wipe_editing(edit);
        edit.characters = kept;
        edit.caret = edit.characters.size();
        edit.active = active;
    }
    std::fill(kept.begin(), kept.end(), U'\0');
}

void open_account_form(OuterStage& stage, TouchEntry& entry, std::uint8_t form, bool touch) {
    using namespace account_forms_detail;
    AccountPanelState& p = panel(stage);
    commit_account_field(stage);
    p.focus.reset();
    wipe_editing(stage.tree.editing);
    p.form = form < kAccountFormCount ? form : kNoAccountAction;
    wipe_values(p);
    p.values.resize(account_service_fields(p.form).size());
    p.scroll = 0;
    p.security_code = make_security_code();
    if (p.form == kNoAccountAction) return;  // a status stays on the overview
    p.status.reset();
    if (p.form != kRedeem && !touch) focus_account_field(stage, entry, 0, touch);
}

void focus_account_field(OuterStage& stage, TouchEntry& entry, std::size_t index, bool touch) {
    using namespace account_forms_detail;
    AccountPanelState& p = panel(stage);
    commit_account_field(stage);
    p.focus = index;
    ui::EditState& edit = stage.tree.editing;
    wipe_editing(edit);
    if (index < p.values.size()) ui::edit_state_set_text(edit, p.values[index]);
    edit.caret = edit.characters.size();
    edit.active = true;
    entry.keyboard_wanted = true;
    if (!form_open(p)) return;
    const AccountPanelLayout l = account_panel_layout(stage, entry, touch);
    const AccountFormRows rows = account_form_rows(stage, l);
    if (index >= rows.label_y.size()) return;
    const float top = rows.label_y[index] - 4.0f;
    const float bottom = rows.label_y[index] + 20.0f + 48.0f + 4.0f;
    if (p.scroll > top) p.scroll = top;
    else if (bottom > p.scroll + l.body.height) p.scroll = bottom - l.body.height;
    p.scroll = std::clamp(p.scroll, 0.0f, max_scroll(l, rows));
}

void submit_account_form(OuterStage& stage, TouchEntry& entry, bool touch) {
    using namespace account_forms_detail;
    AccountPanelState& p = panel(stage);
    if (!form_open(p) || p.pending) return;
    commit_account_field(stage);
    const auto fields = account_service_fields(p.form);
    if (p.form == kRedeem && stage.account.online_time < kRedeemStepMinutes) {
        p.status = AccountStatus{"You haven't collected enough online time yet.", AccountStatusKind::error};
        return;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].code || !trimmed(p, i).empty()) continue;
        return fail_on(stage, entry, fmt::format("Please fill in \"{}\".", fields[i].label), i, touch);
    }
    if (p.form == kPassword || p.form == kPin) {
        for (std::size_t i = 0; i < 4; ++i)
            if (holds_any(trimmed(p, i), kPasswordSet))
                return fail_on(stage, entry, "Use letters and numbers only.", i, touch);
        if (trimmed(p, 2) != trimmed(p, 3))
            return fail_on(stage, entry, "The two new entries are not the same.", 3, touch);
    }
    const auto mail_ok = [&](std::size_t i) {
        const std::string_view m = trimmed(p, i);
        return !holds_any(m, kEmailSet) && m.find('@') != std::string_view::npos;
    };
    if (p.form == kReset && !mail_ok(1)) return fail_on(stage, entry, "The e-mail doesn't look right.", 1, touch);
    if (p.form == kMail) {
        if (!mail_ok(2)) return fail_on(stage, entry, "The current e-mail doesn't look right.", 2, touch);
        if (!mail_ok(3)) return fail_on(stage, entry, "The new e-mail doesn't look right.", 3, touch);
    }
    const std::size_t last = fields.size() - 1;
    if (trimmed(p, last) != p.security_code)
        return fail_on(stage, entry, "The security code doesn't match. A new one is shown.", last, touch);
    if ((p.form == kPassword || p.form == kPin) && trimmed(p, 2).size() < kMinNewSecretBytes)
        return fail_on(stage, entry,
                       fmt::format("The new {} must be at least 6 characters.", p.form == kPassword ? "password" : "PIN"),
                       2, touch);
    if (!stage.net.demo && !net::agent_open(stage.net)) {
        p.status = AccountStatus{std::string(kNotConnectedText), AccountStatusKind::error};
        return;
    }
    send_request(stage);
    clear_focus(stage, &entry);
    p.pending = p.form;
    p.pending_since = stage.clock->now();
    p.status = AccountStatus{std::string(kSendingText), AccountStatusKind::success};
}

void account_panel_action(OuterStage& stage, TouchEntry& entry, std::uint8_t code, std::size_t index, bool touch) {
    using namespace account_forms_detail;
    AccountPanelState& p = panel(stage);
    switch (code) {
    case kAccountOpenPanel:
        p.open = true;
        p.status.reset();
        platform::wipe(p.new_pin);
        open_account_form(stage, entry, kNoAccountAction, touch);
        break;
    case kAccountClosePanel:
        reset_account_panel(stage, &entry);
        break;
    case kAccountBack:
        // BACK is disabled while a request waits.
        if (p.pending) break;
        platform::wipe(p.new_pin);
        open_account_form(stage, entry, kNoAccountAction, touch);
        break;
    case kAccountSubmit: submit_account_form(stage, entry, touch); break;
    case kAccountOpenForm:
        if (p.pending || index >= kAccountFormCount) break;
        platform::wipe(p.new_pin);
        open_account_form(stage, entry, static_cast<std::uint8_t>(index), touch);
        break;
    case kAccountFocusField:
        if (!p.pending) focus_account_field(stage, entry, index, touch);
        break;
    case kAccountTapBody:
    case kAccountTapPanel:
        if (p.focus) clear_focus(stage, &entry);
        break;
    default: break;
    }
}

void reset_account_panel(OuterStage& stage, TouchEntry* entry) {
    using namespace account_forms_detail;
    AccountPanelState& p = panel(stage);
    commit_account_field(stage);
    p.focus.reset();
    wipe_editing(stage.tree.editing);
    p.open = false;
    p.form = kNoAccountAction;
    wipe_values(p);
    p.press.reset();
    p.dragged = false;
    p.drag_enabled = false;
    platform::wipe(p.new_pin);
    if (entry) entry->keyboard_done = true;
}

void watch_account_answer(OuterStage& stage) {
    AccountPanelState& p = stage.account.panel;
    if (!p.pending) return;
    const double waited = std::chrono::duration<double>(stage.clock->now() - p.pending_since).count();
    if (waited <= kAccountAnswerTimeoutSeconds) return;
    p.pending.reset();
    p.status = AccountStatus{std::string(kNoAnswerText), AccountStatusKind::error};
}

void apply_account_answer(OuterStage& stage, net::AccountAnswer& a) {
    using namespace account_forms_detail;
    using Kind = net::AccountAnswerKind;
    AccountService& account = stage.account;
    AccountPanelState& p = account.panel;
    const Form answered = form_answered(a.kind);
    if (p.pending != answered) {
        // Late (the wait was given up), unsolicited, or for another form: it
        // must not take the values of the form that is open now.
        log::warn(kLobbyLog, "account answer for form {} while {}: dropped", static_cast<int>(answered),
                  p.pending ? fmt::format("form {} waits", *p.pending) : std::string("no request waits"));
        platform::wipe(a.new_pin);
        return;
    }
    p.pending.reset();
    std::string text;
    bool success = a.success;
    switch (a.kind) {
    case Kind::ChangePass:
        text = success ? "Password changed. Use it from your next login."
                       : "Change password failed. Check your password and PIN.";
        break;
    case Kind::ChangePin: text = success ? "PIN changed." : "Change PIN failed. Check your password and PIN."; break;
    case Kind::GameTime:
        if (success) {
            text = fmt::format("Redeemed! You received {} G-Points.", a.value);
            const std::uint64_t spent = static_cast<std::uint64_t>(a.value / 2) * 60;
            account.online_time =
                spent >= account.online_time ? 0 : account.online_time - static_cast<std::uint32_t>(spent);
            account.g_points = add_saturating(account.g_points, a.value);
        } else {
            text = "Redeem failed. You may not have enough online time yet.";
        }
        break;
    case Kind::ResetPin:
        if (success) {
            text = "Your PIN was reset. Write the new PIN down.";
            platform::wipe(p.new_pin);
            p.new_pin = std::move(a.new_pin);
        } else {
            text = "Reset PIN failed. Check your password and e-mail.";
        }
        break;
    case Kind::ChangeMail:
        success = a.value == 1;
        if (success) {
            text = "E-mail changed.";
            if (p.form == kMail && p.values.size() > 3)
                account.email = std::string(data::trim_white_space(p.values[3]));
        } else {
            text = a.value == 2 ? "That e-mail is already used by another account."
                                : "Change e-mail failed. Check your details.";
        }
        break;
    case Kind::TopUp:
        if (success) {
            text = a.value == 0 ? std::string("Top up done. Thank you for supporting us!")
                                : fmt::format("Top up done: +{}. Thank you for supporting us!", a.value);
            account.e_points = add_saturating(account.e_points, a.value);
        } else {
            text = "Top up failed. Check the card code and PIN.";
        }
        break;
    }
    platform::wipe(a.new_pin);
    p.status = AccountStatus{std::move(text), success ? AccountStatusKind::success : AccountStatusKind::error};
    if (success) {
        p.form = kNoAccountAction;
        wipe_values(p);
        p.scroll = 0;
        return;
    }
    p.security_code = make_security_code();
    const auto fields = account_service_fields(p.form);
    if (!fields.empty() && fields.size() - 1 < p.values.size()) platform::wipe(p.values[fields.size() - 1]);
}

}  // namespace vanto::lobby
