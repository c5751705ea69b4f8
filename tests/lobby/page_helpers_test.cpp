#include "lobby/page_helpers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/game_text.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/outer_stage.hpp"
#include "net/crypto.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "lobby_keys.hpp"
#include "outer_fixture.hpp"
#include "platform/log.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "ui/dispatch.hpp"
#include "ui/font.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {
namespace page_helpers_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerMessage;
using test::PeerRole;

constexpr std::string_view kKey = "TestSessionKey16";

// The page code's own steps, recorded instead of taken.
struct FakeServices : OuterServices {
    std::vector<std::string> calls;

    void update_wait_server_page(OuterStage&) override { calls.push_back("wait update"); }
    void reset_character_preview(OuterStage&) override { calls.push_back("preview reset"); }
    void run_outer_control_action(OuterStage&, std::size_t root, std::uint32_t id, std::uint32_t flags) override {
        calls.push_back(fmt::format("action {} {} {:#x}", root, id, flags));
    }

    bool called(std::string_view what) const { return std::find(calls.begin(), calls.end(), what) != calls.end(); }
};

// The stage as the page code builds it, from the test configuration.
class PageHelpersTest : public ::testing::Test {
protected:
    PageHelpersTest() {
        stage.services = &services;
        style = ui::game_text_style(stage.tree, 9);
        cfg("HELPER_BOX", 10, 10, 200, 20);
        cfg("HELPER_CARET", 0, 2, 2, 12, "caret.png");
        cfg("HELPER_PLAIN", 0, 0, 10, 10);
        helper_root = stage.tree.append(ui::GroupControl{});
        add_text("WAITSERVER_OKBUTTON", {"OK"});
        add_text("WAITSERVER_CANCELBUTTON", {"Cancel"});
        add_text("WAITSERVER_DEL_CHARACTER", {"Deleting", "in a moment"});
        add_text("CREATE_CHARACTER_NAME_ERROR", {"Bad name"});
        add_text("CREATE_CHARACTER_NAME_ERROR_EMPTY", {"Empty name"});
        add_text("NEW_CHAR_SELECT_SCHOOL_ERROR", {"Pick a school"});
        add_text("NEW_CHAR_SELECT_SEX_ERROR", {"Pick a sex"});
        add_text("NEW_CHAR_SELECT_CLASS_ERROR", {"Pick a class"});
        add_text("NEW_CHAR_SELECT_CLASS_NAME", {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7"});
        add_text("NEW_CHAR_SELECT_CLASS_DEC4", {"Fourth description"});
        add_text("CHARACTER_CREATE_PAGE_BUTTON_TEXT", {"Back", "Next"});
        add_text("CHARACTER_CREATE_PAGE_BUTTON", {"Create0", "Create"});
        add_text("SELECT_CHARACTER_PAGE_BUTTON", {"Select"});
    }

    void cfg(const std::string& id, float x, float y, float w, float h, std::string texture = {}) {
        ui::ControlCfg c;
        c.rect = ui::UiRect::from_xywh(x, y, w, h);
        c.texture = std::move(texture);
        stage.tree.config[id] = c;
    }
    void add_text(const std::string& key, std::vector<std::string> values) {
        stage.texts[0].entries[key] = std::move(values);
    }
    // Replaces the demo session by one that reached the loopback game server.
    void connect(LoopbackPeer& peer) {
        stage.net = test::peer_login_session(peer, kKey, &clock);
        net::NetSession& s = stage.net;
        ASSERT_TRUE(net::connect_login_server(s));
        ASSERT_TRUE(test::pump_until(s, peer, [&] { return s.hello_done && peer.received(PeerRole::login).size() >= 2; }));
        peer.send(PeerRole::login, LoopbackPeer::server_entry(0, 0, "127.0.0.1", peer.port(PeerRole::game), 1, 100, 0));
        peer.send(PeerRole::login, LoopbackPeer::server_list_end());
        ASSERT_TRUE(test::pump_until(s, peer, [&] { return s.list_complete; }));
        ASSERT_TRUE(net::connect_game_server(s, 0, 0));
        ASSERT_TRUE(test::pump_until(s, peer, [&] { return s.hello_done; }));
    }

    std::size_t plain(std::size_t parent) { return ui::add_control(stage.tree, parent, "HELPER_PLAIN", ui::ALIGN_TOP, 0); }
    std::size_t text_box(std::size_t parent) {
        const std::size_t t = ui::new_text_box_node(stage.tree);
        ui::configure_control(stage.tree, t, parent, "HELPER_BOX", ui::ALIGN_TOP, 0);
        ui::text_box_set_style(stage.tree, t, style);
        stage.tree.node(parent).children.push_back(t);
        return t;
    }
    // A button with a caption text box.
    std::size_t button(std::size_t parent, std::uint32_t numeric_id) {
        const std::size_t b = ui::new_button_node(stage.tree);
        ui::configure_control(stage.tree, b, parent, "HELPER_PLAIN", ui::ALIGN_TOP, numeric_id);
        stage.tree.node(parent).children.push_back(b);
        ui::button_payload(stage.tree, b).caption = text_box(b);
        return b;
    }
    std::string caption(std::size_t b) {
        return ui::text_box_text(stage.tree, *ui::button_payload(stage.tree, b).caption);
    }
    // The registration form's status line: a submission that found a problem shows its key.
    std::string register_status() { return test::box_text(stage, stage.registration.status_text); }
    ui::EditBox& reg(std::uint32_t id) { return ui::edit_box_payload(stage.tree, reg_node(id)); }
    std::size_t reg_node(std::uint32_t id) { return *ui::find_child_by_id(stage.tree, stage.registration.edit_manager, id); }
    ui::EditBox& login(std::uint32_t id) {
        return ui::edit_box_payload(stage.tree, *ui::find_child_by_id(stage.tree, stage.login.edit_manager, id));
    }
    ui::EditBox& box(std::uint32_t) { return ui::edit_box_payload(stage.tree, stage.create.name_edit); }
    std::vector<std::uint32_t> register_ids() { return {6, 7, 8, 9, 10, 11, 12, 13, 14}; }

    // The creation windows' controls the helpers drive: the stage's own, with
    // the class window and the name box on test layouts.
    void build_creation() {
        const std::size_t create = helper_root;
        for (auto& p : stage.create.class_pictures) p = plain(create);
        stage.create.class_name_text = text_box(create);
        stage.create.class_info_text = text_box(create);
        const std::size_t m = stage.tree.append(ui::EditManager{});
        ui::configure_control(stage.tree, m, create, "HELPER_BOX", ui::ALIGN_TOP, 0);
        stage.tree.node(create).children.push_back(m);
        stage.create.name_edit = ui::add_edit_box(stage.tree, m, 1, "HELPER_BOX", "HELPER_CARET", style, 256);
        // Nothing else owns the typing buffer.
        if (auto focused = focused_edit_box(stage)) ui::edit_box_blur(stage.tree, *focused);
    }
    void choose(std::int32_t school, std::int32_t sex, std::int32_t class_number) {
        stage.create.running = true;
        stage.create.choice_step = false;
        stage.create.choice = {school, sex, class_number};
        stage.create.new_character.class_number = static_cast<std::uint64_t>(class_number);
        stage.create.new_character.valid = true;
    }

    // The message box the helpers opened, read from its page and closed; none
    // when the box is not shown. The box wraps its text into lines of words
    // without the spaces between them: compare against unspaced().
    struct Message {
        std::string text;
        std::uint32_t kind, action;
    };
    static std::string unspaced(std::string text) {
        std::erase(text, ' ');
        return text;
    }
    std::optional<Message> take_message() {
        if (!outer_message_box_visible(stage)) return std::nullopt;
        Message m{test::box_text(stage, stage.message.text), stage.message.kind, stage.message.action};
        hide_outer_page(stage, kMessagePage);
        return m;
    }

    test::StagePtr owned = test::built_outer_stage();
    OuterStage& stage = *owned;
    FakeServices services;
    test::ManualClock clock;
    std::size_t style = 0;
    std::size_t helper_root = 0;
};

// -- Registration ----------------------------------------------------------------

TEST(CheckNumber, AlwaysFiveDigitsAndFixedBefore1970) {
    using namespace std::chrono;
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto at = [](std::int64_t ticks) { return system_clock::time_point(duration_cast<system_clock::duration>(Ticks(ticks))); };
    EXPECT_EQ(make_check_number(at(-1)), 32655u);
    EXPECT_EQ(make_check_number(system_clock::time_point(seconds(-86400))), 32655u);
    EXPECT_EQ(make_check_number(at(0)), 10049u);
    EXPECT_EQ(make_check_number(at(10'000'000 + 5)), 12220u);
    EXPECT_EQ(make_check_number(at(1'700'000'000LL * 10'000'000 + 1'234'567)), 24786u);
    std::uint32_t low = 99999, high = 0;
    for (std::int64_t t = 0; t < 4'000'000'000LL; t += 39'916'801) {
        const std::uint32_t n = make_check_number(at(t));
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_GE(low, 10001u);
    EXPECT_LE(high, 42000u);
    EXPECT_LT(low, 11000u);
    EXPECT_GT(high, 41000u);
}

TEST_F(PageHelpersTest, OpeningRegistrationSendsTheRegisterInit) {
    LoopbackPeer peer{kKey};
    connect(peer);
    net::NetSession& s = stage.net;
    stage.server.channel_number = 4;
    select_outer_item(stage, kRegisterPage);
    EXPECT_TRUE(reg(6).focused);
    EXPECT_EQ(test::box_text(stage, stage.registration.captcha_text), stage.registration.check_number);
    hide_outer_page(stage, kRegisterPage);
    stage.server.channel_number = 12;  // channels of 10 and more are sent as 0
    select_outer_item(stage, kRegisterPage);
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return peer.received(PeerRole::game).size() >= 4; }));
    const auto& got = peer.received(PeerRole::game);
    EXPECT_EQ(got[1], PeerBytes(PeerMessage(2380, 16).u32(8, 4).u8(12, 1)));
    EXPECT_EQ(got[2], PeerBytes(PeerMessage(2380, 16).u32(8, 4).u8(12, 0)));
    EXPECT_EQ(got[3], PeerBytes(PeerMessage(2380, 16).u32(8, 0).u8(12, 1)));
}

TEST_F(PageHelpersTest, FeedbackKeysFocusAndClearTheirField) {
    select_outer_item(stage, kRegisterPage);
    struct Case {
        const char* key;
        std::optional<std::uint32_t> field;
        bool cleared;
    } cases[] = {
        {"KYN_REGISTER_FB_USER_EXISTS", 6, false},
        {"KYN_REGISTER_FB_PASS_MISMATCH", 8, true},
        {"KYN_REGISTER_FB_PASS_SIZE", 7, false},
        {"KYN_REGISTER_FB_PASS2_MISMATCH", 10, true},
        {"KYN_REGISTER_FB_PASS2_SIZE", 9, false},
        {"KYN_REGISTER_FB_MAIL_FORMAT", 11, false},
        {"KYN_REGISTER_FB_SA_MISMATCH", 13, true},
        {"KYN_REGISTER_FB_SA_SIZE", 12, false},
        {"KYN_REGISTER_FB_CAPTCHA_MISMATCH", 14, true},
        {"KYN_REGISTER_FB_ERROR_SERVER", std::nullopt, false},
    };
    for (const auto& c : cases) {
        ui::edit_manager_blur(stage.tree, stage.registration.edit_manager);
        for (std::uint32_t id : register_ids()) ui::edit_box_set_text(stage.tree, reg_node(id), "typed");
        stage.registration.field_focus = false;
        focus_register_field_for_key(stage, c.key);
        for (std::uint32_t id : register_ids()) {
            const bool chosen = c.field && id == *c.field;
            EXPECT_EQ(reg(id).focused, chosen) << c.key << " " << id;
            EXPECT_EQ(reg(id).text, chosen && c.cleared ? "" : "typed") << c.key << " " << id;
        }
        if (c.field && c.cleared) {
            EXPECT_TRUE(stage.tree.editing.characters.empty()) << c.key;
        }
        if (c.field && !c.cleared) {
            EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), "typed") << c.key;
        }
        EXPECT_EQ(stage.registration.field_focus, c.field.has_value()) << c.key;
    }
}

TEST_F(PageHelpersTest, EnterMovesThroughTheRegistrationFormThenSubmits) {
    test::install_lobby_keys(stage);
    select_outer_item(stage, kRegisterPage);
    ASSERT_TRUE(reg(6).focused);
    ui::PendingBackspaces pending;
    ui::on_edit_key_event(stage.tree.editing, pending, 30, "newuser");
    advance_account_form(stage, AccountForm::registration);
    EXPECT_EQ(reg(6).text, "newuser");
    EXPECT_TRUE(reg(7).focused);
    EXPECT_TRUE(stage.layers.text_input_request);
    EXPECT_EQ(register_status(), "");  // not submitted yet

    ui::edit_manager_focus(stage.tree, stage.registration.edit_manager, 14);
    ui::on_edit_key_event(stage.tree.editing, pending, 30, "12345");
    advance_account_form(stage, AccountForm::registration);
    EXPECT_EQ(reg(14).text, "12345");
    EXPECT_FALSE(reg(14).focused);
    EXPECT_TRUE(stage.layers.text_input_end);
    // Submitted: the form's check found the empty password and focused it.
    EXPECT_EQ(register_status(), "KYN_REGISTER_FB_PASS_SIZE");
    EXPECT_TRUE(reg(7).focused);
}

TEST_F(PageHelpersTest, EnterOnTheLoginPasswordLogsIn) {
    select_outer_item(stage, kLoginPage);
    ui::edit_manager_focus(stage.tree, stage.login.edit_manager, 8);
    ASSERT_TRUE(login(8).focused);
    advance_account_form(stage, AccountForm::login);
    EXPECT_TRUE(services.called(fmt::format("action {} 5 0x400000", *find_outer_page(stage, kLoginPage))));
    EXPECT_TRUE(stage.layers.text_input_end);
}

TEST_F(PageHelpersTest, TheLoginFormTakesThePendingUserId) {
    stage.login.pending_login = "UserA";
    select_outer_item(stage, kLoginPage);
    EXPECT_EQ(login(7).text, "usera");
    EXPECT_TRUE(login(8).focused);
    EXPECT_FALSE(login(7).focused);
    EXPECT_TRUE(stage.tree.editing.active);
    EXPECT_EQ(edit_box_shown_text(stage, AccountForm::login, 7, false), "usera");
    EXPECT_EQ(edit_box_shown_text(stage, AccountForm::login, 7, true), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
}

TEST_F(PageHelpersTest, TypingIntoTheLoginPageThroughTheTree) {
    select_outer_item(stage, kLoginPage);
    const std::size_t page = *find_outer_page(stage, kLoginPage);
    ASSERT_TRUE(login(7).focused);
    ui::PendingBackspaces pending;
    ui::on_edit_key_event(stage.tree.editing, pending, 30, "abcdefghijklmnop");  // 16 characters
    ui::handle_ui_input(stage.tree, page, true);
    // The login boxes hold 14 characters: the typing goes back to the box's text.
    EXPECT_EQ(login(7).text, "");
    EXPECT_TRUE(stage.tree.editing.characters.empty());
    ui::on_edit_key_event(stage.tree.editing, pending, 30, "player");
    ui::handle_ui_input(stage.tree, page, true);
    EXPECT_EQ(login(7).text, "player");

    // Tab order through the manager, then the password shows masked.
    ui::edit_manager_next_field(stage.tree, stage.login.edit_manager);
    ASSERT_TRUE(login(8).focused);
    ui::on_edit_key_event(stage.tree.editing, pending, 30, "pw1");
    ui::handle_ui_input(stage.tree, page, true);
    EXPECT_EQ(login(8).text, "pw1");
    EXPECT_EQ(login(8).shown_text, "***");

    ui::UiDrawList list;
    ui::draw_control_tree(stage.tree, page, list);
    std::vector<std::string> texts;
    for (const auto& cmd : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) texts.emplace_back(t->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), ui::mark_untranslated("player")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), ui::mark_untranslated("***")), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), ui::mark_untranslated("pw1")), texts.end());
}

