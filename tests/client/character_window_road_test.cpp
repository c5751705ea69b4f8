// The character window in the running program against the loopback peer:
// opened by the game menu and the C key, clicks and held buttons through the
// bag windows' input, the attribute, unequip and badge requests and their
// answers.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "character/character_feature.hpp"
#include "character/character_window.hpp"
#include "client/frame_road.hpp"
#include "game/tick.hpp"
#include "inven/inven.hpp"
#include "net/wire.hpp"
#include "social/party.hpp"
#include "social/party_rects.hpp"
#include "social/party_window.hpp"
#include "support/party_messages.hpp"
#include "sample/sample_character.hpp"
#include "support/item_messages.hpp"
#include "support/status_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace character_window_road_test {

constexpr std::size_t kRightHand = 5;
constexpr std::size_t kUpper = 1;
constexpr std::uint32_t kUnknownItem = 0x00630063;

class CharacterWindowRoad : public FrameRoad {
protected:
    // The join also wears, in the upper slot, an item the item table lacks.
    bool unknown_upper = false;
    // The join's lists with the Warden's Sword worn in the right hand, nine
    // free points sent after the landing.
    void enter(std::uint32_t w = 1280, std::uint32_t h = 720, std::uint16_t points = 9) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list()) {
            const std::uint32_t kind = net::get_u32(p, 8);
            if (kind != 1) parts.push_back(std::move(p));
        }
        test::PeerMessage worn(1035, 16 + 72 * (kRightHand + 1));
        worn.u32(8, 1).u32(12, static_cast<std::uint32_t>(kRightHand + 1));
        for (std::size_t i = 0; i <= kRightHand; ++i) worn.u32(16 + 72 * i, 0xFFFFFFFFu).u32(20 + 72 * i, 0xFFFFFFFFu);
        const std::size_t at = 16 + 72 * kRightHand;
        worn.u32(at, sample::kSampleCharacterSword).u16(at + 32, 1).u8(at + 36, 3).u8(at + 37, 7);
        if (unknown_upper) worn.u32(16 + 72 * kUpper, kUnknownItem).u16(16 + 72 * kUpper + 32, 1);
        parts.push_back(worn);
        peer.script.join_parts = parts;
        peer.after_landing.push_back(test::status::stat_points(points));
        ASSERT_NO_FATAL_FAILURE(enter_game(false, w, h));
        ASSERT_TRUE(redraw_until([&] { return state().stat_points == points; }));
    }
    character::CharacterFeature& feature() {
        auto* f = dynamic_cast<character::CharacterFeature*>(state().services.find<inven::CharacterWindow>());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    character::CharacterWindowState& window() { return feature().window(); }
    inven::InventoryUiState& bag() { return inven::inventory_window(state())->ui; }
    character::CharacterLayout layout() {
        const auto size = interface_size();
        return character::character_layout(static_cast<float>(size[0]), static_cast<float>(size[1]),
                                           static_cast<float>(inven::inventory_side_width(state())));
    }
    // The "+" of a row (0 Pow, 1 Dex, 2 Int, 3 Vit, 4 Stm) at 1280 x 720.
    std::array<float, 2> plus(std::size_t row) {
        const character::AttributeLayout A = character::attribute_layout(layout(), window().scroll[1]);
        return {A.plus_x + A.B / 2, A.rows_top + static_cast<float>(row) * A.P + 14};
    }
    std::array<float, 2> submit() {
        const character::CharacterLayout L = layout();
        const character::AttributeLayout A = character::attribute_layout(L, window().scroll[1]);
        return {L.RL + 24 + A.bw + A.bw / 2, A.Yb + 21};
    }
    ui::UiRect slot_rect(std::uint64_t slot) {
        const character::CharacterLayout L = layout();
        const auto places = character::layout_equipment_slots(character::sheet_rect(L, window().scroll[0]),
                                                              character::own_slot_switches(state()));
        const auto it = std::ranges::find_if(places, [slot](const character::SlotPlace& p) { return p.slot == slot; });
        return it->rect;
    }
    void open_from_menu() {
        ASSERT_NO_FATAL_FAILURE(menu_entry("Char"));
        redraw();
        ASSERT_TRUE(bag().character_open);
    }
};

