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
#include "club/club_buttons.hpp"
#include "club/club_feature.hpp"
#include "club/club_handler.hpp"
#include "club/club_layout.hpp"
#include "hud/card_dialogs.hpp"
#include "inven/inven.hpp"
#include "net/wire.hpp"
#include "sample/sample_cards.hpp"
#include "platform/log.hpp"
#include "social/party.hpp"
#include "support/club_messages.hpp"
#include "support/draw_lists.hpp"
#include "support/party_messages.hpp"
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
    ASSERT_TRUE(redraw_until([&] { return test::has_text(list(), "Mira|"); }));
    ASSERT_TRUE(redraw_until([&] { return test::has_text(list(), "Mira"); }));
    ASSERT_TRUE(redraw_until([&] { return test::has_text(list(), "Mira|"); }));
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
    ASSERT_TRUE(redraw_until([&] { return test::has_text(list(), "Mira2|"); }));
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
    ASSERT_TRUE(redraw_until([&] { return noticed("Select a school first."); }));
    if (state().own_actor.school == own) {  // the sample's own text for this refusal
        click(l.cards[own]);
        click(l.left_button);
        ASSERT_TRUE(redraw_until([&] { return noticed("You already study at that school."); }))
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
    ASSERT_TRUE(redraw_until([&] { return !peer.received_of(test::PeerRole::field, 4606).empty(); }));
    const test::PeerBytes ask = peer.received_of(test::PeerRole::field, 4606).front();
    ASSERT_EQ(ask.size(), 10u);
    EXPECT_EQ(net::get_u16(ask, 8), chosen);
    EXPECT_FALSE(cards().dialog().has_value());

    peer.send(test::PeerRole::field, test::replies::school_result(7));
    ASSERT_TRUE(redraw_until([&] { return cards().dialog().has_value(); }));
    ASSERT_TRUE(std::holds_alternative<hud::MessageCard>(*cards().dialog()));
    redraw();
    EXPECT_TRUE(test::has_text_starting(list(), "Your school has changed."));
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("item_card_school_done_1024x768.png", card_window()));
}

// The server's yes to a rename card reaches every copy of the own name in
// the frame that takes it: the own record, the club's member entry and master
// name (the club window's member list) and the party list. A name carrying a
// control that turns text around is cleaned as chat names are; a yes with an
// empty name keeps the name, with a warning.
TEST_F(ItemCardsRoad, TheServersRenameReachesTheClubAndThePartyInOneFrame) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_cards());
    game::GameState& st = state();
    const std::string old = st.own_actor.label;
    ASSERT_FALSE(old.empty());
    const std::uint32_t own_char = club::own_character_id(st);
    peer.send(test::PeerRole::field, test::club::club_data(5, "Ember", "Ace", own_char, old, 1, 1, 1715072580));
    peer.send(test::PeerRole::field, test::club::member_list({{own_char, 0, old}, {own_char + 1, 0, "Bo"}}));
    peer.send(test::PeerRole::game, test::party::party_info(9, st.own_id, 0, 0,
                                                            {{st.own_id, old, 1, 0, 0, 10}, {st.own_id + 7, "Cy", 1, 0, 0, 9}}));
    club::ClubFeature& clubs = *st.services.find<club::ClubFeature>();
    social::PartyBook& party = *st.services.find<social::PartyBook>();
    ASSERT_TRUE(redraw_until([&] { return clubs.state().info.members.size() == 2 && party.in_party(); }));
    // The club window on its member page.
    key(SDL_SCANCODE_G);
    redraw();
    ASSERT_TRUE(clubs.state().window_open);
    const auto [w, h] = interface_size();
    std::vector<club::ClubButtonRect> buttons;
    club::club_window_buttons(clubs.state(), club::ClubButtonView{own_char, false, nullptr, nullptr},
                              club::club_window_layout(st, clubs.state(), w, h), buttons);
    const auto tab = std::ranges::find(buttons, club::ClubButton::tab_members, &club::ClubButtonRect::button);
    ASSERT_NE(tab, buttons.end());
    click(tab->rect);
    ASSERT_EQ(clubs.state().page, club::ClubPage::members);
    redraw();
    ASSERT_TRUE(shows(old));  // the master's name and the own member row
    ASSERT_TRUE(shows("Bo"));

    peer.send(test::PeerRole::field, test::replies::rename_result(1, "\u202EMira"));
    ASSERT_TRUE(redraw_until([&] { return st.own_actor.label != old; }));
    EXPECT_EQ(st.own_actor.label, "Mira");
    EXPECT_EQ(clubs.state().info.members.at(own_char).name, "Mira");
    EXPECT_EQ(clubs.state().info.master_name, "Mira");
    EXPECT_EQ(clubs.state().info.members.at(own_char + 1).name, "Bo");
    const auto own_member = std::ranges::find(party.state().members, st.own_id, &social::PartyMember::character_id);
    ASSERT_NE(own_member, party.state().members.end());
    EXPECT_EQ(own_member->name, "Mira");
    // That same frame drew the club window with the new name and nowhere the old one.
    EXPECT_TRUE(shows("Mira"));
    EXPECT_FALSE(shows(old));
    // The party display, under the club window until it closes, shows it too.
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(redraw_until([&] { return !clubs.state().window_open; }));
    redraw();
    EXPECT_TRUE(shows("Cy"));
    EXPECT_FALSE(shows(old));

    log::Capture cap(log::Level::warn);
    peer.send(test::PeerRole::field, test::replies::rename_result(1, ""));
    ASSERT_TRUE(redraw_until([&] { return cap.contains("a rename without a name"); }));
    EXPECT_EQ(st.own_actor.label, "Mira");
    EXPECT_EQ(clubs.state().info.members.at(own_char).name, "Mira");
    EXPECT_EQ(own_member->name, "Mira");
}

