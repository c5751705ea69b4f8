// Shape and icon primitives: the command patterns they append.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <numbers>

#include "ui/arc.hpp"
#include "ui/ui_clock.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"

namespace vanto::ui {
namespace shapes_test {

struct Box {
    float l, t, r, b;
    friend bool operator==(const Box&, const Box&) = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.l << "," << b.t << ")-(" << b.r << "," << b.b << ")";
}
Box box_of(const UiDrawCmd& cmd) {
    const auto& img = std::get<ImageCmd>(cmd);
    return {img.corners[0].x, img.corners[0].y, img.corners[2].x, img.corners[2].y};
}
Box uv_box_of(const UiDrawCmd& cmd) {
    const auto& img = std::get<ImageCmd>(cmd);
    return {img.uv[0].x, img.uv[0].y, img.uv[2].x, img.uv[2].y};
}
std::size_t count_triangles(const UiDrawList& list) {
    return static_cast<std::size_t>(std::ranges::count_if(list, [](const UiDrawCmd& c) { return std::holds_alternative<TriangleCmd>(c); }));
}

TEST(UiShapes, GradientBands) {
    struct Case {
        float height;
        std::size_t bands;
    } cases[] = {{6, 1}, {12, 2}, {1000, 24}, {0, 1}, {-5, 1}, {13, 3}};
    for (const auto& c : cases) {
        UiDrawList list;
        push_gradient_rect(list, UiRect::from_xywh(0, 10, 50, c.height), 0xFF000000, 0x80FF0064);
        ASSERT_EQ(list.size(), c.bands) << c.height;
        EXPECT_EQ(std::get<ImageCmd>(list.front()).colour, 0xFF000000u);
        if (c.bands >= 2) {
            EXPECT_EQ(std::get<ImageCmd>(list.back()).colour, 0x80FF0064u);
        }
    }
    UiDrawList list;
    push_gradient_rect(list, UiRect::from_xywh(0, 10, 50, 6), 0xFF000000, 0xFFFFFFFF);
    EXPECT_EQ(box_of(list[0]), (Box{0, 10, 50, 16.5f}));
    list.clear();
    push_gradient_rect(list, UiRect::from_xywh(0, 0, 50, 18), 0xFF000000, 0xFFFFFFFF);  // 3 bands: f = 0, 0.5, 1
    EXPECT_EQ(std::get<ImageCmd>(list[1]).colour, 0xFF808080u);
    EXPECT_EQ(box_of(list[1]), (Box{0, 6, 50, 12.5f}));
}

TEST(UiShapes, RoundedRectangle) {
    UiDrawList list;
    push_rounded_rect(list, UiRect::from_xywh(0, 0, 40, 20), 30, 1);  // corner 10
    ASSERT_EQ(list.size(), 27u);
    EXPECT_EQ(count_triangles(list), 24u);
    EXPECT_EQ(box_of(list[0]), (Box{10, 0, 30, 20}));
    EXPECT_EQ(box_of(list[1]), (Box{0, 10, 10, 10}));  // left column: zero height
    EXPECT_EQ(box_of(list[2]), (Box{30, 10, 40, 10}));
    const auto& first_fan = std::get<TriangleCmd>(list[3]);  // top-left corner from 180 degrees
    EXPECT_EQ(first_fan.points[0], (UiPoint{10, 10}));
    EXPECT_NEAR(first_fan.points[1].x, 0, 1e-5);
    EXPECT_NEAR(first_fan.points[1].y, 10, 1e-5);
    for (float radius : {0.9f, 30.0f}) {
        list.clear();
        push_rounded_rect(list, UiRect::from_xywh(0, 0, radius < 1 ? 40.0f : 1.5f, 20), radius, 1);
        ASSERT_EQ(list.size(), 1u) << radius;
    }
}

// A ring: 32 segments of two untextured triangles each, every corner on the
// outer or the inner circle; thicker than its radius it fills to the centre.
TEST(UiShapes, RingOfThirtyTwoSegments) {
    UiDrawList list;
    push_ring(list, 10, 20, 8, 3, 0xFF00FF00u);
    ASSERT_EQ(list.size(), 64u);
    for (const UiDrawCmd& c : list) {
        const auto& t = std::get<TriangleCmd>(c);
        EXPECT_TRUE(t.name.empty());
        EXPECT_EQ(t.colour, 0xFF00FF00u);
        for (const UiPoint& p : t.points) {
            const float d = std::hypot(p.x - 10, p.y - 20);
            EXPECT_TRUE(std::fabs(d - 8) < 1e-4f || std::fabs(d - 5) < 1e-4f) << d;
        }
    }
    list.clear();
    push_ring(list, 0, 0, 4, 9, 1);
    for (const UiDrawCmd& c : list)
        for (const UiPoint& p : std::get<TriangleCmd>(c).points) {
            const float d = std::hypot(p.x, p.y);
            EXPECT_TRUE(std::fabs(d - 4) < 1e-4f || d < 1e-4f) << d;
        }
}

TEST(UiShapes, DiscRotationAndNineSlice) {
    UiDrawList list;
    push_circle_segments(list, "disc", 5, 5, 2, UiRect{0.5f, 1, 0, 0.5f, 0.5f, 0.5f}, 1);
    ASSERT_EQ(list.size(), 28u);
    const auto& t0 = std::get<TriangleCmd>(list[0]);
    EXPECT_EQ(t0.name, "disc");
    EXPECT_EQ(t0.uv[0], (UiPoint{0.75f, 0.25f}));
    EXPECT_EQ(t0.uv[1], (UiPoint{1.0f, 0.25f}));
    EXPECT_EQ(t0.points[1], (UiPoint{7, 5}));

    list.clear();
    push_rotated_sprite(list, "s", 0, 0, 20, 10, std::numbers::pi_v<float> / 2, UiRect{0, 1, 0, 1, 1, 1}, 1);
    const auto& q = std::get<ImageCmd>(list[0]);
    EXPECT_NEAR(q.corners[0].x, 5, 1e-5);
    EXPECT_NEAR(q.corners[0].y, -10, 1e-5);
    EXPECT_NEAR(q.corners[2].x, -5, 1e-5);
    EXPECT_NEAR(q.corners[2].y, 10, 1e-5);

    list.clear();
    draw_frame_panel(list, UiRect::from_xywh(0, 0, 20, 100), 44, 56);
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(box_of(list[0]), (Box{0, 0, 5, 44}));      // 5-pixel side columns, 44-pixel top band
    EXPECT_EQ(box_of(list[8]), (Box{15, 55, 20, 100}));  // 45-pixel bottom band (0.45 x 100)
    EXPECT_EQ(uv_box_of(list[4]), (Box{0.03125f, 0.09375f, 0.96875f, 0.875f}));
    EXPECT_EQ(std::get<ImageCmd>(list[4]).name, "@inventory-frame.png");
}

TEST(UiIcons, SheetCellsAndCurrency) {
    UiDrawList list;
    draw_slot_atlas_cell(list, 6, UiRect::from_xywh(0, 0, 10, 10), 1);
    draw_slot_atlas_cell(list, 17, UiRect::from_xywh(0, 0, 10, 10), 1);
    EXPECT_EQ(uv_box_of(list[0]), (Box{0.5f, 0.25f, 0.75f, 0.5f}));
    EXPECT_EQ(uv_box_of(list[1]), (Box{0.25f, 1.0f, 0.5f, 1.25f}));
    push_hud_flat_icon(list, 10, 10, 8, 1);
    EXPECT_EQ(box_of(list[2]), (Box{6, 6, 14, 14}));
    EXPECT_EQ(uv_box_of(list[2]), (Box{0.4f, 0, 0.5f, 1}));

    struct Case {
        bool premium;
        float width;
        std::string name;
    } cases[] = {{false, 16, "@native-gold.png"}, {true, 16, "@native-premium.png"},
                 {false, 16.01f, "@currency-native-hd.png"}, {true, 40, "@currency-native-hd.png"}};
    for (const auto& c : cases) {
        list.clear();
        draw_currency_icon(list, c.premium, UiRect::from_xywh(1, 2, c.width, 5));
        EXPECT_EQ(std::get<ImageCmd>(list[0]).name, c.name);
        EXPECT_EQ(box_of(list[0]), (Box{1, 2, 1 + c.width, 2 + c.width}));
    }
    EXPECT_NEAR(uv_box_of(list[0]).l, 1030.0f / 1774.0f, 1e-6);
}

TEST(UiIcons, VectorIcons) {
    UiDrawList list;
    draw_lock_icon(list, UiRect::from_xywh(0, 0, 20, 30), 0xFF112233);  // unit 2, centre (10, 15)
    ASSERT_EQ(list.size(), 65u);
    EXPECT_EQ(count_triangles(list), 64u);
    EXPECT_EQ(box_of(list[64]), (Box{5.2f, 13.8f, 14.8f, 21}));
    const auto& seg = std::get<TriangleCmd>(list[0]);  // inner start, outer start, outer end
    EXPECT_NEAR(seg.points[0].x, 12, 1e-5);
    EXPECT_NEAR(seg.points[1].x, 13.2f, 1e-5);
    EXPECT_NEAR(seg.points[0].y, 12.6f, 1e-5);

    list.clear();
    draw_notify_icon(list, UiRect::from_xywh(0, 0, 100, 100), 0xFF00FF00);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(std::get<ImageCmd>(list[0]).colour, 0xFFD8D8D8u);
    EXPECT_EQ(std::get<ImageCmd>(list[2]).colour, 0xA000FF00u);
    EXPECT_NEAR(box_of(list[2]).t, 52, 1e-4);

    // The spinner turns at 5 radians per second from its first use.
    platform::Clock clock;
    clock.set({});
    AnimationTime spin;
    list.clear();
    draw_loading_spinner(list, 0, 0, 10, 0xFF123456, spin.seconds(clock.now()));  // starts the count: angle 0
    clock.advance(std::chrono::milliseconds(100));
    draw_loading_spinner(list, 0, 0, 10, 0xFF123456, spin.seconds(clock.now()));  // angle 0.5
    ASSERT_EQ(list.size(), 6u);
    const Box dot = box_of(list[0]);
    EXPECT_NEAR(dot.l, 8.2f, 1e-5);
    EXPECT_NEAR(dot.r, 11.8f, 1e-5);
    EXPECT_NEAR(dot.t, -1.8f, 1e-5);
    EXPECT_EQ(std::get<ImageCmd>(list[1]).colour, 0xA8123456u);
    const Box turned = box_of(list[3]);
    EXPECT_NEAR((turned.l + turned.r) / 2, 10 * std::cos(0.5f), 1e-4);
}

TEST(AnimationTime, CountsFromTheFirstAskAndRestarts) {
    platform::Clock clock;
    clock.set({});
    clock.advance(std::chrono::seconds(40));  // a start long past: only the first ask counts
    AnimationTime t;
    EXPECT_EQ(t.seconds(clock.now()), 0.0f);
    clock.advance(std::chrono::milliseconds(2500));
    EXPECT_FLOAT_EQ(t.seconds(clock.now()), 2.5f);
    clock.advance(std::chrono::hours(30));  // whole seconds stay exact over a long run
    EXPECT_FLOAT_EQ(t.seconds(clock.now()), 108002.5f);
    t.restart();
    EXPECT_EQ(t.seconds(clock.now()), 0.0f);
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_FLOAT_EQ(t.seconds(clock.now()), 0.1f);
}

TEST(UiIcons, LevelBadge) {
    struct Case {
        std::uint8_t level;
        std::string text;
        std::uint32_t colour;
    } cases[] = {{9, "+9", 0xFFFFD758}, {10, "+10", 0xFFFF7A3C}, {100, "+100", 0xFFFF7A3C}};
    for (const auto& c : cases) {
        UiDrawList list;
        draw_count_badge(list, 3, UiRect::from_xywh(0, 0, 50, 50), c.level);  // dw 6.5, bh 18
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(box_of(list[0]), (Box{1, 1, 1 + 6.5f * c.text.size() + 7, 19}));
        const auto& t = std::get<TextCmd>(list[1]);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.colour, c.colour);
        EXPECT_EQ(t.style, 3u);
        EXPECT_EQ(t.y, 4);
    }
    UiDrawList list;
    draw_count_badge(list, 3, UiRect::from_xywh(0, 0, 50, 50), 0);
    EXPECT_TRUE(list.empty());
}

TEST(UiIcons, ItemAndSkillIcons) {
    UiDrawList list;
    const UiRect dest = UiRect::from_xywh(0, 0, 34, 34);
    push_item_icon(list, rules::ItemIconFields{"", {1, 1}}, dest, 0xFFFFFFFF);
    EXPECT_EQ(std::get<ImageCmd>(list[0]).colour, kMissingIconColour);
    EXPECT_TRUE(std::get<ImageCmd>(list[0]).name.empty());
    push_item_icon(list, rules::ItemIconFields{"item01.dds", {2, 3}}, dest, 0x80FFFFFF);
    EXPECT_EQ(std::get<ImageCmd>(list[1]).name, "item01.dds");
    const Box uv = uv_box_of(list[1]);
    EXPECT_FLOAT_EQ(uv.l, 70.25f / 512);
    EXPECT_FLOAT_EQ(uv.r, 70.25f / 512 + 35.0f / 512);
    EXPECT_FLOAT_EQ(uv.t, 105.25f / 256);

    const rules::SkillIconTable skills{{7, {"skill.dds", {0, 0}, 1}}, {8, {"skill.dds", {1, 0}, 1}},
                                       {9, {"skill.dds", {2, 0}, 1}}};
    const SkillCooldownTable cooldowns{{8, {3, 0}}, {9, {5, 2}}};
    const SkillIconSource game{skills, cooldowns};
    struct Case {
        std::uint32_t id;
        std::size_t commands;
    } cases[] = {{6, 0}, {7, 1}, {8, 2}, {9, 2}};
    for (const auto& c : cases) {
        list.clear();
        push_skill_icon(list, game, c.id, UiRect::from_xywh(10, 10, 34, 34));
        ASSERT_EQ(list.size(), c.commands) << c.id;
        if (c.commands == 2) {
            EXPECT_EQ(box_of(list[1]), (Box{11, 11, 43, 43})) << c.id;  // full height
        }
    }
    const SkillCooldownTable half{{7, {1, 2}}};
    list.clear();
    push_skill_icon(list, SkillIconSource{skills, half}, 7, UiRect::from_xywh(10, 10, 34, 34));
    EXPECT_EQ(box_of(list[1]), (Box{11, 27, 43, 43}));
    EXPECT_EQ(std::get<ImageCmd>(list[1]).colour, kCooldownShadeColour);
}

}  // namespace shapes_test
}  // namespace vanto::ui