// The menu's "Char" opens the window on its Attributes tab with the bag
// closed: the 1140-pixel panel from x 70; its close button closes it.
TEST_F(CharacterWindowRoad, TheMenuOpensItAndTheCloseButtonClosesIt) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    EXPECT_TRUE(window().attributes_tab);
    EXPECT_FALSE(bag().inventory_open);
    const character::CharacterLayout L = layout();
    EXPECT_FLOAT_EQ(L.X0, 70);
    EXPECT_FLOAT_EQ(L.PW, 1140);
    EXPECT_TRUE(shows("Character"));
    EXPECT_TRUE(shows("Points  9"));
    EXPECT_TRUE(shows("Min Attack"));
    EXPECT_TRUE(shows("No clubs joined."));
    click_at(1098 + 22, 22 + 22);
    EXPECT_FALSE(bag().character_open);
    EXPECT_FALSE(shows("Character"));
}

// The C key opens it with the bag beside on a wide screen.
TEST_F(CharacterWindowRoad, TheCKeyOpensItBesideTheBag) {
    ASSERT_NO_FATAL_FAILURE(enter());
    key(SDL_SCANCODE_C);
    redraw();
    redraw();
    EXPECT_TRUE(bag().character_open);
    EXPECT_TRUE(bag().inventory_open);
    EXPECT_GT(inven::inventory_side_width(state()), 0u);
    EXPECT_TRUE(shows("Character"));
}

// A click on Pow's "+" at (1170, 138) adds one point on its release; held,
// it adds one at 0.35 s and one per 0.05 s gathered after, and the release
// after that adds nothing more; a quick "-" with nothing pending stays at 0.
TEST_F(CharacterWindowRoad, PlusAddsOnReleaseAndRepeatsWhileHeld) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    EXPECT_FLOAT_EQ(plus(0)[0], 1171);
    EXPECT_FLOAT_EQ(plus(0)[1], 138);
    click_at(1170, 138);
    EXPECT_EQ(window().pending[0], 1);
    // Held 0.3 s: nothing yet.
    move_to(1170, 138);
    button(platform::ElementState::pressed);
    redraw_for(std::chrono::milliseconds(300));
    EXPECT_EQ(window().pending[0], 1);
    redraw_for(std::chrono::milliseconds(80));  // past 0.35 s
    EXPECT_EQ(window().pending[0], 2);
    redraw_for(std::chrono::milliseconds(100));  // two more 0.05 s steps
    const std::uint16_t held = window().pending[0];
    EXPECT_GE(held, 3);
    EXPECT_LE(held, 5);
    button(platform::ElementState::released);
    EXPECT_EQ(window().pending[0], held);
    // The "-" of a row with nothing pending.
    const character::AttributeLayout A = character::attribute_layout(layout(), window().scroll[1]);
    click_at(A.minus_x + 5, A.rows_top + 4 * A.P + 10);
    EXPECT_EQ(window().pending[5], 0);
}

// Submit with pending (1, 0, 2, 0, 0, 4) sends one 24-byte 3277; the peer's
// 3278 applies the points with "Attributes updated" and clears the pending.
TEST_F(CharacterWindowRoad, SubmitSendsThePointsAndTheAnswerAppliesThem) {
    peer.character_answer.emplace();
    peer.character_answer->free_points = 9;
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const auto add = [&](std::size_t row, int n) {
        for (int i = 0; i < n; ++i) click_at(plus(row)[0], plus(row)[1]);
    };
    add(0, 1);  // Pow
    add(2, 2);  // Int (attribute 2)
    add(4, 4);  // Stm (attribute 5)
    EXPECT_EQ(window().pending, (character::StatPoints{1, 0, 2, 0, 0, 4}));
    EXPECT_TRUE(shows("Points  2"));
    click_at(submit()[0], submit()[1]);
    const auto sent = peer_got(3277, 1);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 24u);
    EXPECT_EQ(net::get_u32(sent[0], 8), 0u);
    const std::vector<std::uint8_t> points(sent[0].begin() + 12, sent[0].end());
    EXPECT_EQ(points, (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 4, 0}));
    ASSERT_TRUE(redraw_until([&] { return state().status.attributes[5] == 4; }));
    EXPECT_EQ(state().stat_points, 2);
    ASSERT_TRUE(redraw_until([&] { return window().pending == character::StatPoints{}; }));
    EXPECT_TRUE(shows("Attributes updated"));
}

