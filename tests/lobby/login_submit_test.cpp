#include "lobby/login_submit.hpp"

#include <gtest/gtest.h>

#include "lobby/outer_controls.hpp"
#include "lobby/page_layers.hpp"
#include "lobby_keys.hpp"
#include "platform/log.hpp"

namespace vanto::lobby {
namespace login_submit_test {

using test::lobby_stage;
using test::shown_box;
using test::type_login;

constexpr std::uint32_t kHotkey = 0x400000;

void press_ok(OuterStage& stage) { submit_login_page(stage, stage.login.page, 5, kHotkey); }

struct Refusal {
    std::string_view user_id, password, key;
};

TEST(LoginSubmit, RefusesBadFieldsWithoutSending) {
    const Refusal cases[] = {
        {"a.b", "secret", "LOGIN_PAGE_ID_ERROR"},
        {"abc", "p@ss", "LOGIN_PAGE_PW_ERROR"},
        {"a.b", "p@ss", "LOGIN_PAGE_ID_ERROR"},  // the id is checked first
        {"", "secret", "LOGINSTAGE_5"},
        {"   ", "secret", "LOGINSTAGE_5"},  // spaces alone are no id
        {"abc", "", "LOGINSTAGE_5"},
        {"(abc)", "secret", "LOGIN_PAGE_ID_ERROR"},
    };
    for (const Refusal& c : cases) {
        auto stage = lobby_stage();
        show_login_page(*stage);
        type_login(*stage, c.user_id, c.password);
        log::Capture cap(log::Level::debug);
        press_ok(*stage);
        const auto box = shown_box(*stage);
        EXPECT_TRUE(box.visible) << c.user_id << " / " << c.password;
        EXPECT_EQ(box.text, c.key) << c.user_id << " / " << c.password;
        EXPECT_EQ(box.kind, 2u);
        EXPECT_EQ(box.action, 0u);
        EXPECT_FALSE(cap.contains("SndLogin")) << c.user_id;
        EXPECT_TRUE(stage->login.last_login_id.empty());
    }
}

TEST(LoginSubmit, AccentedIdIsSentAndThePasswordLeavesItsBox) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    type_login(*stage, "jösé", "geheim");
    log::Capture cap(log::Level::debug);
    press_ok(*stage);
    EXPECT_TRUE(cap.contains("[demo] SndLogin"));
    EXPECT_FALSE(cap.contains("geheim"));
    const auto box = shown_box(*stage);
    EXPECT_EQ(box.text, "LOGINSTAGE_6");
    EXPECT_EQ(box.kind, 3u);
    EXPECT_EQ(box.action, kActionCloseAndLeave);
    EXPECT_EQ(stage->message.leave_page, kLoginPage);
    EXPECT_EQ(stage->login.last_login_id, "jösé");
    EXPECT_EQ(edit_box_of(*stage, test::login_box(*stage, 7)).text, "jösé");
    EXPECT_EQ(edit_box_of(*stage, test::login_box(*stage, 8)).text, "");
    EXPECT_EQ(stage->tree.node(stage->login.page).input_flags & kHotkey, 0u);
}

TEST(LoginSubmit, UnusableVersionFileStopsTheLoginBeforeItIsSent) {
    for (std::size_t size : {0, 7}) {
        auto stage = lobby_stage();
        stage->login.version_file = std::vector<std::uint8_t>(size, 1);
        if (size == 0) stage->login.version_file.reset();
        show_login_page(*stage);
        type_login(*stage, "player", "secret");
        log::Capture cap(log::Level::debug);
        press_ok(*stage);
        EXPECT_FALSE(cap.contains("SndLogin")) << size;
        EXPECT_EQ(shown_box(*stage).text, "LOGIN_FAILED_VER_FILE");
        EXPECT_EQ(shown_box(*stage).action, kActionQuit);
    }
}

TEST(LoginSubmit, OnlyClicksAct) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    type_login(*stage, "a.b", "secret");
    submit_login_page(*stage, stage->login.page, 5, 0x40);  // hovered, not released
    EXPECT_FALSE(outer_message_box_visible(*stage));
    submit_login_page(*stage, stage->login.page, 5, 0x40 | 0x10);
    EXPECT_TRUE(outer_message_box_visible(*stage));
}

