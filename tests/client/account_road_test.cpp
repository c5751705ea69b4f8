// The account panel of character select driven through the frame's window
// events against the scripted peer: with the mouse and keys (the desktop
// road) and by taps on a touch screen, from the account button to the
// service forms, their checks, requests and answers.
#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"

#include <algorithm>

#include "lobby/account_forms.hpp"
#include "lobby/account_panel.hpp"
#include "lobby/touch_login.hpp"
#include "net/protocol.hpp"
#include "platform/gpu.hpp"
#include "support/draw_lists.hpp"
#include "support/freed_memory.hpp"
#include "support/golden.hpp"
#include "ui/font.hpp"
#include "ui/touch_widgets.hpp"

namespace vanto::client {
namespace account_road_test {

using test::find_text;
using test::has_text;
using test::has_text_starting;

constexpr std::uint32_t kErrorColour = 0xFFE88676;
constexpr std::uint32_t kSuccessColour = 0xFF9CE89A;
constexpr std::uint32_t kDisabledCaption = 0xFFA8ACAC;

// Every text in brackets, for a failure message.
std::string joined_texts(const ui::UiDrawList& list) {
    std::string all;
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c)) all += "[" + t->text.str() + "]";
    return all;
}

class AccountRoad : public PictureFrames<FrameRoad> {
protected:
    bool touch = false;

    // Logged in on character select with the mouse and keys, or by taps.
    void to_character_select(bool by_touch, std::uint32_t width = 800, std::uint32_t height = 600) {
        touch = by_touch;
        start(by_touch, width, height);
        if (!by_touch) {
            ASSERT_NO_FATAL_FAILURE(log_in());
            return;
        }
        ASSERT_NO_FATAL_FAILURE(to_login_page(true));
        const auto size = interface_size();
        const float W = static_cast<float>(size[0]), H = static_cast<float>(size[1]);
        const lobby::TouchFormLayout l = lobby::login_page_layout(W, H);
        const ui::EntrySheetLayout sheet = ui::entry_sheet_layout(W, H, lobby::kDefaultKeyboardFraction);
        tap(l.fields[0]);
        type("tester");
        tap(sheet.action);
        type("secret");
        tap(sheet.action);
        ASSERT_TRUE(redraw_until([&] {
            return stage->login.logged_in && outer_page_shown(client->outer, lobby::kSelectPage) &&
                   !lobby::outer_message_box_visible(*stage);
        }));
    }
    void press(const ui::UiRect& r) { touch ? tap(r) : click(r); }
    lobby::AccountPanelState& panel() { return stage->account.panel; }
    lobby::AccountPanelLayout layout() {
        return lobby::account_panel_layout(*stage, controller().pre_game().entry(), touch);
    }
    void open_panel() {
        press(lobby::kAccountButtonRect);
        ASSERT_TRUE(panel().open);
    }
    void open_form(std::size_t form) {
        press(layout().tiles[form]);
        ASSERT_EQ(panel().form, form);
    }
    // The input box of field i as it stands now.
    ui::UiRect field(std::size_t i) {
        const lobby::AccountPanelLayout l = layout();
        const lobby::AccountFormRows rows = lobby::account_form_rows(*stage, l);
        return ui::UiRect::from_xywh(l.body.left + l.body.width * 0.6f,
                                     l.body.top - panel().scroll + rows.label_y.at(i) + 24, 40, 40);
    }
    // Field i focused by a click, its text typed.
    void fill(std::size_t i, const std::string& text) {
        press(field(i));
        ASSERT_EQ(panel().focus, i);
        type(text);
    }
    void enter() {
        key(SDL_SCANCODE_RETURN);
        redraw();
    }
    void submit() {
        press(layout().submit);
        redraw();
    }
    std::string status() { return panel().status ? panel().status->text : std::string(); }
    const test::PeerBytes* last_received(std::uint32_t type) {
        const test::PeerBytes* found = nullptr;
        for (const test::PeerBytes& m : peer.received(test::PeerRole::game))
            if (m.size() >= 8 && (m[4] | m[5] << 8) == static_cast<int>(type)) found = &m;
        return found;
    }
    std::string revealed(const test::PeerBytes& m, std::size_t at, std::size_t window) {
        const test::PeerBytes w = peer.reveal(m, at, window);
        std::string s(w.begin(), w.end());
        return s.substr(0, s.find('\0'));
    }
    std::string overview_texts() { return joined_texts(list()); }
};

