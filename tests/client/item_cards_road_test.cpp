// The rename, pet rename and school change cards' windows through the
// program's own road: a double click on the card in the bag opens its window,
// drawn in its row over the game with the sample's texts, mark picture and
// fallback initials; the school window's clicks choose and send; the
// server's yes opens the closing dialog. Pictures of each window.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "client/frame_road.hpp"
#include "hud/card_dialogs.hpp"
#include "inven/inven.hpp"
#include "net/wire.hpp"
#include "sample/sample_cards.hpp"
#include "support/draw_lists.hpp"
#include "support/reply_messages.hpp"

namespace vanto::client {
namespace item_cards_road_test {

class ItemCardsRoad : public FrameRoad {
protected:
    // The join's lists with the rename card at (0, 0), the pet rename card at
    // (1, 0) and the school change card at (2, 0).
    void enter_with_the_cards(bool touch = false, std::uint32_t w = 1024, std::uint32_t h = 768) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list())
            if (net::get_u32(p, 8) != 2) parts.push_back(std::move(p));
        constexpr std::uint32_t kCards[] = {sample::kSampleRenameCard, sample::kSamplePetRenameCard,
                                            sample::kSampleSchoolCard};
        test::PeerMessage items(1035, 16 + 80 * std::size(kCards));
        items.u32(8, 2).u32(12, static_cast<std::uint32_t>(std::size(kCards)));
        for (std::size_t i = 0; i < std::size(kCards); ++i) {
            const std::size_t at = 16 + 80 * i;
            items.u32(at, kCards[i]).u32(at + 4, 0xFFFFFFFFu).u16(at + 32, 1);
            items.u16(at + 72, static_cast<std::uint16_t>(i)).u16(at + 74, 0);
        }
        parts.push_back(items.bytes());
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, w, h));
        ASSERT_EQ(state().inventory.bag.size(), std::size(kCards));
    }
    const hud::CardDialogs& cards() { return *state().services.find<hud::CardDialogs>(); }
    // Opens the bag and double-clicks the card at column x of row 0.
    void use_card(std::uint16_t x) {
        key(SDL_SCANCODE_I);
        redraw();
        const auto at = bag_cell(x, 0);
        click_at(at[0], at[1]);
        click_at(at[0], at[1]);
        redraw();
        ASSERT_TRUE(cards().dialog().has_value());
    }
    // The card window alone, drawn now with the sample's fonts, texts and
    // controls, as the frame's row draws it.
    ui::UiDrawList card_window() {
        const StageFrameLoan& loan = stage_frame()->loan();
        const inven::TooltipUi tip{loan.words, loan.texts, loan.config, loan.fonts};
        const auto [w, h] = interface_size();
        ui::UiDrawList l;
        inven::draw_item_card_window(l, state(), cards(), tip, w, h, state().settings.touch_layout);
        return l;
    }
    bool noticed(const std::string& text) {
        return std::ranges::any_of(state().player_state.notices.history, [&](const auto& n) { return n.text == text; });
    }
};

TEST_F(ItemCardsRoad, TheRenameWindowShowsThePromptTheTypedNameAndItsButtons) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_cards());
    ASSERT_NO_FATAL_FAILURE(use_card(0));
    ASSERT_TRUE(std::holds_alternative<hud::RenameCard>(*cards().dialog()));
    EXPECT_TRUE(test::has_text(list(), "Type the new name, then press OK."));
    EXPECT_TRUE(test::has_text(list(), "OK"));
    EXPECT_TRUE(test::has_text(list(), "Cancel"));
    EXPECT_NE(test::find_image(list(), "@field-npc.png"), nullptr);
    type("Mira");
    // The caret blinks after the typed name; the field shows what was typed.
    ASSERT_TRUE(redraw_until([&] { return test::has_text(list(), "Mira|"); }, 120));
    ASSERT_TRUE(redraw_until([&] { return test::has_text(list(), "Mira"); }, 120));
    ASSERT_TRUE(redraw_until([&] { return test::has_text(list(), "Mira|"); }, 120));
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("item_card_rename_1024x768.png", card_window()));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(cards().dialog().has_value());
    EXPECT_FALSE(test::has_text(list(), "Type the new name, then press OK."));
}

// The pet rename card with no pet out never opens the window.
TEST_F(ItemCardsRoad, ThePetRenameCardWithoutAPetOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_cards());
    ASSERT_FALSE(state().own_pet.has_value());
    key(SDL_SCANCODE_I);
    redraw();
    const auto at = bag_cell(1, 0);
    click_at(at[0], at[1]);
    click_at(at[0], at[1]);
    redraw();
    EXPECT_FALSE(cards().dialog().has_value());
    EXPECT_FALSE(test::has_text(list(), "Type the new name, then press OK."));
}

