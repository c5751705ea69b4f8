// The character window in the running program against the loopback peer:
// opened by the game menu and the C key, clicks and held buttons through the
// bag windows' input, the attribute, unequip and badge requests and their
// answers.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "character/character_feature.hpp"
#include "character/character_window.hpp"
#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"
#include "game/tick.hpp"
#include "inven/inven.hpp"
#include "net/wire.hpp"
#include "platform/files.hpp"
#include "social/party.hpp"
#include "social/party_rects.hpp"
#include "social/party_window.hpp"
#include "support/party_messages.hpp"
#include "sample/sample_character.hpp"
#include "sample/sample_info.hpp"
#include "sample/sample_tooltip.hpp"
#include "support/info_messages.hpp"
#include "support/item_messages.hpp"
#include "support/status_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace character_window_road_test {

constexpr std::size_t kRightHand = 5;
constexpr std::size_t kUpper = 1;
constexpr std::uint32_t kUnknownItem = 0x00630063;

class CharacterWindowRoad : public PictureFrames<FrameRoad> {
protected:
    // The join also wears, in the upper slot, an item the item table lacks.
    bool unknown_upper = false;
    // The join's bag, when set, instead of the peer's own.
    std::optional<std::vector<test::item::JoinBagEntry>> join_bag;
    // When set, the sword and a plume worn on the head each carry an energy
    // option (kind 29) of this value.
    std::optional<std::int16_t> energy_option;
    // The join's lists with the Warden's Sword worn in the right hand, nine
    // free points sent after the landing.
    void enter(std::uint32_t w = 1280, std::uint32_t h = 720, std::uint16_t points = 9) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list()) {
            const std::uint32_t kind = net::get_u32(p, 8);
            if (kind == 2 && join_bag) {
                // A message holds at most 25 of the 80-byte entries: the list
                // comes in parts, as the server sends a long one.
                for (std::size_t at = 0; at < join_bag->size(); at += 25)
                    parts.push_back(test::item::join_bag_list(
                        std::span(*join_bag).subspan(at, std::min<std::size_t>(25, join_bag->size() - at))));
            } else if (kind != 1) {
                parts.push_back(std::move(p));
            }
        }
        test::PeerMessage worn(1035, 16 + 72 * (kRightHand + 1));
        worn.u32(8, 1).u32(12, static_cast<std::uint32_t>(kRightHand + 1));
        for (std::size_t i = 0; i <= kRightHand; ++i) worn.u32(16 + 72 * i, 0xFFFFFFFFu).u32(20 + 72 * i, 0xFFFFFFFFu);
        const std::size_t at = 16 + 72 * kRightHand;
        worn.u32(at, sample::kSampleCharacterSword).u16(at + 32, 1).u8(at + 36, 3).u8(at + 37, 7);
        if (energy_option) {
            constexpr std::uint8_t kEnergyOption = 29;
            worn.u32(16, sample::kSamplePlainCostume).u16(16 + 32, 1);
            for (const std::size_t record : {std::size_t{16}, at})
                worn.u8(record + 8, kEnergyOption).u16(record + 9, static_cast<std::uint16_t>(*energy_option));
        }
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
    EXPECT_TRUE(shows("+7"));  // the sword of grades 3 and 7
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

// Offline, Submit applies the pending points at once and they are pending
// no more: a second Submit spends nothing (10 free, 3 on Pow: Pow +3 once,
// 7 left).
TEST_F(CharacterWindowRoad, OfflineSubmitSpendsThePendingPointsOnce) {
    ASSERT_NO_FATAL_FAILURE(enter_offline_game(1280, 720));
    ASSERT_TRUE(state().offline);
    // No server grants points offline: the character is given its ten here.
    state().stat_points = 10;
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const std::uint16_t pow = state().status.attributes[0];
    for (int i = 0; i < 3; ++i) click_at(plus(0)[0], plus(0)[1]);
    ASSERT_EQ(window().pending[0], 3);
    click_at(submit()[0], submit()[1]);
    EXPECT_EQ(state().status.attributes[0], pow + 3);
    EXPECT_EQ(state().stat_points, 7);
    EXPECT_EQ(window().pending, character::StatPoints{});
    EXPECT_TRUE(shows("Attributes updated"));
    EXPECT_TRUE(shows("Points  7"));
    click_at(submit()[0], submit()[1]);
    redraw();
    EXPECT_EQ(state().status.attributes[0], pow + 3);
    EXPECT_EQ(state().stat_points, 7);
}

