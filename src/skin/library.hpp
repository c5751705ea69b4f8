#pragma once
// The model library: the model folders of a client root, the name indexes of
// the skin and skeleton folders, and the caches that make every model file be
// read at most once per library (failures included). The lobby scenes and the
// game stage each build one and load every model of their stage through it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/keys.hpp"
#include "skin/effect_skin.hpp"
#include "skin/files.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::skin {

struct AnimationClip;
struct AttachedBoneLink;
// Built by the model-building code from the mesh and skeleton files.
struct MeshSet;
struct Skeleton;

// Lets the caches be asked with a string_view, so a repeated request makes no
// key string of its own.
struct ModelKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Each cache maps a lower-cased name to the shared record, or to null for a
// load that failed and is not tried again.
template <class T>
using ModelCache = std::unordered_map<std::string, std::shared_ptr<const T>, ModelKeyHash, std::equal_to<>>;

struct ModelLibrary {
    std::optional<std::filesystem::path> effect_char_folder;  // data/effect/char
    std::optional<std::filesystem::path> skin_object_folder;  // data/skinobject
    std::optional<std::filesystem::path> animation_folder;    // data/animation
    ModelCache<std::vector<EffectBundle>> effect_skins;       // effect-skin registry
    FolderIndex skin_index;                                    // data/skin
    FolderIndex skeleton_index;                                // data/skeleton
    // ".chf" names, and "abf:" + ".abf" names.
    ModelCache<CharacterRecord> characters;
    // The message of each failed character load, given again on a later request.
    std::unordered_map<std::string, std::string, ModelKeyHash, std::equal_to<>> character_errors;
    ModelCache<PieceFile> pieces;
    ModelCache<MeshSet> mesh_sets;
    ModelCache<Skeleton> skeletons;
    ModelCache<AnimationClip> animation_sets;  // clip configurations by animation name
    ModelCache<AnimationClip> clip_keys;       // clips with their key tracks, by clip name
    ModelCache<AttachedBoneLink> links;
    // What the scrambled model files need of the caller's key file: the encode
    // tables and the mesh-container constants (no cipher keys).
    data::DataKeys keys;
};

// Finds the model folders below `root` (letter case ignored) and indexes the skin
// and skeleton folders; never fails: a missing folder is absent or empty.
ModelLibrary index_skin_folders(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::skin
