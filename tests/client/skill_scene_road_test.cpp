// The game scene of a skill fight, rendered as the running program renders
// it: the sample client joins over the loopback peer wearing Guard, the field
// server brings a wolf into view and stuns it, the wheel brings the camera in,
// and a right click on the wolf with Strike selected swings until the first
// strike lands. The frame then drawn shows the aura under the own character,
// the stars over the stunned wolf and Strike's flare and sparks.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <thread>

#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"
#include "client/game_screen.hpp"
#include "hud/hud.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "render/texture_upload.hpp"
#include "sample/sample_visuals.hpp"
#include "skill/skill.hpp"
#include "support/motion_messages.hpp"
#include "support/visual_messages.hpp"
#include "support/world_messages.hpp"
#include "ui/draw_list.hpp"

namespace vanto::client {
namespace skill_scene_road_test {

constexpr std::uint32_t kWidth = 640, kHeight = 360;
constexpr std::uint32_t kWolf = 0x601;
constexpr std::uint32_t kStun = 2;

class SkillSceneRoad : public PictureFrames<FrameRoad> {
protected:
    game::GameState* st = nullptr;

    std::size_t running(std::string_view group) const {
        std::size_t n = 0;
        for (const effect::EffectInstance& i : st->effects.instances)
            if (i.group && i.group->name == group) ++n;
        return n;
    }
    // Where the window shows the middle of an actor's box, in window pixels.
    std::array<float, 2> pixel_of(const game::FieldPlayer& a) const {
        const auto& rec = *a.model->character;
        const float s = a.model->scale;
        const math::Vec3 centre{a.position.x + (rec.box_min[0] + rec.box_max[0]) * 0.5f * s,
                                a.position.y + (rec.box_min[1] + rec.box_max[1]) * 0.5f * s,
                                a.position.z + (rec.box_min[2] + rec.box_max[2]) * 0.5f * s};
        const math::Vec4 c = math::transform({centre.x, centre.y, centre.z, 1.0f},
                                             render::camera_view_projection(game::game_camera_inputs(*st), kWidth,
                                                                            kHeight));
        return {std::round(kWidth * (0.5f + 0.5f * c.x / c.w)), std::round(kHeight * (0.5f - 0.5f * c.y / c.w))};
    }
    static bool on_screen(std::array<float, 2> p) { return p[0] >= 0 && p[0] < kWidth && p[1] >= 0 && p[1] < kHeight; }
};

// VANTO_UPDATE_GOLDENS=1 writes the picture anew.
TEST_F(SkillSceneRoad, GuardsAuraTheStunnedWolfAndStrikesFirstBlowInOneFrame) {
    draw_on_gl();
    peer.script.join_parts = test::visuals::skill_join_parts();
    peer.script.join_class_bits = 1;  // a brawler: the male model with the sword in its piece slot 4
    // The lobby pages need more room: the window turns small in the game.
    start(false, 1024, 768);
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(redraw_until([&] { return client->in_game() && !controller().loading(); }));
    send(platform::event::Resized{static_cast<int>(kWidth), static_cast<int>(kHeight)});
    redraw();
    ASSERT_EQ(interface_size(), (std::array<std::uint32_t, 2>{kWidth, kHeight}));
    st = controller().game()->state();
    ASSERT_NE(st, nullptr);
    // The join's active slot selected Strike; Guard runs on the own character.
    ASSERT_EQ(st->player_state.selected_skill, sample::kSampleStrike);
    ASSERT_TRUE(redraw_until([&] { return running(sample::kSampleGuardAura) == 1; }));

    // The wolf in view beside the own character, stunned for longer than the test runs.
    const math::Vec3 own = st->own_actor.position;
    peer.send(test::PeerRole::field,
              test::world::creature_appear({.id = kWolf, .map_id = peer.script.map_id, .class_id = 1,
                                            .position = {own.x + 8, own.y, own.z + 6}}));
    ASSERT_TRUE(redraw_until([&] { return st->creature_map.contains(kWolf); }));
    const game::FieldPlayer& wolf = st->creature_map.at(kWolf);
    ASSERT_TRUE(wolf.model.has_value());
    peer.send(test::PeerRole::field,
              test::motion::status_add(game::kKindMonster, kWolf, kStun, std::bit_cast<std::uint32_t>(30.0f)));
    ASSERT_TRUE(redraw_until([&] { return running(sample::kSampleStunEffect) == 1; }));
    EXPECT_TRUE(wolf.model->effect_skins.contains("public/blow/2"));

    // The wheel brings the camera in and Up held raises it, as the player
    // would: both characters and the aura's ring around the feet in the frame.
    const float far = st->camera_distance, low = st->camera_pitch;
    for (int i = 0; i < 5; ++i) {
        send(platform::event::MouseWheel{0, 1});
        redraw();
    }
    send(platform::event::KeyboardInput{SDL_SCANCODE_UP, platform::ElementState::pressed, false});
    for (int i = 0; i < 7; ++i) redraw();
    send(platform::event::KeyboardInput{SDL_SCANCODE_UP, platform::ElementState::released, false});
    redraw();
    ASSERT_LT(st->camera_distance, far);
    ASSERT_GT(st->camera_pitch, low);
    const auto at = pixel_of(wolf);
    ASSERT_TRUE(on_screen(at)) << at[0] << ", " << at[1];
    ASSERT_TRUE(on_screen(pixel_of(st->own_actor)));

    // A right click on the wolf with Strike selected; the clock runs on in
    // 20 ms frames until the first blow lands.
    // At this small size the party finder's button, under the menu button,
    // may cover the wolf's middle: the player clicks a part of the wolf the
    // button leaves free.
    const auto hud_free = [&](float x, float y) {
        const auto finder = hud::party_finder_button_rect(stage_frame()->hud_view(), kWidth, kHeight);
        return !finder || !ui::rect_contains_inclusive(*finder, x, y);
    };
    const auto picks_wolf = [&](float x, float y) {
        const auto p = game::pick_actor_at(*st, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                           static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight), {});
        return p && p->id == kWolf;
    };
    std::array<float, 2> click = at;
    for (float dy = 2; dy <= 60 && !(hud_free(click[0], click[1]) && picks_wolf(click[0], click[1])); dy += 2)
        click = {at[0], at[1] + dy};
    ASSERT_TRUE(hud_free(click[0], click[1]) && picks_wolf(click[0], click[1])) << click[0] << ", " << click[1];
    send(platform::event::CursorMoved{click[0], click[1]});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::right, platform::ElementState::pressed});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::right, platform::ElementState::released});
    ASSERT_TRUE(redraw_until([&] { return running(sample::kSampleHitSpark) > 0; }));
    EXPECT_EQ(running(sample::kSampleHitSpark), 1u);
    EXPECT_GE(running("slash.egp"), 1u);
    EXPECT_EQ(running(sample::kSampleGuardAura), 1u);
    EXPECT_EQ(running(sample::kSampleStunEffect), 1u);

    // Textures first seen in this frame (the flare's) are decoded in the
    // background: they are taken in without drawing frames, then the frame
    // is drawn again with the clock held. Every extra frame would add a
    // sample to the sword's trail.
    auto& g = *client->gpu;
    test::wait_until(
        [&] {
            render::collect_decoded_textures(*g.scene, g.device, g.queue);
            return render::texture_requests_pending(*g.scene) == 0;
        },
        test::kWallWait, std::chrono::milliseconds(1));
    ASSERT_EQ(render::texture_requests_pending(*g.scene), 0u);
    peer.step();
    {
        const auto seen = seen_frames();
        send(platform::event::RedrawRequested{});
    }
    ASSERT_TRUE(client->scene_drawn);
    expect_window_picture("skill_scene_640x360.png");
}

}  // namespace skill_scene_road_test
}  // namespace vanto::client
