// The account panel's layout and, on a built demo stage, its forms driven by
// presses and releases through the panel's own input step.
#include "lobby/account_panel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "lobby/account_forms.hpp"
#include "lobby/lobby_events.hpp"
#include "lobby_keys.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "platform/socket.hpp"
#include "support/freed_memory.hpp"
#include "ui/frame_input.hpp"

namespace vanto::lobby {
namespace account_panel_test {

void expect_rect(const ui::UiRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.left, x);
    EXPECT_FLOAT_EQ(r.top, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST(AccountPanelLayout, OverviewAtEightHundredBySixHundred) {
    const AccountPanelLayout l = account_panel_layout(800, 600, std::nullopt, true);
    EXPECT_FALSE(l.compact);
    expect_rect(l.panel, 90, 8, 620, 584);
    ASSERT_TRUE(l.close_present);
    expect_rect(l.close, 654, 14, 50, 50);
    expect_rect(l.title, 104, 18, 528, 40);
    for (std::size_t i = 0; i < 3; ++i) expect_rect(l.cards[i], 104 + 200.0f * static_cast<float>(i), 66, 192, 58);
    // Three columns of 191 (592 is not below 500), two rows of 104 from y 136.
    for (std::size_t i = 0; i < 6; ++i)
        expect_rect(l.tiles[i], 104 + 201.0f * static_cast<float>(i % 3), 136 + 114.0f * static_cast<float>(i / 3), 191,
                    104);
    expect_rect(l.status, 104, 544, 592, 34);
}

TEST(AccountPanelLayout, FormsNarrowScreensAndCompactBands) {
    const AccountPanelLayout form = account_panel_layout(800, 600, std::nullopt, false);
    expect_rect(form.back, 104, 528, 290, 50);
    expect_rect(form.submit, 406, 528, 290, 50);
    expect_rect(form.status, 104, 488, 592, 34);
    expect_rect(form.body, 104, 66, 592, 418);

    // Below 500 inner pixels the tiles go into two columns of three rows.
    const AccountPanelLayout narrow = account_panel_layout(480, 800, std::nullopt, true);
    EXPECT_FLOAT_EQ(narrow.tiles[1].left - narrow.tiles[0].left, narrow.tiles[0].width + 10);
    EXPECT_FLOAT_EQ(narrow.tiles[2].left, narrow.tiles[0].left);
    EXPECT_FLOAT_EQ(narrow.tiles[2].top, narrow.tiles[0].bottom + 10);

    // Compact: the band above the keyboard, no close button, no status line.
    const AccountPanelLayout compact = account_panel_layout(800, 600, 0.4f, false);
    EXPECT_TRUE(compact.compact);
    EXPECT_FALSE(compact.close_present);
    expect_rect(compact.panel, 90, 6, 620, 348);
    expect_rect(compact.title, 104, 12, 562, 24);
    expect_rect(compact.back, 104, 296, 290, 50);
    EXPECT_FLOAT_EQ(compact.status.height, 0);
    expect_rect(compact.body, 104, 62, 592, 226);
    // A low band puts BACK and the submit button in one row at the top right.
    const AccountPanelLayout low = account_panel_layout(800, 300, 0.56f, false);
    expect_rect(low.panel, 90, 6, 620, 138);
    expect_rect(low.submit, 586, 62, 110, 46);
    expect_rect(low.back, 482, 62, 96, 46);
    expect_rect(low.body, 104, 62, 366, 76);
    // A panel never goes below one pixel.
    EXPECT_FLOAT_EQ(account_panel_layout(4, 4, std::nullopt, true).panel.height, 1);
}

TEST(AccountPanelLayout, FormRows) {
    const AccountFormRows r = account_form_rows(2, 5);
    EXPECT_EQ(r.info_y, (std::vector<float>{0, 18}));
    EXPECT_EQ(r.label_y, (std::vector<float>{48, 128, 208, 288, 368}));
    EXPECT_FLOAT_EQ(r.content_height, 448);
    // No info line still keeps one line's room.
    EXPECT_FLOAT_EQ(account_form_rows(0, 1).label_y[0], 30);
}

TEST(AccountForms, SecurityCodesAreFiveDigitsInRange) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string code = make_security_code();
        ASSERT_EQ(code.size(), 5u) << code;
        ASSERT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) << code;
        const int n = std::stoi(code);
        ASSERT_GE(n, 10001);
        ASSERT_LE(n, 42000);
        seen.insert(code);
    }
    EXPECT_GT(seen.size(), 1000u);
}

TEST(AccountForms, OnlineTimeText) {
    EXPECT_EQ(online_time_text(0), "0 min");
    EXPECT_EQ(online_time_text(59), "59 min");
    EXPECT_EQ(online_time_text(61), "1 h 01 min");
    EXPECT_EQ(online_time_text(600), "10 h 00 min");
}