TEST_F(ItemCardsRoad, TheRenameWindowOnATouchScreen) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_cards(true, 1280, 720));
    ASSERT_TRUE(state().settings.touch_layout);
    key(SDL_SCANCODE_I);
    redraw();
    // Two taps on the card use it, as two clicks do.
    const auto at = bag_cell(0, 0);
    for (int i = 0; i < 2; ++i) {
        touch_down(at[0], at[1]);
        touch_up(at[0], at[1]);
    }
    redraw();
    ASSERT_TRUE(cards().dialog().has_value());
    type("Mira2");
    ASSERT_TRUE(redraw_until([&] { return test::has_text(list(), "Mira2|"); }, 120));
    const auto [w, h] = interface_size();
    const ui::ModalDialogLayout l =
        ui::compute_modal_dialog_rect(w, h, true, hud::kRenameDialogWidth, hud::kRenameDialogHeight, true);
    EXPECT_FLOAT_EQ(l.dialog.top, 8.0f);  // placed at the top, above the keyboard
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("item_card_rename_touch_1280x720.png", card_window()));
}

TEST_F(ItemCardsRoad, TheSchoolWindowChoosesSendsAndTheServersYesEndsInTheClosingDialog) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_cards());
    ASSERT_NO_FATAL_FAILURE(use_card(2));
    ASSERT_TRUE(std::holds_alternative<hud::SchoolChangeCard>(*cards().dialog()));
    const std::size_t own = state().own_actor.school % 3;
    const std::size_t chosen = (own + 1) % 3, hovered = (own + 2) % 3;
    const auto [w, h] = interface_size();
    const ui::DialogLayout l = ui::compute_dialog_layout(w, h, false);
    const std::string own_name = inven::school_display_name(*stage_frame()->loan().words, state(), own);
    EXPECT_TRUE(test::has_text(list(), "Change School"));
    EXPECT_TRUE(test::has_text(list(), own_name + " *"));
    EXPECT_TRUE(test::has_text_starting(list(), "Your school: " + own_name));
    // The first school's mark is the sample's picture; the others' cards show initials.
    EXPECT_NE(test::find_image(list(), "school_mark_ov_off.png"), nullptr);
    EXPECT_TRUE(test::has_text(list(), "HA"));  // Hollow Ash
    EXPECT_TRUE(test::has_text(list(), "BH"));  // Black Heron

    // Save with nothing chosen, then with the own school: refused, the window stays.
    click(l.left_button);
    ASSERT_TRUE(redraw_until([&] { return noticed("Select a school first."); }, 20));
    if (state().own_actor.school == own) {  // the sample's own text for this refusal
        click(l.cards[own]);
        click(l.left_button);
        ASSERT_TRUE(redraw_until([&] { return noticed("You already study at that school."); }, 20))
            << "own school " << state().own_actor.school;
    }
    EXPECT_TRUE(cards().dialog().has_value());
    EXPECT_TRUE(peer.received_of(test::PeerRole::field, 4606).empty());

    click(l.cards[chosen]);
    move_to(l.cards[hovered].left + 10, l.cards[hovered].top + 10);
    ASSERT_TRUE(cards().hover().has_value());
    EXPECT_EQ(*cards().hover(), hovered);
    EXPECT_TRUE(test::has_text_starting(
        list(), std::string("The school of the ") + (chosen == 0 ? "northern" : chosen == 1 ? "river" : "marshes")));
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("item_card_school_1024x768.png", card_window()));

    click(l.left_button);
    ASSERT_TRUE(redraw_until([&] { return !peer.received_of(test::PeerRole::field, 4606).empty(); }, 20));
    const test::PeerBytes ask = peer.received_of(test::PeerRole::field, 4606).front();
    ASSERT_EQ(ask.size(), 10u);
    EXPECT_EQ(net::get_u16(ask, 8), chosen);
    EXPECT_FALSE(cards().dialog().has_value());

    peer.send(test::PeerRole::field, test::replies::school_result(7));
    ASSERT_TRUE(redraw_until([&] { return cards().dialog().has_value(); }, 20));
    ASSERT_TRUE(std::holds_alternative<hud::MessageCard>(*cards().dialog()));
    redraw();
    EXPECT_TRUE(test::has_text_starting(list(), "Your school has changed."));
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("item_card_school_done_1024x768.png", card_window()));
}

}  // namespace item_cards_road_test
}  // namespace vanto::client
