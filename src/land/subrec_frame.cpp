#include "land/subrec_frame.hpp"

#include <algorithm>
#include <bitset>

#include "platform/error.hpp"

namespace vanto::land {

FrameNode::~FrameNode() {
    if (children.empty()) return;
    // Flatten the subtree so that no destructor below runs with children left.
    std::vector<FrameNode> pending = std::move(children);
    while (!pending.empty()) {
        FrameNode node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node.children) pending.push_back(std::move(child));
        node.children.clear();
    }
}

namespace subrec_frame_detail {

Result<void> skip_versioned_blocks(data::SerialFile& file) {
    VANTO_TRY(count, file.read_u32());
    for (std::uint32_t i = 0; i < count; ++i) VANTO_CHECK(skip_versioned_block(file));
    return {};
}

// Everything of a frame record before its following-frame flag.
Result<FrameNode> read_frame_head(data::SerialFile& file) {
    FrameNode node;
    VANTO_CHECK(file.skip_bytes(24));
    VANTO_TRY(transform, file.read_matrix4());
    node.transform = transform;
    VANTO_CHECK(file.read_matrix4());
    VANTO_CHECK(file.read_matrix4());
    VANTO_TRY(has_name, file.read_u32());
    if (has_name != 0) {
        VANTO_TRY(length, file.read_u32());
        const auto n = static_cast<std::int32_t>(length);
        if (n >= 1) {
            VANTO_TRY(name, file.read_fixed_string(static_cast<std::uint64_t>(n)));
            node.name = std::move(name);
        }
    }
    VANTO_TRY(has_geometry, file.read_u32());
    if (has_geometry != 0) VANTO_CHECK(land::read_land_frame(file, node.meshes));
    VANTO_CHECK(skip_versioned_blocks(file));
    VANTO_CHECK(skip_versioned_blocks(file));
    return node;
}

// The four key arrays of an animation node, each element read on its own
// through one cursor; the first read that does not fit ends the arrays and
// `settle` gives its error.
Result<void> read_animation_keys(data::SerialFile& file, CameraTrack& node) {
    auto c = file.cursor();
    auto cap = [&c](std::uint32_t count, std::size_t size) {
        return static_cast<std::size_t>(std::min<std::uint64_t>(count, c.remaining() / size));
    };
    const std::uint32_t first_count = c.u32();
    node.translation_keys.reserve(cap(first_count, data::kVec3KeySize));
    for (std::uint32_t i = 0; i < first_count && c.ok(); ++i) {
        const std::uint32_t time = c.u32();
        const data::SerialVec3 v = c.vec3();
        if (c.ok()) node.translation_keys.push_back(data::Vec3Key{time, v});
    }
    const std::uint32_t vec4_count = c.u32();
    node.rotation_keys.reserve(cap(vec4_count, data::kVec4KeySize));
    for (std::uint32_t i = 0; i < vec4_count && c.ok(); ++i) {
        const std::uint32_t time = c.u32();
        const data::SerialVec4 v = c.vec4();
        if (c.ok()) node.rotation_keys.push_back(data::Vec4Key{time, v});
    }
    const std::uint32_t second_count = c.u32();
    node.scale_keys.reserve(cap(second_count, data::kVec3KeySize));
    for (std::uint32_t i = 0; i < second_count && c.ok(); ++i) {
        const std::uint32_t time = c.u32();
        const data::SerialVec3 v = c.vec3();
        if (c.ok()) node.scale_keys.push_back(data::Vec3Key{time, v});
    }
    const std::uint32_t matrix_count = c.u32();
    node.matrix_keys.reserve(cap(matrix_count, data::kMatrixKeySize));
    for (std::uint32_t i = 0; i < matrix_count && c.ok(); ++i) {
        const std::uint32_t time = c.u32();
        c.skip(12);
        const data::SerialMatrix4 m = c.matrix4();
        if (c.ok()) node.matrix_keys.push_back(data::MatrixKey{time, m});
    }
    return file.settle(c);
}

}  // namespace subrec_frame_detail

