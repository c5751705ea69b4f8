// The friend actions and the friends window, reached as the program reaches
// them: the frame's input through the input pass (F, the window's clicks and
// keys, the move's boxes), the requests at the peer's agent connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "client/game_screen.hpp"
#include "friends_fixture.hpp"
#include "game/sinks.hpp"
#include "hud/client.hpp"
#include "support/draw_lists.hpp"
#include "support/item_messages.hpp"
#include "ui/widgets.hpp"
#include "lobby/outer_stage.hpp"
#include "platform/key_codes.hpp"

namespace vanto::social::test_friends {
namespace {

using Actions = FriendsStage;

std::string field_text(const PeerBytes& m, std::size_t at, std::size_t width) {
    std::string out;
    for (std::size_t i = at; i < at + width && i < m.size() && m[i] != 0; ++i) out += static_cast<char>(m[i]);
    return out;
}

TEST_F(Actions, NamesAreCutToTheirFieldsAtCharacterBoundaries) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    const std::string ascii(40, 'n');
    std::string wide;
    for (int i = 0; i < 33; ++i) wide += "\xC3\xA9";
    FriendsContext c = context();
    perform_friend_action(c, kRemove, ascii);
    perform_friend_action(c, kBlockToggle, ascii);
    perform_friend_action(c, kRemove, wide);
    perform_friend_action(c, kBlockToggle, wide);
    net::send_friend_move(s, ascii, 7, 9);
    net::send_friend_move(s, wide, 7, 9);
    const auto removes = sent(2947), blocks = sent(2951), moves = sent(3123);
    ASSERT_EQ(removes.size(), 2u);
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(removes[0].size(), 42u);
    EXPECT_EQ(field_text(removes[0], 8, 34), ascii.substr(0, 33));
    EXPECT_EQ(blocks[0].size(), 43u);
    EXPECT_EQ(blocks[0][8], 1);
    EXPECT_EQ(field_text(blocks[0], 9, 34), ascii.substr(0, 33));
    EXPECT_EQ(moves[0].size(), 45u);
    EXPECT_EQ(field_text(moves[0], 8, 33), ascii.substr(0, 32));
    EXPECT_EQ(moves[0][40], 0);
    EXPECT_EQ(moves[0][41] | (moves[0][42] << 8), 7);
    EXPECT_EQ(moves[0][43] | (moves[0][44] << 8), 9);
    EXPECT_EQ(field_text(removes[1], 8, 34), wide.substr(0, 32));
    EXPECT_EQ(field_text(blocks[1], 9, 34), wide.substr(0, 32));
    EXPECT_EQ(field_text(moves[1], 8, 33), wide.substr(0, 32));
}

TEST_F(Actions, ABlockedNameAllowsOnlyUnblockAndUnavailableFriendsRefuseEverything) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    give_cards({3});
    agent({fm::friend_entry("Kell", fm::kBlocked, 1, true, 0), fm::friend_entry("Mira", 1, 30, true, 0)});
    FriendsContext c = context();
    for (std::uint64_t i : {0, 1, 2, 4}) perform_friend_action(c, i, "Kell");
    EXPECT_TRUE(notices().empty());
    EXPECT_FALSE(friends().confirm_name);
    EXPECT_EQ(st->chat.channel, game::kNearbyChannel);
    perform_friend_action(c, kBlockToggle, "Kell");
    perform_friend_action(c, kBlockToggle, "Mira");
    perform_friend_action(c, 5, "Mira");
    const auto blocks = sent(2951);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0][8], 0);
    EXPECT_EQ(blocks[1][8], 1);
    EXPECT_TRUE(sent(2947).empty());

    st->offline = true;
    for (std::uint64_t i = 0; i < 5; ++i) perform_friend_action(c, i, "Mira");
    ASSERT_EQ(notices().size(), 5u);
    for (const auto& [text, alert] : notice_texts()) {
        EXPECT_EQ(text, "Friends aren't available right now");
        EXPECT_TRUE(alert);
    }
    EXPECT_EQ(sent(2951).size(), 2u);
}

TEST_F(Actions, TheMoveTextTakesTheNameForEveryPlaceholderOnce) {
    data::GameTextTable t;
    EXPECT_EQ(friend_move_text(nullptr, "Mira"), "Are you sure you want to move to [Mira]?");
    t.entries["FRIEND_MOVE"] = {"   "};
    EXPECT_EQ(friend_move_text(&t, "Mira"), "Are you sure you want to move to [Mira]?");
    t.entries["FRIEND_MOVE"] = {"%s, %s?"};
    EXPECT_EQ(friend_move_text(&t, "Mira"), "Mira, Mira?");
    EXPECT_EQ(friend_move_text(&t, "%s"), "%s, %s?");
}