TEST(LoginSubmit, CancelReturnsToServerSelect) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    submit_login_page(*stage, stage->login.page, 6, kHotkey);
    EXPECT_EQ(test::top_page(*stage), kServerPage);
    EXPECT_FALSE(outer_page_visible(*stage, kLoginPage));
    EXPECT_FALSE(outer_page_visible(*stage, kKeyboardPage));
    EXPECT_TRUE(stage->login.reconnect);  // demo mode counts as connected
}

TEST(LoginSubmit, CancelWithoutAConnectionOnlyReturns) {
    auto stage = lobby_stage();
    net::SessionOptions o;
    o.host = "127.0.0.1";
    o.port = 1;
    stage->net = net::make_session(std::move(o));  // never connected
    show_login_page(*stage);
    submit_login_page(*stage, stage->login.page, 6, 0x40 | 0x10);
    EXPECT_EQ(test::top_page(*stage), kServerPage);
    EXPECT_FALSE(stage->login.reconnect);
}

TEST(LoginSubmit, SaveIdTogglesOnARelease) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    ASSERT_FALSE(stage->login.save_id);
    submit_login_page(*stage, stage->login.page, 11, 0x40 | 0x10);
    EXPECT_TRUE(stage->login.save_id);
    EXPECT_TRUE(button_of(*stage, stage->login.save_id_button).state);
    submit_login_page(*stage, stage->login.page, 11, kHotkey);  // the pointer must be on it
    EXPECT_TRUE(stage->login.save_id);
    submit_login_page(*stage, stage->login.page, 11, 0x40 | 0x20);
    EXPECT_FALSE(stage->login.save_id);
}

TEST(LoginSubmit, RegisterOpensTheRegistrationPage) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    submit_login_page(*stage, stage->login.page, 12, kHotkey);
    EXPECT_EQ(test::top_page(*stage), kRegisterPage);
    EXPECT_FALSE(outer_page_visible(*stage, kLoginPage));
}

TEST(LoginFieldCheck, ForbiddenCharacters) {
    struct Case {
        std::string_view text;
        bool ok;
    };
    const Case cases[] = {
        {"", true},        {"   ", true},     {"player1", true}, {"jösé", true},   {"名前", true},
        {" abc ", true},   {"a b", true},     {"a.b", false},    {"a@b", false},   {"x'y", false},
        {"\"", false},     {"a\\b", false},   {"{x}", false},    {"-_", true},     {"é~", false},
    };
    for (const Case& c : cases) EXPECT_EQ(check_login_field(c.text), c.ok) << c.text;
    for (char ch : kForbiddenLoginChars) EXPECT_FALSE(check_login_field(std::string(1, ch))) << ch;
    EXPECT_EQ(kForbiddenLoginChars.size(), 29u);
}

TEST(LoginFieldCheck, TextHasAnyOfComparesWholeCharacters) {
    EXPECT_TRUE(text_has_any_of("é", "aé"));
    EXPECT_FALSE(text_has_any_of("e", "é"));
    // é (C3 A9) and ã (C3 A3) share their first byte.
    EXPECT_FALSE(text_has_any_of("é", "ã"));
    EXPECT_FALSE(text_has_any_of("", "abc"));
    EXPECT_FALSE(text_has_any_of("abc", ""));
    EXPECT_TRUE(text_has_any_of("xyz@", "@."));
}

TEST(LoginFieldCheck, TrimmedListEntry) {
    const std::vector<std::string> list = {"  a b  ", "\u3000mail@x\u00A0", ""};
    EXPECT_EQ(trimmed_list_entry(list, 0), "a b");
    EXPECT_EQ(trimmed_list_entry(list, 1), "mail@x");
    EXPECT_EQ(trimmed_list_entry(list, 2), "");
    EXPECT_EQ(trimmed_list_entry(list, 3), "");
}

}  // namespace login_submit_test
}  // namespace vanto::lobby
