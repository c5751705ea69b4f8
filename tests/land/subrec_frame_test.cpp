#include "land/subrec_frame.hpp"

#include <gtest/gtest.h>

#include <span>

#include <string>

#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::land {
namespace subrec_frame_test {

using test::SerialWriter;
using test::error_of;


// Everything of a frame record before its following-frame flag; the frame's
// number goes into element 12 of its transform.
void frame_head(SerialWriter& w, float number, std::int32_t name_length = -1, std::string_view name = "") {
    data::SerialMatrix4 m{};
    m[0] = m[5] = m[10] = m[15] = 1;
    m[12] = number;
    w.zeros(24).floats(m).zeros(128);
    if (name_length == -1 && name.empty()) {
        w.u32(0);
    } else {
        w.u32(1).u32(static_cast<std::uint32_t>(name_length));
        if (name_length > 0) w.fixed_string(name, static_cast<std::size_t>(name_length));
    }
    w.u32(0);         // no geometry
    w.u32(0).u32(0);  // no versioned blocks
}

// A frame without following frames or children.
void leaf_frame(SerialWriter& w, float number) {
    frame_head(w, number);
    w.u32(0).u32(0);
}

TEST(SubrecFrameTree, FollowingFramesAndChildrenInOrder) {
    SerialWriter w;
    frame_head(w, 0, 4, "root");
    w.u32(1);  // following frame 1 ...
    frame_head(w, 1, 0);
    w.u32(1);  // ... which has its own following frame 2
    leaf_frame(w, 2);
    w.u32(0);  // frame 1: no children
    w.u32(1);  // frame 0: children
    frame_head(w, 10, static_cast<std::int32_t>(-5));
    w.u32(1);
    leaf_frame(w, 11);
    w.u32(0);
    auto f = test::open_written(w, "w.wld");
    auto frames = read_frame_tree(f, 0);
    ASSERT_TRUE(frames) << frames.error().message;
    EXPECT_EQ(f.position, f.size());
    ASSERT_EQ(frames->size(), 3u);
    EXPECT_EQ((*frames)[0].name, "root");
    EXPECT_EQ((*frames)[0].transform[12], 0.0f);
    EXPECT_EQ((*frames)[1].transform[12], 1.0f);
    EXPECT_EQ((*frames)[1].name, "");
    EXPECT_EQ((*frames)[2].transform[12], 2.0f);
    const auto& children = (*frames)[0].children;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].transform[12], 10.0f);
    EXPECT_EQ(children[0].name, "");
    EXPECT_EQ(children[1].transform[12], 11.0f);
    EXPECT_TRUE((*frames)[1].children.empty());
}

TEST(SubrecFrameTree, NamesOfLengthZeroOrBelowTakeOnlyTheLengthField) {
    for (std::int32_t length : {0, -5}) {
        SerialWriter w;
        frame_head(w, 0, length);
        w.u32(0).u32(0);
        auto f = test::open_written(w, "w.wld");
        auto frames = read_frame_tree(f, 0);
        ASSERT_TRUE(frames);
        EXPECT_EQ((*frames)[0].name, "");
        EXPECT_EQ(f.position, f.size());
    }
}

// A chain of `count` frames linked by following flags (or by child flags).
SerialWriter chain(std::uint32_t count, bool through_children) {
    SerialWriter w;
    for (std::uint32_t i = 0; i < count; ++i) {
        frame_head(w, static_cast<float>(i));
        const bool more = i + 1 < count;
        if (through_children) {
            w.u32(0).u32(more ? 1 : 0);
        } else {
            w.u32(more ? 1 : 0);
        }
    }
    if (!through_children) {
        for (std::uint32_t i = 0; i < count; ++i) w.u32(0);
    }
    return w;
}

