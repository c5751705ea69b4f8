#include "lobby/lobby_events.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "lobby/character_choice.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/page_layers.hpp"
#include "net/game_wire.hpp"
#include "lobby_keys.hpp"
#include "outer_fixture.hpp"
#include "platform/log.hpp"
#include "support/loopback_peer.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {
namespace lobby_events_test {

using test::lobby_stage;
using test::record;
using test::shown_box;

net::LoginResult login(std::uint16_t code, std::string_view message = {}) {
    net::LoginResult r;
    r.result = code;
    r.cha_remain = 3;
    r.server_message = std::string(message);
    return r;
}

struct LoginCase {
    std::uint16_t code;
    std::string_view server_message;
    std::string_view text;
    std::uint32_t action;
};

TEST(LobbyLogin, RefusalsShowTheirTextAndAction) {
    const LoginCase cases[] = {
        {8, "", "LOGINSTAGE_INVALID_LOGIN", kActionQuit},
        {2, "", "LOGINSTAGE_8", kActionClearLogin},
        {7, "", "LOGINSTAGE_BLOCK", kActionClearLogin},
        {21, "", "LOGIN_ALREADYOFFLINE", kActionQuit},
        {23, "", "LOGINSTAGE_30", kActionClearLogin},
        {1, "", "LOGIN_FAILED", kActionClearLogin},
        {20, "", "LOGIN_FAILED", kActionClearLogin},
        {24, "", "LOGIN_FAILED", kActionClearLogin},
        {39, "", "LOGIN_FAILED", kActionClearLogin},
        {42, "", "LOGIN_FAILED", kActionClearLogin},
        {41, "  \t ", kMaintenanceText, kActionClearLogin},
        {41, "", kMaintenanceText, kActionClearLogin},
        {40, "", kOutOfDateText, kActionClearLogin},
        {40, " Get 1.2 ", " Get 1.2 ", kActionClearLogin},
    };
    for (const LoginCase& c : cases) {
        auto stage = lobby_stage();
        show_login_page(*stage);
        apply_lobby_event(*stage, login(c.code, c.server_message));
        const auto box = shown_box(*stage);
        EXPECT_TRUE(box.visible) << c.code;
        EXPECT_EQ(box.text, c.text) << c.code;
        EXPECT_EQ(box.kind, 2u) << c.code;
        EXPECT_EQ(box.action, c.action) << c.code;
        EXPECT_FALSE(stage->login.logged_in);
        EXPECT_EQ(stage->select.cha_remain, 3);
    }
}

TEST(LobbyLogin, ServerFullReturnsToServerSelectUnderTheBox) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    apply_lobby_event(*stage, login(15));
    EXPECT_EQ(shown_box(*stage).text, "LOGINSTAGE_FULL");
    EXPECT_FALSE(outer_page_visible(*stage, kLoginPage));
    EXPECT_TRUE(outer_page_visible(*stage, kServerPage));
    EXPECT_EQ(test::top_page(*stage), kMessagePage);
}

TEST(LobbyLogin, SuccessGoesToCharacterSelect) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    show_outer_message_box(*stage, "waiting", 3, kActionCloseAndLeave);
    stage->select.character_records.push_back(record(9, "Old"));
    stage->select.character_ids = {9};
    stage->select.selected_character = 9;
    log::Capture cap(log::Level::info);
    apply_lobby_event(*stage, login(0));
    EXPECT_TRUE(stage->login.logged_in);
    EXPECT_FALSE(outer_message_box_visible(*stage));
    EXPECT_EQ(test::top_page(*stage), kSelectPage);
    EXPECT_FALSE(outer_page_visible(*stage, kLoginPage));
    EXPECT_TRUE(stage->select.character_records.empty());
    EXPECT_TRUE(stage->select.character_ids.empty());
    EXPECT_FALSE(stage->select.selected_character);
    EXPECT_TRUE(cap.contains("Login OK. 0 character(s), 3 slot(s) left."));
}

