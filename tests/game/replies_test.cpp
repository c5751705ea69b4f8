// The rename, pet rename and school change results, other players' new
// names and the GM replies, from the loopback peer's field connection
// through the session's decoders, the field-event dispatcher and the in-game
// frame that shows the queued texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>

#include "game/dispatch.hpp"
#include "game/replies.hpp"
#include "hud/card_dialogs.hpp"
#include "net/world_wire.hpp"
#include "platform/log.hpp"
#include "reply_stage.hpp"
#include "support/reply_messages.hpp"

namespace vanto::game {
namespace replies_test {

namespace r = test::replies;
using reply_stage::ReplyStage;

struct CardCase {
    const char* what;
    test::PeerBytes message;
    std::string text;
    bool alert;
};

TEST_F(ReplyStage, CardResultsShowTheirTextsOnTheFrame) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const CardCase cases[] = {
        {"rename 5", r::rename_result(5, "Ann"), "The rename failed.", true},
        {"pet rename 5", r::pet_rename_result(5, "Rex"), "The pet rename failed.", true},
        {"rename 7", r::rename_result(7, "Ann"), "[Ann], this name already exist.", true},
        {"pet rename 6", r::pet_rename_result(6, "Ann"), "[Ann], this name already exist.", true},
        {"rename 4", r::rename_result(4, "A"), "The name is too short.", true},
        {"rename 9", r::rename_result(9, "Ann"), "The name holds a wrong Vietnamese letter.", true},
        {"pet rename 8", r::pet_rename_result(8, "Rex"), "The name holds a wrong Vietnamese letter.", true},
        {"pet rename 9", r::pet_rename_result(9, "Rex"), "That name can't be used.", true},
        {"pet renamed", r::pet_rename_result(1, "Rex"), "Pet name changed from \"\" to \"Rex\"", false},
        {"school 3", r::school_result(3), "Finish or give up your quests before changing school.", true},
        {"school 6", r::school_result(6), "That is already your school.", true},
        {"school 99", r::school_result(99), "The school change failed.", true},
        {"school 7", r::school_result(7), "Change School Success, Character will logout.", false},
    };
    for (const CardCase& c : cases) {
        deliver({c.message});
        ASSERT_FALSE(notices().empty()) << c.what;
        EXPECT_EQ(notices().back().text, c.text) << c.what;
        EXPECT_EQ(notices().back().alert, c.alert) << c.what;
    }
    // The finished school change put up the frame's message dialog.
    const auto& dialog = screen->stage_frame()->find<hud::CardDialogs>()->dialog();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_TRUE(std::holds_alternative<hud::MessageCard>(*dialog));
}

// The frame's text table: a key present replaces the fallback (a multi-line
// text shown on one line); a blank one, or one beginning with "?", does not.
TEST_F(ReplyStage, TheTextTableReplacesTheFallbackUnlessItsTextIsMissing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    texts.entries["EMINVEN_RENAME_FB_FAIL"] = {"Renaming", "", "failed"};
    texts.entries["NEWCHAR_NAME_TOO_SHORT"] = {"Too", "short"};
    texts.entries["EMINVEN_RENAME_FROM_DB_FAIL"] = {"%s", "is", "taken"};
    texts.entries["EMFB_CHANGE_SCHOOL_FAILED"] = {"?EMFB_CHANGE_SCHOOL_FAILED"};
    texts.entries["EMINVEN_RENAME_FB_NOITEM"] = {"  "};
    const CardCase cases[] = {
        {"word list", r::rename_result(5, "Ann"), "Renaming failed", true},
        {"multi-line", r::rename_result(4, "A"), "Too short", true},
        {"argument", r::rename_result(6, "%d%s"), "%d%s is taken", true},
        {"question mark", r::school_result(0), "The school change failed.", true},
        {"blank", r::rename_result(2, "Ann"), "You don't have the rename card.", true},
    };
    for (const CardCase& c : cases) {
        deliver({c.message});
        ASSERT_FALSE(notices().empty()) << c.what;
        EXPECT_EQ(notices().back().text, c.text) << c.what;
    }
}

// The results clear the card request's time; a result cut short does nothing.
TEST_F(ReplyStage, CardResultsEndTheCardRequestAndShortOnesAreDropped) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const std::size_t before = st->player_state.notices.history.size();
    deliver({r::resized(r::rename_result(5, "Ann"), 44), r::resized(r::school_result(5), 11),
             r::resized(r::pet_rename_result(5, "Rex"), 24)});
    EXPECT_EQ(st->player_state.notices.history.size(), before);
    for (const auto& m : {r::rename_result(5, "Ann"), r::pet_rename_result(5, "Rex"), r::school_result(5)}) {
        st->frame_feedback.card_request_since = clock.now();
        deliver({m});
        EXPECT_FALSE(st->frame_feedback.card_request_since.has_value());
    }
}