// The server's 3278 applies whether or not a request waits, and the points
// the window was collecting go with it.
TEST_F(CharacterWindowRoad, AnUnaskedAnswerDropsThePendingPoints) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    click_at(plus(0)[0], plus(0)[1]);
    click_at(plus(0)[0], plus(0)[1]);
    ASSERT_EQ(window().pending[0], 2);
    peer.send(test::PeerRole::field, test::status::attributes_applied({0, 0, 0, 1, 0, 0}, 8));
    ASSERT_TRUE(redraw_until([&] { return state().stat_points == 8; }));
    redraw();
    EXPECT_EQ(window().pending, character::StatPoints{});
    EXPECT_TRUE(peer.received_of(test::PeerRole::field, 3277).empty());
}

// A buff counts on the stat page in whichever effect slot it stands: the
// sample's Clarity (energy +40) in slots 0, 5 and 13, where the ordinary
// skill buffs go, as in 14 and 18; the stat vector the tooltips compare
// against and the drawn page agree, and its end takes the 40 away.
TEST_F(CharacterWindowRoad, ABuffCountsInEveryEffectSlot) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const auto* entries = state().services.find<inven::CharacterStatEntries>();
    ASSERT_NE(entries, nullptr);
    constexpr std::size_t kEnergyEntry = 10;
    // The value drawn in the stat page's "Energy" row.
    const auto drawn_energy = [&]() -> std::string {
        redraw();
        const auto label = std::ranges::find_if(list(), [](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->text.view() == "Energy";
        });
        if (label == list().end()) return "no row";
        const float y = std::get<ui::TextCmd>(*label).y;
        const auto value = std::find_if(std::next(label), list().end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->y == y;
        });
        return value == list().end() ? "no value" : std::string(std::get<ui::TextCmd>(*value).text.view());
    };
    const std::int64_t bare = character::compute_stat_page_values(state()).energy;
    ASSERT_EQ(drawn_energy(), std::to_string(bare));
    const std::int64_t raised = bare + static_cast<std::int64_t>(sample::kSampleClarityEnergy);
    for (const std::uint16_t slot : {0, 5, 13, 14, 18}) {
        SCOPED_TRACE(slot);
        peer.send(test::PeerRole::field, test::info::own_effect(slot, sample::kSampleClaritySkill, 0, 60.0f, 50.0f));
        ASSERT_TRUE(redraw_until([&] { return state().player_state.own_buffs.contains(slot); }));
        EXPECT_EQ(character::compute_stat_page_values(state()).energy, raised);
        EXPECT_EQ(entries->character_stat_entries(state()).at(kEnergyEntry), raised);
        EXPECT_EQ(drawn_energy(), std::to_string(raised));
        peer.send(test::PeerRole::field, test::info::own_effect_ended(slot));
        ASSERT_TRUE(redraw_until([&] { return !state().player_state.own_buffs.contains(slot); }));
        EXPECT_EQ(character::compute_stat_page_values(state()).energy, bare);
    }
}

// Option scales come from the data files: with kind 29 (energy) scaled by
// 1e37, two worn items with that option at 32767 each reach the end of the
// 64-bit sums, which stop there; the page shows energy as the wrapped rule
// says (above 65535 it is held at 65535, which reads 1), and draws.
TEST_F(CharacterWindowRoad, HugeOptionScalesSaturateTheStatPage) {
    const std::string comments = std::string(sample::kSampleTooltipComments) +
                                 "[EMRANDOM_OPT_SCALE]\r\n22 = 2f\r\n23 =\r\n29 = 1e37\r\n";
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "data" / "glogic" / "comment.ini", std::string_view(comments)));
    energy_option = 32767;
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_EQ(state().inventory.equip_slots[0].item_id, sample::kSamplePlainCostume);
    ASSERT_EQ(state().inventory.equip_slots[0].options[0].kind, 29);
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    // A pending point makes the page compare two computations.
    click_at(plus(1)[0], plus(1)[1]);
    redraw();
    EXPECT_TRUE(shows("Energy"));
    EXPECT_EQ(character::compute_stat_page_values(state()).energy, 1);
    const character::StatComparison c = character::compare_stat_page(state(), window().pending);
    EXPECT_EQ(c.differences[5], 0);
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

