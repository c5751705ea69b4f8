// The aim overlay's commands: colours by state, rings and markers at their
// places and sizes, the chevron trail, the lock and its name tag, and what is
// left out for the own character, behind the camera or while cancelling.
#include "skill/skill_aim_overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "aim_stage.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "skill/ground_decal.hpp"

namespace vanto::skill {
namespace skill_aim_overlay_test {

using namespace aim_stage;

constexpr std::uint32_t kW = 640, kH = 360;  // the screen

// A decal is a run of textured triangles of one sprite and colour (the grid's
// first cell in front of the camera); a stroke
// is a solid quad, its width the distance between its first and last corner.
struct Decal {
    std::string sprite;
    std::uint32_t colour;
    ui::UiPoint first;  // row 0, column 0 of the grid
};
struct Stroke {
    std::uint32_t colour;
    float width;
};

class Overlay : public AimStage {
protected:
    ui::FontCell fonts{ui::FontSystem{}};
    ui::UiDrawList list;
    std::vector<Decal> decals;
    std::vector<Stroke> strokes;
    std::vector<std::string> texts;
    std::vector<std::uint32_t> text_colours;

    void draw(const AimInput& in) {
        list.clear();
        draw_skill_aim(*st, in, fonts, list, kW, kH);
        decals.clear();
        strokes.clear();
        texts.clear();
        text_colours.clear();
        for (const ui::UiDrawCmd& cmd : list) {
            const auto* tri = std::get_if<ui::TriangleCmd>(&cmd);
            if (tri && !tri->name.empty()) {
                // Each decal starts with the first triangle of its first cell.
                if (tri->uv[0] == ui::UiPoint{0, 0} && tri->uv[1].y == 0.0f)
                    decals.push_back({tri->name.str(), tri->colour, tri->points[0]});
                continue;
            }
            if (const auto* q = std::get_if<ui::ImageCmd>(&cmd); q && q->name.empty())
                strokes.push_back({q->colour, std::hypot(q->corners[0].x - q->corners[3].x,
                                                         q->corners[0].y - q->corners[3].y)});
            if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) {
                texts.push_back(t->text.str());
                text_colours.push_back(t->colour);
            }
        }
    }
    std::vector<Decal> decals_of(std::string_view sprite) const {
        std::vector<Decal> out;
        for (const Decal& d : decals)
            if (d.sprite == sprite) out.push_back(d);
        return out;
    }
    bool has_decal(std::string_view sprite, std::uint32_t colour) const {
        return std::ranges::any_of(decals, [&](const Decal& d) { return d.sprite == sprite && d.colour == colour; });
    }
    // Chevron strokes: 2 pixels wide; their colour without alpha.
    std::vector<std::uint32_t> chevron_rgbs() const {
        std::vector<std::uint32_t> out;
        for (const Stroke& s : strokes)
            if (std::abs(s.width - 2.0f) < 0.01f) out.push_back(s.colour & 0xFFFFFFu);
        return out;
    }
    // Where the decal of radius r (no turn) around `centre` starts on screen.
    ui::UiPoint decal_corner(math::Vec3 centre, float r) const {
        const math::Mat4 vp = render::camera_view_projection(game::game_camera_inputs(*st), kW, kH);
        const float x = centre.x - r, z = centre.z - r;
        const auto p = project_to_screen(vp, kW, kH, {x, aim_ground_height(*st, x, z, centre.y) + kDecalLift, z});
        return p.value_or(ui::UiPoint{-1, -1});
    }
};

TEST_F(Overlay, NoAimDrawsNothing) {
    for (std::uint64_t slot : {2u, 9u, 20u}) {
        draw(input_of(slot, 0, -1));
        EXPECT_TRUE(list.empty()) << slot;
    }
}

TEST_F(Overlay, LockColoursFollowReachAndUse) {
    struct Case {
        const char* what;
        float x;
        std::uint32_t accent;
    };
    for (const Case c : {Case{"in range", 22, 0xFFFFE890u}, Case{"out of range", 40, 0xFFFFD060u}}) {
        SCOPED_TRACE(c.what);
        st->creature_map.clear();
        monster(1, {0, 0, c.x});
        draw(input_of(0));
        EXPECT_TRUE(has_decal("@aim-lock.png", c.accent));
        const auto rgbs = chevron_rgbs();
        ASSERT_FALSE(rgbs.empty());
        for (std::uint32_t rgb : rgbs) EXPECT_EQ(rgb, c.accent & 0xFFFFFFu);
        // Not dragged: the full reach ring, its shadow, no aim marker.
        const auto rings = decals_of("@aim-range.png");
        ASSERT_GE(rings.size(), 2u);
        EXPECT_EQ(rings[0].colour, 0x50000000u);
        EXPECT_EQ(rings[1].colour, 0xE5C8ECFFu);
        EXPECT_NEAR(rings[1].first.x, decal_corner({0, 0, 0}, 30).x, 0.01);
        EXPECT_NEAR(rings[1].first.y, decal_corner({0, 0, 0}, 30).y, 0.01);
        EXPECT_FALSE(has_decal("@aim-lock.png", 0xFFC8ECFFu));
    }
}

TEST_F(Overlay, NothingToActOnShowsRedTrailAndCross) {
    draw(input_of(0, 1.0f, 0.0f));  // dragged into the empty
    const auto rgbs = chevron_rgbs();
    ASSERT_FALSE(rgbs.empty());
    for (std::uint32_t rgb : rgbs) EXPECT_EQ(rgb, 0xFF6A5Au);
    // The X: two strokes, each 6 pixels dark then 3 pixels in the edge colour.
    std::vector<std::uint32_t> cross;
    for (const Stroke& s : strokes)
        if (std::abs(s.width - 6.0f) < 0.01f || std::abs(s.width - 3.0f) < 0.01f) cross.push_back(s.colour);
    EXPECT_EQ(cross, (std::vector<std::uint32_t>{0x90000000u, 0xFFFF5A4Au, 0x90000000u, 0xFFFF5A4Au}));
    // The aim marker in the ring colour at the aim point.
    EXPECT_TRUE(has_decal("@aim-lock.png", 0xFFC8ECFFu));
}

TEST_F(Overlay, CancelTurnsEverythingGrey) {
    monster(1, {0, 0, 12});
    monster(2, {10, 0, 0});
    AimInput in = input_of(0);
    in.cancel = true;
    draw(in);
    EXPECT_TRUE(has_decal("@aim-lock.png", 0xFFA8A8A8u));   // the lock
    EXPECT_TRUE(has_decal("@aim-lock.png", 0x70A8A8A8u));   // the other target
    EXPECT_TRUE(has_decal("@aim-range.png", 0x8CA8A8A8u));  // the lock's tint
    for (std::uint32_t rgb : chevron_rgbs()) EXPECT_EQ(rgb, 0xA8A8A8u);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "cancel");
    EXPECT_EQ(text_colours[1], 0xFFA8A8A8u);
    // Without the flag the other target's ring is white.
    draw(input_of(0));
    EXPECT_TRUE(has_decal("@aim-lock.png", 0x70FFFFFFu));
}

