// The preview camera: models posed through the per-frame model update and
// framed in a preview picture; the sample character, loaded through the model
// library, drawn through the off-screen preview road.
#include "render/preview_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/gpu.hpp"
#include "render/previews.hpp"
#include "render/ui_renderer.hpp"
#include "sample/sample_model.hpp"
#include "skin/abl.hpp"
#include "skin/char.hpp"
#include "skin/library.hpp"
#include "skin/skeleton.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::render {
namespace preview_camera_test {

namespace gpu = platform::gpu;
using math::Vec3;

// One piece's mesh: the points as given, one triangle per three, every vertex
// fully on the model's root bone, so the items' positions are the points posed
// by the model's turn.
std::shared_ptr<skin::MeshSet> mesh_of(const std::vector<Vec3>& points) {
    skin::MeshContainer c;
    c.skinned = true;
    for (const Vec3& p : points) {
        skin::SkinVertex v;
        v.position = p;
        v.normal = {0, 1, 0};
        v.weights = {1, 0, 0, 0};
        c.vertices.push_back(v);
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < points.size(); ++i) indices.push_back(i);
    while (indices.size() % 3) indices.push_back(0);
    c.subsets = {{0, 0, static_cast<std::uint32_t>(indices.size())}};
    c.indices = std::make_shared<const std::vector<std::uint32_t>>(std::move(indices));
    c.uvs = std::make_shared<const std::vector<math::Vec2>>(points.size());
    c.materials = {skin::default_mesh_material()};
    c.bone_offsets = {math::Mat4::identity()};
    auto set = std::make_shared<skin::MeshSet>();
    set->containers.push_back(std::move(c));
    return set;
}

skin::SkinnedModel bare_model() {
    skin::SkinnedModel m;
    m.skeleton = skin::make_root_skeleton("preview");
    return m;
}

void dress(skin::SkinnedModel& m, std::size_t slot, const std::vector<Vec3>& points) {
    skin::PieceSlot& s = m.pieces[slot];
    s.filled = true;
    s.visible = 1;
    s.mesh_set = mesh_of(points);
    s.piece = std::make_shared<skin::PieceFile>();
    s.bone_map = {std::size_t{0}};
}

// A flat shape standing on the ground: x from -w/2 to w/2, y from 0 to h.
std::vector<Vec3> figure(float w, float h) { return {{-w / 2, 0, 0}, {w / 2, 0, 0}, {0, h, 0}}; }

// Where a point lands in the picture (x, y in -1..1 inside it) and its depth (0..1).
Vec3 project(const PreviewCamera& c, Vec3 p) {
    const math::Vec4 clip = math::transform({p.x, p.y, p.z, 1}, c.view_projection);
    return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
}

float distance_of(const PreviewCamera& c, const PreviewBounds& b) { return b.centre.z - c.eye_z; }

TEST(PreviewCamera, AModelWithoutBodyPiecesIsFramedAsTheDefaultBox) {
    struct Case {
        const char* name;
        bool weapon;  // a piece of slot 4, which is not a body piece
        bool whole;
        float distance;
    } cases[] = {
        {"nothing worn", false, false, 12.0f},
        {"nothing worn, whole model", false, true, 12.0f},
        {"a weapon alone", true, false, 12.0f},
    };
    for (const Case& c : cases) {
        skin::SkinnedModel m = bare_model();
        if (c.weapon) dress(m, 4, figure(2, 3));
        PreviewBounds bounds;
        PreviewCamera camera;
        fit_preview_camera(camera, m, 0.0f, bounds, 200, 300, c.whole);
        EXPECT_TRUE(bounds.built) << c.name;
        EXPECT_TRUE(bounds.body_points.empty()) << c.name;
        EXPECT_EQ(bounds.all_points.size(), c.weapon ? 3u : 0u) << c.name;
        // The middle of the 8 x 24 x 6 box: the weapon's points are moved by it.
        EXPECT_EQ(bounds.centre, (Vec3{0, 12, 0})) << c.name;
        if (c.weapon) EXPECT_EQ(bounds.all_points[2], (Vec3{0, -9, 0})) << c.name;
        EXPECT_FLOAT_EQ(distance_of(camera, bounds), c.distance) << c.name;
        EXPECT_EQ(camera.eye(), (Vec3{0, 12, -c.distance})) << c.name;
    }
}

TEST(PreviewCamera, ATinyModelIsNeverCloserThanTwelve) {
    skin::SkinnedModel m = bare_model();
    dress(m, 0, figure(0.2f, 0.3f));
    for (bool whole : {false, true}) {
        PreviewBounds bounds;
        PreviewCamera camera;
        fit_preview_camera(camera, m, 0.0f, bounds, 64, 64, whole);
        EXPECT_FLOAT_EQ(distance_of(camera, bounds), 12.0f) << whole;
        EXPECT_NEAR(bounds.centre.y, 0.15f, 1e-6f);
    }
}

// Points (-30, -12), (30, -12) and (0, 12) about the centre: the picture's
// width decides how far the eye stands back until the height does.
TEST(PreviewCamera, TheWiderThePictureTheMoreTheHeightLimits) {
    const float k = kPreviewMargin / kPreviewTanHalfFov;
    struct Case {
        float width, height;
        bool whole;
        float distance;
    } cases[] = {
        {300, 300, false, 30 * k},  // as wide as high: the side points
        {600, 300, false, 15 * k},  // aspect 2: |x| / 2 against |y|
        {1200, 300, true, 12 * k},  // aspect 4: the height alone
        {1200, 300, false, 35.0f},  // the body's height x 35 / 24 is the least
    };
    skin::SkinnedModel m = bare_model();
    dress(m, 1, figure(60, 24));
    PreviewBounds bounds;
    for (const Case& c : cases) {
        PreviewCamera camera;
        fit_preview_camera(camera, m, 0.0f, bounds, c.width, c.height, c.whole);
        EXPECT_NEAR(distance_of(camera, bounds), c.distance, 1e-3f) << c.width << " " << c.whole;
        // Every framed point is inside the picture with its margin to spare.
        for (const Vec3& p : bounds.body_points) {
            const Vec3 at = project(camera, p + bounds.centre);
            EXPECT_LE(std::abs(at.x), 1 / kPreviewMargin + 1e-4f) << c.width;
            EXPECT_LE(std::abs(at.y), 1 / kPreviewMargin + 1e-4f) << c.width;
        }
    }
}

TEST(PreviewCamera, TheFarPlaneIsNeverNearerThanEighty) {
    struct Case {
        float model_height;
        float far_plane;
    } cases[] = {
        {2, 80},        // at 12: twice that would be 24
        {48, 140},      // at 70: twice that
    };
    for (const Case& c : cases) {
        skin::SkinnedModel m = bare_model();
        dress(m, 2, figure(1, c.model_height));
        PreviewBounds bounds;
        PreviewCamera camera;
        fit_preview_camera(camera, m, 0.0f, bounds, 100, 100, false);
        const Vec3 ahead{camera.centre_x, camera.centre_y, camera.eye_z};
        EXPECT_NEAR(project(camera, ahead + Vec3{0, 0, c.far_plane}).z, 1.0f, 1e-5f) << c.model_height;
        EXPECT_NEAR(project(camera, ahead + Vec3{0, 0, kPreviewNear}).z, 0.0f, 1e-5f) << c.model_height;
    }
}

TEST(PreviewCamera, TheMeasureIsKeptAndTheTurnPosesTheItems) {
    skin::SkinnedModel m = bare_model();
    dress(m, 6, {{1, 0, 0}, {-1, 0, 0}, {0, 4, 0}});
    PreviewBounds bounds;
    PreviewCamera camera;
    fit_preview_camera(camera, m, 0.0f, bounds, 100, 100, false);
    ASSERT_EQ(bounds.body_points.size(), 3u);  // slot 6 is a body piece
    const PreviewBounds first = bounds;

    // A quarter turn: x goes to -z. The items follow, the cached measure does not.
    fit_preview_camera(camera, m, std::numbers::pi_v<float> / 2, bounds, 100, 100, false);
    ASSERT_EQ(camera.items.size(), 1u);
    EXPECT_NEAR(camera.items[0].positions[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(camera.items[0].positions[0].z, -1.0f, 1e-6f);
    EXPECT_EQ(bounds.body_points, first.body_points);
    EXPECT_EQ(bounds.centre, first.centre);

    // Reset by the caller when the model changes: measured again, turned.
    bounds = PreviewBounds{};
    fit_preview_camera(camera, m, std::numbers::pi_v<float> / 2, bounds, 100, 100, false);
    EXPECT_NEAR(bounds.body_points[0].z, -1.0f, 1e-6f);
}

// What counts towards the frame: body pieces by kind, attached models by the
// slot their link names, subsets that are drawn, indices inside the vertices,
// and no NaN coordinate in the body's box.
TEST(PreviewCamera, WhatTheMeasureCounts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        skin::SkinnedModel m = bare_model();
        dress(m, 3, {{-2, 0, 0}, {2, 10, 0}, {nan, 4, 0}});
        dress(m, 5, {{40, 40, 40}, {41, 40, 40}, {40, 41, 40}});  // a weapon: framed only as a whole
        PreviewBounds bounds;
        PreviewCamera camera;
        fit_preview_camera(camera, m, 0.0f, bounds, 100, 100, false);
        EXPECT_EQ(bounds.body_points.size(), 3u);
        EXPECT_EQ(bounds.all_points.size(), 6u);
        EXPECT_EQ(bounds.centre, (Vec3{0, 5, 0}));
    }
    {
        // A hidden subset and an index past the vertices are passed over.
        skin::SkinnedModel m = bare_model();
        dress(m, 0, figure(4, 8));
        dress(m, 2, {{-50, 0, 0}, {50, 0, 0}, {0, 90, 0}});
        PreviewBounds bounds;
        PreviewCamera camera;
        fit_preview_camera(camera, m, 0.0f, bounds, 100, 100, false);
        ASSERT_EQ(camera.items.size(), 2u);
        auto hidden = std::make_shared<std::vector<skin::MeshSubset>>(*camera.items[1].subsets);
        (*hidden)[0].diffuse[3] = 0.0005f;
        camera.items[1].subsets = hidden;
        auto beyond = std::make_shared<std::vector<std::uint32_t>>(*camera.items[0].indices);
        (*beyond)[2] = 3;  // in place of the top point
        camera.items[0].indices = beyond;
        measure_preview_bounds(bounds, m, camera.items);
        EXPECT_EQ(bounds.body_points.size(), 2u);
        EXPECT_EQ(bounds.centre, (Vec3{0, 0, 0}));
    }
    for (const auto& [slot, body] : {std::pair{2u, true}, std::pair{8u, false}}) {
        // A model hung on a bone at the root through a link naming `slot`.
        skin::SkinnedModel m = bare_model();
        skin::SkinBone hook;
        hook.name = "hook";
        hook.parent = 0;
        m.skeleton.bones.push_back(hook);
        m.skeleton.bones[0].children.push_back(1);
        m.skeleton.index.try_emplace("hook", 1);
        auto hung = std::make_unique<skin::SkinnedModel>(bare_model());
        dress(*hung, 9, figure(2, 6));
        auto link = std::make_shared<skin::AttachedBoneLink>();
        link->bone_name = "hook";
        link->piece_slot = slot;
        m.attachments[0].link = link;
        m.attachments[0].model = std::move(hung);
        PreviewBounds bounds;
        PreviewCamera camera;
        fit_preview_camera(camera, m, 0.0f, bounds, 100, 100, false);
        ASSERT_EQ(camera.items.size(), 1u) << slot;
        EXPECT_TRUE(camera.items[0].attached) << slot;
        EXPECT_EQ(bounds.body_points.size(), body ? 3u : 0u) << slot;
        EXPECT_EQ(bounds.centre, body ? (Vec3{0, 3, 0}) : (Vec3{0, 12, 0})) << slot;
    }
}

// The style card's close view: the box of the head (slot 0) and hair (slot 7)
// pieces, seen from in front a little below its middle; without them, or
// with a head too flat, the caller frames the body.
TEST(PreviewCamera, TheHeadFramingAndWhenItGivesWay) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::vector<Vec3>>> pieces;
        bool framed;
    } cases[] = {
        {"no head pieces", {{1, figure(8, 24)}}, false},
        {"a head 0.4 high", {{0, figure(2, 0.4f)}, {1, figure(8, 24)}}, false},
        {"head and hair", {{0, {{-1, 20, 0}, {1, 20, 0}, {0, 23, 0}}}, {7, {{-1.5f, 22, -1}, {1.5f, 24, 1}, {0, 23, 0}}}},
         true},
    };
    for (const Case& c : cases) {
        skin::SkinnedModel m = bare_model();
        for (const auto& [slot, points] : c.pieces) dress(m, slot, points);
        std::vector<skin::MeshDrawRecord> items;
        skin::MeshRecordStore store;
        pose_preview_items(items, store, m, 0.0f);
        PreviewCamera camera;
        EXPECT_EQ(frame_head_preview(camera, m, items, 200, 300), c.framed) << c.name;
        if (!c.framed) continue;
        // Box (-1.5, 20, -1) .. (1.5, 24, 1): 4 high, 3 across; aspect 2/3.
        const float hy = 4, half = 1.5f, aspect = 200.0f / 300.0f;
        const Vec3 target{0, 22 - 0.28f * hy, 0};
        const float d = std::max(0.875f * hy, 1.9f * half / aspect) / kPreviewTanHalfFov + half;
        EXPECT_NEAR(camera.eye_z, target.z - d, 1e-4f);
        EXPECT_NEAR(project(camera, target).x, 0.0f, 1e-5f);
        EXPECT_NEAR(project(camera, target).y, 0.0f, 1e-5f);
        // Near plane 0.3, far plane 3 d (above 40 here? d is about 11.8: 40).
        const Vec3 eye = camera.eye();
        EXPECT_NEAR(project(camera, eye + Vec3{0, 0, kHeadFramingNear}).z, 0.0f, 1e-5f);
        EXPECT_NEAR(project(camera, eye + Vec3{0, 0, std::max(3 * d, kHeadFramingMinFar)}).z, 1.0f, 1e-5f);
    }
}

