// The own riding: messages from the documented layouts go through the
// network layer's decoders and the program's dispatcher into a built stage;
// at the end the whole road, where the loopback peer answers the mount
// request and the next step confirms it.
#include "game/riding.hpp"

#include <gtest/gtest.h>

#include "client/game_screen.hpp"
#include "game/dispatch.hpp"
#include "game/game_road.hpp"
#include "game_fixture.hpp"
#include "game/step.hpp"
#include "net/session.hpp"
#include "sample/sample_vehicle.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace riding_test {

using test::PeerBytes;
using test::PeerRole;
namespace w = test::world;
using test_fixture::kListedMap;

class Riding : public ::testing::Test {
protected:
    net::NetSession session = net::make_session({});
    std::unique_ptr<GameState> state = test_fixture::build_stage(test_fixture::join_on(kListedMap));
    FieldPlayer& own = state->own_actor;

    void feed(const std::vector<PeerBytes>& messages) {
        for (const PeerBytes& m : messages) session.decoders.decode(session, m);
        for (net::Event& e : net::take_events(session)) dispatch_game_event(*state, std::move(e));
    }
    std::size_t notices(std::string_view text) const {
        std::size_t n = 0;
        for (const auto& e : state->player_state.notices.history) n += e.text == text && e.alert;
        return n;
    }
    // The game constants with a vehicle effect the sample client has.
    void with_vehicle_effect() {
        auto logic = std::make_shared<rules::GameLogicData>(*state->logic);
        logic->constants.vehicle_effect = "fire.egp";
        state->logic = logic;
    }
    // A model marked so that a rebuild shows.
    void mark_model() {
        ASSERT_TRUE(own.model.has_value());
        own.model->scale = 7.0f;
    }
    bool rebuilt() const { return own.model && own.model->scale != 7.0f; }
    void walking() {
        own.path = {{1, 0, 1}, {2, 0, 2}};
        state->move_target.active = 1;
    }
};

// Refusals only end the wait, with their alert texts.
TEST_F(Riding, RefusedAnswersEndTheWaitAndChangeNothingElse) {
    const std::pair<std::uint32_t, std::string_view> cases[] = {
        {2, kRideNoFuelText}, {3, kRideNotHereText}, {4, kRideNoMountText}, {0, kRideFailedText}, {9, kRideFailedText}};
    for (std::uint8_t mounted : {0, 1}) {
        for (const auto& [code, text] : cases) {
            own.mounted = mounted;
            state->mount_change = 1;
            state->tick.ride.timer = 3;
            mark_model();
            walking();
            feed({w::ride_answer(code, mounted ? 0 : 1, 1)});
            EXPECT_EQ(state->mount_change, kRideNone) << code;
            EXPECT_EQ(state->tick.ride.timer, 0.0f);
            EXPECT_EQ(own.mounted, mounted);
            EXPECT_EQ(state->tick.ride.pending_confirmation, kRideNone);
            EXPECT_EQ(state->tick.ride.remount, 0u);
            EXPECT_EQ(own.path.size(), 2u);
            EXPECT_FALSE(rebuilt());
            EXPECT_GE(notices(text), 1u) << code;
        }
    }
}

TEST_F(Riding, MountingWithAndWithoutTheEffect) {
    test_fixture::LogCapture log;
    with_vehicle_effect();
    struct Case {
        std::uint32_t code;
        bool effect;
        std::uint32_t remount;
    };
    for (const Case c : {Case{5, false, 0}, Case{1, true, 1}}) {
        own.mounted = 0;
        own.run_mode = 0;
        state->tick.ride = {};
        state->tick.ride.map_loads = 4;
        mark_model();
        walking();
        const std::size_t effects = state->effects.instances.size();
        feed({w::ride_answer(c.code, 1, 1)});
        EXPECT_EQ(own.mounted, 1) << c.code;
        EXPECT_EQ(own.run_mode, 1);
        EXPECT_EQ(state->tick.ride.pending_confirmation, 1);
        EXPECT_TRUE(own.path.empty());
        EXPECT_EQ(state->movement_stopped, 1);
        EXPECT_EQ(state->move_target.active, 0u);
        EXPECT_TRUE(rebuilt());
        EXPECT_EQ(state->effects.instances.size() > effects, c.effect) << c.code;
        EXPECT_EQ(state->tick.ride.remount, c.remount);
        EXPECT_EQ(state->tick.ride.remount_after, c.code == 1 ? 5u : 0u);
    }
    EXPECT_EQ(log.count("VEHICLE_STATE code=5 active=1 item="), 1);
    EXPECT_EQ(log.count("VEHICLE_STATE code=1 active=1 item="), 1);
    EXPECT_EQ(log.count("run=1 movement_factor="), 2);
}