// With the detail panel open a wheel notch over the tooltip's area scrolls
// the tooltip, not the pane under it; outside the area it scrolls nothing.
TEST_F(CharacterWindowRoad, WithTheDetailOpenTheWheelScrollsTheTooltip) {
    ASSERT_NO_FATAL_FAILURE(enter(1280, 450));
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const character::CharacterLayout L = layout();
    // The sheet scrolled to its end shows the weapon row.
    move_to(L.cl + 20, L.CT + 20);
    for (int i = 0; i < 12; ++i) {
        send(platform::event::MouseWheel{0.0f, -1.0f});
        redraw();
    }
    const ui::UiRect pane = character::sheet_pane_rect(L);
    const ui::UiRect r = slot_rect(kRightHand);
    ASSERT_GE(r.top, pane.top);
    ASSERT_LE(r.bottom, pane.bottom);
    click(r);
    ASSERT_EQ(window().selected_slot, kRightHand);
    redraw();
    const character::DetailLayout d = character::detail_layout(L.W, L.H);
    ASSERT_GT(window().detail_tooltip_height, d.area.height) << "the sword's tooltip is taller than its area";
    const float sheet = window().scroll[character::kSheetScroll];
    const float attributes = window().scroll[character::kAttributeScroll];
    // Over the attribute pane, inside the tooltip's area.
    const float x = d.area.right - 20, y = d.area.top + 20;
    ASSERT_GT(x, L.RL);
    move_to(x, y);
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_FLOAT_EQ(window().scroll[character::kDetailScroll], 32.0f);
    // Many notches stop at the tooltip's height less its area.
    for (int i = 0; i < 40; ++i) {
        send(platform::event::MouseWheel{0.0f, -1.0f});
        redraw();
    }
    const float most = window().detail_tooltip_height - d.area.height;
    EXPECT_FLOAT_EQ(window().scroll[character::kDetailScroll], most);
    // Outside the area, over the sheet and over the attributes.
    for (const auto& [px, py] : {std::pair{L.cl + 5.0f, L.CT + 5.0f}, std::pair{L.RL + 10.0f, L.CB - 5.0f}}) {
        ASSERT_FALSE(px >= d.area.left && px <= d.area.right && py >= d.area.top && py <= d.area.bottom);
        move_to(px, py);
        send(platform::event::MouseWheel{0.0f, 1.0f});
        redraw();
    }
    EXPECT_FLOAT_EQ(window().scroll[character::kDetailScroll], most);
    EXPECT_FLOAT_EQ(window().scroll[character::kSheetScroll], sheet);
    EXPECT_FLOAT_EQ(window().scroll[character::kAttributeScroll], attributes);
}