TEST_F(PageHelpersTest, DeletionCountdownShowsTheCancelCaption) {
    const std::size_t wait = *find_outer_page(stage, kWaitPage);
    const std::size_t ok = *ui::find_child_by_id(stage.tree, wait, 5);
    show_wait_server_page(stage, 0);
    EXPECT_TRUE(services.calls.empty());

    // Cancelling a countdown under way stops it and forgets the character.
    stage.select.pending_delete = 42;
    stage.wait.kind = kDeleteCountdownKind;
    stage.wait.time_left = 4.0f;
    select_outer_item(stage, kKeyboardPage);
    show_wait_server_page(stage, 0x10000);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_FALSE(stage.select.pending_delete);
    EXPECT_EQ(stage.wait.kind, 0);
    EXPECT_FALSE(outer_page_visible(stage, kKeyboardPage));

    // Starting one keeps the character picked for deletion: the new countdown deletes it.
    stage.select.pending_delete = 43;
    select_outer_item(stage, kKeyboardPage);
    select_outer_item(stage, kWaitPage);
    select_outer_item(stage, kLoginPage);
    show_wait_server_page(stage, 0x8000);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"wait update"}));
    EXPECT_EQ(stage.select.pending_delete, 43u);
    EXPECT_FALSE(outer_page_visible(stage, kKeyboardPage));
    // The wait page opens again on top of the page that was.
    ASSERT_FALSE(stage.open_pages.empty());
    EXPECT_EQ(stage.open_pages.back().id, kWaitPage);
    EXPECT_EQ(stage.wait.text, "Deleting\r\nin a moment");
    EXPECT_EQ(stage.wait.kind, 101);
    EXPECT_FLOAT_EQ(stage.wait.time_left, 10.0f);
    EXPECT_EQ(caption(ok), "Cancel");
    EXPECT_TRUE(stage.tree.node(wait).visible);

    show_wait_server_ok(stage, "Please wait", 7, 3.0f);
    EXPECT_EQ(caption(ok), "OK");
}

