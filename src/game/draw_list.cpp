#include "game/draw_list.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "skin/actor.hpp"
#include "skin/anim.hpp"
#include "skin/update.hpp"

namespace vanto::game {

namespace draw_list_detail {

// The lowest box edge lies this fraction of the half-width below the feet.
constexpr float kBoxFootFraction = 0.2f;

float distance2(math::Vec3 a, math::Vec3 b) {
    const math::Vec3 d = a - b;
    return math::dot(d, d);
}

float view_box_scale(const FieldPlayer& actor) { return actor.model ? std::max(1.0f, actor.model->scale) : 1.0f; }

bool character_in_view(const std::optional<math::Mat4>& vp, const FieldPlayer& actor) {
    if (!vp) return true;
    const float s = view_box_scale(actor);
    return box_in_view(*vp, actor.position, kCharacterBoxHalfWidth * s, kCharacterBoxHeight * s);
}

// A character that gives no new items this frame still has its skeleton
// posed where it stands (its effects and strikes read the bones).
void pose_only(FieldPlayer& actor) {
    if (!actor.model || actor.vehicle) return;
    skin::SkinnedModel& model = *actor.model;
    math::Mat4 scale = math::Mat4::identity();
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = model.scale;
    model.world = math::mul_mat4(scale, skin::actor_world_matrix(actor));
    skin::sample_skeleton_pose(model, model.world);
}

void full_update(FieldPlayer& actor, bool gpu_skinning, const skin::MeshRecordSink& out) {
    skin::update_actor_model(actor, actor.vehicle_seat, skin::ActorFade{}, gpu_skinning, out);
}

// Copies of the cached items moved by `d`: every point, and the translation
// of every bone matrix of the items skinned on the GPU.
void append_moved(const skin::MeshRecordSink& out, const DrawCache& cache, math::Vec3 d) {
    const bool still = d.x == 0.0f && d.y == 0.0f && d.z == 0.0f;
    for (const skin::MeshDrawRecord& item : cache.items) {
        skin::MeshDrawRecord& copy = skin::add_mesh_record_copy(out, item);
        if (still) continue;
        for (math::Vec3& p : copy.positions) p = p + d;
        if (copy.gpu_skin)
            for (math::Mat4& m : copy.gpu_skin->bone_matrices) {
                m.m[3][0] += d.x;
                m.m[3][1] += d.y;
                m.m[3][2] += d.z;
            }
    }
}

// Every material alpha of the items times `factor`; the shared material
// lists are copied, never changed in place.
void scale_alpha(std::span<skin::MeshDrawRecord> items, float factor) {
    for (skin::MeshDrawRecord& item : items) {
        if (!item.subsets) continue;
        auto scaled = std::make_shared<std::vector<skin::MeshSubset>>(*item.subsets);
        for (skin::MeshSubset& s : *scaled) s.diffuse[3] *= factor;
        item.subsets = std::move(scaled);
    }
}

struct Bands {
    float near2 = kNearBand2;
    float middle2 = kMiddleBand2;
    std::uint8_t far_every = kFarEvery;
};

// One monster, NPC or player of the maps.
void draw_field_character(FieldPlayer& actor, const std::optional<math::Mat4>& vp, math::Vec3 eye, const Bands& bands,
                          bool gpu_skinning, const skin::MeshRecordSink& out) {
    if (actor.hidden != 0 || !character_in_view(vp, actor)) {
        pose_only(actor);
        actor.draw_cache.reset();
        return;
    }
    actor.frame_counter = static_cast<std::uint8_t>(actor.frame_counter + 1);
    const float d2 = distance2(actor.position, eye);
    if (d2 < bands.near2 || actor.dead != 0) {
        full_update(actor, gpu_skinning, out);
        actor.draw_cache.reset();
        return;
    }
    const std::uint8_t every = d2 < bands.middle2 ? kMiddleEvery : bands.far_every;
    if (actor.frame_counter % every != 0 && actor.draw_cache) {
        pose_only(actor);
        append_moved(out, *actor.draw_cache, actor.position - actor.draw_cache->position);
        return;
    }
    const std::size_t first = out.out.size();
    full_update(actor, gpu_skinning, out);
    if (!actor.draw_cache) actor.draw_cache.emplace();
    // Assigned over the cached records, whose storage is kept.
    actor.draw_cache->items.assign(out.out.begin() + static_cast<std::ptrdiff_t>(first), out.out.end());
    actor.draw_cache->position = actor.position;
}

// The far distance of the animated decorations, from the map's fog block.
float world_object_far(const GameState& state) {
    const auto& fog = state.map.fog;
    if (!fog) return kWorldObjectFar;
    if (fog->enabled) return fog->end - kWorldObjectMargin;
    return fog->end > 0.0f ? kWorldObjectFar : kWorldObjectShortFar;
}


// The effect keys of the frame, built in one reused buffer.
class EffectKeys {
public:
    EffectKeys(CharacterEffects* effects, std::string& buffer) : effects_(effects), key_(buffer) {}
    template <typename... Args>
    void attach(const FieldPlayer& actor, fmt::format_string<Args...> format, Args&&... args) {
        if (!effects_) return;
        key_.clear();
        fmt::format_to(std::back_inserter(key_), format, std::forward<Args>(args)...);
        if (actor.model) effects_->attach_character_effects(*actor.model, key_);
        if (actor.vehicle) {
            key_ += "/vehicle";
            effects_->attach_character_effects(*actor.vehicle, key_);
        }
    }
    void attach_model(const skin::SkinnedModel& model, std::size_t index) {
        if (!effects_) return;
        key_.clear();
        fmt::format_to(std::back_inserter(key_), "world{}", index);
        effects_->attach_character_effects(model, key_);
    }
    void finish(effect::EffectStore& store) {
        if (effects_) effects_->update_character_effects(store);
    }

private:
    CharacterEffects* effects_;
    std::string& key_;
};

bool dead_monster(const FieldPlayer& actor) { return actor.dead != 0 && actor.actor_kind == kKindMonster; }

}  // namespace draw_list_detail

bool box_in_view(const math::Mat4& vp, math::Vec3 p, float a, float b) {
    const float y0 = p.y - draw_list_detail::kBoxFootFraction * a, y1 = p.y + b;
    // Per plane: how many corners lie beyond it (x<-w, x>w, y<-w, y>w, z<0, z>w).
    std::array<int, 6> beyond{};
    for (int i = 0; i < 8; ++i) {
        const math::Vec3 c{(i & 1) ? p.x + a : p.x - a, (i & 2) ? y1 : y0, (i & 4) ? p.z + a : p.z - a};
        const float x = c.x * vp.m[0][0] + c.y * vp.m[1][0] + c.z * vp.m[2][0] + vp.m[3][0];
        const float y = c.x * vp.m[0][1] + c.y * vp.m[1][1] + c.z * vp.m[2][1] + vp.m[3][1];
        const float z = c.x * vp.m[0][2] + c.y * vp.m[1][2] + c.z * vp.m[2][2] + vp.m[3][2];
        const float w = c.x * vp.m[0][3] + c.y * vp.m[1][3] + c.z * vp.m[2][3] + vp.m[3][3];
        beyond[0] += x < -w;
        beyond[1] += x > w;
        beyond[2] += y < -w;
        beyond[3] += y > w;
        beyond[4] += z < 0.0f;
        beyond[5] += z > w;
    }
    return std::none_of(beyond.begin(), beyond.end(), [](int n) { return n == 8; });
}

math::Vec3 character_draw_eye(const GameState& state) {
    render::CameraInputs in = game_camera_inputs(state);
    in.fog = state.map.fog;
    const render::CameraPose pose = render::camera_pose(in);
    math::Vec3 eye = pose.eye;
    eye.y = std::max(eye.y, pose.target.y + kEyeAboveTarget);
    return eye;
}

void collect_character_draw_items(GameState& state, const std::optional<math::Mat4>& vp, bool gpu_skinning,
                                  std::vector<skin::MeshDrawRecord>& list) {
    skin::MeshRecordStore store;
    collect_character_draw_items(state, vp, gpu_skinning, {list, store});
}

void collect_character_draw_items(GameState& state, const std::optional<math::Mat4>& vp, bool gpu_skinning,
                                  const skin::MeshRecordSink& out) {
    using namespace draw_list_detail;
    // 1. The own character.
    FieldPlayer& own = state.own_actor;
    const bool own_hidden = (state.visibility_word & kOwnHiddenBit) != 0;
    if (own_hidden) {
        pose_only(own);
    } else {
        const std::size_t first = out.out.size();
        full_update(own, gpu_skinning, out);
        if (state.visibility_word & kOwnTranslucentBit)
            scale_alpha(std::span(out.out).subspan(first), kOwnTranslucentAlpha);
    }
    // 2. Pets, every frame and never culled.
    if (state.own_pet) full_update(state.own_pet->actor, gpu_skinning, out);
    for (auto& [key, pet] : state.pets) full_update(pet.actor, gpu_skinning, out);
    // 3. The eye and the bands hold for the rest of the frame.
    const math::Vec3 eye = character_draw_eye(state);
    Bands bands;
    if (state.simple_characters) bands = {kNearBandReduced2, kMiddleBandReduced2, kFarEveryReduced};
    // 4. Monsters and NPCs, then the other players.
    for (auto& [key, actor] : state.creature_map) draw_field_character(actor, vp, eye, bands, gpu_skinning, out);
    for (auto& [id, actor] : state.player_map) draw_field_character(actor, vp, eye, bands, gpu_skinning, out);
    // 5. The animated decorations within reach.
    const float reach = world_object_far(state) + kWorldObjectMargin;
    const float reach2 = reach * reach;
    const auto near_object = [&](const LandSkinObject& o) {
        return distance2(math::translation_of(o.world), eye) < reach2;
    };
    for (LandSkinObject& o : state.land_skin_objects) {
        if (!near_object(o)) continue;
        if (vp && !box_in_view(*vp, math::translation_of(o.world), kWorldObjectBoxHalfWidth, kWorldObjectBoxHeight))
            continue;
        skin::update_character_model(o.model, o.world, gpu_skinning, out);
    }
    // 6. The models whose effects follow them. Without the effects feature
    // the actors are not walked again (a second walk misses the cache on
    // every actor).
    CharacterEffects* effects = state.services.find<CharacterEffects>();
    if (!effects) return;
    // Main thread only: one key buffer serves every frame.
    static std::string key_buffer;
    EffectKeys keys(effects, key_buffer);
    if (!own_hidden) keys.attach(own, "self");
    for (const auto& [id, actor] : state.player_map)
        if (actor.hidden == 0 && !dead_monster(actor)) keys.attach(actor, "pc{}", id);
    for (const auto& [key, actor] : state.creature_map)
        if (!dead_monster(actor)) keys.attach(actor, "crow{}", key);
    if (state.own_pet && !dead_monster(state.own_pet->actor))
        keys.attach(state.own_pet->actor, "pet{}", state.own_pet->id);
    for (const auto& [key, pet] : state.pets)
        if (!dead_monster(pet.actor)) keys.attach(pet.actor, "pet{}", pet.id);
    for (std::size_t i = 0; i < state.land_skin_objects.size(); ++i)
        if (near_object(state.land_skin_objects[i])) keys.attach_model(state.land_skin_objects[i].model, i);
    keys.finish(state.effects);
}

void CharacterDrawList::update_character_controller(const math::Mat4& view_projection, bool gpu_skinning,
                                                    const skin::MeshRecordSink& out) {
    if (state_) collect_character_draw_items(*state_, view_projection, gpu_skinning, out);
}

}  // namespace vanto::game