TEST_F(Overlay, HalfDragOfASpotShrinksTheRingAndMarksTheFullReach) {
    draw(input_of(3, 0.0f, -0.5f));  // aim point (0, 0, 15), reach 30
    const auto rings = decals_of("@aim-range.png");
    ASSERT_GE(rings.size(), 3u);
    EXPECT_EQ(rings[0].colour, 0x4CC8ECFFu);  // the faint full reach
    EXPECT_NEAR(rings[0].first.x, decal_corner({0, 0, 0}, 30).x, 0.01);
    EXPECT_EQ(rings[1].colour, 0x50000000u);
    EXPECT_NEAR(rings[1].first.x, decal_corner({0, 0, 0}, 16).x, 0.01);
    EXPECT_EQ(rings[2].colour, 0xE5C8ECFFu);
    EXPECT_NEAR(rings[2].first.x, decal_corner({0, 0, 0}, 15).x, 0.01);
    EXPECT_NEAR(rings[2].first.y, decal_corner({0, 0, 0}, 15).y, 0.01);
    // The spot circle (radius 12) under its shadow at the aim point; no turn at clock 0.
    const auto areas = decals_of("@aim-area.png");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].colour, 0x58000000u);
    EXPECT_EQ(areas[1].colour, 0xF2FFE07Au);
    EXPECT_NEAR(areas[1].first.x, decal_corner({0, 0, 15}, 12).x, 0.01);
    EXPECT_NEAR(areas[1].first.y, decal_corner({0, 0, 15}, 12).y, 0.01);
    // A drag close in: the ring never below 4.
    draw(input_of(3, 0.0f, -0.21f));
    EXPECT_NEAR(decals_of("@aim-range.png")[2].first.x, decal_corner({0, 0, 0}, 6.3f).x, 0.01);
}

