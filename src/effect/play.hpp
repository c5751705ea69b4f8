#pragma once
// The effects of one scene: its caches of groups and meshes, its running
// instances and its placed meshes. Every scene that shows effects owns one
// store (the game world one, the lobby scene another); ids come from one
// process-wide counter, so two stores never hand out the same id.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/keys.hpp"
#include "effect/char_tables.hpp"
#include "effect/effect_group.hpp"
#include "effect/effect_mesh.hpp"
#include "effect/effect_sound.hpp"
#include "effect/node_state.hpp"
#include "math/math.hpp"
#include "skin/files.hpp"

namespace vanto::effect {

inline constexpr std::string_view kPlayLogTarget = "VantoClient::effect::play";

// An instance keeps this many transform samples at most...
inline constexpr std::size_t kTrailSamples = 512;
// ...and none older than this many seconds of its own time.
inline constexpr float kTrailSeconds = 3.0f;

struct TrailSample {
    float elapsed = 0;
    math::Mat4 world;
};

struct EffectInstance {
    Ring<TrailSample, kTrailSamples> trail;
    std::vector<std::string> end_spawns;
    std::optional<math::Vec3> target;
    std::shared_ptr<const EffectGroup> group;
    std::uint64_t id = 0;
    // The particles' seed: the store's own count of starts. Ids come from the
    // process and grow with every store's effects; the seed keeps an effect's
    // look from depending on what other stores played before it.
    std::uint64_t seed = 0;
    NodeStateBlock nodes;
    math::Mat4 world = math::Mat4::identity();
    float scale = 1;
    float elapsed = 0;
    bool finished = false;
};

struct PlacedMesh {
    std::shared_ptr<const EffectMesh> mesh;
    math::Mat4 world = math::Mat4::identity();
};

struct EffectStore {
    std::filesystem::path root;
    // The shell's data keys (scrambled groups and mesh containers); they outlive
    // every store. Null reads only plain files.
    const data::DataKeys* keys = nullptr;
    skin::FolderIndex object_index;  // data/object
    // Running instances in start order; their ids grow along the list.
    std::vector<EffectInstance> instances;
    std::map<std::uint64_t, PlacedMesh> placed_meshes;
    // Lower-cased name -> group; null remembers a failed load.
    std::unordered_map<std::string, std::shared_ptr<const EffectGroup>> group_cache;
    std::unordered_map<const EffectGroup*, std::shared_ptr<const std::vector<SoundCue>>> cue_lists;
    // Lower-cased name -> mesh; null remembers a failed load.
    std::unordered_map<std::string, std::shared_ptr<const EffectMesh>> mesh_cache;
    // The character effects' bone trails, arrows and bone-line sparkles, by key.
    std::map<std::string, BoneTrailEntry> bone_trails;
    std::map<std::string, ArrowEffectState> arrows;
    std::map<std::string, LineToBoneEntry> line_to_bone;
    // The effect groups and particle emitters started for character effects.
    std::map<std::string, CharGroupEntry> char_groups;
    // Counts the character-effect updates; the entries a list names take its number.
    std::uint64_t char_effect_pass = 0;
    CueStates cues;  // of the instances' sound cues
    float clock = 0;
    // Instances started here so far; the last one is the newest instance's seed.
    std::uint64_t starts = 0;
    std::uint64_t vertex_hint = 0;
    std::uint64_t batch_hint = 0;
    // Nesting of the group loads under way (child groups of particle systems).
    int load_depth = 0;
    // Effects riding on particles, counted against their cap; each holder
    // shares the count and gives its place back when dropped.
    std::shared_ptr<std::size_t> child_instances = std::make_shared<std::size_t>(0);
};

// A new store for the client root, with the object folder indexed.
EffectStore index_effect_objects(const std::filesystem::path& root, const data::DataKeys* keys);

// The next id of the process-wide counter (the first is 1); placed meshes take
// theirs here too.
std::uint64_t take_effect_id();

// The seed of the next instance started in `store` (the first is 1).
std::uint64_t take_effect_seed(EffectStore& store);

struct SpawnResult {
    bool started = false;
    std::uint64_t id = 0;  // meaningful only when started
};
// Starts the group `name` (".egp", any letter case) at `world`, moving to or
// facing `target` when given.
SpawnResult spawn_effect(EffectStore& store, std::string_view name, const math::Mat4& world,
                         std::optional<math::Vec3> target);

// Stops the instances with that id at once and drops the placed mesh under it.
void remove_effects_of(EffectStore& store, std::uint64_t id);

// Chains the group `name` to the end of the first instance with that id.
void add_end_spawn(std::vector<EffectInstance>& instances, std::uint64_t id, std::string_view name);

// The same on a store: the text goes to the string list of the first running
// instance with that id; an empty text or an unknown id changes nothing.
void add_effect_string(EffectStore& store, std::uint64_t id, std::string_view text);

// The instance with that id, or null.
EffectInstance* find_instance(std::vector<EffectInstance>& instances, std::uint64_t id);
const EffectInstance* find_instance(const std::vector<EffectInstance>& instances, std::uint64_t id);

}  // namespace vanto::effect