// A silent peer: after 10 s the alert drops the pending points.
TEST_F(CharacterWindowRoad, ASilentPeerTimesTheRequestOut) {
    peer.character_answer.emplace();
    peer.character_answer->silent_type = 3277;
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    click_at(plus(1)[0], plus(1)[1]);
    ASSERT_EQ(window().pending[3], 1);
    click_at(submit()[0], submit()[1]);
    ASSERT_EQ(peer_got(3277, 1).size(), 1u);
    EXPECT_TRUE(shows("Applying…"));
    EXPECT_TRUE(redraw_within(std::chrono::milliseconds(11000), [&] { return window().pending[3] == 0; }));
    EXPECT_TRUE(shows(game::kStatTimeoutText));
}

// One pending Dex point raises the Dex-bound rows in green and leaves HP and
// MP at "-"; without pending points every row reads "-".
TEST_F(CharacterWindowRoad, TheStatPageComparesThePendingPoints) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const auto rises = [&] {
        return std::count_if(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->text.view().starts_with("▲ +") && t->colour == 0xFF00FF00u;
        });
    };
    EXPECT_EQ(rises(), 0);
    click_at(plus(1)[0], plus(1)[1]);
    redraw();
    const character::StatComparison c = character::compare_stat_page(state(), window().pending);
    for (std::size_t row = 0; row < 8; ++row) EXPECT_GT(c.differences[row], 0) << row;
    EXPECT_EQ(c.differences[8], 0);
    EXPECT_EQ(c.differences[9], 0);
    EXPECT_EQ(rises(), 8);
}

// A wheel notch over the attribute pane scrolls it by 32; over the sheet the
// sheet (a short compact window: both are taller than their panes).
TEST_F(CharacterWindowRoad, TheWheelScrollsThePaneUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(enter(800, 380));
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const character::CharacterLayout L = layout();
    move_to(L.RL + 40, L.CT + 100);
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_FLOAT_EQ(window().scroll[1], 32.0f);
    EXPECT_FLOAT_EQ(window().scroll[0], 0.0f);
    move_to(L.cl + 20, L.CT + 20);
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_FLOAT_EQ(window().scroll[0], 32.0f);
    EXPECT_FLOAT_EQ(window().scroll[1], 32.0f);
}

// A press on the worn sword that moves 8 pixels is still a click and opens
// its detail panel; 9 pixels make a drag whose release opens nothing.
TEST_F(CharacterWindowRoad, AClickMayMove8PixelsButNot9) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const ui::UiRect r = slot_rect(kRightHand);
    ASSERT_GT(r.width, 0.0f);
    drag_at(r.left + 4, r.top + 4, 5, 4, 2);
    EXPECT_FALSE(window().selected_slot.has_value());
    drag_at(r.left + 4, r.top + 4, 4, 4, 2);
    ASSERT_EQ(window().selected_slot, kRightHand);
    redraw();
    EXPECT_TRUE(shows("Equipment · Right hand"));
    EXPECT_TRUE(shows("Unequip"));
    // The close button clears the selection too.
    click_at(1098 + 22, 22 + 22);
    EXPECT_FALSE(window().selected_slot.has_value());
}

// A drag in the preview turns it by 0.012 per pixel.
TEST_F(CharacterWindowRoad, ADragInThePreviewTurnsIt) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const ui::UiRect p = character::character_preview_rect(character::sheet_rect(layout(), 0));
    const float before = window().preview_turn;
    drag_at(p.left + p.width / 2, p.top + 20, 100, 0, 4);
    EXPECT_NEAR(window().preview_turn - before, 1.2f, 1e-4f);
}

// A right press on the worn sword sends one 12-byte 4497 with slot 5; a
// second press before the answer sends nothing; "taken off" shows only
// with the peer's update of the slot.
TEST_F(CharacterWindowRoad, UnequipWaitsForTheServersUpdate) {
    peer.character_answer.emplace();
    peer.character_answer->silent_type = 4497;
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const ui::UiRect r = slot_rect(kRightHand);
    right_click(r);
    right_click(r);
    const auto sent = peer_got(4497, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 12u);
    EXPECT_EQ(net::get_u32(sent[0], 8), kRightHand);
    EXPECT_FALSE(shows("Warden's Sword taken off"));
    // The peer's update arrives: the item in the bag, the slot cleared.
    peer.send(test::PeerRole::field, test::item::bag_put(5, 3, test::item::Item{.id = sample::kSampleCharacterSword}));
    peer.send(test::PeerRole::field, test::item::equip_clear(kRightHand, false));
    ASSERT_TRUE(redraw_until([&] { return state().inventory.equip_slots[kRightHand].empty(); }));
    redraw();
    EXPECT_TRUE(shows("Warden's Sword taken off"));
    EXPECT_FALSE(window().selected_slot.has_value());
}