TEST_F(Actions, TheMoveChecksRefuseInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    agent({fm::friend_entry("Mira", 1, 30, true, 0), fm::friend_entry("Bram", 1, 12, false, 0),
           fm::friend_entry("Rook", 2, 5, true, 0)});
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Bo"), "Bo isn't on your friend list");
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Bram"), "Bram is offline");
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Rook"), "Rook isn't on your friend list");
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Mira"), "You need a Friend Card in your bag");
    give_cards({1});
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Mira"), std::nullopt);
    st->in_duel = true;
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Mira"), "You can't move during a trade or duel");
    st->own_actor.dead = 1;
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Mira"), "You can't move while knocked out");
    friends().moving_name = "Bram";
    friends().moving_since = clock.now();
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Mira"), "Already moving to Bram…");
    clock.advance(std::chrono::milliseconds(9900));
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Mira"), "Already moving to Bram…");
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(check_move_to_friend(*st, friends(), "Mira"), "You can't move while knocked out");
}

TEST_F(Actions, FOpensTheWindowAndTheAddBoxSendsATypedName) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    agent({fm::friend_entry("Kell", fm::kBlocked, 1, false, 0)});
    key(platform::kKeyF);
    ASSERT_TRUE(friends().window_shown);
    EXPECT_TRUE(screen->stage_frame()->frame().gate().is_open(ui::GateEntry::friends));
    const FriendsLayout l = layout();

    // An Add click on an empty unfocused box only focuses it; on an empty focused one nothing happens.
    click(l.add_button);
    EXPECT_TRUE(friends().add_focus);
    EXPECT_TRUE(entry.active);
    click(l.add_button);
    EXPECT_TRUE(friends().add_focus);
    EXPECT_TRUE(notices().empty());

    // While the box types, F is text: the window stays.
    key(platform::kKeyF);
    EXPECT_TRUE(friends().window_shown);

    ui::insert_typed_chars(entry, ui::to_chars(" Tova "));
    key(platform::kKeyReturn);
    const auto adds = sent(2943);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].size(), 42u);
    EXPECT_EQ(field_text(adds[0], 8, 34), "Tova");
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Friend request sent to Tova", false}));
    EXPECT_TRUE(entry.characters.empty());
    EXPECT_FALSE(friends().add_focus);
    EXPECT_FALSE(entry.active);
    EXPECT_TRUE(friends().friends.empty() || !friends().friends.contains("Tova"));

    click(l.add_box);
    ui::insert_typed_chars(entry, ui::to_chars("Kell"));
    click(l.add_button);
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Kell is already on your list", true}));
    EXPECT_EQ(sent(2943).size(), 1u);

    // Escape first takes the focus, then closes.
    click(l.add_box);
    key(platform::kKeyEscape);
    EXPECT_FALSE(friends().add_focus);
    EXPECT_TRUE(friends().window_shown);
    key(platform::kKeyEscape);
    EXPECT_FALSE(friends().window_shown);
    // Without the box's focus F flips the window both ways.
    key(platform::kKeyF);
    EXPECT_TRUE(friends().window_shown);
    key(platform::kKeyF);
    EXPECT_FALSE(friends().window_shown);
}

// The add message holds 33 bytes of the name: a longer typed name is checked
// against the list, and reported, as the name that would go out.
TEST_F(Actions, TheAddBoxChecksAndReportsTheNameItSends) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    const std::string listed(33, 'k');                        // a friend whose name fills the field
    const std::string typed = listed + "xxxxxxx";             // 40 bytes typed
    const std::string accented = std::string(32, 'a') + "\xC3\xA9z";  // the 33rd byte starts a character
    agent({fm::friend_entry(listed, 1, 1, true, 0)});
    key(platform::kKeyF);
    ASSERT_TRUE(friends().window_shown);
    const FriendsLayout l = layout();

    click(l.add_box);
    ui::insert_typed_chars(entry, ui::to_chars(typed));
    click(l.add_button);
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{listed + " is already on your list", true}));
    EXPECT_TRUE(sent(2943).empty());

    // A cut that would split a character ends before it; the notice names what went.
    click(l.add_box);
    ui::insert_typed_chars(entry, ui::to_chars(accented));
    click(l.add_button);
    const auto adds = sent(2943);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(field_text(adds[0], 8, 34), std::string(32, 'a'));
    EXPECT_EQ(notice_texts().back(),
              (std::pair<std::string, bool>{"Friend request sent to " + std::string(32, 'a'), false}));
}

