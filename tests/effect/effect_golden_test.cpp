// Effects drawn: the scene frame's effect pass over the store's draw list,
// 64 x 64 on the headless device with the sample client's textures, compared
// with the stored pictures (VANTO_UPDATE_GOLDENS=1 renews them).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "draw_fixture.hpp"
#include "effect_scene.hpp"
#include "support/golden.hpp"

namespace vanto::effect {
namespace effect_golden_test {

using namespace draw_fixture;
using effect_scene::EffectScene;
using effect_scene::kPictureSize;

std::string check(const std::string& file, const std::vector<std::uint8_t>& picture) {
    if (picture.empty()) return "no picture";
    return test::check_golden(file, picture, kPictureSize, kPictureSize);
}

// How much of the picture is lit above the background.
std::size_t lit_pixels(const std::vector<std::uint8_t>& p) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4) n += (p[i] > 60 || p[i + 1] > 60 || p[i + 2] > 80) ? 1 : 0;
    return n;
}

TEST(EffectGoldens, ABillboardOnSheetFrameFive) {
    EffectRoot r;
    // Facing the screen, 4 x 2 cells of the fire sheet, a cell every 0.1 s, as big as most of the view.
    r.group("sheet.egp", one(patched(sample::egp_billboard(0, 10, "fx_fire.tga", 0x1 | 0x40000), [](auto& b) {
                b.f32(bb::period, 0.1f).i32(bb::columns, 4).i32(bb::rows, 2).curve(bb::size, {60, 60, 60, 60}, 0, 100);
            })));
    EffectScene s;
    s.store = r.store();
    ASSERT_TRUE(spawn_effect(s.store, "sheet.egp", math::Mat4::identity(), std::nullopt).started);
    // A cell a frame: each frame is longer than the sheet's period.
    for (int i = 0; i < 5; ++i) update_effects(s.store, 0.11f);
    const auto& l = s.collect();
    ASSERT_EQ(l.vertices.size(), 6u);
    // Frame 5: the second cell of the second row.
    EXPECT_FLOAT_EQ(std::fmod(l.vertices[0].uv[0], 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(l.vertices[0].uv[1], 0.5f);
    const auto picture = s.picture();
    EXPECT_GT(lit_pixels(picture), 300u);
    EXPECT_EQ(check("effect_billboard_sheet_frame5.png", picture), "");
}

TEST(EffectGoldens, ASpinningGroundQuad) {
    EffectRoot r;
    // 90 degrees a second, 30 across, seen from above and in front.
    r.group("spin.egp", one(patched(sample::egp_ground_quad(0, 10, "fx_ring.tga", 0x4), [](auto& b) {
                b.f32(gq::spin, 90).curve(gq::size, {30, 30, 30, 30}, 0, 100).i32(gq::blend, 1);
            })));
    EffectScene s;
    s.store = r.store();
    s.camera.eye = {0, 40, -30};
    ASSERT_TRUE(spawn_effect(s.store, "spin.egp", math::Mat4::identity(), std::nullopt).started);
    for (int i = 0; i < 10; ++i) update_effects(s.store, 0.05f);
    const auto& l = s.collect();
    ASSERT_EQ(l.vertices.size(), 6u);
    // Half a second in: turned by 45 degrees, so its first corner lies on an axis.
    const auto c = quad_corners(l, 0);
    EXPECT_NEAR(std::min(std::fabs(c[0].x), std::fabs(c[0].z)), 0.0f, 1e-3f);
    const auto picture = s.picture();
    EXPECT_GT(lit_pixels(picture), 300u);
    EXPECT_EQ(check("effect_ground_quad_spinning.png", picture), "");
}

TEST(EffectGoldens, ATrailAfterAScriptedCircle) {
    EffectRoot r;
    // Along the instance's own path, a second long, 3 wide at its head and 1 at its tail.
    r.group("trail.egp", one(patched(sample::egp_trail(0, 10, "fx_trail.tga"), [](auto& b) {
                b.u32(76, 0x1).f32(88, 1).f32(92, 3).f32(96, 1).i32(80, 1);
            })));
    EffectScene s;
    s.store = r.store();
    s.camera.eye = {0, 45, -25};
    const auto id = spawn_effect(s.store, "trail.egp", math::Mat4::identity(), std::nullopt).id;
    ASSERT_NE(find_instance(s.store.instances, id), nullptr);
    // Three quarters of a circle of radius 12 in 0.9 s, moved as a follower moves its effect.
    for (int i = 1; i <= 27; ++i) {
        const float a = static_cast<float>(i) / 36.0f * 2 * std::numbers::pi_v<float>;
        find_instance(s.store.instances, id)->world = at(12 * std::cos(a), 0, 12 * std::sin(a));
        update_effects(s.store, 1.0f / 30);
    }
    const auto& l = s.collect();
    ASSERT_GE(l.vertices.size(), 6u * 10);
    const auto picture = s.picture();
    EXPECT_GT(lit_pixels(picture), 100u);
    EXPECT_EQ(check("effect_trail_circle.png", picture), "");
}

TEST(EffectGoldens, ABeamWithCoreAndStrands) {
    EffectScene s;  // the sample's beam: a core and four jagged strands, 20 high
    s.camera.eye = {0, 10, -45};
    s.camera.target = {0, 10, 0};
    ASSERT_TRUE(spawn_effect(s.store, "beam.egp", math::Mat4::identity(), std::nullopt).started);
    update_effects(s.store, 0.1f);
    const auto& l = s.collect();
    // Ten points: nine quads for the core and for each of the four strands.
    EXPECT_EQ(l.vertices.size(), 5u * 9 * 6);
    const auto picture = s.picture();
    EXPECT_GT(lit_pixels(picture), 100u);
    EXPECT_EQ(check("effect_beam_core_strands.png", picture), "");
}

TEST(EffectGoldens, TheMorphingSlashAtHalfItsLife) {
    EffectScene s;  // the sample's slash: three shapes of two triangles rising 1, 2 and 3
    s.camera.eye = {1, 1.5f, -6};
    s.camera.target = {1, 1.5f, 0};
    ASSERT_TRUE(spawn_effect(s.store, "slash.egp", math::Mat4::identity(), std::nullopt).started);
    for (int i = 0; i < 5; ++i) update_effects(s.store, 0.05f);
    const auto& l = s.collect();
    ASSERT_EQ(l.vertices.size(), 6u);
    // Half-way through one morph cycle the second shape has the whole weight: its tips rise 2.
    EXPECT_NEAR(l.vertices[2].position[1], 2.0f, 1e-3f);
    const auto picture = s.picture();
    EXPECT_GT(lit_pixels(picture), 100u);
    EXPECT_EQ(check("effect_slash_morph_half.png", picture), "");
}

}  // namespace effect_golden_test
}  // namespace vanto::effect