// A built demo stage with character select shown and the panel offered.
class PanelStage : public ::testing::Test {
protected:
    test::StagePtr stage = test::lobby_stage();
    AccountPanelForm panel;
    TouchEntry entry;

    void SetUp() override {
        stage->account.enabled = true;
        select_outer_item(*stage, kSelectPage);
        ASSERT_TRUE(outer_page_visible(*stage, kSelectPage));
        entry.screen_width = 800;
        entry.screen_height = 600;
    }
    void frame(std::uint8_t left, float x, float y) {
        stage->tree.input = {};
        stage->tree.input.left = left;
        stage->tree.input.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        stage->tree.input.frame_time = 0.02f;
        if (panel.shown(*stage)) panel.input(*stage, entry);
        handle_lobby_stage(*stage);
    }
    void click(const ui::UiRect& r) {
        const float x = r.left + r.width / 2, y = r.top + r.height / 2;
        frame(ui::kButtonPressed, x, y);
        frame(ui::kButtonReleased, x, y);
    }
    void type(std::string_view text) {
        ui::PendingBackspaces pending;
        ui::on_key_text(stage->tree.editing, pending, text);
    }
    // Enter, released, with the pointer off the screen: the focused field is
    // taken and the next one focused (the last one submits).
    void enter() {
        stage->tree.input = {};
        stage->tree.input.keys[ui::kKeyReturn] = ui::kKeyReleased;
        stage->tree.input.cursor = {-1, -1};
        panel.input(*stage, entry);
        handle_lobby_stage(*stage);
    }
    AccountPanelLayout layout() { return account_panel_layout(*stage, entry, false); }
    AccountPanelState& p() { return stage->account.panel; }
};

// In demo mode the senders answer themselves: Reset PIN shows the demo PIN
// once on the overview, and closing the panel wipes it.
TEST_F(PanelStage, DemoResetPinShowsThePinOnceAndClosingWipesIt) {
    click(kAccountButtonRect);
    ASSERT_TRUE(p().open);
    click(layout().tiles[4]);
    ASSERT_EQ(p().form, 4);
    ASSERT_EQ(p().focus, 0u);  // with a mouse the first field takes the focus
    type("secret1");
    click(layout().body);  // off the fields: the typed text is committed
    EXPECT_EQ(p().values[0], "secret1");
    const AccountFormRows rows = account_form_rows(*stage, layout());
    click(ui::UiRect::from_xywh(110, layout().body.top + rows.label_y[1] + 30, 10, 10));
    EXPECT_EQ(p().focus, 1u);
    type("me@example.com");
    click(ui::UiRect::from_xywh(500, layout().body.top + rows.label_y[2] + 30, 10, 10));
    type(p().security_code);
    click(layout().submit);
    EXPECT_EQ(p().form, kNoAccountAction);
    EXPECT_EQ(p().new_pin, net::kDemoResetPin);
    ASSERT_TRUE(p().status.has_value());
    EXPECT_EQ(p().status->text, "Your PIN was reset. Write the new PIN down.");
    click(layout().close);
    EXPECT_FALSE(p().open);
    EXPECT_TRUE(p().new_pin.empty());
    EXPECT_TRUE(entry.keyboard_done);
}

// Outside demo mode and without a connection nothing is sent.
TEST_F(PanelStage, WithoutAConnectionASubmitSaysSoAndSendsNothing) {
    stage->account.online_time = 120;
    click(kAccountButtonRect);
    click(layout().tiles[0]);
    ASSERT_EQ(p().form, 0);
    EXPECT_FALSE(p().focus.has_value());  // Redeem Points never takes the focus by itself
    click(ui::UiRect::from_xywh(500, layout().body.top + account_form_rows(*stage, layout()).label_y[0] + 30, 10, 10));
    type(p().security_code);
    // The connection is found gone between the press and the release of submit.
    const ui::UiRect submit = layout().submit;
    frame(ui::kButtonPressed, submit.left + 5, submit.top + 5);
    stage->net.demo = false;
    frame(ui::kButtonReleased, submit.left + 5, submit.top + 5);
    ASSERT_TRUE(p().status.has_value());
    EXPECT_EQ(p().status->text, kNotConnectedText);
    EXPECT_EQ(p().status->kind, AccountStatusKind::error);
    EXPECT_FALSE(p().pending.has_value());
}

// The panel closes itself when character select goes, and takes nothing
// while the message box is up.
TEST_F(PanelStage, LeavingCharacterSelectClosesThePanel) {
    click(kAccountButtonRect);
    click(layout().tiles[2]);
    type("hunter2");
    show_outer_message_box(*stage, "box", 2, 0);
    click(layout().back);
    EXPECT_EQ(p().form, 2);  // the box holds the input
    hide_outer_page(*stage, kMessagePage);
    hide_outer_page(*stage, kSelectPage);
    frame(0, -1, -1);
    EXPECT_FALSE(p().open);
    EXPECT_TRUE(p().values.empty());
    EXPECT_TRUE(stage->tree.editing.characters.empty());
    EXPECT_FALSE(stage->tree.editing.active);
}