// Another player's pet's new name (3969, raw 1077) from the loopback peer
// renames that pet through the one row the replies hold. The program does
// not yet show other players' pets, so the test puts the pet in the state.
TEST_F(ItemCardsRoad, AnotherPlayersPetRenamedFromThePeerTakesTheName) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_cards());
    game::GameState& st = state();
    EXPECT_TRUE(stage_frame()->error().empty()) << stage_frame()->error();
    st.pets[0x777] = game::GameState::PetRecord{{}, "Old", 9};
    peer.send(test::PeerRole::field, test::replies::pet_renamed(0x777, "Rex"));
    ASSERT_TRUE(redraw_until([&] { return st.pets.at(0x777).name != "Old"; }));
    EXPECT_EQ(st.pets.at(0x777).name, "Rex");
    EXPECT_EQ(st.pets.at(0x777).actor.label, "Rex");
}

// Offline the rename card changes the name at once, and the same copies
// follow: the club's member entry and master name and the party list. Local
// play has no server to form a club or a party, so the test gives the club
// feature and the party their records through their own calls.
TEST_F(ItemCardsRoad, OfflineTheRenameCardRenamesTheClubAndPartyEntriesToo) {
    ASSERT_NO_FATAL_FAILURE(enter_offline_game());
    redraw();
    game::GameState& st = state();
    ASSERT_TRUE(st.offline);
    const std::string old = st.own_actor.label;
    const auto free = inven::first_free_bag_cell(st);
    ASSERT_TRUE(free.has_value());
    net::ItemRecord card = net::empty_item_record();
    card.item_id = sample::kSampleRenameCard;
    card.count = 1;
    inven::put_bag_item(st, card, free->first, free->second);
    const std::uint32_t own_char = club::own_character_id(st);
    club::ClubFeature& clubs = *st.services.find<club::ClubFeature>();
    clubs.state().info.club_id = 5;
    clubs.state().info.master_id = own_char;
    clubs.state().info.master_name = old;
    club::insert_club_member(clubs.state().info, own_char, old, 0);
    social::PartyBook& party = *st.services.find<social::PartyBook>();
    social::PartyMember own_member;
    own_member.name = old;
    own_member.character_id = st.own_id;
    party.set_party(9, st.own_id, {}, {own_member});

    key(SDL_SCANCODE_I);
    redraw();
    const auto at = bag_cell(free->first, free->second);
    click_at(at[0], at[1]);
    click_at(at[0], at[1]);
    redraw();
    ASSERT_TRUE(cards().dialog().has_value());
    type("Mira");
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(redraw_until([&] { return st.own_actor.label != old; }));
    EXPECT_EQ(st.own_actor.label, "Mira");
    EXPECT_EQ(clubs.state().info.members.at(own_char).name, "Mira");
    EXPECT_EQ(clubs.state().info.master_name, "Mira");
    EXPECT_EQ(party.state().members.at(0).name, "Mira");
    EXPECT_EQ(inven::find_bag_item(st, free->first, free->second), nullptr);  // the card was spent
}

}  // namespace item_cards_road_test
}  // namespace vanto::client
