// The card windows' drawing over the card dialogs' own state: the school
// cards' fallback boxes in their colours with the initials, the mark control
// in their place, the own school's star, the description under a choice; the
// rename field's whole typed text and its caret half of each second.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "game/game_state.hpp"
#include "hud/card_dialogs.hpp"
#include "inven/inven.hpp"
#include "support/draw_lists.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::inven {
namespace item_card_draw_test {

constexpr std::uint32_t kCardW = 1024, kCardH = 768;

class ItemCardWindow : public ::testing::Test {
protected:
    ui::FontCell fonts{ui::FontSystem{}};
    data::GameTextTable words, texts;
    ui::UiConfig config;
    ui::EditState entry;
    game::GameState state;
    hud::CardDialogs cards{hud::CardDialogEnv{.entry = &entry}};

    void SetUp() override {
        words.entries["NEW_CHAR_SELECT_SCHOOL_NAME"] = {"Silver Moon", "Hollow Ash", "Black Heron"};
        words.entries["NEW_CHAR_SELECT_SCHOOL_DEC1"] = {"Quick and clever\r", "river traders."};
        state.own_actor.school = 0;
    }
    ui::UiDrawList draw() {
        ui::UiDrawList list;
        const TooltipUi tip{&words, &texts, &config, &fonts};
        draw_item_card_window(list, state, cards, tip, kCardW, kCardH, false);
        return list;
    }
    void frame(ui::FrameInput in) {
        hud::FramePass pass;
        pass.width = kCardW;
        pass.height = kCardH;
        pass.main = in;
        cards.run(pass);
    }
    void click(const ui::UiRect& r) {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
        in.left = ui::kButtonPressed;
        frame(in);
        in.left = ui::kButtonReleased;
        frame(in);
    }
    static bool has_box(const ui::UiDrawList& list, std::uint32_t colour) {
        return std::any_of(list.begin(), list.end(), [&](const ui::UiDrawCmd& c) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return i && i->colour == colour && std::string_view(i->name).empty();
        });
    }
};

TEST_F(ItemCardWindow, NothingIsDrawnWithoutADialog) { EXPECT_TRUE(draw().empty()); }

TEST_F(ItemCardWindow, SchoolCardsWithoutMarksShowTheirColourAndInitials) {
    cards.open_school_change(2, 0);
    ui::UiDrawList list = draw();
    // Nothing chosen: every box at alpha 0x90, the hint names the own school.
    for (std::uint32_t c : {0x90C8463Cu, 0x903C7CC8u, 0x90D8AA34u}) EXPECT_TRUE(has_box(list, c)) << std::hex << c;
    for (std::string_view t : {"SM", "HA", "BH", "Silver Moon *", "Hollow Ash", "Black Heron"})
        EXPECT_TRUE(vanto::test::has_text(list, t)) << t;
    EXPECT_TRUE(vanto::test::has_text_starting(list, "Your school: Silver Moon."));
    EXPECT_TRUE(vanto::test::has_text(list, "Change Character School"));  // the built-in title
    EXPECT_TRUE(vanto::test::has_text(list, "Save"));

    const ui::DialogLayout l = ui::compute_dialog_layout(kCardW, kCardH, false);
    click(l.cards[1]);
    list = draw();
    EXPECT_TRUE(has_box(list, 0xFF3C7CC8u));  // the chosen card's box is opaque
    EXPECT_FALSE(has_box(list, 0x903C7CC8u));
    EXPECT_TRUE(has_box(list, 0x90C8463Cu));
    EXPECT_TRUE(vanto::test::has_text(list, "Hollow Ash"));
    // The description: carriage returns out, its lines as the text gives them.
    EXPECT_TRUE(vanto::test::has_text_starting(list, "Quick and clever"));
    EXPECT_FALSE(vanto::test::has_text_starting(list, "Your school:"));
}

TEST_F(ItemCardWindow, AMarkControlTakesTheInitialsPlace) {
    ui::ControlCfg off;
    off.texture = "school_mark_ov_off.png";
    off.texture_rect = ui::xywh(0, 0, 1, 1);
    config["KYN_CHANGE_SCHOOL_MARK_OV_OFF"] = off;
    ui::ControlCfg empty_rect = off;
    empty_rect.texture = "school_mark_vk_off.png";
    empty_rect.texture_rect = ui::xywh(0, 0, 0, 1);  // no width: not a picture
    config["KYN_CHANGE_SCHOOL_MARK_VK_OFF"] = empty_rect;
    cards.open_school_change(2, 0);
    const ui::UiDrawList list = draw();
    EXPECT_NE(vanto::test::find_image(list, "school_mark_ov_off.png"), nullptr);
    EXPECT_FALSE(vanto::test::has_text(list, "SM"));
    EXPECT_FALSE(has_box(list, 0x90C8463Cu));
    EXPECT_EQ(vanto::test::find_image(list, "school_mark_vk_off.png"), nullptr);
    EXPECT_TRUE(vanto::test::has_text(list, "HA"));
}

TEST_F(ItemCardWindow, TheNameFieldShowsAllThatWasTypedAndTheCaretHalfOfEachSecond) {
    state.own_pet = game::GameState::PetRecord{};
    state.own_pet->name = "Rex";
    cards.open_rename(1, 0, true);
    frame({});  // no press: the field takes the keys at once
    ASSERT_TRUE(cards.name_entry_started());
    entry.characters = {U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N'};
    ui::FrameInput in;
    in.frame_time = 0.25f;
    frame(in);
    EXPECT_EQ(cards.name(), "ABCDEFGHIJKL");  // what goes out is cut to a pet's 12 bytes
    ui::UiDrawList list = draw();
    EXPECT_TRUE(vanto::test::has_text(list, "ABCDEFGHIJKLMN|"));
    EXPECT_TRUE(vanto::test::has_text(list, "Please Insert Name"));
    EXPECT_TRUE(vanto::test::has_text(list, "[Rex]"));
    EXPECT_TRUE(vanto::test::has_text(list, "OK"));
    EXPECT_TRUE(vanto::test::has_text(list, "Cancel"));
    in.frame_time = 0.5f;  // 0.75 s: the caret is off
    frame(in);
    list = draw();
    EXPECT_TRUE(vanto::test::has_text(list, "ABCDEFGHIJKLMN"));
    EXPECT_FALSE(vanto::test::has_text(list, "ABCDEFGHIJKLMN|"));
}

TEST_F(ItemCardWindow, TheClosingDialogCentresItsOneButton) {
    words.entries["EMFB_CHANGE_SCHOOL_DONE"] = {"  "};  // blank: the built-in text
    cards.open_message();
    const ui::UiDrawList list = draw();
    EXPECT_TRUE(vanto::test::has_text_starting(list, "Change School Success"));
    const ui::ModalDialogLayout l =
        ui::compute_modal_dialog_rect(kCardW, kCardH, false, hud::kRenameDialogWidth, hud::kMessageDialogHeight, false);
    const ui::UiRect ok = hud::message_dialog_ok(l);
    EXPECT_FLOAT_EQ(ok.left - l.dialog.left, l.dialog.right - ok.right);
    EXPECT_TRUE(has_box(list, 0xF0463A22u));
    EXPECT_TRUE(vanto::test::has_text(list, "OK"));
    EXPECT_FALSE(vanto::test::has_text(list, "Cancel"));
}

}  // namespace item_card_draw_test
}  // namespace vanto::inven
