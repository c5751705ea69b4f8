#include "lobby/page_helpers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "data/game_text.hpp"
#include "lobby/outer_stage.hpp"
#include "net/crypto.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "ui/dispatch.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {
namespace page_helpers_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerMessage;
using test::PeerRole;

constexpr std::string_view kKey = "TestSessionKey16";

// The outer screens' side as the page code would give it, recording the calls.
struct FakeServices : OuterServices {
    data::GameTextTable texts;
    net::NetSession net;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    std::vector<std::string> calls;
    struct Message {
        std::string text;
        std::uint32_t kind, action;
    };
    std::vector<Message> messages;

    std::string game_text(OuterStage&, std::string_view key, std::size_t index) override {
        return data::get_game_text(texts, key, index);
    }
    std::string multiline_text(OuterStage&, std::string_view key) override {
        return data::get_multiline_text(texts, key);
    }
    std::optional<std::size_t> page_root(OuterStage& stage, std::uint32_t id) override {
        for (const auto& p : stage.pages)
            if (p.id == id) return p.root;
        return std::nullopt;
    }
    void hide_outer_page(OuterStage& stage, std::uint32_t id) override {
        calls.push_back("hide " + std::to_string(id));
        const auto root = page_root(stage, id);
        if (!root || !stage.tree.node(*root).visible) return;
        stage.tree.node(*root).visible = false;
        if (id == kPageRegister && stage.forms.register_manager) {
            ui::edit_manager_blur(stage.tree, *stage.forms.register_manager);
            net::send_register_init(net, 0, stage.forms.channel);
        }
        if (id == kPageLogin && stage.forms.login_manager) ui::edit_manager_blur(stage.tree, *stage.forms.login_manager);
        std::erase_if(stage.open_pages, [&](const OuterPage& p) { return p.id == id; });
    }
    void select_outer_item(OuterStage& stage, std::uint32_t id) override {
        calls.push_back("select " + std::to_string(id));
        const auto root = page_root(stage, id);
        if (!root) return;
        open_outer_page(stage, *root);
        std::erase_if(stage.open_pages, [&](const OuterPage& p) { return p.id == id; });
        stage.open_pages.push_back({id, *root});
    }
    void set_outer_title_text(OuterStage&, std::uint32_t n) override { calls.push_back("title " + std::to_string(n)); }
    void show_outer_message_box(OuterStage&, std::string_view text, std::uint32_t kind, std::uint32_t action) override {
        messages.push_back({std::string(text), kind, action});
    }
    void update_wait_server_page(OuterStage&) override { calls.push_back("wait update"); }
    void reset_pending_deletion(OuterStage&, bool both) override {
        calls.push_back(both ? "reset deletion both" : "reset deletion");
    }
    void reset_character_preview(OuterStage&) override { calls.push_back("preview reset"); }
    void add_line_box_pieces(OuterStage&, std::size_t, std::string_view suffix, std::string_view set) override {
        calls.push_back(fmt::format("line box {} {}", suffix, set));
    }
    void run_outer_control_action(OuterStage&, std::size_t root, std::uint32_t id, std::uint32_t flags) override {
        calls.push_back(fmt::format("action {} {} {:#x}", root, id, flags));
    }
    void submit_register_page(OuterStage&) override { calls.push_back("submit register"); }
    net::NetSession& session(OuterStage&) override { return net; }
    std::chrono::system_clock::time_point wall_time(OuterStage&) override { return now; }

    bool called(std::string_view what) const { return std::find(calls.begin(), calls.end(), what) != calls.end(); }
};

class PageHelpersTest : public ::testing::Test {
protected:
    PageHelpersTest() {
        ui::UiTree& tree = stage.tree;
        tree.fonts = std::make_shared<ui::FontCell>(ui::FontSystem{});
        style = ui::game_text_style(tree, 9);
        cfg("BOX", 10, 10, 200, 20);
        cfg("CARET", 0, 2, 2, 12, "caret.png");
        cfg("PLAIN", 0, 0, 10, 10);
        stage.services = &services;
        services.net = net::make_session({.offline = true});
        add_text("KYN_REGISTER_WINDOW", {"", "", "", "", "", "", "", "", "", "", "Show", "Hide"});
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
        add_text("CHARACTER_CREATE_PAGE_BUTTON_TEXT", {"Next", "Back"});
        add_text("CHARACTER_CREATE_PAGE_BUTTON", {"Create0", "Create"});
        add_text("SELECT_CHARACTER_PAGE_BUTTON", {"Select"});
    }

