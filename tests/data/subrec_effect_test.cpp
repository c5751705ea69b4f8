#include "data/subrec_effect.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/effect_group.hpp"
#include "support/result.hpp"
#include "support/scramble_helpers.hpp"
#include "support/serial_writer.hpp"
#include "support/env_guard.hpp"

namespace vanto::data {
namespace subrec_effect_test {

using test::SerialWriter;
using test::error_of;


// A node record up to (not including) its sibling flag. `properties` bytes are
// written whatever the size field says; the name is in the counted form unless
// `fixed_name` is set.
void node_head(SerialWriter& w, std::uint32_t version, std::uint32_t size, std::size_t properties,
               std::string_view name = "", bool fixed_name = false, std::int32_t length = -2) {
    w.u32(version).u32(size);
    for (std::size_t i = 0; i < properties; ++i) w.u8(static_cast<std::uint8_t>(i));
    w.u16(0xEEEE).u16(fixed_name ? kEffectFixedNameForm : 1).f32(1.5f).f32(2.5f);
    if (fixed_name) {
        w.fixed_string(name, 256).zeros(2);
    } else {
        const std::int32_t n = length == -2 ? static_cast<std::int32_t>(name.size()) : length;
        w.u32(static_cast<std::uint32_t>(n)).bytes(std::span(reinterpret_cast<const std::uint8_t*>(name.data()),
                                                             n > 0 ? name.size() : 0));
    }
    w.u32(1);  // resource flag
}

// A node with no siblings and no children.
void leaf(SerialWriter& w, std::uint32_t version, std::string_view name = "") {
    node_head(w, version, 4, 4, name);
    w.u32(0).u32(0);
}

TEST(SubrecEffectNode, PropertyLengthsAndNames) {
    struct Case {
        std::string label;
        std::uint32_t type, version, size;
        std::size_t properties;
    };
    const Case cases[] = {
        {"fixed length wins over size", 2, 0x107, 1000, 1128},
        {"other version takes its size", 2, 0x108, 1000, 1000},
        {"type 20", 20, 0x101, 0, 364},
        {"unknown type", 99, 0x101, 7, 7},
    };
    for (const auto& c : cases) {
        SerialWriter w;
        node_head(w, c.version, c.size, c.properties, "  fire.dds\t");
        w.u32(0).u32(0);
        auto f = test::open_written(w);
        std::vector<EffectNode> siblings;
        auto node = read_effect_node(f, c.type, siblings, 0);
        ASSERT_TRUE(node) << c.label << ": " << node.error().message;
        EXPECT_EQ(f.position, f.size()) << c.label;
        EXPECT_EQ(node->properties.size(), c.properties) << c.label;
        EXPECT_EQ(node->effect_type, c.type);
        EXPECT_EQ(node->version, c.version);
        ASSERT_TRUE(node->resource) << c.label;
        EXPECT_EQ(node->resource->resource_name, "fire.dds");
        EXPECT_EQ(node->resource->resource_value1, 1.5f);
        EXPECT_EQ(node->resource->resource_value2, 2.5f);
        EXPECT_TRUE(node->resource->resource_flag);
        EXPECT_TRUE(siblings.empty());
    }
    {
        SerialWriter w;  // a 256-byte name of spaces: no resource
        node_head(w, 0x100, 0, 0, std::string(256, ' '), true);
        w.u32(0).u32(0);
        auto f = test::open_written(w);
        std::vector<EffectNode> siblings;
        auto node = read_effect_node(f, 1, siblings, 0);
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->resource);
        EXPECT_EQ(f.position, f.size());
    }
    {
        SerialWriter w;  // name length -1: no name bytes, straight on to the flag
        node_head(w, 0x100, 0, 0, "", false, -1);
        w.u32(0).u32(0);
        auto f = test::open_written(w);
        std::vector<EffectNode> siblings;
        auto node = read_effect_node(f, 1, siblings, 0);
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->resource);
        EXPECT_EQ(f.position, f.size());
    }
}

