#pragma once
// A road with a wolf: the field server brings a grey wolf (class 1) into view
// seven units in front of the character, for the roads that aim skills at it.
#include "client/frame_road.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {

class WolfRoad : public FrameRoad {
protected:
    static constexpr std::uint32_t kWolfId = 0x601;
    // The wolf, sent once and waited for with its model.
    const game::FieldPlayer& wolf() {
        game::GameState& st = state();
        if (!st.creature_map.contains(kWolfId)) {
            const math::Vec3 own = st.own_actor.position;
            peer.send(test::PeerRole::field,
                      test::world::creature_appear({.id = kWolfId, .map_id = peer.script.map_id, .class_id = 1,
                                                    .position = {own.x, own.y, own.z + 7}}));
            EXPECT_TRUE(redraw_until(
                [&] { return st.creature_map.contains(kWolfId) && st.creature_map.at(kWolfId).model.has_value(); }));
        }
        return st.creature_map.at(kWolfId);
    }
};

}  // namespace vanto::client
