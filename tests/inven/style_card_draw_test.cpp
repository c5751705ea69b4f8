// The style card window as the stage's draw row 30 draws it: the card's
// texts and buttons by step, the buttons' looks, and pictures of the hair
// colour card and the gender warning. VANTO_UPDATE_GOLDENS=1 writes the
// pictures anew; look at them.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "bag_fixture.hpp"
#include "game/status_state.hpp"
#include "hud/client.hpp"
#include "inven_fixture.hpp"
#include "support/draw_lists.hpp"
#include "support/golden.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"

namespace vanto::inven {
namespace style_card_draw_test {

using test::InvenStage;
using vanto::test::find_text;
using vanto::test::has_text;

constexpr std::uint32_t kColorCardItem = 0x52, kGenderCardItem = 0x54;

// The items feature with fonts, so its draw rows draw.
class CardWindow : public InvenStage {
protected:
    ui::FontCell fonts{test::builtin_fonts()};
    void SetUp() override {
        InvenStage::SetUp();
        feature.reset();
        state->services.withdraw_owner("items");
        feature = std::make_unique<ItemsFeature>(&fonts);
        feature->attach(*host);
        add_item(kColorCardItem).item_type = kHairColorCardType;
        add_item(kGenderCardItem).item_type = kGenderCardType;
        logic.classes.records.resize(16);
        logic.classes.records[0].hair_num = 12;
        logic.classes.records[0].head_num = 3;
        logic.classes.records[6].hair_num_select = 9;
        logic.classes.records[6].head_num = 4;
        publish();
        net::CharacterLook look;
        look.class_flags = 1;
        look.hair_colour = (31 << 10) | (12 << 5) | 0;  // red full, blue none
        state->own_actor.look = look;
        put_in_bag(kColorCardItem, 1, 0);
        put_in_bag(kGenderCardItem, 3, 0);
    }
    StyleCardState& card() { return *style_card_state(*state); }
    // Draw row 30 as the frame draws it.
    ui::UiDrawList row(std::uint32_t w = 1280, std::uint32_t h = 720) {
        hud::FramePass pass;
        pass.width = w;
        pass.height = h;
        ui::UiDrawList list;
        host->frame().draw_piece(hud::DrawSlot::style_card, pass, list);
        return list;
    }
    // The fill of the button whose label is `label` (the bordered box drawn
    // just before the label: fill, four edges).
    static std::pair<std::uint32_t, std::uint32_t> button_look(const ui::UiDrawList& list, std::string_view label) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (const auto* t = std::get_if<ui::TextCmd>(&list[i]); t && t->text == label && i >= 5)
                return {std::get<ui::ImageCmd>(list[i - 5]).colour, std::get<ui::ImageCmd>(list[i - 4]).colour};
        return {0, 0};
    }
    std::uint32_t text_colour(const ui::UiDrawList& list, std::string_view text) {
        const ui::TextCmd* t = find_text(list, text);
        return t ? t->colour : 0;
    }
};

TEST_F(CardWindow, NothingIsDrawnWithoutACard) { EXPECT_TRUE(row().empty()); }

TEST_F(CardWindow, TheButtonLooksByState) {
    struct Case {
        bool highlighted, enabled;
        std::uint32_t fill, edge, label;
    } cases[] = {
        {false, false, 0x80202020, 0xFF3B3D3B, 0xFF81807B},
        {true, false, 0x80202020, 0xFF3B3D3B, 0xFF81807B},
        {true, true, 0xF0463A22, 0xFFD5B479, 0xFFD5B479},
        {false, true, 0xD01A1E21, 0xFF8E7145, 0xFFD5B479},
    };
    for (const Case& c : cases) {
        ui::UiDrawList list;
        const ui::UiRect r = ui::xywh(100.5f, 40.5f, 150, 42);
        push_card_button(list, fonts, r, "Yes", 11, c.highlighted, c.enabled);
        const auto [fill, edge] = button_look(list, "Yes");
        EXPECT_EQ(fill, c.fill);
        EXPECT_EQ(edge, c.edge);
        const ui::TextCmd* t = find_text(list, "Yes");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->colour, c.label);
        // Centred and rounded down.
        EXPECT_EQ(t->x, std::floor(t->x));
        EXPECT_GT(t->x, r.left);
        EXPECT_LT(t->x, r.left + r.width / 2);
    }
}

