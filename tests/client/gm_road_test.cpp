// The GM commands typed into the chat line and sent with Enter through the
// frame's key input: the loopback peer's join answer carries the account
// level, and the peer reads the requests on the connection each goes out on.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "game/game_fixture.hpp"
#include "game/name_plates.hpp"
#include "game/world_map_view.hpp"
#include "game/step.hpp"
#include "gm/gm.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::client {
namespace gm_road_test {

using test::PeerBytes;
using test::PeerRole;

constexpr std::uint32_t kLocalColour = 0xFFB6E0C8u;
constexpr std::uint32_t kOwnId = 101;  // the peer's first character

// Little-endian whole messages, as the documented layouts give them.
struct Expect {
    PeerBytes b;
    Expect(std::uint32_t type, std::size_t size) : b(size, 0) { u32(0, static_cast<std::uint32_t>(size)).u32(4, type); }
    Expect& u8(std::size_t at, std::uint8_t v) {
        b[at] = v;
        return *this;
    }
    Expect& u16(std::size_t at, std::uint16_t v) { return u8(at, v & 0xFF).u8(at + 1, v >> 8); }
    Expect& u32(std::size_t at, std::uint32_t v) { return u16(at, v & 0xFFFF).u16(at + 2, v >> 16); }
    Expect& f32(std::size_t at, float v) {
        std::uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        return u32(at, u);
    }
    Expect& text(std::size_t at, std::string_view t) {
        std::copy(t.begin(), t.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return *this;
    }
};

class GmRoad : public FrameRoad {
protected:
    void enter_as(std::uint32_t level) {
        peer.script.join_user_level = level;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    }
    // One line typed into the chat input and sent with Enter.
    void line(const std::string& text) {
        if (!state().chat.editing) key(SDL_SCANCODE_RETURN);
        // A refused line stays in the input: it is erased as a player would.
        for (int i = 0; i < 200 && !stage->tree.editing.characters.empty(); ++i) key(SDL_SCANCODE_BACKSPACE);
        type(text);
        key(SDL_SCANCODE_RETURN);
        redraw();
    }
    std::string last_line() { return state().chat.lines.empty() ? std::string() : state().chat.lines.back().text; }
    std::vector<PeerBytes> got(std::uint32_t type, PeerRole role = PeerRole::game) {
        return peer.received_of(role, type);
    }
    // Every message of these types the client sent, after a few frames more.
    std::size_t count_all(std::initializer_list<std::uint32_t> types) {
        for (int i = 0; i < 3; ++i) redraw();
        std::size_t n = 0;
        for (std::uint32_t t : types) n += got(t, PeerRole::game).size() + got(t, PeerRole::field).size();
        return n;
    }
};

// Below level 20 no line is a GM command: the chat takes it as its own.
TEST_F(GmRoad, BelowLevelTwentyTheChatAnswersAndNothingIsSent) {
    ASSERT_NO_FATAL_FAILURE(enter_as(19));
    const auto* account = state().services.find<game::AccountLevel>();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->user_level(state()), 19u);
    line("/m2p 1 0 5 5");
    EXPECT_EQ(last_line(), "[System] Unknown command /m2p. Use /help.");
    line("& everyone listen");
    EXPECT_EQ(last_line(), "[System] System notices are for game masters.");
    EXPECT_EQ(count_all({3836, 2992}), 0u);
}

// Each line builds its request byte for byte and sends it on its connection.
TEST_F(GmRoad, TheCommandsSendTheirRequests) {
    ASSERT_NO_FATAL_FAILURE(enter_as(30));
    const auto* account = state().services.find<game::AccountLevel>();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->user_level(state()), 30u);
    struct Case {
        std::string line;
        PeerRole role;
        PeerBytes expected;
    };
    const std::uint32_t map = state().map_id;
    const std::vector<Case> cases = {
        {"/m2p 3,0,120,340", PeerRole::game, Expect(3836, 20).u32(8, 3).u32(12, 120).u32(16, 340).b},
        {"/m2mp 3 1 -1 70000", PeerRole::game, Expect(4514, 16).u32(8, 0x00010003).u16(12, 0xFFFF).u16(14, 4464).b},
        {"/eventexp_begin 1.5", PeerRole::game, Expect(3793, 16).f32(8, 1.5f).u32(12, kOwnId).b},
        {"/eventmoney_end", PeerRole::game, Expect(3803, 12).u32(8, kOwnId).b},
        {"/btg 10 20 60 30 120 9", PeerRole::game,
         Expect(4296, 36).u32(8, 10).u32(12, 20).u32(16, 60).u32(20, 30).f32(24, 99.0f).f32(28, 3.0f).u32(32, 0).b},
        {"/slotbegin 1 5 0 7 8", PeerRole::game,
         Expect(4810, 27).u32(8, map).u16(12, 1).u16(14, 5).u16(16, 1).u32(18, 7).u32(22, 8).u8(26, 1).b},
        {"/slotbegin 1 5 25 7 8", PeerRole::game,
         Expect(4810, 27).u32(8, map).u16(12, 1).u16(14, 5).u16(16, 10).u32(18, 7).u32(22, 8).u8(26, 1).b},
        {"/mob_del 7", PeerRole::game, Expect(3859, 13).u8(8, 1).u16(9, 0xFFFF).u16(11, 0xFFFF).b},
        {"/mob_del 0", PeerRole::game, Expect(3859, 13).u8(8, 0).u16(9, 0xFFFF).u16(11, 0xFFFF).b},
        {"/kick Ann", PeerRole::game, Expect(3832, 53).u32(12, 1).text(20, "Ann").b},
        {"/msgview off", PeerRole::game, Expect(4294, 41).b},
        {"/msgview Ann Bo", PeerRole::game, Expect(4294, 41).text(8, "Ann").b},
        {"/weather snow", PeerRole::game, Expect(3823, 13).u8(8, 1).u32(9, 2).b},
        {"/warning_msg on", PeerRole::game, Expect(3881, 13).u8(12, 1).b},
        {"/crow_list npc", PeerRole::game, Expect(4306, 9).u8(8, 2).b},
        {"/dsp allplayer", PeerRole::game, Expect(3884, 8).b},
        {"& hi", PeerRole::game,
         // The notice: kind 1, no name, the text after "&" with its blank, no item link.
         [] {
             Expect e(2992, 336);
             e.u32(8, 1).text(46, " hi");
             return e.b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::uint32_t type = c.expected[4] | c.expected[5] << 8;
        const std::size_t before = got(type, c.role).size();
        line(c.line);
        const auto all = peer_got(type, before + 1, c.role);
        ASSERT_EQ(all.size(), before + 1);
        const PeerBytes& m = all.back();
        if (type == 2992) {
            // The link record after the text is the chat's own: only the fields before it.
            ASSERT_EQ(m.size(), c.expected.size());
            EXPECT_TRUE(std::equal(m.begin(), m.begin() + 152, c.expected.begin()));
        } else {
            EXPECT_EQ(m, c.expected);
        }
    }
    // Lines that are handled and send nothing, and lines the chat takes back.
    const std::size_t before = count_all({3824, 3825, 3793, 4810, 3859});
    for (const char* quiet : {"/time 25", "/time -1", "/month 13", "/month 0", "/slotbegin 50 40 1 1 1", "/mob_del 1 2 3",
                              "&"})
        line(quiet);
    EXPECT_EQ(count_all({3824, 3825, 3793, 4810, 3859}), before);
    line("/eventexp_begin");
    EXPECT_EQ(last_line(), "[System] Unknown command /eventexp_begin. Use /help.");
    line("/eventexp_begin 1.5 x");
    EXPECT_EQ(last_line(), "[System] Unknown command /eventexp_begin. Use /help.");
    line("/GM");
    EXPECT_EQ(last_line(), "[System] Unknown command /gm. Use /help.");
    // "/time 12" goes out after all: the quiet lines were not lost.
    line("/time 12");
    EXPECT_EQ(peer_got(3824, 1, PeerRole::game).size(), 1u);
}

// Hidden from others, then from everyone: the word holds both bits, and the
// action state carries it with the run flags, as every other sender does.
TEST_F(GmRoad, VisibleChangesTheActionStateWord) {
    ASSERT_NO_FATAL_FAILURE(enter_as(20));
    const std::size_t before = got(game::kActionStateType).size();
    line("/visible none");
    line("/visible off");
    EXPECT_EQ(state().visibility_word, 0x3000u);
    auto all = peer_got(game::kActionStateType, before + 2, PeerRole::game);
    ASSERT_GE(all.size(), before + 2);
    const auto word = [](const PeerBytes& m) { return m[8] | m[9] << 8 | m[10] << 16 | std::uint32_t(m[11]) << 24; };
    EXPECT_EQ(all.back().size(), 12u);
    EXPECT_EQ(word(all.back()), game::action_state_word(state()));
    EXPECT_EQ(word(all.back()) & 0x3000u, 0x3000u);
    line("/visible on");
    EXPECT_EQ(state().visibility_word, 0u);
    all = peer_got(game::kActionStateType, before + 3, PeerRole::game);
    EXPECT_EQ(word(all.back()) & 0x3000u, 0u);
}

// The local answers: lines of the system channel in the GM colour.
TEST_F(GmRoad, TheLocalAnswersGoToTheSystemChannel) {
    ASSERT_NO_FATAL_FAILURE(enter_as(30));
    auto* tools = state().services.find<gm::GmTools>();
    ASSERT_NE(tools, nullptr);
    const std::size_t first = state().chat.lines.size();
    line("/dsp fps");
    EXPECT_EQ(last_line(), "fps  : ON");
    line("/dsp fps");
    EXPECT_EQ(last_line(), "fps  : OFF");
    line("/dsp console");
    EXPECT_EQ(last_line(), "console  : ON");
    line("/dsp off");
    EXPECT_EQ(last_line(), "console, fps  : OFF");
    EXPECT_EQ(tools->window_state().fps_flag, 0);
    EXPECT_EQ(tools->window_state().console_flag, 0);
    line("/m2g 9");
    EXPECT_EQ(last_line(), "gate 9 not found");
    line("/shop_info");
    EXPECT_EQ(last_line(), "Can't use the command in this map.");
    line("/btg 10 20 60 30 120 9");
    EXPECT_EQ(last_line(),
              "Limit Event Start, StartLv: 10, EndLv: 20, PlayTime: 60, BusterTime: 30 ExpGainRate: 99.000 "
              "ItemGainRate: 3.000 EventMinute 0");
    line("/item 25 3");
    EXPECT_EQ(last_line(), "Invalid Command! :P");
    line("/item 99 99 pw");
    EXPECT_EQ(last_line(), "Invalid item.");
    line("/profile on");
    EXPECT_EQ(last_line(), "profile  : on");
    line("/chatlog off party");
    EXPECT_EQ(last_line(), "chatlog  : off : party");
    // Every gate of the sample field, in the level file's order: the east one
    // leads out to the sample town.
    const std::size_t gates_from = state().chat.lines.size();
    line("/dsp gate");
    std::vector<std::string> gates;
    for (std::size_t i = gates_from; i < state().chat.lines.size(); ++i) gates.push_back(state().chat.lines[i].text);
    ASSERT_EQ(gates.size(), state().map.level_gates.size());
    ASSERT_FALSE(gates.empty());
    EXPECT_EQ(gates[0].rfind("1 [out]=>", 0), 0u) << gates[0];
    EXPECT_EQ(gates[1], "2 []");
    for (std::size_t i = first; i < state().chat.lines.size(); ++i) {
        const game::ChatLine& l = state().chat.lines[i];
        SCOPED_TRACE(l.text);
        EXPECT_EQ(l.kind, game::kSystemChannel);
        EXPECT_EQ(l.colour, kLocalColour);
        EXPECT_FALSE(l.sender.has_value());
    }
    // "/gm" opens the tool window's record and ends the typing.
    line("/gm");
    EXPECT_TRUE(tools->window_state().window_open);
    EXPECT_FALSE(state().chat.editing);
}

// The item password leaves no copy: not in the edit buffer's storage, the
// chat log, the unsent text or the program's log.
TEST_F(GmRoad, TheItemSummonKeepsNoCopyOfThePassword) {
    game::test_fixture::LogCapture log("debug");
    ASSERT_NO_FATAL_FAILURE(enter_as(30));
    const std::string password = "Zq7secretWord";
    const auto nowhere = [&] {
        // The buffer's whole storage, past its length too.
        const ui::EditState& edit = stage->tree.editing;
        const std::u32string_view typed(edit.characters.data(), edit.characters.capacity());
        const std::u32string wide(password.begin(), password.end());
        EXPECT_EQ(typed.find(wide), std::u32string_view::npos);
        for (const game::ChatLine& l : state().chat.lines) EXPECT_EQ(l.text.find(password), std::string::npos) << l.text;
        EXPECT_EQ(state().chat.unsent_text.find(password), std::string::npos);
        EXPECT_EQ(log.count(password), 0);
    };
    line("/item 25 3 " + password + " 5");
    EXPECT_EQ(last_line(), "Attempting to insert Red Potion quantity: 5");
    const auto summons = peer_got(4739, 1, PeerRole::field);
    ASSERT_EQ(summons.size(), 1u);
    PeerBytes expected = Expect(4739, 84).u32(8, 0x00030019).u16(12, 5).text(20, password).b;
    EXPECT_EQ(summons[0], expected);
    nowhere();
    // An amount of 0 summons one, as the tool window's summon does.
    line("/item 25 3 " + password + " 0");
    EXPECT_EQ(last_line(), "Attempting to insert Red Potion quantity: 1");
    nowhere();
    line("/item 99 99 " + password);
    EXPECT_EQ(last_line(), "Invalid item.");
    nowhere();
    EXPECT_EQ(peer_got(4739, 2, PeerRole::field).size(), 2u);
}

// A level-25 account is offered no item summon: the line shows nothing and
// sends nothing, yet the password is wiped all the same.
TEST_F(GmRoad, BelowMasterLevelTheItemLineDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_as(25));
    line("/item 25 3");
    EXPECT_EQ(last_line(), "Invalid Command! :P");
    const std::size_t lines = state().chat.lines.size();
    line("/item 25 3 hunter2");
    EXPECT_EQ(state().chat.lines.size(), lines);
    EXPECT_EQ(count_all({4739}), 0u);
    const std::u32string_view typed(stage->tree.editing.characters.data(), stage->tree.editing.characters.capacity());
    EXPECT_EQ(typed.find(U"hunter2"), std::u32string_view::npos);
}

// The world map offers its GM click from the same account level.
TEST_F(GmRoad, TheWorldMapTakesTheAccountLevel) {
    ASSERT_NO_FATAL_FAILURE(enter_as(30));
    game::WorldMapLists lists;
    worldmap::WorldMapView view;
    game::fill_world_map_view(state(), lists, view);
    EXPECT_EQ(view.user_level, 30u);
}

}  // namespace gm_road_test
}  // namespace vanto::client