TEST(LobbyLogin, VersionChecks) {
    struct Case {
        std::optional<std::vector<std::uint8_t>> file;
        std::uint16_t code;
        std::int32_t game, patch;
        std::string_view text;  // empty: logged in
    };
    const auto v = test::version_bytes(5, 7);
    const Case cases[] = {
        {v, 0, 5, 8, "LOGIN_FAILED_INVALID_VER"},  // patch one ahead
        {v, 0, 6, 0, "LOGIN_FAILED_INVALID_VER"},
        {v, 0, 5, 7, ""},
        {v, 0, 4, 9, "LOGIN_FAILED_INVALID_VER"},
        {v, 0, -1, -1, ""},
        {std::vector<std::uint8_t>(7, 0), 0, 0, 0, "LOGIN_FAILED_VER_FILE"},
        {std::vector<std::uint8_t>(7, 0), 8, 0, 0, "LOGIN_FAILED_VER_FILE"},
        {std::vector<std::uint8_t>(7, 0), 41, 0, 0, "LOGIN_FAILED_VER_FILE"},
        {std::nullopt, 0, 0, 0, "LOGIN_FAILED_VER_FILE"},
    };
    for (const Case& c : cases) {
        auto stage = lobby_stage();
        stage->login.version_file = c.file;
        show_login_page(*stage);
        net::LoginResult r = login(c.code);
        r.server_game_version = c.game;
        r.server_patch_version = c.patch;
        apply_lobby_event(*stage, r);
        if (c.text.empty()) {
            EXPECT_TRUE(stage->login.logged_in) << c.game << "." << c.patch;
            continue;
        }
        EXPECT_FALSE(stage->login.logged_in) << c.text;
        EXPECT_EQ(shown_box(*stage).text, c.text) << c.game << "." << c.patch;
        EXPECT_EQ(shown_box(*stage).action, kActionQuit);
    }
}

TEST(LobbyCharacters, IdsAskForEveryRecordAndRepeatedInfoReplaces) {
    auto stage = lobby_stage();
    stage->login.logged_in = true;
    {
        log::Capture cap(log::Level::debug);
        apply_lobby_event(*stage, net::CharacterIds{{101, 102}});
        EXPECT_TRUE(cap.contains("account has 2 character(s) on this server: 101, 102"));
        EXPECT_TRUE(cap.contains("[demo] msg 2244 not sent"));  // one record request per id
    }
    EXPECT_EQ(stage->select.character_ids, (std::vector<std::uint32_t>{101, 102}));
    apply_lobby_event(*stage, net::CharacterInfo{record(101, "First", 3)});
    apply_lobby_event(*stage, net::CharacterInfo{record(102, "Second")});
    apply_lobby_event(*stage, net::CharacterInfo{record(101, "Renamed", 4)});
    ASSERT_EQ(stage->select.character_records.size(), 2u);
    EXPECT_EQ(stage->select.character_records[0].name, "Renamed");
    EXPECT_EQ(stage->select.character_records[0].level, 4);
    EXPECT_EQ(stage->select.character_ids.size(), 2u);
    // A record the list did not announce still gets its id.
    apply_lobby_event(*stage, net::CharacterInfo{record(103, "Third")});
    EXPECT_EQ(stage->select.character_ids, (std::vector<std::uint32_t>{101, 102, 103}));
}

TEST(LobbyCharacters, EmptyListGoesStraightToCreation) {
    auto stage = lobby_stage();
    apply_lobby_event(*stage, login(0));
    ASSERT_TRUE(outer_page_visible(*stage, kSelectPage));
    apply_lobby_event(*stage, net::CharacterIds{});
    EXPECT_FALSE(outer_page_visible(*stage, kSelectPage));
    EXPECT_TRUE(outer_page_visible(*stage, kCreatePage));
    EXPECT_TRUE(outer_page_visible(*stage, kCreateInfoPage));
    EXPECT_TRUE(outer_page_visible(*stage, kRotatePage));
    // The creation itself has begun: its choice step and panel are up.
    EXPECT_TRUE(stage->create.running);
    EXPECT_TRUE(stage->create.choice_step);
    EXPECT_TRUE(stage->tree.node(stage->create.panel_a).visible);

    auto full = lobby_stage();
    net::LoginResult r = login(0);
    r.cha_remain = 0;
    apply_lobby_event(*full, r);
    apply_lobby_event(*full, net::CharacterIds{});
    EXPECT_TRUE(outer_page_visible(*full, kSelectPage));
}