TEST_F(Actions, FocusingTheAddBoxKeepsTheChatsTypedTextAndDemoSessionsTakeTheAdd) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    game::start_chat_editing(st->chat, entry);
    ui::insert_typed_chars(entry, ui::to_chars("hel"));
    FriendsContext c = context();
    open_friends_window(friends());
    focus_friend_add_box(c);
    EXPECT_EQ(st->chat.unsent_text, "hel");
    EXPECT_FALSE(st->chat.editing);
    EXPECT_TRUE(entry.characters.empty());
    EXPECT_TRUE(entry.active);

    net::close_agent_connection(s);
    ui::insert_typed_chars(entry, ui::to_chars("Ivo"));
    submit_friend_add(c);
    EXPECT_EQ(last_notice(), "Friends aren't available right now");
    s.demo = true;
    focus_friend_add_box(c);
    ui::insert_typed_chars(entry, ui::to_chars("Ivo"));
    submit_friend_add(c);
    EXPECT_EQ(last_notice(), "Friend request sent to Ivo");
}

// The action row as drawn: a blocked name selected (by its row on the
// Blocked tab) leaves only Unblock enabled; Go to counts the Friend Cards and
// says what it needs without one.
TEST_F(Actions, TheActionRowFollowsTheSelectionAndTheCards) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    agent({fm::friend_entry("Kell", fm::kBlocked, 1, false, 0), fm::friend_entry("Mira", 1, 30, true, 0)});
    key(platform::kKeyF);
    const FriendsLayout l = layout();
    const auto drawn = [&] {
        ui::FontCell fonts{ui::FontSystem{}};
        ui::UiDrawList list;
        FriendsContext c = context();
        draw_friends_window(c, fonts, 1024, 768, list);
        return list;
    };
    const auto enabled = [&](const ui::UiDrawList& list, std::string_view label) {
        const ui::TextCmd* t = test::find_text(list, label);
        return t && t->colour == 0xFFF0F0F0u;
    };
    click(l.tabs[1]);
    click(l.list.left + 100, l.list.top + 20);
    ASSERT_EQ(friends().selected_name, "Kell");
    ui::UiDrawList list = drawn();
    const auto texts = test::texts_of(list);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.ends_with("Selected: Kell"); }));
    EXPECT_TRUE(enabled(list, "Unblock"));
    for (std::string_view other : {"Whisper", "Party", "Go to", "Remove"}) EXPECT_FALSE(enabled(list, other)) << other;
    EXPECT_TRUE(test::has_text(list, "Go to needs a Friend Card"));
    // Three cards: Go to counts them and is enabled for the online Mira.
    give_cards({3});
    click(l.tabs[0]);
    click(l.list.left + 100, l.list.top + 20);
    ASSERT_EQ(friends().selected_name, "Mira");
    list = drawn();
    EXPECT_TRUE(enabled(list, "Go to (3)"));
    EXPECT_FALSE(test::has_text(list, "Go to needs a Friend Card"));
}

TEST_F(Actions, TheLayoutFollowsTheScreen) {
    const FriendsLayout a = friends_layout(800, 600);
    EXPECT_EQ(a.panel.left, 120);
    EXPECT_EQ(a.panel.top, 10);
    EXPECT_EQ(a.panel.width, 560);
    EXPECT_EQ(a.panel.height, 580);
    EXPECT_EQ(a.visible_rows, 7u);
    EXPECT_EQ(friends_layout(800, 500).panel.height, 480);
    EXPECT_EQ(friends_layout(300, 200).visible_rows, 1u);
}