// The account button, then the overview: grouped balances, the online time
// and what it gives, and the e-mail line.
TEST_F(AccountRoad, OverviewShowsTheAccountFromTheLoginAnswer) {
    peer.script.online_time = 61;
    peer.script.e_points = 1234567;
    peer.script.g_points = 0;
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    redraw();
    EXPECT_TRUE(has_text(list(), "ACCOUNT")) << overview_texts();
    EXPECT_TRUE(has_text(list(), "1,234,567 E-Points")) << overview_texts();
    ASSERT_NO_FATAL_FAILURE(open_panel());
    redraw();
    EXPECT_TRUE(has_text(list(), ui::mark_untranslated("1,234,567"))) << overview_texts();
    EXPECT_TRUE(has_text(list(), ui::mark_untranslated("0")));
    EXPECT_TRUE(has_text(list(), ui::mark_untranslated("1 h 01 min")));
    EXPECT_TRUE(has_text(list(), "2 G-Points ready"));
    EXPECT_TRUE(has_text(list(), "E-mail: No e-mail on file"));
    // The close button shuts the panel; the button is back.
    press(layout().close);
    redraw();
    EXPECT_FALSE(panel().open);
    EXPECT_TRUE(has_text(list(), "1,234,567 E-Points"));
}

// The account button's balance line keeps every digit within its 116 px:
// the whole line steps down from 10 points, and the largest balances drop
// the word.
class AccountBalanceLine : public AccountRoad, public ::testing::WithParamInterface<std::pair<std::uint32_t, const char*>> {};

TEST_P(AccountBalanceLine, KeepsEveryDigitWithinTheButton) {
    const auto [points, shown] = GetParam();
    peer.script.e_points = points;
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    redraw();
    const ui::TextCmd* line = find_text(list(), shown);
    ASSERT_NE(line, nullptr) << overview_texts();
    EXPECT_EQ(line->x, lobby::kAccountBalanceRect.left);
    const ui::TextSize size = ui::measure_text(*client->fonts->hold(), line->style, line->text);
    EXPECT_LE(static_cast<float>(size.width), lobby::kAccountBalanceRect.width);
}

INSTANTIATE_TEST_SUITE_P(Balances, AccountBalanceLine,
                         ::testing::Values(std::pair<std::uint32_t, const char*>{0, "0 E-Points"},
                                           std::pair<std::uint32_t, const char*>{1234567, "1,234,567 E-Points"},
                                           std::pair<std::uint32_t, const char*>{4294967295u, "4,294,967,295"}));

// Below an hour: "59 min", the plain sub-line, REDEEM greyed, and a submit
// refused for the time before the code is looked at.
TEST_F(AccountRoad, RedeemBelowAnHourIsRefusedBeforeTheCode) {
    peer.script.online_time = 59;
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    redraw();
    EXPECT_TRUE(has_text(list(), ui::mark_untranslated("59 min")));
    EXPECT_TRUE(has_text(list(), "Online time to G-Points"));
    ASSERT_NO_FATAL_FAILURE(open_form(0));
    EXPECT_FALSE(panel().focus.has_value());
    ASSERT_NO_FATAL_FAILURE(fill(0, "99999"));
    const std::string code = panel().security_code;
    redraw();
    const ui::TextCmd* redeem = find_text(list(), "REDEEM");
    ASSERT_NE(redeem, nullptr);
    EXPECT_EQ(redeem->colour, kDisabledCaption);
    submit();
    EXPECT_EQ(status(), "You haven't collected enough online time yet.");
    EXPECT_EQ(panel().security_code, code);  // the code was not checked
    EXPECT_EQ(panel().values[0], "99999");
    EXPECT_EQ(received(net::msg::kRedeemPoints), 0u);
}

