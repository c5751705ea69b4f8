#pragma once
// The 3-D scene behind the pre-game pages, once per redraw: the login world
// on the login and server pages, the character-select world with the
// account's characters on the character pages. It decides which scene the
// frame shows, its camera, light and fog, and makes the one render call.
// The driver keeps nothing between frames; the worlds keep their GPU buffers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "land/bgscene.hpp"
#include "lobby/lobby_scene.hpp"
#include "math/math.hpp"
#include "platform/gpu.hpp"
#include "render/frame_uniforms.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::render {
struct SceneRenderer;
}

namespace vanto::lobby {

// Every projection of the pre-game scenes: 45 degrees vertically, near 5.
inline constexpr float kSceneYScale = 2.4142134f;
inline constexpr float kSceneNear = 5.0f;
// Far planes: the select world's camera, the camera placed by the character count.
inline constexpr float kGivenCameraFar = 4000.0f;
inline constexpr float kPlacedCameraFar = 3000.0f;
// A world without a fog block: a pale blue haze far out.
inline constexpr math::Vec3 kNoFogColour{0.35f, 0.53f, 0.7f};
inline constexpr float kNoFogStart = 800.0f;
inline constexpr float kNoFogEnd = 3980.0f;
inline constexpr float kNoFogFar = 4000.0f;
// A fog block that does not set its own range.
inline constexpr float kPlainFogStart = 720.0f;
inline constexpr float kPlainFogEnd = 1500.0f;
inline constexpr float kPlainFogShortEnd = 790.0f;
inline constexpr float kFogFarMargin = 20.0f;
inline constexpr float kMinSceneFar = 500.0f;
// The camera placed by the character count: 9 units further per character.
inline constexpr float kPlacedCameraStep = 9.0f;
inline constexpr float kPlacedCameraBase = 28.0f;
inline constexpr float kPlacedCameraHeight = 10.0f;
inline constexpr float kPlacedEyeRise = 3.0f;
// Where the effects' camera stands when no world gives one.
inline constexpr math::Vec3 kDefaultLobbyEye{0.0f, 13.0f, -65.0f};
inline constexpr math::Vec3 kDefaultLobbyLookAt{0.0f, 10.0f, 0.0f};
// The creation preview's spot in the character-select world.
inline constexpr math::Vec3 kCreatePreviewSpot{-7.36f, 3.56f, -417.77f};

// The login world's fixed light.
inline constexpr render::LightRecord kLoginLight{
    {-0.3333333f, -0.6666667f, 0.6666667f}, {1.0f, 1.0f, 1.0f}, {0.8f, 0.8f, 0.8f}};

// Width over height, a height of 0 counting as 1.
float scene_aspect(std::uint32_t width, std::uint32_t height);

// The perspective of the pre-game scenes for that aspect and far plane.
math::Mat4 scene_projection(float aspect, float far_plane);

// Distance and height of the camera placed by the character count. A setting
// of exactly two numbers ("30,12") replaces both; anything else keeps them.
struct PlacedCamera {
    float distance = 0;
    float height = 0;
};
PlacedCamera placed_lobby_camera(std::size_t characters, const std::optional<std::string>& setting);

// The character-select camera: the select world's camera when the world gave
// one, else the camera placed by the character count.
math::Mat4 lobby_camera_view_projection(const LobbyWorld& world, const std::optional<std::string>& setting,
                                        std::uint32_t width, std::uint32_t height);

// The turn about the vertical axis that faces a model along d.
math::Mat4 facing_rotation(math::Vec3 d);
// The turn by the angle a about the vertical axis: rows (cos a, 0, -sin a),
// (0, 1, 0), (sin a, 0, cos a).
math::Mat4 vertical_turn(float a);

// The left edge of the creation page's panel on a screen W wide (the page's
// own layout), and the sideways shift in clip space that centres the model
// left of it.
float touch_create_panel_left(float screen_width);
float touch_create_shift(float screen_width);

// A world's fog as the frame draws it, and its far plane.
struct SceneFog {
    math::Vec3 colour;
    float start = 0;
    float end = 0;
    float far_plane = 0;
};
SceneFog background_fog(const land::BackgroundScene& scene);
math::Vec3 background_eye(const land::BackgroundScene& scene);
math::Mat4 background_camera_view_projection(const land::BackgroundScene& scene, std::uint32_t width,
                                             std::uint32_t height);
// The clear colour of a world: its fog colour, opaque.
platform::gpu::Color background_clear(const land::BackgroundScene& scene);

// The lobby characters a frame shows, with where each stands: with three
// markers, the group of three that holds the chosen one (the first group when
// none is chosen), character i on marker i mod 3; else every character on its
// own row position.
struct ShownCharacter {
    std::size_t index = 0;
    math::Vec3 position;
};
std::vector<ShownCharacter> shown_lobby_characters(const LobbyWorld& world);
// The same one by one, without a list: `visit(ShownCharacter)` in order.
template <class Visit>
void visit_shown_lobby_characters(const LobbyWorld& world, Visit&& visit) {
    const std::size_t n = world.characters.size();
    if (world.slots.size() >= kLobbyMarkers) {
        const bool chosen = world.state == kWorldChosen && world.chosen_index < n;
        const std::size_t first = chosen ? world.chosen_index / kLobbyMarkers * kLobbyMarkers : 0;
        for (std::size_t i = first; i < std::min(first + kLobbyMarkers, n); ++i) {
            const auto& s = world.slots[i % kLobbyMarkers];
            visit(ShownCharacter{i, {s[0], s[1], s[2]}});
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = world.characters[i].position;
        visit(ShownCharacter{i, {p[0], p[1], p[2]}});
    }
}

// The owner keys of the lobby characters' effects ("lobby" and the index in
// the character list) and of the creation preview's.
inline constexpr std::string_view kLobbyEffectOwner = "lobby";
inline constexpr std::string_view kCreateEffectOwner = "create";

// Poses the shown characters (skinned on the processor) facing the camera
// when the select world gave one; their draw records. The effects they wear
// this frame replace the world's list of character effects.
// The records are the world's frame list (its storage kept between frames).
std::span<const skin::MeshDrawRecord> update_lobby_characters(LobbyWorld& world);

// What the pre-game screen lends the driver for one frame.
struct OuterSceneInput {
    LobbyScenes& scenes;
    LobbyWorld& world;
    const OuterStage& stage;
    const std::optional<std::string>& camera_setting;
    // The interface width when the touch layout's create panel is up.
    std::optional<float> touch_panel_screen_width;
    // The scene clock, seconds (render_scene_frame).
    float time = 0;
};

// Draws this frame's pre-game scene into `output`; false when there is none
// (no world loaded, or the backgrounds are off), and nothing was submitted.
bool draw_outer_scene(const OuterSceneInput& in, render::SceneRenderer& renderer, platform::gpu::Device& device,
                      platform::gpu::Queue& queue, const platform::gpu::TextureView& output, std::uint32_t width,
                      std::uint32_t height);

}  // namespace vanto::lobby