    void cfg(const std::string& id, float x, float y, float w, float h, std::string texture = {}) {
        ui::ControlCfg c;
        c.rect = ui::UiRect::from_xywh(x, y, w, h);
        c.texture = std::move(texture);
        stage.tree.config[id] = c;
    }
    void add_text(const std::string& key, std::vector<std::string> values) { services.texts.entries[key] = std::move(values); }

    std::size_t page(std::uint32_t id, bool visible = false) {
        const std::size_t root = stage.tree.append(ui::GroupControl{});
        stage.tree.node(root).numeric_id = id;
        stage.tree.node(root).visible = visible;
        stage.pages.push_back({id, root});
        return root;
    }
    std::size_t plain(std::size_t parent) { return ui::add_control(stage.tree, parent, "PLAIN", ui::ALIGN_TOP, 0); }
    std::size_t text_box(std::size_t parent) {
        const std::size_t t = ui::new_text_box_node(stage.tree);
        ui::configure_control(stage.tree, t, parent, "BOX", ui::ALIGN_TOP, 0);
        ui::text_box_set_style(stage.tree, t, style);
        stage.tree.node(parent).children.push_back(t);
        return t;
    }
    // A button with a caption text box.
    std::size_t button(std::size_t parent, std::uint32_t numeric_id) {
        const std::size_t b = ui::new_button_node(stage.tree);
        ui::configure_control(stage.tree, b, parent, "PLAIN", ui::ALIGN_TOP, numeric_id);
        stage.tree.node(parent).children.push_back(b);
        ui::button_payload(stage.tree, b).caption = text_box(b);
        return b;
    }
    std::string caption(std::size_t b) {
        return ui::text_box_text(stage.tree, *ui::button_payload(stage.tree, b).caption);
    }
    std::size_t manager(std::size_t parent, std::initializer_list<std::uint32_t> ids, std::uint32_t numeric_id = 0) {
        const std::size_t m = stage.tree.append(ui::EditManager{});
        ui::configure_control(stage.tree, m, parent, "BOX", ui::ALIGN_TOP, numeric_id);
        stage.tree.node(parent).children.push_back(m);
        for (std::uint32_t id : ids) boxes[id] = ui::add_edit_box(stage.tree, m, id, "BOX", "CARET", style, 256);
        return m;
    }
    ui::EditBox& box(std::uint32_t id) { return ui::edit_box_payload(stage.tree, boxes.at(id)); }

    void build_login() {
        login_root = page(kPageLogin);
        stage.forms.login_manager = manager(login_root, {7, 8}, 10);
    }
    void build_register() {
        register_root = page(kPageRegister);
        stage.forms.register_manager = manager(register_root, {6, 7, 8, 9, 10, 11, 12, 13, 14});
        for (auto& t : stage.forms.register_toggles) t = button(register_root, 30);
        stage.forms.check_number_text = text_box(register_root);
        stage.forms.register_message = text_box(register_root);
    }
    // The creation pages and their controls.
    void build_creation() {
        const std::size_t create = page(kPageCreate);
        page(kPageCreateInfo);
        page(kPageCreateTurn);
        page(kPageCharacterSelect, true);
        OuterForms& f = stage.forms;
        f.choice_buttons = plain(create);
        f.name_buttons = plain(create);
        f.page_button1 = button(create, 1);
        f.page_button2 = button(create, 2);
        f.choice_frame = plain(create);
        for (auto& g : f.school_groups) g = {plain(create), plain(create), plain(create), plain(create)};
        for (auto& g : f.sex_groups) g = {plain(create), plain(create), plain(create), plain(create)};
        for (auto& g : f.class_entries) g = {plain(create), plain(create), plain(create), plain(create)};
        for (auto& p : f.class_pictures) p = plain(create);
        f.class_name_text = text_box(create);
        f.class_description_text = text_box(create);
        const std::size_t m = manager(create, {1});
        (void)m;
        f.name_edit = boxes.at(1);
    }
    void choose(std::int32_t school, std::int32_t sex, std::int32_t class_number) {
        stage.forms.creation_running = true;
        stage.forms.choice_step = false;
        stage.forms.school = school;
        stage.forms.sex = sex;
        stage.forms.class_number = class_number;
        stage.forms.new_character.class_number = static_cast<std::uint64_t>(class_number);
    }