TEST(SubrecEffectNode, SiblingsAndChildrenInStoredOrder) {
    // a (siblings b, c; children d with sibling e; b has child f)
    SerialWriter w;
    node_head(w, 0x100, 4, 4, "a");
    w.u32(1).u32(11);
    node_head(w, 0x100, 4, 4, "b");
    w.u32(1).u32(12);
    leaf(w, 0x100, "c");
    w.u32(1).u32(13);  // b's child
    leaf(w, 0x100, "f");
    w.u32(1).u32(14);  // a's child
    node_head(w, 0x100, 4, 4, "d");
    w.u32(1).u32(15);
    leaf(w, 0x100, "e");
    w.u32(0);
    auto f = test::open_written(w);
    std::vector<EffectNode> siblings;
    auto a = read_effect_node(f, 10, siblings, 0);
    ASSERT_TRUE(a) << a.error().message;
    EXPECT_EQ(f.position, f.size());
    auto name = [](const EffectNode& n) { return n.resource ? n.resource->resource_name : std::string("?"); };
    EXPECT_EQ(name(*a), "a");
    ASSERT_EQ(siblings.size(), 2u);
    EXPECT_EQ(name(siblings[0]), "b");
    EXPECT_EQ(siblings[0].effect_type, 11u);
    EXPECT_EQ(name(siblings[1]), "c");
    ASSERT_EQ(siblings[0].children.size(), 1u);
    EXPECT_EQ(name(siblings[0].children[0]), "f");
    ASSERT_EQ(a->children.size(), 2u);
    EXPECT_EQ(name(a->children[0]), "d");
    EXPECT_EQ(a->children[0].effect_type, 14u);
    EXPECT_EQ(name(a->children[1]), "e");
    EXPECT_TRUE(a->children[0].children.empty());
}

// `count` nodes, each the next one's sibling (or, alternately, its child).
SerialWriter effect_chain(std::uint32_t count, bool mixed) {
    SerialWriter w;
    std::vector<bool> through_child;
    for (std::uint32_t i = 0; i < count; ++i) {
        node_head(w, 0x100, 0, 0);
        const bool more = i + 1 < count;
        const bool child = mixed && i % 2 == 1;
        if (more && !child) {
            w.u32(1).u32(5);
            through_child.push_back(false);
            continue;
        }
        w.u32(0);  // no sibling
        if (more) {
            w.u32(1).u32(5);
            through_child.push_back(true);
            continue;
        }
        w.u32(0);
    }
    // Unwinding: every node entered as a sibling still owes its child flag.
    for (auto it = through_child.rbegin(); it != through_child.rend(); ++it) {
        if (!*it) w.u32(0);
    }
    return w;
}

TEST(SubrecEffectNode, DepthLimit) {
    for (bool mixed : {false, true}) {
        SerialWriter ok = effect_chain(kMaxEffectTreeDepth + 1, mixed);
        auto f = test::open_written(ok);
        std::vector<EffectNode> siblings;
        auto r = read_effect_node(f, 5, siblings, 0);
        ASSERT_TRUE(r) << mixed << ": " << r.error().message;
        EXPECT_EQ(f.position, f.size()) << mixed;
        if (!mixed) {
            EXPECT_EQ(siblings.size(), kMaxEffectTreeDepth);
        }

        SerialWriter deep = effect_chain(kMaxEffectTreeDepth + 2, mixed);
        auto g = test::open_written(deep);
        std::vector<EffectNode> none;
        EXPECT_EQ(error_of(read_effect_node(g, 5, none, 0)), "effect tree too deep") << mixed;
    }
}

TEST(SubrecEffectNode, DebugTraceLine) {
    SerialWriter w;
    w.zeros(200 - kSerialHeaderSize);
    node_head(w, 0x102, 536, 536);
    w.u32(0).u32(0);
    auto f = test::open_written(w);
    f.position = 200;
    test::ScopedEnv debug_switch("EGPDBG", "");
    testing::internal::CaptureStderr();
    std::vector<EffectNode> siblings;
    auto node = read_effect_node(f, 5, siblings, 3);
    const std::string out = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(node);
    EXPECT_EQ(out, "      type 0x5 ver 0x102 size 536 at 200\n");
}