// The newest notice shows in the strip at the window's foot for 5 s from
// its coming: still there at 4.9 s, gone by 5.1 s.
TEST_F(CharacterWindowRoad, TheNoticeStripShowsTheNewestNoticeFiveSeconds) {
    peer.character_answer.emplace();
    peer.character_answer->worn[kRightHand] = sample::kSampleCharacterSword;
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const character::CharacterLayout L = layout();
    const auto strip = [&] {
        return std::ranges::any_of(list(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->text.view() == "Warden's Sword taken off" && t->y == std::floor(L.H - L.m - 18);
        });
    };
    right_click(slot_rect(kRightHand));
    ASSERT_TRUE(redraw_until(strip));
    EXPECT_FALSE(redraw_within(std::chrono::milliseconds(4880), [&] { return !strip(); }));
    EXPECT_TRUE(redraw_within(std::chrono::milliseconds(240), [&] { return !strip(); }));
}

// The party window's view button on the own row opens this window (on its
// Attributes tab), not the inspect window.
TEST_F(CharacterWindowRoad, ThePartyWindowsOwnRowOpensIt) {
    ASSERT_NO_FATAL_FAILURE(enter());
    social::PartyBook* book = state().services.find<social::PartyBook>();
    ASSERT_NE(book, nullptr);
    test::party::PeerPartyMember own{.id = state().own_id, .name = state().own_actor.label};
    test::party::PeerPartyMember mira{.id = 503, .name = "Mira"};
    peer.send(test::PeerRole::game, test::party::party_info(4242, state().own_id, 0, 0, {own, mira}));
    ASSERT_TRUE(redraw_until([&] { return book->state().members.size() == 2; }));
    key(SDL_SCANCODE_P);
    redraw();
    ASSERT_TRUE(book->state().gate.open);
    const auto size = interface_size();
    const social::PartyWindowFrame f = social::party_window_frame(book->state(), false, size[0], size[1]);
    const ui::UiConfig builtin;  // the sample places the rows where the built-in table does
    const social::DesignRect slot = social::party_control_rect(builtin, "PARTY_INFO_SLOT0");
    const social::DesignRect view = social::party_control_rect(builtin, "PARTY_INFO_VIEW_BUTTON");
    click(social::place_design(social::DesignRect{slot.x + view.x, slot.y + view.y, view.w, view.h}, f.x, f.y,
                               f.scale));
    redraw();
    EXPECT_TRUE(bag().character_open);
    EXPECT_TRUE(window().attributes_tab);
    EXPECT_EQ(state().status.inspect.open, 0);
    EXPECT_TRUE(peer.received_of(test::PeerRole::field, 4577).empty() ||
                net::get_u32(peer.received_of(test::PeerRole::field, 4577).back(), 8) == state().own_id);
    EXPECT_TRUE(shows("Character"));
}

// A worn item the item table lacks shows the placeholder in a filled slot
// and still opens its detail panel.
TEST_F(CharacterWindowRoad, AnItemTheTableLacksStillOpensItsDetail) {
    unknown_upper = true;
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    ASSERT_EQ(state().inventory.equip_slots[kUpper].item_id, kUnknownItem);
    click(slot_rect(kUpper));
    EXPECT_EQ(window().selected_slot, kUpper);
    redraw();
    EXPECT_TRUE(shows("Equipment · Upper"));
    EXPECT_TRUE(shows("Unequip"));
}

// With 5 free points all 5 pending, "+" adds nothing more and the points
// read 0.
TEST_F(CharacterWindowRoad, PlusAddsNothingOnceEveryPointIsPending) {
    ASSERT_NO_FATAL_FAILURE(enter(1280, 720, 5));
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    for (int i = 0; i < 5; ++i) click_at(plus(0)[0], plus(0)[1]);
    ASSERT_EQ(window().pending[0], 5);
    EXPECT_TRUE(shows("Points  0"));
    click_at(plus(0)[0], plus(0)[1]);
    click_at(plus(2)[0], plus(2)[1]);
    EXPECT_EQ(window().pending[0], 5);
    EXPECT_EQ(window().pending[2], 0);
    EXPECT_EQ(character::remaining_points(state(), window()), 0u);
}

