// The style card window's input: its pages, the sliders' ends, the preview
// drag, and the frame it takes whole, driven with the frame's own input.
#include <gtest/gtest.h>

#include <chrono>

#include "game/status_state.hpp"
#include "hud/client.hpp"
#include "inven_fixture.hpp"
#include "platform/key_codes.hpp"

namespace vanto::inven {
namespace style_card_input_test {

using test::InvenStage;

constexpr std::uint32_t kHairCard = 0x51, kColorCard = 0x52, kGenderCard_ = 0x54;
constexpr std::uint32_t kW = 1280, kH = 720;

class StyleInput : public InvenStage {
protected:
    void SetUp() override {
        InvenStage::SetUp();
        add_item(kHairCard).item_type = kHairStyleCardType;
        add_item(kColorCard).item_type = kHairColorCardType;
        add_item(kGenderCard_).item_type = kGenderCardType;
        logic.classes.records.resize(16);
        logic.classes.records[0].hair_num = 5;
        logic.classes.records[0].head_num = 3;
        logic.classes.records[6].hair_num_select = 4;
        logic.classes.records[6].head_num = 4;
        publish();
        net::CharacterLook look;
        look.class_flags = 1;
        look.hair = 2;
        look.face = 1;
        look.hair_colour = 0;
        state->own_actor.look = look;
        put_in_bag(kHairCard, 0, 0);
        put_in_bag(kColorCard, 1, 0);
        put_in_bag(kGenderCard_, 3, 0);
    }
    StyleCardState& card() { return *style_card_state(*state); }
    ui::WindowColumnsLayout layout() { return style_card_layout(*state, card(), kW, kH); }
    // One frame with the given input; returns the pass as the later steps see it.
    hud::FramePass frame(ui::FrameInput in) {
        hud::FramePass pass;
        pass.width = kW;
        pass.height = kH;
        pass.now = clock.now();
        pass.main = in;
        run_style_card_input(*state, s, card(), pass);
        return pass;
    }
    hud::FramePass press_key(std::uint8_t code) {
        ui::FrameInput in;
        in.keys[code] = ui::kKeyPressed;
        return frame(in);
    }
    // A press and a release at one point, in two frames.
    hud::FramePass click(float x, float y) {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = ui::kButtonPressed;
        frame(in);
        in.left = ui::kButtonReleased;
        return frame(in);
    }
    hud::FramePass click(const ui::UiRect& r) { return click(r.left + r.width / 2, r.top + r.height / 2); }
    int channel(int k) const { return (state->own_actor.look->hair_colour >> (10 - 5 * k)) & 0x1F; }
};

TEST_F(StyleInput, TheCardTakesTheWholeFrame) {
    open_style_card(*state, 0, 0, kHairStyleCard);
    ui::FrameInput in;
    in.keys[platform::kKeySpace] = ui::kKeyPressed;
    in.left = ui::kButtonPressed;
    in.cursor = {5, 5};
    const hud::FramePass pass = frame(in);
    EXPECT_FALSE(ui::key_pressed(pass.main, platform::kKeySpace));
    EXPECT_EQ(pass.main.left, ui::kButtonUp);
}

TEST_F(StyleInput, TheArrowsStepOnlyOnTheEditingPage) {
    open_style_card(*state, 3, 0, kGenderCard);
    ASSERT_EQ(card().step, kGenderWarningStep);
    press_key(platform::kKeyRight);
    EXPECT_EQ(card().preview_face, 0);
    press_key(platform::kKeyReturn);
    ASSERT_EQ(card().step, kStyleChoosingStep);
    // The gender card browses the other gender's look without touching the model.
    const std::optional<net::CharacterLook> before = state->own_actor.look;
    press_key(platform::kKeyLeft);
    EXPECT_EQ(card().preview_face, 3);
    click(style_browse_buttons(layout().option_row_2).next);
    EXPECT_EQ(card().preview_style, 1);
    EXPECT_EQ(state->own_actor.look->face, before->face);
    EXPECT_EQ(state->own_actor.look->hair, before->hair);
    EXPECT_EQ(state->model_dirty, 0);
}

TEST_F(StyleInput, EnterAppliesAndEscapeRestores) {
    state->offline = false;
    open_style_card(*state, 0, 0, kHairStyleCard);
    click(style_browse_buttons(layout().option_row_1).next);
    EXPECT_EQ(state->own_actor.look->hair, 3);
    press_key(platform::kKeyEscape);
    EXPECT_EQ(card().kind, kNoStyleCard);
    EXPECT_EQ(state->own_actor.look->hair, 2);

    open_style_card(*state, 0, 0, kHairStyleCard);
    press_key(platform::kKeyRight);
    press_key(platform::kKeyPadEnter);
    ASSERT_TRUE(card().sent_at.has_value());
    EXPECT_EQ(card().preview_style, 3);
    // While the request waits, clicks, arrows and Escape do nothing.
    click(layout().first_button);
    press_key(platform::kKeyEscape);
    press_key(platform::kKeyRight);
    EXPECT_EQ(card().kind, kHairStyleCard);
    EXPECT_EQ(card().preview_style, 3);
}

// A click is a release on a button whose press, when the card saw one, lay on
// the same button; a release whose press the card never saw (it came before
// the card opened) counts too.
TEST_F(StyleInput, AReleaseClicksWithItsPressOnTheButtonOrWithNoPressSeen) {
    open_style_card(*state, 0, 0, kHairStyleCard);
    const ui::UiRect next = style_browse_buttons(layout().option_row_1).next;
    const std::int32_t nx = static_cast<std::int32_t>(next.left + next.width / 2);
    const std::int32_t ny = static_cast<std::int32_t>(next.top + next.height / 2);
    struct Case {
        const char* what;
        std::optional<std::array<std::int32_t, 2>> press;  // none: no press seen
        std::array<std::int32_t, 2> release;
        std::uint16_t hair;  // after the gesture
    };
    const Case cases[] = {
        {"pressed off the button, released on it", std::array{5, 5}, {nx, ny}, 2},
        {"pressed on the button, released off it", std::array{nx, ny}, {5, 5}, 2},
        {"released on the button, no press seen", std::nullopt, {nx, ny}, 3},
        {"pressed and released on the button", std::array{nx, ny}, {nx, ny}, 4},
    };
    for (const Case& c : cases) {
        ui::FrameInput in;
        if (c.press) {
            in.cursor = *c.press;
            in.left = ui::kButtonPressed;
            frame(in);
        }
        in.cursor = c.release;
        in.left = ui::kButtonReleased;
        frame(in);
        EXPECT_EQ(state->own_actor.look->hair, c.hair) << c.what;
        EXPECT_EQ(card().kind, kHairStyleCard) << c.what;
    }
}

TEST_F(StyleInput, TheWaitEndsJustAfterEightSeconds) {
    state->offline = false;
    open_style_card(*state, 0, 0, kHairStyleCard);
    press_key(platform::kKeyRight);
    press_key(platform::kKeyReturn);
    const auto sent = *card().sent_at;
    clock.set(sent + std::chrono::seconds(8));
    frame({});
    EXPECT_TRUE(card().sent_at.has_value());
    clock.set(sent + std::chrono::seconds(8) + std::chrono::microseconds(1));
    frame({});
    EXPECT_FALSE(card().sent_at.has_value());
    EXPECT_EQ(card().message, "The server didn't answer");
    EXPECT_EQ(state->own_actor.look->hair, 2);
    EXPECT_EQ(card().kind, kHairStyleCard);
}

TEST_F(StyleInput, TheSlidersStayWithinTheirEnds) {
    open_style_card(*state, 1, 0, kHairColorCard);
    const ui::WindowColumnsLayout l = layout();
    struct Case {
        int row;
        float at;  // share of the bar, or -1 for minus, 2 for plus
        int before, after;
    };
    const Case cases[] = {
        {0, 1.0f, 0, 31},  {0, 0.0f, 31, 0},   {1, 0.5f, 0, 16}, {1, 2.0f, 16, 17},
        {2, -1.0f, 0, 0},  {2, 1.0f, 0, 31},   {2, 2.0f, 31, 31}, {2, -1.0f, 31, 30},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(channel(c.row), c.before) << c.row << " " << c.at;
        const StyleChannelButtons b = style_channel_buttons(l.value_rows[static_cast<std::size_t>(c.row)]);
        if (c.at < 0) click(b.minus);
        else if (c.at > 1) click(b.plus);
        else click(b.bar.left + c.at * b.bar.width, b.bar.top + 2);
        EXPECT_EQ(channel(c.row), c.after) << c.row << " " << c.at;
    }
    click(l.cells[19]);
    EXPECT_EQ(state->own_actor.look->hair_colour, style_palette_color(0, 19));
}

TEST_F(StyleInput, DraggingThePreviewTurnsIt) {
    open_style_card(*state, 0, 0, kHairStyleCard);
    const ui::WindowColumnsLayout l = layout();
    ASSERT_TRUE(l.preview_shown);
    ui::FrameInput in;
    in.cursor = {static_cast<std::int32_t>(l.preview.left + 10), static_cast<std::int32_t>(l.preview.top + 10)};
    in.left = ui::kButtonPressed;
    frame(in);
    in.left = ui::kButtonHeld;
    in.cursor[0] += 50;
    frame(in);
    EXPECT_NEAR(card().turn, -0.6f, 1e-5f);
    in.left = ui::kButtonReleased;
    in.cursor[0] += 50;
    frame(in);
    EXPECT_EQ(card().dragging, 0u);
    EXPECT_NEAR(card().turn, -0.6f, 1e-5f);
}

TEST_F(StyleInput, TheDonePageSendsThePlayerToTheCharacterList) {
    state->offline = false;
    open_style_card(*state, 3, 0, kGenderCard);
    press_key(platform::kKeyReturn);
    press_key(platform::kKeyReturn);
    ASSERT_TRUE(card().sent_at.has_value());
    deliver({vanto::test::item::gender(1)});
    ASSERT_EQ(card().step, kGenderDoneStep);
    EXPECT_EQ(press_key(platform::kKeyRight).logout_request, hud::kNoLogoutRequest);
    EXPECT_EQ(card().step, kGenderDoneStep);
    const hud::FramePass pass = press_key(platform::kKeyReturn);
    EXPECT_EQ(pass.logout_request, 0);
    EXPECT_EQ(card().kind, kNoStyleCard);
}

}  // namespace style_card_input_test
}  // namespace vanto::inven
