#include "ui/draw_list.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "font_fixture.hpp"
#include "platform/panic.hpp"
#include "ui/font.hpp"

namespace vanto::ui {
namespace {

struct Box {
    float l, t, r, b;
    friend bool operator==(const Box&, const Box&) = default;
};

Box box_of(const UiDrawCmd& cmd) {
    const auto& img = std::get<ImageCmd>(cmd);
    return {img.corners[0].x, img.corners[0].y, img.corners[2].x, img.corners[2].y};
}

void PrintTo(const Box& b, std::ostream* os) { *os << "(" << b.l << "," << b.t << ")-(" << b.r << "," << b.b << ")"; }

TEST(DrawList, BorderedRectIsTheFillThenFourEdges) {
    UiDrawList list;
    push_quad_command(list, UiRect::from_xywh(50, 50, 1, 1), 0xFF00FF00);
    push_bordered_rect(list, UiRect::from_xywh(0, 0, 10, 10), 0x80112233, 0xFFFFFFFF);
    ASSERT_EQ(list.size(), 6u);
    const Box expected[] = {{0, 0, 10, 10}, {0, 0, 10, 1}, {0, 9, 10, 10}, {0, 0, 1, 10}, {9, 0, 10, 10}};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& img = std::get<ImageCmd>(list[i + 1]);
        EXPECT_EQ(box_of(list[i + 1]), expected[i]) << i;
        EXPECT_EQ(img.colour, i == 0 ? 0x80112233u : 0xFFFFFFFFu);
        EXPECT_TRUE(img.name.empty());
        EXPECT_EQ(img.uv, (std::array<UiPoint, 4>{UiPoint{0, 0}, UiPoint{1, 0}, UiPoint{1, 1}, UiPoint{0, 1}}));
        EXPECT_EQ(img.corners[1], (UiPoint{expected[i].r, expected[i].t}));
        EXPECT_EQ(img.corners[3], (UiPoint{expected[i].l, expected[i].b}));
    }
}

// Sprite names are held in place up to DrawString::kInlineSize bytes and in the
// heap past it; either way the command keeps the whole name, through copies
// and clipping.
TEST(DrawList, SpriteNamesOfEveryLengthAreKeptWhole) {
    const std::string cases[] = {
        "",
        "a.dds",
        std::string(DrawString::kInlineSize, 'x'),
        std::string(DrawString::kInlineSize, 'y') + "z",
        "interface\\login\\" + std::string(300, 'n') + ".tga",
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE(name.size());
        UiDrawList list;
        push_sprite_quad(list, name, UiRect::from_xywh(0, 0, 10, 10), UiRect::from_xywh(0, 0, 1, 1), 0xFFFFFFFF);
        const UiDrawList copy = list;
        auto& img = std::get<ImageCmd>(list[0]);
        EXPECT_EQ(img.name.view(), name);
        EXPECT_EQ(std::get<ImageCmd>(copy[0]).name, name);
        EXPECT_EQ(img.name.empty(), name.empty());
        // Reassigning a short name over a long one (and back) leaves only the new one.
        img.name = "b";
        EXPECT_EQ(img.name, "b");
        img.name = name;
        EXPECT_EQ(img.name.str(), name);
    }
}

TEST(DrawList, SpriteQuadTakesRectanglesAsGiven) {
    UiDrawList list;
    push_sprite_quad(list, "@hud-flat.png", {30, 10, 40, 20, 0, 0}, {0, 1, 0, 1, 0, 0}, 0xFFFFFFFF);
    const auto& img = std::get<ImageCmd>(list[0]);
    EXPECT_EQ(img.name, "@hud-flat.png");
    EXPECT_EQ(img.corners, (std::array<UiPoint, 4>{UiPoint{30, 40}, UiPoint{10, 40}, UiPoint{10, 20}, UiPoint{30, 20}}));
    EXPECT_EQ(img.uv, (std::array<UiPoint, 4>{UiPoint{0, 0}, UiPoint{1, 0}, UiPoint{1, 1}, UiPoint{0, 1}}));
}

class Clip : public ::testing::Test {
protected:
    FontCell cell{FontSystem{}};
    std::size_t style = [this] {
        auto fonts = cell.hold();
        return get_text_style(*fonts, "GameText", 9, 0x2029);  // no face: 6 px a character, line 14
    }();
};

TEST_F(Clip, ImageQuadsAreCutWithTheirTextureCoordinates) {
    UiDrawList list;
    push_sprite_quad(list, "a", UiRect::from_xywh(0, 0, 100, 100), {0, 1, 0, 1, 1, 1}, 0xFFFFFFFF);
    const UiRect clip{25, 75, 50, 150, 50, 100};
    ASSERT_TRUE(clip_draw_cmd(cell, clip, list[0]));
    const auto& img = std::get<ImageCmd>(list[0]);
    EXPECT_EQ(box_of(list[0]), (Box{25, 50, 75, 100}));
    EXPECT_EQ(img.corners[1], (UiPoint{75, 50}));
    EXPECT_EQ(img.corners[3], (UiPoint{25, 100}));
    EXPECT_EQ(img.uv, (std::array<UiPoint, 4>{UiPoint{0.25f, 0.5f}, UiPoint{0.75f, 0.5f}, UiPoint{0.75f, 1.0f},
                                              UiPoint{0.25f, 1.0f}}));
}

TEST_F(Clip, QuadsTouchingOrOutsideAreDroppedAndNanBoundsIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        UiRect clip;
        bool kept;
        Box box;
    } cases[] = {
        {{100, 200, 0, 200, 0, 0}, false, {}},    // touches the right edge: width 0
        {{0, 200, 100, 200, 0, 0}, false, {}},    // touches the bottom edge
        {{150, 200, 0, 200, 0, 0}, false, {}},    // wholly outside
        {{0, 100, 0, 100, 0, 0}, true, {0, 0, 100, 100}},  // wholly inside: unchanged
        {{nan, 40, nan, nan, 0, 0}, true, {0, 0, 40, 100}},
    };
    for (auto& c : cases) {
        UiDrawCmd cmd = ImageCmd{"", {UiPoint{0, 0}, UiPoint{100, 0}, UiPoint{100, 100}, UiPoint{0, 100}},
                                 {UiPoint{0, 0}, UiPoint{1, 0}, UiPoint{1, 1}, UiPoint{0, 1}}, 0};
        EXPECT_EQ(clip_draw_cmd(cell, c.clip, cmd), c.kept);
        if (c.kept) {
            EXPECT_EQ(box_of(cmd), c.box);
        }
    }
}

