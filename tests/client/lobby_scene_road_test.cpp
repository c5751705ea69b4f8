// The worlds behind the pre-game pages, driven through the frame's own window
// events against the scripted servers: the login world, then the
// character-select world with the account's characters on its markers, and
// the characters chosen by keys and picked by the mouse.
#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/frame.hpp"
#include "client/graphics_state.hpp"
#include "frame_road.hpp"
#include "picture_frames.hpp"
#include "lobby/lobby_scene.hpp"
#include "lobby/scene_driver.hpp"
#include "net/protocol.hpp"
#include "platform/log.hpp"
#include "skin/points.hpp"
#include "support/golden.hpp"

namespace vanto::client {
namespace lobby_scene_road_test {

namespace gpu = platform::gpu;

// How many captured lines hold `text`.
std::size_t count_lines(const log::Capture& capture, std::string_view text) {
    const std::vector<std::string> lines = capture.lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

class LobbySceneRoad : public PictureFrames<FrameRoad> {
protected:
    // The window a road on GL walks the pages in. Rasterising the world
    // behind them is nearly all of such a road's processor time, and it goes
    // with the window's pixels; the pictures it checks have sizes of their
    // own (a scene picture draws into its own target, a window picture is
    // taken after a resize), and the pages still fit at this size.
    static constexpr std::uint32_t kRoadWidth = 800, kRoadHeight = 450;

    void SetUp() override {
        FrameRoad::SetUp();
        test::PeerLook sword;
        sword.worn[5].item = 1;  // the sample sword
        sword.grades[5] = 10;
        peer.script.characters[101] = {"Swordsman", 12, 1u << 1, 0, sword};
        peer.script.characters[102] = {"Archer", 9, 1u << 2, 0, test::PeerLook{}};
        peer.script.characters[103] = {"Third", 3, 1u << 1, 0, test::PeerLook{}};
        peer.script.characters[104] = {"Fourth", 4, 1u << 2, 0, test::PeerLook{}};
    }

    const lobby::LobbyWorld& world() { return client->outer.world; }
    const lobby::LobbyScenes& scenes() { return client->outer.scenes; }

    // Logged in with the peer's list of `count` characters, on the select page.
    void log_in_with(std::size_t count) {
        to_login_page(false);
        type("tester");
        key(SDL_SCANCODE_TAB);
        type("secret");
        key(SDL_SCANCODE_RETURN);
        // Ends on the frame that builds the characters, so the clips and the
        // camera stand at the same times in every run from here.
        ASSERT_TRUE(redraw_until([&] { return world().characters.size() == count; }));
        ASSERT_TRUE(stage->login.logged_in);
        ASSERT_EQ(stage->select.character_records.size(), count);
        ASSERT_TRUE(outer_page_shown(client->outer, lobby::kSelectPage));
        ASSERT_FALSE(lobby::outer_message_box_visible(*stage));
        // The next click must not make a double click with the last one of the login.
        for (int i = 0; i < 30; ++i) redraw();
    }

    // Where character i stands on the screen (interface units): the middle of
    // its box, projected by the select camera.
    std::array<float, 2> screen_spot(std::size_t index) {
        const lobby::LobbyWorld& w = world();
        const auto shown = lobby::shown_lobby_characters(w);
        const auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.index == index; });
        EXPECT_NE(it, shown.end()) << "character " << index << " is not shown";
        if (it == shown.end()) return {-1, -1};
        const auto& model = *w.characters[index].model;
        const auto& box = *model.character;
        const math::Vec3 mid{it->position.x + (box.box_min[0] + box.box_max[0]) * 0.5f * model.scale,
                             it->position.y + (box.box_min[1] + box.box_max[1]) * 0.5f * model.scale,
                             it->position.z + (box.box_min[2] + box.box_max[2]) * 0.5f * model.scale};
        const std::uint32_t sw = stage->tree.screen_width, sh = stage->tree.screen_height;
        const math::Mat4 m = lobby::lobby_camera_view_projection(w, client->outer.world_sources.camera_setting, sw, sh);
        const math::Vec4 p = math::transform({mid.x, mid.y, mid.z, 1}, m);
        return {(p.x / p.w * 0.5f + 0.5f) * static_cast<float>(sw), (0.5f - p.y / p.w * 0.5f) * static_cast<float>(sh)};
    }

