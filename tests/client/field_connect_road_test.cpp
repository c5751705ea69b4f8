// Joining the game when the field server does not answer, as a player gets
// there: log in and press GAME START through the outer screens' dispatch,
// against the scripted servers on the loopback interface, the field-server
// order pointing at a port that never completes a connect. The frames must
// keep coming while the field connection is being opened, and the attempt
// ends at the connect time-out with its reason in the log.
#include "client/sample_road.hpp"

#include "net/session.hpp"
#include "platform/log.hpp"
#include "support/loopback_peer.hpp"

namespace vanto::client {
namespace field_connect_road_test {

using test::PeerRole;

class FieldConnectRoad : public SampleRoad {
protected:
    test::SilentPort silent;

    void SetUp() override {
        SampleRoad::SetUp();
        if (HasFatalFailure()) return;
        peer.script.field_port = silent.port();
        // The shell's clock, which the session borrows, is the one the test
        // moves: the time-out is reached without waiting for it.
        boot.shell->clock.set(stage->net.last_send);
        clock = &boot.shell->clock;
    }
};

TEST_F(FieldConnectRoad, FramesKeepComingWhileTheFieldServerDoesNotAnswer) {
    log_in();
    const lobby::CharacterSelect& c = stage->select;
    click(c.rows[0].row);
    ASSERT_TRUE(stage->select.selected_character.has_value());
    click(child(c.button_group, 8));  // GAME START
    ASSERT_TRUE(frames_until([&] { return net::field_connecting(stage->net); }));
    log::Capture cap(log::Level::debug);
    // Two seconds of frames, each one a frame of the outer screens, while the
    // connect is under way.
    int frames = 0;
    for (; frames < 100 && net::field_connecting(stage->net); ++frames) frame();
    EXPECT_EQ(frames, 100);
    EXPECT_FALSE(net::field_open(stage->net));
    EXPECT_TRUE(net::agent_open(stage->net));
    EXPECT_EQ(stage->select.game_join, nullptr);
    // At the connect time-out it is given up, with the reason logged.
    ASSERT_TRUE(frames_until([&] { return !net::field_connecting(stage->net); }));
    EXPECT_TRUE(cap.contains("field server unreachable: 127.0.0.1:" + std::to_string(silent.port()) +
                             ": no connection within 3000 ms"));
    EXPECT_EQ(peer.connections_accepted(PeerRole::field), 0);
}

}  // namespace field_connect_road_test
}  // namespace vanto::client