TEST_F(PageHelpersTest, StateImagesStartHidden) {
    cfg("K_FOCUS", 1, 2, 3, 4);
    const auto images = add_state_images(stage, helper_root, "K", 77);
    for (std::size_t n : images) EXPECT_FALSE(stage.tree.node(n).visible);
    EXPECT_EQ(stage.tree.node(images[3]).numeric_id, 77u);
    EXPECT_EQ(stage.tree.node(images[3]).layout_flags, 0x60u);
    EXPECT_EQ(stage.tree.node(images[1]).numeric_id, 0u);
}

TEST_F(PageHelpersTest, PanelResetHidesAndClears) {
    OuterPanel& panel = stage.account.panels[2];
    for (int i = 0; i < 34; ++i) panel.images.push_back(plain(helper_root));
    for (auto& t : panel.text_boxes) {
        t = text_box(helper_root);
        ui::text_box_set_text(stage.tree, t, "row", 0xFFFFFFFF);
    }
    panel.counters[0] = 4;
    panel.counters[1] = 9;
    panel.selected = 2;
    reset_outer_panel(stage, 2);
    for (std::size_t n : panel.images) EXPECT_FALSE(stage.tree.node(n).visible);
    for (std::size_t t : panel.text_boxes) EXPECT_EQ(ui::text_box_text(stage.tree, t), "");
    EXPECT_EQ(panel.counters[0] + panel.counters[1], 0u);
    EXPECT_EQ(panel.selected, -1);
}