TEST(LobbyCharacters, CharacterListLogLine) {
    auto stage = lobby_stage();
    stage->select.cha_remain = 2;
    stage->select.character_ids = {1, 2};
    stage->select.character_records = {record(1, "Abc", 7), record(2, "Def", 30)};
    stage->select.character_records[1].class_bits = 4;
    stage->select.character_records[1].school = 2;
    {
        log::Capture cap(log::Level::info);
        log_character_list(*stage);
        EXPECT_FALSE(cap.contains("Login OK"));  // not logged in
    }
    stage->login.logged_in = true;
    log::Capture cap(log::Level::info);
    log_character_list(*stage);
    EXPECT_TRUE(cap.contains("Login OK. 2 character(s), 2 slot(s) left. | Abc  Lv.7  (class 1, school 0) | "
                             "Def  Lv.30  (class 4, school 2)"));
}

TEST(LobbyCharacters, DeletingTheLastOfFiveScrolledToSlotOne) {
    auto stage = lobby_stage();
    for (std::uint32_t id = 1; id <= 5; ++id) {
        stage->select.character_records.push_back(record(id, "C" + std::to_string(id)));
        stage->select.character_ids.push_back(id);
    }
    stage->select.first_slot = 1;
    stage->select.selected_character = 5;
    stage->select.pending_delete = 5;
    stage->select.cha_remain = 0;
    net::DeleteResult d;
    d.answer = 2154;
    d.character_id = 5;
    d.extreme_m = 1;
    d.extreme_w = -1;
    d.cha_remain = 1;
    apply_lobby_event(*stage, d);
    EXPECT_EQ(stage->select.first_slot, 0u);
    EXPECT_EQ(stage->select.character_records.size(), 4u);
    EXPECT_EQ(stage->select.character_ids, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(stage->select.selected_character);
    EXPECT_FALSE(stage->select.pending_delete);
    EXPECT_EQ(stage->create.extreme_m, 1u);
    EXPECT_EQ(stage->create.extreme_w, 0u);
    EXPECT_EQ(stage->select.cha_remain, 1);
    EXPECT_EQ(shown_box(*stage).text, "CHAR_DEL_SUCCEED");
}

TEST(LobbyCharacters, DeleteAnswers) {
    struct Case {
        std::uint32_t answer;
        std::string_view text;
        std::size_t left;
    };
    for (const Case& c : {Case{2157, "CHAR_DEL_CLUB_FAILED", 2}, Case{2155, "CHAR_DEL_FAILED", 2},
                          Case{2154, "CHAR_DEL_SUCCEED", 1}}) {
        auto stage = lobby_stage();
        stage->select.character_records = {record(1, "A"), record(2, "B")};
        stage->select.character_ids = {1, 2, 1};
        stage->select.pending_delete = 1;
        stage->select.cha_remain = 2;
        net::DeleteResult d;
        d.answer = c.answer;
        d.character_id = 1;
        apply_lobby_event(*stage, d);
        EXPECT_EQ(shown_box(*stage).text, c.text);
        EXPECT_EQ(shown_box(*stage).kind, 2u);
        EXPECT_EQ(stage->select.character_records.size(), c.left);
        EXPECT_FALSE(stage->select.pending_delete);
        EXPECT_EQ(stage->select.cha_remain, 2);  // -1 leaves it
        if (c.answer == 2154) {
            EXPECT_EQ(stage->select.character_ids, (std::vector<std::uint32_t>{2}));
        }
    }
}

TEST(LobbyCharacters, CreateAnswers) {
    struct Case {
        std::uint32_t result;
        std::string_view text;  // empty: no box
        std::uint32_t action;
    };
    for (const Case& c : {Case{1, "CREATESTAGE_4", kActionLeaveCreate}, Case{2, "CREATESTAGE_5", 0},
                          Case{3, "NEWCHAR_NAME_TOO_SHORT", 0}, Case{9, "CHARACTER_BADSCALE", 0},
                          Case{12, "", 0}, Case{0, "", 0}}) {
        auto stage = lobby_stage();
        stage->create.ready = false;
        net::CreateResult e;
        e.record = {c.result, 77, 2, 3, 1};
        apply_lobby_event(*stage, e);
        EXPECT_TRUE(stage->create.ready) << c.result;
        EXPECT_EQ(outer_message_box_visible(*stage), !c.text.empty()) << c.result;
        if (!c.text.empty()) {
            EXPECT_EQ(shown_box(*stage).text, c.text);
            EXPECT_EQ(shown_box(*stage).action, c.action);
        }
        EXPECT_EQ(stage->create.extreme_w, c.result == 1 ? 3u : 0u);
        EXPECT_EQ(stage->select.cha_remain, c.result == 1 ? 1 : 0);
    }
}

TEST(LobbyCharacters, JoinFailures) {
    struct Case {
        std::uint32_t reason;
        std::string_view text;
        std::uint32_t action;
    };
    for (const Case& c : {Case{1, "CHARACTERSTAGE_10", 1002}, Case{2, "CHARACTERSTAGE_12", 1004},
                          Case{0, "CHARACTERSTAGE_11", 1003}, Case{7, "CHARACTERSTAGE_11", 1003}}) {
        auto stage = lobby_stage();
        stage->select.join_pending = true;
        apply_lobby_event(*stage, net::JoinFailed{c.reason});
        EXPECT_FALSE(stage->select.join_pending);
        EXPECT_EQ(shown_box(*stage).text, c.text);
        EXPECT_EQ(shown_box(*stage).action, c.action);
    }
}

// Kinds the lobby has no handler for: one for the game stage, one not.
struct LaterGameRecord {
    static constexpr net::EventScope kScope = net::EventScope::game;
    std::uint32_t code = 0;
};
struct SessionNews {
    static constexpr net::EventScope kScope = net::EventScope::session;
    std::uint32_t code = 0;
};

TEST(LobbyEvents, GameCompleteAndGameEventsWaitForTheGameStage) {
    auto stage = lobby_stage();
    show_outer_message_box(*stage, "joining", 5, 0);
    for (std::string_view name : {"Older", "Newer"}) {
        net::GameComplete g;
        g.join = std::make_unique<net::JoinRecord>();
        g.join->name = std::string(name);
        apply_lobby_event(*stage, std::move(g));
    }
    ASSERT_TRUE(stage->select.game_join);
    EXPECT_EQ(stage->select.game_join->name, "Newer");
    EXPECT_FALSE(outer_message_box_visible(*stage));
    // Game events of any family wait in order, whatever their kind.
    apply_lobby_event(*stage, net::NamedRecords{1908});
    apply_lobby_event(*stage, LaterGameRecord{6});
    apply_lobby_event(*stage, net::NamedRecords{1910});
    ASSERT_EQ(stage->select.pending_game_events.size(), 3u);
    EXPECT_EQ(stage->select.pending_game_events[0].get_if<net::NamedRecords>()->type, 1908u);
    ASSERT_TRUE(stage->select.pending_game_events[1].holds<LaterGameRecord>());
    EXPECT_EQ(stage->select.pending_game_events[1].get_if<LaterGameRecord>()->code, 6u);
    EXPECT_EQ(stage->select.pending_game_events[2].get_if<net::NamedRecords>()->type, 1910u);

    log::Capture cap(log::Level::debug);
    apply_lobby_event(*stage, net::Disconnected{});
    apply_lobby_event(*stage, SessionNews{4242});
    EXPECT_TRUE(cap.contains("server closed the connection"));
    EXPECT_TRUE(cap.contains("unhandled lobby event"));
    EXPECT_EQ(stage->select.pending_game_events.size(), 3u);
    EXPECT_FALSE(outer_message_box_visible(*stage));
}

TEST(LobbyRegister, ResultsSetTheStatusLine) {
    auto stage = lobby_stage();
    switch_to_register_page(*stage);
    apply_lobby_event(*stage, net::RegisterResult{13});
    EXPECT_EQ(test::box_text(*stage, stage->registration.status_text), "KYN_REGISTER_FB_USER_SIZE");
    EXPECT_TRUE(outer_page_visible(*stage, kRegisterPage));
    apply_lobby_event(*stage, net::RegisterResult{7});  // no text: the line stays
    EXPECT_EQ(test::box_text(*stage, stage->registration.status_text), "KYN_REGISTER_FB_USER_SIZE");
    apply_lobby_event(*stage, net::RegisterResult{23});
    EXPECT_EQ(test::box_text(*stage, stage->registration.status_text), "KYN_REGISTER_FB_USER_SIZE");
    EXPECT_FALSE(outer_message_box_visible(*stage));
}

TEST(LobbyRegister, ServerErrorAlsoLeavesTheRegisterPage) {
    auto stage = lobby_stage();
    switch_to_register_page(*stage);
    apply_lobby_event(*stage, net::RegisterResult{4});
    EXPECT_FALSE(outer_page_visible(*stage, kRegisterPage));
    EXPECT_TRUE(stage->login.reconnect);
    EXPECT_EQ(shown_box(*stage).text, "KYN_REGISTER_FB_RESULT_ERROR");
    EXPECT_EQ(shown_box(*stage).action, 0u);
    EXPECT_TRUE(stage->registration.user_id.empty());
}

TEST(LobbyRegister, DoneKeepsTheUserIdAndReturnsToServerSelect) {
    auto stage = lobby_stage();
    switch_to_register_page(*stage);
    const std::size_t user = find_edit_box(*stage, stage->registration.edit_manager, 6).value();
    edit_box_set_text(*stage, user, "newbie");
    apply_lobby_event(*stage, net::RegisterResult{6});
    EXPECT_EQ(stage->registration.user_id, "newbie");
    EXPECT_FALSE(outer_page_visible(*stage, kRegisterPage));
    EXPECT_TRUE(outer_page_visible(*stage, kServerPage));
    EXPECT_TRUE(stage->login.reconnect);
    EXPECT_EQ(shown_box(*stage).text, "KYN_REGISTER_FB_RESULT_DONE");
    EXPECT_EQ(test::top_page(*stage), kMessagePage);
}

net::AccountAnswer answer(net::AccountAnswerKind kind, bool success, std::uint32_t value = 0) {
    net::AccountAnswer a;
    a.kind = kind;
    a.success = success;
    a.value = value;
    return a;
}

// An answer to the request that waits for it: the form of its kind's request
// is the pending one (an answer of another kind is dropped unapplied).
void apply_answer(OuterStage& stage, net::AccountAnswer a) {
    using K = net::AccountAnswerKind;
    const std::pair<K, std::uint8_t> forms[] = {{K::GameTime, 0}, {K::TopUp, 1},    {K::ChangePass, 2},
                                                {K::ChangePin, 3}, {K::ResetPin, 4}, {K::ChangeMail, 5}};
    for (const auto& [kind, form] : forms)
        if (kind == a.kind) stage.account.panel.pending = form;
    apply_lobby_event(stage, std::move(a));
}

TEST(LobbyAccount, RedeemAndTopUpMovePoints) {
    using K = net::AccountAnswerKind;
    auto stage = lobby_stage();
    stage->account.online_time = 50;
    stage->account.g_points = 10;
    apply_answer(*stage, answer(K::GameTime, true, 3));
    EXPECT_EQ(stage->account.online_time, 0u);  // 3 / 2 x 60 = 60 > 50
    EXPECT_EQ(stage->account.g_points, 13u);
    EXPECT_EQ(stage->account.panel.status->text, "Redeemed! You received 3 G-Points.");
    EXPECT_TRUE((stage->account.panel.status->kind == AccountStatusKind::success));

    stage->account.online_time = 500;
    stage->account.g_points = std::numeric_limits<std::uint32_t>::max() - 1;
    apply_answer(*stage, answer(K::GameTime, true, 9));
    EXPECT_EQ(stage->account.online_time, 260u);
    EXPECT_EQ(stage->account.g_points, std::numeric_limits<std::uint32_t>::max());

    stage->account.e_points = 5;
    apply_answer(*stage, answer(K::TopUp, true, 0));
    EXPECT_EQ(stage->account.panel.status->text, "Top up done. Thank you for supporting us!");
    apply_answer(*stage, answer(K::TopUp, true, 100));
    EXPECT_EQ(stage->account.panel.status->text, "Top up done: +100. Thank you for supporting us!");
    EXPECT_EQ(stage->account.e_points, 105u);
    apply_answer(*stage, answer(K::TopUp, false, 100));
    EXPECT_EQ(stage->account.panel.status->text, "Top up failed. Check the card code and PIN.");
    EXPECT_FALSE((stage->account.panel.status->kind == AccountStatusKind::success));
    EXPECT_EQ(stage->account.e_points, 105u);
}

TEST(LobbyAccount, FailureBlanksTheSecurityCodeOfTheOpenForm) {
    using K = net::AccountAnswerKind;
    struct Case {
        std::uint8_t action;
        std::optional<std::size_t> blanked;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{4, 2}, Case{2, 4}, Case{3, 4}, Case{5, 4},
                          Case{6, std::nullopt}, Case{kNoAccountAction, std::nullopt}}) {
        auto stage = lobby_stage();
        stage->account.panel.form = c.action;
        stage->account.panel.values = {"f0", "f1", "f2", "f3", "f4"};
        stage->account.panel.security_code = "00000";
        apply_answer(*stage, answer(K::ChangePass, false));
        EXPECT_EQ(stage->account.panel.status->text, "Change password failed. Check your password and PIN.");
        EXPECT_EQ(stage->account.panel.status->kind, AccountStatusKind::error);
        EXPECT_FALSE(stage->account.panel.pending.has_value());
        EXPECT_NE(stage->account.panel.security_code, "00000");  // a new code for the next try
        EXPECT_EQ(stage->account.panel.form, c.action);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(stage->account.panel.values[i].empty(), c.blanked == i) << int(c.action) << " field " << i;
    }
    // A short form only loses a field it has.
    auto stage = lobby_stage();
    stage->account.panel.form = 2;
    stage->account.panel.values = {"only"};
    apply_answer(*stage, answer(K::ChangePin, false));
    EXPECT_EQ(stage->account.panel.values, std::vector<std::string>{"only"});
    EXPECT_EQ(stage->account.panel.status->text, "Change PIN failed. Check your password and PIN.");
}