Result<std::vector<FrameNode>> read_frame_tree(data::SerialFile& file, std::uint32_t depth) {
    // One open record: its frame, the frames that follow it (already read, kept
    // in reverse order so that each level adds itself in constant time) and
    // whether its children are being read.
    struct Open {
        FrameNode node;
        std::vector<FrameNode> following_reversed;
        std::uint32_t depth = 0;
        bool reading_children = false;
    };
    std::vector<Open> open;
    std::vector<FrameNode> finished;  // the list of the last closed level, reversed
    bool enter = true;
    std::uint32_t next_depth = depth;
    for (;;) {
        if (enter) {
            if (next_depth > kMaxFrameTreeDepth) return fail("frame tree too deep");
            VANTO_TRY(node, subrec_frame_detail::read_frame_head(file));
            open.push_back(Open{std::move(node), {}, next_depth, false});
            VANTO_TRY(has_following, file.read_bool32());
            if (has_following) {
                ++next_depth;
                continue;
            }
            finished.clear();
        }
        Open& top = open.back();
        if (!top.reading_children) {
            top.following_reversed = std::move(finished);
            finished.clear();
            top.reading_children = true;
            VANTO_TRY(has_children, file.read_bool32());
            if (has_children) {
                enter = true;
                next_depth = top.depth + 1;
                continue;
            }
        }
        std::reverse(finished.begin(), finished.end());
        top.node.children = std::move(finished);
        std::vector<FrameNode> list = std::move(top.following_reversed);
        list.push_back(std::move(top.node));
        open.pop_back();
        if (open.empty()) {
            std::reverse(list.begin(), list.end());
            return list;
        }
        finished = std::move(list);
        enter = false;
    }
}

Result<void> read_animation_manager_list(data::SerialFile& file, std::vector<FrameNode>& frames) {
    std::uint32_t budget = kMaxAnimationManagerEntries;
    for (;;) {
        VANTO_CHECK(file.skip_bytes(8));
        VANTO_TRY(has_frames, file.read_u32());
        if (has_frames != 0) {
            VANTO_TRY(read, read_frame_tree(file, 0));
            for (auto& f : read) frames.push_back(std::move(f));
        }
        VANTO_TRY(has_animation, file.read_u32());
        if (has_animation != 0) VANTO_CHECK(skip_animation_list(file, 0));
        VANTO_TRY(more, file.read_u32());
        if (more == 0) return {};
        if (--budget == 0) return fail("animation manager list too long");
    }
}

Result<void> read_aabb_tree(data::SerialFile& file, std::uint32_t depth) {
    if (depth > kMaxAabbTreeDepth) return fail("aabb tree too deep");
    // Bit d is set while the node at depth d (relative to this call) reads its
    // first child and still owes its second-child flag.
    std::bitset<kMaxAabbTreeDepth + 2> owes_second;
    const std::uint32_t base = depth;
    std::uint32_t d = depth;
    // The nodes are read through one cursor. After a read that does not fit,
    // every flag reads zero, which only closes nodes, so the walk ends within the
    // depth reached and `settle` gives that read's error.
    auto c = file.cursor();
    for (;;) {
        if (d > kMaxAabbTreeDepth) {
            VANTO_CHECK(file.settle(c));
            return fail("aabb tree too deep");
        }
        c.skip(28);
        if (c.u32() != 0) {
            owes_second.set(d - base);
            ++d;
            continue;
        }
        // The node at depth d has no first child (or it is done): its second flag.
        for (;;) {
            if (c.u32() != 0) {
                ++d;
                break;
            }
            // This node is complete; so is every ancestor reached by a second child.
            while (d > base && !owes_second.test(d - 1 - base)) --d;
            if (d == base) return file.settle(c);
            --d;
            owes_second.reset(d - base);
        }
    }
}

