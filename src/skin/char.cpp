#include "skin/char.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/log.hpp"
#include "skin/anim_files.hpp"
#include "skin/chf.hpp"
#include "skin/cps.hpp"
#include "skin/files.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::skin {

namespace {

bool lower_less(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto lower = [](char c) {
            return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        };
        if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]);
    }
    return a.size() < b.size();
}

bool ends_with_abl(std::string_view name) {
    return name.size() >= 4 && model_key(name.substr(name.size() - 4)) == ".abl";
}

Result<SkinnedModel> build_model(ModelLibrary& library, std::shared_ptr<const CharacterRecord> character,
                                 std::string_view model_name, int depth);
bool dress(SkinnedModel& model, ModelLibrary& library, std::string_view name, int depth);

bool load_piece_file(SkinnedModel& model, ModelLibrary& library, std::string_view name) {
    const auto piece = read_cps_piece_file(library, name);
    if (!piece || piece->piece_slot >= kPieceSlotCount) return false;
    auto set = load_mesh_set(library, piece->mesh_file);
    if (!set) return false;
    const auto found = std::find_if(set->containers.begin(), set->containers.end(),
                                    [&](const MeshContainer& c) { return c.name == piece->container_name; });
    if (found == set->containers.end()) {
        log::warn(kCharLogTarget, "{}: mesh container {} not in {}", name, piece->container_name, piece->mesh_file);
        return false;
    }
    std::vector<std::optional<std::size_t>> bone_map;
    bone_map.reserve(found->bone_names.size());
    for (const std::string& bone : found->bone_names) {
        bone_map.push_back(find_bone_index(model.skeleton, bone));
        if (found->skinned && !bone_map.back()) {
            log::warn(kCharLogTarget, "{}: bone {} is not in the skeleton {}", name, bone, model.skeleton.name);
            return false;
        }
    }
    const std::size_t slot_index = piece->piece_slot;
    PieceSlot slot;
    slot.filled = true;
    slot.attach_bone = find_bone_index(model.skeleton, found->frame_name);
    if (slot_index == 4 || slot_index == 5) slot.weapon_bone = weapon_slot_bone(model.skeleton, piece->weapon_slot_code);
    slot.bone_map = std::move(bone_map);
    slot.colours = model.pieces[slot_index].colours;
    slot.piece = piece;
    slot.container = static_cast<std::size_t>(found - set->containers.begin());
    slot.mesh_set = std::move(set);
    slot.visible = 1;
    model.attachments[slot_index] = AttachmentSlot{};
    model.pieces[slot_index] = std::move(slot);
    return true;
}

bool load_link(SkinnedModel& model, ModelLibrary& library, std::string_view name, int depth) {
    const auto link = read_abl_file(library, name);
    if (!link) return false;
    // Links of attached models that link back would nest without end.
    if (depth >= kMaxAttachmentDepth) {
        log::warn(kCharLogTarget, "{}: attached models nest deeper than {}", name, kMaxAttachmentDepth);
        return false;
    }
    if (link->piece_slot >= kPieceSlotCount) {
        log::warn(kCharLogTarget, "{}: piece type {}", name, link->piece_slot);
        return false;
    }
    auto record = read_abf_record(library, link->attached_file);
    auto attached = record ? build_model(library, std::move(*record), link->attached_file, depth + 1)
                           : Result<SkinnedModel>(fail(record.error()));
    if (!attached) {
        log::warn(kCharLogTarget, "{}: {}", name, attached.error().full());
        return false;
    }
    start_animation_clip(*attached, library, 0, 0);
    const std::size_t s = link->piece_slot;
    model.pieces[s] = PieceSlot{};
    if (s == 4) clear_piece_slot(model, 5);
    if (!link->piece_file.empty()) {
        const auto mask = read_cps_piece_file(library, link->piece_file);
        if (mask && mask->piece_slot < kPieceSlotCount && !dress(model, library, link->piece_file, depth))
            log::warn(kCharLogTarget, "{}: mask piece {} not drawn", name, link->piece_file);
    }
    model.attachments[s] = AttachmentSlot{link, std::make_unique<SkinnedModel>(std::move(*attached))};
    return true;
}

}  // namespace

std::optional<std::size_t> weapon_slot_bone(const Skeleton& skeleton, std::uint32_t code) {
    if (code == 10 || code == 15 || code >= kWeaponSlotBones.size()) return std::nullopt;
    const auto found = find_bone_index(skeleton, kWeaponSlotBones[code]);
    return code == 1 ? or_left_hand_bone(skeleton, found) : found;
}