TEST(LobbyAccount, SuccessClosesTheFormAndMailChangeKeepsTheAddress) {
    using K = net::AccountAnswerKind;
    auto stage = lobby_stage();
    stage->account.panel.form = 5;
    stage->account.panel.values = {"pw", "pin", "old@x", "  new@x ", "12345"};
    apply_answer(*stage, answer(K::ChangeMail, false, 2));
    EXPECT_EQ(stage->account.panel.status->text, "That e-mail is already used by another account.");
    EXPECT_FALSE((stage->account.panel.status->kind == AccountStatusKind::success));
    apply_answer(*stage, answer(K::ChangeMail, true, 3));  // result 3 is a failure whatever the flag
    EXPECT_EQ(stage->account.panel.status->text, "Change e-mail failed. Check your details.");
    apply_answer(*stage, answer(K::ChangeMail, false, 1));
    EXPECT_EQ(stage->account.panel.status->text, "E-mail changed.");
    EXPECT_TRUE((stage->account.panel.status->kind == AccountStatusKind::success));
    EXPECT_EQ(stage->account.email, "new@x");
    EXPECT_EQ(stage->account.panel.form, kNoAccountAction);
    EXPECT_TRUE(stage->account.panel.values.empty());
}

TEST(LobbyAccount, ResetPinIsKeptForOneShowing) {
    using K = net::AccountAnswerKind;
    auto stage = lobby_stage();
    net::AccountAnswer a = answer(K::ResetPin, true);
    a.new_pin = "8642";
    log::Capture cap(log::Level::debug);
    apply_answer(*stage, std::move(a));
    EXPECT_EQ(stage->account.panel.status->text, "Your PIN was reset. Write the new PIN down.");
    EXPECT_EQ(stage->account.panel.new_pin, "8642");
    EXPECT_FALSE(cap.contains("8642"));
    EXPECT_EQ(take_new_pin(*stage), "8642");
    EXPECT_TRUE(stage->account.panel.new_pin.empty());
    EXPECT_EQ(take_new_pin(*stage), "");
    apply_answer(*stage, answer(K::ResetPin, false));
    EXPECT_EQ(stage->account.panel.status->text, "Reset PIN failed. Check your password and e-mail.");
    EXPECT_TRUE(stage->account.panel.new_pin.empty());

    stage->account.panel.new_pin = "1357";
    forget_new_pin(*stage);  // its panel closed
    EXPECT_TRUE(stage->account.panel.new_pin.empty());
    stage->account.panel.new_pin = "2468";
    log_out_to_server_select(*stage);
    EXPECT_TRUE(stage->account.panel.new_pin.empty());
}

