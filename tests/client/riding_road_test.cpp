// Mounting online, through the frame's own key input: the mount key sends the
// mount request (4315) for the vehicle slot's item, the field server accepts
// the vehicle (1164), the ride request (4312) goes out once, and the ride
// answer (1163) mounts the own character. The own vehicle's parts (1105)
// then add their speed bonuses to the game tick's speed factor.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <vector>

#include "client/frame_road.hpp"
#include "game/movement.hpp"
#include "game/riding.hpp"
#include "net/wire.hpp"
#include "platform/log.hpp"
#include "sample/sample_vehicle.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace riding_road_test {

// The sample mount (item 040/000).
constexpr std::uint32_t kSampleMount = 0x00000028;

class RidingRoad : public FrameRoad {
protected:
    // The join's lists, the equipment wearing the sample mount in the vehicle slot.
    void enter_wearing_the_mount() {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list())
            if (net::get_u32(p, 8) != 1) parts.push_back(std::move(p));
        test::PeerMessage worn(1035, 16 + 72 * (game::kMountVehicleSlot + 1));
        worn.u32(8, 1).u32(12, static_cast<std::uint32_t>(game::kMountVehicleSlot + 1));
        for (std::size_t i = 0; i <= game::kMountVehicleSlot; ++i) {
            const std::size_t at = 16 + 72 * i;
            worn.u32(at, i == game::kMountVehicleSlot ? kSampleMount : 0xFFFFFFFFu).u32(at + 4, 0xFFFFFFFFu).u16(at + 32, 1);
        }
        parts.push_back(worn);
        peer.script.join_parts = parts;
        peer.answer_ride = true;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
        ASSERT_EQ(state().inventory.equip_slots.at(game::kMountVehicleSlot).item_id, kSampleMount);
    }
    std::size_t sent(std::uint32_t type) { return peer.received_of(test::PeerRole::field, type).size(); }
};

TEST_F(RidingRoad, TheMountKeyOnlineSendsOneRideRequestAndTheAnswerMounts) {
    ASSERT_NO_FATAL_FAILURE(enter_wearing_the_mount());
    log::Capture cap(log::Level::info);
    ASSERT_EQ(state().own_actor.mounted, 0);
    key(SDL_SCANCODE_V);
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.mounted == 1; }));
    const auto mounts = peer_got(game::kMountRequestType, 1);
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(net::get_u32(mounts[0], 8), kSampleMount);
    const auto rides = peer_got(game::kDismountRequestType, 1);
    ASSERT_EQ(rides.size(), 1u);
    ASSERT_EQ(rides[0].size(), 9u);
    EXPECT_EQ(rides[0][8], 1u);
    EXPECT_EQ(state().mount_change, game::kRideNone);
    const auto lines = cap.lines();
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& l) { return l.find("VEHICLE_STATE code=1 active=1") != std::string::npos; }));
}

// Without an answer to the ride request the wait gives up with its notice.
TEST_F(RidingRoad, AMountTheServerNeverAcceptsGivesUp) {
    ASSERT_NO_FATAL_FAILURE(enter_wearing_the_mount());
    peer.answer_ride = false;
    key(SDL_SCANCODE_V);
    ASSERT_TRUE(redraw_until([&] { return state().mount_change == game::kRideNone; }));
    EXPECT_EQ(state().own_actor.mounted, 0);
    EXPECT_EQ(sent(game::kDismountRequestType), 0u);
    const auto& shown = state().player_state.notices.on_screen;
    EXPECT_TRUE(std::ranges::any_of(shown, [](const game::NoticeEntry& n) { return n.text == "Couldn't mount. Try again."; }));
}

// Riding: the server's own-vehicle message fits the saddle and the helm, and
// the game tick's speed factor takes in both part bonuses (flat 1.5 + 2.25,
// scaled 10 over the run speed).
TEST_F(RidingRoad, TheRidingSpeedTakesInTheVehiclePartsBonuses) {
    ASSERT_NO_FATAL_FAILURE(enter_wearing_the_mount());
    key(SDL_SCANCODE_V);
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.mounted == 1; }));
    test::world::OwnVehicleSpec vehicle;
    vehicle.item = sample::kSampleVehicleItem;
    vehicle.parts[0] = sample::kSampleVehicleSaddle;
    vehicle.parts[1] = sample::kSampleVehicleHelm;
    peer.send(test::PeerRole::field, test::world::own_vehicle(vehicle));
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.vehicle_parts[1].item_id == sample::kSampleVehicleHelm; }));
    redraw();
    const game::SpeedOffsets bonus = game::vehicle_parts_speed_bonus(state(), state().own_actor);
    EXPECT_FLOAT_EQ(bonus.flat, 3.75f);
    EXPECT_FLOAT_EQ(bonus.scaled, 10.0f);
    // The tick's factor, against the same without the parts.
    const float riding = state().own_actor.speed_factor;
    EXPECT_FLOAT_EQ(riding, game::own_speed_factor(state()));
    const auto fitted = state().own_actor.vehicle_parts;
    state().own_actor.vehicle_parts.fill(game::VehiclePart{});
    const float bare = game::own_speed_factor(state());
    state().own_actor.vehicle_parts = fitted;
    const float run = std::max(state().own_actor.speeds[1], game::kMinRunSpeed);
    EXPECT_NEAR(riding - bare, 3.75f + 10.0f / run, 1e-4);
}

}  // namespace riding_road_test
}  // namespace vanto::client