// An answer that repeats the mounted state rebuilds nothing and keeps the walk.
TEST_F(Riding, ARepeatedStateChangesNothing) {
    for (std::uint8_t mounted : {0, 1}) {
        own.mounted = mounted;
        own.booster = 1;
        mark_model();
        walking();
        state->movement_stopped = 0;
        feed({w::ride_answer(5, mounted, 0)});
        EXPECT_EQ(own.mounted, mounted);
        EXPECT_FALSE(rebuilt());
        EXPECT_EQ(own.path.size(), 2u);
        EXPECT_EQ(state->move_target.active, 1u);
        EXPECT_EQ(state->movement_stopped, 0);
        EXPECT_EQ(own.booster, 1);
        EXPECT_EQ(state->tick.ride.pending_confirmation, mounted);  // confirmed all the same
    }
    // Dismounting ends the booster.
    feed({w::ride_answer(1, 0, 0)});
    EXPECT_EQ(own.mounted, 0);
    EXPECT_EQ(own.booster, 0);
}

TEST_F(Riding, TheVehicleRemoved) {
    // Not mounted: the walk goes on and nothing is confirmed.
    own.vehicle_item_override = 77;
    own.vehicle_parts[2].item_id = 5;
    own.weapon_set = 1;
    state->mount_change = 1;
    walking();
    feed({w::vehicle_removed()});
    EXPECT_EQ(own.vehicle_item_override, 0xFFFFFFFFu);
    EXPECT_EQ(own.vehicle_parts[2], VehiclePart{});
    EXPECT_EQ(own.weapon_set, 0);
    EXPECT_EQ(state->mount_change, kRideNone);
    EXPECT_EQ(own.path.size(), 2u);
    EXPECT_EQ(state->tick.ride.pending_confirmation, kRideNone);
    // Mounted: the walk is cut short and the dismount confirmed.
    own.mounted = 1;
    feed({w::vehicle_removed()});
    EXPECT_EQ(own.mounted, 0);
    EXPECT_TRUE(own.path.empty());
    EXPECT_EQ(state->movement_stopped, 1);
    EXPECT_EQ(state->tick.ride.pending_confirmation, 0);
}

