#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample/sample_x.hpp"
#include "skin/xfile.hpp"
#include "platform/files.hpp"
#include "support/result.hpp"
#include "support/sample_root.hpp"

namespace vanto::skin {
namespace xfile_mesh_test {

using test::error_of;

Result<std::vector<XFrameNode>> build_text(std::string_view body) {
    auto f = sample::x_header("txt ");
    f.insert(f.end(), body.begin(), body.end());
    auto objects = parse_x_file(f);
    if (!objects) return fail(objects.error());
    return build_x_meshes(*objects);
}

constexpr std::string_view kCubeMesh =
    "Mesh cube { 8; -1;-1;-1;, 1;-1;-1;, 1;1;-1;, -1;1;-1;, -1;-1;1;, 1;-1;1;, 1;1;1;, -1;1;1;;\n"
    " 6; 4;0,1,2,3;, 4;4,5,6,7;, 4;0,1,5,4;, 4;2,3,7,6;, 4;1,2,6,5;, 4;0,3,7,4;;\n";
constexpr std::string_view kCubeNormals =
    " MeshNormals { 6; 0;0;-1;, 0;0;1;, 0;-1;0;, 0;1;0;, 1;0;0;, -1;0;0;;\n"
    "  6; 4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;; }\n";

TEST(XMesh, CubeWithFileNormalsWeldsPerFace) {
    auto r = build_text(std::string(kCubeMesh) + std::string(kCubeNormals) + "}");
    ASSERT_TRUE(r) << error_of(r);
    ASSERT_EQ(r->size(), 1u);
    const XFrameNode& f = (*r)[0];
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.transform, math::Mat4::identity());
    const XMeshContainer& m = f.meshes.at(0);
    EXPECT_EQ(m.name, "cube");
    EXPECT_EQ(m.positions.size(), 24u);
    EXPECT_EQ(m.triangles.size(), 12u);
    EXPECT_TRUE(m.normals_from_file);
    EXPECT_EQ(m.normals[0], (math::Vec3{0, 0, -1}));
}

TEST(XMesh, CubeWithoutNormalsGetsAreaWeightedOnes) {
    auto r = build_text(std::string(kCubeMesh) + "}");
    ASSERT_TRUE(r) << error_of(r);
    const XMeshContainer& m = (*r)[0].meshes.at(0);
    EXPECT_EQ(m.positions.size(), 8u);
    EXPECT_FALSE(m.normals_from_file);
    for (const auto& n : m.normals) EXPECT_NEAR(math::dot(n, n), 1.0f, 1e-5f);

    // Face-normal lists that do not match the faces are ignored.
    auto odd = build_text(std::string(kCubeMesh) + " MeshNormals { 1; 0;1;0;; 1; 3;0,0,0;; } }");
    ASSERT_TRUE(odd) << error_of(odd);
    EXPECT_FALSE((*odd)[0].meshes.at(0).normals_from_file);
}

TEST(XMesh, FansDegenerateFacesAndStrayIndices) {
    auto r = build_text("Mesh q { 5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 7;7;7;; 3; 4;0,1,2,3;, 2;0,4;, 3;0,1,5;; }");
    ASSERT_TRUE(r) << error_of(r);
    const XMeshContainer& m = (*r)[0].meshes.at(0);
    ASSERT_EQ(m.triangles.size(), 3u);
    EXPECT_EQ(m.triangles[0], (std::array<std::uint32_t, 3>{0, 1, 2}));
    EXPECT_EQ(m.triangles[1], (std::array<std::uint32_t, 3>{0, 2, 3}));
    // Vertex index 5 equals the count: a vertex at the origin.
    EXPECT_EQ(m.source_indices.back(), 5u);
    EXPECT_EQ(m.positions.back(), (math::Vec3{0, 0, 0}));
    // Vertex 4 only stands in a two-corner face: no triangle, normal (0, 1, 0).
    ASSERT_EQ(m.positions.size(), 6u);
    EXPECT_EQ(m.positions[4], (math::Vec3{7, 7, 7}));
    EXPECT_EQ(m.normals[4], (math::Vec3{0, 1, 0}));
    EXPECT_EQ(m.normals[0], (math::Vec3{0, 0, 1}));
}

TEST(XMesh, MaterialLists) {
    std::string faces = "12;";
    for (int i = 0; i < 12; ++i) faces += " 3;0,1,2;" + std::string(i == 11 ? ";" : ",");
    const std::string mesh = "Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; " + faces;
    struct Case {
        std::string list;
        std::vector<std::uint32_t> expect;  // first four triangles
    };
    const Case cases[] = {
        {"MeshMaterialList { 3; 1; 2;; }", {2, 2, 2, 2}},
        {"MeshMaterialList { 3; 3; 1, 2, 1;; }", {1, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        auto r = build_text(mesh + c.list + "}");
        ASSERT_TRUE(r) << error_of(r);
        const auto& tm = (*r)[0].meshes.at(0).triangle_materials;
        ASSERT_EQ(tm.size(), 12u);
        EXPECT_EQ(std::vector(tm.begin(), tm.begin() + 4), c.expect) << c.list;
        EXPECT_EQ(tm[11], c.expect[0] == 2 ? 2u : 0u);
    }

    auto refs = build_text("Material Red { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { \"red.dds\"; } }\n" + mesh +
                           "MeshMaterialList { 1; 1; 0;; { Nowhere } { Red } } }");
    ASSERT_TRUE(refs) << error_of(refs);
    const auto& mats = (*refs)[0].meshes.at(0).materials;
    ASSERT_EQ(mats.size(), 1u);
    EXPECT_EQ(mats[0].texture, "red.dds");
    EXPECT_EQ(mats[0].power, 5.0f);

    EXPECT_EQ(error_of(build_text(mesh + "MeshMaterialList { 1; 5; 0; }}")), "x data underrun");
}

TEST(XMesh, VertexDeclarations) {
    const std::string mesh = "Mesh m { 1; 0;0;0;; 1; 3;0,0,0;; ";
    struct Case {
        std::string decl;
        std::string error;
    };
    std::string many = "DeclData { 65;";
    for (int i = 0; i < 65; ++i) many += " 2;0;3;0;";
    const Case cases[] = {
        {many + " 0; }", "invalid vertex declaration element count 65"},
        {"DeclData { 1; 17;0;3;0; 0; }", "unsupported vertex declaration type 17"},
        {"DeclData { 1; 2;0;3;0; 2; 1;2; }", "vertex declaration size mismatch"},
        {"DeclData { 1; 2;0;3;0; 9; 1;2;3; }", "vertex declaration size mismatch"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(build_text(mesh + c.decl + "}")), c.error) << c.decl;

    // Normal (FLOAT3) and a texture coordinate of usage index 1 (skipped); the
    // words are the float bits written as whole numbers.
    auto r = build_text(mesh + "DeclData { 2; 2;0;3;0;, 1;0;5;1; 5; 0;1065353216;0; 1065353216;1065353216; } }");
    ASSERT_TRUE(r) << error_of(r);
    const XMeshContainer& m = (*r)[0].meshes.at(0);
    EXPECT_TRUE(m.normals_from_file);
    EXPECT_EQ(m.normals[0], (math::Vec3{0, 1, 0}));
    EXPECT_EQ(m.uvs[0], (math::Vec2{0, 0}));
}

TEST(XMesh, FloatCountsTruncateAndNegativesReadZero) {
    auto r = build_text("Mesh m { 3.7; 0;0;0;, 1;0;0;, 0;1;0;; 1.0; 3;0,1,2;; MeshTextureCoords { -2.0; } }");
    ASSERT_TRUE(r) << error_of(r);
    const XMeshContainer& m = (*r)[0].meshes.at(0);
    EXPECT_EQ(m.positions.size(), 3u);
    EXPECT_EQ(m.uvs[2], (math::Vec2{0, 0}));
    EXPECT_EQ(XValue::real(-2.0f).as_count(), 0u);
    EXPECT_EQ(XValue::real(3.7f).as_count(), 3u);
    EXPECT_EQ(XValue::real(5e9f).as_count(), 0xFFFFFFFFu);
}

TEST(XFrames, TransformsChildrenAndDepth) {
    auto r = build_text(
        "Frame Root { FrameTransformMatrix { 1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;; }"
        " FrameTransformMatrix { 2;0;0;0;0;2;0;0;0;0;2;0;5;6;7;1;; } Frame Leaf { } }");
    ASSERT_TRUE(r) << error_of(r);
    EXPECT_EQ((*r)[0].transform.m[3][0], 5.0f);
    EXPECT_EQ((*r)[0].children.at(0).name, "Leaf");
    EXPECT_EQ(error_of(build_text("Frame { FrameTransformMatrix { 1; 2; } }")), "x data underrun");

    // Hand-built frames deeper than the parser allows.
    XDataObject top{.type_name = "Frame"};
    XDataObject* at = &top;
    for (int i = 0; i < 300; ++i) {
        at->children.push_back(XDataObject{.type_name = "frame"});
        at = &at->children.back();
    }
    EXPECT_EQ(error_of(build_x_meshes(std::span(&top, 1))), "x: frames nested deeper than 256");
}

void expect_same(const XFrameNode& a, const XFrameNode& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.transform, b.transform);
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (std::size_t i = 0; i < a.meshes.size(); ++i) {
        const auto &x = a.meshes[i], &y = b.meshes[i];
        EXPECT_EQ(x.positions, y.positions);
        EXPECT_EQ(x.normals, y.normals);
        EXPECT_EQ(x.uvs, y.uvs);
        EXPECT_EQ(x.triangles, y.triangles);
        EXPECT_EQ(x.triangle_materials, y.triangle_materials);
        ASSERT_EQ(x.skin_weights.size(), y.skin_weights.size());
        for (std::size_t k = 0; k < x.skin_weights.size(); ++k) {
            EXPECT_EQ(x.skin_weights[k].bone_name, y.skin_weights[k].bone_name);
            EXPECT_EQ(x.skin_weights[k].vertex_indices, y.skin_weights[k].vertex_indices);
            EXPECT_EQ(x.skin_weights[k].weights, y.skin_weights[k].weights);
            EXPECT_EQ(x.skin_weights[k].offset, y.skin_weights[k].offset);
        }
    }
    ASSERT_EQ(a.children.size(), b.children.size());
    for (std::size_t i = 0; i < a.children.size(); ++i) expect_same(a.children[i], b.children[i]);
}

TEST(XFrames, SampleClientBarIsTheSameInEveryForm) {
    const auto& root = test::shared_sample_client_root("xfile");
    ASSERT_FALSE(root.empty());
    std::vector<std::vector<XFrameNode>> built;
    for (const auto name : {sample::kSampleBarText, sample::kSampleBarBinary, sample::kSampleBarMszip}) {
        auto bytes = platform::read_file(root / name);
        ASSERT_TRUE(bytes) << name;
        auto objects = parse_x_file(*bytes);
        ASSERT_TRUE(objects) << error_of(objects);
        auto frames = build_x_meshes(*objects);
        ASSERT_TRUE(frames) << error_of(frames);
        built.push_back(std::move(*frames));
    }
    const XMeshContainer& bar = built[0].at(0).meshes.at(0);
    EXPECT_EQ(bar.positions.size(), 8u);
    EXPECT_EQ(bar.triangles.size(), 8u);
    EXPECT_EQ(bar.skin_weights.size(), 2u);
    EXPECT_EQ(bar.materials.at(0).texture, "bar.dds");
    for (std::size_t i = 1; i < built.size(); ++i) expect_same(built[0].at(0), built[i].at(0));

    auto skeleton = platform::read_file(root / sample::kSampleBarSkeleton);
    ASSERT_TRUE(skeleton);
    auto objects = parse_x_file(*skeleton);
    ASSERT_TRUE(objects) << error_of(objects);
    auto frames = build_x_meshes(*objects);
    ASSERT_TRUE(frames) << error_of(frames);
    EXPECT_EQ(frames->at(0).children.at(0).name, "Bone0");
    EXPECT_EQ(frames->at(0).children.at(0).children.at(0).name, "Bone1");
}

}  // namespace xfile_mesh_test
}  // namespace vanto::skin