// A pet is framed by the box of every posed point; one point that is not a
// number spoils the box and nothing is framed.
TEST(PreviewCamera, ThePetFramingAndANonFinitePoint) {
    skin::SkinnedModel m = bare_model();
    dress(m, 9, {{-3, 0, -2}, {3, 0, 2}, {0, 4, 0}});
    std::vector<skin::MeshDrawRecord> items;
    skin::MeshRecordStore store;
    pose_preview_items(items, store, m, 0.0f);
    PreviewCamera camera;
    ASSERT_TRUE(frame_pet_preview(camera, items, 300, 200));
    // Aspect 1.5: size = max(6 / 1.5, 4) = 4; d = 4 / 2 + 1.5 x 4 = 8 from the middle (0, 2, 0).
    EXPECT_NEAR(camera.eye_z, -8.0f, 1e-5f);
    EXPECT_NEAR(project(camera, {0, 2, 0}).x, 0.0f, 1e-5f);
    EXPECT_NEAR(project(camera, {0, 2, 0}).y, 0.0f, 1e-5f);
    EXPECT_NEAR(project(camera, camera.eye() + Vec3{0, 0, 3 * 8.0f + kPetFramingFarExtra}).z, 1.0f, 1e-5f);

    EXPECT_FALSE(frame_pet_preview(camera, {}, 300, 200)) << "no point at all";
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        skin::SkinnedModel spoilt = bare_model();
        dress(spoilt, 9, {{-3, 0, -2}, {3, bad, 2}, {0, 4, 0}});
        pose_preview_items(items, store, spoilt, 0.0f);
        EXPECT_FALSE(frame_pet_preview(camera, items, 300, 200)) << bad;
    }
}