// The dispatcher drops a 621 below its length even when it reaches it.
TEST(RepliesDispatch, ARenameResultOfFortyFourBytesHasNoEffect) {
    auto owned = std::make_unique<GameState>();
    GameState& state = *owned;
    net::Bytes bytes = r::resized(r::rename_result(5, "Ann"), 44);
    dispatch_game_event(state, net::Event(net::RawGameMessage{kRenameResultCode, bytes}));
    EXPECT_TRUE(state.frame_feedback.pending_texts.empty());
    bytes = r::rename_result(5, "Ann");
    dispatch_game_event(state, net::Event(net::RawGameMessage{kRenameResultCode, bytes}));
    ASSERT_EQ(state.frame_feedback.pending_texts.size(), 1u);
    EXPECT_EQ(state.frame_feedback.pending_texts[0].fallback, "The rename failed.");
}

TEST(RepliesDispatch, SchoolResultSevenSetsTheModalBoxAndNoOtherDoes) {
    for (std::uint32_t result : {1u, 6u, 7u, 8u}) {
        auto owned = std::make_unique<GameState>();
        GameState& state = *owned;
        dispatch_game_event(state, net::Event(net::RawGameMessage{kSchoolResultCode, r::school_result(result)}));
        EXPECT_EQ(state.frame_feedback.modal_box, result == 7 ? hud::kSchoolChangedBox : hud::kNoModalBox) << result;
        ASSERT_EQ(state.frame_feedback.pending_texts.size(), 1u);
        EXPECT_EQ(state.frame_feedback.pending_texts[0].alert, result != 7) << result;
    }
}

// Another player's new name replaces the known player's; the own id and an
// unknown player change nothing.
TEST_F(ReplyStage, ARenameBroadcastRenamesOnlyAnotherKnownPlayer) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->player_map[500].label = "Old";
    const std::string own = st->own_actor.label;
    deliver({r::player_renamed(500, "New\x01Name"), r::player_renamed(kOwn, "Thief"), r::player_renamed(501, "Nobody")});
    EXPECT_EQ(st->player_map[500].label, "NewName");
    EXPECT_EQ(st->own_actor.label, own);
    EXPECT_FALSE(st->player_map.contains(501));
    EXPECT_TRUE(notices().empty());
}

// The own pet's rename names the old and the new name; another player's
// pet takes its new name without a text.
TEST_F(ReplyStage, PetRenamesRenameThePetRecords) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->own_pet.emplace();
    st->own_pet->name = "Fido";
    st->own_pet->id = 9;
    st->pets[500].name = "Pup";
    deliver({r::pet_rename_result(1, "Rex")});
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().text, "Pet name changed from \"Fido\" to \"Rex\"");
    EXPECT_FALSE(notices().back().alert);
    EXPECT_EQ(st->own_pet->name, "Rex");
    const std::size_t shown = st->player_state.notices.history.size();
    deliver({r::pet_renamed(500, "Wolfie"), r::pet_renamed(501, "Nobody")});
    EXPECT_EQ(st->pets[500].name, "Wolfie");
    EXPECT_EQ(st->pets[500].actor.label, "Wolfie");
    EXPECT_FALSE(st->pets.contains(501));
    EXPECT_EQ(st->own_pet->name, "Rex");
    EXPECT_EQ(st->player_state.notices.history.size(), shown);
}