// After a request is built no copy of the secrets is left in the panel's
// values or the editing buffer, nor in memory handed back.
TEST_F(PanelStage, SecretsAreWipedOnceTheRequestIsBuilt) {
    if (!test::FreedMemoryScan::available()) GTEST_SKIP() << "needs the address sanitizer's allocator hooks";
    const std::string old_password = "Oldpass7x", pin = "Pin4242z", fresh = "Newpass9y";
    const std::vector<std::string> patterns{old_password, pin, fresh, test::utf32_bytes(U"Oldpass7x"),
                                            test::utf32_bytes(U"Pin4242z"), test::utf32_bytes(U"Newpass9y")};
    click(kAccountButtonRect);
    click(layout().tiles[2]);
    test::FreedMemoryScan scan(patterns);
    for (const std::string& s : {old_password, pin, fresh, fresh}) {
        type(s);
        enter();
    }
    type(p().security_code);
    enter();
    EXPECT_EQ(p().form, kNoAccountAction);  // the demo answer came back
    for (const std::string& v : p().values) EXPECT_TRUE(v.empty());
    EXPECT_TRUE(stage->tree.editing.characters.empty());
    EXPECT_EQ(scan.hits(), 0);
}

// An account answer counts only for the request that waits for it. One that
// comes unasked, or of another kind than the waiting request (a late e-mail
// answer while Change Password is open), is dropped with a log line and
// changes nothing: the e-mail on file never takes a field of another form.
TEST_F(PanelStage, AnswersOfAnotherKindThanTheWaitingRequestChangeNothing) {
    stage->account.email = "me@example.com";
    click(kAccountButtonRect);
    click(layout().tiles[2]);
    ASSERT_EQ(p().form, 2);
    for (const char* v : {"Oldpass7x", "Pin4242z", "Newpass9y", "Newpass9y"}) {
        type(v);
        enter();
    }
    ASSERT_EQ(p().values.size(), 5u);
    ASSERT_EQ(p().values[3], "Newpass9y");
    const auto deliver = [&](net::AccountAnswer a) {
        net::queue_event(stage->net, std::move(a));
        frame(0, -1, -1);  // the frame takes the session's events through the lobby's handlers
    };
    const auto unchanged = [&](const char* when) {
        EXPECT_EQ(stage->account.email, "me@example.com") << when;
        EXPECT_EQ(p().form, 2) << when;
        ASSERT_EQ(p().values.size(), 5u) << when;
        EXPECT_EQ(p().values[3], "Newpass9y") << when;
    };

    // Nothing waits: an "e-mail changed" answer is unsolicited.
    {
        log::Capture cap(log::Level::warn);
        deliver({net::AccountAnswerKind::ChangeMail, true, 1, {}});
        unchanged("unsolicited");
        EXPECT_FALSE(p().status.has_value());
        EXPECT_TRUE(cap.contains("account answer for form 5 while no request waits: dropped"));
    }

    // The password request waits (sent on a connection that answers nothing).
    auto pair = platform::TcpSocket::pair();
    ASSERT_TRUE(pair);
    stage->net.demo = false;
    stage->net.agent.socket = std::move(pair->first);
    stage->net.hello_done = true;
    type(p().security_code);
    enter();
    ASSERT_EQ(p().pending, std::optional<std::uint8_t>(2));
    {
        log::Capture cap(log::Level::warn);
        deliver({net::AccountAnswerKind::ChangeMail, true, 1, {}});
        deliver({net::AccountAnswerKind::ResetPin, true, 0, "999999"});
        EXPECT_EQ(stage->account.email, "me@example.com");
        EXPECT_TRUE(p().new_pin.empty());
        EXPECT_EQ(p().pending, std::optional<std::uint8_t>(2));
        EXPECT_TRUE(cap.contains("account answer for form 5 while form 2 waits: dropped"));
        EXPECT_TRUE(cap.contains("account answer for form 4 while form 2 waits: dropped"));
    }
    // Its own answer is taken.
    deliver({net::AccountAnswerKind::ChangePass, true, 0, {}});
    EXPECT_FALSE(p().pending.has_value());
    ASSERT_TRUE(p().status.has_value());
    EXPECT_EQ(p().status->text, "Password changed. Use it from your next login.");
    EXPECT_EQ(stage->account.email, "me@example.com");
    // A late one after it changes nothing more.
    deliver({net::AccountAnswerKind::ChangePass, false, 0, {}});
    EXPECT_EQ(p().status->kind, AccountStatusKind::success);
}

}  // namespace account_panel_test
}  // namespace vanto::lobby