// Posing into kept items reuses their storage: the second posing turns them.
TEST(PreviewCamera, PosingIntoKeptItems) {
    skin::SkinnedModel m = bare_model();
    dress(m, 6, {{1, 0, 0}, {-1, 0, 0}, {0, 4, 0}});
    std::vector<skin::MeshDrawRecord> items;
    skin::MeshRecordStore store;
    pose_preview_items(items, store, m, 0.0f);
    ASSERT_EQ(items.size(), 1u);
    const Vec3* storage = items[0].positions.data();
    pose_preview_items(items, store, m, std::numbers::pi_v<float> / 2);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].positions.data(), storage);
    EXPECT_NEAR(items[0].positions[0].z, -1.0f, 1e-6f);
}

// The sample character from the sample client, through the model library,
// framed in a 200 x 300 preview and drawn by the off-screen preview road.
TEST(PreviewCamera, SampleCharacterInAPreviewGolden) {
    skin::ModelLibrary library = test::shared_sample_client_root().library();
    auto model = skin::load_chf_character(library, sample::kSampleMaleChf);
    ASSERT_TRUE(model) << model.error().full();
    PreviewBounds bounds;
    PreviewCamera camera;
    fit_preview_camera(camera, *model, 0.4f, bounds, 200, 300, false);
    ASSERT_FALSE(bounds.body_points.empty());
    ASSERT_FALSE(camera.items.empty());
    for (const Vec3& p : bounds.body_points) {
        const Vec3 at = project(camera, p + bounds.centre);
        EXPECT_LE(std::abs(at.x), 1.0f);
        EXPECT_LE(std::abs(at.y), 1.0f);
        EXPECT_GT(at.z, 0.0f);
        EXPECT_LT(at.z, 1.0f);
    }

    auto* devp = test::gpu_device();
    ASSERT_NE(devp, nullptr) << "no headless GL device";
    gpu::Device& dev = *devp;
    gpu::Queue q = dev.queue();
    dev.push_error_scope(gpu::ErrorFilter::validation);
    UiRenderer ui = create_ui_renderer(dev, q, gpu::TextureFormat::rgba8unorm);
    PreviewImages previews;
    render_preview_image(previews, ui, dev, q, 200, 300, camera.items, camera.view_projection, camera.eye(),
                         "@character-preview");
    auto picture = gpu::read_texture_rgba(dev, previews.targets.at("@character-preview").texture);
    ASSERT_TRUE(picture) << picture.error().message;
    const auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
    EXPECT_EQ(test::check_golden("sample_character_preview_200x300.png", *picture, 200, 300, {3, 16}), "");
}

}  // namespace preview_camera_test
}  // namespace vanto::render