// A frame of the pass with these key states.
void frame(OuterStage& stage, std::uint8_t alt, std::uint8_t f4) {
    stage.tree.input.keys = {};
    stage.tree.input.keys[kKeyLeftAlt] = alt;
    stage.tree.input.keys[kKeyF4] = f4;
    handle_lobby_stage(stage);
}

TEST(LobbyPass, AltF4AsksOnce) {
    auto stage = lobby_stage();
    frame(*stage, 4, 2);
    EXPECT_EQ(shown_box(*stage).text, "CLOSE_GAME");
    EXPECT_EQ(shown_box(*stage).kind, 0u);
    EXPECT_EQ(shown_box(*stage).action, kActionQuit);
    hide_outer_page(*stage, kMessagePage);
    frame(*stage, 4, 4);  // both held
    EXPECT_FALSE(outer_message_box_visible(*stage));
    frame(*stage, 0, 2);  // F4 alone
    EXPECT_FALSE(outer_message_box_visible(*stage));
    frame(*stage, 2, 2);  // both went down in this frame
    EXPECT_TRUE(outer_message_box_visible(*stage));
}

TEST(LobbyPass, AHotkeyActsOnEveryPress) {
    auto stage = lobby_stage();
    show_outer_message_box(*stage, "Hello", 2, 0);
    const std::size_t ok = stage->message.ok;
    for (int press = 0; press < 2; ++press) {
        stage->tree.input.keys = {};
        stage->tree.input.keys[kKeyReturn] = 2;
        handle_lobby_stage(*stage);
        EXPECT_TRUE(stage->tree.node(ok).input_flags & 0x400000) << press;
        stage->tree.input.keys[kKeyReturn] = 4;  // held: no second activation
        handle_lobby_stage(*stage);
        EXPECT_FALSE(stage->tree.node(ok).input_flags & 0x400000) << press;
        stage->tree.input.keys[kKeyReturn] = 0x10;
        handle_lobby_stage(*stage);
    }
}