// A full bag: taking off says "the inventory is full" and sends nothing.
TEST_F(CharacterWindowRoad, AFullBagKeepsTheItemOn) {
    ASSERT_NO_FATAL_FAILURE(enter());
    std::uint16_t puts = 0;
    while (const auto cell = inven::first_free_bag_cell(state())) {
        peer.send(test::PeerRole::field,
                  test::item::bag_put(cell->first, cell->second, test::item::Item{.id = sample::kSampleCharacterSword}));
        ASSERT_TRUE(redraw_until([&] { return inven::first_free_bag_cell(state()) != cell; }));
        ASSERT_LT(++puts, 400);
    }
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    right_click(slot_rect(kRightHand));
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_TRUE(peer.received_of(test::PeerRole::field, 4497).empty());
    EXPECT_FALSE(state().inventory.equip_slots[kRightHand].empty());
    ASSERT_FALSE(state().player_state.notices.history.empty());
    EXPECT_EQ(state().player_state.notices.history.back().text, "the inventory is full");
    EXPECT_TRUE(state().player_state.notices.history.back().alert);
}

// The badge list: "No badge" and the six owned badges (ids 1..6 of the
// sample's twelve) give pages of 5; a choice sends one 12-byte 4574 with the
// badge id and closes the list; the answer shows the badge; asking again
// within 5 s before an answer does nothing and the list stays open.
class BadgeRoad : public CharacterWindowRoad {
protected:
    void enter_with_badges() {
        for (std::uint32_t id = 1; id <= 6; ++id) peer.after_landing.push_back(test::world::badge_added(id));
        ASSERT_NO_FATAL_FAILURE(enter());
        // The join's own three (21..23) are badges badge.ini does not name.
        ASSERT_TRUE(redraw_until([&] { return state().own_info && state().own_info->badges.size() == 9; }));
        ASSERT_NO_FATAL_FAILURE(open_from_menu());
    }
    character::BadgeListLayout list_layout() {
        const character::CharacterLayout L = layout();
        return character::badge_list_layout(L.cl, character::sheet_rect(L, window().scroll[0]).top, L.LW, L.H,
                                            character::build_badge_choices(state()).size());
    }
    void open_list() {
        const character::CharacterLayout L = layout();
        click(character::badge_button_rect(L, character::sheet_rect(L, window().scroll[0])));
        ASSERT_EQ(window().badge_page, 0u);
    }
};

TEST_F(BadgeRoad, ChoosingSendsTheIdAndTheAnswerShowsTheBadge) {
    peer.character_answer.emplace();
    peer.character_answer->badges = {{2, "Beastbane"}};
    ASSERT_NO_FATAL_FAILURE(enter_with_badges());
    const auto choices = character::build_badge_choices(state());
    ASSERT_EQ(choices.size(), 7u);  // badges 7..12 are not owned, 21..23 have no name
    EXPECT_EQ(choices[0].name, "No badge");
    EXPECT_EQ(choices[2].name, "Beastbane");
    ASSERT_NO_FATAL_FAILURE(open_list());
    const character::BadgeListLayout b = list_layout();
    EXPECT_FLOAT_EQ(b.h, 198);
    EXPECT_EQ(b.per_page, 5u);
    redraw();
    EXPECT_TRUE(shows("Trailblazer"));
    EXPECT_FALSE(shows("Moonlit Wanderer"));
    click(b.row(2));
    const auto sent = peer_got(4574, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 12u);
    EXPECT_EQ(net::get_u32(sent[0], 8), 2u);
    EXPECT_FALSE(window().badge_page.has_value());
    ASSERT_TRUE(redraw_until([&] { return state().status.badge_text == "Beastbane"; }));
    // The same badge again: the answer's result 1.
    ASSERT_NO_FATAL_FAILURE(open_list());
    click(list_layout().row(2));
    ASSERT_EQ(peer_got(4574, 2).size(), 2u);
    ASSERT_TRUE(redraw_until([&] { return shows("That badge is already active"); }));
    EXPECT_EQ(state().status.badge_text, "Beastbane");
}

