// The creation page's geometry at the screen sizes that matter (wide, capped,
// narrow, tiny, short) and the offered classes by gender and open flags.
#include <gtest/gtest.h>

#include "lobby/create_page.hpp"
#include "lobby/create_page_preview.hpp"
#include "lobby/outer_stage.hpp"
#include "outer_fixture.hpp"
#include "skin/anim.hpp"
#include "skin/library.hpp"
#include "skin/skeleton.hpp"

namespace vanto::lobby {
namespace create_page_test {

void expect_rect(const ui::UiRect& r, float left, float top, float width, float height, const char* what) {
    EXPECT_FLOAT_EQ(r.left, left) << what;
    EXPECT_FLOAT_EQ(r.top, top) << what;
    EXPECT_FLOAT_EQ(r.width, width) << what;
    EXPECT_FLOAT_EQ(r.height, height) << what;
    EXPECT_FLOAT_EQ(r.right, left + width) << what;
    EXPECT_FLOAT_EQ(r.bottom, top + height) << what;
}

TEST(CreatePageLayout, At1280x720) {
    const CreatePageLayout L = create_page_layout(1280, 720);
    expect_rect(L.panel, 752, 6, 520, 708, "panel");
    expect_rect(L.panel_header, 752, 6, 520, 38, "header");
    expect_rect(L.header_button, 1168, 11, 96, 28, "header button");
    expect_rect(L.gender_buttons[0], 762, 238, 245, 86.4f, "male");
    expect_rect(L.gender_buttons[1], 1017, 238, 245, 86.4f, "female");
    expect_rect(L.section_labels[0], 762, 80, 500, 18, "school caption");
    expect_rect(L.section_labels[1], 762, 218, 500, 18, "gender caption");
    expect_rect(L.section_labels[2], 762, 330.4f, 500, 18, "class caption");
    expect_rect(L.class_cells[0], 762, 350.4f, 120.5f, 70, "cell 0");
    expect_rect(L.class_cells[3], 762 + 3 * 126.5f, 350.4f, 120.5f, 70, "cell 3");
    expect_rect(L.class_cells[4], 762, 426.4f, 120.5f, 70, "cell 4");
    expect_rect(L.step_tabs[2], 762 + 2 * 126.5f, 50, 120.5f, 24, "tab 2");
    for (std::size_t j = 0; j < 3; ++j) expect_rect(L.school_cards[j], 860 + 104.0f * j, 100, 96, 96, "school");
    const float tops[4] = {82, 144, 206, 268};
    for (std::size_t r = 0; r < 4; ++r) {
        expect_rect(L.style_rows[r * 4 + kStyleRowLabel], 762, tops[r], 170, 56, "label");
        expect_rect(L.style_rows[r * 4 + kStyleRowMinus], 932, tops[r], 52, 56, "minus");
        expect_rect(L.style_rows[r * 4 + kStyleRowValue], 990, tops[r], 214, 56, "value");
        expect_rect(L.style_rows[r * 4 + kStyleRowPlus], 1210, tops[r], 52, 56, "plus");
    }
    expect_rect(L.name_label, 762, 330, 170, 56, "name label");
    expect_rect(L.name_box, 932, 330, 330, 56, "name box");
    expect_rect(L.back_button, 762, 662, 245, 44, "back");
    expect_rect(L.next_button, 1017, 662, 245, 44, "next");
    expect_rect(L.turn_buttons[0], 288, 652, 54, 54, "turn 0");
    expect_rect(L.turn_buttons[1], 402, 652, 54, 54, "turn 1");
    expect_rect(L.summary_card, 10, 46, 280, 64, "summary");
}

// Sizes inside the capped panel do not change with a bigger screen; only x
// positions, the foot row and the turn buttons move.
TEST(CreatePageLayout, A1920x1080ScreenKeepsThePanelSizes) {
    const CreatePageLayout a = create_page_layout(1280, 720), b = create_page_layout(1920, 1080);
    EXPECT_FLOAT_EQ(b.panel.width, 520);
    EXPECT_FLOAT_EQ(b.panel.left, 1392);
    EXPECT_FLOAT_EQ(b.back_button.top, 1022);
    EXPECT_FLOAT_EQ(b.turn_buttons[0].left, 608);
    EXPECT_FLOAT_EQ(b.turn_buttons[1].left, 722);
    const auto same_size = [](const ui::UiRect& x, const ui::UiRect& y) {
        EXPECT_FLOAT_EQ(x.width, y.width);
        EXPECT_FLOAT_EQ(x.height, y.height);
        EXPECT_FLOAT_EQ(x.top, y.top);
    };
    for (std::size_t i = 0; i < 16; ++i) same_size(a.style_rows[i], b.style_rows[i]);
    for (std::size_t i = 0; i < 8; ++i) same_size(a.class_cells[i], b.class_cells[i]);
    for (std::size_t i = 0; i < 3; ++i) same_size(a.school_cards[i], b.school_cards[i]);
    same_size(a.gender_buttons[0], b.gender_buttons[0]);
    same_size(a.name_box, b.name_box);
}

TEST(CreatePageLayout, NarrowAndShortScreens) {
    struct Case {
        std::uint16_t w, h;
        float panel_width, panel_left, card, gender_height, turn0, turn1, summary_width;
    };
    // 800 x 600: k = 1.5548, m = 93.29; 320 x 480: the panel is raised to 300
    // and the formulas stand (a turn button at x -50, a summary -16 wide).
    const Case cases[] = {
        {800, 600, 376, 416, 60 * 1.5547945f, 54 * 1.5547945f, 120, 234, 280},
        {320, 480, 300, 12, 60 * 1.1438356f, 54 * 1.1438356f, 8, -50, -16},
    };
    for (const Case& c : cases) {
        const CreatePageLayout L = create_page_layout(c.w, c.h);
        EXPECT_FLOAT_EQ(L.panel.width, c.panel_width) << c.w;
        EXPECT_FLOAT_EQ(L.panel.left, c.panel_left) << c.w;
        EXPECT_NEAR(L.school_cards[0].width, c.card, 1e-3) << c.w;
        EXPECT_NEAR(L.gender_buttons[0].height, c.gender_height, 1e-3) << c.w;
        EXPECT_FLOAT_EQ(L.turn_buttons[0].left, c.turn0) << c.w;
        EXPECT_FLOAT_EQ(L.turn_buttons[1].left, c.turn1) << c.w;
        EXPECT_FLOAT_EQ(L.summary_card.width, c.summary_width) << c.w;
    }
    // Short screens: rows and buttons at their least, k never below 0.6.
    for (const std::uint16_t h : {std::uint16_t{240}, std::uint16_t{120}, std::uint16_t{0}}) {
        const CreatePageLayout L = create_page_layout(640, h);
        EXPECT_FLOAT_EQ(L.style_rows[4].top - L.style_rows[0].top, 40) << h;  // R
        EXPECT_FLOAT_EQ(L.style_rows[kStyleRowMinus].width, 40) << h;         // V
        EXPECT_GE(L.gender_buttons[0].height, 32.4f - 1e-4f) << h;
        EXPECT_GE(L.class_cells[0].height, 30) << h;
        EXPECT_LE(L.class_cells[0].height, 70) << h;
    }
}

class CreatableClassesTest : public ::testing::Test {
protected:
    test::StagePtr stage = test::built_outer_stage();
    std::vector<std::uint32_t> list() {
        const CreatableClasses c = creatable_classes(*stage);
        return {c.numbers.begin(), c.numbers.begin() + static_cast<std::ptrdiff_t>(c.count)};
    }
};

TEST_F(CreatableClassesTest, ByGenderAndOpenClasses) {
    using V = std::vector<std::uint32_t>;
    stage->create.extreme_m = 0;
    stage->create.choice.sex = -1;
    EXPECT_EQ(list(), (V{0, 1, 8, 9, 10}));
    stage->create.extreme_m = 1;
    EXPECT_EQ(list(), (V{0, 1, 8, 9, 4, 10}));
    stage->create.choice.sex = 1;
    stage->create.extreme_w = 0;
    EXPECT_EQ(list(), (V{6, 7, 2, 3, 11}));
    stage->create.class_switches = {false, true, true};
    stage->create.extreme_w = 2;
    EXPECT_EQ(list(), (V{6, 7, 2, 3, 5, 13, 15}));
    stage->create.choice.sex = 7;  // no valid gender: the male list
    EXPECT_EQ(list(), (V{0, 1, 8, 9, 4, 12, 14}));
}

TEST_F(CreatableClassesTest, StepFollowsTheChoice) {
    struct Case {
        CreateChoice choice;
        std::uint32_t step;
    } cases[] = {{{-1, -1, -1}, 0}, {{3, 0, 0}, 0}, {{2, -1, 0}, 1}, {{0, 1, -1}, 2}, {{0, 1, 16}, 2}, {{1, 0, 9}, 3}};
    for (const Case& c : cases) {
        stage->create.choice = c.choice;
        EXPECT_EQ(create_step(*stage), c.step) << c.choice.school << c.choice.sex << c.choice.class_number;
    }
}

// The creation preview plays nothing on its idle clip's frame events, so it
// takes them every frame: none waits, and the queue never fills up to drop
// the events of a later frame.
TEST(CreatePreview, FrameEventsAreTakenEveryFrame) {
    skin::AnimationClip idle;
    idle.name = "idle";
    idle.kind = 1;
    idle.end_tick = 4800;
    idle.frame_length = 160;
    idle.flags = skin::kClipLoops;
    idle.frame_events = {{"STEP", 100}, {"STEP", 900}, {"BREATH", 2000}};
    skin::SkinnedModel m;
    m.skeleton = skin::make_root_skeleton("sk");
    m.clips = {idle};
    ASSERT_TRUE(skin::select_animation_clip(m, 1, 0));
    CreationPreview preview;
    preview.model = std::move(m);
    skin::ModelLibrary library;
    for (int frame = 0; frame < 600; ++frame) {  // many loops of the clip at 50 frames a second
        animate_creation_preview(preview, library, 0.02f);
        ASSERT_TRUE(preview.model->fired_events.empty()) << frame;
    }
    EXPECT_GT(preview.model->clip_start_count, 1u);  // the clip looped, its events came round again
}

}  // namespace create_page_test
}  // namespace vanto::lobby
