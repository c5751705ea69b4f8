#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "render/gpu_skinning.hpp"
#include "sample/sample_x.hpp"
#include "skin/mesh.hpp"
#include "support/gpu_device.hpp"
#include "support/result.hpp"

namespace vanto::skin {
namespace mesh_test {

using math::Vec3;
using test::error_of;

struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        log::set_sink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() { log::set_sink({}); }
};

// A mesh of `n` vertices along x, every vertex its own source vertex, with
// valid up normals and one material.
XMeshContainer line_mesh(std::size_t n) {
    XMeshContainer m;
    for (std::size_t i = 0; i < n; ++i) {
        m.source_indices.push_back(static_cast<std::uint32_t>(i));
        m.positions.push_back({static_cast<float>(i), 0, 0});
        m.normals.push_back({0, 1, 0});
        m.uvs.push_back({0, 0});
    }
    return m;
}

MeshSet build_one(const XMeshContainer& mesh, std::string node_name = "") {
    XFrameNode node;
    node.name = std::move(node_name);
    node.meshes.push_back(mesh);
    return build_mesh_set("set", {&node, 1});
}

TEST(MeshBuild, NormalsKeptBitForBitOrRepaired) {
    XMeshContainer m = line_mesh(4);
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5, 5}};
    m.triangles = {{0, 2, 1}};
    m.triangle_materials = {0};
    // Valid, even though it disagrees with the face and is not unit length.
    m.normals = {{0.3f, 0.1f, 0.7f}, {0, 0, 0.5f}, {0, -1, 0}, {0, 0, 0}};
    const MeshSet all_good = build_one([&] {
        XMeshContainer g = m;
        g.normals[3] = {1, 0, 0};
        return g;
    }());
    using Bits = std::array<std::uint32_t, 3>;
    EXPECT_EQ(std::bit_cast<Bits>(all_good.containers[0].vertices[0].normal), std::bit_cast<Bits>(Vec3{0.3f, 0.1f, 0.7f}));

    // One bad normal: only it is replaced; vertex 3 stands in no face.
    m.normals[0] = {std::nanf(""), 0, 0};
    const MeshSet set = build_one(m);
    const auto& v = set.containers[0].vertices;
    EXPECT_EQ(v[0].normal, (Vec3{0, 1, 0}));  // (p2 - p0) x (p1 - p0) of the face, normalised
    EXPECT_EQ(v[1].normal, (Vec3{0, 0, 0.5f}));
    EXPECT_EQ(v[2].normal, (Vec3{0, -1, 0}));
    EXPECT_EQ(v[3].normal, (Vec3{0, 1, 0}));
}