    // The span of character i's projected box corners on the screen.
    ui::UiRect screen_rect(std::size_t index) {
        const lobby::LobbyWorld& w = world();
        const auto shown = lobby::shown_lobby_characters(w);
        const auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.index == index; });
        if (it == shown.end()) return {};
        const auto& model = *w.characters[index].model;
        const auto& box = *model.character;
        const std::uint32_t sw = stage->tree.screen_width, sh = stage->tree.screen_height;
        const math::Mat4 m = lobby::lobby_camera_view_projection(w, client->outer.world_sources.camera_setting, sw, sh);
        float l = 1e9f, r = -1e9f, t = 1e9f, b = -1e9f;
        for (int k = 0; k < 8; ++k) {
            const math::Vec4 p = math::transform({it->position.x + ((k & 1) ? box.box_max[0] : box.box_min[0]) * model.scale,
                                                  it->position.y + ((k & 2) ? box.box_max[1] : box.box_min[1]) * model.scale,
                                                  it->position.z + ((k & 4) ? box.box_max[2] : box.box_min[2]) * model.scale, 1},
                                                 m);
            const float x = (p.x / p.w * 0.5f + 0.5f) * static_cast<float>(sw);
            const float y = (0.5f - p.y / p.w * 0.5f) * static_cast<float>(sh);
            l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
        }
        return ui::UiRect::from_xywh(l, t, r - l, b - t);
    }

    void press_at(std::array<float, 2> at, int times) {
        send(platform::event::CursorMoved{at[0] * scale(), at[1] * scale()});
        redraw();
        for (int i = 0; i < times; ++i) {
            send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
            redraw();
            send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
            redraw();
        }
    }

    std::vector<std::uint32_t> joined_ids() const {
        std::vector<std::uint32_t> ids;
        for (const test::PeerBytes& m : peer.received(test::PeerRole::game)) {
            if (m.size() < 12 || (m[4] | m[5] << 8) != static_cast<int>(net::msg::kGameJoin)) continue;
            std::uint32_t id = 0;
            std::memcpy(&id, m.data() + 8, 4);
            ids.push_back(id);
        }
        return ids;
    }

    // The pre-game screen's scene alone, drawn as the frame draws it.
    std::vector<std::uint8_t> scene_picture(std::uint32_t w, std::uint32_t h) {
        expect_frames_on_gl();
        const auto seen = seen_frames();
        GraphicsState& g = *client->gpu;
        gpu::Texture target = g.device.create_texture(
            {"scene picture", {w, h, 1}, 1, 1, g.surface_config.format,
             gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src | gpu::TextureUsage::texture_binding});
        SceneDraw draw{target.create_view(), w, h};
        // The weapon glow flows with the scene clock: ten seconds in.
        draw.time = 10.0f;
        EXPECT_TRUE(controller().pre_game().draw_scene(g, draw));
        auto got = gpu::read_texture_rgba(g.device, target);
        EXPECT_TRUE(got.has_value());
        if (!got) return {};
        if (g.surface_config.format == gpu::TextureFormat::bgra8unorm)
            for (std::size_t i = 0; i + 3 < got->size(); i += 4) std::swap((*got)[i], (*got)[i + 2]);
        return std::move(*got);
    }
};