std::shared_ptr<const Skeleton> load_skeleton(ModelLibrary& library, std::string_view name) {
    std::string key = model_key(name);
    if (auto it = library.skeletons.find(key); it != library.skeletons.end()) return it->second;
    std::shared_ptr<const Skeleton> shared;
    if (auto bytes = read_mesh_file(library.skeleton_index, name, library.keys)) {
        auto objects = parse_x_file(*bytes);
        if (!objects) {
            log::warn(kCharLogTarget, "skeleton {}: {}", name, objects.error().full());
        } else if (auto skeleton = build_skeleton(std::string(name), *objects); !skeleton) {
            log::warn(kCharLogTarget, "skeleton {}: {}", name, skeleton.error().full());
        } else {
            shared = std::make_shared<const Skeleton>(std::move(*skeleton));
        }
    }
    library.skeletons.emplace(std::move(key), shared);
    return shared;
}

std::shared_ptr<const MeshSet> load_mesh_set(ModelLibrary& library, std::string_view name) {
    std::string key = model_key(name);
    if (auto it = library.mesh_sets.find(key); it != library.mesh_sets.end()) return it->second;
    std::shared_ptr<const MeshSet> shared;
    if (auto bytes = read_mesh_file(library.skin_index, name, library.keys)) {
        auto objects = parse_x_file(*bytes);
        auto nodes = objects ? build_x_meshes(*objects) : Result<std::vector<XFrameNode>>(fail(objects.error()));
        if (!nodes) {
            log::warn(kCharLogTarget, "skin mesh {}: {}", name, nodes.error().full());
        } else {
            shared = std::make_shared<const MeshSet>(build_mesh_set(std::string(name), *nodes));
        }
    }
    if (!shared) log::warn(kCharLogTarget, "skin mesh not loaded: {}", name);
    library.mesh_sets.emplace(std::move(key), shared);
    return shared;
}

namespace {

bool dress(SkinnedModel& model, ModelLibrary& library, std::string_view name, int depth) {
    return ends_with_abl(name) ? load_link(model, library, name, depth) : load_piece_file(model, library, name);
}

Result<SkinnedModel> build_model(ModelLibrary& library, std::shared_ptr<const CharacterRecord> character,
                                 std::string_view model_name, int depth) {
    const auto skeleton = load_skeleton(library, character->skeleton_name);
    if (!skeleton) return fail(fmt::format("skeleton {} for {}", character->skeleton_name, model_name));
    SkinnedModel model;
    model.skeleton = *skeleton;
    model.scale = character->scale;
    model.initial_scale = character->scale;
    model.animation_names = character->animation_names;
    // The configurations are put in order first and copied once, in that order:
    // every model of a character is built so, and sorting the clips themselves
    // moved each of them several times.
    std::vector<std::shared_ptr<const AnimationClip>> configs;
    configs.reserve(character->animation_names.size());
    for (const std::string& name : character->animation_names) {
        if (auto config = read_clip_configuration(library, name)) configs.push_back(std::move(config));
    }
    platform::stable_sort(configs.begin(), configs.end(),
                          [](const std::shared_ptr<const AnimationClip>& a, const std::shared_ptr<const AnimationClip>& b) {
                              return lower_less(a->name, b->name);
                          });
    model.clips.reserve(configs.size());
    for (const std::shared_ptr<const AnimationClip>& config : configs) {
        AnimationClip& clip = model.clips.emplace_back(*config);
        clip.first_tracks.clear();
        clip.second_tracks.clear();
        clip.keys_loaded = false;
    }
    model.character = character;
    for (std::size_t slot = 0; slot < kPieceSlotCount && slot < character->piece_files.size(); ++slot) {
        if (!character->piece_files[slot].empty()) dress(model, library, character->piece_files[slot], depth);
    }
    start_animation_clip(model, library, 0, 0);
    return model;
}

}  // namespace

Result<SkinnedModel> load_skinned_model(ModelLibrary& library, std::shared_ptr<const CharacterRecord> character,
                                        std::string_view model_name) {
    return build_model(library, std::move(character), model_name, 0);
}

Result<SkinnedModel> load_chf_character(ModelLibrary& library, std::string_view name) {
    auto record = read_character_record(library, name);
    if (!record) return fail(record.error());
    return load_skinned_model(library, std::move(*record), name);
}

Result<SkinnedModel> load_abf_character(ModelLibrary& library, std::string_view name) {
    auto record = read_abf_record(library, name);
    if (!record) return fail(record.error());
    return load_skinned_model(library, std::move(*record), name);
}

bool load_piece(SkinnedModel& model, ModelLibrary& library, std::string_view name) {
    return dress(model, library, name, 0);
}

void clear_piece_slot(SkinnedModel& model, std::size_t slot) {
    if (slot >= kPieceSlotCount) return;
    model.pieces[slot] = PieceSlot{};
    model.attachments[slot] = AttachmentSlot{};
}

}  // namespace vanto::skin