// New names from the server lose the controls that turn text around, as
// chat names do (E2 80 AE is not kept): the own rename, another player's,
// the own pet's and another player's pet's. A name of nothing visible
// (none, blanks, an ideographic space, a zero-width space, or only such a
// control) keeps every old name, each with the own rename's warning, and
// the own pet's shows no "changed" text.
TEST_F(ReplyStage, NewNamesAreCleanedAndBlankOnesKeepTheOldName) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->player_map[500].label = "Old";
    st->own_pet.emplace();
    st->own_pet->name = "Fido";
    st->own_pet->id = 9;
    st->pets[600].name = "Pup";
    deliver({r::player_renamed(500, "\u202E" "Bob"), r::pet_rename_result(1, "\u202E" "Rex"),
             r::pet_renamed(600, "\u2066" "Wolf" "\u2069"), r::rename_result(1, "\u202A" "Mira")});
    EXPECT_EQ(st->player_map[500].label, "Bob");
    EXPECT_EQ(st->own_pet->name, "Rex");
    EXPECT_EQ(st->pets[600].name, "Wolf");
    EXPECT_EQ(st->pets[600].actor.label, "Wolf");
    EXPECT_EQ(st->own_actor.label, "Mira");
    ASSERT_FALSE(notices().empty());
    for (const std::string_view blank : {"", "   ", "\u3000", "\u200B", " \u200B\u3000 ", "\u202E"}) {
        SCOPED_TRACE(testing::Message() << "\"" << blank << "\"");
        const std::size_t shown = st->player_state.notices.history.size();
        log::Capture cap(log::Level::warn);
        deliver({r::player_renamed(500, blank), r::pet_rename_result(1, blank), r::pet_renamed(600, blank),
                 r::rename_result(1, blank)});
        frame();
        EXPECT_EQ(st->player_map[500].label, "Bob");
        EXPECT_EQ(st->own_pet->name, "Rex");
        EXPECT_EQ(st->pets[600].name, "Wolf");
        EXPECT_EQ(st->own_actor.label, "Mira");
        EXPECT_EQ(st->player_state.notices.history.size(), shown);
        const auto lines = cap.lines();
        EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) {
                      return l.find("a rename without a name") != std::string::npos;
                  }),
                  4);
    }
}

// --- GM replies ---

struct GmCase {
    const char* what;
    test::PeerBytes message;
    std::vector<std::string> lines;
};

TEST_F(ReplyStage, GmRepliesAddTheirLinesToTheSystemChannel) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const rules::CrowData* wolf = st->crow_table.find(1);
    ASSERT_NE(wolf, nullptr);
    r::GmCharacterInfo info;
    info.character = 900;
    info.map = 0x00030002;
    info.x = 10;
    info.y = 20;
    info.level = 33;
    info.hp = {1, 2};
    info.exp = {5, 6};
    info.club = "Club";
    const GmCase cases[] = {
        {"rate, 16 bytes", r::gm_event_start(3794, 1.5f, 0), {"Experience Event Start New Rate : 1.50"}},
        {"failed", r::gm_event_start(3798, 1.5f, 1), {"Item Drop Rate Event Start Failed! Set Proper Rate!"}},
        {"12 bytes", r::resized(r::gm_event_start(3794, 1.5f, 1), 12), {"Experience Event Start New Rate : 1.50"}},
        {"15 bytes", r::resized(r::gm_event_start(3794, 1.5f, 1), 15), {"Experience Event Start New Rate : 1.50"}},
        {"8 bytes", r::resized(r::gm_event_start(3794, 1.5f, 0), 8), {"Experience Event Start New Rate : 0.00"}},
        {"11 bytes", r::resized(r::gm_event_start(3802, 1.5f, 0), 11), {"Money Drop Rate Event Start New Rate : 0.00"}},
        {"end", r::gm_event_end(3804, 12.25f), {"Money Drop Event End! Restore to original Rate : 12.25"}},
        {"count 0", r::gm_player_count(900, "Bob", 0), {"Bob\t: charid = 900"}},
        {"count 5", r::gm_player_count(900, "Bob", 5), {"Player Count : 6"}},
        {"no count", r::resized(r::gm_player_count(900, "Bob", 5), 48), {"Bob\t: charid = 900"}},
        {"summon 6", r::gm_item_summon(6), {"The item could not be created."}},
        {"summon, no result", r::resized(r::gm_item_summon(5), 8), {"Wrong item password."}},
        {"character",
         r::gm_character_info(info),
         {"charid       : 900", "mapid        : 2/3", "position     : 10/20", "level        : 33",
          "hp           : 1/2", "mp           : 0/0", "sp           : 0/0", "cp           : 0/0",
          "exp          : 5/6", "club         : Club"}},
        {"character cut after the level",
         r::resized(r::gm_character_info(info), 26),
         {"charid       : 900", "mapid        : 2/3", "position     : 10/20", "level        : 33",
          "hp           : 0/0", "mp           : 0/0", "sp           : 0/0", "cp           : 0/0",
          "exp          : 0/0", "club         : "}},
        {"free text", r::gm_free_text("Hello\x01 world\x7F!"), {"Hello world!"}},
        {"block",
         r::gm_chat_block(true, "acct", "Bob", 30),
         {"block        : true", "user account : acct", "char name    : Bob", "block minute : 30"}},
        {"moved", r::gm_move_to_player(3, 4), {"The character is on channel 3."}},
        {"not found", r::resized(r::gm_move_to_player(3, 1), 12), {"The character was not found."}},
        {"map", test::PeerMessage(3844, 16).u32(8, 2).u32(12, test_fixture::kListedMap),
         {"pc_map : Sample Field, channel 2, mapid[2/1]"}},
        {"unlisted map", test::PeerMessage(3844, 16).u32(8, 2).u32(12, test_fixture::kUnlistedMap), {}},
        {"position", test::PeerMessage(3846, 17).u8(8, 1).u32(9, 7).u32(13, static_cast<std::uint32_t>(-8)),
         {"pc_pos : 7, -8"}},
        {"no position", r::gm_header_only(3846), {"pc_pos : not found"}},
        {"crow", r::gm_crow_info(1, 0, 4, 2), {"type : monster, mid : 1, SID : 0, num : 4, name : " + wolf->name}},
        {"unknown crow", r::gm_crow_info(999, 0, 4, 1), {}},
        {"accepted", r::gm_header_only(3854), {}},
        {"npc position", test::PeerMessage(3842, 16).u32(8, static_cast<std::uint32_t>(-3)).u32(12, 4),
         {"npc_pos : -3, 4"}},
        {"drop end", r::gm_event_end(3800, 1.0f), {"Item Drop Event End! Restore to original Rate : 1.00"}},
        {"account",
         test::PeerMessage(3875, 78).u32(8, 41).text(12, "acct").text(33, "Bob").u32(70, 2).u32(74, 0x1234),
         {"user account : acct", "char name    : Bob", "channel      : 2", "charid       : 41", "gaeaid       : 4660"}},
        {"account cut inside the name", r::resized(test::PeerMessage(3875, 78).u32(8, 41).text(12, "acct").text(33, "Bob"), 50),
         {"user account : acct", "char name    : ", "channel      : 0", "charid       : 41", "gaeaid       : 0"}},
    };
    for (const GmCase& c : cases) {
        const std::size_t before = st->chat.lines.size();
        deliver({c.message});
        const auto lines = chat_lines();
        ASSERT_GE(lines.size(), before) << c.what;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()), c.lines)
            << c.what;
    }
    for (const ChatLine& l : st->chat.lines) {
        EXPECT_EQ(l.colour, kGmLineColour);
        EXPECT_EQ(l.kind, kSystemChannel);
        EXPECT_FALSE(l.sender.has_value());
        EXPECT_FALSE(l.link.has_value());
    }
}