TEST_F(LobbySceneRoad, LoginWorldStandsBehindTheLoginPages) {
    draw_on_gl();
    start(false, 1280, 720);
    ASSERT_TRUE(redraw_until([&] { return scenes().login.has_value(); }));
    for (int i = 0; i < 2; ++i) redraw();
    EXPECT_FALSE(scenes().select.has_value());
    EXPECT_FALSE(scenes().login->scene.world.error.has_value());
    EXPECT_TRUE(client->scene_drawn);
    // The login camera moves along its animation frame by frame.
    const math::Vec3 eye = scenes().login->scene.camera.eye;
    redraw();
    EXPECT_NE(scenes().login->scene.camera.eye, eye);
    // The sample login world's fog block is its own: colour 0x223344 (far 800).
    const lobby::SceneFog fog = lobby::background_fog(scenes().login->scene);
    EXPECT_NEAR(fog.colour.x, 0x22 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(fog.far_plane, 800.0f);
    const auto picture = scene_picture(1280, 720);
    EXPECT_EQ(test::check_golden("login_scene_1280x720.png", picture, 1280, 720), "");
}

TEST_F(LobbySceneRoad, SelectWorldShowsBothCharactersOnTheirMarkers) {
    draw_on_gl();
    const log::Capture lines(log::Level::info);
    start(false, kRoadWidth, kRoadHeight);
    log_in_with(2);
    ASSERT_TRUE(scenes().select.has_value());
    const lobby::LobbyWorld& w = world();
    // The markers are the middles of the world's boxes character[01] .. [03].
    ASSERT_EQ(w.slots.size(), 3u);
    const auto& boxes = scenes().select->scene.world.named_boxes;
    for (std::uint32_t i = 0; i < 3; ++i) {
        const auto spot = lobby::find_character_spot(scenes().select->boxes, i + 1);
        ASSERT_TRUE(spot.found) << i;
        EXPECT_EQ(w.slots[i], spot.point);
    }
    EXPECT_GE(boxes.size(), 3u);
    EXPECT_TRUE(w.camera_set);
    const auto shown = lobby::shown_lobby_characters(w);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].position, (math::Vec3{w.slots[0][0], w.slots[0][1], w.slots[0][2]}));
    EXPECT_EQ(shown[1].position, (math::Vec3{w.slots[1][0], w.slots[1][1], w.slots[1][2]}));
    ASSERT_TRUE(w.characters[0].model.has_value());
    EXPECT_EQ(w.characters[0].model->pieces[4].piece->file_name, "sample_sword.cps");
    // The select camera's flight (two seconds) is over; the first one chosen
    // by the arrow key, then the picture.
    for (int i = 0; i < 100; ++i) redraw();
    EXPECT_EQ(scenes().select->scene.camera.mode, land::kSceneCameraStill);
    key(SDL_SCANCODE_RIGHT);
    for (int i = 0; i < 20; ++i) redraw();
    EXPECT_EQ(stage->select.selected_character, 101u);
    EXPECT_TRUE(client->scene_drawn);
    const auto picture = scene_picture(1280, 720);
    EXPECT_EQ(test::check_golden("character_select_scene_1280x720.png", picture, 1280, 720), "");
    // Pieces, faces, hair, the sword with its level flow and its bar all have their pictures.
    EXPECT_EQ(count_lines(lines, "3d texture not found"), 0u);
}

// The weapon glow of the chosen swordsman flows with the shell's clock: two
// whole frames at one held time are the same picture, however long the
// machine took between them.
TEST_F(LobbySceneRoad, FramesAtOneHeldTimeAreTheSamePicture) {
    draw_on_gl();
    start(false, kRoadWidth, kRoadHeight);
    ASSERT_NO_FATAL_FAILURE(expect_frames_on_gl());
    log_in_with(2);
    for (int i = 0; i < 100; ++i) redraw();
    // The pictures are the window's at 1280 x 720, a whole frame after the resize.
    send(platform::event::Resized{1280, 720});
    redraw();
    ASSERT_EQ(client->gpu->surface_config.width, 1280u);
    ASSERT_EQ(client->gpu->surface_config.height, 720u);
    ASSERT_TRUE(client->scene_drawn);
    const auto frame_picture = [&] {
        send(platform::event::RedrawRequested{});
        GraphicsState& g = *client->gpu;
        auto tex = g.surface.get_current_texture();
        EXPECT_TRUE(tex.has_value());
        if (!tex) return std::vector<std::uint8_t>{};
        auto got = gpu::read_texture_rgba(g.device, tex->texture);
        EXPECT_TRUE(got.has_value());
        return got ? std::move(*got) : std::vector<std::uint8_t>{};
    };
    // A frame on llvmpipe takes tens of milliseconds of wall time; the held clock stands.
    const auto seen = seen_frames();
    const auto first = frame_picture();
    const auto second = frame_picture();
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
}

