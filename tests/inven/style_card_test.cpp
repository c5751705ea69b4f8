// The style cards: browsing wraps within the class's counts, the colour
// channels stay within 0..31, the request carries the previewed values, and
// the server's answers reset, undo or finish the card.
#include <gtest/gtest.h>

#include "game/auto_potion.hpp"
#include "game/status_state.hpp"
#include "inven_fixture.hpp"

namespace vanto::inven {
namespace style_card_test {

using test::InvenStage;
namespace im = vanto::test::item;

constexpr std::uint32_t kHairCard = 0x51, kColorCard = 0x52, kFaceCard_ = 0x53, kGenderCard_ = 0x54;

class StyleCard : public InvenStage {
protected:
    void SetUp() override {
        InvenStage::SetUp();
        add_item(kHairCard).item_type = kHairStyleCardType;
        add_item(kColorCard).item_type = kHairColorCardType;
        add_item(kFaceCard_).item_type = kFaceCardType;
        add_item(kGenderCard_).item_type = kGenderCardType;
        // Class 0 (the own class) gives 25 hair styles and 3 faces; class 6,
        // its other gender, 0 hair styles and 4 faces.
        logic.classes.records.resize(16);
        logic.classes.records[0].hair_num = 25;
        logic.classes.records[0].head_num = 3;
        logic.classes.records[6].hair_num_select = 0;
        logic.classes.records[6].head_num = 4;
        publish();
        state->own_info->class_bits = 1;
        net::CharacterLook look;
        look.class_flags = 1;
        look.hair = 2;
        look.face = 1;
        look.hair_colour = 0x1234;
        state->own_actor.look = look;
        put_in_bag(kHairCard, 0, 0);
        put_in_bag(kColorCard, 1, 0);
        put_in_bag(kFaceCard_, 2, 0);
        put_in_bag(kGenderCard_, 3, 0);
    }
    StyleCardState& card() { return *style_card_state(*state); }
    const net::CharacterLook& look() { return *state->own_actor.look; }
};

TEST_F(StyleCard, BrowsingWrapsWithinTheClasssCounts) {
    EXPECT_EQ(style_counts(*state).hair, 20u);  // 25 limited to 20
    EXPECT_EQ(style_counts(*state).other_hair, 1u);  // 0 raised to 1
    open_style_card(*state, 0, 0, kHairStyleCard);
    EXPECT_EQ(card().step, kStyleChoosingStep);
    EXPECT_EQ(card().preview_style, 2);
    step_style_preview(*state, 0, -3);
    EXPECT_EQ(card().preview_style, 19);  // below 0: the last
    EXPECT_EQ(look().hair, 19);
    step_style_preview(*state, 0, 1);
    EXPECT_EQ(card().preview_style, 0);  // past the last: 0
    EXPECT_EQ(state->status.card_preview.open, 1);
    EXPECT_EQ(state->status.card_preview.previewed[0], 0);

    close_style_card(*state);
    EXPECT_EQ(look().hair, 2);  // the saved look back
    EXPECT_EQ(card().kind, kNoStyleCard);
    EXPECT_EQ(state->status.card_preview.open, 0);

    open_style_card(*state, 2, 0, kFaceCard);
    step_style_preview(*state, 0, 2);
    EXPECT_EQ(card().preview_face, 0);  // (1 + 2) mod 3
    close_style_card(*state);

    open_style_card(*state, 3, 0, kGenderCard);
    EXPECT_EQ(card().step, kGenderWarningStep);
    EXPECT_EQ(card().preview_face, 0);
    step_style_preview(*state, 0, -1);
    EXPECT_EQ(card().preview_face, 3);  // the other gender's four faces
    step_style_preview(*state, 1, 5);
    EXPECT_EQ(card().preview_style, 0);
    EXPECT_EQ(look().face, 1);  // the character is not changed
}

TEST_F(StyleCard, ChannelsStayWithinTheirRangeAndSwatchesRepeatTheLast) {
    open_style_card(*state, 1, 0, kHairColorCard);
    card().preview_color = 0x7C00;  // red 31, green 0
    step_color_channel(*state, 0, +1);
    EXPECT_EQ(card().preview_color, 0x7C00);
    step_color_channel(*state, 1, -1);
    EXPECT_EQ(card().preview_color, 0x7C00);
    step_color_channel(*state, 2, +1);
    EXPECT_EQ(card().preview_color, 0x7C01);
    EXPECT_EQ(look().hair_colour, 0x7C01);
    EXPECT_EQ(style_palette_color(0, 23), style_palette_color(0, 19));
    EXPECT_EQ(style_palette_color(0, 19), 0x515F);
    EXPECT_EQ(style_palette_color(3, 0), 0x7646);
    EXPECT_EQ(style_palette_color(9, 1), 0x77FF);
}

TEST_F(StyleCard, OfflineAHairCardAppliesAtOnceAndAGenderCardOnlyCloses) {
    state->offline = true;
    open_style_card(*state, 0, 0, kHairStyleCard);
    step_style_preview(*state, 0, 4);
    apply_style_card(*state, s);
    EXPECT_EQ(look().hair, 6);
    EXPECT_EQ(card().kind, kNoStyleCard);

    open_style_card(*state, 3, 0, kGenderCard);
    step_style_preview(*state, 0, 1);
    apply_style_card(*state, s);
    EXPECT_EQ(card().kind, kNoStyleCard);
    EXPECT_EQ(look().face, 1);
}

TEST_F(StyleCard, ACardGoneFromTheBagIsNotApplied) {
    open_style_card(*state, 5, 5, kHairStyleCard);
    apply_style_card(*state, s);
    EXPECT_EQ(card().message, "The card is no longer in your bag");
    EXPECT_FALSE(card().sent_at.has_value());
    EXPECT_EQ(card().kind, kHairStyleCard);
}

TEST_F(StyleCard, AnswersResetUndoOrFinishTheCard) {
    // Hair colour: success while waiting resets the card and keeps the colour.
    open_style_card(*state, 1, 0, kHairColorCard);
    apply_style_card(*state, s);
    ASSERT_TRUE(card().sent_at.has_value());
    deliver({im::hair_color(1, 0x0155)});
    EXPECT_EQ(card().kind, kNoStyleCard);
    EXPECT_EQ(look().hair_colour, 0x0155);
    EXPECT_EQ(last_notice(), "hair color changed");

    // A failure while waiting undoes the preview.
    open_style_card(*state, 0, 0, kHairStyleCard);
    step_style_preview(*state, 0, 1);
    apply_style_card(*state, s);
    deliver({im::style_change(3484, 4, 0)});
    EXPECT_EQ(look().hair, 2);
    EXPECT_EQ(card().kind, kNoStyleCard);
    EXPECT_EQ(last_notice(), "hair change failed (4)");
    EXPECT_TRUE(last_alert());

    // A face result while a hair style card waits leaves the card alone.
    open_style_card(*state, 0, 0, kHairStyleCard);
    apply_style_card(*state, s);
    deliver({im::style_change(3494, 1, 0x10002)});
    EXPECT_EQ(card().kind, kHairStyleCard);
    EXPECT_TRUE(card().sent_at.has_value());
    EXPECT_EQ(look().face, 2);
    EXPECT_EQ(last_notice(), "face changed");
    deliver({im::style_change(3484, 1, 7)});
    EXPECT_EQ(card().kind, kNoStyleCard);
    EXPECT_EQ(look().hair, 7);
    EXPECT_EQ(last_notice(), "hair style changed");

    // Gender: success moves to the done step.
    open_style_card(*state, 3, 0, kGenderCard);
    card().step = kStyleChoosingStep;
    apply_style_card(*state, s);
    deliver({im::gender(5)});
    EXPECT_EQ(card().message, "That face or hair isn't available");
    EXPECT_FALSE(card().sent_at.has_value());
    deliver({im::gender(1)});
    EXPECT_EQ(card().step, kGenderDoneStep);
    EXPECT_EQ(last_notice(), "Gender changed");
}

TEST_F(StyleCard, AColourFailureWithoutACardOnlyTells) {
    deliver({im::hair_color(5, 0x0155)});
    EXPECT_EQ(look().hair_colour, 0x1234);
    EXPECT_EQ(last_notice(), "The card is cooling down");
}

TEST_F(StyleCard, SchoolNamesFallBackToTheListThenTheNumber) {
    data::GameTextTable texts;
    texts.entries["NEW_CHAR_SELECT_SCHOOL_NAME"] = {"  North  ", "?missing", "", ""};
    logic.constants.school_names = {"N", "Middle School", "S"};
    publish();
    EXPECT_EQ(school_display_name(texts, *state, 0), "North");
    EXPECT_EQ(school_display_name(texts, *state, 1), "Middle School");
    EXPECT_EQ(school_display_name(texts, *state, 2), "S");
    EXPECT_EQ(school_display_name(texts, *state, 3), "School 4");
}

TEST_F(StyleCard, UsingTheCardThroughTheItemsServiceOpensIt) {
    game::ItemActions* actions = state->services.find<game::ItemActions>();
    ASSERT_NE(actions, nullptr);
    state->own_actor.path.push_back({9, 0, 9});
    actions->use_inventory_item(*state, s, game::BagCell{1, 0});
    EXPECT_EQ(card().kind, kHairColorCard);
    EXPECT_EQ(card().card_x, 1);
    EXPECT_TRUE(state->own_actor.path.empty());  // halted
}

}  // namespace style_card_test
}  // namespace vanto::inven
