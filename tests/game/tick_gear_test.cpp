// The tick's equipment steps: the gear sums, the ammunition refill and the
// own model's rebuild, each one call through the interface its owner offers.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/auto_attack.hpp"
#include "game/auto_potion.hpp"
#include "game/riding.hpp"
#include "game/tick.hpp"
#include "game_fixture.hpp"
#include "net/session.hpp"

namespace vanto::game {
namespace tick_gear_test {

using namespace test_fixture;

struct GearLog final : EquipmentBonuses, ItemActions, OwnModelRebuild {
    int sums = 0, rebuilds = 0;
    std::vector<bool> reloads;  // the may-send flag of each call
    bool check_active_weapon_kind(const GameState&) const override { return false; }
    std::array<float, 3> sum_equipment_bonuses(GameState&) override {
        ++sums;
        return {1, 0, 0};
    }
    void use_inventory_item(GameState&, net::NetSession&, BagCell) override {}
    bool reload_ammunition(GameState&, net::NetSession&, bool may_send) override {
        reloads.push_back(may_send);
        return false;
    }
    void rebuild_player_model(GameState&) override { ++rebuilds; }
};

TEST(TickGear, EachFrameSumsAndReloadsAndRebuildsOnceWhenMarked) {
    auto state = build_stage(join_on(kListedMap, "Ann"));
    GearLog log;
    state->services.offer<EquipmentBonuses>(&log, "items");
    state->services.offer<ItemActions>(&log, "items");
    state->services.offer<OwnModelRebuild>(&log, "items");
    net::NetSession session = net::make_session({});
    session.demo = true;
    state->model_dirty = 1;
    state->tick.gear_cooldowns = {1.0f, 5.0f};
    tick_game_state(*state, session, 0.25f, 640, 360);
    EXPECT_EQ(log.rebuilds, 1);
    EXPECT_EQ(state->model_dirty, 0);
    tick_game_state(*state, session, 0.25f, 640, 360);
    EXPECT_EQ(log.rebuilds, 1);  // nothing changed since
    EXPECT_EQ(log.sums, 2);
    EXPECT_EQ(log.reloads, (std::vector<bool>{false, false}));  // the tick only continues an armed refill
    EXPECT_FLOAT_EQ(state->tick.gear_cooldowns[0], 0.5f);
    EXPECT_FLOAT_EQ(state->tick.gear_cooldowns[1], 4.5f);
}

}  // namespace tick_gear_test
}  // namespace vanto::game