// A 4576 changes the badge text of the player in view it names (Mira, 503);
// one for an id not in view changes nothing and adds no player.
TEST_F(CharacterWindowRoad, A4576ChangesTheBadgeTextOfThePlayerItNames) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const math::Vec3 own = state().own_actor.position;
    peer.send(test::PeerRole::field, test::world::player_appear({.id = 503, .map_id = peer.script.map_id,
                                                                 .name = "Mira",
                                                                 .position = {own.x + 10, own.y, own.z}}));
    ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(503); }));
    const std::size_t players = state().player_map.size();
    peer.send(test::PeerRole::field, test::world::third_text(777, "Nobody's"));
    peer.send(test::PeerRole::field, test::world::third_text(503, "Beastbane"));
    ASSERT_TRUE(redraw_until([&] { return state().player_map.at(503).texts[2] == "Beastbane"; }));
    EXPECT_EQ(state().player_map.size(), players);
    EXPECT_FALSE(state().player_map.contains(777));
    EXPECT_NE(state().own_actor.texts[2], "Nobody's");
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
// its coming: in every frame while the game counts it younger than 5 s, and
// no longer in the frame it is 5.0 s old.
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
    const auto& notices = state().player_state.notices.on_screen;
    const auto age = [&] {
        const auto it = std::ranges::find(notices, "Warden's Sword taken off", &game::NoticeEntry::text);
        return it == notices.end() ? std::optional<float>() : std::optional<float>(it->age);
    };
    ASSERT_TRUE(redraw_until([&] { return age().has_value(); }));
    const auto came = client->shell->clock.now();
    float last_shown = 0;
    while (strip()) {
        ASSERT_TRUE(age().has_value());
        EXPECT_LT(*age(), 5.0f);
        last_shown = *age();
        redraw();
        ASSERT_LT(client->shell->clock.now() - came, std::chrono::seconds(6));
    }
    // Gone in the frame that made it 5.0 s old, not a frame later or earlier.
    EXPECT_GT(last_shown, 4.97f);
    EXPECT_GE(age().value_or(5.0f), 5.0f);
    EXPECT_GE(client->shell->clock.now() - came, std::chrono::milliseconds(4940));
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
    // The filled slot shows the placeholder cell of "@field-hud.png" (the
    // sample gives the upper slot no texture of its own) and no item icon.
    redraw();
    const ui::UiRect r = slot_rect(kUpper);
    const auto in_slot = [&](const ui::ImageCmd& m) {
        return m.corners[0].x > r.left && m.corners[0].y > r.top && m.corners[2].x < r.right &&
               m.corners[2].y < r.bottom;
    };
    std::vector<std::string> drawn;
    for (const ui::UiDrawCmd& c : list())
        if (const auto* m = std::get_if<ui::ImageCmd>(&c); m && in_slot(*m)) drawn.emplace_back(m->name.view());
    EXPECT_EQ(std::ranges::count(drawn, "@field-hud.png"), 1) << ::testing::PrintToString(drawn);
    EXPECT_EQ(std::ranges::count_if(drawn, [](const std::string& n) { return n.starts_with("@inventory-icons"); }), 0)
        << ::testing::PrintToString(drawn);
    click(slot_rect(kUpper));
    EXPECT_EQ(window().selected_slot, kUpper);
    redraw();
    EXPECT_TRUE(shows("Equipment · Upper"));
    EXPECT_TRUE(shows("Unequip"));
}