TEST_F(PageHelpersTest, PreviewFillsTheFormsByCount) {
    test::install_lobby_keys(stage);
    preview_type_login_field(stage, true, "secret");
    EXPECT_EQ(login(8).text, "secret");
    EXPECT_TRUE(login(8).focused);
    EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), "secret");
    EXPECT_EQ(stage.tree.editing.caret, 6u);

    stage.registration.check_number = "31337";
    RegisterFixture fx{"user", "pw1", "pin", "a@b.c", "blue", "11111"};
    struct Case {
        std::size_t count;
        std::map<std::uint32_t, std::string> texts;
        std::string status;
    } cases[] = {
        {0, {{6, ""}, {7, ""}, {9, ""}, {11, ""}, {13, ""}, {14, "31337"}}, "KYN_REGISTER_FB_USER_SIZE"},
        {2, {{6, "user"}, {7, "pw1"}, {8, "pw1"}, {9, ""}, {14, "31337"}}, "KYN_REGISTER_FB_PASS_SIZE"},
        {5, {{9, "pin"}, {10, "pin"}, {11, "a@b.c"}, {12, "blue"}, {13, "blue"}, {14, "31337"}}, "KYN_REGISTER_FB_PASS_SIZE"},
        {6, {{6, "user"}, {14, "11111"}}, "KYN_REGISTER_FB_PASS_SIZE"},
    };
    for (const auto& c : cases) {
        ui::text_box_clear(stage.tree, stage.registration.status_text);
        preview_submit_register_form(stage, fx, c.count);
        for (const auto& [id, text] : c.texts) EXPECT_EQ(reg(id).text, text) << c.count << " " << id;
        // Submitted: the form's check answers on the status line.
        EXPECT_EQ(register_status(), c.status) << c.count;
    }
    preview_type_register_field(stage, 5, "mail@x");
    EXPECT_EQ(reg(11).text, "mail@x");
    EXPECT_TRUE(reg(11).focused);
    EXPECT_FALSE(login(8).focused);
    preview_type_register_field(stage, 9, "nothing");  // beyond the form
    EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), "mail@x");
}