// The vehicle the server names, refuses or sends whole; the booster only
// while mounted; the own weapon set and mounted flag rebuild the model, which
// now rides the sample mount.
TEST_F(Riding, VehicleDataBoosterAndFlags) {
    state->mount_change = 1;
    state->tick.ride.timer = 2;
    feed({w::vehicle_refused(sample::kSampleVehicleItem, 0)});
    EXPECT_EQ(own.vehicle_item_override, sample::kSampleVehicleItem);
    EXPECT_EQ(state->tick.ride.timer, 0.0f);
    EXPECT_EQ(state->mount_change, 1);
    feed({w::vehicle_refused(9, 4)});
    EXPECT_EQ(state->mount_change, kRideNone);
    EXPECT_EQ(notices(kRideRefusedText), 1u);
    EXPECT_EQ(own.vehicle_item_override, sample::kSampleVehicleItem);

    feed({w::own_booster(1)});
    EXPECT_EQ(own.booster, 0);  // not mounted
    feed({w::own_mounted(1)});
    EXPECT_EQ(own.mounted, 1);
    ASSERT_TRUE(own.vehicle.has_value());
    EXPECT_EQ(own.vehicle_seat.bone, sample::kSampleSeatBone);
    feed({w::own_booster(1)});
    EXPECT_EQ(own.booster, 1);

    w::OwnVehicleSpec data;
    data.item = sample::kSampleVehicleItem;
    data.parts[1] = sample::kSampleVehicleSaddle;
    data.colours[0] = 0x7C00;
    state->mount_change = 1;
    feed({w::own_vehicle(data)});
    EXPECT_EQ(own.vehicle_parts[1].item_id, sample::kSampleVehicleSaddle);
    EXPECT_EQ(own.vehicle_colours[0], 0x7C00);
    ASSERT_TRUE(own.vehicle.has_value());
    EXPECT_EQ(own.vehicle->pieces[1].colours[0], 0xFFFF0000u);
    EXPECT_EQ(state->mount_change, 1);  // the data does not end the request
    data.refusal = 2;
    data.parts[1] = 0xFFFFFFFFu;
    feed({w::own_vehicle(data)});
    EXPECT_EQ(state->mount_change, kRideNone);
    EXPECT_EQ(own.vehicle_parts[1].item_id, sample::kSampleVehicleSaddle);
    EXPECT_EQ(notices(kRideRefusedText), 2u);

    mark_model();
    feed({w::own_weapon_set(1)});
    EXPECT_EQ(own.weapon_set, 1);
    EXPECT_TRUE(rebuilt());
}

// The road: the peer answers the mount request with a ride answer (code 1,
// active 1); the character is mounted, and the next step confirms it with
// 4722 (state 1) on the field connection and 3031 on the agent connection.
class RidingRoad : public test_road::GameRoad {};

TEST_F(RidingRoad, TheMountRequestIsAnsweredAndConfirmed) {
    auto record = join(77, kListedMap, "Ann", {});
    ASSERT_NE(record, nullptr);
    auto state = test_fixture::build_stage(std::move(record));
    GameState* st = state.get();
    client::StageScreen screen(std::move(state), &s);
    peer.answer_ride = true;
    ui::FrameInput idle;
    idle.keys.fill(ui::kKeyUp);
    idle.frame_time = 0.02f;
    const auto frame = [&] {
        peer.step();
        screen.input(idle);
        screen.update();
        peer.step();
    };
    frame();
    const std::size_t field_before = peer.received(PeerRole::field).size();
    const std::size_t agent_before = peer.received(PeerRole::game).size();
    // What the ride key of the interface asks for.
    st->mount_change = 1;
    st->tick.ride.timer = 0;
    st->own_actor.vehicle_item_override = st->inventory.equip_slots[13].item_id;
    frame();
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::field).size() > field_before; }));
    EXPECT_EQ(peer.received(PeerRole::field).back()[4], 4312 & 0xFF);
    ASSERT_TRUE(wait([&] {
        frame();
        return st->own_actor.mounted == 1;
    }));
    EXPECT_EQ(st->mount_change, kRideNone);
    frame();
    test::pump(s, peer, 10);
    const auto& field = peer.received(PeerRole::field);
    const auto confirm = std::find_if(field.begin() + static_cast<std::ptrdiff_t>(field_before), field.end(),
                                      [](const PeerBytes& m) { return m.size() >= 8 && m[4] == (4722 & 0xFF) && m[5] == (4722 >> 8); });
    ASSERT_NE(confirm, field.end());
    EXPECT_EQ(confirm->size(), 9u);
    EXPECT_EQ((*confirm)[8], 1);
    const auto& agent = peer.received(PeerRole::game);
    const auto state_word = std::find_if(agent.begin() + static_cast<std::ptrdiff_t>(agent_before), agent.end(),
                                         [](const PeerBytes& m) { return m.size() >= 8 && m[4] == (3031 & 0xFF) && m[5] == (3031 >> 8); });
    ASSERT_NE(state_word, agent.end());
    EXPECT_EQ(state_word->size(), 12u);
}

}  // namespace riding_test
}  // namespace vanto::game