TEST_F(LobbySceneRoad, DoubleClickOnTheSecondCharacterJoinsWithIt) {
    start(false, 1280, 720);
    log_in_with(2);
    const log::Capture logged(log::Level::info);
    press_at(screen_spot(1), 2);
    EXPECT_EQ(stage->select.selected_character, 102u);
    EXPECT_EQ(count_lines(logged, "selected character 'Archer' Lv.9"), 1u);
    ASSERT_TRUE(redraw_until([&] { return !joined_ids().empty(); }));
    EXPECT_EQ(joined_ids(), (std::vector<std::uint32_t>{102}));
}

TEST_F(LobbySceneRoad, OneClickChoosesWithoutJoining) {
    start(false, 1280, 720);
    log_in_with(2);
    press_at(screen_spot(0), 1);
    EXPECT_EQ(stage->select.selected_character, 101u);
    for (int i = 0; i < 10; ++i) redraw();
    EXPECT_TRUE(joined_ids().empty());
    // A click between the characters, on no page, leaves the choice.
    const auto a = screen_spot(0), b = screen_spot(1);
    press_at({(a[0] + b[0]) / 2, a[1]}, 1);
    EXPECT_EQ(stage->select.selected_character, 101u);
}

TEST_F(LobbySceneRoad, EnterWithoutAChoiceSendsNothingAndKeysStopAfterAJoin) {
    start(false, 1280, 720);
    log_in_with(2);
    key(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 10; ++i) redraw();
    EXPECT_TRUE(joined_ids().empty());
    EXPECT_FALSE(stage->select.selected_character.has_value());
    // The box that says so goes with Enter; then choose and join.
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(redraw_until([&] { return !lobby::outer_message_box_visible(*stage); }));
    key(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(stage->select.selected_character, 101u);
    send(platform::event::KeyboardInput{SDL_SCANCODE_RETURN, platform::ElementState::pressed, false});
    redraw();
    ASSERT_TRUE(stage->select.join_pending);
    send(platform::event::KeyboardInput{SDL_SCANCODE_RETURN, platform::ElementState::released, false});
    key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(stage->select.selected_character, 101u);
    ASSERT_TRUE(redraw_until([&] { return !joined_ids().empty(); }));
    EXPECT_EQ(joined_ids(), (std::vector<std::uint32_t>{101}));
}

TEST_F(LobbySceneRoad, FourCharactersOnThreeMarkersShowOnlyTheFourthsGroup) {
    peer.script.character_ids = {101, 102, 103, 104};
    start(false, 1280, 720);
    log_in_with(4);
    const auto first_marker = screen_spot(0);
    const auto second_marker = screen_spot(1);
    key(SDL_SCANCODE_LEFT);  // none chosen: the last one
    EXPECT_EQ(stage->select.selected_character, 104u);
    const auto shown = lobby::shown_lobby_characters(world());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].index, 3u);
    // The fourth stands on the first marker; the second marker is empty now.
    press_at(second_marker, 1);
    EXPECT_EQ(stage->select.selected_character, 104u);
    press_at(first_marker, 2);
    ASSERT_TRUE(redraw_until([&] { return !joined_ids().empty(); }));
    EXPECT_EQ(joined_ids(), (std::vector<std::uint32_t>{104}));
}