// With 5 free points all 5 pending on Pow, every "+" is drawn disabled and
// adds nothing, the points read 0 and the keypad's title "available 0".
TEST_F(CharacterWindowRoad, PlusAddsNothingOnceEveryPointIsPending) {
    ASSERT_NO_FATAL_FAILURE(enter(1280, 720, 5));
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    for (int i = 0; i < 5; ++i) click_at(plus(0)[0], plus(0)[1]);
    ASSERT_EQ(window().pending[0], 5);
    EXPECT_TRUE(shows("Points  0"));
    const auto pluses = [&](std::uint32_t colour) {
        return std::ranges::count_if(list(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->text.view() == "+" && t->colour == colour;
        });
    };
    constexpr std::uint32_t kDisabledLabel = 0xFF777777u;
    EXPECT_EQ(pluses(kDisabledLabel), 5);
    for (std::size_t row = 0; row < 5; ++row) click_at(plus(row)[0], plus(row)[1]);
    EXPECT_EQ(window().pending, (character::StatPoints{5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(character::remaining_points(state(), window()), 0u);
    // The keypad of Dex, opened on its row's value.
    const character::AttributeLayout A = character::attribute_layout(layout(), window().scroll[1]);
    click_at(layout().RL + 30, A.rows_top + A.P + 10);
    ASSERT_TRUE(window().keypad_digits.has_value());
    EXPECT_TRUE(shows("Add Dex · available 0"));
    key(SDL_SCANCODE_3);
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_EQ(window().pending, (character::StatPoints{5, 0, 0, 0, 0, 0}));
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

// The free cell an unequip takes is looked for in the bag's rows, 4 and one
// more per expansion row up to 50: 24 full cells with no expansion are a
// full bag, as are 300 with an expansion of 60 (rows 50 to 63 are never
// searched); one free cell in the 50th row takes the sword.
struct FreeCellCase {
    const char* name;
    std::uint16_t expansion;
    std::size_t full_cells;
    bool sent;
};
class FreeCellRoad : public CharacterWindowRoad, public ::testing::WithParamInterface<FreeCellCase> {};

TEST_P(FreeCellRoad, TheFreeCellIsSoughtInFiftyRowsAtMost) {
    const FreeCellCase& c = GetParam();
    std::vector<test::item::JoinBagEntry> bag;
    for (std::size_t i = 0; i < c.full_cells; ++i)
        bag.push_back({sample::kSampleCharacterSword, 1, static_cast<std::uint16_t>(i % inven::kBagColumns),
                       static_cast<std::uint16_t>(i / inven::kBagColumns)});
    join_bag = bag;
    if (c.expansion != 0) peer.after_landing.push_back(test::item::inven_expand(c.expansion, 1));
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_TRUE(redraw_until([&] { return state().inventory.bag_value == c.expansion; }));
    ASSERT_EQ(state().inventory.bag.size(), c.full_cells);
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    right_click(slot_rect(kRightHand));
    if (c.sent) {
        EXPECT_EQ(peer_got(4497, 1).size(), 1u);
    } else {
        redraw_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(peer.received_of(test::PeerRole::field, 4497).empty());
    }
    EXPECT_FALSE(state().inventory.equip_slots[kRightHand].empty());
    const auto& history = state().player_state.notices.history;
    const bool full = !history.empty() && history.back().text == "the inventory is full" && history.back().alert;
    EXPECT_EQ(full, !c.sent);
    EXPECT_EQ(shows("the inventory is full"), !c.sent);
}

INSTANTIATE_TEST_SUITE_P(Bags, FreeCellRoad,
                         ::testing::Values(FreeCellCase{"NoExpansion24Full", 0, 24, false},
                                           FreeCellCase{"Expansion60With300Full", 60, 300, false},
                                           FreeCellCase{"Expansion60With299Full", 60, 299, true}),
                         [](const ::testing::TestParamInfo<FreeCellCase>& i) { return std::string(i.param.name); });

// Offline the sword comes off at once: it lies in the first free cell of the
// offline character's bag, the slot is empty, the notice shows and the own
// model is built anew without it; nothing waits for a server.
TEST_F(CharacterWindowRoad, OfflineTheSwordComesOffAtOnce) {
    // The lobby fixture's first character wears the sample sword (41/0) in
    // the right hand.
    ASSERT_NO_FATAL_FAILURE(enter_offline_game(1280, 720, "2,0,0,0,5=41/0"));
    ASSERT_TRUE(state().offline);
    ASSERT_EQ(state().inventory.equip_slots[kRightHand].item_id, sample::kSampleCharacterSword);
    redraw();
    ASSERT_TRUE(state().own_actor.look.has_value());
    ASSERT_EQ(state().own_actor.look->worn[kRightHand].item_id, sample::kSampleCharacterSword);
    // The first free cell, row by row, of the bag the offline road filled.
    const auto taken = [&](std::uint16_t x, std::uint16_t y) {
        return std::ranges::any_of(state().inventory.bag,
                                   [&](const net::ItemRecord& r) { return r.cell_x == x && r.cell_y == y; });
    };
    std::optional<std::pair<std::uint16_t, std::uint16_t>> free;
    for (std::uint16_t y = 0; y < 4 && !free; ++y)
        for (std::uint16_t x = 0; x < inven::kBagColumns && !free; ++x)
            if (!taken(x, y)) free = std::pair{x, y};
    ASSERT_TRUE(free.has_value());
    ASSERT_GT(state().inventory.bag.size(), 0u) << "the offline bag holds the test items";
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    const std::size_t bag_before = state().inventory.bag.size();
    right_click(slot_rect(kRightHand));
    EXPECT_TRUE(state().inventory.equip_slots[kRightHand].empty());
    ASSERT_EQ(state().inventory.bag.size(), bag_before + 1);
    const auto it = std::ranges::find_if(state().inventory.bag, [&](const net::ItemRecord& r) {
        return r.cell_x == free->first && r.cell_y == free->second;
    });
    ASSERT_NE(it, state().inventory.bag.end());
    EXPECT_EQ(it->item_id, sample::kSampleCharacterSword);
    EXPECT_TRUE(shows("Warden's Sword taken off"));
    ASSERT_TRUE(state().own_actor.look.has_value());
    EXPECT_EQ(state().own_actor.look->worn[kRightHand].item_id, net::kNoWornItem);
    EXPECT_TRUE(state().own_actor.model.has_value());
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

// An answer with result 0 keeps the badge and gives the alert.
TEST_F(BadgeRoad, AFailedAnswerSaysSo) {
    peer.character_answer.emplace();
    peer.character_answer->badge_result = 0;
    ASSERT_NO_FATAL_FAILURE(enter_with_badges());
    const std::string before = state().status.badge_text;
    ASSERT_NO_FATAL_FAILURE(open_list());
    click(list_layout().row(2));
    ASSERT_EQ(peer_got(4574, 1).size(), 1u);
    const auto& history = state().player_state.notices.history;
    ASSERT_TRUE(redraw_until([&] { return !history.empty() && history.back().text == "Badge could not be changed"; }));
    EXPECT_TRUE(history.back().alert);
    EXPECT_EQ(state().status.badge_text, before);
}

TEST_F(BadgeRoad, TheSecondPageAndEscape) {
    draw_on_gl();  // the picture shows the figure the stage renders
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
// While the keypad is open the typed digits are its own: none reaches the
// skill bar's keys; "0" and an empty entry add nothing. With the window
// closed a digit reaches the skill bar again.
TEST_F(CharacterWindowRoad, TheKeypadKeepsItsDigitsFromTheSkillBar) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    // A field step just before the skill bar's keys sees the input they get.
    bool digit_seen = false;
    stage_frame()->field_input_step(199, [&](const ui::FrameInput& in, std::uint32_t, std::uint32_t) {
        digit_seen = digit_seen || ui::key_pressed(in, 2);
        return false;
    });
    const auto open_dex_keypad = [&] {
        const character::AttributeLayout A = character::attribute_layout(layout(), window().scroll[1]);
        click_at(layout().RL + 30, A.rows_top + A.P + 10);
        ASSERT_TRUE(window().keypad_digits.has_value());
    };
    ASSERT_NO_FATAL_FAILURE(open_dex_keypad());
    key(SDL_SCANCODE_1);
    redraw();
    EXPECT_EQ(*window().keypad_digits, "1");
    EXPECT_FALSE(digit_seen);
    key(SDL_SCANCODE_BACKSPACE);
    key(SDL_SCANCODE_0);
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_FALSE(window().keypad_digits.has_value());
    EXPECT_EQ(window().pending, character::StatPoints{});
    ASSERT_NO_FATAL_FAILURE(open_dex_keypad());
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_FALSE(window().keypad_digits.has_value());
    EXPECT_EQ(window().pending, character::StatPoints{});
    EXPECT_FALSE(digit_seen);
    click_at(1098 + 22, 22 + 22);
    ASSERT_FALSE(bag().character_open);
    key(SDL_SCANCODE_1);
    redraw();
    EXPECT_TRUE(digit_seen);
}

TEST_F(CharacterWindowRoad, GoldenWideWithPendingPoints) {
    draw_on_gl();  // the picture shows the figure the stage renders
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    click_at(plus(1)[0], plus(1)[1]);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_wide_1280x720.png"));
}

TEST_F(CharacterWindowRoad, GoldenCompact) {
    draw_on_gl();  // the picture shows the figure the stage renders
    ASSERT_NO_FATAL_FAILURE(enter(1280, 700));
    ASSERT_NO_FATAL_FAILURE(open_from_menu());
    ASSERT_TRUE(layout().compact);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_compact_1280x700.png"));
}

TEST_F(CharacterWindowRoad, GoldenNarrowTabs) {
    draw_on_gl();  // the picture shows the figure the stage renders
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
    draw_on_gl();  // the picture shows the figure the stage renders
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
    draw_on_gl();  // the picture shows the figure the stage renders
    ASSERT_NO_FATAL_FAILURE(join_game(true, 1280, 720));
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Char", true));
    redraw();
    ASSERT_TRUE(bag().character_open);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("character_touch_1280x720.png"));
}

}  // namespace character_window_road_test
}  // namespace vanto::client