TEST(MeshBuild, InfluencesKeepFourLargestAndRepairUnweighted) {
    XMeshContainer m = line_mesh(3);
    // Vertex 0: six bones; vertex 1: two bones of weight 0; vertex 2: one bone.
    const float w[6] = {1, 2, 6, 5, 4, 3};
    for (int b = 0; b < 6; ++b) {
        XSkinWeights rec;
        rec.bone_name = "b" + std::to_string(b);
        rec.vertex_indices = {0};
        rec.weights = {w[b]};
        if (b < 2) {
            rec.vertex_indices.push_back(1);
            rec.weights.push_back(0);
        }
        m.skin_weights.push_back(rec);
    }
    m.skin_weights[5].vertex_indices.push_back(2);
    m.skin_weights[5].weights.push_back(8);
    m.positions[2] = {10, 0, 0};  // vertex 0 is nearer to vertex 1
    const MeshSet set = build_one(m);
    const MeshContainer& c = set.containers.at(0);
    EXPECT_TRUE(c.skinned);
    EXPECT_EQ(c.bone_names.size(), 6u);
    const SkinVertex& v0 = c.vertices[0];
    EXPECT_EQ(v0.bones, (std::array<std::uint16_t, 4>{2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(v0.weights[0], 6.0f / 18);
    EXPECT_FLOAT_EQ(v0.weights[3], 3.0f / 18);
    EXPECT_NEAR(v0.weights[0] + v0.weights[1] + v0.weights[2] + v0.weights[3], 1.0f, 1e-6f);
    // Vertex 1 takes vertex 0's influences, not vertex 2's.
    EXPECT_EQ(c.vertices[1].weights, v0.weights);
    EXPECT_EQ(c.vertices[1].bones, v0.bones);
    EXPECT_EQ(c.vertices[2].weights, (std::array<float, 4>{1, 0, 0, 0}));
}

TEST(MeshBuild, WeightsBeyondTheSourceVerticesAddNothing) {
    XMeshContainer m = line_mesh(500);
    XSkinWeights rec;
    rec.bone_name = "b";
    rec.vertex_indices = {1000, 3};
    rec.weights = {1};  // the second weight is missing: it counts as 0
    m.skin_weights.push_back(rec);
    XSkinWeights other;
    other.bone_name = "c";
    other.vertex_indices = {4};
    other.weights = {0.5f};
    m.skin_weights.push_back(other);
    const MeshSet set = build_one(m);
    const auto& v = set.containers.at(0).vertices;
    EXPECT_EQ(v[4].weights, (std::array<float, 4>{1, 0, 0, 0}));
    EXPECT_EQ(v[4].bones[0], 1);
    // Vertex 3's only weight is 0: it is repaired from its nearest weighted neighbour, vertex 4.
    EXPECT_EQ(v[3].bones[0], 1);
    EXPECT_EQ(v[3].weights[0], 1.0f);
}

TEST(MeshBuild, HugeSourceVertexNumbersSizeNothing) {
    // A list per source vertex up to the largest number would be 4e9 lists.
    XMeshContainer m = line_mesh(2);
    m.source_indices = {4'000'000'000u, 7};
    XSkinWeights rec;
    rec.bone_name = "b";
    rec.vertex_indices = {4'000'000'000u, 3'999'999'999u};
    rec.weights = {1, 1};
    m.skin_weights.push_back(rec);
    const MeshSet set = build_one(m);
    const auto& v = set.containers.at(0).vertices;
    EXPECT_EQ(v[0].weights, (std::array<float, 4>{1, 0, 0, 0}));
    EXPECT_EQ(v[1].weights, v[0].weights);  // repaired from its neighbour
}

TEST(MeshBuild, InfluenceOnABoneNumberTheVertexCannotHoldIsDropped) {
    LogLines log_lines;
    XMeshContainer m = line_mesh(2);
    m.skin_weights.resize(65537);
    for (auto& r : m.skin_weights) r.bone_name = "x";
    m.skin_weights[1].vertex_indices = {1};
    m.skin_weights[1].weights = {1};
    m.skin_weights[65536].vertex_indices = {0};
    m.skin_weights[65536].weights = {1};
    const MeshSet set = build_one(m, "Arm");
    const auto& v = set.containers.at(0).vertices;
    // Bone 65536 would wrap to bone 0; the vertex falls back to its neighbour.
    EXPECT_EQ(v[0].bones[0], 1);
    EXPECT_EQ(v[0].weights[0], 1.0f);
    ASSERT_EQ(log_lines.lines.size(), 1u);
    EXPECT_NE(log_lines.lines[0].find("skin mesh Arm: influence on bone 65536 of 65537 dropped"), std::string::npos);
}

TEST(MeshBuild, SubsetsByMaterial) {
    struct Case {
        std::size_t faces;
        std::vector<std::uint32_t> materials_of_faces;
        std::size_t materials;
        std::vector<ContainerSubset> want;
    };
    const Case cases[] = {
        {10, {0, 0, 0, 0, 0, 0, 0, 0}, 1, {{0, 0, 24}}},           // 8 indices for 10 faces draw 8
        {3, {2, 0, 2}, 3, {{0, 0, 3}, {2, 3, 6}}},                 // material 1 has no face
        {2, {7, 1}, 2, {{0, 0, 3}, {1, 3, 3}}},                    // index 7 of two draws material 0
        {2, {0, 0}, 0, {{0, 0, 6}}},                               // no materials: the default one
    };
    for (const Case& k : cases) {
        XMeshContainer m = line_mesh(3);
        m.triangles.assign(k.faces, {0, 1, 2});
        m.triangle_materials = k.materials_of_faces;
        m.materials.resize(k.materials);
        const MeshSet set = build_one(m);
        const MeshContainer& c = set.containers.at(0);
        EXPECT_EQ(c.subsets, k.want) << k.faces << " faces";
        EXPECT_EQ(c.indices->size(), k.want.back().first_index + k.want.back().index_count);
        EXPECT_EQ(c.materials.size(), std::max<std::size_t>(k.materials, 1));
    }
    XMeshContainer m = line_mesh(3);
    m.triangles = {{0, 1, 2}};
    m.triangle_materials = {0};
    const MeshContainer c = build_one(m).containers.at(0);
    EXPECT_EQ(c.materials[0].face_colour, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(c.materials[0].power, 14.0f);
    EXPECT_FALSE(c.materials[0].texture.has_value());
}

TEST(MeshBuild, NamesFrameNamesAndMatrices) {
    XFrameNode top;  // unnamed
    top.meshes.push_back(line_mesh(1));
    XFrameNode body;
    body.name = "Body";
    body.meshes.push_back(line_mesh(1));
    XFrameNode root;
    root.name = "Root";
    root.transform.m[3][0] = 1;
    XFrameNode mid;  // unnamed, under Root
    mid.transform.m[3][1] = 2;
    XFrameNode leaf;  // unnamed, under mid
    leaf.transform.m[3][2] = 3;
    leaf.meshes.push_back(line_mesh(1));
    XMeshContainer named = line_mesh(1);
    named.name = "Blade";
    leaf.meshes.push_back(named);
    mid.children.push_back(leaf);
    root.children.push_back(mid);
    const XFrameNode nodes[] = {top, body, root};
    const MeshSet set = build_mesh_set("s", nodes);
    ASSERT_EQ(set.containers.size(), 4u);
    EXPECT_EQ(set.containers[0].name, "[Mesh]");
    EXPECT_EQ(set.containers[0].frame_name, "");
    EXPECT_EQ(set.containers[1].name, "Body");
    EXPECT_EQ(set.containers[2].name, "Root[Mesh]");
    EXPECT_EQ(set.containers[3].name, "Blade");
    EXPECT_EQ(set.containers[2].frame_name, "Root");
    EXPECT_EQ(set.containers[2].mesh_matrix, leaf.transform);
    EXPECT_EQ(set.containers[2].parent_matrix, mid.transform);
    EXPECT_FALSE(set.containers[2].skinned);
}

TEST(MeshBuild, ShortNormalOrUvListsAreRefused) {
    LogLines log_lines;
    XMeshContainer m = line_mesh(3);
    m.name = "Cape";
    m.uvs.pop_back();
    const MeshSet set = build_one(m);
    EXPECT_TRUE(set.containers.empty());
    ASSERT_EQ(log_lines.lines.size(), 1u);
    EXPECT_NE(log_lines.lines[0].find("skin mesh Cape: 3 normals and 2 texture coordinates for 3 vertices"),
              std::string::npos);
}

MeshSet sample_bar_set() {
    const auto bar = sample::make_x_bar_mesh(3, 2);
    auto objects = parse_x_file(bar.text);
    EXPECT_TRUE(objects) << error_of(objects);
    auto nodes = build_x_meshes(*objects);
    EXPECT_TRUE(nodes) << error_of(nodes);
    return build_mesh_set("bar_txt.x", *nodes);
}

TEST(MeshBuild, VertexWordsAreTheSkinningPassLayout) {
    const MeshSet set = sample_bar_set();
    ASSERT_EQ(set.containers.size(), 1u);
    const MeshContainer& c = set.containers[0];
    EXPECT_EQ(c.name, "bar");
    EXPECT_TRUE(c.skinned);
    EXPECT_EQ(c.bone_names, (std::vector<std::string>{"Bone0", "Bone1"}));
    const auto src = make_skin_source(c);
    ASSERT_EQ(src->vertex_count, c.vertices.size());
    ASSERT_EQ(src->words.size(), c.vertices.size() * kSkinSourceWordsPerVertex);
    EXPECT_EQ(src->indices, c.indices);
    // A vertex of the middle ring leans on both bones, half and half.
    std::size_t i = 0;
    while (i + 1 < c.vertices.size() && c.vertices[i].position.x != 1.0f) ++i;
    const SkinVertex& v = c.vertices[i];
    const std::uint32_t* w = src->words.data() + i * kSkinSourceWordsPerVertex;
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    EXPECT_EQ(w[0], bits(v.position.x));
    EXPECT_EQ(w[2], bits(v.position.z));
    EXPECT_EQ(w[3], bits(v.normal.x));
    EXPECT_EQ(w[6], bits(v.uv.x));
    EXPECT_EQ(w[8], bits(v.weights[0]));
    EXPECT_EQ(w[11], bits(v.weights[3]));
    EXPECT_EQ(w[12], std::uint32_t{v.bones[0]} | (std::uint32_t{v.bones[1]} << 16));
    EXPECT_EQ(w[13], std::uint32_t{v.bones[2]} | (std::uint32_t{v.bones[3]} << 16));
    EXPECT_EQ(v.bones, (std::array<std::uint16_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(v.weights, (std::array<float, 4>{0.5f, 0.5f, 0, 0}));
    // The renderer's own packer writes the same words.
    std::vector<render::SkinVertex> r;
    for (const SkinVertex& s : c.vertices) r.push_back({s.position, s.normal, s.uv, s.weights, s.bones});
    EXPECT_EQ(render::pack_skin_vertices(r), src->words);
}

TEST(MeshBuild, GpuSkinningWithIdentityBonesGivesTheBindPose) {
    namespace gpu = platform::gpu;
    VANTO_NEED_GPU_DEVICE();
    const MeshSet set = sample_bar_set();
    const MeshContainer& c = set.containers.at(0);
    const auto mesh = make_skin_source(c);
    const std::vector<math::Mat4> palette(c.bone_names.size(), math::Mat4::identity());
    gpu::Queue q = dev.queue();
    render::GpuSkinning skinning = render::create_skinning_pipeline(dev);
    const std::uint64_t bytes = std::uint64_t{mesh->vertex_count} * 32;
    gpu::Buffer dst = dev.create_buffer({"dst", bytes, gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src});
    gpu::Buffer read = dev.create_buffer({"read", bytes, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    auto enc = dev.create_command_encoder();
    const render::SkinDispatchItem item{mesh, 0, static_cast<std::uint32_t>(palette.size()), 0};
    render::dispatch_gpu_skinning(skinning, dev, q, enc, {&item, 1}, palette, dst, 0, mesh->vertex_count);
    enc.copy_buffer_to_buffer(dst, 0, read, 0, bytes);
    q.submit(enc.finish());
    auto got = gpu::read_buffer_blocking(dev, read, 0, bytes, std::chrono::seconds(3));
    ASSERT_TRUE(got) << error_of(got);
    std::vector<float> f(got->size() / 4);
    std::memcpy(f.data(), got->data(), got->size());
    for (std::size_t i = 0; i < c.vertices.size(); ++i) {
        const SkinVertex& v = c.vertices[i];
        const float want[8] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                               v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
        for (int k = 0; k < 8; ++k) EXPECT_NEAR(f[i * 8 + k], want[k], 1e-5f) << "vertex " << i << " float " << k;
    }
}

}  // namespace mesh_test
}  // namespace vanto::skin