    OuterStage stage;
    FakeServices services;
    std::size_t style = 0;
    std::size_t login_root = 0, register_root = 0;
    std::map<std::uint32_t, std::size_t> boxes;
};

// -- Registration ----------------------------------------------------------------

TEST(CheckNumber, AlwaysFiveDigitsAndFixedBefore1970) {
    constexpr std::int64_t k1970 = 0x19DB1DED53E8000;
    EXPECT_EQ(check_number_from_ticks(k1970 - 1), 32655u);
    EXPECT_EQ(check_number_from_ticks(0), 32655u);
    EXPECT_EQ(check_number_from_ticks(-5), 32655u);
    EXPECT_EQ(check_number_from_ticks(k1970), 10049u);
    EXPECT_EQ(check_number_from_ticks(k1970 + 10'000'000 + 5), 12220u);
    EXPECT_EQ(check_number_from_ticks(k1970 + 1'700'000'000LL * 10'000'000 + 1'234'567), 24786u);
    std::uint32_t low = 99999, high = 0;
    for (std::int64_t t = k1970; t < k1970 + 4'000'000'000LL; t += 39'916'801) {
        const std::uint32_t n = check_number_from_ticks(t);
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_GE(low, 10001u);
    EXPECT_LE(high, 42000u);
    EXPECT_LT(low, 11000u);
    EXPECT_GT(high, 41000u);
    using namespace std::chrono;
    EXPECT_EQ(make_check_number(system_clock::time_point(seconds(-86400))), 32655u);
    EXPECT_EQ(make_check_number(system_clock::time_point(seconds(1'700'000'000)) + microseconds(123'456) +
                                nanoseconds(700)),
              check_number_from_ticks(k1970 + 1'700'000'000LL * 10'000'000 + 1'234'567));
}

TEST_F(PageHelpersTest, OpeningRegistrationResetsTheFormAndShowsANewCheckNumber) {
    build_register();
    for (auto& [id, node] : boxes) ui::edit_box_set_text(stage.tree, node, "old");
    stage.forms.register_show.fill(true);
    stage.forms.pending_register_text = "x";
    ui::text_box_set_text(stage.tree, *stage.forms.register_message, "error", 0xFFFFFFFF);
    services.select_outer_item(stage, kPageRegister);

    EXPECT_TRUE(stage.tree.node(register_root).visible);
    for (auto& [id, node] : boxes) EXPECT_EQ(box(id).text, "") << id;
    for (std::uint32_t id : {7u, 8u, 9u, 10u, 12u, 13u}) EXPECT_TRUE(box(id).password) << id;
    EXPECT_FALSE(box(6).password);
    EXPECT_TRUE(box(6).focused);
    EXPECT_EQ(caption(*stage.forms.register_toggles[0]), "Show");
    EXPECT_TRUE(stage.forms.pending_register_text.empty());
    EXPECT_EQ(ui::text_box_text(stage.tree, *stage.forms.register_message), "");

    const std::string expected = std::to_string(make_check_number(services.now));
    EXPECT_EQ(stage.forms.check_number, expected);
    EXPECT_EQ(ui::text_box_text(stage.tree, *stage.forms.check_number_text), expected);
    EXPECT_EQ(ui::text_box_of(stage.tree, *stage.forms.check_number_text).paragraphs.at(0).colour, 0xFFFF4500u);
}

TEST_F(PageHelpersTest, OpeningRegistrationSendsTheRegisterInit) {
    LoopbackPeer peer{kKey};
    net::SessionOptions o;
    o.host = "127.0.0.1";
    o.port = peer.port(PeerRole::login);
    o.session_key = net::parse_session_key(kKey);
    test::ManualClock clock;
    o.now = clock.fn();
    services.net = net::make_session(std::move(o));
    net::NetSession& s = services.net;
    ASSERT_TRUE(net::connect_login_server(s));
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return s.hello_done && peer.received(PeerRole::login).size() >= 2; }));
    peer.send(PeerRole::login, LoopbackPeer::server_entry(0, 0, "127.0.0.1", peer.port(PeerRole::game), 1, 100, 0));
    peer.send(PeerRole::login, LoopbackPeer::server_list_end());
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return s.list_complete; }));
    ASSERT_TRUE(net::connect_game_server(s, 0, 0));
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return s.hello_done; }));

    build_register();
    stage.forms.channel = 4;
    services.select_outer_item(stage, kPageRegister);
    services.hide_outer_page(stage, kPageRegister);
    stage.forms.channel = 12;  // channels of 10 and more are sent as 0
    services.select_outer_item(stage, kPageRegister);
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return peer.received(PeerRole::game).size() >= 4; }));
    const auto& got = peer.received(PeerRole::game);
    EXPECT_EQ(got[1], PeerBytes(PeerMessage(2380, 16).u32(8, 4).u8(12, 1)));
    EXPECT_EQ(got[2], PeerBytes(PeerMessage(2380, 16).u32(8, 4).u8(12, 0)));
    EXPECT_EQ(got[3], PeerBytes(PeerMessage(2380, 16).u32(8, 0).u8(12, 1)));
}