TEST_F(PageHelpersTest, NameBoxResetTakesTheFocus) {
    build_creation();
    ui::edit_box_set_text(stage.tree, stage.create.name_edit, "Old");
    ui::focus_edit_box(stage.tree, stage.create.name_edit);
    reset_name_edit_box(stage);
    EXPECT_EQ(box(1).text, "");
    EXPECT_TRUE(box(1).focused);
    EXPECT_TRUE(stage.tree.editing.characters.empty());
    EXPECT_TRUE(stage.tree.editing.active);
}

// -- Character pages -------------------------------------------------------------

TEST_F(PageHelpersTest, TheCharacterNameRule) {
    build_creation();
    const std::string too_long = name_too_long_text();
    const std::string too_short(name_too_short_text());
    std::string eleven_syllables;
    for (int i = 0; i < 11; ++i) eleven_syllables += "\xED\x95\x9C";
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // empty: accepted
        bool emptied;
    } cases[] = {
        {"empty", "", "Empty name", false},
        {"only spaces", "   ", too_short, false},
        {"two words", "ab cd", "Bad name", true},
        {"tab inside", "ab\tcd", "Bad name", true},
        {"forbidden punctuation", "abc!", "Bad name", true},
        {"U+0001 inside", "ab\x01" "cd", "Bad name", true},
        {"U+0085 inside", "ab\xC2\x85" "cd", "Bad name", true},
        {"one Hangul syllable", "\xED\x95\x9C", too_short, false},
        {"three Latin letters", "abc", too_short, false},
        {"eleven Hangul syllables", eleven_syllables, too_long, false},
        {"four Latin letters", "abcd", "", false},
        {"two Hangul syllables", "\xED\x95\x9C\xEA\xB8\x80", "", false},
        {"32 bytes", std::string(32, 'a'), "", false},
        {"33 bytes", std::string(33, 'a'), too_long, false},
    };
    for (const auto& c : cases) {
        choose(0, 0, 1);
        take_message();
        preview_enter_character_name(stage, c.text);
        const auto message = take_message();
        if (c.message.empty()) {
            EXPECT_FALSE(message) << c.name;
            EXPECT_FALSE(stage.create.running) << c.name;
            continue;
        }
        ASSERT_TRUE(message) << c.name;
        EXPECT_EQ(message->text, unspaced(c.message)) << c.name;
        EXPECT_EQ(message->kind, 2u) << c.name;
        EXPECT_EQ(message->action, c.text.empty() ? 0u : 13u) << c.name;
        EXPECT_EQ(box(1).text.empty(), c.emptied || c.text.empty()) << c.name;
        EXPECT_TRUE(stage.create.running) << c.name;
    }
    EXPECT_EQ(too_long, "The name is too long.\nNames hold 32 bytes: up to 16 Latin letters, or about 10 Thai / "
                        "Chinese / Korean ones.");
}