TEST(SubrecFrameTree, LongFollowingChainReadsWithoutRecursion) {
    SerialWriter w = chain(kMaxFrameTreeDepth + 1, false);
    auto f = test::open_written(w, "w.wld");
    auto frames = read_frame_tree(f, 0);
    ASSERT_TRUE(frames) << frames.error().message;
    ASSERT_EQ(frames->size(), kMaxFrameTreeDepth + 1);
    for (std::size_t i = 0; i < frames->size(); i += 9973) {
        EXPECT_EQ((*frames)[i].transform[12], static_cast<float>(i));
    }
    EXPECT_EQ(frames->back().transform[12], static_cast<float>(kMaxFrameTreeDepth));
    EXPECT_EQ(f.position, f.size());

    SerialWriter deeper = chain(kMaxFrameTreeDepth + 2, false);
    auto g = test::open_written(deeper, "w.wld");
    EXPECT_EQ(error_of(read_frame_tree(g, 0)), "frame tree too deep");
}

TEST(SubrecFrameTree, DeepChildChainReadsAndIsReleasedWithoutRecursion) {
    {
        SerialWriter w = chain(kMaxFrameTreeDepth + 1, true);
        auto f = test::open_written(w, "w.wld");
        auto frames = read_frame_tree(f, 0);
        ASSERT_TRUE(frames) << frames.error().message;
        ASSERT_EQ(frames->size(), 1u);
        std::size_t depth = 1;
        const FrameNode* node = &(*frames)[0];
        while (!node->children.empty()) {
            ASSERT_EQ(node->children.size(), 1u);
            node = &node->children[0];
            ++depth;
        }
        EXPECT_EQ(depth, kMaxFrameTreeDepth + 1);
        EXPECT_EQ(node->transform[12], static_cast<float>(kMaxFrameTreeDepth));
        // Leaving the scope releases the 100001-deep tree.
    }
    SerialWriter deeper = chain(kMaxFrameTreeDepth + 2, true);
    auto g = test::open_written(deeper, "w.wld");
    EXPECT_EQ(error_of(read_frame_tree(g, 0)), "frame tree too deep");
    // A caller's depth counts too.
    SerialWriter one;
    leaf_frame(one, 0);
    auto h = test::open_written(one, "w.wld");
    EXPECT_EQ(error_of(read_frame_tree(h, kMaxFrameTreeDepth + 1)), "frame tree too deep");
}

TEST(SubrecFrameTree, FrameMeshesAndVersionedBlocks) {
    SerialWriter w;
    data::SerialMatrix4 m{};
    w.zeros(24).floats(m).zeros(128).u32(0);
    w.u32(1);  // geometry: one mesh record with no materials and one triangle
    w.u32(0).u32(0).u32(0).u32(3).zeros(96).u32(1).u16(0).u16(1).u16(2).u32(0).u32(0).u32(0);
    w.u32(1);  // one versioned block of version 0x2014 with every optional part
    w.u32(1).u32(3).zeros(3).u32(0x2014).u32(0).u32(2).zeros(2).u32(1).zeros(36).u32(1).zeros(1);
    w.u32(4).zeros(4).u32(0);
    w.u32(1);  // and one of another version
    w.u32(1).u32(static_cast<std::uint32_t>(-7)).u32(0x100).u32(0).u32(0).u32(0).u32(0);
    w.u32(0).u32(0);
    auto f = test::open_written(w, "w.wld");
    auto frames = read_frame_tree(f, 0);
    ASSERT_TRUE(frames) << frames.error().message;
    EXPECT_EQ(f.position, f.size());
    ASSERT_EQ((*frames)[0].meshes.size(), 1u);
    EXPECT_EQ((*frames)[0].meshes[0].indices, (std::vector<std::uint16_t>{0, 1, 2}));
}

TEST(SubrecFrameTree, ErrorOfALandFrameIsPassedUp) {
    SerialWriter w;
    w.zeros(24).zeros(64).zeros(128).u32(0).u32(1).u32(5);  // five materials promised, none there
    auto f = test::open_written(w, "w.wld");
    EXPECT_EQ(error_of(read_frame_tree(f, 0)), "w.wld: read past end (360 + 340 > 360)");
}

void manager_entry(SerialWriter& w, bool more, bool with_frame = false, bool with_animation = false) {
    w.zeros(8);
    w.u32(with_frame ? 1 : 0);
    if (with_frame) leaf_frame(w, 5);
    w.u32(with_animation ? 1 : 0);
    if (with_animation) w.u32(1).zeros(16).u32(0).u32(0).u32(0).u32(0).u32(1).u32(2).zeros(2);
    w.u32(more ? 1 : 0);
}