TEST_F(Actions, TheListScrollsSelectsAndWhispersByThePointer) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    agent({fm::friend_entry("Ann", 1, 1, false, 0), fm::friend_entry("Bo", 1, 1, false, 0),
           fm::friend_entry("Cy", 5, 1, false, 0)});
    key(platform::kKeyF);
    const FriendsLayout l = layout();
    const float x = l.list.left + 100, row1 = l.list.top + 50 + 20;
    wheel_at(x, row1, -120);
    EXPECT_EQ(friends().scroll, 0);
    // A short drag then the release selects the row under the pointer.
    press_at(x, row1);
    hold_at(x, row1 + 8);
    release_at(x, row1 + 8);
    EXPECT_EQ(friends().selected_name, "Bo");

    // The right 52 pixels whisper, even on a row without a whisper button.
    release_at(l.list.right - 10, l.list.top + 100 + 20);
    EXPECT_FALSE(friends().window_shown);
    EXPECT_EQ(st->chat.channel, game::kWhisperChannel);
    EXPECT_EQ(st->chat.whisper_target, "Cy");
    EXPECT_TRUE(st->chat.focus_request);

    std::vector<PeerBytes> many;
    for (int i = 0; i < 20; ++i) many.push_back(fm::friend_entry(fmt::format("p{:02}", i), 1, 1, false, 0));
    agent(many);
    // The whisper left the chat typing; Escape ends it, so F reaches the window.
    key(platform::kKeyEscape);
    key(platform::kKeyF);
    ASSERT_TRUE(friends().window_shown);
    wheel_at(x, row1, -120);
    wheel_at(x, row1, -360);
    EXPECT_EQ(friends().scroll, 2);
    // A long drag only scrolls, a row per 50 pixels, pulling down shows earlier rows.
    friends().selected_name.reset();
    press_at(x, row1 + 120);
    hold_at(x, row1 + 20);
    EXPECT_EQ(friends().scroll, 4);
    release_at(x, row1 + 20);
    EXPECT_FALSE(friends().selected_name);

    // Switching tabs clears the selection and the scroll.
    friends().selected_name = "Bo";
    click(l.tabs[1]);
    EXPECT_EQ(friends().tab, 1u);
    EXPECT_EQ(friends().scroll, 0);
    EXPECT_FALSE(friends().selected_name);

    // After entries vanish under a scrolled list the scroll comes back to the list.
    click(l.tabs[0]);
    friends().scroll = 15;
    frame();
    EXPECT_LE(friends().scroll, 23 - static_cast<std::int64_t>(l.visible_rows));

    // A click outside the panel closes.
    click(5, 5);
    EXPECT_FALSE(friends().window_shown);
}

TEST_F(Actions, SecondLinesTellWhereAnOnlineFriendIs) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    const FriendInfo mira{1, 0, 30, 1};
    EXPECT_EQ(friend_second_line(*st, friends(), "Mira", mira), "Lv. 30  ·  channel 1");
    EXPECT_EQ(friend_second_line(*st, friends(), "Mira", {1, 0, 12, 0}), "offline  ·  Lv. 12");
    EXPECT_EQ(friend_second_line(*st, friends(), "Mira", {2, 0, 12, 1}), "removed you");
    EXPECT_EQ(friend_second_line(*st, friends(), "Mira", {fm::kBlocked, 0, 12, 1}), "blocked: whispers are refused");
    game::FieldPlayer& p = st->player_map[503];
    p.label = "Mira";
    p.position = {230.9f, 0, -1000};
    const land::MapEntry* entry = land::find_map_entry(st->map_list, land::MapId{st->map_id});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(friend_second_line(*st, friends(), "Mira", mira), fmt::format("Lv. 30  ·  ch 1  ·  {}", entry->map_name));
    worldmap::MinimapInfo info;
    info.origin_x = -1000;
    info.origin_z = -1000;
    st->minimap.minimap = info;
    EXPECT_EQ(friend_second_line(*st, friends(), "Mira", mira), fmt::format("{} 24/0", entry->map_name));
}

TEST_F(Actions, GoToOnAListedFriendAsksInTheLobbysMessageBoxOverTheGame) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    give_cards({2, 1});
    agent({fm::friend_entry("Mira", 1, 30, true, 0)});
    key(platform::kKeyF);
    const FriendsLayout l = layout();
    click(l.list.left + 100, l.list.top + 20);
    ASSERT_EQ(friends().selected_name, "Mira");
    click(l.actions[kMoveTo]);
    ASSERT_EQ(friends().confirm_name, "Mira");
    EXPECT_TRUE(lobby::outer_message_box_visible(*outer));
    EXPECT_TRUE(screen->stage_frame()->frame().gate().is_open(ui::GateEntry::move_to_friend));

    // While the box is up it takes the frame's input: the window under it sees no click.
    friends().selected_name = "Bo";
    click(l.actions[kMoveTo]);
    EXPECT_EQ(friends().confirm_name, "Mira");
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(sent(3123).empty());
}

