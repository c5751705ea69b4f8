#include "land/wld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::land {
namespace wld_test {

using test::SerialWriter;
using test::error_of;

using Bytes = std::vector<std::uint8_t>;

data::SerialFile open_file(Bytes body) {
    SerialWriter w("Default", 1);
    w.bytes(body);
    auto f = data::open_serial_file(w.take(), "x", test::kNoDataKeys);
    EXPECT_TRUE(f.has_value());
    return f ? std::move(*f) : data::SerialFile{};
}

struct Vertex {
    Vec3 p;
    Vec3 n{0, 1, 0};
    Vec2 uv;
    std::uint32_t diffuse = 0xFFFFFFFFu;
};

// Position, normal, one two-float texture set: stride 32.
constexpr std::uint32_t kFvfPosNormalTex = 0x112;
// Position, normal, diffuse, one two-float texture set: stride 36.
constexpr std::uint32_t kFvfPosNormalDiffuseTex = 0x152;

Bytes vertex_bytes(std::uint32_t code, const std::vector<Vertex>& vertices) {
    auto w = SerialWriter::raw();
    for (const Vertex& v : vertices) {
        w.f32(v.p.x).f32(v.p.y).f32(v.p.z).f32(v.n.x).f32(v.n.y).f32(v.n.z);
        if (code == kFvfPosNormalDiffuseTex) w.u32(v.diffuse);
        w.f32(v.uv.x).f32(v.uv.y);
    }
    return w.take();
}

Bytes face_bytes(const std::vector<std::uint16_t>& entries) {
    auto w = SerialWriter::raw();
    for (auto e : entries) w.u16(e);
    return w.take();
}

// An old-style node body: the vertex format code stands in the version's place.
Bytes old_body(std::uint32_t code, const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& faces,
               std::size_t padding = 0) {
    auto w = SerialWriter::raw();
    w.u32(1).u32(code).u32(static_cast<std::uint32_t>(vertices.size()))
        .u32(static_cast<std::uint32_t>(faces.size() / 3));
    w.bytes(vertex_bytes(code, vertices)).bytes(face_bytes(faces)).zeros(padding);
    return w.take();
}

Bytes versioned_body(std::uint32_t version, std::uint32_t code, std::uint32_t mode, const std::vector<Vertex>& vertices,
                     const std::vector<std::uint16_t>& faces, const Bytes& after = {}) {
    auto w = SerialWriter::raw();
    w.u32(1).u32(version).u32(code).u32(static_cast<std::uint32_t>(vertices.size()))
        .u32(static_cast<std::uint32_t>(faces.size() / 3)).u32(mode);
    w.bytes(vertex_bytes(code, vertices)).bytes(face_bytes(faces)).bytes(after);
    return w.take();
}

Bytes node(const Bytes& body, Vec3 a = {0, 0, 0}, Vec3 b = {0, 0, 0}) {
    auto w = SerialWriter::raw();
    w.f32(a.x).f32(a.y).f32(a.z).f32(b.x).f32(b.y).f32(b.z).u32(static_cast<std::uint32_t>(body.size())).bytes(body);
    return w.take();
}

// A tree of one node: presence, node, two absent children.
Bytes single_tree(const Bytes& n) {
    auto w = SerialWriter::raw();
    w.u32(1).bytes(n).u32(0).u32(0);
    return w.take();
}

Bytes aabb_block(const Bytes& tree) {
    auto w = SerialWriter::raw();
    w.u32(kAabbOctreeVersion).u32(static_cast<std::uint32_t>(28 + tree.size())).zeros(24).u32(1).bytes(tree);
    return w.take();
}

const std::vector<Vertex> kTriangle{
    {{0, 1, 0}, {0, 0, 1}, {0.25f, 0.5f}},
    {{10, 2, 0}, {0, 1, 0}, {1, 0}},
    {{0, 3, 10}, {1, 0, 0}, {0, 1}},
};

Bytes triangle_octree() { return aabb_block(single_tree(node(old_body(kFvfPosNormalTex, kTriangle, {0, 1, 2})))); }

struct Item {
    std::uint32_t kind = 0x100;
    std::string texture = "ground.dds";
    Bytes octree = triangle_octree();  // empty: octree flag 0
    std::uint32_t mode = 0;            // kinds 0x104 to 0x106
};

Bytes item_body(const Item& item) {
    auto w = SerialWriter::raw();
    const auto sized_list = [&w] { w.u32(1).u32(0).u32(0).u32(3).zeros(3); };
    switch (item.kind) {
    case 0x100: w.string(item.texture); break;
    case 0x101:
        w.u32(0xEE).string(item.texture);
        sized_list();
        break;
    case 0x102:
        w.string(item.texture).u32(0xEE);
        sized_list();
        break;
    case 0x105:
        w.string(item.texture).u32(0xEE).u32(0xEE).u32(0xEE);
        sized_list();
        break;
    case 0x103:
    case 0x104:
    case 0x106:
        w.string(item.texture).u32(0xEE).u32(0xEE);
        sized_list();
        break;
    default: w.zeros(20); break;
    }
    return w.take();
}

Bytes item(std::uint32_t version, const Item& it) {
    auto w = SerialWriter::raw();
    w.string("item name");
    if (version == 0x104 || version == 0x105) w.u32(0xDD);
    const Bytes body = item_body(it);
    w.u32(it.kind).u32(static_cast<std::uint32_t>(body.size())).bytes(body);
    if (it.octree.empty()) {
        w.u32(0);
        return w.take();
    }
    w.u32(1);
    if (it.kind >= 0x104 && it.kind <= 0x106) {
        w.u32(it.mode);
        if (it.mode != 0) {
            w.u32(0).u32(5).zeros(5);
            return w.take();
        }
    }
    w.bytes(it.octree);
    return w.take();
}

// A static-mesh block with the given items per group (fewer than five groups
// leave the block ending early).
Bytes block(std::uint32_t version, const std::vector<std::vector<Item>>& groups) {
    auto w = SerialWriter::raw();
    w.u32(version).u32(0).f32(-1).f32(-2).f32(-3).f32(4).f32(5).f32(6);
    for (const auto& g : groups) {
        w.u32(static_cast<std::uint32_t>(g.size()));
        for (const auto& it : g) w.bytes(item(version, it));
    }
    return w.take();
}

std::vector<std::vector<Item>> one_item_in_each_group() {
    std::vector<std::vector<Item>> groups;
    for (int i = 0; i < 5; ++i) groups.push_back({Item{0x100, "t" + std::to_string(i)}});
    return groups;
}

void expect_vec3(Vec3 a, Vec3 b) {
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
}

// The invariants every mesh the reader returns keeps (the group cover only for
// whole blocks).
void expect_consistent(const LandMesh& m, bool whole_block = true) {
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.colours.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (auto i : m.indices) ASSERT_LT(i, m.positions.size());
    if (!whole_block) return;
    std::uint32_t next = 0;
    for (const auto& g : m.material_groups) {
        EXPECT_EQ(g.first_index, next);
        next += g.index_count;
    }
    EXPECT_EQ(next, m.indices.size());
}

TEST(FvfLayout, OffsetsAndStrides) {
    struct Case {
        std::uint32_t code;
        FvfLayout expected;
    };
    const Case cases[] = {
        {0x152, {true, 12, true, 24, true, 28, 36}},
        {0x002, {false, 12, false, 12, false, 12, 12}},
        {0x112, {true, 12, false, 24, true, 24, 32}},
        {0x004, {false, 16, false, 16, false, 16, 16}},
        {0x006, {false, 16, false, 16, false, 16, 16}},
        {0x4002, {false, 16, false, 16, false, 16, 16}},
        {0x008, {false, 20, false, 20, false, 20, 20}},
        {0x00A, {false, 24, false, 24, false, 24, 24}},
        {0x00C, {false, 28, false, 28, false, 28, 28}},
        {0x00E, {false, 32, false, 32, false, 32, 32}},
        {0x4000, {false, 12, false, 12, false, 12, 12}},
        // point size and specular shift what follows them
        {0x1F2, {true, 12, true, 28, true, 36, 44}},
        // two sets: the second of size code 3 (one float), then size codes 1 and 2
        {0x202 | (3u << 18), {false, 12, false, 12, true, 12, 24}},
        {0x302 | (1u << 16) | (2u << 18), {false, 12, false, 12, true, 12, 48}},
        // fifteen sets: sets past the eighth have no size bits and count two floats
        {0xF42 | 0xFFFF0000u, {false, 12, true, 12, true, 16, 16 + 8 * 4 + 7 * 8}},
    };
    for (const auto& c : cases) EXPECT_EQ(fvf_layout(c.code), c.expected) << std::hex << c.code;
}

TEST(WldFile, RejectsUnknownBlockVersions) {
    for (auto [version, text] : {std::pair{0x106u, "x: DxStaticMesh version 0x106"},
                                 std::pair{0x1FFu, "x: DxStaticMesh version 0x1ff"},
                                 std::pair{0xFFu, "x: DxStaticMesh version 0xff"}}) {
        auto f = open_file(block(version, {{Item{}}}));
        EXPECT_EQ(error_of(read_wld_file(f)), text);
    }
}

TEST(WldFile, ReadsATexturedItemWithItsOctree) {
    for (std::uint32_t version : {0x100u, 0x101u, 0x102u, 0x103u, 0x104u, 0x105u, 0x200u}) {
        auto f = open_file(block(version, {{Item{}}}));
        auto mesh = read_wld_file(f);
        ASSERT_TRUE(mesh) << std::hex << version << " " << mesh.error().message;
        EXPECT_EQ(f.position, f.size());
        expect_consistent(*mesh);
        expect_vec3(mesh->bounds_min, {-1, -2, -3});
        expect_vec3(mesh->bounds_max, {4, 5, 6});
        ASSERT_EQ(mesh->positions.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            expect_vec3(mesh->positions[i], kTriangle[i].p);
            expect_vec3(mesh->normals[i], kTriangle[i].n);
            EXPECT_EQ(mesh->uvs[i], kTriangle[i].uv);
            EXPECT_EQ(mesh->colours[i], (Vec4{1, 1, 1, 1}));
        }
        EXPECT_EQ(mesh->indices, (std::vector<std::uint32_t>{0, 1, 2}));
        ASSERT_EQ(mesh->material_groups.size(), 1u);
        const auto& g = mesh->material_groups[0];
        EXPECT_EQ(g.texture_name, "ground.dds");
        EXPECT_EQ(g.first_index, 0u);
        EXPECT_EQ(g.index_count, 3u);
        EXPECT_EQ(g.kind, 0);
        ASSERT_EQ(mesh->octree_nodes.size(), 1u);
        // The stored corners are both 0: the box is that of the positions.
        expect_vec3(mesh->octree_nodes[0].box_min, {0, 0, 0});
        expect_vec3(mesh->octree_nodes[0].box_max, {10, 3, 10});
    }
}

TEST(WldFile, ExtraItemWordOnlyInVersions104And105) {
    // A 0x103 block written with the 0x104 item layout misreads its items.
    Bytes with_extra = block(0x104, {{Item{}}});
    with_extra[0] = 0x03;
    auto f = open_file(with_extra);
    EXPECT_FALSE(read_wld_file(f));
}

TEST(WldFile, GroupKindsFollowTheVersionsGroupOrder) {
    struct Case {
        std::uint32_t version;
        std::vector<std::pair<int, int>> kinds;
    };
    const Case cases[] = {
        {0x100, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {0x102, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {0x103, {{0, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 0}}},
        {0x200, {{0, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 0}}},
    };
    for (const auto& c : cases) {
        auto f = open_file(block(c.version, one_item_in_each_group()));
        auto mesh = read_wld_file(f);
        ASSERT_TRUE(mesh) << mesh.error().message;
        expect_consistent(*mesh);
        ASSERT_EQ(mesh->material_groups.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            const auto& g = mesh->material_groups[i];
            EXPECT_EQ(g.texture_name, "t" + std::to_string(i));
            EXPECT_EQ(g.first_index, 3 * i);
            EXPECT_EQ((std::pair<int, int>{g.kind, g.sub_kind}), c.kinds[i]) << std::hex << c.version << " " << i;
        }
        // Every item's geometry is appended after the ones before it.
        EXPECT_EQ(mesh->positions.size(), 15u);
        EXPECT_EQ(mesh->indices[14], 14u);
    }
}

TEST(WldFile, BlockEndingAfterTheSecondGroupGivesWhatWasRead) {
    auto groups = one_item_in_each_group();
    groups.resize(2);
    auto f = open_file(block(0x100, groups));
    auto mesh = read_wld_file(f);
    ASSERT_TRUE(mesh) << mesh.error().message;
    ASSERT_EQ(mesh->material_groups.size(), 2u);
    EXPECT_EQ(mesh->material_groups[1].kind, 1);
    EXPECT_EQ(f.position, f.size());
}

TEST(WldFile, EveryKnownItemKindIsReadFieldByField) {
    for (std::uint32_t kind = 0x100; kind <= 0x106; ++kind) {
        // A second item behind the first shows the first was read to its end.
        Item first{kind, "k" + std::to_string(kind)};
        Item second{0x100, "after"};
        auto f = open_file(block(0x103, {{first, second}}));
        log::Capture cap(log::Level::debug);
        auto mesh = read_wld_file(f);
        ASSERT_TRUE(mesh) << std::hex << kind << " " << mesh.error().message;
        ASSERT_EQ(mesh->material_groups.size(), 2u) << std::hex << kind;
        EXPECT_EQ(mesh->material_groups[0].texture_name, first.texture);
        EXPECT_EQ(mesh->material_groups[1].texture_name, "after");
        EXPECT_TRUE(cap.lines().empty()) << std::hex << kind;
    }
}

TEST(WldFile, UnknownItemKindIsSkippedByItsSizeWithAWarning) {
    log::Capture cap(log::Level::debug);
    auto f = open_file(block(0x103, {{Item{0x107, "unused"}, Item{0x100, "next"}}}));
    auto mesh = read_wld_file(f);
    ASSERT_TRUE(mesh) << mesh.error().message;
    EXPECT_TRUE(cap.contains("x: DxSingleTexMesh version 0x107"));
    // Its tail is read as usual: the octree gives a group without a texture.
    ASSERT_EQ(mesh->material_groups.size(), 2u);
    EXPECT_EQ(mesh->material_groups[0].texture_name, "");
    EXPECT_EQ(mesh->material_groups[0].index_count, 3u);
    EXPECT_EQ(mesh->material_groups[1].texture_name, "next");
}

TEST(WldFile, ItemsWithoutTrianglesMakeNoGroup) {
    const Bytes empty_node = node(old_body(kFvfPosNormalTex, {}, {}));
    Item no_flag{0x100, "none"};
    no_flag.octree.clear();
    Item no_faces{0x100, "no faces", aabb_block(single_tree(empty_node))};
    Item absent_node{0x100, "absent", aabb_block(single_tree(node(Bytes{0, 0, 0, 0})))};
    Item no_tree{0x100, "no tree"};
    no_tree.octree = [] {
        auto w = SerialWriter::raw();
        w.u32(kAabbOctreeVersion).u32(28).zeros(24).u32(0);
        return w.take();
    }();
    Item skipped_mode{0x104, "mode", triangle_octree(), 1};
    auto f = open_file(block(0x100, {{no_flag, no_faces, absent_node, no_tree, skipped_mode, Item{0x100, "last"}}}));
    auto mesh = read_wld_file(f);
    ASSERT_TRUE(mesh) << mesh.error().message;
    EXPECT_EQ(f.position, f.size());
    ASSERT_EQ(mesh->material_groups.size(), 1u);
    EXPECT_EQ(mesh->material_groups[0].texture_name, "last");
    EXPECT_EQ(mesh->octree_nodes.size(), 1u);
    expect_consistent(*mesh);
}

TEST(WldFile, UnknownOctreeBlockVersionIsSkippedWithAWarning) {
    auto w = SerialWriter::raw();
    w.u32(0x101).u32(7).zeros(7);
    log::Capture cap(log::Level::debug);
    auto f = open_file(block(0x100, {{Item{0x100, "a", w.take()}, Item{0x100, "b"}}}));
    auto mesh = read_wld_file(f);
    ASSERT_TRUE(mesh) << mesh.error().message;
    EXPECT_TRUE(cap.contains("x: DxAABBOctree version 0x101"));
    ASSERT_EQ(mesh->material_groups.size(), 1u);
    EXPECT_EQ(mesh->material_groups[0].texture_name, "b");
}

std::string past_end_text(std::uint64_t pos, std::uint64_t n, std::uint64_t size) {
    return "x: read past end (" + std::to_string(pos) + " + " + std::to_string(n) + " > " + std::to_string(size) + ")";
}

TEST(WldFile, MalformedBlocksFailWithTheReadersText) {
    const std::uint64_t header = data::kSerialHeaderSize;
    struct Case {
        const char* what;
        Bytes bytes;
        std::string expected;
    };
    std::vector<Case> cases;

    Bytes truncated = block(0x100, {{Item{}}});
    truncated.resize(truncated.size() - 2);
    cases.push_back({"truncated", truncated,
                     past_end_text(header + truncated.size() - 2, 4, header + truncated.size())});

    auto long_name = SerialWriter::raw();
    long_name.u32(0x100).u32(0).zeros(24).u32(1).u32(0x100001);
    cases.push_back({"item name", long_name.take(), "x: string length 1048577 at 168"});

    // A node declaring a body longer than the data: the two child flags, the
    // 16-byte body and the size field stand at the end.
    Bytes past_end = block(0x100, {{Item{0x100, "t", aabb_block(single_tree(node(old_body(0x112, {}, {}))))}}});
    const std::size_t size_field = past_end.size() - 8 - 16 - 4;
    past_end[size_field] = 0xFF;
    cases.push_back({"node body", past_end, past_end_text(header + size_field + 4, 255, header + past_end.size())});

    // Vertices promised beyond the data.
    Bytes short_vertices = block(0x100, {{Item{0x100, "t", aabb_block(single_tree(node(old_body(0x112, kTriangle, {0, 1, 2}))))}}});
    const std::size_t vertex_count_field = short_vertices.size() - 8 - 6 - 3 * 32 - 8;
    short_vertices[vertex_count_field] = 200;
    cases.push_back({"vertex count", short_vertices,
                     past_end_text(header + vertex_count_field + 8, 200 * 32, header + short_vertices.size())});

    // Sixty-five nested first children.
    auto deep = SerialWriter::raw();
    for (int i = 0; i < 65; ++i) deep.u32(1).bytes(node(Bytes{0, 0, 0, 0}));
    cases.push_back({"deep", block(0x100, {{Item{0x100, "t", aabb_block(deep.take())}}}), "octree too deep"});

    for (const auto& c : cases) {
        auto f = open_file(c.bytes);
        EXPECT_EQ(error_of(read_wld_file(f)), c.expected) << c.what;
    }
}

TEST(OctreeNode, ResumesAfterTheDeclaredBodySize) {
    auto w = SerialWriter::raw();
    w.bytes(node(old_body(kFvfPosNormalTex, kTriangle, {0, 1, 2}, 13))).u32(0xC0FFEE);
    auto f = open_file(w.take());
    LandMesh mesh;
    ASSERT_TRUE(read_octree_node(f, mesh));
    EXPECT_EQ(f.read_u32().value_or(0), 0xC0FFEEu);
    EXPECT_EQ(mesh.indices.size(), 3u);
}

TEST(OctreeNode, OutOfRangeFaceEntriesPointAtTheNodesFirstVertex) {
    std::vector<Vertex> five(5);
    for (int i = 0; i < 5; ++i) five[static_cast<std::size_t>(i)].p = {float(i), 0, 0};
    LandMesh mesh;
    mesh.positions.resize(2);  // geometry of an earlier node
    mesh.normals.resize(2);
    mesh.colours.resize(2);
    mesh.uvs.resize(2);
    auto f = open_file(node(old_body(kFvfPosNormalTex, five, {4, 7, 1, 5, 0, 65535})));
    ASSERT_TRUE(read_octree_node(f, mesh));
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{6, 2, 3, 2, 2, 2}));
    ASSERT_EQ(mesh.octree_nodes.size(), 1u);
    EXPECT_EQ(mesh.octree_nodes[0].first_index, 0u);
    EXPECT_EQ(mesh.octree_nodes[0].index_count, 6u);
}

TEST(OctreeNode, VersionedNodesByVersionAndMode) {
    const std::vector<Vertex> tri{
        {{0, 0, 0}, {0, 0, 1}, {0.5f, 0.25f}, 0x80FF4020u},
        {{1, 0, 0}, {0, 0, 1}, {1, 0}, 0xFF000000u},
        {{0, 0, 1}, {0, 0, 1}, {0, 1}, 0x00FFFFFFu},
    };
    // Per vertex u16 c0..c3 and 8 unread bytes; channels above 255 are held at 255.
    auto colours = SerialWriter::raw();
    colours.u16(300).u16(51).u16(102).u16(153).zeros(8);
    colours.u16(0).u16(255).u16(0).u16(0).zeros(8);
    colours.u16(255).u16(0).u16(0).u16(1000).zeros(8);
    const Bytes colour_block = colours.take();
    const Vec4 white{1, 1, 1, 1};
    const Vec4 from_block0{51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1};
    const Vec4 from_diffuse0{1, 64 / 255.0f, 32 / 255.0f, 128 / 255.0f};
    const Vec3 up{0, 1, 0}, stored{0, 0, 1};

    struct Case {
        const char* what;
        std::uint32_t version;
        std::uint32_t mode;
        Bytes after;
        Vec3 normal;
        Vec4 colour;
    };
    const Case cases[] = {
        {"0x10000 mode 1 ignores colours", 0x10000, 1, colour_block, up, white},
        {"0x10000 mode 0 reads the colour block", 0x10000, 0, colour_block, up, from_block0},
        {"0x10000 mode 2 reads normals", 0x10000, 2, colour_block, stored, white},
        {"0x10001 full layout", 0x10001, 1, colour_block, stored, from_diffuse0},
        {"0x10001 mode 0 colour block", 0x10001, 0, colour_block, stored, from_block0},
        {"short colour block keeps colours", 0x10001, 0, Bytes(47, 0), stored, from_diffuse0},
    };
    for (const auto& c : cases) {
        // Bytes after the node are not the node's: a colour block never reaches into them.
        Bytes bytes = node(versioned_body(c.version, kFvfPosNormalDiffuseTex, c.mode, tri, {0, 1, 2}, c.after));
        bytes.insert(bytes.end(), 64, 0x7F);
        auto f = open_file(bytes);
        LandMesh mesh;
        ASSERT_TRUE(read_octree_node(f, mesh)) << c.what;
        EXPECT_EQ(f.position, f.size() - 64) << c.what;
        ASSERT_EQ(mesh.positions.size(), 3u) << c.what;
        expect_consistent(mesh, false);
        EXPECT_EQ(mesh.normals[0], c.normal) << c.what;
        EXPECT_EQ(mesh.uvs[0], (Vec2{0.5f, 0.25f})) << c.what;
        EXPECT_FLOAT_EQ(mesh.colours[0].x, c.colour.x) << c.what;
        EXPECT_FLOAT_EQ(mesh.colours[0].y, c.colour.y) << c.what;
        EXPECT_FLOAT_EQ(mesh.colours[0].z, c.colour.z) << c.what;
        EXPECT_FLOAT_EQ(mesh.colours[0].w, c.colour.w) << c.what;
        if (c.mode == 0 && c.after.size() == colour_block.size()) {
            EXPECT_EQ(mesh.colours[1], (Vec4{1, 0, 0, 0})) << c.what;
            EXPECT_EQ(mesh.colours[2], (Vec4{0, 0, 1, 1})) << c.what;
        }
    }

    // Mode 2 on a format without normals or texture sets reads them at 12 and 24.
    auto raw = SerialWriter::raw();
    raw.u32(1).u32(0x10000).u32(0x00E).u32(1).u32(0).u32(2);  // stride 32, position only
    raw.f32(1).f32(2).f32(3).f32(0.5f).f32(0.25f).f32(-1).f32(7).f32(8);
    auto f = open_file(node(raw.take()));
    LandMesh mesh;
    ASSERT_TRUE(read_octree_node(f, mesh));
    ASSERT_EQ(mesh.positions.size(), 1u);
    EXPECT_EQ(mesh.normals[0], (Vec3{0.5f, 0.25f, -1}));
    EXPECT_EQ(mesh.uvs[0], (Vec2{7, 8}));
    EXPECT_TRUE(mesh.octree_nodes.empty());  // no triangles, no node record
}

TEST(OctreeNode, UnknownVersionAppendsNothingWithAWarning) {
    log::Capture cap(log::Level::debug);
    auto f = open_file(node(versioned_body(0x10002, kFvfPosNormalTex, 0, kTriangle, {0, 1, 2})));
    LandMesh mesh;
    ASSERT_TRUE(read_octree_node(f, mesh));
    EXPECT_EQ(f.position, f.size());
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_TRUE(mesh.octree_nodes.empty());
    EXPECT_TRUE(cap.contains("x: OBJOCTree version 0x10002"));
}

TEST(OctreeNode, BoxCoversCornersAndPositionsSkippingNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Vertex> tri = kTriangle;
    tri[1].p = {nan, -5, 2};
    auto f = open_file(node(old_body(kFvfPosNormalTex, tri, {0, 1, 2}), {20, nan, -1}, {-3, 4, 1}));
    LandMesh mesh;
    ASSERT_TRUE(read_octree_node(f, mesh));
    ASSERT_EQ(mesh.octree_nodes.size(), 1u);
    expect_vec3(mesh.octree_nodes[0].box_min, {-3, -5, -1});
    expect_vec3(mesh.octree_nodes[0].box_max, {20, 4, 10});
}

TEST(AppendOctreeGeometry, RefusesBuffersTooShortForTheCounts) {
    const FvfLayout layout = fvf_layout(kFvfPosNormalTex);
    const Bytes vertices = vertex_bytes(kFvfPosNormalTex, kTriangle);
    const Bytes faces = face_bytes({0, 1, 2});
    struct Case {
        const char* what;
        std::size_t vertex_bytes;
        std::uint32_t vertex_count;
        FvfLayout layout;
        std::uint32_t face_count;
        const char* warning;
    };
    FvfLayout narrow = layout;
    narrow.stride = 8;
    const Case cases[] = {
        {"vertices", vertices.size() - 1, 3, layout, 1, "octree vertex buffer too small (stride 32, 3 vertices, 1 faces)"},
        {"faces", vertices.size(), 3, layout, 2, "octree vertex buffer too small (stride 32, 3 vertices, 2 faces)"},
        {"stride", vertices.size(), 3, narrow, 1, "octree vertex buffer too small (stride 8, 3 vertices, 1 faces)"},
        {"faces without vertices", 0, 0, layout, 1, "octree vertex buffer too small (stride 32, 0 vertices, 1 faces)"},
    };
    for (const auto& c : cases) {
        log::Capture cap(log::Level::debug);
        LandMesh mesh;
        const auto added = append_octree_geometry(mesh, std::span(vertices).first(c.vertex_bytes), c.vertex_count,
                                                  c.layout, faces, c.face_count);
        EXPECT_EQ(added, 0u) << c.what;
        EXPECT_TRUE(mesh.positions.empty() && mesh.indices.empty()) << c.what;
        EXPECT_TRUE(cap.contains(c.warning)) << c.what;
    }
}

LandMesh triangles(const std::vector<Vec3>& points) {
    LandMesh m;
    for (std::size_t i = 0; i < points.size(); ++i) {
        m.positions.push_back(points[i]);
        m.indices.push_back(static_cast<std::uint32_t>(i));
    }
    return m;
}

TEST(LandMeshHeight, HighestCoveringTriangleEdgesIncluded) {
    // Ground at y 0 and a bridge at y 5 over the same square's lower triangle,
    // plus a degenerate sliver at y 100.
    const LandMesh m = triangles({{0, 0, 0}, {10, 0, 0}, {0, 0, 10},
                                  {0, 5, 0}, {10, 5, 0}, {0, 5, 10},
                                  {10, 0, 0}, {10, 0, 10}, {0, 0, 10},
                                  {0, 100, 0}, {5, 100, 5}, {10, 100, 10}});
    struct Case {
        float x, z;
        std::optional<float> h;
    };
    const Case cases[] = {
        {2, 2, 5},             // under the bridge: the higher surface
        {8, 8, 0},             // only the ground
        {5, 5, 5},             // on the shared edge
        {0, 0, 5},             // a corner
        {10, 10, 0},           // the far corner
        {-0.5f, 2, std::nullopt},
        {11, 5, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(land_mesh_height(m, c.x, c.z), c.h) << c.x << "," << c.z;

    // A sloped triangle interpolates its heights.
    const LandMesh slope = triangles({{0, 0, 0}, {10, 10, 0}, {0, 20, 10}});
    ASSERT_TRUE(land_mesh_height(slope, 5, 0));
    EXPECT_FLOAT_EQ(*land_mesh_height(slope, 5, 0), 5);
    EXPECT_FLOAT_EQ(*land_mesh_height(slope, 0, 5), 10);
    EXPECT_EQ(land_mesh_height(LandMesh{}, 0, 0), std::nullopt);
}

// The block read through the data layer's world-file node reader.
TEST(WldNode, WorldFileNodeCarriesTheStaticMesh) {
    const Bytes mesh_block = block(0x103, one_item_in_each_group());
    for (std::uint32_t version : {0x101u, 0x102u, 0x104u}) {
        auto w = SerialWriter::raw();
        w.u32(version).u32(0);
        if (version == 0x101) {
            w.u32(1).bytes(mesh_block).u32(0);
        } else {
            w.u32(0).u32(1).bytes(mesh_block);
        }
        w.u32(0xABCD);
        auto f = open_file(w.take());
        WldNode node;
        auto r = land::read_wld_node(f, node);
        ASSERT_TRUE(r) << r.error().message;
        EXPECT_EQ(f.read_u32().value_or(0), 0xABCDu);
        ASSERT_TRUE(node.static_mesh);
        expect_consistent(*node.static_mesh);
        EXPECT_EQ(node.static_mesh->material_groups.size(), 5u);
        EXPECT_EQ(node.static_mesh->octree_nodes.size(), 5u);
    }

    auto bad = SerialWriter::raw();
    bad.u32(0x102).u32(0).u32(0).u32(1).bytes(block(0x106, {}));
    auto f = open_file(bad.take());
    WldNode node;
    EXPECT_EQ(error_of(land::read_wld_node(f, node)), "x: DxStaticMesh version 0x106");
    EXPECT_FALSE(node.static_mesh);
}

TEST(StaticOctree, NodesOfATreeAppendInPreOrder) {
    // root(first: a(first: b), second: c); each node one triangle at its own x.
    const auto tri_at = [](float x) {
        std::vector<Vertex> tri(3);
        tri[0].p = {x, 0, 0};
        tri[1].p = {x + 1, 0, 0};
        tri[2].p = {x, 0, 1};
        return node(old_body(kFvfPosNormalTex, tri, {0, 1, 2}));
    };
    auto tree = SerialWriter::raw();
    tree.u32(1).bytes(tri_at(0));
    tree.u32(1).bytes(tri_at(10));
    tree.u32(1).bytes(tri_at(20)).u32(0).u32(0);
    tree.u32(0);
    tree.u32(1).bytes(tri_at(30)).u32(0).u32(0);
    auto f = open_file(aabb_block(tree.take()));
    LandMesh mesh;
    ASSERT_TRUE(read_static_octree(f, mesh));
    EXPECT_EQ(f.position, f.size());
    ASSERT_EQ(mesh.octree_nodes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.octree_nodes[i].first_index, 3 * i);
        EXPECT_FLOAT_EQ(mesh.octree_nodes[i].box_max.x, 10.0f * static_cast<float>(i) + 1);
    }
}

}  // namespace wld_test
}  // namespace vanto::land