TEST(SubrecAnimationManagerList, AtMost1001Entries) {
    {
        SerialWriter w;
        manager_entry(w, true, true, false);
        manager_entry(w, true, false, true);
        for (std::uint32_t i = 2; i < kMaxAnimationManagerEntries; ++i) {
            manager_entry(w, i + 1 < kMaxAnimationManagerEntries);
        }
        auto f = test::open_written(w, "w.wld");
        std::vector<FrameNode> frames;
        frames.emplace_back();
        auto r = read_animation_manager_list(f, frames);
        ASSERT_TRUE(r) << r.error().message;
        EXPECT_EQ(f.position, f.size());
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1].transform[12], 5.0f);
    }
    {
        SerialWriter w;
        for (std::uint32_t i = 0; i < kMaxAnimationManagerEntries; ++i) manager_entry(w, true);
        manager_entry(w, false);
        auto f = test::open_written(w, "w.wld");
        std::vector<FrameNode> frames;
        EXPECT_EQ(error_of(read_animation_manager_list(f, frames)), "animation manager list too long");
    }
}

// A bounding-box tree of `levels` levels linked through first or second children.
SerialWriter aabb_chain(std::uint32_t levels, bool through_second) {
    SerialWriter w;
    for (std::uint32_t i = 0; i < levels; ++i) {
        const bool more = i + 1 < levels;
        w.zeros(28);
        if (through_second) {
            w.u32(0).u32(more ? 1 : 0);
        } else {
            w.u32(more ? 1 : 0);
        }
    }
    if (!through_second) {
        for (std::uint32_t i = 0; i < levels; ++i) w.u32(0);
    }
    return w;
}

TEST(SubrecAabbTree, DepthLimitForBothChildren) {
    for (bool second : {false, true}) {
        SerialWriter ok = aabb_chain(kMaxAabbTreeDepth + 1, second);
        auto f = test::open_written(ok, "w.wld");
        auto r = read_aabb_tree(f, 0);
        ASSERT_TRUE(r) << second << ": " << r.error().message;
        EXPECT_EQ(f.position, f.size());

        SerialWriter deep = aabb_chain(kMaxAabbTreeDepth + 2, second);
        auto g = test::open_written(deep, "w.wld");
        EXPECT_EQ(error_of(read_aabb_tree(g, 0)), "aabb tree too deep") << second;
    }
}

TEST(SubrecAabbTree, MixedTreeIsReadToItsEnd) {
    // root(first: a(first: leaf, second: leaf), second: b(second: leaf))
    SerialWriter w;
    auto leaf = [&w] { w.zeros(28).u32(0).u32(0); };
    w.zeros(28).u32(1);
    w.zeros(28).u32(1);
    leaf();
    w.u32(1);
    leaf();
    w.u32(1);
    w.zeros(28).u32(0).u32(1);
    leaf();
    w.u32(0xFEEDFACE);  // after the tree
    auto f = test::open_written(w, "w.wld");
    ASSERT_TRUE(read_aabb_tree(f, 0));
    EXPECT_EQ(f.remaining(), 4u);

    SerialWriter cut;
    cut.zeros(28).u32(1).zeros(28).u32(0);
    auto g = test::open_written(cut, "w.wld");
    EXPECT_EQ(error_of(read_aabb_tree(g, 0)), "w.wld: read past end (196 + 4 > 196)");
}