// The characters on their markers wear the effects of their pieces: the
// sword's glow on its first strike point and its trail, the body's sparkling
// arm lines and its embers; the frame draws them.
TEST_F(LobbySceneRoad, CharactersWearTheEffectsOfTheirPieces) {
    start(false, 1280, 720);
    log_in_with(2);
    ASSERT_TRUE(redraw_until([&] { return world().effects.has_value(); }));
    for (int i = 0; i < 10; ++i) redraw();
    const effect::EffectStore& store = *world().effects;
    const auto& groups = store.char_groups;
    const std::string glow = "lobby0/4/sample_sword.cps/0/sword_glow.egp";
    ASSERT_TRUE(groups.contains(glow));
    ASSERT_TRUE(groups.at(glow).alive);
    const effect::EffectInstance* inst = effect::find_instance(store.instances, groups.at(glow).id);
    ASSERT_NE(inst, nullptr);
    const skin::SkinnedModel& swordsman = *world().characters[0].model;
    const skin::PointMatrix strike = skin::find_bone_matrix(swordsman, 4, "STRIKE01");
    ASSERT_TRUE(strike.found);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(inst->world.m[3][c], strike.matrix.m[3][c], 1e-4f);
    // The trail gains samples frame by frame.
    ASSERT_TRUE(store.bone_trails.contains("lobby0/4/sample_sword.cps/1"));
    EXPECT_GE(store.bone_trails.at("lobby0/4/sample_sword.cps/1").samples.size(), 2u);
    // Both bodies sparkle along their four arm lines and give off embers from four points.
    for (const std::string owner : {"lobby0/1/sm_body.cps", "lobby1/1/sw_body.cps"}) {
        ASSERT_TRUE(store.line_to_bone.contains(owner + "/0")) << owner;
        EXPECT_EQ(store.line_to_bone.at(owner + "/0").state.params.segments.size(), 4u);
        ASSERT_TRUE(groups.contains(owner + "/1")) << owner;
        const effect::EffectInstance* embers = effect::find_instance(store.instances, groups.at(owner + "/1").id);
        ASSERT_NE(embers, nullptr);
        const auto* node = std::get_if<effect::ParticleSystemNode>(&embers->group->nodes.at(0).fields);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->spawn_points.size(), 4u);
    }
    std::size_t trail = 0, spark = 0, ember = 0;
    for (const effect::EffectBatch& b : world().effect_list.batches) {
        trail += b.texture == "fx_trail.tga" ? b.vertex_count : 0;
        spark += b.texture == "fx_spark.tga" ? b.vertex_count : 0;
        ember += b.texture == "fx_ember.tga" ? b.vertex_count : 0;
    }
    EXPECT_GT(trail, 0u);
    EXPECT_GT(spark, 0u);
    EXPECT_GT(ember, 0u);
}

class LobbySceneRoadNoBackground : public LobbySceneRoad {
protected:
    test::ScopedEnv no_bg{"VANTO_NO_BG", std::string()};
};

TEST_F(LobbySceneRoadNoBackground, EmptyNoBackgroundSettingLeavesBothWorldsOut) {
    start(false, 1280, 720);
    for (int i = 0; i < 3; ++i) redraw();
    EXPECT_FALSE(scenes().login.has_value());
    EXPECT_FALSE(client->scene_drawn);
    log_in_with(2);
    EXPECT_FALSE(scenes().login.has_value());
    EXPECT_FALSE(scenes().select.has_value());
    // The characters still stand in their row, on black, under the placed camera.
    EXPECT_TRUE(world().slots.empty());
    EXPECT_FALSE(world().camera_set);
    const auto shown = lobby::shown_lobby_characters(world());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FLOAT_EQ(shown[0].position.x, -7.0f);
    EXPECT_FLOAT_EQ(shown[1].position.x, 7.0f);
    EXPECT_TRUE(client->scene_drawn);
}

TEST_F(LobbySceneRoadNoBackground, OneCharacterStandsInTheMiddleAndStaysChosen) {
    peer.script.character_ids = {102};
    start(false, 1280, 720);
    log_in_with(1);
    EXPECT_FLOAT_EQ(world().characters[0].position[0], 0.0f);
    key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(stage->select.selected_character, 102u);
    key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(stage->select.selected_character, 102u);
    key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(stage->select.selected_character, 102u);
    EXPECT_EQ(world().characters[0].chosen != 0, true);
}