TEST(LobbyPass, TakesTheWholeEventQueue) {
    auto stage = lobby_stage();
    stage->login.logged_in = true;
    net::queue_event(stage->net, net::CharacterIds{{4}});
    net::queue_event(stage->net, net::CharacterInfo{record(4, "Four")});
    handle_lobby_stage(*stage);
    EXPECT_TRUE(stage->net.events.empty());
    ASSERT_EQ(stage->select.character_records.size(), 1u);
    EXPECT_EQ(stage->select.character_records[0].name, "Four");
}

TEST(LobbyPass, LostConnectionIsReported) {
    std::uint16_t closed_port = 0;
    {
        test::LoopbackPeer gone{"TestSessionKey16"};
        closed_port = gone.port(test::PeerRole::login);
    }
    for (bool reconnect : {false, true}) {
        auto stage = lobby_stage();
        net::SessionOptions o;
        o.host = "127.0.0.1";
        o.port = closed_port;
        stage->net = net::make_session(std::move(o));
        stage->login.reconnect = reconnect;
        // With reconnect set the watch connects; the refusal comes some frames later.
        for (int frame = 0; frame < 200 && !outer_message_box_visible(*stage); ++frame) handle_lobby_stage(*stage);
        const auto box = shown_box(*stage);
        EXPECT_TRUE(box.visible);
        EXPECT_EQ(box.text, reconnect ? "SERVERSTAGE_3" : "CHARACTERSTAGE_2");
        EXPECT_EQ(box.kind, reconnect ? 0u : 2u);
        EXPECT_EQ(box.action, reconnect ? kActionQuit : kActionLogOut);
    }
}