// What follows OK (the box's confirming button) in the move's box, case by case: what was under way when
// it was pressed, and which text the wait box shows.
struct MoveCase {
    const char* name;
    bool attacking, walking;
    std::optional<std::string> wait_text;  // WAITSERVER_MESSAGE (none: the key is missing)
    std::string shown;
};

class MoveConfirm : public FriendsStage, public ::testing::WithParamInterface<MoveCase> {
protected:
    ui::UiRect rect_of(std::size_t node) const { return outer->tree.node(node).placed_rect; }
    std::optional<std::size_t> wait_root() const {
        const auto root = lobby::find_outer_page(*outer, lobby::kWaitPage);
        if (!root || !outer->tree.node(*root).visible) return std::nullopt;
        return root;
    }
    // F, Mira's row and Go to: the confirmation box is up.
    void ask_for_mira() {
        key(platform::kKeyF);
        const FriendsLayout l = layout();
        click(l.list.left + 100, l.list.top + 20);
        ASSERT_EQ(friends().selected_name, "Mira");
        click(l.actions[kMoveTo]);
        ASSERT_TRUE(lobby::outer_message_box_visible(*outer));
    }
    std::size_t field_count(std::uint32_t type) {
        for (int i = 0; i < 3; ++i) frame();
        return peer.received_of(PeerRole::field, type).size();
    }
};

TEST_P(MoveConfirm, OkSendsTheMoveEndsWhatWasUnderWayAndWaitsInTheLobbysWaitBox) {
    const MoveCase& c = GetParam();
    if (c.wait_text) texts.entries["WAITSERVER_MESSAGE"] = {*c.wait_text};
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    give_cards({0, 5});
    agent({fm::friend_entry("Mira", 1, 30, true, 0)});
    ASSERT_NO_FATAL_FAILURE(ask_for_mira());
    const std::size_t attacks_before = field_count(3038), moves_before = field_count(3034);

    const ui::UiRect ok = rect_of(outer->message.yes);
    press_at(ok.left + ok.width / 2, ok.top + ok.height / 2);
    // A swing in its motion and a walk along a path, as the world left them.
    if (c.attacking) {
        st->attack_target.state = game::kAttackUnderWay;
        st->own_actor.motion_time = 5.0f;
    }
    if (c.walking) st->own_actor.path = {{40, 0, 40}, {80, 0, 40}};
    release_at(ok.left + ok.width / 2, ok.top + ok.height / 2);

    const auto moves = sent(3123);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].size(), 45u);
    EXPECT_EQ(field_text(moves[0], 8, 33), "Mira");
    // The first stack's cell, though it holds 0.
    EXPECT_EQ(moves[0][41] | (moves[0][42] << 8), 3);
    EXPECT_EQ(moves[0][43] | (moves[0][44] << 8), 2);
    EXPECT_FALSE(lobby::outer_message_box_visible(*outer));
    EXPECT_FALSE(friends().window_shown);
    EXPECT_FALSE(friends().confirm_name);
    EXPECT_EQ(friends().moving_name, "Mira");
    EXPECT_EQ(field_count(3038) - attacks_before, c.attacking ? 1u : 0u);
    EXPECT_EQ(field_count(3034) - moves_before, c.walking ? 1u : 0u);
    EXPECT_TRUE(st->own_actor.path.empty());
    EXPECT_EQ(st->attack_target.state, c.attacking ? game::kAttackIdle : st->attack_target.state);

    // The wait box over the game, with its text; it holds the gate.
    ASSERT_TRUE(wait_root());
    EXPECT_EQ(outer->wait.text, c.shown);
    EXPECT_TRUE(friends().move_wait_shown);
    EXPECT_TRUE(screen->stage_frame()->frame().gate().is_open(ui::GateEntry::move_to_friend));
    const hud::OuterBoxHold* hold = st->services.find<hud::OuterBoxHold>();
    ASSERT_NE(hold, nullptr);
    EXPECT_TRUE(hold->shown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveConfirm,
    ::testing::Values(MoveCase{"Standing", false, false, "Hold on", "Hold on"},
                      MoveCase{"Attacking", true, false, "Hold on", "Hold on"},
                      MoveCase{"Walking", false, true, std::nullopt, "Please wait..."},
                      MoveCase{"AttackingWhileWalking", true, true, "   ", "Please wait..."}),
    [](const auto& info) { return std::string(info.param.name); });