TEST_F(PageHelpersTest, NoClassShowsAnErrorAndKeepsThePageOpen) {
    build_creation();
    choose(0, 0, 1);
    stage.create.new_character.class_number = kNoClass;
    log::Capture cap(log::Level::info);
    preview_enter_character_name(stage, "Hero");
    const auto first = take_message();
    // A record the choice left incomplete sends nothing either.
    choose(0, 0, 1);
    stage.create.new_character.valid = false;
    preview_enter_character_name(stage, "Hero");
    const auto second = take_message();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text, unspaced("Pick a class"));
    EXPECT_EQ(second->text, unspaced("Pick a class"));
    EXPECT_TRUE(stage.create.running);
    EXPECT_FALSE(cap.contains("NET_MSG_CHA_NEW"));
}

TEST_F(PageHelpersTest, AValidNameSendsTheCreateRequest) {
    LoopbackPeer peer{kKey};
    connect(peer);
    net::NetSession& s = stage.net;
    build_creation();
    choose(1, 1, 9);
    stage.create.new_character.looks = {0x0101, 0x0202, 0x0303, 0x0404, 0x0505};
    stage.create.new_character.scale = 1.05f;
    preview_enter_character_name(stage, "  Heroine ");  // sent without the white space
    EXPECT_FALSE(take_message());
    EXPECT_FALSE(stage.create.running);
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return peer.received(PeerRole::game).size() >= 2; }));
    const PeerBytes& got = peer.received(PeerRole::game)[1];
    const PeerBytes want = PeerMessage(2143, 64)
                               .u32(8, 9)
                               .u16(12, 0x0101)
                               .u16(14, 0x0404)
                               .u16(16, 0x0202)
                               .u16(18, 0x0303)
                               .u16(20, 0x0505)
                               .f32(24, 1.05f)
                               .text(28, "Heroine");
    EXPECT_EQ(got, want);
}

TEST_F(PageHelpersTest, StepSwitchesCheckTheChoices) {
    build_creation();
    stage.create.running = true;
    stage.create.choice_step = false;
    stage.select.cha_remain = 3;
    const CharacterCreate& c = stage.create;
    set_select_page_buttons(stage);
    EXPECT_TRUE(stage.create.choice_step);
    // Page button 1 (10) goes on, page button 2 (7) shows the creations left.
    EXPECT_EQ(caption(c.game_start_button), "Next");
    EXPECT_EQ(caption(c.create_button), "Select(3)");
    EXPECT_TRUE(stage.tree.node(c.panel_a).visible);
    EXPECT_FALSE(stage.tree.node(c.panel_b).visible);

    struct Case {
        std::int32_t school, sex, class_number;
        const char* message;
    } cases[] = {{-1, 0, 0, "Pick a school"}, {3, 0, 0, "Pick a school"}, {0, 2, 0, "Pick a sex"},
                 {0, 1, 16, "Pick a class"},  {0, 1, -1, "Pick a class"}};
    for (const auto& c : cases) {
        take_message();
        stage.create.choice = {c.school, c.sex, c.class_number};
        set_character_page_buttons(stage);
        const auto message = take_message();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text, unspaced(c.message));
        EXPECT_EQ(message->action, 0u);
        EXPECT_TRUE(stage.create.choice_step);
    }
    stage.create.choice = {2, 1, 15};
    take_message();
    set_character_page_buttons(stage);
    EXPECT_FALSE(take_message());
    EXPECT_FALSE(stage.create.choice_step);
    EXPECT_EQ(caption(c.game_start_button), "Create");
    EXPECT_EQ(caption(c.create_button), "Back");
    EXPECT_FALSE(stage.tree.node(c.panel_a).visible);
    EXPECT_TRUE(stage.tree.node(c.panel_b).visible);
}

