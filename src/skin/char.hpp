#pragma once
// A skinned model: one posable character, creature, vehicle or attached
// weapon. It owns a copy of its skeleton, its clips and playback state, the
// 26 piece slots it is dressed in and the models attached to them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "math/math.hpp"
#include "skin/anim.hpp"
#include "skin/clip.hpp"
#include "skin/mesh.hpp"
#include "skin/model_file_records.hpp"
#include "skin/skeleton.hpp"

namespace vanto::skin {

inline constexpr std::size_t kPieceSlotCount = 26;

// What one piece slot shows.
struct PieceSlot {
    bool filled = false;
    std::optional<std::size_t> attach_bone;
    std::optional<std::size_t> weapon_bone;
    std::vector<std::optional<std::size_t>> bone_map;  // per mesh bone of the container
    std::array<std::optional<std::uint32_t>, 2> colours;
    std::shared_ptr<const PieceFile> piece;
    std::shared_ptr<const MeshSet> mesh_set;
    std::size_t container = 0;
    std::uint8_t visible = 0;
    std::uint8_t enchant_level = 0;

    const MeshContainer* mesh() const {
        return filled && mesh_set && container < mesh_set->containers.size() ? &mesh_set->containers[container]
                                                                            : nullptr;
    }
};

struct SkinnedModel;

// A model attached to a piece slot through a link file.
struct AttachmentSlot {
    std::unique_ptr<SkinnedModel> model;
};

struct SkinnedModel {
    ClipSlot current_slot;
    ClipSlot previous_slot;
    OverlaySlot overlay_slot;
    std::vector<AnimationClip> clips;  // sorted by name
    std::vector<FiredEvent> fired_events;
    float blend_factor = 0;
    std::array<AttachmentSlot, kPieceSlotCount> attachments;
    Skeleton skeleton;
    std::array<PieceSlot, kPieceSlotCount> pieces;
    std::vector<std::string> animation_names;
    // Kind and sub-kind of the parent's current clip, for an attached model.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> parent_clip;
    std::shared_ptr<const CharacterRecord> character;
    std::uint64_t clip_start_count = 0;
    math::Mat4 world = math::Mat4::identity();
    float scale = 1;
    float initial_scale = 1;
    std::uint8_t battle_stance = 1;

    const AnimationClip* current_clip() const {
        return current_slot.present && current_slot.clip < clips.size() ? &clips[current_slot.clip] : nullptr;
    }
};

// The index of the first clip of that kind and sub-kind.
std::optional<std::size_t> find_clip(const SkinnedModel& model, std::uint32_t kind, std::uint32_t sub_kind);

}  // namespace vanto::skin