// The wait box answers to its own OK and its time, never to the move's result;
// a second Go to within the 10 s names the first friend.
TEST_F(MoveConfirm, TheWaitBoxClosesByItsOkOrItsTimeNotByTheResult) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    give_cards({3});
    // Bram offline lists after Mira; the guard refuses before the offline check.
    agent({fm::friend_entry("Mira", 1, 30, true, 0), fm::friend_entry("Bram", 1, 12, false, 0)});
    ASSERT_NO_FATAL_FAILURE(ask_for_mira());
    click(rect_of(outer->message.yes));
    ASSERT_EQ(sent(3123).size(), 1u);
    ASSERT_TRUE(wait_root());

    agent({fm::move_result(1)});
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Moved to friend.", false}));
    EXPECT_FALSE(friends().moving_name);
    EXPECT_TRUE(wait_root());
    EXPECT_TRUE(friends().move_wait_shown);

    // Its OK closes it; the world sees the frame's input again.
    const auto button = ui::find_child_by_id(outer->tree, *wait_root(), 5);
    ASSERT_TRUE(button);
    click(rect_of(*button));
    EXPECT_FALSE(wait_root());
    EXPECT_FALSE(friends().move_wait_shown);
    EXPECT_FALSE(screen->stage_frame()->frame().gate().is_open(ui::GateEntry::move_to_friend));

    // A second move; its box counts 10 s by the frames and goes once less than 1 s is left.
    ASSERT_NO_FATAL_FAILURE(ask_for_mira());
    click(rect_of(outer->message.yes));
    ASSERT_EQ(sent(3123).size(), 2u);
    frame_with(idle(), 8.5f);
    EXPECT_TRUE(wait_root());
    frame_with(idle(), 0.4f);
    EXPECT_TRUE(wait_root());
    frame_with(idle(), 0.2f);
    EXPECT_FALSE(wait_root());
    EXPECT_FALSE(friends().move_wait_shown);

    // Within the 10 s of the request another friend is refused with the first name.
    key(platform::kKeyF);
    const FriendsLayout l = layout();
    click(l.list.left + 100, l.list.top + 70);
    ASSERT_EQ(friends().selected_name, "Bram");
    click(l.actions[kMoveTo]);
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Already moving to Mira…", true}));
    EXPECT_FALSE(friends().confirm_name);
    EXPECT_FALSE(lobby::outer_message_box_visible(*outer));
    EXPECT_EQ(sent(3123).size(), 2u);
}

// The card that was there at Go to has left the bag by the time of OK.
TEST_F(MoveConfirm, OkAfterTheLastCardLeftTheBagSendsNothingAndSaysWhy) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    give_cards({1});
    agent({fm::friend_entry("Mira", 1, 30, true, 0)});
    ASSERT_NO_FATAL_FAILURE(ask_for_mira());
    { const auto r = rect_of(outer->message.yes); fprintf(stderr, "OK %f %f %f %f vis %d\n", r.left, r.top, r.width, r.height, (int)outer->tree.node(outer->message.yes).visible); }
    deliver({test::item::bag_remove(3, 2)});
    ASSERT_FALSE(find_friend_cards(*st));
    click(rect_of(outer->message.yes));
    EXPECT_TRUE(sent(3123).empty());
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"You need a Friend Card in your bag", true}));
    EXPECT_FALSE(lobby::outer_message_box_visible(*outer));
    EXPECT_FALSE(wait_root());
    EXPECT_FALSE(friends().moving_name);
    EXPECT_TRUE(friends().window_shown);
}

// Cancel closes the box and sends nothing; the window stays for another choice.
TEST_F(MoveConfirm, CancelClosesTheBoxAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    give_cards({1});
    agent({fm::friend_entry("Mira", 1, 30, true, 0)});
    ASSERT_NO_FATAL_FAILURE(ask_for_mira());
    click(rect_of(outer->message.no));
    EXPECT_FALSE(lobby::outer_message_box_visible(*outer));
    EXPECT_FALSE(friends().confirm_name);
    EXPECT_FALSE(wait_root());
    EXPECT_TRUE(sent(3123).empty());
    EXPECT_TRUE(friends().window_shown);
    EXPECT_TRUE(notices().empty());
}

}  // namespace
}  // namespace vanto::social::test_friends