TEST_F(PageHelpersTest, ChoiceViewShowsOnlyAvailableClasses) {
    build_creation();
    const CharacterCreate& c = stage.create;
    const auto offered = [&] {
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < kCreationClassCount; ++i) {
            const ChoiceItem& e = c.classes[i];
            EXPECT_FALSE(stage.tree.node(e.on).visible) << i;
            EXPECT_FALSE(stage.tree.node(e.box).visible) << i;
            EXPECT_EQ(stage.tree.node(e.off).visible, stage.tree.node(e.focus).visible) << i;
            if (stage.tree.node(e.focus).visible) shown.push_back(i);
        }
        return shown;
    };
    stage.create.class_switches = {true, true, true};
    stage.create.extreme_m = 1;
    stage.create.extreme_w = 1;
    stage.create.choice.school = 1;
    reset_class_choice_view(stage);
    EXPECT_EQ(stage.create.choice.school, -1);
    EXPECT_EQ(offered(), (std::vector<std::size_t>{0, 1, 4, 8, 9, 10, 12, 14}));
    stage.create.class_switches = {false, false, false};
    stage.create.extreme_m = 0;
    stage.create.extreme_w = 5;
    reset_class_choice_view(stage);
    EXPECT_EQ(offered(), (std::vector<std::size_t>{0, 1, 8, 9}));
    const ChoiceItem& school = c.schools[0];
    EXPECT_FALSE(stage.tree.node(school.on).visible);
    EXPECT_TRUE(stage.tree.node(school.off).visible);
    EXPECT_TRUE(stage.tree.node(school.focus).visible);
}

TEST_F(PageHelpersTest, ClassDescription) {
    build_creation();
    show_class_description(stage, 3);
    for (std::size_t i = 0; i < kCreationClassCount; ++i)
        EXPECT_EQ(stage.tree.node(stage.create.class_pictures[i]).visible, i == 3) << i;
    EXPECT_EQ(ui::text_box_text(stage.tree, stage.create.class_name_text), "N4");
    EXPECT_EQ(ui::text_box_text(stage.tree, stage.create.class_info_text), "Fourth description");
    show_class_description(stage, 16);
    EXPECT_FALSE(stage.tree.node(stage.create.class_pictures[3]).visible);
    EXPECT_EQ(ui::text_box_text(stage.tree, stage.create.class_name_text), "");
}

TEST_F(PageHelpersTest, StartingTheCreation) {
    build_creation();
    add_text("OUTER_LOBBY_TITLE_TEXT", {"Servers", "Login", "", "", "Characters", "Create title"});
    select_outer_item(stage, kSelectPage);
    stage.select.cha_remain = 2;
    stage.create.new_character.class_number = 3;
    stage.create.new_character.scale = 1.1f;
    stage.create.new_character.valid = true;
    ui::focus_edit_box(stage.tree, stage.create.name_edit);
    ui::edit_state_set_text(stage.tree.editing, "half");
    stage.tree.editing.composition = "x";
    stage.create.running = true;
    start_character_creation(stage);
    EXPECT_EQ(box(1).text, "");
    EXPECT_TRUE(stage.tree.editing.characters.empty());
    EXPECT_TRUE(stage.tree.editing.composition.empty());
    EXPECT_EQ(stage.create.new_character.class_number, 16u);
    EXPECT_EQ(stage.create.new_character.looks, (std::array<std::uint16_t, 5>{0, 0, 0x4658, 0, 0}));
    EXPECT_FLOAT_EQ(stage.create.new_character.scale, 1.0f);
    EXPECT_FALSE(stage.create.new_character.valid);
    EXPECT_TRUE(stage.create.running);
    EXPECT_TRUE(stage.create.choice_step);
    EXPECT_TRUE(stage.tree.node(stage.create.panel_a).visible);
    EXPECT_FALSE(stage.tree.node(stage.create.panel_b).visible);
    EXPECT_EQ(caption(stage.create.create_button), "Select(2)");
    EXPECT_EQ(caption(stage.create.game_start_button), "Next");
    EXPECT_TRUE(services.called("preview reset"));
    EXPECT_TRUE(stage.tree.node(*find_outer_page(stage, kCreatePage)).visible);
    for (std::uint32_t id : {kCreatePage, kCreateInfoPage, kRotatePage}) EXPECT_TRUE(outer_page_visible(stage, id)) << id;
    EXPECT_FALSE(outer_page_visible(stage, kSelectPage));
    EXPECT_EQ(test::box_text(stage, stage.backdrop.title_text), "< Create title >");
    EXPECT_EQ(stage.select.panel_character, UINT64_MAX);
}