// From an hour on a wrong code gives a new one; the right code sends the
// request and the peer's answer moves the points.
TEST_F(AccountRoad, RedeemWithAWrongThenTheRightCode) {
    peer.script.online_time = 60;
    peer.script.account_points = 2;
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(0));
    const std::string first = panel().security_code;
    ASSERT_NO_FATAL_FAILURE(fill(0, first == "10001" ? "10002" : "10001"));
    submit();
    EXPECT_EQ(status(), "The security code doesn't match. A new one is shown.");
    EXPECT_NE(panel().security_code, first);
    EXPECT_TRUE(panel().values[0].empty());
    EXPECT_EQ(panel().focus, 0u);
    EXPECT_EQ(received(net::msg::kRedeemPoints), 0u);
    type(panel().security_code);
    submit();
    ASSERT_TRUE(redraw_until([&] { return !panel().pending && panel().form == lobby::kNoAccountAction; }));
    EXPECT_EQ(received(net::msg::kRedeemPoints), 1u);
    EXPECT_EQ(status(), "Redeemed! You received 2 G-Points.");
    EXPECT_EQ(stage->account.g_points, 24u);
    EXPECT_EQ(stage->account.online_time, 0u);
}

// Change Password by keys: Enter walks the fields, the request carries the
// three texts hidden under the session key, and the success answer returns
// to the overview without the entered values. A space inside the new
// password passes; spaces around the code are trimmed.
TEST_F(AccountRoad, ChangePasswordEndToEnd) {
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(2));
    EXPECT_EQ(panel().focus, 0u);  // with a mouse the first field takes the focus
    EXPECT_TRUE(client->ime_allowed);
    type("oldpass1");
    enter();
    type("pin123");
    enter();
    type("new pass1");
    enter();
    type("new pass1");
    enter();
    EXPECT_EQ(panel().focus, 4u);
    type(" " + panel().security_code + " ");
    enter();
    EXPECT_FALSE(panel().focus.has_value());
    ASSERT_TRUE(redraw_until([&] { return status() == "Password changed. Use it from your next login."; }))
        << status();
    const test::PeerBytes* m = last_received(net::msg::kChangePassword);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->size(), 84u);
    EXPECT_EQ(revealed(*m, 8, 20), "oldpass1");
    EXPECT_EQ(revealed(*m, 33, 20), "pin123");
    EXPECT_EQ(revealed(*m, 58, 20), "new pass1");
    EXPECT_EQ(panel().status->kind, lobby::AccountStatusKind::success);
    EXPECT_EQ(panel().form, lobby::kNoAccountAction);
    EXPECT_TRUE(panel().values.empty());
    redraw();
    const ui::TextCmd* shown = find_text(list(), "Password changed. Use it from your next login.");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->colour, kSuccessColour);
    // Escape closes the panel from the overview.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(panel().open);
}