TEST_F(Clip, TrianglesAreKeptWholeOrDropped) {
    const UiRect clip{0, 10, 0, 10, 10, 10};
    UiDrawCmd on_edge = TriangleCmd{"", {UiPoint{0, 0}, UiPoint{10, 0}, UiPoint{10, 10}}, {}, 0};
    UiDrawCmd outside = TriangleCmd{"", {UiPoint{0, 0}, UiPoint{11, 0}, UiPoint{10, 10}}, {}, 0};
    const auto before = std::get<TriangleCmd>(on_edge).points;
    EXPECT_TRUE(clip_draw_cmd(cell, clip, on_edge));
    EXPECT_EQ(std::get<TriangleCmd>(on_edge).points, before);
    EXPECT_FALSE(clip_draw_cmd(cell, clip, outside));
}

TEST_F(Clip, TextIsMeasuredTranslated) {
    const UiRect clip{0, 60, 0, 20, 60, 20};
    UiDrawCmd fits = TextCmd{"OK", style, 0, 0, 0};
    EXPECT_TRUE(clip_draw_cmd(cell, clip, fits));
    UiDrawCmd too_low = TextCmd{"OK", style, 0, 7, 0};  // 7 + 14 > 20
    EXPECT_FALSE(clip_draw_cmd(cell, clip, too_low));
    test::ScopedTranslations table({{"OK", "Translated"}});  // 60 px wide
    UiDrawCmd wide = TextCmd{"OK", style, 1, 0, 0};
    EXPECT_FALSE(clip_draw_cmd(cell, clip, wide));
    EXPECT_EQ(std::get<TextCmd>(wide).text, "OK");
    UiDrawCmd exact = TextCmd{"OK", style, 0, 0, 0};
    EXPECT_TRUE(clip_draw_cmd(cell, clip, exact));
}

TEST_F(Clip, ClippingAListKeepsTheOrderOfTheSurvivors) {
    UiDrawList empty;
    clip_draw_list(empty, cell, {0, 10, 0, 10, 10, 10});
    EXPECT_TRUE(empty.empty());

    UiDrawList list;
    for (int i = 0; i < 6; ++i) push_quad_command(list, UiRect::from_xywh(static_cast<float>(i * 10), 0, 5, 5), static_cast<std::uint32_t>(i));
    list.push_back(TextCmd{"AB", style, 0, 0, 99});
    clip_draw_list(list, cell, {0, 35, 0, 20, 35, 20});
    ASSERT_EQ(list.size(), 5u);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(std::get<ImageCmd>(list[i]).colour, i);
    EXPECT_EQ(std::get<TextCmd>(list[4]).colour, 99u);
    EXPECT_FALSE(cell.held());
}

TEST_F(Clip, ClippingTextWhileTheFontSystemIsHeldEndsTheProgram) {
    PanicHook saved = set_panic_hook({});
    UiDrawCmd text = TextCmd{"OK", style, 0, 0, 0};
    auto held = cell.hold();
    EXPECT_THROW(clip_draw_cmd(cell, {0, 60, 0, 20, 60, 20}, text), PanicUnwind);
    set_panic_hook(saved);
}

}  // namespace
}  // namespace vanto::ui
