#pragma once
// The store's tables of the effects that characters carry besides effect
// groups: trails between two bones, meshes riding on arrows, and sparkles
// along lines between bone pairs. The character-effect update keeps them;
// the draw collection turns them into quads and meshes every frame.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effect/effect_group.hpp"
#include "effect/effect_mesh.hpp"
#include "effect/node_state.hpp"
#include "math/math.hpp"

namespace vanto::effect {

// A bone trail keeps at most this many samples (two seconds of samples at
// the 120 per second it is sampled at, at most).
inline constexpr std::size_t kBoneTrailSamples = 256;

struct BoneTrailSample {
    float clock = 0;  // store clock when taken
    math::Vec3 bone_a{};
    math::Vec3 bone_b{};
};

struct BoneTrailEntry {
    std::string texture;
    std::array<float, 4> colour_a{};  // RGBA, 0..1
    std::array<float, 4> colour_b{};
    math::Vec3 bone_a{};
    math::Vec3 bone_b{};
    float duration = 0;        // seconds a sample lives
    std::uint32_t extra = 0;   // the blend value
    Ring<BoneTrailSample, kBoneTrailSamples> samples;  // oldest first
};

// One flying arrow of a model: where its mesh is drawn, how opaque, and the
// stretch of its path this frame.
struct ArrowSegment {
    math::Mat4 world = math::Mat4::identity();
    float alpha = 1;
    math::Vec3 start{};
    math::Vec3 end{};
};

struct ArrowParams {
    std::string mesh;
    std::vector<ArrowSegment> segments;
    // The main effect name and the path effect name, when the arrow carries effects.
    std::optional<std::array<std::string, 2>> effects;
    std::int32_t blend = 0;
};

struct ArrowSpawn {
    struct Started {
        bool started = false;
        std::uint64_t id = 0;
    };
    Started main;
    std::vector<Started> path;
};

struct ArrowEffectState {
    ArrowParams params;
    std::vector<ArrowSpawn> spawns;
    std::shared_ptr<const EffectMesh> mesh;  // none: drawn without a mesh
    std::uint32_t random = 0;
    std::uint64_t seen = 0;  // the last character-effect update whose list named it
};

struct BoneLineSegment {
    math::Vec3 start{};
    math::Vec3 end{};
};

// The values of a bone-line record an effect reads, named by what they do
// where the drawing or the update gives them a meaning, else by their
// offset in the record.
struct BoneLineParams {
    std::string texture_a;
    std::string texture_b;
    float particle_life = 0;           // 40
    float value_44 = 0;
    float width_birth = 0;             // 60: width factor at birth
    float width_death = 0;             // 64: and at death
    float random_low = 0, random_high = 0;  // 84, 88
    float spin_low = 0, spin_high = 0;      // 96, 100
    std::uint32_t flags = 0;           // 0: flag 8 plays a texture sheet
    std::uint32_t colour_mode = 0;     // 4
    std::uint32_t emission_rate = 0;   // 8
    std::uint32_t start_colour = 0;    // 12, 0xAARRGGBB
    std::uint32_t end_colour = 0;      // 16
    std::uint32_t sheet_columns = 0;   // 20 (0 counts as 1)
    std::uint32_t sheet_rows = 0;      // 24 (0 counts as 1)
    float size_value = 0;              // 48
    float value_52 = 0, value_56 = 0;
    float offset_a = 0;                // 68: lengthwise offsets
    float offset_b = 0;                // 72
    float offset_c = 0;                // 76
    bool fixed_spin = false;           // the quad leans along its motion instead of spinning
    std::vector<BoneLineSegment> segments;
    math::Vec3 root{};
    float model_scale = 1;
};

// Flag of `BoneLineParams::flags`: the particles play the texture as a sheet.
inline constexpr std::uint32_t kLineSheetFlag = 0x8;

struct LineParticle {
    float life = 0;
    float age = 0;
    math::Vec3 offset{};
    math::Vec3 position{};
    math::Vec3 direction{};
    float size_value = 0;
    std::uint32_t colour = 0;  // 0xAARRGGBB
    float life_fraction = 0;
    float random_value = 0;
    float spin_rate = 0;
    float spin_angle = 0;
    std::array<std::uint32_t, 3> birth_rgb{};
};

struct LineToBoneState {
    BoneLineParams params;
    std::array<std::vector<LineParticle>, 2> particles;  // drawn with texture A and B
    float emission = 0;
    float tick = 0;
    math::Vec3 previous_root{};
    std::uint32_t random = 1;
};

struct LineToBoneEntry {
    LineToBoneState state;
    float last_update = 0;  // store clock
    std::uint64_t seen = 0;  // the last character-effect update whose list named it
};

// An effect group (or a one-node particle group) a character effect started
// and follows. A particle group is this entry's own copy, so the particles'
// payload can be replaced in place every frame.
struct CharGroupEntry {
    bool alive = false;
    std::uint64_t id = 0;
    std::uint64_t restart_token = 0;
    float expiry = 0;  // store clock of a timed restart; the largest float when not timed
    std::shared_ptr<EffectGroup> own_group;
    std::uint64_t seen = 0;  // the last character-effect update whose list named it
};

}  // namespace vanto::effect