// The checks of the password and PIN forms, each on the field it names.
TEST_F(AccountRoad, PasswordAndPinChecks) {
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(2));
    struct Case {
        std::array<std::string, 4> values;
        bool right_code;
        std::string problem;
        std::size_t focus;
    };
    const Case cases[] = {
        {{"", "pin123", "newpass1", "newpass1"}, true, "Please fill in \"Current password\".", 0},
        {{"oldpass1", "pin123", "new.pass", "new.pass"}, true, "Use letters and numbers only.", 2},
        {{"oldpass1", "pin123", "newpass1", "newpass2"}, true, "The two new entries are not the same.", 3},
        {{"oldpass1", "pin123", "short", "short"}, false, "The security code doesn't match. A new one is shown.", 4},
        {{"oldpass1", "pin123", "short", "short"}, true, "The new password must be at least 6 characters.", 2},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 4; ++i) {
            press(field(i));
            key(SDL_SCANCODE_END);
            for (int k = 0; k < 12; ++k) key(SDL_SCANCODE_BACKSPACE);
            type(c.values[i]);
        }
        press(field(4));
        const std::string code = panel().security_code;
        type(c.right_code ? code : (code == "10001" ? "10002" : "10001"));
        submit();
        EXPECT_EQ(status(), c.problem) << c.values[2];
        EXPECT_EQ(panel().focus, c.focus) << c.problem;
        EXPECT_EQ(panel().status->kind, lobby::AccountStatusKind::error);
    }
    EXPECT_EQ(received(net::msg::kChangePassword), 0u);

    // Change PIN: two equal five-character PINs are refused only once the code matched.
    press(layout().back);
    ASSERT_NO_FATAL_FAILURE(open_form(3));
    for (const char* v : {"mypass1", "pin123", "12345", "12345"}) {
        type(v);
        enter();
    }
    type(panel().security_code == "10001" ? "10002" : "10001");
    enter();
    EXPECT_EQ(status(), "The security code doesn't match. A new one is shown.");
    type(panel().security_code);
    enter();
    EXPECT_EQ(status(), "The new PIN must be at least 6 characters.");
    EXPECT_EQ(panel().focus, 2u);
    EXPECT_EQ(received(net::msg::kChangePin), 0u);
}

// E-mail checks: three characters with "@" pass, a space or no "@" fail;
// control characters vanish and a long address is cut to 50 characters.
TEST_F(AccountRoad, EmailChecksAndCommittedText) {
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(5));
    type("mypass1");
    enter();
    type("pin123");
    enter();
    type("a\x01" "b@c\x7f.d");
    enter();
    EXPECT_EQ(panel().values[2], "ab@c.d");
    const std::string long_mail = std::string(50, 'x') + "@mail.test";  // 60 characters
    type(long_mail);
    enter();
    EXPECT_EQ(panel().values[3], long_mail.substr(0, 50));
    for (const auto& [mail, ok] : {std::pair{std::string("a b@c"), false}, std::pair{std::string("abc"), false},
                                   std::pair{std::string("a@b"), true}}) {
        press(field(3));
        for (int k = 0; k < 52; ++k) key(SDL_SCANCODE_BACKSPACE);
        type(mail);
        press(field(4));
        for (int k = 0; k < 7; ++k) key(SDL_SCANCODE_BACKSPACE);
        type(panel().security_code);
        submit();
        if (ok) {
            EXPECT_TRUE(redraw_until([&] { return received(net::msg::kChangeEmail) == 1; })) << mail;
        } else {
            EXPECT_EQ(status(), "The new e-mail doesn't look right.") << mail;
            EXPECT_EQ(panel().focus, 3u);
        }
    }
    ASSERT_TRUE(redraw_until([&] { return status() == "E-mail changed."; })) << status();
    EXPECT_EQ(stage->account.email, "a@b");
    EXPECT_EQ(received(net::msg::kChangeEmail), 1u);
}

// A status stays on the overview; opening a form drops it.
TEST_F(AccountRoad, StatusStaysOnTheOverviewAndGoesWithANewForm) {
    peer.script.online_time = 10;
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(0));
    submit();
    EXPECT_EQ(status(), "You haven't collected enough online time yet.");
    press(layout().back);
    redraw();
    EXPECT_EQ(panel().form, lobby::kNoAccountAction);
    const ui::TextCmd* shown = find_text(list(), "You haven't collected enough online time yet.");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->colour, kErrorColour);
    ASSERT_NO_FATAL_FAILURE(open_form(1));
    EXPECT_FALSE(panel().status.has_value());
}

