#include "skin/update.hpp"

#include <algorithm>
#include <iterator>

#include "skin/draw.hpp"
#include "skin/effskin.hpp"

namespace vanto::skin {

math::Mat4 placement_matrix(const Placement& p) {
    return math::compose_vehicle_transform({p.offset[0], p.offset[1], p.offset[2]},
                                           {p.rotation[0], p.rotation[1], p.rotation[2]},
                                           {p.scale[0], p.scale[1], p.scale[2]});
}

void update_character_model(SkinnedModel& model, const math::Mat4& parent_matrix, bool gpu_skinning,
                            const MeshRecordSink& sink) {
    math::Mat4 scale = math::Mat4::identity();
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = model.scale;
    model.world = math::mul_mat4(scale, parent_matrix);
    sample_skeleton_pose(model, model.world);

    // The afterimages go after everything else, the attached models' included.
    std::vector<MeshDrawRecord>& waiting = sink.store.afterimages;
    const std::size_t first_afterimage = waiting.size();
    const MeshRecordSink afterimages{waiting, sink.store};
    for (std::size_t i = 0; i < kPieceSlotCount; ++i) {
        PieceSlot& piece = model.pieces[i];
        if (!piece.filled || piece.visible == 0) continue;
        if (!add_piece_draw_item(model.skeleton.bones, piece, i, model.battle_stance, model.skin_records[i],
                                 model.skin_records_generation, gpu_skinning, sink))
            continue;
        if (!model.effect_skins.empty()) evaluate_effect_skins(model, i, sink.out.back(), afterimages);
    }
    for (std::size_t n = 0; n < model.attachments.size(); ++n) {
        AttachmentSlot& slot = model.attachments[n];
        if (!slot.link || !slot.model) continue;
        const AttachedBoneLink& link = *slot.link;
        std::string_view bone_name = link.bone_name;
        const Placement* placement = &link.bone_placement;
        if ((link.piece_slot == 4 || link.piece_slot == 5) && model.battle_stance == 0) {
            if (link.weapon_slot_code >= kWeaponSlotBones.size()) continue;
            bone_name = kWeaponSlotBones[link.weapon_slot_code];
            placement = &link.weapon_placement;
        }
        auto bone = model.skeleton.index.find(bone_name);
        if (bone == model.skeleton.index.end() || bone->second >= model.skeleton.bones.size()) continue;
        const math::Mat4 m = math::mul_mat4(placement_matrix(*placement), model.skeleton.bones[bone->second].world);
        const std::size_t first = sink.out.size();
        update_character_model(*slot.model, m, gpu_skinning, sink);
        for (std::size_t k = first; k < sink.out.size(); ++k) {
            sink.out[k].origin = n;
            sink.out[k].attached = true;
        }
    }
    const auto first = waiting.begin() + static_cast<std::ptrdiff_t>(first_afterimage);
    std::move(first, waiting.end(), std::back_inserter(sink.out));
    waiting.erase(first, waiting.end());
}

std::vector<MeshDrawRecord> update_character_model(SkinnedModel& model, const math::Mat4& parent_matrix,
                                                   bool gpu_skinning) {
    std::vector<MeshDrawRecord> items;
    MeshRecordStore store;
    update_character_model(model, parent_matrix, gpu_skinning, {items, store});
    return items;
}

float actor_fade_factor(const ActorFade& fade) {
    if (fade.fading != 1 || fade.second_flag != 0 || fade.state != 2) return 1.0f;
    const float r = std::clamp((fade.start + fade.duration - fade.clock) / std::max(fade.duration, kMinActorFadeSeconds),
                               0.0f, 1.0f);
    return r * (1.0f - fade.end_factor) + fade.end_factor;
}

void update_actor_model(CharacterActor& actor, const ActorSeat& seat, const ActorFade& fade, bool gpu_skinning,
                        const MeshRecordSink& sink) {
    const float f = actor_fade_factor(fade);
    if (f <= 0) return;
    const math::Mat4 world = actor_world_matrix(actor);
    if (!actor.model) return;
    SkinnedModel& character = *actor.model;
    const std::size_t first = sink.out.size();
    if (!actor.vehicle) {
        update_character_model(character, world, gpu_skinning, sink);
    } else {
        SkinnedModel& vehicle = *actor.vehicle;
        vehicle.scale = character.scale;
        update_character_model(vehicle, world, false, sink);
        math::Mat4 seat_matrix = world;
        if (auto b = vehicle.skeleton.index.find(seat.bone);
            b != vehicle.skeleton.index.end() && b->second < vehicle.skeleton.bones.size())
            seat_matrix = vehicle.skeleton.bones[b->second].world;
        Placement p = seat.placement;
        p.offset[0] -= kSeatBackOffset;
        const math::Mat4 m = math::mul_mat4(placement_matrix(p), seat_matrix);
        const float saved = character.scale;
        character.scale = 1.0f;
        update_character_model(character, m, gpu_skinning, sink);
        character.scale = saved;
    }
    if (f < 1) {
        for (std::size_t k = first; k < sink.out.size(); ++k) {
            MeshDrawRecord& item = sink.out[k];
            if (!item.subsets) continue;
            auto faded = std::make_shared<std::vector<MeshSubset>>(*item.subsets);
            for (MeshSubset& s : *faded) {
                s.diffuse[3] *= f;
                for (EffectLayer& l : s.effect_layers) l.colour[3] *= f;
            }
            item.subsets = std::move(faded);
        }
    }
}

std::vector<MeshDrawRecord> update_actor_model(CharacterActor& actor, const ActorSeat& seat, const ActorFade& fade,
                                               bool gpu_skinning) {
    std::vector<MeshDrawRecord> items;
    MeshRecordStore store;
    update_actor_model(actor, seat, fade, gpu_skinning, {items, store});
    return items;
}

}  // namespace vanto::skin
