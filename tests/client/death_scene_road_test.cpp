// The death screen's picture of the world on the sample client: the loopback
// peer fells the own character (1150, action 10, as the sample server does)
// and revives it (1140); the frames run through the window's own redraws on
// the headless GPU, and what the window shows is read back. The world is
// drawn into the game screen's "@death-scene" picture every frame the
// character lies dead, and the window shows that picture blurred under the
// death screen's veil.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"
#include "hud/death.hpp"
#include "platform/log.hpp"
#include "support/death_blur.hpp"
#include "support/motion_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace death_scene_road_test {

// A byte of a picture as the channel value the checks compare (n / 255).
struct ChannelValues {
    std::array<float, 256> of{};
    ChannelValues() {
        for (int n = 0; n < 256; ++n) of[static_cast<std::size_t>(n)] = static_cast<float>(n) / 255.0f;
    }
};
const ChannelValues kChannel;

// An RGBA picture read back from the GPU.
struct Picture {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0, height = 0;

    // Clamped at the edges. The checks below call this for every pixel of
    // the window; the tests' code has no optimiser, so it is kept plain.
    std::array<float, 4> at(int x, int y) const {
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        x = x < 0 ? 0 : x >= w ? w - 1 : x;
        y = y < 0 ? 0 : y >= h ? h - 1 : y;
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
        const float* v = kChannel.of.data();
        return {v[p[0]], v[p[1]], v[p[2]], v[p[3]]};
    }
};

// How far two pictures of one size are apart, channel by channel, over a band of rows.
struct Difference {
    double mean = 0;     // in 0..255
    double within = 0;   // the share of pixels whose channels are all within the tolerance
};

class DeathSceneRoad : public PictureFrames<FrameRoad> {
protected:
    // Every road here reads the window and the scene picture back, and what
    // they read can come from any frame from the stage's first whole one on
    // (the picture is drawn every frame dead, and kept after a revive): the
    // frames before it, of the pages and the loading, rasterise nothing.
    void SetUp() override {
        FrameRoad::SetUp();
        draw_on_gl();
    }
    void enter_game_drawn() {
        ASSERT_NO_FATAL_FAILURE(enter_game());
        seen_.emplace(*this);
        redraw();
    }
    std::optional<Seen> seen_;
    void field(const test::PeerBytes& m) { peer.send(test::PeerRole::field, m); }

    StageScreen& screen() { return *dynamic_cast<StageScreen*>(controller().game()); }
    const render::PreviewTarget& scene_target() { return *screen().previews().images().death_scene; }

    // The own character falls as the sample server fells it, and one frame of
    // the death path is drawn.
    void fall() {
        field(test::motion::actor_motion(0, state().own_id, 10));
        ASSERT_TRUE(redraw_until([&] { return state().own_actor.dead != 0; }));
        redraw();
        ASSERT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::death);
        ASSERT_TRUE(screen().previews().images().death_scene.has_value());
    }
    void revive() {
        const math::Vec3 p = state().own_actor.position;
        field(test::motion::own_reposition(state().map_id, {p.x, p.y, p.z}, {100, 50, 50}));
        ASSERT_TRUE(redraw_until([&] { return state().own_actor.dead == 0; }));
        redraw();
    }

    Picture read(const platform::gpu::Texture& texture) {
        expect_frames_on_gl();
        auto px = platform::gpu::read_texture_rgba(client->gpu->device, texture);
        EXPECT_TRUE(px.has_value());
        return {px ? std::move(*px) : std::vector<std::uint8_t>{}, texture.width(), texture.height()};
    }
    Picture window_picture() {
        auto tex = client->gpu->surface.get_current_texture();
        EXPECT_TRUE(tex.has_value());
        if (!tex) return {};
        return read(tex->texture);
    }

    // The window against the blurred, veiled scene picture over the rows
    // above the death screen's title (0.38 of the height): nothing else is drawn there.
    Difference against_composed(const Picture& window, const Picture& scene) {
        const test::DeathBlur composed({scene.rgba.data(), scene.width, scene.height}, interface_size(),
                                       {window.width, window.height});
        const auto rows = static_cast<std::uint32_t>(0.34f * static_cast<float>(window.height));
        const test::DeathBlur::Difference d =
            composed.against({window.rgba.data(), window.width, window.height}, rows, 6.0f);
        return {d.mean, d.within};
    }

    static std::size_t warnings_naming_the_picture(const log::Capture& cap) {
        const std::vector<std::string> lines = cap.lines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("texture not found: @death-scene") != std::string::npos;
        }));
    }

    // The death screen as the window shows it: the picture is the window's
    // size, it is the image the interface draws under the name, and the
    // window's rows above the title are that picture blurred and veiled.
    void expect_blurred_scene_shown() {
        const render::PreviewTarget& t = scene_target();
        EXPECT_EQ(t.width, client->gpu->surface_config.width);
        EXPECT_EQ(t.height, client->gpu->surface_config.height);
        const auto entry = client->gpu->ui_renderer->textures.find(hud::kDeathSceneSprite);
        ASSERT_NE(entry, client->gpu->ui_renderer->textures.end());
        ASSERT_TRUE(entry->second.has_value());
        EXPECT_TRUE(entry->second->view == t.view);
        const Picture window = window_picture();
        const Picture scene = read(t.texture);
        ASSERT_FALSE(window.rgba.empty());
        ASSERT_FALSE(scene.rgba.empty());
        const Difference d = against_composed(window, scene);
        EXPECT_LT(d.mean, 2.0) << "the window is not the picture blurred and veiled";
        EXPECT_GT(d.within, 0.97);
    }
};