// The aabb nodes are read through one cursor: cut anywhere in the tree above,
// it fails at the first single read that does not fit (a node's 28 bytes are one
// read), whatever flags came before.
TEST(SubrecAabbTree, CutAnywhereFailsWhereSingleReadsWould) {
    SerialWriter w;
    auto leaf = [&w] { w.zeros(28).u32(0).u32(0); };
    w.zeros(28).u32(1);
    w.zeros(28).u32(1);
    leaf();
    w.u32(1);
    leaf();
    w.u32(1);
    w.zeros(28).u32(0).u32(1);
    leaf();
    const std::vector<std::uint64_t> fields{28, 4, 28, 4, 28, 4, 4, 4, 28, 4, 4, 4, 28, 4, 4, 28, 4, 4};
    const auto whole = test::open_written(w, "w.wld").data;
    for (std::size_t size = data::kSerialHeaderSize; size < whole.size(); ++size) {
        SerialWriter cut = SerialWriter::raw();
        cut.bytes(std::span(whole.data(), size));
        auto f = test::open_written(cut, "w.wld");
        std::uint64_t at = data::kSerialHeaderSize;
        std::string expected;
        for (std::uint64_t n : fields) {
            if (at + n > size) {
                expected = "w.wld: read past end (" + std::to_string(at) + " + " + std::to_string(n) + " > " +
                           std::to_string(size) + ")";
                break;
            }
            at += n;
        }
        EXPECT_EQ(error_of(read_aabb_tree(f, 0)), expected) << size;
        EXPECT_EQ(f.position, at) << size;
    }
}

// An animation node with one key in each list and an optional child.
void animation_node(SerialWriter& w, float marker, bool child_follows) {
    w.u32(1).u32(1).floats(std::array<float, 3>{marker, 0, 0});
    w.u32(1).u32(2).floats(std::array<float, 4>{0, marker, 0, 0});
    w.u32(1).u32(3).floats(std::array<float, 3>{0, 0, marker});
    data::SerialMatrix4 m{};
    m[15] = marker;
    w.u32(1).u32(4).u32(0xFFFFFFFF).u32(0xFFFFFFFF).u32(0xFFFFFFFF).floats(m);
    w.u32(child_follows ? 1 : 0);
}

TEST(SubrecAnimationChain, OwnKeysAndNameOnly) {
    SerialWriter w;
    animation_node(w, 1, true);
    animation_node(w, 2, false);
    w.u32(1).u32(5).fixed_string("inner", 5);  // the child's name
    w.u32(1).u32(4).fixed_string("door", 4);
    auto f = test::open_written(w, "w.wld");
    auto node = read_animation_track(f, 0);
    ASSERT_TRUE(node) << node.error().message;
    EXPECT_EQ(f.position, f.size());
    EXPECT_EQ(node->name, "door");
    ASSERT_EQ(node->translation_keys.size(), 1u);
    EXPECT_EQ(node->translation_keys[0], (data::Vec3Key{1, {1, 0, 0}}));
    EXPECT_EQ(node->rotation_keys[0], (data::Vec4Key{2, {0, 1, 0, 0}}));
    EXPECT_EQ(node->scale_keys[0], (data::Vec3Key{3, {0, 0, 1}}));
    ASSERT_EQ(node->matrix_keys.size(), 1u);
    EXPECT_EQ(node->matrix_keys[0].time, 4u);
    EXPECT_EQ(node->matrix_keys[0].matrix[15], 1.0f);

    SerialWriter neg;
    animation_node(neg, 1, false);
    neg.u32(1).u32(static_cast<std::uint32_t>(-3));
    auto g = test::open_written(neg, "w.wld");
    auto n2 = read_animation_track(g, 0);
    ASSERT_TRUE(n2);
    EXPECT_EQ(n2->name, "");
    EXPECT_EQ(g.position, g.size());
}

SerialWriter animation_levels(std::uint32_t levels) {
    SerialWriter w;
    for (std::uint32_t i = 0; i < levels; ++i) animation_node(w, 1, i + 1 < levels);
    for (std::uint32_t i = 0; i < levels; ++i) w.u32(0);
    return w;
}

TEST(SubrecAnimationChain, DepthLimits) {
    SerialWriter ok = animation_levels(kMaxAnimationChainDepth + 1);
    auto f = test::open_written(ok, "w.wld");
    ASSERT_TRUE(read_animation_track(f, 0));
    EXPECT_EQ(f.position, f.size());
    SerialWriter deep = animation_levels(kMaxAnimationChainDepth + 2);
    auto g = test::open_written(deep, "w.wld");
    EXPECT_EQ(error_of(read_animation_track(g, 0)), "animation chain too long");

    SerialWriter list_ok = animation_levels(kMaxAnimationListDepth + 1);
    auto h = test::open_written(list_ok, "w.wld");
    ASSERT_TRUE(skip_animation_list(h, 0));
    EXPECT_EQ(h.position, h.size());
    SerialWriter list_deep = animation_levels(kMaxAnimationListDepth + 2);
    auto i = test::open_written(list_deep, "w.wld");
    EXPECT_EQ(error_of(skip_animation_list(i, 0)), "animation list too long");
}