TEST_F(PageHelpersTest, FeedbackKeysFocusAndClearTheirField) {
    build_register();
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
        ui::edit_manager_blur(stage.tree, *stage.forms.register_manager);
        for (auto& [id, node] : boxes) ui::edit_box_set_text(stage.tree, node, "typed");
        stage.forms.field_focus = false;
        focus_register_field_for_key(stage, c.key);
        for (auto& [id, node] : boxes) {
            const bool chosen = c.field && id == *c.field;
            EXPECT_EQ(box(id).focused, chosen) << c.key << " " << id;
            EXPECT_EQ(box(id).text, chosen && c.cleared ? "" : "typed") << c.key << " " << id;
        }
        if (c.field && c.cleared) EXPECT_TRUE(stage.tree.editing.characters.empty()) << c.key;
        if (c.field && !c.cleared) EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), "typed") << c.key;
        EXPECT_EQ(stage.forms.field_focus, c.field.has_value()) << c.key;
    }
}

TEST_F(PageHelpersTest, SecretTogglesShowOrMaskTheirField) {
    build_register();
    stage.forms.register_show[4] = true;
    apply_register_secret_toggle(stage, 4);
    EXPECT_FALSE(box(12).password);
    EXPECT_TRUE(box(12).focused);
    EXPECT_EQ(caption(*stage.forms.register_toggles[4]), "Hide");
    stage.forms.register_show[4] = false;
    apply_register_secret_toggle(stage, 4);
    EXPECT_TRUE(box(12).password);
    EXPECT_EQ(caption(*stage.forms.register_toggles[4]), "Show");
}

TEST_F(PageHelpersTest, EnterMovesThroughTheRegistrationFormThenSubmits) {
    build_register();
    services.select_outer_item(stage, kPageRegister);
    ui::PendingBackspaces pending;
    ui::on_edit_key_event(stage.tree.editing, pending, 30, "newuser");
    advance_account_form(stage, AccountForm::registration);
    EXPECT_EQ(box(6).text, "newuser");
    EXPECT_TRUE(box(7).focused);
    EXPECT_TRUE(stage.forms.text_input_request);
    EXPECT_FALSE(services.called("submit register"));

    ui::edit_manager_focus(stage.tree, *stage.forms.register_manager, 14);
    ui::on_edit_key_event(stage.tree.editing, pending, 30, "12345");
    advance_account_form(stage, AccountForm::registration);
    EXPECT_EQ(box(14).text, "12345");
    EXPECT_FALSE(box(14).focused);
    EXPECT_TRUE(stage.forms.text_input_end);
    EXPECT_TRUE(services.called("submit register"));
}

TEST_F(PageHelpersTest, EnterOnTheLoginPasswordLogsIn) {
    build_login();
    services.select_outer_item(stage, kPageLogin);
    ui::edit_manager_focus(stage.tree, *stage.forms.login_manager, 8);
    advance_account_form(stage, AccountForm::login);
    EXPECT_TRUE(services.called(fmt::format("action {} 5 0x400000", login_root)));
    EXPECT_TRUE(stage.forms.text_input_end);
}

TEST_F(PageHelpersTest, LoginResetFillsThePendingOrSavedUserId) {
    build_login();
    stage.forms.pending_login = "UserA";
    services.select_outer_item(stage, kPageLogin);
    EXPECT_EQ(box(7).text, "usera");
    EXPECT_TRUE(box(8).focused);
    EXPECT_FALSE(box(7).focused);
    EXPECT_TRUE(stage.forms.pending_login.empty());

    stage.forms.saved_user_id = "Saved";
    stage.forms.save_id = false;
    reset_login_form(stage);
    EXPECT_EQ(box(7).text, "");
    EXPECT_TRUE(box(7).focused);
    stage.forms.save_id = true;
    reset_login_form(stage);
    EXPECT_EQ(box(7).text, "Saved");
    EXPECT_TRUE(box(8).focused);
    EXPECT_EQ(edit_box_shown_text(stage, AccountForm::login, 7, false), "Saved");
}