TEST_F(CardWindow, TheHairColourCardShowsPaletteChannelsAndThePreview) {
    open_style_card(*state, 1, 0, kHairColorCard);
    const ui::UiDrawList list = row();
    EXPECT_EQ(text_colour(list, "HAIR COLOR CARD"), 0xFFD5B479u);
    for (const char* t : {"Palette", "R", "G", "B", "Cancel", "Apply  (Enter)"}) EXPECT_TRUE(has_text(list, t)) << t;
    EXPECT_EQ(text_colour(list, "Drag the preview to turn  \xC2\xB7  \xE2\x86\x90 / \xE2\x86\x92 to browse"),
              0xFFA8ACACu);
    EXPECT_NE(vanto::test::find_image(list, "@style-preview"), nullptr);
    // Red is at 31: its "+" is disabled; blue at 0: its "-". Green has both.
    std::vector<std::uint32_t> minus, plus;
    for (std::size_t i = 5; i < list.size(); ++i)
        if (const auto* t = std::get_if<ui::TextCmd>(&list[i]); t && (t->text == "-" || t->text == "+"))
            (t->text == "-" ? minus : plus).push_back(std::get<ui::ImageCmd>(list[i - 5]).colour);
    EXPECT_EQ(minus, (std::vector<std::uint32_t>{0xD01A1E21, 0xD01A1E21, 0x80202020}));
    EXPECT_EQ(plus, (std::vector<std::uint32_t>{0x80202020, 0xD01A1E21, 0xD01A1E21}));
    EXPECT_EQ(button_look(list, "Apply  (Enter)").first, 0xF0463A22u);

    // While the request waits both buttons are disabled and the status says so.
    card().sent_at = clock.now();
    const ui::UiDrawList waiting = row();
    EXPECT_EQ(button_look(waiting, "Apply  (Enter)").first, 0x80202020u);
    EXPECT_EQ(button_look(waiting, "Cancel").first, 0x80202020u);
    EXPECT_EQ(text_colour(waiting, "Waiting for the server\xE2\x80\xA6"), 0xFFF4CF8Du);
    // A message takes the status line's place.
    card().message = "The server didn't answer";
    EXPECT_TRUE(has_text(row(), "The server didn't answer"));
    EXPECT_FALSE(has_text(row(), "Waiting for the server\xE2\x80\xA6"));
}

TEST_F(CardWindow, TheGenderCardsThreeSteps) {
    open_style_card(*state, 3, 0, kGenderCard);
    ui::UiDrawList list = row();
    EXPECT_TRUE(has_text(list, "GENDER CHANGE CARD"));
    EXPECT_TRUE(vanto::test::has_text_starting(list, "Change your character's gender?"));
    EXPECT_EQ(button_look(list, "Yes").first, 0xF0463A22u);
    EXPECT_EQ(button_look(list, "No").first, 0xD01A1E21u);

    card().step = kStyleChoosingStep;
    list = row();
    EXPECT_TRUE(has_text(list, "Face"));
    EXPECT_TRUE(has_text(list, "Hair style"));
    EXPECT_TRUE(has_text(list, "1 / 4"));  // the other gender's four faces
    EXPECT_TRUE(has_text(list, "1 / 9"));
    EXPECT_TRUE(has_text(list, "Preview of your new look  \xC2\xB7  drag it to turn"));

    card().step = kGenderDoneStep;
    list = row();
    EXPECT_TRUE(vanto::test::has_text_starting(list, "The gender change is done."));
    EXPECT_TRUE(has_text(list, "OK  (Enter)"));
    EXPECT_FALSE(has_text(list, "Cancel"));
    EXPECT_FALSE(has_text(list, "No"));
}

TEST_F(CardWindow, TheTouchLayoutSaysApply) {
    state->settings.touch_layout = true;
    open_style_card(*state, 1, 0, kHairColorCard);
    const ui::UiDrawList list = row();
    EXPECT_TRUE(has_text(list, "Apply"));
    EXPECT_FALSE(has_text(list, "Apply  (Enter)"));
}

// The pictures: the off-screen figure is the stage's, so the preview frame
// stands empty here.
class CardPictures : public CardWindow {
protected:
    void expect_picture(const std::string& file) {
        ui::UiDrawList list = row();
        std::erase_if(list, [](const ui::UiDrawCmd& c) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return i && i->name == "@style-preview";
        });
        const vanto::test::TempDir empty;
        const vanto::test::FolderTextures textures(empty.path(), {});
        const auto picture = vanto::test::ui_picture(list, 1280, 720, textures.source(), fonts);
        ASSERT_FALSE(picture.empty());
        EXPECT_EQ(vanto::test::check_golden(file, picture, 1280, 720), "");
    }
};

TEST_F(CardPictures, HairColourPointer) {
    open_style_card(*state, 1, 0, kHairColorCard);
    expect_picture("style_card_hair_color_1280x720.png");
}

TEST_F(CardPictures, HairColourTouch) {
    state->settings.touch_layout = true;
    open_style_card(*state, 1, 0, kHairColorCard);
    expect_picture("style_card_hair_color_touch_1280x720.png");
}

TEST_F(CardPictures, GenderWarning) {
    open_style_card(*state, 3, 0, kGenderCard);
    expect_picture("style_card_gender_warning_1280x720.png");
}

}  // namespace style_card_draw_test
}  // namespace vanto::inven
