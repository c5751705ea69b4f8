// VANTO_NPC_PREVIEW and VANTO_DUEL_PREVIEW: the NPC choice, the duel's
// message, and the fixtures run by the preview on the sample client.
#include "preview/travel_duel_fixtures.hpp"

#include <gtest/gtest.h>

#include "game/duel.hpp"
#include "game_page_run.hpp"
#include "quest/quest_feature.hpp"
#include "sample/sample_preview_items.hpp"

namespace vanto::preview {
namespace {

TEST(TravelDuelFixtures, BusTerminalNpcOfSmallestId) {
    rules::CrowTable crows;
    const auto add = [&](std::uint32_t id, std::uint32_t kind, std::string talk) {
        rules::CrowData c;
        c.id = id;
        c.kind = kind;
        c.talk_file = std::move(talk);
        crows.insert(id, c);
    };
    EXPECT_EQ(bus_terminal_npc(crows), std::nullopt);
    add(5, 2, "npc_1_busteminal.ntk");  // a monster
    add(6, 1, "npc_1_busteminal.ntk.bak");
    add(7, 1, "NPC_1_BUSTEMINAL.NTK");
    EXPECT_EQ(bus_terminal_npc(crows), std::nullopt);
    add(90, 1, "npc_1_busteminal.ntk");
    add(40, 1, "npc_1_busteminal.ntk");
    EXPECT_EQ(bus_terminal_npc(crows), 40u);
}

TEST(TravelDuelFixtures, DuelStartMessage) {
    const net::NetMessage m = duel_start_message(77, {1.5f, -2.0f, 3.25f});
    ASSERT_EQ(m.size(), 44u);
    EXPECT_EQ(net::get_u32(m, 4), net::kGameMsgBase + game::kDuelStartCode);
    EXPECT_EQ(net::get_u32(m, 8), 1u);
    EXPECT_EQ(net::get_u32(m, 12), 77u);
    EXPECT_EQ(net::get_f32(m, 16), 1.5f);
    EXPECT_EQ(net::get_f32(m, 20), -2.0f);
    EXPECT_EQ(net::get_f32(m, 24), 3.25f);
    EXPECT_EQ(std::vector<std::uint8_t>(m.begin() + 28, m.begin() + 32), (std::vector<std::uint8_t>{0, 1, 0xFF, 0xFF}));
    EXPECT_EQ(net::get_f32(m, 32), 1.0f);
    EXPECT_EQ(net::get_f32(m, 36), 1.0f);
    EXPECT_EQ(net::get_u32(m, 40), 0u);
}

// The sample's bus terminal NPC stands at the own position as actor 60001
// and its window opens; "maps" shows the travel list in map view.
TEST(TravelDuelFixtures, NpcTravelOnTheSampleClient) {
    for (const std::string value : {"", "travel", "maps"}) {
        SCOPED_TRACE(value);
        bool spawned = false, open = false, maps = false;
        std::size_t destinations = 0;
        std::uint32_t class_id = 0;
        auto run = test::run_game_page({{"VANTO_NPC_PREVIEW", value}}, [&](game::GameState& state) {
            auto it = state.creature_map.find(kPreviewNpcActor);
            spawned = it != state.creature_map.end();
            if (spawned) class_id = it->second.class_id;
            auto* q = state.services.find<quest::QuestFeature>();
            ASSERT_NE(q, nullptr);
            open = q->window().window_open != 0;
            maps = q->window().maps_view;
            destinations = q->window().destinations.size();
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        EXPECT_TRUE(spawned);
        EXPECT_EQ(class_id, sample::kSampleBusTerminalClass);
        EXPECT_TRUE(open);
        EXPECT_EQ(destinations > 0, !value.empty());
        EXPECT_EQ(maps, value == "maps");
    }
}

// The offline map has no other player: no duel, no question.
TEST(TravelDuelFixtures, DuelWithoutPlayersDoesNothing) {
    for (const std::string value : {"options", "win"}) {
        bool duel = true;
        bool question = true;
        auto run = test::run_game_page({{"VANTO_DUEL_PREVIEW", value}}, [&](game::GameState& state) {
            duel = state.tick.duel.has_value();
            question = state.tick.trade.session.duel_box.has_value();
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        EXPECT_FALSE(duel) << value;
        EXPECT_FALSE(question) << value;
    }
}

// With other players in view (VANTO_PEERS 2) the opponent is the one of
// smallest id (500, "COAT-SHOES-1"): "options" opens the duel question
// alone; the other values start the duel, its ring around the own position,
// then give their notice (with the banner's picture), or none.
TEST(TravelDuelFixtures, DuelWithTheFirstPlayer) {
    struct Case {
        std::string value;
        bool duel;
        std::string banner;  // empty: none of the banners
    };
    const std::vector<std::string> banners{"Duel started", "Victory over COAT-SHOES-1", "Defeated by COAT-SHOES-1"};
    for (const Case& c : {Case{"options", false, ""}, Case{"fight", true, "Duel started"},
                          Case{"win", true, "Victory over COAT-SHOES-1"},
                          Case{"lose", true, "Defeated by COAT-SHOES-1"}, Case{"spar", true, ""}}) {
        SCOPED_TRACE(c.value);
        std::optional<game::DuelRecord> duel;
        std::optional<game::DuelBox> question;
        math::Vec3 own{};
        std::string own_name;
        std::vector<std::string> notices;
        auto run = test::run_game_page({{"VANTO_DUEL_PREVIEW", c.value}, {"VANTO_PEERS", "2"}}, [&](game::GameState& state) {
            duel = state.tick.duel;
            for (const game::NoticeEntry& n : state.player_state.notices.history) notices.push_back(n.text);
            question = state.tick.trade.session.duel_box;
            own = state.own_actor.position;
            own_name = state.own_actor.label;
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        EXPECT_EQ(duel.has_value(), c.duel);
        EXPECT_EQ(question.has_value(), !c.duel);
        if (question) {
            EXPECT_EQ(question->requester_name, "COAT-SHOES-1");
            EXPECT_EQ(question->own_name, own_name);
        }
        if (duel) {
            EXPECT_EQ(duel->opponent_id, 500u);
            EXPECT_EQ(duel->markers.size(), game::kDuelRingMarkers) << "the ring around the duel area";
            EXPECT_FLOAT_EQ(duel->centre.x, own.x);
            EXPECT_FLOAT_EQ(duel->centre.z, own.z);
        }
        for (const std::string& b : banners)
            EXPECT_EQ(std::find(notices.begin(), notices.end(), b) != notices.end(), b == c.banner) << b;
    }
}

}  // namespace
}  // namespace vanto::preview
