// The crowd fixtures on the offline game page of the sample client, run in
// this process: the players announced by the server's message, their
// vehicles and effects, the gate and the own vehicle.
#include "preview/peer_fixtures.hpp"

#include <gtest/gtest.h>

#include "client/frame_controller.hpp"
#include "game/game_state.hpp"
#include "net/world_wire.hpp"
#include "preview_run.hpp"
#include "rules/skills.hpp"

namespace vanto::preview {
namespace {

using test::game_of;
using test::run_sample_preview;

// The record goes through the player message and its decoder unchanged.
TEST(PeerFixtures, RecordReadsBackFromItsMessage) {
    const net::PlayerRecord r = peer_record(3, 0x00000002, {1.0f, 2.0f, 3.0f}, 77u);
    const net::NetMessage m = net::player_appear_message(r);
    auto back = net::decode_player_record(m);
    ASSERT_TRUE(back.has_value()) << back.error().message;
    EXPECT_EQ(back->id, 503u);
    EXPECT_EQ(back->name, "COAT-SHOES-4");
    EXPECT_EQ(back->second_text, "Master");
    EXPECT_EQ(back->third_text, std::optional<std::string>("-MI-"));
    EXPECT_EQ(back->class_bits, 1u << 4);
    EXPECT_EQ(back->points, 4772u);
    EXPECT_EQ(back->max_points, 4772u);
    EXPECT_EQ(back->position, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    ASSERT_TRUE(back->worn.has_value());
    EXPECT_EQ(back->worn->size(), 21u);
    EXPECT_EQ((*back->worn)[13].item_id, 77u);
    EXPECT_EQ((*back->worn)[0].item_id, net::kNoWornItem);
    EXPECT_EQ(back->mounted, std::optional<std::uint8_t>(1));
    EXPECT_EQ(back->vehicle_item, std::optional<std::uint32_t>(77));
    EXPECT_FALSE(back->battlefield.has_value());
}

// VANTO_PEERS: at most eight players in a row from 9 units left to 117
// right, 24 ahead; with VANTO_PEER_MOUNTS each rides the candidate (i + 1)
// mod n of its class; VANTO_PUBLIC_BUFF_PREVIEW puts three effects on each.
TEST(PeerFixtures, Peers) {
    struct Case {
        std::map<std::string, std::string> env;
        std::size_t peers;
        bool ride, buffs;
    } const cases[] = {
        {{{"VANTO_PEERS", "20"}}, 8, false, false},
        {{{"VANTO_PEERS", "+3"}, {"VANTO_PEER_MOUNTS", ""}, {"VANTO_PUBLIC_BUFF_PREVIEW", ""}}, 3, true, true},
        {{{"VANTO_PEERS", "0"}}, 0, false, false},
        {{{"VANTO_PEER_MOUNTS", "1"}}, 0, false, false},
    };
    for (const Case& c : cases) {
        auto env = c.env;
        env["VANTO_FRAMES"] = "1";
        auto run = run_sample_preview("game", env, [&](client::ClientState&, client::ClientFrame& frame) {
            game::GameState* s = game_of(frame);
            ASSERT_NE(s, nullptr);
            std::size_t others = 0;
            for (const auto& [id, p] : s->player_map) others += id != s->own_id;
            ASSERT_EQ(others, c.peers);
            const math::Vec3 own = s->own_actor.position;
            for (std::size_t i = 0; i < c.peers; ++i) {
                SCOPED_TRACE(i);
                const auto it = s->player_map.find(500 + i);
                ASSERT_NE(it, s->player_map.end());
                const game::FieldPlayer& p = it->second;
                EXPECT_EQ(p.label, "COAT-SHOES-" + std::to_string(i + 1));
                EXPECT_NEAR(p.position.x - own.x, (static_cast<float>(i) - 0.5f) * 18.0f, 0.5f);
                EXPECT_NEAR(p.position.z - own.z, 24.0f, 0.5f);
                EXPECT_EQ(p.points, 4772u);
                if (c.ride) {
                    const auto candidates = vehicle_candidates(s->logic->items, i + 1);
                    EXPECT_EQ(p.mounted, candidates.empty() ? 0 : 1);
                }
                if (c.buffs) {
                    // Neither a passive skill nor one the skill data keeps out
                    // of this preview (the sample's Strike).
                    const auto& buffs = s->player_map.at(500 + i).buffs;
                    EXPECT_EQ(buffs.size(), 3u);
                    for (const auto& [slot, buff] : buffs) {
                        const rules::SkillData* skill = s->player_state.skills.find(buff.skill_id);
                        ASSERT_NE(skill, nullptr) << buff.skill_id;
                        EXPECT_EQ(skill->passive, 0u) << buff.skill_id;
                        EXPECT_EQ(skill->preview_excluded, 0) << buff.skill_id;
                    }
                }
            }
        }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

// VANTO_TEST_MOUNT "1": the smallest vehicle item with a model for the own
// class, in slot 13 and ridden; a word no vehicle name holds: on foot.
TEST(PeerFixtures, TestMount) {
    struct Case {
        const char* value;
        bool rides;
    } const cases[] = {{"1", true}, {"zzqxnothing", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto run = run_sample_preview("game", {{"VANTO_TEST_MOUNT", c.value}, {"VANTO_FRAMES", "1"}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
                                          game::GameState* s = game_of(frame);
                                          ASSERT_NE(s, nullptr);
                                          EXPECT_EQ(s->own_actor.mounted, c.rides ? 1 : 0);
                                          if (c.rides) {
                                              const auto candidates = vehicle_candidates(s->logic->items, 2);
                                              ASSERT_FALSE(candidates.empty());
                                              EXPECT_EQ(s->inventory.equip_slots[13].item_id, candidates.front());
                                          }
                                      }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

// VANTO_GATE_PREVIEW: the sample field's east gate (kind bit 1, box 90..100
// by -5..5) holds the character at its centre, on the ground, 4 s on the map.
TEST(PeerFixtures, Gate) {
    auto run = run_sample_preview("game", {{"VANTO_GATE_PREVIEW", ""}, {"VANTO_FRAMES", "0"}},
                                  [&](client::ClientState&, client::ClientFrame& frame) {
                                      game::GameState* s = game_of(frame);
                                      ASSERT_NE(s, nullptr);
                                      EXPECT_NEAR(s->own_actor.position.x, 95.0f, 0.5f);
                                      EXPECT_NEAR(s->own_actor.position.z, 0.0f, 0.5f);
                                      EXPECT_FLOAT_EQ(s->tick.map_time, 4.0f);
                                  }, test::kStateOnlySize);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
}

}  // namespace
}  // namespace vanto::preview
