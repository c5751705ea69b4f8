// The off-screen figures' sizes: each window's box by its own layout rule on
// the logical screen, turned into pixels by the interface scale; and on the
// program's road, the character window opened from the menu gets its picture
// at the size of its box.
#include "client/stage_previews.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "client/frame_road.hpp"
#include "inven/inven.hpp"

namespace vanto::client {
namespace {

constexpr std::uint32_t kU32Max = std::numeric_limits<std::uint32_t>::max();

PreviewScreen logical(std::uint32_t w, std::uint32_t h, bool touch = false) { return preview_screen(w, h, 1.0f, touch); }

TEST(PreviewScreen, TheWindowIsDividedByAScaleAboveOne) {
    struct Case {
        std::uint32_t w, h;
        float scale;
        std::uint32_t lw, lh;
    } cases[] = {
        {1920, 1080, 2.0f, 960, 540}, {1280, 720, 1.0f, 1280, 720}, {1280, 720, 0.75f, 1280, 720},
        {1281, 721, 2.0f, 641, 361},  // halves round away from zero: 640.5 -> 641
        {1, 1, 4.0f, 1, 1},           // never below one unit
    };
    for (const Case& c : cases) {
        const PreviewScreen s = preview_screen(c.w, c.h, c.scale, false);
        EXPECT_EQ(s.width, c.lw) << c.w << "x" << c.h << " at " << c.scale;
        EXPECT_EQ(s.height, c.lh) << c.w << "x" << c.h << " at " << c.scale;
        EXPECT_EQ(s.scale, c.scale);
    }
}

TEST(PreviewPixels, RoundedAtLeastOneAndHeldWithinU32) {
    struct Case {
        PreviewBox box;
        float scale;
        PreviewPixels px;
    } cases[] = {
        {{100.4f, 50.6f}, 1.0f, {100, 51}},
        {{100.5f, 10.0f}, 2.0f, {201, 20}},
        {{100.0f, 100.0f}, 0.5f, {50, 50}},  // the scale applies below 1 too
        {{-5.0f, 0.2f}, 1.0f, {1, 1}},
        {{1e12f, std::numeric_limits<float>::infinity()}, 1.0f, {kU32Max, kU32Max}},
        {{std::numeric_limits<float>::quiet_NaN(), 3.0f}, 1.0f, {1, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(preview_pixels(c.box, c.scale), c.px) << c.box.width << "x" << c.box.height;
}

TEST(CharacterPreviewSize, OnlyAsAWindowOfItsOwnAndNotOnTheNarrowStatsTab) {
    struct Case {
        const char* name;
        CharacterPreviewWindow window;
        PreviewScreen screen;
        std::optional<PreviewPixels> px;
    } cases[] = {
        {"narrow portrait with the Bag page", {true, true, false, false, 0}, logical(700, 900), std::nullopt},
        {"the same 800 wide", {true, true, false, false, 0}, logical(800, 900), PreviewPixels{744, 444}},
        {"narrow, kept a window", {true, true, true, false, 0}, logical(700, 900), PreviewPixels{644, 444}},
        {"closed", {false, false, false, false, 0}, logical(1280, 720), std::nullopt},
        {"wide, no bag beside", {true, false, false, false, 0}, logical(1280, 720), PreviewPixels{513, 403}},
        {"wide, the stats tab has no say", {true, false, false, true, 0}, logical(1280, 720), PreviewPixels{513, 403}},
        {"a 600 bag beside", {true, true, false, false, 600}, logical(1280, 720), PreviewPixels{277, 334}},
        {"a bag leaving less than 560", {true, true, false, false, 800}, logical(1280, 720), PreviewPixels{424, 373}},
        {"not wide on the stats tab", {true, true, false, true, 800}, logical(1280, 720), std::nullopt},
        {"touch layout, enlarged by 1.18", {true, false, false, false, 0}, logical(1280, 720, true),
         PreviewPixels{556, 396}},
        {"scale 2 on 1920 x 1080", {true, false, false, false, 0}, preview_screen(1920, 1080, 2.0f, false),
         PreviewPixels{822, 605}},
    };
    for (const Case& c : cases) {
        const auto box = character_preview_size(c.window, c.screen);
        ASSERT_EQ(box.has_value(), c.px.has_value()) << c.name;
        if (box) EXPECT_EQ(preview_pixels(*box, c.screen.scale), *c.px) << c.name;
    }
}

TEST(InspectPreviewSize, GoneOnTheNarrowSecondPageAndWhenScrolledPastTheBox) {
    const PreviewScreen wide = logical(1280, 720);
    const auto box = inspect_preview_size(false, 0, wide);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(preview_pixels(*box, 1.0f), (PreviewPixels{410, 371}));
    // The box is 371.1 high: it stays until the page is scrolled 60 past it.
    EXPECT_TRUE(inspect_preview_size(false, 60.0f + box->height, wide).has_value());
    EXPECT_FALSE(inspect_preview_size(false, 60.0f + box->height + 0.5f, wide).has_value());
    EXPECT_TRUE(inspect_preview_size(true, 0, wide).has_value()) << "the wide panel shows both pages";

    const PreviewScreen narrow = logical(600, 800);
    ASSERT_TRUE(inspect_preview_size(false, 0, narrow).has_value());
    EXPECT_EQ(preview_pixels(*inspect_preview_size(false, 0, narrow), 1.0f), (PreviewPixels{548, 371}));
    EXPECT_FALSE(inspect_preview_size(true, 0, narrow).has_value());
}

TEST(WearAndPetPreviewSize, TheirPanelsBoxes) {
    EXPECT_EQ(preview_pixels(wear_preview_size(logical(1280, 720)), 1.0f), (PreviewPixels{341, 406}));
    EXPECT_EQ(preview_pixels(pet_preview_size(logical(1280, 720)), 1.0f), (PreviewPixels{332, 287}));
    // Below 660 wide the pet panel stacks the figure over its list.
    EXPECT_EQ(preview_pixels(pet_preview_size(logical(600, 800)), 1.0f), (PreviewPixels{564, 356}));
    EXPECT_EQ(preview_pixels(pet_preview_size(logical(600, 240)), 1.0f), (PreviewPixels{564, 62}));
    // Twice the logical box at scale 2.
    const PreviewScreen doubled = preview_screen(2560, 1440, 2.0f, false);
    const PreviewBox wear = wear_preview_size(logical(1280, 720));
    EXPECT_EQ(preview_pixels(wear_preview_size(doubled), doubled.scale),
              preview_pixels({2 * wear.width, 2 * wear.height}, 1.0f));
    EXPECT_EQ(preview_pixels(pet_preview_size(doubled), doubled.scale), (PreviewPixels{664, 574}));
}

TEST(StylePreviewSize, ThePreviewColumnOrNone) {
    ui::WindowColumnsLayout l;
    l.preview = ui::xywh(10, 20, 180.4f, 240.6f);
    EXPECT_FALSE(style_preview_size(l).has_value());
    l.preview_shown = true;
    ASSERT_TRUE(style_preview_size(l).has_value());
    EXPECT_EQ(preview_pixels(*style_preview_size(l), 1.0f), (PreviewPixels{180, 241}));
}

// On the program's road: the menu opens the character window at 1280 x 720
// with no bag beside it, and its figure is drawn at its box's 513 x 403.
TEST_F(FrameRoad, TheCharacterFigureIsDrawnAtItsBoxSize) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Char"));
    auto* screen = dynamic_cast<StageScreen*>(controller().game());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(inven::inventory_window(state())->ui.character_open);
    ASSERT_EQ(inven::inventory_side_width(state()), 0u);
    const auto drawn = [&]() -> std::optional<PreviewPixels> {
        for (const DrawnPreview& d : screen->previews().last_drawn())
            if (d.name == "@character-preview") return d.size;
        return std::nullopt;
    };
    ASSERT_TRUE(redraw_until([&] { return drawn().has_value(); }));
    EXPECT_EQ(*drawn(), (PreviewPixels{513, 403}));
    const auto& target = screen->previews().images().targets.at("@character-preview");
    EXPECT_EQ(target.width, 513u);
    EXPECT_EQ(target.height, 403u);
    // Drawn again on every redraw, once.
    for (int i = 0; i < 3; ++i) {
        redraw();
        std::size_t drawn_now = 0;
        for (const DrawnPreview& d : screen->previews().last_drawn()) drawn_now += d.name == "@character-preview";
        EXPECT_EQ(drawn_now, 1u);
    }
}

}  // namespace
}  // namespace vanto::client