TEST_F(Overlay, NameTagReadsDistanceAndReach) {
    monster(1, {0, 0, 12});
    st->creature_map.at(1).label = "Grey Wolf";
    draw(input_of(0));
    EXPECT_EQ(texts, (std::vector<std::string>{"Grey Wolf", "12 / 30"}));
    EXPECT_EQ(text_colours, (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFFFFE890u}));
    st->creature_map.at(1).position = {0, 0, 40};
    draw(input_of(0));
    EXPECT_EQ(texts, (std::vector<std::string>{"Grey Wolf", "40 / 30  moves in"}));
}

TEST_F(Overlay, NameTagLeavesWhenAboveTheTargetIsBehindTheCamera) {
    // The camera looks along +z from behind the character: a selected monster
    // far back along -z lies behind it.
    const math::Mat4 vp = render::camera_view_projection(game::game_camera_inputs(*st), kW, kH);
    const math::Vec3 behind{0, 0, -200};
    ASSERT_FALSE(project_to_screen(vp, kW, kH, {behind.x, behind.y + 24.0f, behind.z}));
    st->input.selected_target = {1, 1, game::kKindMonster};
    monster(1, behind);
    draw(input_of(0));
    EXPECT_TRUE(texts.empty());
    // The range rings around the character are still drawn.
    EXPECT_FALSE(decals_of("@aim-range.png").empty());
}

TEST_F(Overlay, OwnLockHasNoTagAndNoTrail) {
    draw(input_of(1));  // the ally skill locks the own character
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(chevron_rgbs().empty());
    EXPECT_TRUE(has_decal("@aim-lock.png", 0xFFFFE890u));
    // A spot circle more than 4 away brings the trail back.
    draw(input_of(3, 0.0f, -0.5f));
    EXPECT_FALSE(chevron_rgbs().empty());
    draw(input_of(3, 0.0f, -0.1f));  // the circle 3 from the character
    EXPECT_TRUE(chevron_rgbs().empty());
}

TEST_F(Overlay, ConeAndLineOutlines) {
    monster(1, {0, 0, 20});
    draw(input_of(5));
    // Fill fan of 24 triangles, dark edge and coloured edge of 26 segments each.
    std::size_t fills = 0;
    for (const ui::UiDrawCmd& cmd : list)
        if (const auto* t = std::get_if<ui::TriangleCmd>(&cmd); t && t->name.empty() && t->colour == 0x34FFC040u)
            ++fills;
    EXPECT_EQ(fills, 24u);
    EXPECT_EQ(std::ranges::count_if(strokes, [](const Stroke& s) { return s.colour == 0xFFFFE07Au; }), 26);
    draw(input_of(6));
    fills = 0;
    for (const ui::UiDrawCmd& cmd : list)
        if (const auto* t = std::get_if<ui::TriangleCmd>(&cmd); t && t->name.empty() && t->colour == 0x34FFC040u)
            ++fills;
    EXPECT_EQ(fills, 2u);
    EXPECT_EQ(std::ranges::count_if(strokes, [](const Stroke& s) { return s.colour == 0xFFFFE07Au; }), 4);
}

}  // namespace skill_aim_overlay_test
}  // namespace vanto::skill