TEST_F(PageHelpersTest, ReturningToServerSelect) {
    page(kPageServerSelect);
    const std::size_t notice = page(kPageNotice);
    page(kPageSoftKeyboard, true);
    page(kPageCharacterSelect, true);
    build_login();
    stage.tree.node(login_root).visible = true;
    stage.forms.server_list = text_box(notice);
    ui::text_box_set_text(stage.tree, *stage.forms.server_list, "old list", 0xFFFFFFFF);
    stage.forms.pending_selection = 3;

    return_to_server_select(stage, kPageCharacterSelect);
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "hide 7"), 2);
    EXPECT_FALSE(services.called("hide 6"));
    EXPECT_TRUE(services.called("hide 23"));
    EXPECT_TRUE(services.called("select 1"));
    EXPECT_TRUE(services.called("title 1"));
    // The notice line is put on the stack without being opened; page 4 does not exist.
    ASSERT_TRUE(std::any_of(stage.open_pages.begin(), stage.open_pages.end(),
                            [](const OuterPage& p) { return p.id == kPageNotice; }));
    EXPECT_FALSE(stage.tree.node(notice).visible);
    EXPECT_EQ(stage.open_pages.back().id, kPageServerSelect);
    EXPECT_EQ(ui::text_box_text(stage.tree, *stage.forms.server_list), "");
    EXPECT_EQ(stage.forms.pending_selection, -1);

    services.calls.clear();
    return_to_server_select(stage, kPageLogin);
    EXPECT_TRUE(services.called("hide 6"));
    EXPECT_TRUE(services.called("hide 5"));
    EXPECT_FALSE(stage.tree.node(login_root).visible);
    // Already on the stack: now it is opened.
    EXPECT_TRUE(stage.tree.node(notice).visible);
}

TEST_F(PageHelpersTest, DeletionCountdownShowsTheCancelCaption) {
    const std::size_t wait = page(kPageWaitServer);
    const std::size_t ok = button(wait, 5);
    show_wait_server_page(stage, 0);
    EXPECT_TRUE(services.calls.empty());

    show_wait_server_page(stage, 0x10000);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"hide 6", "reset deletion both"}));

    services.calls.clear();
    show_wait_server_page(stage, 0x8000);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"hide 6", "reset deletion", "hide 16", "select 16", "wait update"}));
    EXPECT_EQ(stage.forms.wait_message, "Deleting\r\nin a moment");
    EXPECT_EQ(stage.forms.wait_action, 101);
    EXPECT_FLOAT_EQ(stage.forms.wait_time_left, 10.0f);
    EXPECT_EQ(caption(ok), "Cancel");
    EXPECT_TRUE(stage.tree.node(wait).visible);

    show_wait_server_ok(stage, "Please wait", 7, 3.0f);
    EXPECT_EQ(caption(ok), "OK");
}

TEST_F(PageHelpersTest, StateImagesAndLineBoxes) {
    const std::size_t parent = page(40, true);
    cfg("K_FOCUS", 1, 2, 3, 4);
    const auto images = add_state_images(stage, parent, "K", 77);
    for (std::size_t n : images) EXPECT_FALSE(stage.tree.node(n).visible);
    EXPECT_EQ(stage.tree.node(images[3]).numeric_id, 77u);
    EXPECT_EQ(stage.tree.node(images[3]).layout_flags, 0x60u);
    EXPECT_EQ(stage.tree.node(images[1]).numeric_id, 0u);
    const std::size_t group = add_outer_line_box(stage, parent, "set", true);
    EXPECT_EQ(stage.tree.node(parent).children.back(), group);
    EXPECT_TRUE(services.called("line box OUTER_FAT set"));
}

