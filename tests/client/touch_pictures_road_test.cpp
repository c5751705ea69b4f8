// Pictures of the death screen, the kill feed's panel and the map-move dialog
// on the sample client: the program runs on the sample folder, the loopback
// peer fells the character, announces the kills and places the character in
// the sample field's move gate, and the frame's interface list is drawn with
// the sample folder's textures over a plain ground (the death screen's scene
// image is the renderer's, so a painted stand-in takes its place). Run with
// VANTO_UPDATE_GOLDENS=1 to write new pictures, and look at them.
#include <gtest/gtest.h>

#include "battle/battle_feature.hpp"
#include "support/battle_messages.hpp"

#include <string>

#include "client/frame_road.hpp"
#include "hud/death.hpp"
#include "support/env_guard.hpp"
#include "support/motion_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace touch_pictures_road_test {

class TouchPictures : public FrameRoad {
protected:
    void field(const test::PeerBytes& m) { peer.send(test::PeerRole::field, m); }
    void fall() {
        field(test::world::points(state().own_id, 0, 100, 0));
        ASSERT_TRUE(redraw_until([&] { return state().own_actor.dead != 0; }));
        redraw();
    }
    // The interface list over a plain ground; the death screen's scene image
    // becomes a painted stand-in of a dusky field.
    void expect_picture(const std::string& name) {
        redraw();
        const auto size = interface_size();
        const float fw = static_cast<float>(size[0]), fh = static_cast<float>(size[1]);
        ui::UiDrawList l;
        bool scene = false;
        for (const ui::UiDrawCmd& c : list()) {
            const auto* image = std::get_if<ui::ImageCmd>(&c);
            if (image && image->name == hud::kDeathSceneSprite) {
                if (!scene) {
                    ui::push_quad_command(l, ui::UiRect::from_xywh(0, 0, fw, fh * 0.55f), 0xFF3A4A66u);
                    ui::push_quad_command(l, ui::UiRect::from_xywh(0, fh * 0.55f, fw, fh * 0.45f), 0xFF2F4A2Au);
                    ui::push_quad_command(l, ui::UiRect::from_xywh(fw * 0.45f, fh * 0.4f, fw * 0.1f, fh * 0.25f),
                                          0xFF8A7A5Au);
                }
                scene = true;
                continue;
            }
            l.push_back(c);
        }
        expect_picture_of(name, l);
    }
    void kills(std::size_t n, std::uint32_t own_kill_at) {
        for (std::uint32_t i = 1; i <= n; ++i) {
            test::world::KillSpec k;
            k.killer_id = i == own_kill_at ? state().own_id : 500 + i;
            k.victim_id = 700 + i;
            k.killer_class = static_cast<std::uint8_t>(i % 16);
            k.victim_class = static_cast<std::uint8_t>((i * 5) % 16);
            k.killer_school = static_cast<std::uint8_t>(i % 3);
            k.victim_school = static_cast<std::uint8_t>((i + 1) % 3);
            k.killer_name = i == own_kill_at ? state().own_actor.label : "Raider" + std::to_string(i);
            k.victim_name = "Wanderer" + std::to_string(i);
            field(test::world::kill_feed(k));
        }
        ASSERT_TRUE(redraw_until([&] { return state().tick.kill_feed.size() == std::min<std::size_t>(n, 10); }));
    }
    void into_the_gate() {
        const auto& gates = state().map.level_gates;
        const auto gate = std::find_if(gates.begin(), gates.end(), [](const land::LandGate& g) { return g.word2 == 2; });
        ASSERT_NE(gate, gates.end());
        const test::motion::Point centre{(gate->point1[0] + gate->point2[0]) / 2, gate->point1[1],
                                         (gate->point1[2] + gate->point2[2]) / 2};
        field(test::motion::own_reposition(state().map_id, centre, {100, 50, 50}));
        ASSERT_TRUE(redraw_until([&] { return state().own_actor.position.x == centre[0]; }));
        ASSERT_TRUE(redraw_until([&] { return state().tick.map_time >= 3.0f; }));
        redraw();
    }
};

TEST_F(TouchPictures, DeathScreen1280x720) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(fall());
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::death);
    ASSERT_NO_FATAL_FAILURE(expect_picture("death_screen_1280x720.png"));
}

TEST_F(TouchPictures, DeathScreenNarrow400x700) {
    // The lobby pages need more room: the window turns narrow in the game.
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    send(platform::event::Resized{400, 700});
    redraw();
    ASSERT_EQ(interface_size()[0], 400u);
    ASSERT_NO_FATAL_FAILURE(fall());
    ASSERT_NO_FATAL_FAILURE(expect_picture("death_screen_400x700.png"));
}

TEST_F(TouchPictures, ZurodivGauge1024x768) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    // The server's Zurodiv battle runs with the character in it.
    peer.send(test::PeerRole::game, test::battle::zurodiv_full({.phase = 2}));
    peer.send(test::PeerRole::game, test::battle::land_description(1, 0, 0));
    const auto* battle = state().services.find<battle::BattleFeature>();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(redraw_until([&] { return battle->flags().zurodiv_in_battle == 1; }));
    ASSERT_NO_FATAL_FAILURE(fall());
    ASSERT_TRUE(redraw_until([&] { return state().status.auto_revive_timer >= 6.0f; }));
    ASSERT_NO_FATAL_FAILURE(expect_picture("death_zurodiv_gauge_1024x768.png"));
}

TEST_F(TouchPictures, KillFeedPointer1024x768) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(kills(11, 9));
    ASSERT_NO_FATAL_FAILURE(expect_picture("kill_feed_pointer_1024x768.png"));
}

TEST_F(TouchPictures, KillFeedTouch1280x800) {
    const test::ScopedEnv slots("VANTO_SLOTS", std::optional<std::string>("Mobile"));
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 800));
    ASSERT_TRUE(state().settings.touch_layout);
    ASSERT_NO_FATAL_FAILURE(kills(6, 2));
    ASSERT_NO_FATAL_FAILURE(expect_picture("kill_feed_touch_1280x800.png"));
}

TEST_F(TouchPictures, MapMoveDialogPointer1024x768) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(into_the_gate());
    ASSERT_NO_FATAL_FAILURE(expect_picture("map_move_pointer_1024x768.png"));
}

TEST_F(TouchPictures, MapMoveDialogTouch1280x720) {
    const test::ScopedEnv slots("VANTO_SLOTS", std::optional<std::string>("Mobile"));
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(into_the_gate());
    ASSERT_NO_FATAL_FAILURE(expect_picture("map_move_touch_1280x720.png"));
}

}  // namespace touch_pictures_road_test
}  // namespace vanto::client