// The share of pixels of `a` and `b` (one size) whose channels are all within
// `tolerance` of each other.
double share_alike(const Picture& a, const Picture& b, int tolerance) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 0;
    std::size_t alike = 0;
    const std::uint8_t *pa = a.rgba.data(), *pb = b.rgba.data();
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        bool near = true;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = pa[i + c] - pb[i + c];
            near &= (d < 0 ? -d : d) <= tolerance;
        }
        alike += near;
    }
    return static_cast<double>(alike) / static_cast<double>(a.rgba.size() / 4);
}

TEST_F(DeathSceneRoad, TheDeathScreenShowsTheWorldBlurred) {
    log::Capture cap(log::Level::warn);
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_EQ(interface_size(), client->screen_size);
    for (int i = 0; i < 10; ++i) redraw();
    // The live world just before the fall, as the window shows it.
    const Picture live = window_picture();
    ASSERT_NO_FATAL_FAILURE(fall());
    const Picture scene = read(scene_target().texture);
    // The picture is the world of the live frame (the HUD it had aside),
    // not an empty target or the previews' dark clear colour.
    EXPECT_GT(share_alike(scene, live, 12), 0.6);
    Picture clear = scene;
    for (std::size_t i = 0; i < clear.rgba.size(); i += 4) {
        clear.rgba[i] = 21, clear.rgba[i + 1] = 25, clear.rgba[i + 2] = 27;
    }
    EXPECT_LT(share_alike(scene, clear, 4), 0.2);
    ASSERT_NO_FATAL_FAILURE(expect_blurred_scene_shown());
    // Not the veil alone: the scene shows through it.
    const Picture window = window_picture();
    const std::uint8_t none[4] = {0, 0, 0, 0};
    const auto flat = test::DeathBlur({none, 1, 1}, {1, 1}, {1, 1}).at(0, 0);
    std::size_t through = 0, n = 0;
    for (std::uint32_t y = 0; y < window.height / 3; ++y)
        for (std::uint32_t x = 0; x < window.width; ++x, ++n) {
            const auto p = window.at(static_cast<int>(x), static_cast<int>(y));
            float d = 0;
            for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(p[i] - flat[i]) * 255.0f);
            through += d > 8.0f;
        }
    EXPECT_GT(static_cast<double>(through) / static_cast<double>(n), 0.5);
    EXPECT_EQ(warnings_naming_the_picture(cap), 0u);
}