TEST_F(PageHelpersTest, OpeningTheSoftKeyboardFollowsCapsLock) {
    const std::size_t keyboard = page(kPageSoftKeyboard);
    stage.forms.keyboard_upper = plain(keyboard);
    stage.forms.keyboard_lower = plain(keyboard);
    cfg("LED", 0, 0, 5, 5);
    cfg("LED_F", 0, 0, 5, 5);
    stage.forms.caps_lock_button = ui::add_button_control(stage.tree, keyboard, "LED", "LED_F", 5, 4);
    for (bool caps : {true, false}) {
        stage.forms.caps_lock = caps;
        open_outer_page(stage, keyboard);
        EXPECT_TRUE(stage.tree.node(keyboard).visible);
        EXPECT_EQ(stage.forms.caps_lock_shown, caps);
        EXPECT_EQ(stage.tree.node(*stage.forms.keyboard_upper).visible, caps);
        EXPECT_EQ(stage.tree.node(*stage.forms.keyboard_lower).visible, !caps);
        EXPECT_EQ(ui::button_payload(stage.tree, *stage.forms.caps_lock_button).state, caps);
    }
}

TEST_F(PageHelpersTest, PanelResetHidesAndClears) {
    const std::size_t root = page(30, true);
    OuterPanel& panel = stage.forms.panels[2];
    for (int i = 0; i < 34; ++i) panel.images.push_back(plain(root));
    for (auto& t : panel.text_boxes) {
        t = text_box(root);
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
    build_login();
    preview_type_login_field(stage, true, "secret");
    EXPECT_EQ(box(8).text, "secret");
    EXPECT_TRUE(box(8).focused);
    EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), "secret");
    EXPECT_EQ(stage.tree.editing.caret, 6u);

    build_register();
    stage.forms.check_number = "31337";
    RegisterFixture fx{"user", "pw1", "pin", "a@b.c", "blue", "11111"};
    struct Case {
        std::size_t count;
        std::map<std::uint32_t, std::string> texts;
    } cases[] = {
        {0, {{6, ""}, {7, ""}, {9, ""}, {11, ""}, {13, ""}, {14, "31337"}}},
        {2, {{6, "user"}, {7, "pw1"}, {8, "pw1"}, {9, ""}, {14, "31337"}}},
        {5, {{9, "pin"}, {10, "pin"}, {11, "a@b.c"}, {12, "blue"}, {13, "blue"}, {14, "31337"}}},
        {6, {{6, "user"}, {14, "11111"}}},
    };
    for (const auto& c : cases) {
        services.calls.clear();
        preview_submit_register_form(stage, fx, c.count);
        for (const auto& [id, text] : c.texts) EXPECT_EQ(box(id).text, text) << c.count << " " << id;
        EXPECT_TRUE(services.called("submit register"));
    }
    preview_type_register_field(stage, 5, "mail@x");
    EXPECT_EQ(box(11).text, "mail@x");
    EXPECT_TRUE(box(11).focused);
    preview_type_register_field(stage, 9, "nothing");  // beyond the form
    EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), "mail@x");
}

TEST_F(PageHelpersTest, NameBoxResetTakesTheFocus) {
    build_creation();
    ui::edit_box_set_text(stage.tree, *stage.forms.name_edit, "Old");
    ui::focus_edit_box(stage.tree, *stage.forms.name_edit);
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
        services.messages.clear();
        preview_enter_character_name(stage, c.text);
        if (c.message.empty()) {
            EXPECT_TRUE(services.messages.empty()) << c.name;
            EXPECT_FALSE(stage.forms.creation_running) << c.name;
            continue;
        }
        ASSERT_EQ(services.messages.size(), 1u) << c.name;
        EXPECT_EQ(services.messages[0].text, c.message) << c.name;
        EXPECT_EQ(services.messages[0].kind, 2u) << c.name;
        EXPECT_EQ(services.messages[0].action, c.text.empty() ? 0u : 13u) << c.name;
        EXPECT_EQ(box(1).text.empty(), c.emptied || c.text.empty()) << c.name;
        EXPECT_TRUE(stage.forms.creation_running) << c.name;
    }
    EXPECT_EQ(too_long, "The name is too long.\nNames hold 32 bytes: up to 16 Latin letters, or about 10 Thai / "
                        "Chinese / Korean ones.");
}

TEST_F(PageHelpersTest, NoClassShowsAnErrorAndKeepsThePageOpen) {
    build_creation();
    choose(0, 0, 1);
    stage.forms.new_character.class_number = kNoClass;
    log::Capture cap(log::Level::info);
    preview_enter_character_name(stage, "Hero");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Pick a class");
    EXPECT_TRUE(stage.forms.creation_running);
    EXPECT_FALSE(cap.contains("NET_MSG_CHA_NEW"));
}