std::vector<std::uint8_t> group_file(std::uint32_t version, int vectors, bool tree) {
    SerialWriter w("EFF_PROPGROUP", 1);
    w.u32(version).u32(0x77);
    for (int i = 0; i < vectors; ++i) {
        const float v = static_cast<float>(i + 1);
        w.floats(std::array<float, 3>{v, v, v});
    }
    w.u32(tree ? 1 : 0);
    if (tree) {
        w.u32(7);
        node_head(w, 0x100, 0, 0, "root");
        w.u32(1).u32(8);
        leaf(w, 0x100, "next");
        w.u32(0);
    }
    return w.take();
}

TEST(SubrecEffectGroup, VersionsVectorsAndTree) {
    using V = SerialVec3;
    {
        auto g = read_effect_group_file(group_file(0x101, 2, false), "a.egp", DataKeys{});
        ASSERT_TRUE(g) << g.error().message;
        EXPECT_EQ(g->name, "a.egp");
        EXPECT_EQ(g->leading_value, 0x77u);
        EXPECT_EQ(g->third_vector, (V{1, 1, 1}));
        EXPECT_EQ(g->second_vector, (V{2, 2, 2}));
        EXPECT_EQ(g->first_vector, (V{0, 0, 0}));
        EXPECT_TRUE(g->nodes.empty());
    }
    {
        auto g = read_effect_group_file(group_file(0x105, 3, false), "b.egp", DataKeys{});
        ASSERT_TRUE(g);
        EXPECT_EQ(g->first_vector, (V{3, 3, 3}));
        EXPECT_EQ(g->third_vector, (V{1, 1, 1}));
    }
    {
        auto g = read_effect_group_file(group_file(0x106, 3, true), "c.egp", DataKeys{});
        ASSERT_TRUE(g) << g.error().message;
        EXPECT_EQ(g->first_vector, (V{1, 1, 1}));
        EXPECT_EQ(g->third_vector, (V{3, 3, 3}));
        ASSERT_EQ(g->nodes.size(), 2u);
        EXPECT_EQ(g->nodes[0].resource->resource_name, "root");
        EXPECT_EQ(g->nodes[0].effect_type, 7u);
        EXPECT_EQ(g->nodes[1].resource->resource_name, "next");
        EXPECT_EQ(g->nodes[1].effect_type, 8u);
    }
    const std::pair<std::uint32_t, const char*> bad[] = {
        {0x107, "x: EFF_PROPGROUP version 0x107"},
        {0xFF, "x: EFF_PROPGROUP version 0xff"},
        {0x1FF, "x: EFF_PROPGROUP version 0x1ff"},
    };
    for (auto [version, message] : bad) {
        EXPECT_EQ(error_of(read_effect_group_file(group_file(version, 3, false), "x", DataKeys{})), message);
    }
}

TEST(SubrecEffectGroup, LaterVersionsAreUnscrambledAfterTheVersion) {
    const DataKeys tables = test::with_encode_tables({EncodeType::Egp});
    auto bytes = group_file(0x200, 3, true);
    test::scramble_from(bytes, kSerialHeaderSize + 4, EncodeType::Egp);
    auto g = read_effect_group_file(std::move(bytes), "s.egp", tables);
    ASSERT_TRUE(g) << g.error().message;
    EXPECT_EQ(g->version, 0x200u);
    EXPECT_EQ(g->leading_value, 0x77u);
    EXPECT_EQ(g->first_vector, (SerialVec3{1, 1, 1}));
    ASSERT_EQ(g->nodes.size(), 2u);
    EXPECT_EQ(g->nodes[1].resource->resource_name, "next");

    // Without the table the group is refused with a clear message.
    const DataKeys none;
    EXPECT_EQ(error_of(read_effect_group_file(group_file(0x200, 3, false), "s.egp", none)),
              "s.egp: encode type Egp table is not configured (vanto_keys.ini)");
}

}  // namespace subrec_effect_test
}  // namespace vanto::data