// A request left unanswered for 20 s on the shell's clock: the no-answer
// text in the error colour, and the buttons work again.
TEST_F(AccountRoad, NoAnswerForTwentySeconds) {
    peer.script.answer_account = false;
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(1));
    type("CARD-0001");
    enter();
    type("7777");
    enter();
    type(panel().security_code);
    enter();
    redraw();
    ASSERT_TRUE(panel().pending.has_value());
    EXPECT_NE(find_text(list(), "SENDING\xE2\x80\xA6"), nullptr);
    press(layout().back);  // disabled while the request waits
    EXPECT_EQ(panel().form, 1);
    client->shell->clock.advance(std::chrono::seconds(19));
    redraw();
    EXPECT_TRUE(panel().pending.has_value());
    client->shell->clock.advance(std::chrono::seconds(1));
    redraw();
    EXPECT_FALSE(panel().pending.has_value());
    const ui::TextCmd* shown = find_text(list(), "No answer from the server. Please try again.");
    ASSERT_NE(shown, nullptr) << overview_texts();
    EXPECT_EQ(shown->colour, kErrorColour);
    const ui::TextCmd* back = find_text(list(), "BACK");
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->colour, kDisabledCaption);
    EXPECT_NE(find_text(list(), "TOP UP"), nullptr);
    press(layout().back);
    EXPECT_EQ(panel().form, lobby::kNoAccountAction);
}

// The wheel over a form scrolls 48 pixels a notch.
TEST_F(AccountRoad, WheelScrollsAForm) {
    ASSERT_NO_FATAL_FAILURE(to_character_select(false, 800, 480));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(5));
    const ui::UiRect body = layout().body;
    send(platform::event::CursorMoved{body.left + 20.0, body.top + 20.0});
    redraw();
    const float before = panel().scroll;
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_FLOAT_EQ(panel().scroll, before + 48.0f);
    send(platform::event::MouseWheel{0.0f, 1.0f});
    redraw();
    EXPECT_FLOAT_EQ(panel().scroll, before);
}

// Taps on a touch screen: a drag on a form scrolls instead of focusing, a
// sideways slide does nothing, and a release on another tile than the one
// pressed opens nothing.
TEST_F(AccountRoad, TouchGestures) {
    ASSERT_NO_FATAL_FAILURE(to_character_select(true, 800, 480));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    const lobby::AccountPanelLayout l = layout();
    const ui::UiRect a = l.tiles[0], b = l.tiles[1];
    touch_down(a.left + 20, a.top + 20);
    touch_up(b.left + 20, b.top + 20);
    EXPECT_EQ(panel().form, lobby::kNoAccountAction);
    ASSERT_NO_FATAL_FAILURE(open_form(5));
    EXPECT_FALSE(panel().focus.has_value());  // a touch form never focuses by itself

    const ui::UiRect f = field(2);
    const float x = f.left + 10, y = f.top + 10;
    touch_down(x, y);
    send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), (y - 20) * scale(), touch_id});
    redraw();
    touch_up(x, y - 20);
    EXPECT_FALSE(panel().focus.has_value());
    EXPECT_FLOAT_EQ(panel().scroll, 20.0f);

    const ui::UiRect g = field(1);
    touch_down(g.left, g.top + 10);
    touch_up(g.left + 30, g.top + 10);
    EXPECT_FALSE(panel().focus.has_value());
    touch_down(g.left, g.top + 10);
    touch_up(g.left + 20, g.top + 10);
    EXPECT_EQ(panel().focus, 1u);
}

