#pragma once
// A skinned model: one posable character, creature, vehicle or attached
// weapon. It owns a copy of its skeleton, its clips and playback state, the
// 26 piece slots it is dressed in and the models attached to them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "math/math.hpp"
#include "platform/error.hpp"
#include "skin/anim.hpp"
#include "skin/clip.hpp"
#include "skin/effskin_state.hpp"
#include "skin/mesh.hpp"
#include "skin/abl.hpp"
#include "skin/library.hpp"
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
    PieceMaterialCache material_cache;

    const MeshContainer* mesh() const {
        return filled && mesh_set && container < mesh_set->containers.size() ? &mesh_set->containers[container]
                                                                            : nullptr;
    }
};

struct SkinnedModel;

// A model attached to a piece slot through a link file.
struct AttachmentSlot {
    std::shared_ptr<const AttachedBoneLink> link;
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
    // Effect skins applied to the model, and their records gathered per piece
    // slot (rebuilt by reset_skin_effects after every change of the map).
    EffectSkinMap effect_skins;
    std::array<std::vector<data::PieceEffect>, kPieceSlotCount> skin_records;
    std::uint64_t skin_records_generation = 0;

    const AnimationClip* current_clip() const {
        return current_slot.present && current_slot.clip < clips.size() ? &clips[current_slot.clip] : nullptr;
    }
};

// The index of the first clip of that kind and sub-kind.
std::optional<std::size_t> find_clip(const SkinnedModel& model, std::uint32_t kind, std::uint32_t sub_kind);

inline constexpr std::string_view kCharLogTarget = "VantoClient::skin::char";
// Models attached through links carry models of their own at most this deep.
inline constexpr int kMaxAttachmentDepth = 4;

// Builds a model from a character record: the shared skeleton (read once per
// name, failures included), a clip per animation name sorted by name, the
// record's pieces, and the clip of kind 0, sub-kind 0 started. `model_name`
// names the file the caller loaded, for the error.
Result<SkinnedModel> load_skinned_model(ModelLibrary& library, std::shared_ptr<const CharacterRecord> character,
                                        std::string_view model_name);
// A character file of the skin-object folder, as a model.
Result<SkinnedModel> load_chf_character(ModelLibrary& library, std::string_view name);
// An attached-bone character file, as a model.
Result<SkinnedModel> load_abf_character(ModelLibrary& library, std::string_view name);

// The shared skeleton of that name, or null when it cannot be built.
std::shared_ptr<const Skeleton> load_skeleton(ModelLibrary& library, std::string_view name);
// The shared mesh set of a mesh file of the skin folder, or null.
std::shared_ptr<const MeshSet> load_mesh_set(ModelLibrary& library, std::string_view name);

// Dresses the model in a piece (.cps) or attaches a linked model (any name
// ending in ".abl"); the slot is the one the file names. False, with no slot
// changed, when it cannot be done.
bool load_piece(SkinnedModel& model, ModelLibrary& library, std::string_view name);
// Empties piece slot and attachment `slot`; 26 or more is ignored.
void clear_piece_slot(SkinnedModel& model, std::size_t slot);

// Bone names of the weapon-slot codes; the placement of attached weapons uses
// all of them, piece loading leaves codes 10 and 15 without a bone.
inline constexpr std::array<std::string_view, 17> kWeaponSlotBones = {
    "slot_rhand", "whal_slot",   "stick_rslot", "r_gun_slot",  "l_gun_slot",  "gun_slot",
    "r_spear_slot", "l_spear_slot", "side_slot", "kunai_slot",  "user_slot",  "whip_slot",
    "box_slot",   "hammer_slot", "shield_slot", "umbrella_slot", "tc_stick_slot"};
// The weapon bone a piece of that weapon-slot code hangs on, if any.
std::optional<std::size_t> weapon_slot_bone(const Skeleton& skeleton, std::uint32_t code);

}  // namespace vanto::skin
