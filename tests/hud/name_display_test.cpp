// Laying out and drawing name plates: culling at the screen's edges, the
// corner that does not shake, the hit lists of the touch controls and the
// HP bar.
#include "hud/name_display.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vanto::hud {
namespace {

PlateSource plate(std::uint16_t kind, std::uint32_t id, float sx, float sy) {
    PlateSource p;
    p.kind = kind;
    p.id = id;
    p.name = "Bob";
    p.sx = sx;
    p.sy = sy;
    p.visible = true;
    p.target_key = kind < kPlatePet;
    return p;
}

const ui::TextCmd* text(const ui::UiDrawList& list, std::string_view needle) {
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text.find(needle) != std::string::npos) return t;
    return nullptr;
}

struct PlateDraw : ::testing::Test {
    ui::FontSystem fonts;
    NamePlates state;
    ui::UiDrawList out;
    void draw(std::vector<PlateSource> plates, bool touch = false) {
        out.clear();
        draw_name_plates(state, fonts, {.touch_layout = touch}, plates, out);
    }
};

TEST(PlateCulling, PointsCloserThanTheLimitsToAnEdgeAreNotDrawn) {
    struct Case {
        float x, y;
        bool drawn;
    };
    const Case cases[] = {{39, 300, false}, {40, 300, true},  {994, 300, true}, {994.5f, 300, false},
                          {500, 39, false}, {500, 40, true},  {500, 738, true}, {500, 739, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(plate_on_screen(c.x, c.y, 1024, 768), c.drawn);
    }
}

// One pixel keeps the last corner; two make the plate jump.
TEST_F(PlateDraw, APlateMovingOnePixelKeepsItsCornerTwoJump) {
    draw({plate(0, 9, 500, 300)});
    const float x = text(out, "Bob")->x;
    draw({plate(0, 9, 501, 301)});
    EXPECT_EQ(text(out, "Bob")->x, x);
    draw({plate(0, 9, 502, 300)});
    EXPECT_EQ(text(out, "Bob")->x, x + 2);
}

// A culled plate keeps its corner while collected; an uncollected one loses it.
TEST_F(PlateDraw, TheCornerCacheFollowsTheCollectedPlates) {
    draw({plate(0, 9, 500, 300), plate(2, 9, 600, 300)});
    EXPECT_EQ(state.cache.size(), 2u);
    PlateSource off = plate(0, 9, 500, 300);
    off.visible = false;
    draw({off});
    EXPECT_EQ(state.cache.size(), 1u);
    EXPECT_TRUE(state.cache.contains(plate_key(0, 9)));
    draw({});
    EXPECT_TRUE(state.cache.empty());
}

// The touch layout lists the actor plates for taps; drops get their label
// rectangles with the layout's margin; every call starts both lists anew.
TEST_F(PlateDraw, HitListsAreRebuiltEachCall) {
    PlateSource drop = plate(kPlateMoney, 4, 300, 300);
    drop.drop = true;
    drop.pickup_key = 4 | kMoneyPickupBit;
    draw({plate(0, 9, 500, 300), drop}, true);
    ASSERT_EQ(state.taps.size(), 1u);
    EXPECT_EQ(state.taps[0].id, 9u);
    ASSERT_EQ(state.drops.size(), 1u);
    EXPECT_EQ(state.drops[0].pickup_key, 4u | kMoneyPickupBit);
    const float touch_width = state.drops[0].rect.width;
    draw({drop}, false);
    EXPECT_TRUE(state.taps.empty());
    ASSERT_EQ(state.drops.size(), 1u);
    EXPECT_FLOAT_EQ(touch_width - state.drops[0].rect.width, 12.0f);  // margins 10 and 4 on both sides
}

// The HP bar hangs under the anchor, its fill capped at the full width; a
// maximum of 0 draws no bar.
TEST_F(PlateDraw, TheHpBarIsCappedAndNeedsAMaximum) {
    const auto fill_width = [&](std::uint32_t hp, std::uint32_t max) -> std::optional<float> {
        PlateSource p = plate(2, 5, 500, 300);
        p.hp_shown = true;
        p.hp = hp;
        p.hp_max = max;
        draw({p});
        for (const auto& c : out)
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->colour == 0xFF9F363Au)
                return i->corners[1].x - i->corners[0].x;
        return std::nullopt;
    };
    EXPECT_FLOAT_EQ(*fill_width(40, 80), 43.0f);
    EXPECT_FLOAT_EQ(*fill_width(200, 80), 86.0f);
    EXPECT_FALSE(fill_width(0, 80).has_value());
    EXPECT_FALSE(fill_width(10, 0).has_value());
}

}  // namespace
}  // namespace vanto::hud
