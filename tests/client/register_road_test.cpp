// The touch registration form driven by taps and typed text through the
// frame's window events, against the scripted peer: Show/Hide toggles, the
// never-masked captcha, Register on an empty form, Reset and Back.
#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"

#include <algorithm>

#include "lobby/lobby_events.hpp"
#include "net/protocol.hpp"
#include "platform/gpu.hpp"
#include "support/draw_lists.hpp"
#include "support/golden.hpp"
#include "lobby/register_page.hpp"
#include "lobby/register_submit.hpp"
#include "ui/touch_widgets.hpp"

namespace vanto::client {
namespace register_road_test {

using test::has_text;


class RegisterRoad : public PictureFrames<FrameRoad> {
protected:
    lobby::TouchFormLayout layout;
    ui::EntrySheetLayout sheet;

    void to_register_page() {
        ASSERT_NO_FATAL_FAILURE(tap_to_register_page());
        const auto size = interface_size();
        const float W = static_cast<float>(size[0]), H = static_cast<float>(size[1]);
        layout = lobby::register_page_layout(W, H);
        sheet = ui::entry_sheet_layout(W, H, lobby::kDefaultKeyboardFraction);
        redraw();
    }
    std::size_t box(std::uint32_t id) { return child(stage->registration.edit_manager, id); }
    const ui::EditBox& edit(std::uint32_t id) { return ui::edit_box_payload(stage->tree, box(id)); }
    // Types into a field through the entry sheet and commits with Done.
    void fill(std::size_t position, const std::string& text) {
        tap(layout.fields[position]);
        type(text);
        tap(sheet.done);
        redraw();  // the keyboard is down: the page is drawn again
    }
};

// A Show/Hide tap flips that field's masking and focuses it without asking
// for the keyboard; the captcha has no toggle and is never masked.
TEST_F(RegisterRoad, ShowHideTogglesMaskingWithoutTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(to_register_page());
    EXPECT_TRUE(has_text(list(), "Create Account"));
    EXPECT_LT(stage->tree.node(stage->registration.page).placed_rect.left, -1000.0f);
    EXPECT_TRUE(edit(lobby::kRegisterPasswordBox).password);
    const auto switches = window.switches.size();
    tap(layout.toggles[0].rect);  // Password
    EXPECT_TRUE(stage->registration.checks[0]);
    EXPECT_FALSE(edit(lobby::kRegisterPasswordBox).password);
    EXPECT_TRUE(edit(lobby::kRegisterPasswordBox).focused);
    EXPECT_FALSE(client->ime_allowed);
    EXPECT_EQ(window.switches.size(), switches);
    EXPECT_TRUE(has_text(list(), "Hide"));
    EXPECT_FALSE(lobby::account_form_fields(*stage, true)[1].masked);
    EXPECT_TRUE(lobby::account_form_fields(*stage, true)[2].masked);
    tap(layout.toggles[0].rect);
    EXPECT_TRUE(edit(lobby::kRegisterPasswordBox).password);

    for (const auto& t : layout.toggles) EXPECT_NE(t.field, 8u);
    EXPECT_FALSE(lobby::account_form_fields(*stage, true)[8].masked);
    fill(8, "12345");
    EXPECT_TRUE(has_text(list(), ui::mark_untranslated("12345")));
    EXPECT_TRUE(has_text(list(), "Captcha:  type  " + stage->registration.check_number));
}

// A secret typed into a field shows as dots until its toggle shows it; the
// entry sheet names the field and its place, the last field's action is Register.
TEST_F(RegisterRoad, TypedSecretsAreMaskedUntilShown) {
    ASSERT_NO_FATAL_FAILURE(to_register_page());
    tap(layout.fields[1]);
    EXPECT_TRUE(client->ime_allowed);
    type("hunter22");
    EXPECT_TRUE(has_text(list(), "Password   \xC2\xB7   2 / 9"));
    EXPECT_FALSE(has_text(list(), ui::mark_untranslated("hunter22")));
    tap(sheet.done);
    EXPECT_EQ(edit(lobby::kRegisterPasswordBox).text, "hunter22");
    tap(layout.toggles[0].rect);
    EXPECT_TRUE(has_text(list(), ui::mark_untranslated("hunter22")));
    tap(layout.fields[8]);
    type("1");
    EXPECT_TRUE(has_text(list(), "Captcha: type  " + stage->registration.check_number + "   \xC2\xB7   9 / 9"));
    EXPECT_TRUE(has_text(list(), "Register"));
}

// Register on an empty form runs the registration checks: the first one's
// text stands in the hint line and nothing is sent.
TEST_F(RegisterRoad, RegisterOnAnEmptyFormShowsTheFirstCheck) {
    ASSERT_NO_FATAL_FAILURE(to_register_page());
    EXPECT_TRUE(has_text(list(), lobby::kRegisterHint));
    const auto key = lobby::check_register_form({}, stage->registration.check_number);
    ASSERT_TRUE(key.has_value());
    const std::string problem = lobby::in_game_text(*stage, *key);
    ASSERT_FALSE(problem.empty());
    tap(layout.buttons[0]);
    redraw();
    EXPECT_TRUE(has_text(list(), problem));
    EXPECT_FALSE(has_text(list(), lobby::kRegisterHint));
    EXPECT_EQ(received(net::msg::kRegister), 0u);
}

// Reset empties every box and focuses the first; Back closes the connection,
// marks the login server for reconnection and returns to server select.
TEST_F(RegisterRoad, ResetEmptiesAndBackReturnsToServerSelect) {
    ASSERT_NO_FATAL_FAILURE(to_register_page());
    fill(0, "newplayer");
    fill(5, "a@b.cd");
    EXPECT_EQ(edit(lobby::kRegisterUserBox).text, "newplayer");
    EXPECT_EQ(edit(lobby::kRegisterMailBox).text, "a@b.cd");
    tap(layout.buttons[1]);
    for (std::uint32_t id = 6; id <= 14; ++id) EXPECT_EQ(edit(id).text, "") << id;
    EXPECT_TRUE(edit(lobby::kRegisterUserBox).focused);
    EXPECT_TRUE(outer_page_shown(client->outer, lobby::kRegisterPage));

    const int accepted = peer.connections_accepted(test::PeerRole::login);
    tap(layout.buttons[2]);
    redraw();
    EXPECT_FALSE(outer_page_shown(client->outer, lobby::kRegisterPage));
    EXPECT_TRUE(outer_page_shown(client->outer, lobby::kServerPage));
    EXPECT_TRUE(stage->login.reconnect);
    // The connection was closed and the login server is dialled again.
    EXPECT_TRUE(redraw_until([&] { return peer.connections_accepted(test::PeerRole::login) == accepted + 1; }));
}

// The page at 800 x 600 with the user id and password filled and the
// password shown. VANTO_UPDATE_GOLDENS=1 writes it anew.
TEST_F(RegisterRoad, GoldenWithTwoFieldsAndOneSecretShown) {
    draw_on_gl();
    if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    ASSERT_NO_FATAL_FAILURE(to_register_page());
    fill(0, "newplayer");
    fill(1, "hunter22");
    tap(layout.toggles[0].rect);
    tap(layout.panel);  // off every field and button: the focus stays, nothing else changes
    redraw_seen();
    expect_window_picture("touch_register_800x600.png");
}

}  // namespace register_road_test
}  // namespace vanto::client