TEST(LobbyPass, FullScreenButtonFollowsItsSwitches) {
    auto stage = lobby_stage();
    const std::size_t button = stage->backdrop.fullscreen_button;
    const std::size_t rest = stage->backdrop.fullscreen_button_alt;
    stage->layers.fullscreen_switch_a = 1;
    stage->layers.fullscreen_switch_b = 0;
    handle_lobby_stage(*stage);
    EXPECT_FALSE(stage->tree.node(button).visible);
    stage->layers.fullscreen_switch_b = 2;
    stage->tree.node(rest).placed_rect = ui::UiRect::from_xywh(700, 10, 22, 22);
    handle_lobby_stage(*stage);
    EXPECT_TRUE(stage->tree.node(button).visible);
    EXPECT_EQ(stage->tree.node(button).placed_rect.left, 700);
    EXPECT_EQ(stage->tree.node(button).placed_rect.top, 10);
    EXPECT_EQ(std::count_if(stage->overlay_pages.begin(), stage->overlay_pages.end(),
                            [](const OuterPage& p) { return p.id == kFullscreenPage; }),
              1);
}

TEST(LobbyPass, PlacesTheFixedPieces) {
    auto stage = lobby_stage();
    apply_lobby_event(*stage, login(0));
    handle_lobby_stage(*stage);
    const ui::UiTree& tree = stage->tree;
    const ui::UiRect up = tree.node(stage->backdrop.upper_image).placed_rect;
    const ui::UiRect down = tree.node(stage->backdrop.lower_image).placed_rect;
    EXPECT_EQ(up.bottom, 60);
    EXPECT_EQ(up.right, 800);
    EXPECT_EQ(down.top, 540);
    EXPECT_EQ(down.bottom, 600);
    EXPECT_EQ(tree.node(stage->backdrop.login_mark).placed_rect.top, 70);
    const ui::UiRect list = tree.node(stage->select.char_list).placed_rect;
    EXPECT_EQ(list.right, 798);
    EXPECT_EQ(list.top, 62);

    start_character_creation(*stage);
    handle_lobby_stage(*stage);
    const ui::UiRect rotate = tree.node(stage->create.rotate_window).placed_rect;
    EXPECT_EQ(rotate.bottom, 530);
    EXPECT_FLOAT_EQ(rotate.left + rotate.width * 0.5f, 420);
    EXPECT_EQ(tree.node(stage->create.create_window).placed_rect.right, 798);
}

