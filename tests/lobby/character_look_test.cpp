// The looks of the account's characters come with their records from the
// scripted peer and stay in the lobby's character list.
#include <gtest/gtest.h>

#include <functional>

#include "lobby/lobby_events.hpp"
#include "lobby/login_submit.hpp"
#include "lobby/page_hooks.hpp"
#include "lobby_keys.hpp"
#include "outer_fixture.hpp"
#include "support/loopback_peer.hpp"

namespace vanto::lobby {
namespace character_look_test {

using test::LoopbackPeer;

constexpr std::string_view kKey = "TestSessionKey16";

TEST(CharacterLook, RecordsCarryTheirLooksIntoTheList) {
    LoopbackPeer peer{kKey};
    peer.script.enabled = true;
    test::PeerLook look;
    look.size = 1.05f;
    look.hair = 1;
    look.face = 2;
    look.hair_colour = 0x7FFF;
    look.worn[5] = {0x00000001, 0xFFFFFFFF, 0x001F, 0x03E0};
    look.worn[1] = {0x00020003, 0x00040005, 1, 2};
    look.grades[5] = 10;
    look.grades[20] = 7;
    peer.script.characters[101] = {"Sworda", 12, 1u << 1, 0, look};

    test::StagePtr stage = test::make_outer_stage();
    test::install_lobby_keys(*stage);
    stage->net = test::peer_login_session(peer, kKey);
    stage->login.version_file = test::version_bytes(0, 0);
    ASSERT_TRUE(net::connect_login_server(stage->net));
    build_outer_pages(*stage);
    const auto frames_until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 500; ++i) {
            peer.step();
            handle_lobby_stage(*stage);
            if (done()) return true;
        }
        return false;
    };
    ASSERT_TRUE(frames_until([&] { return stage->net.list_complete; }));
    ASSERT_TRUE(net::connect_game_server(stage->net, 0, 0));
    show_login_page(*stage);
    test::type_login(*stage, "tester", "secret");
    submit_login_page(*stage, stage->login.page, 5, 0x400000);
    ASSERT_TRUE(frames_until([&] { return stage->login.logged_in && stage->select.character_records.size() == 2; }));

    const net::CharacterRecord& first = stage->select.character_records[0];
    EXPECT_EQ(first.name, "Sworda");
    EXPECT_EQ(first.level, 12);
    const net::CharacterLook& got = first.look;
    EXPECT_EQ(got.name, "Sworda");
    EXPECT_EQ(got.class_flags, 2u);
    EXPECT_FLOAT_EQ(got.size_factor, 1.05f);
    EXPECT_EQ(got.hair, 1);
    EXPECT_EQ(got.face, 2);
    EXPECT_EQ(got.hair_colour, 0x7FFF);
    ASSERT_EQ(got.worn.size(), 21u);
    ASSERT_EQ(got.grades.size(), 21u);
    EXPECT_EQ(got.worn[5], (net::WornPart{1, net::kNoWornItem, 0x001F, 0x03E0}));
    EXPECT_EQ(got.worn[1], (net::WornPart{0x00020003, 0x00040005, 1, 2}));
    EXPECT_EQ(got.worn[0], net::WornPart{});
    EXPECT_EQ(got.grades[5], 10);
    EXPECT_EQ(got.grades[20], 7);

    // A record without the look: no worn list, so the class's own pieces are drawn.
    const net::CharacterRecord& second = stage->select.character_records[1];
    EXPECT_EQ(second.name, "Char102");
    EXPECT_TRUE(second.look.worn.empty());
    EXPECT_EQ(second.look.class_flags, second.class_bits);
}

}  // namespace character_look_test
}  // namespace vanto::lobby