// -- Touch creation ----------------------------------------------------------------

TEST(CreationColours, ByClassAndIndex) {
    struct Case {
        std::int64_t class_number;
        std::uint32_t index;
        std::uint16_t colour;
    } cases[] = {{3, 0, 0x7646}, {0, 0, 0x598B}, {1, 0, 0x77FF}, {6, 1, 0x4658}, {2, 7, 0x7FFF},
                 {5, 0, 0x4658}, {0, 8, 0x0000}, {9, 19, 0x515F}, {9, 40, 0x515F}, {-1, 0, 0x4658}, {200, 2, 0x7B0F}};
    for (const auto& c : cases) EXPECT_EQ(creation_colour(c.class_number, c.index), c.colour) << c.class_number << "/" << c.index;
}

TEST_F(PageHelpersTest, TouchTapsChangeTheNewCharacter) {
    build_creation();
    TouchCreateLayout layout;
    layout.zoom_in = ui::UiRect::from_xywh(0, 0, 10, 10);
    layout.zoom_out = ui::UiRect::from_xywh(20, 0, 10, 10);
    layout.colour_next = ui::UiRect::from_xywh(40, 0, 10, 10);
    layout.colour_previous = ui::UiRect::from_xywh(60, 0, 10, 10);
    layout.fourth_next = ui::UiRect::from_xywh(80, 0, 10, 10);
    layout.fourth_previous = ui::UiRect::from_xywh(100, 0, 10, 10);
    layout.second_next = ui::UiRect::from_xywh(120, 0, 10, 10);
    layout.name_field = ui::UiRect::from_xywh(140, 0, 10, 10);
    layout.back = ui::UiRect{200, 200, 0, 50, 0, 50};  // width 0: absent
    stage.create.fourth_choices = {0, 3};
    stage.create.second_choices = {0, 2};
    NewCharacter& r = stage.create.new_character;
    r.class_number = 1;  // the steppers count the styles of the look's class

    stage.create.size_setting = 1.11f;
    handle_mobile_create_tap(stage, layout, 10, 10);  // edges count
    EXPECT_FLOAT_EQ(r.scale, 1.12f);
    EXPECT_FLOAT_EQ(stage.create.size_setting, 1.12f);
    stage.create.size_setting = 0.89f;
    handle_mobile_create_tap(stage, layout, 25, 5);
    EXPECT_FLOAT_EQ(r.scale, 0.88f);

    // From no colour picked, either stepper picks the first entry.
    for (const float x : {45.0f, 65.0f}) {
        stage.create.style_colour_index = -1;
        r.looks[2] = 0;
        handle_mobile_create_tap(stage, layout, x, 5);
        EXPECT_EQ(stage.create.style_colour_index, 0) << x;
        EXPECT_EQ(r.looks[2], 0x77FF) << x;
    }
    stage.create.style_colour_index = 19;
    handle_mobile_create_tap(stage, layout, 45, 5);
    EXPECT_EQ(stage.create.style_colour_index, 19);
    EXPECT_EQ(r.looks[2], 0x515F);
    stage.create.style_colour_index = 0;
    handle_mobile_create_tap(stage, layout, 65, 5);
    EXPECT_EQ(stage.create.style_colour_index, 0);
    EXPECT_EQ(r.looks[2], 0x77FF);

    std::vector<std::uint16_t> fourth;
    for (int i = 0; i < 3; ++i) {
        handle_mobile_create_tap(stage, layout, 85, 5);
        fourth.push_back(r.looks[3]);
    }
    EXPECT_EQ(fourth, (std::vector<std::uint16_t>{1, 2, 0}));
    handle_mobile_create_tap(stage, layout, 105, 5);
    EXPECT_EQ(r.looks[3], 2);

    handle_mobile_create_tap(stage, layout, 125, 5);
    EXPECT_EQ(r.looks[1], 1);
    EXPECT_EQ(r.looks[2], 0x598B);  // list 1, entry 1

    r.class_number = 0;  // no choices: stays 0
    r.looks[3] = 0;
    handle_mobile_create_tap(stage, layout, 85, 5);
    EXPECT_EQ(r.looks[3], 0);
    handle_mobile_create_tap(stage, layout, 105, 5);
    EXPECT_EQ(r.looks[3], 0);

    const NewCharacter before = r;
    handle_mobile_create_tap(stage, layout, 500, 500);
    handle_mobile_create_tap(stage, layout, 200, 210);
    EXPECT_EQ(r.looks, before.looks);
    EXPECT_FALSE(stage.layers.text_input_request);

    handle_mobile_create_tap(stage, layout, 145, 5);
    EXPECT_TRUE(box(1).focused);
    EXPECT_TRUE(stage.layers.text_input_request);
}

}  // namespace page_helpers_test
}  // namespace vanto::lobby
