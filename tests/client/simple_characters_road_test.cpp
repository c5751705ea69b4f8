// The simple-characters mode saved on: the players that came into view with
// the entry stay, since the mode the frame last applied starts as the saved
// one. Switching it later still drops them (the server sends them again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "platform/files.hpp"
#include "settings/options_file.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace simple_characters_road_test {

constexpr std::uint32_t kPlayerId = 501;

class SimpleCharactersRoad : public FrameRoad, public ::testing::WithParamInterface<bool> {
protected:
    // The options file as the settings window saves it, and the join followed
    // by a player standing next to the landing point.
    void enter_with_option(bool simple) {
        const std::string ini = std::string("[Options]\r\nCharacterSimple = ") + (simple ? "1" : "0") + "\r\n";
        ASSERT_TRUE(platform::write_file_atomic(dir.path() / settings::kOptionsFileName, ini).has_value());
        peer.script.join_messages = [this](std::uint32_t id) {
            std::vector<test::PeerBytes> out{test::LoopbackPeer::join_answer(id, peer.script.map_id, "Ann")};
            for (test::PeerBytes& p : test::LoopbackPeer::every_join_list()) out.push_back(std::move(p));
            out.push_back(test::world::player_appear(
                {.id = kPlayerId, .map_id = peer.script.map_id, .name = "Wanderer", .position = {3.0f, 2.5f, -3.0f}}));
            return out;
        };
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    }
};

TEST_P(SimpleCharactersRoad, PlayersInViewAtEntryStayUnderTheSavedMode) {
    const bool simple = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter_with_option(simple));
    ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(kPlayerId); }));
    EXPECT_EQ(state().simple_characters, simple);
}

INSTANTIATE_TEST_SUITE_P(SavedMode, SimpleCharactersRoad, ::testing::Bool());

}  // namespace simple_characters_road_test
}  // namespace vanto::client