TEST(LobbyPass, KeyboardSitsUnderTheLoginPageOrTheBox) {
    auto stage = lobby_stage();
    ui::UiTree& tree = stage->tree;
    show_login_page(*stage);
    // A keyboard of its own size: the test layouts have none.
    tree.node(stage->keyboard.page).placed_rect = ui::UiRect::from_xywh(10, 10, 400, 250);
    handle_lobby_stage(*stage);
    const ui::UiRect login = tree.node(stage->login.page).placed_rect;
    EXPECT_EQ(tree.node(stage->keyboard.page).placed_rect.top, login.bottom + 13);
    EXPECT_EQ(tree.node(stage->keyboard.page).placed_rect.left, 10);

    show_outer_message_box(*stage, "Hello", 2, 0);
    handle_lobby_stage(*stage);
    const ui::UiRect box = tree.node(stage->message.window).placed_rect;
    const ui::UiRect k = tree.node(stage->keyboard.page).placed_rect;
    EXPECT_EQ(k.left, 200);
    // Under the box it would leave the screen: it keeps on it, over the box's lower part.
    ASSERT_GT(box.bottom + 13 + 250, 600);
    EXPECT_EQ(k.top, std::min(600.0f - 250 - 4, box.bottom));
    EXPECT_LE(k.bottom, 600);

    // The title centred on the screen, 40 above the top image's bottom.
    const ui::UiRect title = tree.node(stage->backdrop.title_group).placed_rect;
    EXPECT_EQ(title.top, 20);
    EXPECT_FLOAT_EQ(title.left + title.width * 0.5f, 400);
}

TEST(CharacterSpot, FindsTheNamedBoxCentre) {
    const std::vector<SceneBox> boxes = {
        {"character[1]", {0, 0, 0}, {2, 2, 2}},
        {"CHARACTER[01]", {-2, 0, 4}, {2, 10, 8}},
        {"character[12]", {1, 1, 1}, {3, 3, 3}},
        {"character[100]x", {1, 1, 1}, {3, 3, 3}},
    };
    const CharacterSpot one = find_character_spot(boxes, 1);
    EXPECT_TRUE(one.found);
    EXPECT_EQ(one.point, (std::array<float, 3>{0, 5, 6}));
    EXPECT_TRUE(find_character_spot(boxes, 12).found);
    const CharacterSpot none = find_character_spot(boxes, 3);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.point, (std::array<float, 3>{0, 0, 0}));
    EXPECT_FALSE(find_character_spot(boxes, 100).found);
}

}  // namespace lobby_events_test
}  // namespace vanto::lobby