TEST(SubrecNodeExtras, ManagerListAndSizedBlock) {
    SerialWriter w;
    w.u32(1);
    manager_entry(w, false, true);
    w.u32(1).u32(0).u32(3).zeros(3);
    w.u32(0x77);
    auto f = test::open_written(w, "w.wld");
    std::vector<FrameNode> frames;
    ASSERT_TRUE(skip_node_extras(f, frames));
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(f.position, f.size());
}

TEST(SubrecLandFrame, MeshRecords) {
    SerialWriter w;
    // Record 1: two materials with names, an extra block of size -4, a tree.
    w.u32(2);
    for (int i = 0; i < 2; ++i) {
        w.floats(std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f});
        w.floats(std::array<float, 4>{1, 1, 1, 1});
        w.floats(std::array<float, 4>{9, 9, 9, 9});  // third colour, skipped
        w.floats(std::array<float, 4>{0.5f, 0.6f, 0.7f, 0.8f});
        w.u32(0xBAD);  // power, skipped
    }
    w.u32(11).u32(0).u32(22).u32(0);
    w.u32(1).u32(8).fixed_string("abc", 8).u32(static_cast<std::uint32_t>(-1));
    w.u32(1).u32(static_cast<std::uint32_t>(-4));
    w.u32(0);
    w.u32(1).floats(std::array<float, 8>{1, 2, 3, 4, 5, 6, 7, 8});
    w.u32(1).u16(0).u16(7).u16(0);
    w.u32(1).u32(1).u32(0).u32(1).u32(99).u32(99);
    w.u32(1).zeros(28).u32(0).u32(0);  // a one-node tree
    w.u32(1);                           // more
    // Record 2: no materials.
    w.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    w.u32(0);
    auto f = test::open_written(w, "w.wld");
    std::vector<land::LandFrameMesh> meshes;
    auto r = land::read_land_frame(f, meshes);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(f.position, f.size());
    ASSERT_EQ(meshes.size(), 2u);
    const auto& m = meshes[0];
    ASSERT_EQ(m.materials.size(), 2u);
    EXPECT_EQ(m.materials[0].texture_name, "abc");
    EXPECT_EQ(m.materials[1].texture_name, "");
    EXPECT_EQ(m.materials[0].colour1, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(m.materials[0].colour3, (std::array<float, 4>{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(m.materials[0].value, 11u);
    EXPECT_EQ(m.materials[1].value, 22u);
    EXPECT_EQ(m.positions, (std::vector<std::array<float, 3>>{{1, 2, 3}}));
    EXPECT_EQ(m.normals, (std::vector<std::array<float, 3>>{{4, 5, 6}}));
    EXPECT_EQ(m.texture_coordinates, (std::vector<std::array<float, 2>>{{7, 8}}));
    EXPECT_EQ(m.indices, (std::vector<std::uint16_t>{0, 7, 0}));
    EXPECT_EQ(m.attribute_ranges, (std::vector<land::AttributeRange>{{1, 0, 1}}));
    ASSERT_EQ(meshes[1].materials.size(), 1u);
    EXPECT_EQ(meshes[1].materials[0], land::default_land_frame_material());
    EXPECT_EQ(meshes[1].materials[0].colour1, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0}));
}

TEST(SubrecLandFrame, FalseVertexCountFailsBeforeAllocating) {
    SerialWriter w;
    w.u32(0).u32(0).u32(0).u32(0xFFFFFFFF);
    auto f = test::open_written(w, "w.wld");
    std::vector<land::LandFrameMesh> meshes;
    EXPECT_EQ(error_of(land::read_land_frame(f, meshes)), "w.wld: read past end (148 + 137438953440 > 148)");
    EXPECT_TRUE(meshes.empty());
}

}  // namespace subrec_frame_test
}  // namespace vanto::land
