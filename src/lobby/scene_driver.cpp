#include "lobby/scene_driver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include <fmt/format.h>

#include "lobby/create_page.hpp"
#include "lobby/scene_effects.hpp"
#include "platform/log.hpp"
#include "render/scene_frame.hpp"
#include "render/scene_renderer.hpp"
#include "skin/update.hpp"

namespace vanto::lobby {

namespace driver_detail {

constexpr std::string_view kTarget = "VantoClient::lobby::scene";

// The single-precision cosine of a quarter turn: the facing rule's tilt of
// the look direction, kept so a camera straight above still gives a turn.
constexpr float kQuarterTurnCosine = 4.371139e-8f;
constexpr float kFacingMinLength = 0.001f;

// Decimal numbers up to the first piece that is not one.
std::vector<float> leading_numbers(std::string_view text) {
    std::vector<float> numbers;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = text.find(',', at);
        const std::string piece(text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        const char* begin = piece.c_str();
        char* end = nullptr;
        const float v = std::strtof(begin, &end);
        // A piece counts only when it is a number from its first to its last byte.
        if (piece.empty() || end != begin + piece.size() || !std::isfinite(v)) break;
        numbers.push_back(v);
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return numbers;
}

render::TextureRequest texture_request(render::SceneRenderer& renderer, platform::gpu::Device& device,
                                       platform::gpu::Queue& queue) {
    return [&renderer, &device, &queue](const std::string& key) {
        if (renderer.frame_texture_source) renderer.frame_texture_source->request(device, queue, key);
        else render::RendererTextureSource(renderer).request(device, queue, key);
    };
}

// The world's land and detail buffers, built by the first frame that draws
// it; the detail source goes once it is on the GPU.
void build_buffers(LobbyBackground& bg, render::SceneRenderer& renderer, platform::gpu::Device& device,
                   platform::gpu::Queue& queue) {
    land::LoadedMap& world = bg.scene.world;
    if (!bg.land_gpu && !bg.land_failed && world.static_mesh) {
        auto built = render::build_land_buffers(device, texture_request(renderer, device, queue), *world.static_mesh);
        if (built) {
            bg.land_gpu = std::move(*built);
        } else {
            bg.land_failed = true;
            log::error(kTarget, "{}: land not drawn: {}", world.name, built.error().full());
        }
    }
    if (bg.detail_state != DetailBuffers::not_built) return;
    bg.detail_state = DetailBuffers::none;
    if (world.detail_mesh) {
        auto built = render::build_detail_buffers(device, texture_request(renderer, device, queue), *world.detail_mesh);
        if (built && *built) {
            bg.detail_gpu = std::move(**built);
            bg.detail_state = DetailBuffers::built;
        } else if (!built) {
            log::error(kTarget, "{}: details not drawn: {}", world.name, built.error().full());
        }
    }
    world.detail_mesh.reset();
}

render::SceneExtras background_extras(LobbyBackground& bg, render::SceneRenderer& renderer,
                                      platform::gpu::Device& device, platform::gpu::Queue& queue) {
    build_buffers(bg, renderer, device, queue);
    const SceneFog fog = background_fog(bg.scene);
    render::SceneExtras extras;
    extras.fog_switch = 1;
    extras.fog_colour = fog.colour;
    extras.fog_start = fog.start;
    extras.fog_end = fog.end;
    extras.shadow_focus_flag = 0;
    extras.land = bg.land_gpu ? &*bg.land_gpu : nullptr;
    extras.detail = bg.detail_gpu ? &*bg.detail_gpu : nullptr;
    extras.eye = background_eye(bg.scene);
    return extras;
}

}  // namespace driver_detail

namespace {


}  // namespace

float scene_aspect(std::uint32_t width, std::uint32_t height) {
    return static_cast<float>(width) / static_cast<float>(std::max<std::uint32_t>(height, 1));
}

math::Mat4 scene_projection(float aspect, float far_plane) {
    return math::perspective_matrix(kSceneYScale, aspect, kSceneNear, far_plane);
}

PlacedCamera placed_lobby_camera(std::size_t characters, const std::optional<std::string>& setting) {
    PlacedCamera cam{static_cast<float>(std::max<std::size_t>(characters, 1)) * kPlacedCameraStep + kPlacedCameraBase,
                     kPlacedCameraHeight};
    if (setting) {
        const auto numbers = driver_detail::leading_numbers(*setting);
        if (numbers.size() == 2) cam = {numbers[0], numbers[1]};
    }
    return cam;
}

math::Mat4 lobby_camera_view_projection(const LobbyWorld& world, const std::optional<std::string>& setting,
                                        std::uint32_t width, std::uint32_t height) {
    const float aspect = scene_aspect(width, height);
    if (world.camera_set) {
        const math::Mat4 view = math::look_at_matrix(world.camera_eye, world.camera_target, {0, 1, 0});
        return math::mul_mat4(view, scene_projection(aspect, kGivenCameraFar));
    }
    const PlacedCamera cam = placed_lobby_camera(world.characters.size(), setting);
    const math::Vec3 eye{0, cam.height + kPlacedEyeRise, -cam.distance};
    const math::Mat4 view = math::look_at_matrix(eye, {0, cam.height, 0}, {0, 1, 0});
    return math::mul_mat4(view, scene_projection(aspect, kPlacedCameraFar));
}

math::Mat4 facing_rotation(math::Vec3 d) {
    using driver_detail::kQuarterTurnCosine;
    const float u = d.x + 0.0f * d.y - kQuarterTurnCosine * d.z;
    const float w = 0.0f * d.y - kQuarterTurnCosine * d.x - d.z;
    float len = std::sqrt(u * u + w * w);
    if (len == 0.0f) len = driver_detail::kFacingMinLength;
    const float c = std::clamp(w / len, -1.0f, 1.0f);
    float a = std::acos(c);
    if (u > 0.0f) a = -a;
    return vertical_turn(a);
}

math::Mat4 vertical_turn(float a) {
    math::Mat4 r = math::Mat4::identity();
    r.m[0] = {std::cos(a), 0.0f, -std::sin(a), 0.0f};
    r.m[2] = {std::sin(a), 0.0f, std::cos(a), 0.0f};
    return r;
}

float touch_create_panel_left(float screen_width) {
    // The panel's left edge does not depend on the height.
    const float w = screen_width > 0.0f ? std::min(std::round(screen_width), 65535.0f) : 0.0f;
    return create_page_layout(static_cast<std::uint16_t>(w), 0).panel.left;
}

float touch_create_shift(float screen_width) {
    const float w = std::max(screen_width, 1.0f);
    return (touch_create_panel_left(screen_width) - w) / w;
}

SceneFog background_fog(const land::BackgroundScene& scene) {
    const auto& block = scene.world.fog;
    if (!block) return {kNoFogColour, kNoFogStart, kNoFogEnd, kNoFogFar};
    SceneFog fog;
    fog.colour = block->colour;
    if (block->enabled) {
        fog.start = block->start;
        fog.end = block->end - kFogFarMargin;
    } else {
        fog.start = kPlainFogStart;
        fog.end = block->end > 0.0f ? kPlainFogEnd : kPlainFogShortEnd;
    }
    fog.far_plane = std::max(fog.end + kFogFarMargin, kMinSceneFar);
    return fog;
}

math::Vec3 background_eye(const land::BackgroundScene& scene) { return scene.camera.eye + scene.camera_offset; }

math::Mat4 background_camera_view_projection(const land::BackgroundScene& scene, std::uint32_t width,
                                             std::uint32_t height) {
    const math::Mat4 view = math::look_at_matrix(background_eye(scene), scene.camera.target, {0, 1, 0});
    return math::mul_mat4(view, scene_projection(scene_aspect(width, height), background_fog(scene).far_plane));
}

platform::gpu::Color background_clear(const land::BackgroundScene& scene) {
    const SceneFog fog = background_fog(scene);
    return {static_cast<double>(fog.colour.x), static_cast<double>(fog.colour.y), static_cast<double>(fog.colour.z),
            1.0};
}

std::vector<ShownCharacter> shown_lobby_characters(const LobbyWorld& world) {
    std::vector<ShownCharacter> shown;
    visit_shown_lobby_characters(world, [&](const ShownCharacter& c) { shown.push_back(c); });
    return shown;
}

std::span<const skin::MeshDrawRecord> update_lobby_characters(LobbyWorld& world) {
    const math::Mat4 facing = world.camera_set ? facing_rotation(world.camera_eye - world.camera_target)
                                               : math::Mat4::identity();
    skin::recycle_mesh_records(world.draws, world.draw_store);
    world.character_effects.clear();
    visit_shown_lobby_characters(world, [&](const ShownCharacter& shown) {
        LobbyCharacter& c = world.characters[shown.index];
        if (!c.model) return;
        const math::Mat4 placed = math::mul_mat4(facing, math::translation_matrix(shown.position));
        skin::update_character_model(*c.model, placed, false, {world.draws, world.draw_store});
        // Keyed by the character's place in the list, which stays while the list does.
        effect::attach_character_effects(*c.model, fmt::format("{}{}", kLobbyEffectOwner, shown.index),
                                         world.character_effects);
    });
    return world.draws;
}

bool draw_outer_scene(const OuterSceneInput& in, render::SceneRenderer& renderer, platform::gpu::Device& device,
                      platform::gpu::Queue& queue, const platform::gpu::TextureView& output, std::uint32_t width,
                      std::uint32_t height) {
    using namespace driver_detail;
    // The pre-game worlds are small: their textures are decoded at once.
    if (renderer.frame_texture_source) renderer.frame_texture_source->set_async_decoding(false);
    else render::RendererTextureSource(renderer).set_async_decoding(false);

    if (!in_character_stage(in.stage)) {
        if (!in.scenes.login) return false;
        LobbyBackground& login = *in.scenes.login;
        const math::Mat4 vp = background_camera_view_projection(login.scene, width, height);
        const render::SceneExtras extras = background_extras(login, renderer, device, queue);
        render::render_scene_frame(renderer, device, queue, output, width, height, background_clear(login.scene), vp,
                                   kLoginLight, {}, &extras, nullptr, in.time);
        return true;
    }
    LobbyWorld& world = in.world;
    if (world.state == kWorldNotLoaded) return false;
    const bool create_open = outer_page_visible(in.stage, kCreatePage);
    LobbyBackground* select = in.scenes.select ? &*in.scenes.select : nullptr;

    math::Mat4 vp;
    std::span<const skin::MeshDrawRecord> draws;
    if (!select || !create_open) {
        vp = lobby_camera_view_projection(world, in.camera_setting, width, height);
        draws = update_lobby_characters(world);
    } else {
        // The character being made stands on its spot of the select world,
        // turned toward the page's facing point.
        vp = background_camera_view_projection(select->scene, width, height);
        if (world.creation.model) {
            const auto& f = in.stage.create.new_character.facing;
            const math::Mat4 placed =
                math::mul_mat4(vertical_turn(creation_preview_turn(f)), math::translation_matrix(kCreatePreviewSpot));
            skin::recycle_mesh_records(world.draws, world.draw_store);
            skin::update_character_model(*world.creation.model, placed, false, {world.draws, world.draw_store});
            draws = world.draws;
        }
        world.character_effects.clear();
        if (world.creation.model) {
            effect::attach_character_effects(*world.creation.model, kCreateEffectOwner, world.character_effects);
        }
    }
    if (world.effects) effect::update_character_effects(*world.effects, world.character_effects);
    if (create_open && in.touch_panel_screen_width) {
        const float s = touch_create_shift(*in.touch_panel_screen_width);
        if (s != 0.0f) {
            math::Mat4 shift = math::Mat4::identity();
            shift.m[3][0] = s;
            vp = math::mul_mat4(vp, shift);
        }
    }
    const auto& l = world.light;
    const render::LightRecord light{{l[0], l[1], l[2]}, {l[3], l[4], l[5]}, {l[6], l[7], l[8]}};
    // The effects' camera: the select world's, else the lobby's given one, else a fixed one.
    const effect::EffectBatchList* effects =
        select             ? collect_lobby_effects(world, background_eye(select->scene), select->scene.camera.target)
        : world.camera_set ? collect_lobby_effects(world, world.camera_eye, world.camera_target)
                           : collect_lobby_effects(world, kDefaultLobbyEye, kDefaultLobbyLookAt);
    if (!select) {
        render::render_scene_frame(renderer, device, queue, output, width, height, {0.0, 0.0, 0.0, 1.0}, vp, light,
                                   draws, nullptr, effects, in.time);
        return true;
    }
    const render::SceneExtras extras = background_extras(*select, renderer, device, queue);
    render::render_scene_frame(renderer, device, queue, output, width, height, background_clear(select->scene), vp,
                               light, draws, &extras, effects, in.time);
    return true;
}

}  // namespace vanto::lobby