TEST_F(BadgeRoad, ASecondChoiceBeforeTheAnswerWaits) {
    peer.character_answer.emplace();
    peer.character_answer->silent_type = 4574;
    ASSERT_NO_FATAL_FAILURE(enter_with_badges());
    ASSERT_NO_FATAL_FAILURE(open_list());
    click(list_layout().row(0));
    ASSERT_EQ(peer_got(4574, 1).size(), 1u);
    EXPECT_EQ(net::get_u32(peer.received_of(test::PeerRole::field, 4574)[0], 8), character::kNoBadge);
    ASSERT_NO_FATAL_FAILURE(open_list());
    click(list_layout().row(1));
    EXPECT_TRUE(window().badge_page.has_value());
    redraw_for(std::chrono::milliseconds(200));
    EXPECT_EQ(peer.received_of(test::PeerRole::field, 4574).size(), 1u);
    // After 5 s the choice goes out.
    redraw_for(std::chrono::milliseconds(5000));
    click(list_layout().row(1));
    EXPECT_EQ(peer_got(4574, 2).size(), 2u);
}

TEST_F(BadgeRoad, TheSecondPageAndEscape) {
    ASSERT_NO_FATAL_FAILURE(enter_with_badges());
    ASSERT_NO_FATAL_FAILURE(open_list());
    const character::BadgeListLayout b = list_layout();
    ASSERT_TRUE(b.pager);
    click(b.next);
    EXPECT_EQ(window().badge_page, 1u);
    redraw();
    EXPECT_TRUE(shows("Founder"));  // page 1: the sixth and seventh choices
    EXPECT_FALSE(shows("Trailblazer"));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_badges_page2_1280x720.png"));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().badge_page.has_value());
    EXPECT_TRUE(bag().character_open);
}

// The pictures of the window, looked at.
TEST_F(CharacterWindowRoad, GoldenWideWithPendingPoints) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    click_at(plus(1)[0], plus(1)[1]);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_wide_1280x720.png"));
}

TEST_F(CharacterWindowRoad, GoldenCompact) {
    ASSERT_NO_FATAL_FAILURE(enter(1280, 700));
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    ASSERT_TRUE(layout().compact);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_compact_1280x700.png"));
}

TEST_F(CharacterWindowRoad, GoldenNarrowTabs) {
    // The lobby's pages stand landscape: the game is entered there and the
    // window turned upright after.
    ASSERT_NO_FATAL_FAILURE(enter());
    send(platform::event::Resized{600, 900});
    redraw();
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    ASSERT_FALSE(layout().wide);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_narrow_attributes_600x900.png"));
    const character::CharacterLayout L = layout();
    click_at(L.cl + 20, L.m + 78);
    EXPECT_FALSE(window().attributes_tab);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_narrow_equipment_600x900.png"));
    // "Bag" on a portrait screen gives way to the bag.
    click(character::bag_button_rect(L));
    EXPECT_FALSE(bag().character_open);
    EXPECT_TRUE(bag().inventory_open);
}

TEST_F(CharacterWindowRoad, GoldenDetailPanelAndKeypad) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    click(slot_rect(kRightHand));
    ASSERT_EQ(window().selected_slot, kRightHand);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_detail_1280x720.png"));
    click(character::detail_layout(1280, 720).close);
    EXPECT_FALSE(window().selected_slot.has_value());
    // The keypad of Dex: "50" adds what the free points allow.
    const character::AttributeLayout A = character::attribute_layout(layout(), window().scroll[1]);
    click_at(layout().RL + 30, A.rows_top + A.P + 10);
    ASSERT_TRUE(window().keypad_digits.has_value());
    EXPECT_TRUE(feature().text_entry_open(state()));
    key(SDL_SCANCODE_5);
    key(SDL_SCANCODE_0);
    redraw();
    EXPECT_EQ(*window().keypad_digits, "50");
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_keypad_1280x720.png"));
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_FALSE(window().keypad_digits.has_value());
    EXPECT_EQ(window().pending[3], 9);
}

TEST_F(CharacterWindowRoad, GoldenTouch) {
    ASSERT_NO_FATAL_FAILURE(join_game(true, 1280, 720));
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Char", true));
    redraw();
    ASSERT_TRUE(bag().character_open);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_touch_1280x720.png"));
}

}  // namespace character_window_road_test
}  // namespace vanto::client