// Reset PIN against the peer: the new PIN stands on the overview until the
// panel closes, and is wiped then.
TEST_F(AccountRoad, ResetPinShowsTheNewPinUntilThePanelCloses) {
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(4));
    type("mypass1");
    enter();
    type("tester@example.com");
    enter();
    type(panel().security_code);
    enter();
    ASSERT_TRUE(redraw_until([&] { return status() == "Your PIN was reset. Write the new PIN down."; })) << status();
    const test::PeerBytes* m = last_received(net::msg::kResetPin);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(revealed(*m, 8, 20), "mypass1");
    EXPECT_EQ(revealed(*m, 33, 50), "tester@example.com");
    redraw();
    EXPECT_TRUE(has_text(list(), ui::mark_untranslated("NEW PIN:  735911"))) << overview_texts();
    press(layout().close);
    redraw();
    EXPECT_TRUE(panel().new_pin.empty());
    ASSERT_NO_FATAL_FAILURE(open_panel());
    redraw();
    EXPECT_FALSE(has_text(list(), ui::mark_untranslated("NEW PIN:  735911")));
}

// Typed secrets leave no copy behind: once the request is built the panel's
// values and the editing buffer are empty, and no block handed back to the
// allocator held them.
TEST_F(AccountRoad, SecretsLeaveNothingBehind) {
    if (!test::FreedMemoryScan::available()) GTEST_SKIP() << "needs the address sanitizer's allocator hooks";
    const std::string old_password = "Oldpass7x", pin = "Pin4242z", fresh = "Newpass9y";
    const std::vector<std::string> patterns{old_password, pin, fresh, test::utf32_bytes(U"Oldpass7x"),
                                            test::utf32_bytes(U"Pin4242z"), test::utf32_bytes(U"Newpass9y")};
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(2));
    test::FreedMemoryScan scan(patterns);
    for (const std::string& s : {old_password, pin, fresh, fresh}) {
        type(s);
        enter();
    }
    type(panel().security_code);
    enter();
    ASSERT_TRUE(redraw_until([&] { return received(net::msg::kChangePassword) == 1; }));
    for (const std::string& v : panel().values) EXPECT_TRUE(v.empty());
    EXPECT_TRUE(stage->tree.editing.characters.empty());
    ASSERT_TRUE(redraw_until([&] { return panel().form == lobby::kNoAccountAction; }));
    press(layout().close);
    EXPECT_EQ(scan.hits(), 0);
}

// The overview at 800 x 600. VANTO_UPDATE_GOLDENS=1 writes it anew.
TEST_F(AccountRoad, GoldenOverview) {
    draw_on_gl();
    if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    peer.script.online_time = 125;
    peer.script.e_points = 1234567;
    peer.script.g_points = 4200;
    peer.script.email = "tester@example.com";
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    send(platform::event::CursorMoved{2.0, 2.0});
    redraw_seen();
    expect_window_picture("account_overview_800x600.png");
}

// The Change Password form at 800 x 600 with two fields filled.
TEST_F(AccountRoad, GoldenChangePasswordForm) {
    draw_on_gl();
    if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    ASSERT_NO_FATAL_FAILURE(to_character_select(false));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(2));
    type("oldpass1");
    enter();
    type("pin123");
    // The security code is random: the picture shows a fixed one.
    panel().security_code = "12345";
    send(platform::event::CursorMoved{2.0, 2.0});
    redraw_seen();
    expect_window_picture("account_change_password_800x600.png");
}

// On a touch screen a tapped field brings the keyboard up and the panel
// shrinks into the band above it.
TEST_F(AccountRoad, CompactModeWithTheTouchKeyboardUp) {
    draw_on_gl();
    ASSERT_NO_FATAL_FAILURE(to_character_select(true));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    ASSERT_NO_FATAL_FAILURE(open_form(2));
    EXPECT_FALSE(layout().compact);
    press(field(0));
    redraw();
    EXPECT_EQ(panel().focus, 0u);
    EXPECT_TRUE(client->ime_allowed);
    const lobby::AccountPanelLayout l = layout();
    EXPECT_TRUE(l.compact);
    EXPECT_FALSE(l.close_present);
    type("oldpass1");
    panel().security_code = "12345";
    redraw_seen();
    EXPECT_FALSE(has_text(list(), ui::mark_untranslated("oldpass1")));
    if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) return;
    expect_window_picture("account_compact_touch.png");
}

}  // namespace account_road_test
}  // namespace vanto::client