// The picture is drawn anew every frame: a wolf that comes into view while
// the character lies dead is in it.
TEST_F(DeathSceneRoad, ThePictureFollowsTheWorldEveryFrame) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(fall());
    const Picture before = read(scene_target().texture);
    // Somewhere beside the character that the camera sees, away from its middle.
    const math::Vec3 own = state().own_actor.position;
    std::optional<std::array<float, 3>> spot;
    for (const auto& d : std::array<std::array<float, 2>, 8>{
             {{-9, 0}, {9, 0}, {0, -9}, {0, 9}, {-7, -7}, {7, -7}, {-7, 7}, {7, 7}}}) {
        const auto w = window_point({own.x + d[0], own.y, own.z + d[1]});
        if (w && (*w)[0] > 100 && (*w)[0] < 924 && (*w)[1] > 100 && (*w)[1] < 668) {
            spot = std::array{own.x + d[0], own.y, own.z + d[1]};
            break;
        }
    }
    ASSERT_TRUE(spot.has_value());
    constexpr std::uint32_t kWolf = 9001;
    field(test::world::creature_appear({.id = kWolf, .map_id = peer.script.map_id, .class_id = 1, .position = *spot}));
    ASSERT_TRUE(redraw_until([&] {
        const auto it = state().creature_map.find(kWolf);
        return it != state().creature_map.end() && it->second.model.has_value();
    }));
    for (int i = 0; i < 5; ++i) redraw();
    ASSERT_NE(state().own_actor.dead, 0);
    const Picture after = read(scene_target().texture);
    // Around the wolf's feet the picture changed; the rest of the world stands.
    const auto at = window_point({(*spot)[0], (*spot)[1], (*spot)[2]});
    ASSERT_TRUE(at.has_value());
    std::size_t changed = 0;
    for (int y = static_cast<int>((*at)[1]) - 40; y < static_cast<int>((*at)[1]) + 4; ++y)
        for (int x = static_cast<int>((*at)[0]) - 20; x < static_cast<int>((*at)[0]) + 20; ++x) {
            const auto a = before.at(x, y), b = after.at(x, y);
            float d = 0;
            for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]) * 255.0f);
            changed += d > 12.0f;
        }
    EXPECT_GT(changed, 40u);
    EXPECT_GT(share_alike(before, after, 12), 0.8);
    ASSERT_NO_FATAL_FAILURE(expect_blurred_scene_shown());
}

// A resize while dead makes the picture anew at the window's size; this one
// also takes the interface scale above 1, whose change of sampling empties
// the interface's images: the picture is there again in the same frame.
TEST_F(DeathSceneRoad, AResizeWhileDeadMakesThePictureAnewAtTheWindowSize) {
    log::Capture cap(log::Level::warn);
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(fall());
    ASSERT_LE(client->ui_scale, 1.0f);
    const platform::gpu::Texture first = scene_target().texture;
    send(platform::event::Resized{1920, 1440});
    redraw();
    ASSERT_GT(client->ui_scale, 1.0f);
    EXPECT_FALSE(scene_target().texture == first);
    EXPECT_EQ(scene_target().width, 1920u);
    ASSERT_NO_FATAL_FAILURE(expect_blurred_scene_shown());
    redraw();
    ASSERT_NO_FATAL_FAILURE(expect_blurred_scene_shown());
    EXPECT_EQ(warnings_naming_the_picture(cap), 0u);
}

// A revive gives the window the world again; the picture is kept, and the
// next fall at the same size draws into it again.
TEST_F(DeathSceneRoad, AfterAReviveTheWorldIsOnTheWindowAndTheNextFallReusesThePicture) {
    log::Capture cap(log::Level::warn);
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(fall());
    const platform::gpu::Texture first = scene_target().texture;
    const Picture dead = window_picture();
    ASSERT_NO_FATAL_FAILURE(revive());
    EXPECT_NE(stage_frame()->last_result().path, hud::ExclusivePath::death);
    EXPECT_TRUE(client->scene_drawn);
    const Picture alive = window_picture();
    const Picture scene = read(scene_target().texture);
    // Without the veil the window is far from the death screen, and shows the world the picture last held.
    EXPECT_LT(share_alike(alive, dead, 12), 0.2);
    EXPECT_GT(share_alike(alive, scene, 12), 0.6);
    ASSERT_NO_FATAL_FAILURE(fall());
    EXPECT_TRUE(scene_target().texture == first);
    ASSERT_NO_FATAL_FAILURE(expect_blurred_scene_shown());
    EXPECT_EQ(warnings_naming_the_picture(cap), 0u);
}

}  // namespace death_scene_road_test
}  // namespace vanto::client
