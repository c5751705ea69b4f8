#pragma once
// The bone hierarchy of a model, built from the frames of a skeleton .x file:
// bone 0 is the root, every named Frame becomes a bone with its bind transform.
// The library keeps one shared skeleton per name; each model poses its own copy.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "math/math.hpp"
#include "platform/error.hpp"
#include "skin/clip.hpp"
#include "skin/xfile.hpp"

namespace vanto::skin {

inline constexpr std::string_view kRootBoneName = "__ROOT";

// Rotation, scale and translation of one bone.
struct BoneTransform {
    math::Quat rotation{};
    math::Vec3 scale{1, 1, 1};
    math::Vec3 translation{};
};

// Bits of SkinBone::flags, set while a pose is sampled.
inline constexpr std::uint32_t kBoneBlendSampled = 1;
inline constexpr std::uint32_t kBoneOverlaySampled = 2;

struct SkinBone {
    std::optional<std::size_t> parent;
    std::string name;
    std::vector<std::size_t> children;
    math::Mat4 local = math::Mat4::identity();
    BoneTransform bind;
    BoneTransform pose;
    BoneTransform blend_pose;
    math::Mat4 world = math::Mat4::identity();
    math::Quat overlay{};
    std::uint32_t flags = 0;
    float factor = 1.0f;
};

struct Skeleton {
    std::string name;
    std::vector<SkinBone> bones;
    // Bone name to the first bone of that name; the root is not in it.
    std::map<std::string, std::size_t, std::less<>> index;
};

// A skeleton holding only the root bone.
Skeleton make_root_skeleton(std::string name);

// Appends the frame's bone and those of its child frames. An unnamed frame
// hides itself and everything under it.
void add_frame_bone(Skeleton& skeleton, std::size_t parent, const XDataObject& frame);

// The root plus a bone per named top-level frame and its named descendants;
// "<name>: no bones" when only the root results.
Result<Skeleton> build_skeleton(std::string name, std::span<const XDataObject> objects);

// Byte-for-byte lookup; the root is never found.
std::optional<std::size_t> find_bone_index(const Skeleton& skeleton, std::string_view name);
// The first lookup's answer, or the left-hand slot when it found nothing.
std::optional<std::size_t> or_left_hand_bone(const Skeleton& skeleton, std::optional<std::size_t> found);

// Points every track of the clip at the skeleton's bone of its name, or leaves
// it unbound when the skeleton has no such bone.
void bind_track_bones(AnimationClip& clip, const Skeleton& skeleton);

}  // namespace vanto::skin
