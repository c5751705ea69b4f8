// The pre-game screen's lobby world against the scripted peer: after the login
// the account's characters stand dressed from their looks, and Right and Left
// (window keys through the outer screens' frame) choose between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/outer_screens.hpp"
#include "client/selftest.hpp"
#include "effect/effect.hpp"
#include "net/crypto.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "support/client_root.hpp"
#include "support/loopback_peer.hpp"
#include "ui/edit_state.hpp"

namespace vanto::client {
namespace lobby_world_test {

std::string key_text() {
    auto k = net::session_key_setting();
    return std::string(k.begin(), k.end());
}

TEST(LobbyWorld, CharactersStandDressedAndKeysChoose) {
    test::ClientRoot root;
    ASSERT_TRUE(sample::write_sample_client(root.path()).has_value());
    test::LoopbackPeer peer(key_text());
    peer.script.enabled = true;
    test::PeerLook sword;
    sword.worn[5].item = 1;  // the sample sword
    sword.grades[5] = 10;
    peer.script.characters[101] = {"Swordsman", 12, 1u << 1, 0, sword};
    peer.script.characters[102] = {"Archer", 9, 1u << 2, 0, test::PeerLook{}};

    LaunchOptions o;
    o.root = root.path();
    o.login = "127.0.0.1:" + std::to_string(peer.port(test::PeerRole::login));
    BootstrapEnvironment env;
    env.current_folder = root.path();
    auto boot = bootstrap_client(o, env);
    ASSERT_TRUE(boot.has_value());
    OuterScreens& outer = boot->outer;
    auto screens = outer_selftest_screens(outer);
    std::ostringstream out, err;
    ASSERT_EQ(run_selftest_walk(*screens, {}, SelftestIo{out, err, [&](auto) { peer.step(); }}), 0) << err.str();

    ui::FrameInput idle;
    idle.frame_time = 0.016f;
    run_outer_pages(outer, idle);
    const lobby::LobbyWorld& world = outer.world;
    ASSERT_EQ(world.state, lobby::kWorldLoaded);
    ASSERT_EQ(world.characters.size(), 2u);
    const lobby::LobbyCharacter& first = world.characters[0];
    ASSERT_TRUE(first.model.has_value());
    EXPECT_EQ(first.model->pieces[4].piece->file_name, "sample_sword.cps");
    EXPECT_EQ(first.model->pieces[4].enchant_level, 6);
    EXPECT_FLOAT_EQ(first.position[0], -7.0f);
    EXPECT_FLOAT_EQ(world.characters[1].position[0], 7.0f);
    ASSERT_TRUE(world.characters[1].model.has_value());
    EXPECT_FALSE(outer.stage->select.selected_character.has_value());

    const log::Capture logged(log::Level::info);
    const auto press = [&](std::uint8_t key) {
        ui::FrameInput in = idle;
        in.keys[key] = ui::kKeyPressed;
        run_outer_pages(outer, in);
        run_outer_pages(outer, idle);
    };
    press(ui::kKeyRight);
    EXPECT_EQ(world.chosen_index, 0u);
    EXPECT_EQ(outer.stage->select.selected_character, 101u);
    EXPECT_TRUE(logged.contains("selected character 'Swordsman' Lv.12"));
    press(ui::kKeyRight);
    EXPECT_EQ(outer.stage->select.selected_character, 102u);
    EXPECT_EQ(world.characters[0].chosen, 0);
    EXPECT_NE(world.characters[1].chosen, 0);
    press(ui::kKeyLeft);
    EXPECT_EQ(outer.stage->select.selected_character, 101u);
    press(ui::kKeyLeft);
    EXPECT_EQ(outer.stage->select.selected_character, 102u);  // wraps to the last
    // The same list again keeps the built models.
    const skin::SkinnedModel* kept = &*world.characters[0].model;
    run_outer_pages(outer, idle);
    EXPECT_EQ(&*world.characters[0].model, kept);

    // The lobby keeps effects of its own: one started there runs with the pages' frames.
    ASSERT_TRUE(outer.world.effects.has_value());
    auto started = effect::spawn_effect(*outer.world.effects, "fire.egp", math::Mat4::identity(), std::nullopt);
    ASSERT_TRUE(started.started);
    run_outer_pages(outer, idle);
    const effect::EffectInstance* fire = effect::find_instance(outer.world.effects->instances, started.id);
    ASSERT_NE(fire, nullptr);
    EXPECT_FLOAT_EQ(fire->elapsed, idle.frame_time);
}

}  // namespace lobby_world_test
}  // namespace vanto::client
