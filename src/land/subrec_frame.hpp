#pragma once
// Bounded readers of the frame hierarchies, animation manager lists, bounding-box
// trees and animation nodes of world files. Nesting is walked with loops and
// explicit stacks, never on the machine stack, so a damaged file ends in an error
// instead of exhausting the stack.
#include <cstdint>
#include <string>
#include <vector>

#include "data/sfile.hpp"
#include "data/subrec_types.hpp"
#include "land/frame_mesh_reader.hpp"
#include "platform/error.hpp"

namespace vanto::land {

inline constexpr std::uint32_t kMaxFrameTreeDepth = 100000;
inline constexpr std::uint32_t kMaxAnimationManagerEntries = 1001;
inline constexpr std::uint32_t kMaxAabbTreeDepth = 200;
inline constexpr std::uint32_t kMaxAnimationListDepth = 1000;
inline constexpr std::uint32_t kMaxAnimationChainDepth = 1000;

// One frame of a world frame tree. Trees may nest 100001 levels deep, so the
// destructor takes them apart iteratively, and copies (which would recurse) are
// not offered.
struct FrameNode {
    std::string name;
    std::vector<land::LandFrameMesh> meshes;
    std::vector<FrameNode> children;
    data::SerialMatrix4 transform{};

    FrameNode() = default;
    FrameNode(FrameNode&&) noexcept = default;
    FrameNode& operator=(FrameNode&&) noexcept = default;
    FrameNode(const FrameNode&) = delete;
    FrameNode& operator=(const FrameNode&) = delete;
    ~FrameNode();
};

// The keys of one animated transform (a map camera's, or a land piece node's):
// translation, rotation (quaternion x, y, z, w), scale and whole-matrix keys,
// each list by ascending time as stored.
struct CameraTrack {
    std::string name;
    std::vector<data::Vec3Key> translation_keys;
    std::vector<data::Vec4Key> rotation_keys;
    std::vector<data::Vec3Key> scale_keys;
    std::vector<data::MatrixKey> matrix_keys;
};

// The frame read and then the frames following it at the same level.
Result<std::vector<FrameNode>> read_frame_tree(data::SerialFile& file, std::uint32_t depth);
// Appends the frame trees of every entry; at most 1001 entries.
Result<void> read_animation_manager_list(data::SerialFile& file, std::vector<FrameNode>& frames);
// Steps over a bounding-box tree; nothing is kept and nothing allocated.
Result<void> read_aabb_tree(data::SerialFile& file, std::uint32_t depth);
// Steps over an animation node and its descendants.
Result<void> skip_animation_list(data::SerialFile& file, std::uint32_t depth);
// Reads an animation track; its nested tracks are read for their errors only.
Result<CameraTrack> read_animation_track(data::SerialFile& file, std::uint32_t depth);
Result<void> skip_versioned_block(data::SerialFile& file);
// An optional animation manager list (frames appended) and an optional sized block.
Result<void> skip_node_extras(data::SerialFile& file, std::vector<FrameNode>& frames);

}  // namespace vanto::land
