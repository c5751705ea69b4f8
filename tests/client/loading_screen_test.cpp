// The loading screen: its picture, title and hint from the map entry, its
// draw list for landscape and portrait windows, and its life (the capped
// steps, the animation and when it may close).
#include "client/loading_screen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::client {
namespace loading_screen_test {

ui::FontCell& fonts() {
    static ui::FontCell cell = [] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return ui::FontCell(std::move(f));
    }();
    return cell;
}

const ui::ImageCmd& image(const ui::UiDrawList& list, std::size_t i) { return std::get<ui::ImageCmd>(list.at(i)); }
const ui::TextCmd& text(const ui::UiDrawList& list, std::size_t i) { return std::get<ui::TextCmd>(list.at(i)); }
// Left, top, width, height of an image command.
std::array<float, 4> box(const ui::ImageCmd& c) {
    return {c.corners[0].x, c.corners[0].y, c.corners[2].x - c.corners[0].x, c.corners[2].y - c.corners[0].y};
}
void expect_box(const ui::ImageCmd& c, std::array<float, 4> want) {
    const auto got = box(c);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << c.name << " [" << i << "]";
}

const LoadingDescription kFull{"world_01.dds", "< Sample Field >", "A hint."};

// The Part's worked sizes: bands, picture, the mark's back, the plate, the
// hint icon and the text sizes.
TEST(LoadingScreen, LandscapeAndPortraitLayouts) {
    struct Case {
        std::uint32_t w, h;
        float f;
        std::array<float, 4> top, picture, bottom, back, plate, icon;
        std::uint32_t title_pt, hint_pt;
    };
    const float pf = 360.0f / 570.0f;
    const Case cases[] = {
        {1024, 768, 1.0f, {0, 0, 1024, 128}, {0, 128, 1024, 512}, {0, 640, 1024, 128}, {881, 635, 128, 128},
         {344, 35.5f, 336, 57}, {15, 645, 100, 60}, 12, 9},
        {640, 480, 0.96f, {0, 0, 640, 80}, {0, 80, 640, 320}, {0, 400, 640, 80}, {502.72f, 352.32f, 122.88f, 122.88f},
         {(640 - 336 * 0.96f) / 2, 35.5f * 0.96f, 336 * 0.96f, 57 * 0.96f}, {9, 403, 96, 57.6f}, 10, 8},
        {360, 640, pf, {0, 0, 360, 64}, {0, 230, 360, 180}, {0, 576, 360, 64},
         {360 - 143 * pf, 640 - 133 * pf, 128 * pf, 128 * pf}, {(360 - 336 * pf) / 2, 14, 336 * pf, 57 * pf},
         {15 * pf, 576 + 6 * pf, 100 * pf, 60 * pf}, 10, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_NEAR(loading_screen_scale(c.w, c.h), c.f, 1e-5);
        ui::UiDrawList list;
        build_loading_screen(kFull, 1, fonts(), c.w, c.h, list);
        ASSERT_EQ(list.size(), 10u);
        expect_box(image(list, 0), {0, 0, float(c.w), float(c.h)});
        EXPECT_EQ(image(list, 0).colour, 0xFF000000u);
        EXPECT_EQ(image(list, 1).name, "ld_top.dds");
        expect_box(image(list, 1), c.top);
        EXPECT_EQ(image(list, 2).name, "world_01.dds");
        expect_box(image(list, 2), c.picture);
        EXPECT_EQ(image(list, 3).name, "ld_under.dds");
        expect_box(image(list, 3), c.bottom);
        EXPECT_FLOAT_EQ(image(list, 3).uv[0].y, 0.02734375f);
        EXPECT_EQ(image(list, 4).name, "ld_back.dds");
        expect_box(image(list, 4), c.back);
        EXPECT_EQ(image(list, 5).name, "loading_st.dds");
        expect_box(image(list, 5), {c.back[0] + 12 * c.f, c.back[1] + 12 * c.f, 105 * c.f, 105 * c.f});
        EXPECT_EQ(image(list, 6).name, "hinticon.dds");
        expect_box(image(list, 6), c.icon);
        EXPECT_EQ(image(list, 7).name, "mapnameback.dds");
        expect_box(image(list, 7), c.plate);
        EXPECT_EQ(text(list, 8).text, "< Sample Field >");
        EXPECT_EQ(text(list, 8).style, ui::game_text_style(fonts(), c.title_pt));
        EXPECT_NEAR(text(list, 8).y, c.plate[1] + 20 * c.f, 1e-3);
        EXPECT_EQ(text(list, 9).text, "A hint.");
        EXPECT_EQ(text(list, 9).style, ui::game_text_style(fonts(), c.hint_pt));
        EXPECT_FLOAT_EQ(text(list, 9).x, 15.0f);
        EXPECT_NEAR(text(list, 9).y, c.h - 30 * c.f, 1e-3);
        for (const auto& cmd : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && !i->name.empty()) { EXPECT_EQ(i->colour, 0xFFFFFFFFu); }
    }
}

// Frame n of the mark uses the cell of column n mod 4 and row n div 4.
TEST(LoadingScreen, TheMarkFrameChoosesItsCell) {
    for (std::uint32_t frame : {0u, 5u, 8u}) {
        ui::UiDrawList list;
        build_loading_screen(kFull, frame, fonts(), 1024, 768, list);
        const ui::ImageCmd& mark = image(list, 5);
        const float cell = 105.0f / 512.0f;
        EXPECT_FLOAT_EQ(mark.uv[0].x, float(frame % 4) * cell) << frame;
        EXPECT_FLOAT_EQ(mark.uv[0].y, float(frame / 4) * cell) << frame;
        EXPECT_FLOAT_EQ(mark.uv[2].x - mark.uv[0].x, 0.205078125f);
    }
}

// An empty title draws neither plate nor title; an empty hint no hint line.
TEST(LoadingScreen, EmptyTitleAndHintAreLeftOut) {
    ui::UiDrawList list;
    build_loading_screen({"p.dds", "", ""}, 1, fonts(), 800, 600, list);
    EXPECT_EQ(list.size(), 7u);
    for (const auto& cmd : list) {
        EXPECT_FALSE(std::holds_alternative<ui::TextCmd>(cmd));
        if (const auto* i = std::get_if<ui::ImageCmd>(&cmd)) { EXPECT_NE(i->name, "mapnameback.dds"); }
    }
    build_loading_screen({"p.dds", "< T >", ""}, 1, fonts(), 800, 600, list = {});
    EXPECT_EQ(list.size(), 9u);
    EXPECT_EQ(text(list, 8).text, "< T >");
}

// The picture from the entry's text: trimmed, leading "%s" stripped, "null"
// and nothing give the default the flag bit chooses, a picture the index does
// not have gives loading_000.dds; no entry gives loading_011.dds and no title.
TEST(LoadingScreen, PictureTitleAndHintFromTheMapEntry) {
    data::TextureIndex index;
    for (const char* name : {"world_01.dds", "loading_011.dds", "loading_012.dds", "loading_000.dds"})
        index.by_name[name] = name;
    data::GameTextTable words;
    words.entries["COPYRIGHT_COMPANY_LOAD"] = {"Hint line"};
    struct Case {
        const char* text;
        bool flag;
        const char* picture;
    };
    for (const Case& c : {Case{"  %s%sworld_01.dds ", false, "world_01.dds"}, Case{"NULL", false, "loading_011.dds"},
                          Case{"NULL", true, "loading_012.dds"}, Case{"%snull", true, "loading_012.dds"},
                          Case{"", true, "loading_012.dds"}, Case{"%s%s", false, "loading_011.dds"},
                          Case{"nulls", false, "loading_000.dds"}}) {
        SCOPED_TRACE(c.text);
        land::MapEntry entry;
        entry.loading_image = c.text;
        entry.instance_map = c.flag;
        entry.map_name = "Field";
        const LoadingDescription d = describe_loading_screen(index, words, &entry);
        EXPECT_EQ(d.picture, c.picture);
        EXPECT_EQ(d.title, "< Field >");
        EXPECT_EQ(d.hint, "Hint line");
    }
    land::MapEntry nulls;
    nulls.loading_image = "nulls";
    EXPECT_EQ(loading_picture_name(&nulls), "nulls");  // used unchanged before the index is asked
    const LoadingDescription none = describe_loading_screen(index, {}, nullptr);
    EXPECT_EQ(none.picture, "loading_011.dds");
    EXPECT_EQ(none.title, "");
    EXPECT_EQ(none.hint, "");
}

// A long frame counts at most 0.1 s; the screen goes only when no map change
// is pending, the map is ready, three scene frames were drawn and 0.6 s passed.
TEST(LoadingScreen, ItsLifeAdvancesInCappedStepsAndEndsOnFourConditions) {
    LoadingScreen s;
    advance_loading_screen(s, 1.0f);
    EXPECT_FLOAT_EQ(s.elapsed, 0.1f);
    advance_loading_screen(s, -1.0f);
    EXPECT_FLOAT_EQ(s.elapsed, 0.1f);

    // The map ready at once: still 0.6 s and three frames.
    LoadingScreen quick;
    int frames = 0;
    while (!loading_screen_done(quick, false, true) && frames < 100) {
        advance_loading_screen(quick, 1.0f / 60.0f);
        count_loading_scene_frame(quick);
        ++frames;
    }
    EXPECT_GE(quick.elapsed, 0.6f);
    EXPECT_NEAR(frames, 36, 1);
    EXPECT_GE(quick.scene_frames, 3u);

    LoadingScreen ready;
    ready.elapsed = 0.6f;
    ready.scene_frames = 3;
    EXPECT_TRUE(loading_screen_done(ready, false, true));
    EXPECT_FALSE(loading_screen_done(ready, true, true));
    EXPECT_FALSE(loading_screen_done(ready, false, false));
    ready.scene_frames = 2;
    EXPECT_FALSE(loading_screen_done(ready, false, true));
    ready.scene_frames = 3;
    ready.elapsed = 0.59f;
    EXPECT_FALSE(loading_screen_done(ready, false, true));

    // Ticks: four per frame of the mark, the frame wrapping after 8.
    LoadingScreen anim;
    for (int i = 0; i < 200; ++i) advance_loading_screen(anim, 0.1f);
    EXPECT_LE(anim.tick, 3u);
    EXPECT_LE(anim.frame, 8u);
    LoadingScreen first;
    advance_loading_screen(first, 0.1f);  // the first tick comes at 0.1 s
    EXPECT_EQ(first.tick, 1u);
    EXPECT_EQ(first.frame, 1u);
}

}  // namespace loading_screen_test
}  // namespace vanto::client