Result<void> skip_animation_list(data::SerialFile& file, std::uint32_t depth) {
    // Each level's name part follows its child's whole record, so the levels
    // entered are counted on the way down and their names read on the way up.
    constexpr std::uint64_t kSizes[] = {data::kVec3KeySize, data::kVec4KeySize, data::kVec3KeySize, data::kMatrixKeySize};
    std::uint32_t levels = 0;
    for (std::uint32_t d = depth;; ++d) {
        if (d > kMaxAnimationListDepth) return fail("animation list too long");
        for (std::uint64_t size : kSizes) {
            VANTO_TRY(count, file.read_u32());
            VANTO_CHECK(file.skip_bytes(count * size));
        }
        ++levels;
        VANTO_TRY(has_child, file.read_u32());
        if (has_child == 0) break;
    }
    for (; levels > 0; --levels) {
        VANTO_TRY(has_name, file.read_u32());
        if (has_name == 0) continue;
        VANTO_TRY(length, file.read_u32());
        const auto n = static_cast<std::int32_t>(length);
        if (n > 0) VANTO_CHECK(file.skip_bytes(static_cast<std::uint64_t>(n)));
    }
    return {};
}

Result<CameraTrack> read_animation_track(data::SerialFile& file, std::uint32_t depth) {
    if (depth > kMaxAnimationChainDepth) return fail("animation chain too long");
    CameraTrack top;
    VANTO_CHECK(subrec_frame_detail::read_animation_keys(file, top));
    // Descendants are read for their errors only; their names come after them,
    // innermost first, and the outermost one belongs to `top`.
    std::uint32_t levels = 1;
    VANTO_TRY(has_child, file.read_u32());
    bool more = has_child != 0;
    for (std::uint32_t d = depth + 1; more; ++d) {
        if (d > kMaxAnimationChainDepth) return fail("animation chain too long");
        CameraTrack dropped;
        VANTO_CHECK(subrec_frame_detail::read_animation_keys(file, dropped));
        ++levels;
        VANTO_TRY(next, file.read_u32());
        more = next != 0;
    }
    for (; levels > 0; --levels) {
        std::string name;
        VANTO_TRY(has_name, file.read_bool32());
        if (has_name) {
            VANTO_TRY(length, file.read_u32());
            const auto n = static_cast<std::int32_t>(length);
            if (n >= 1) {
                VANTO_TRY(text, file.read_fixed_string(static_cast<std::uint64_t>(n)));
                name = std::move(text);
            }
        }
        if (levels == 1) top.name = std::move(name);
    }
    return top;
}

Result<void> skip_versioned_block(data::SerialFile& file) {
    auto skip_sized = [&file]() -> Result<void> {
        VANTO_TRY(size, file.read_u32());
        return file.skip_bytes(size);
    };
    VANTO_TRY(a, file.read_u32());
    if (a != 0) {
        VANTO_TRY(length, file.read_u32());
        const auto n = static_cast<std::int32_t>(length);
        if (n > 0) VANTO_CHECK(file.skip_bytes(static_cast<std::uint64_t>(n)));
    }
    VANTO_TRY(version, file.read_u32());
    VANTO_CHECK(file.skip_bytes(4));
    VANTO_CHECK(skip_sized());
    VANTO_TRY(b, file.read_u32());
    if (b != 0) VANTO_CHECK(file.skip_bytes(36));
    VANTO_CHECK(skip_sized());
    if (version == 0x2014) {
        VANTO_CHECK(skip_sized());
        VANTO_CHECK(skip_sized());
    }
    return {};
}

Result<void> skip_node_extras(data::SerialFile& file, std::vector<FrameNode>& frames) {
    VANTO_TRY(has_list, file.read_u32());
    if (has_list != 0) VANTO_CHECK(read_animation_manager_list(file, frames));
    VANTO_TRY(has_block, file.read_u32());
    if (has_block != 0) {
        VANTO_CHECK(file.skip_bytes(4));
        VANTO_TRY(size, file.read_u32());
        VANTO_CHECK(file.skip_bytes(size));
    }
    VANTO_CHECK(file.skip_bytes(4));
    return {};
}

}  // namespace vanto::land