// The chosen character plays its choose clip once, then settles into its
// stance (clip kind 0) and stays chosen.
TEST_F(LobbySceneRoadNoBackground, TheChosenCharacterSettlesIntoItsStanceWhenItsChooseClipEnds) {
    peer.script.character_ids = {102};
    start(false, 1280, 720);
    log_in_with(1);
    key(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(stage->select.selected_character, 102u);
    ASSERT_TRUE(world().characters[0].model.has_value());
    ASSERT_TRUE(redraw_until([&] { return world().characters[0].chosen == 2; }));
    redraw();
    const skin::AnimationClip* clip = world().characters[0].model->current_clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->kind, 0u);
    EXPECT_EQ(stage->select.selected_character, 102u);
}

// A camera close up: the characters fill the screen, under the pages too.
class LobbySceneRoadCloseUp : public LobbySceneRoad {
protected:
    test::ScopedEnv no_bg{"VANTO_NO_BG", std::string("1")};
    test::ScopedEnv cam{"VANTO_CAM", std::string("20,10")};
};

TEST_F(LobbySceneRoadCloseUp, AClickOnAShownControlPicksNothing) {
    start(false, 1280, 720);
    log_in_with(2);
    const auto page = lobby::find_outer_page(*stage, lobby::kSelectPage);
    ASSERT_TRUE(page.has_value());
    const ui::UiRect p = stage->tree.node(*page).placed_rect;
    // A point of the page's own frame (near its top edge) that the first
    // character's box covers on the screen.
    const ui::UiRect c = screen_rect(0);
    const std::array<float, 2> on_page{std::max(p.left, c.left) + 3, std::max(p.top, c.top) + 3};
    ASSERT_TRUE(on_page[0] >= c.left && on_page[0] <= c.right && on_page[1] >= c.top && on_page[1] <= c.bottom)
        << "page at " << p.left << "," << p.top << "; character box " << c.left << ".." << c.right << " x " << c.top
        << ".." << c.bottom;
    press_at(on_page, 1);
    EXPECT_FALSE(stage->select.selected_character.has_value());
    // The same character clicked where no page lies is picked.
    std::optional<std::array<float, 2>> off_page;
    for (float y = c.top + 2; y < c.bottom && !off_page; y += 8)
        for (float x = c.left + 2; x < c.right && !off_page; x += 8)
            if ((x < p.left || x > p.right || y < p.top || y > p.bottom) && x >= 0 && y >= 0 &&
                x < stage->tree.screen_width && y < stage->tree.screen_height)
                off_page = std::array<float, 2>{x, y};
    ASSERT_TRUE(off_page.has_value());
    press_at(*off_page, 1);
    EXPECT_EQ(stage->select.selected_character, 101u);
}

class LobbySceneRoadCamera : public LobbySceneRoad {
protected:
    test::ScopedEnv no_bg{"VANTO_NO_BG", std::string("1")};
    test::ScopedEnv cam{"VANTO_CAM", std::string("30,12")};
};

TEST_F(LobbySceneRoadCamera, CameraSettingMovesWhereTheMousePicks) {
    start(false, 1280, 720);
    log_in_with(2);
    ASSERT_EQ(client->outer.world_sources.camera_setting, std::string("30,12"));
    // 30 away instead of 46: the characters stand further apart on the screen.
    const auto a = screen_spot(0), b = screen_spot(1);
    const math::Mat4 wide = lobby::lobby_camera_view_projection(world(), std::nullopt, stage->tree.screen_width,
                                                                stage->tree.screen_height);
    const math::Vec4 p = math::transform({7, 10, 0, 1}, wide);
    const float default_x = (p.x / p.w * 0.5f + 0.5f) * stage->tree.screen_width;
    EXPECT_GT(b[0], default_x);
    press_at(b, 1);
    EXPECT_EQ(stage->select.selected_character, 102u);
    press_at(a, 1);
    EXPECT_EQ(stage->select.selected_character, 101u);
}

}  // namespace lobby_scene_road_test
}  // namespace vanto::client