// The GM tool fields: the summon's status and success, the warning flag and
// the password lock with its moment.
TEST_F(ReplyStage, GmRepliesFillTheGmToolFields) {
    ASSERT_NO_FATAL_FAILURE(enter());
    deliver({r::gm_item_summon(5)});
    EXPECT_EQ(st->gm_tool.status_text, "The item was created.");
    EXPECT_TRUE(st->gm_tool.summon_succeeded);
    deliver({r::gm_item_summon(6)});
    EXPECT_EQ(st->gm_tool.status_text, "The item could not be created.");
    EXPECT_FALSE(st->gm_tool.summon_succeeded);
    deliver({test::PeerMessage(3883, 9).u8(8, 2)});
    EXPECT_TRUE(st->gm_tool.warning);
    deliver({r::gm_header_only(3883)});
    EXPECT_FALSE(st->gm_tool.warning);
    clock.advance(std::chrono::seconds(3));
    deliver({test::PeerMessage(3912, 12).u32(8, 900)});
    ASSERT_TRUE(st->gm_tool.password_lock.has_value());
    EXPECT_EQ(st->gm_tool.password_lock->seconds, 900);
    EXPECT_EQ(st->gm_tool.password_lock->arrived, clock.now());
    EXPECT_TRUE(chat_lines().size() == 2u);  // the two summon lines only
}

// Over the landing: the peer answers as a GM command's answer would come.
TEST_F(ReplyStage, ThePlayerCountArrivesAfterTheLandingAsTheLastChatLine) {
    peer.after_landing = {r::gm_player_count(900, "Bob", 5)};
    ASSERT_NO_FATAL_FAILURE(enter());
    for (int i = 0; i < 40 && (st->chat.lines.empty() || st->chat.lines.back().text != "Player Count : 6"); ++i) frame();
    ASSERT_FALSE(st->chat.lines.empty());
    EXPECT_EQ(st->chat.lines.back().text, "Player Count : 6");
}

}  // namespace replies_test
}  // namespace vanto::game
