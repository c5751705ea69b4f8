#include "scene/world_scene.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>

#include "land/wld.hpp"
#include "platform/log.hpp"
#include "render/scene_frame.hpp"
#include "render/texture_upload.hpp"
#include "skin/anim.hpp"
#include "skin/library.hpp"
#include "skin/update.hpp"

namespace vanto::scene {

namespace world_detail {

constexpr std::string_view kWorldLog = "VantoClient::lobby";

math::Vec3 drawn_position(const WorldCharacter& c) { return c.position + c.display_offset; }

bool casts_shadow(const WorldCharacter& c) {
    return c.has_model && c.state != kShadowlessState && c.hide[0] == 0 && c.hide[1] == 0;
}

std::span<const WorldCharacter> group(const GameWorldView& view, std::uint8_t stage) {
    return stage == 1 ? view.players : view.creatures;
}

// The navigation mesh's ground, else the land mesh's, under a point.
render::GroundHeightQuery ground_query(const GameWorldView& view, bool with_land) {
    const land::NavigationMesh* nav = view.navigation;
    const land::LandMesh* mesh = with_land ? view.land : nullptr;
    if (!nav && !mesh) return {};
    return [nav, mesh](math::Vec3 p) -> std::optional<float> {
        if (nav)
            if (const auto hit = land::navmesh_ground_height(*nav, p.x, p.y, p.z)) return hit->y;
        if (mesh) return land::land_mesh_height(*mesh, p.x, p.z);
        return std::nullopt;
    };
}

// The count of drawn drops: intensity x drops, saturating to an unsigned count.
std::size_t drawn_drops(float intensity, std::size_t drops) {
    const float n = intensity * static_cast<float>(drops);
    if (!(n > 0.0f)) return 0;
    if (n >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::size_t>(n);
}

effect::EffectVertex rain_vertex(math::Vec3 p, std::array<std::uint8_t, 4> colour, float u, float v) {
    return {{p.x, p.y, p.z}, {colour[0], colour[1], colour[2], colour[3]}, {u, v}};
}

}  // namespace world_detail

// -- Contact shadows ---------------------------------------------------------------

float contact_shadow_radius(std::uint16_t body_size) {
    return std::clamp(kContactShadowSizeFactor * static_cast<float>(body_size), kContactShadowMinRadius,
                      kContactShadowMaxRadius);
}

ContactShadowWalk start_contact_shadow_walk(const GameWorldView& view) {
    ContactShadowWalk walk;
    walk.view = &view;
    if (view.own) walk.focus = world_detail::drawn_position(*view.own);
    else walk.stage = 3;  // without the own character there is no focus
    return walk;
}

std::optional<ContactShadow> next_contact_shadow(ContactShadowWalk& walk) {
    using namespace world_detail;
    const auto caster = [&](const WorldCharacter& c) -> std::optional<ContactShadow> {
        if (!casts_shadow(c)) return std::nullopt;
        const math::Vec3 feet = drawn_position(c);
        const float dx = feet.x - walk.focus.x, dz = feet.z - walk.focus.z;
        const float d2 = dx * dx + dz * dz;
        if (!(d2 < kContactShadowRangeSquared)) return std::nullopt;
        return ContactShadow{d2, feet, contact_shadow_radius(c.body_size)};
    };
    if (!walk.view) return std::nullopt;
    if (walk.stage == 0) {
        walk.stage = 1;
        walk.index = 0;
        if (auto s = caster(*walk.view->own)) return s;
    }
    while (walk.stage == 1 || walk.stage == 2) {
        const auto list = group(*walk.view, walk.stage);
        while (walk.index < list.size())
            if (auto s = caster(list[walk.index++])) return s;
        ++walk.stage;
        walk.index = 0;
    }
    return std::nullopt;
}

std::vector<math::Vec4> collect_contact_shadows(const GameWorldView& view) {
    std::vector<ContactShadow> found;
    std::vector<math::Vec4> out;
    collect_contact_shadows(view, found, out);
    return out;
}

void collect_contact_shadows(const GameWorldView& view, std::vector<ContactShadow>& found,
                             std::vector<math::Vec4>& out) {
    found.clear();
    out.clear();
    ContactShadowWalk walk = start_contact_shadow_walk(view);
    while (auto s = next_contact_shadow(walk)) {
        s->walk_order = found.size();
        found.push_back(*s);
    }
    // Not a stable sort: that one takes a buffer from the heap every frame.
    std::sort(found.begin(), found.end(), [](const ContactShadow& a, const ContactShadow& b) {
        const auto by_distance = std::strong_order(a.distance_squared, b.distance_squared);
        return by_distance != 0 ? std::is_lt(by_distance) : a.walk_order < b.walk_order;
    });
    const std::size_t limit = view.low_end ? kContactShadowsLowEnd : render::max_contact_shadows;
    for (std::size_t i = 0; i < found.size() && i < limit; ++i)
        out.push_back({found[i].feet.x, found[i].feet.y, found[i].feet.z, found[i].radius});
}

// -- Light, fog, sky ------------------------------------------------------------------

WorldFog world_fog(const std::optional<land::LandFog>& block, float view_distance) {
    WorldFog fog;
    if (!block) {
        fog = {kDefaultWorldFog, kDefaultFogStart, kDefaultFogEnd};
    } else if (block->enabled) {
        fog = {block->colour, block->start, block->end - kCustomFogEndInset};
    } else {
        fog = {block->colour, kDefaultFogStart, block->end > 0.0f ? kDefaultFogEnd : kShortFogEnd};
    }
    fog.start *= view_distance;
    fog.end *= view_distance;
    return fog;
}

float thunder_brightness(const WorldWeather& weather) {
    return weather.thunder_flash != 0 ? weather.flash_brightness : 0.0f;
}

render::LightRecord world_light(const GameWorldView& view) {
    render::LightRecord light = view.light;
    const float f = thunder_brightness(view.weather);
    light.diffuse = {light.diffuse.x + f, light.diffuse.y + f, light.diffuse.z + f};
    return light;
}

platform::gpu::Color world_clear_colour(const WorldFog& fog, float flash) {
    const float sky = kThunderSkyFactor * flash;  // in single precision, as the sky always was
    const auto c = [sky](float component) { return std::min(static_cast<double>(component + sky), 1.0); };
    return {c(fog.colour.x), c(fog.colour.y), c(fog.colour.z), 1.0};
}

// -- Rain -----------------------------------------------------------------------------------

math::Vec3 rain_side_vector(math::Vec3 eye, math::Vec3 look_at) {
    const math::Vec3 v = math::normalize_or_zero(look_at - eye);
    const float h = std::sqrt(v.x * v.x + v.z * v.z);
    if (h > kRainDirectionEpsilon) return {kRainHalfWidth * (v.z / h), 0.0f, kRainHalfWidth * (-v.x / h)};
    return {0.0f, -kRainHalfWidth, 0.0f};
}

std::size_t append_rain(const WorldWeather& weather, math::Vec3 eye, math::Vec3 look_at,
                        effect::EffectBatchList& list) {
    using world_detail::rain_vertex;
    if (weather.rain_kind != kRainKind || weather.rain_visible == 0 || !(weather.rain_intensity > 0.0f)) return 0;
    const std::size_t n = std::min(world_detail::drawn_drops(weather.rain_intensity, weather.drops.size()),
                                   weather.drops.size());
    if (n == 0) return 0;
    const float s = weather.rain_scale;
    const math::Vec3 d = weather.wind_direction;
    const math::Vec3 wind{s * d.x * weather.wind_speed, s * (d.y * weather.wind_speed - kRainGravity),
                          s * d.z * weather.wind_speed};
    const math::Vec3 side = rain_side_vector(eye, look_at);
    const std::array<std::uint8_t, 4> dark{0, 0, 0, 255};
    const std::array<std::uint8_t, 4> tint{static_cast<std::uint8_t>(weather.rain_colour >> 16),
                                           static_cast<std::uint8_t>(weather.rain_colour >> 8),
                                           static_cast<std::uint8_t>(weather.rain_colour), 255};
    // Blend mode 0, colour factor 1, alpha reference 0, no border, two-sided.
    effect::push_effect_batch(list, kRainTexture, std::nullopt, 0, 1.0f, 0, 0, 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const RainDrop& drop = weather.drops[i];
        const math::Vec3 dv = drop.velocity + wind;
        const float len = math::length(dv);
        const math::Vec3 dir = len > kRainDirectionEpsilon ? dv * (1.0f / len) : math::Vec3{0.0f, -1.0f, 0.0f};
        const math::Vec3 e = dir * weather.streak_length;
        const math::Vec3 p = drop.position;
        // Corner D takes the texture's fourth corner, so no streak folds.
        const auto a = rain_vertex(p - side, dark, 0, 0);
        const auto b = rain_vertex(p - side + e, tint, 0, 1);
        const auto c = rain_vertex(p + side, dark, 1, 0);
        const auto dd = rain_vertex(p + side + e, tint, 1, 1);
        for (const auto& v : {a, b, c, b, dd, c}) effect::push_effect_vertex(list, v);
    }
    return n;
}

// -- The scene ----------------------------------------------------------------------------------

void WorldScene::update_map_buffers(GameWorldView& view, platform::gpu::Device& device, platform::gpu::Queue& queue,
                                    render::SceneRenderer& renderer) {
    if (!map_seen_ || view.map_id != cached_map_) {
        map_seen_ = true;
        cached_map_ = view.map_id;
        land_.reset();
        detail_.reset();
        detail_state_ = DetailState::not_built;
        land_failed_ = false;
    }
    if (!land_ && view.land && !land_failed_) {
        auto built = render::build_land_buffers(device, render::scene_texture_cache(renderer, device, queue), *view.land);
        if (built) {
            land_ = std::move(*built);
            ++land_builds_;
        } else {
            // The map draws without its land; one line per map says why.
            log::warn(world_detail::kWorldLog, "land buffers of map {:#x}: {}", view.map_id, built.error().message);
            land_failed_ = true;
        }
    }
    if (detail_state_ == DetailState::not_built) {
        detail_state_ = DetailState::empty;
        if (view.detail && *view.detail) {
            auto built =
                render::build_detail_buffers(device, render::scene_texture_cache(renderer, device, queue), **view.detail);
            if (built && *built) {
                detail_ = std::move(**built);
                detail_state_ = DetailState::built;
                ++detail_builds_;
            } else if (!built) {
                log::warn(world_detail::kWorldLog, "detail buffers of map {:#x}: {}", view.map_id,
                          built.error().message);
            }
        }
        // The source is not needed once it is on the GPU.
        if (view.detail) view.detail->reset();
    }
}

void WorldScene::drop_map_buffers() {
    land_.reset();
    detail_.reset();
    detail_state_ = DetailState::not_built;
    map_seen_ = false;
    cached_map_ = 0;
}

const WorldFrame& WorldScene::prepare(const GameWorldView& view, std::uint32_t width, std::uint32_t height,
                                      bool gpu_skinning) {
    WorldFrame& f = frame_;
    skin::recycle_mesh_records(f.meshes, mesh_store_);
    // Every other field starts as a new frame's; the lists keep their storage.
    std::vector<math::Vec4> shadows = std::move(f.extras.contact_shadows);
    f.extras = {};
    f.extras.contact_shadows = std::move(shadows);
    f.effects.vertices.clear();
    f.effects.batches.clear();
    f.effects.attached_models.clear();
    render::CameraInputs cam;
    if (view.own) {
        cam.position = view.own->position;
        cam.display_offset = view.own->display_offset;
    }
    cam.yaw = view.yaw;
    cam.pitch = view.pitch;
    cam.distance = view.distance;
    cam.ground_height = world_detail::ground_query(view, false);
    cam.fog = view.fog;
    f.view_projection = render::camera_view_projection(cam, width, height);
    f.pose = render::camera_pose(cam);
    if (view.characters)
        view.characters->update_character_controller(f.view_projection, gpu_skinning, {f.meshes, mesh_store_});
    else if (characters_) characters_(f.view_projection, f.meshes);
    f.character_meshes = f.meshes.size();

    f.light = world_light(view);
    f.fog = world_fog(view.fog, view.view_distance);
    f.clear = world_clear_colour(f.fog, thunder_brightness(view.weather));

    collect_contact_shadows(view, shadow_scratch_, f.extras.contact_shadows);

    EffectCamera camera;
    camera.view = math::look_at_matrix(f.pose.eye, f.pose.target, {0.0f, 1.0f, 0.0f});
    camera.eye = f.pose.eye;
    camera.right = {camera.view.m[0][0], camera.view.m[1][0], camera.view.m[2][0]};
    camera.up = {camera.view.m[0][1], camera.view.m[1][1], camera.view.m[2][1]};
    camera.ground = world_detail::ground_query(view, true);
    model_requests_.clear();
    if (effects_) effects_(camera, f.effects, model_requests_);
    effect_models(view, model_requests_, gpu_skinning, f.meshes);

    f.rain_streaks = append_rain(view.weather, f.pose.eye, f.pose.target, f.effects);

    f.extras.fog_switch = 1;
    f.extras.fog_colour = f.fog.colour;
    f.extras.fog_start = f.fog.start;
    f.extras.fog_end = f.fog.end;
    f.extras.shadow_focus_flag = 1;
    if (view.own) f.extras.shadow_focus = view.own->position;
    f.extras.land = land_buffers();
    f.extras.detail = detail_buffers();
    f.extras.eye = f.pose.eye;
    return f;
}

void WorldScene::effect_models(const GameWorldView& view, std::span<const EffectModelRequest> requests,
                               bool gpu_skinning, std::vector<skin::MeshDrawRecord>& out) {
    if (view.map_id != failed_map_) {
        failed_.clear();
        failed_map_ = view.map_id;
    }
    std::unordered_set<EffectModelKey, EffectModelKeyHash>& seen = models_seen_;
    seen.clear();
    for (const EffectModelRequest& r : requests) {
        seen.insert(r.key);
        auto it = models_.find(r.key);
        if (it == models_.end()) {
            if (!view.models || failed_.contains(r.key)) continue;
            ++model_loads_;
            auto loaded = skin::load_chf_character(*view.models, r.file);
            if (!loaded) {
                failed_.insert(r.key);
                continue;
            }
            EffectModel entry{std::move(*loaded), 0.0f};
            if (!entry.model.clips.empty()) {
                const auto kind = entry.model.clips.front().kind, sub = entry.model.clips.front().sub_kind;
                skin::start_animation_clip(entry.model, *view.models, kind, sub);
            }
            it = models_.insert_or_assign(r.key, std::move(entry)).first;
        }
        EffectModel& e = it->second;
        const float dt = r.clock - e.clock;
        if (dt > 0.0f) {
            skin::advance_character_animation(e.model, dt);
            // The lobby plays nothing on its models' frame events: they are
            // taken each frame, so none waits for a frame that never takes it.
            skin::take_fired_events(e.model);
            e.clock = r.clock;
        }
        skin::update_character_model(e.model, r.placement, gpu_skinning, {out, mesh_store_});
    }
    std::erase_if(models_, [&](const auto& entry) { return !seen.contains(entry.first); });
}

std::optional<float> WorldScene::effect_model_clock(const EffectModelKey& key) const {
    const auto it = models_.find(key);
    if (it == models_.end()) return std::nullopt;
    return it->second.clock;
}

void WorldScene::advance_unseen(GameWorldView& view, const WorldSceneTarget& t) {
    update_map_buffers(view, t.device, t.queue, t.renderer);
    last_character_meshes_ = prepare(view, t.width, t.height, t.gpu_skinning).character_meshes;
}

bool WorldScene::draw(GameWorldView& view, const WorldSceneTarget& t) {
    update_map_buffers(view, t.device, t.queue, t.renderer);
    const WorldFrame& f = prepare(view, t.width, t.height, t.gpu_skinning);
    last_character_meshes_ = f.character_meshes;
    // The frame's own textures decode on the workers, not in the frame.
    t.renderer.settings.background_decoding = true;
    const bool settled = view.map_ready && !view.map_load_pending && render::texture_requests_pending(t.renderer) == 0;
    render::render_scene_frame(t.renderer, t.device, t.queue, t.output, t.width, t.height, f.clear, f.view_projection,
                               f.light, f.meshes, &f.extras, &f.effects, t.time);
    return settled;
}

}  // namespace vanto::scene
