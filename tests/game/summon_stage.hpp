#pragma once
// The game screen over the loopback peer for the summon, duel and trade
// tests: the peer plays the field server, its messages go through the
// session's decoders and the field-event dispatcher, and the tick runs as in
// the program.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat_stage.hpp"
#include "game/summons.hpp"
#include "net/summon_wire.hpp"
#include "support/sample_client_root.hpp"
#include "support/summon_messages.hpp"

namespace vanto::game::summon_stage {

namespace sm = test::summon;

class SummonStage : public combat_stage::CombatStage {
protected:
    static constexpr std::uint32_t kWolfClass = 1;  // the sample's wolf: body radius 8
    static constexpr std::uint32_t kMap = test_fixture::kListedMap;

    // The sample's game logic with an appear effect, a duel radius and a ring
    // effect the sample effects folder holds.
    static std::shared_ptr<const rules::GameLogicData> effect_logic() {
        auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
        logic->constants.pet_gen_effect = "fire.egp";
        logic->constants.confront_bound = "fire.egp";
        logic->constants.confront_one_dist = 30.0f;
        return logic;
    }

    sm::SummonSpec spec(std::uint32_t id, std::array<float, 3> at, std::uint32_t owner = kOwn) const {
        return sm::SummonSpec{.id = id, .class_id = kWolfClass, .owner_id = owner, .map_id = kMap, .position = at,
                              .target = at};
    }
    // The own summoning succeeds (not fresh: the summon is idle at once).
    void own_summon(std::uint32_t id, std::array<float, 3> at) { deliver({sm::result(0, spec(id, at))}); }
    // Another player's summon comes into view, idle.
    void foreign_summon(std::uint32_t id, std::array<float, 3> at, std::uint32_t owner = 300) {
        sm::SummonSpec s = spec(id, at, owner);
        s.state_bits = kSummonIdle;
        deliver({sm::in_view(s)});
    }
    FieldPlayer* actor(std::uint32_t id) {
        auto it = st->creature_map.find(id | kSummonKeyBit);
        return it == st->creature_map.end() ? nullptr : &it->second;
    }
    SummonEntry* entry(std::uint32_t id) {
        auto it = st->summon_map.find(id);
        return it == st->summon_map.end() ? nullptr : &it->second;
    }
    // The messages of `type` the peer received on the field connection.
    std::vector<test::PeerBytes> field_of(std::uint32_t type) {
        test::pump(s, peer, 20);
        return peer.received_of(test::PeerRole::field, type);
    }
    // Runs frames of `dt` seconds.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    bool effect_running(std::uint64_t id) const { return effect::find_instance(st->effects.instances, id) != nullptr; }
};

}  // namespace vanto::game::summon_stage