TEST_F(PageHelpersTest, AValidNameSendsTheCreateRequest) {
    LoopbackPeer peer{kKey};
    net::SessionOptions o;
    o.host = "127.0.0.1";
    o.port = peer.port(PeerRole::login);
    o.session_key = net::parse_session_key(kKey);
    test::ManualClock clock;
    o.now = clock.fn();
    services.net = net::make_session(std::move(o));
    net::NetSession& s = services.net;
    ASSERT_TRUE(net::connect_login_server(s));
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return s.hello_done && peer.received(PeerRole::login).size() >= 2; }));
    peer.send(PeerRole::login, LoopbackPeer::server_entry(0, 0, "127.0.0.1", peer.port(PeerRole::game), 1, 100, 0));
    peer.send(PeerRole::login, LoopbackPeer::server_list_end());
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return s.list_complete; }));
    ASSERT_TRUE(net::connect_game_server(s, 0, 0));
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return s.hello_done; }));

    build_creation();
    choose(1, 1, 9);
    stage.forms.new_character.looks = {0x0101, 0x0202, 0x0303, 0x0404, 0x0505};
    stage.forms.new_character.scale = 1.05f;
    preview_enter_character_name(stage, "  Heroine ");  // sent without the white space
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(stage.forms.creation_running);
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
    stage.forms.creation_running = true;
    stage.forms.choice_step = false;
    stage.forms.remaining_characters = 3;
    set_select_page_buttons(stage);
    EXPECT_TRUE(stage.forms.choice_step);
    EXPECT_EQ(caption(*stage.forms.page_button1), "Back");
    EXPECT_EQ(caption(*stage.forms.page_button2), "Select(3)");
    EXPECT_TRUE(stage.tree.node(*stage.forms.choice_buttons).visible);
    EXPECT_FALSE(stage.tree.node(*stage.forms.name_buttons).visible);

    struct Case {
        std::int32_t school, sex, class_number;
        const char* message;
    } cases[] = {{-1, 0, 0, "Pick a school"}, {3, 0, 0, "Pick a school"}, {0, 2, 0, "Pick a sex"},
                 {0, 1, 16, "Pick a class"},  {0, 1, -1, "Pick a class"}};
    for (const auto& c : cases) {
        services.messages.clear();
        stage.forms.school = c.school;
        stage.forms.sex = c.sex;
        stage.forms.class_number = c.class_number;
        set_character_page_buttons(stage);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, c.message);
        EXPECT_EQ(services.messages[0].action, 0u);
        EXPECT_TRUE(stage.forms.choice_step);
    }
    stage.forms.school = 2;
    stage.forms.sex = 1;
    stage.forms.class_number = 15;
    services.messages.clear();
    set_character_page_buttons(stage);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(stage.forms.choice_step);
    EXPECT_EQ(caption(*stage.forms.page_button1), "Create");
    EXPECT_EQ(caption(*stage.forms.page_button2), "Next");
    EXPECT_FALSE(stage.tree.node(*stage.forms.choice_buttons).visible);
}

TEST_F(PageHelpersTest, ChoiceViewShowsOnlyAvailableClasses) {
    build_creation();
    stage.forms.class_switches = {true, true, true};
    stage.forms.special_allowance = {1, 1};
    stage.forms.school = 1;
    reset_class_choice_view(stage);
    EXPECT_EQ(stage.forms.school, -1);
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < kCreationClassCount; ++i) {
        const auto& e = stage.forms.class_entries[i];
        EXPECT_FALSE(stage.tree.node(e[1]).visible);
        EXPECT_EQ(stage.tree.node(e[0]).visible, stage.tree.node(e[3]).visible);
        if (stage.tree.node(e[0]).visible) shown.push_back(i);
    }
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 4, 8, 9, 10, 12, 14}));
    stage.forms.class_switches = {false, false, false};
    stage.forms.special_allowance = {0, 5};
    reset_class_choice_view(stage);
    shown.clear();
    for (std::size_t i = 0; i < kCreationClassCount; ++i)
        if (stage.tree.node(stage.forms.class_entries[i][0]).visible) shown.push_back(i);
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 8, 9}));
    const auto& school = stage.forms.school_groups[0];
    EXPECT_FALSE(stage.tree.node(school[0]).visible);
    EXPECT_TRUE(stage.tree.node(school[3]).visible);
}

TEST_F(PageHelpersTest, ClassDescription) {
    build_creation();
    show_class_description(stage, 3);
    for (std::size_t i = 0; i < kCreationClassCount; ++i)
        EXPECT_EQ(stage.tree.node(*stage.forms.class_pictures[i]).visible, i == 3) << i;
    EXPECT_EQ(ui::text_box_text(stage.tree, *stage.forms.class_name_text), "N4");
    EXPECT_EQ(ui::text_box_text(stage.tree, *stage.forms.class_description_text), "Fourth description");
    show_class_description(stage, 16);
    EXPECT_FALSE(stage.tree.node(*stage.forms.class_pictures[3]).visible);
    EXPECT_EQ(ui::text_box_text(stage.tree, *stage.forms.class_name_text), "");
}

TEST_F(PageHelpersTest, StartingTheCreation) {
    build_creation();
    stage.forms.remaining_characters = 2;
    stage.forms.new_character.class_number = 3;
    stage.forms.new_character.scale = 1.1f;
    stage.forms.special_allowance = {2, 0};
    ui::focus_edit_box(stage.tree, *stage.forms.name_edit);
    ui::edit_state_set_text(stage.tree.editing, "half");
    stage.tree.editing.composition = "x";
    stage.forms.creation_running = true;
    start_character_creation(stage);
    EXPECT_EQ(box(1).text, "");
    EXPECT_TRUE(stage.tree.editing.characters.empty());
    EXPECT_TRUE(stage.tree.editing.composition.empty());
    EXPECT_EQ(stage.forms.new_character.class_number, 16u);
    EXPECT_EQ(stage.forms.new_character.looks, (std::array<std::uint16_t, 5>{0, 0, 0x4658, 0, 0}));
    EXPECT_FLOAT_EQ(stage.forms.new_character.scale, 1.0f);
    EXPECT_EQ(stage.forms.special_flag, (std::array<bool, 2>{true, false}));
    EXPECT_TRUE(stage.forms.choice_step);
    EXPECT_EQ(caption(*stage.forms.page_button2), "Select(2)");
    EXPECT_TRUE(services.called("preview reset"));
    EXPECT_TRUE(services.called("select 8"));
    EXPECT_TRUE(services.called("select 10"));
    EXPECT_TRUE(services.called("title 8"));
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "hide 7"), 2);
    EXPECT_EQ(stage.forms.selected_character, UINT64_MAX);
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
    OuterForms& f = stage.forms;
    f.class_number = 1;
    f.fourth_choices = {0, 3};
    f.second_choices = {0, 2};
    NewCharacter& r = f.new_character;

    r.scale = 1.11f;
    handle_mobile_create_tap(stage, layout, 10, 10);  // edges count
    EXPECT_FLOAT_EQ(r.scale, 1.12f);
    EXPECT_FLOAT_EQ(f.zoom, 1.12f);
    r.scale = 0.89f;
    handle_mobile_create_tap(stage, layout, 25, 5);
    EXPECT_FLOAT_EQ(r.scale, 0.88f);

    f.colour_index = 19;
    handle_mobile_create_tap(stage, layout, 45, 5);
    EXPECT_EQ(f.colour_index, 19u);
    EXPECT_EQ(r.looks[2], 0x515F);
    f.colour_index = 0;
    handle_mobile_create_tap(stage, layout, 65, 5);
    EXPECT_EQ(f.colour_index, 0u);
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

    f.class_number = 0;  // no choices: stays 0
    r.looks[3] = 0;
    handle_mobile_create_tap(stage, layout, 85, 5);
    EXPECT_EQ(r.looks[3], 0);
    handle_mobile_create_tap(stage, layout, 105, 5);
    EXPECT_EQ(r.looks[3], 0);

    const NewCharacter before = r;
    handle_mobile_create_tap(stage, layout, 500, 500);
    handle_mobile_create_tap(stage, layout, 200, 210);
    EXPECT_EQ(r.looks, before.looks);
    EXPECT_FALSE(f.text_input_request);

    handle_mobile_create_tap(stage, layout, 145, 5);
    EXPECT_TRUE(box(1).focused);
    EXPECT_TRUE(f.text_input_request);
}

}  // namespace page_helpers_test
}  // namespace vanto::lobby
