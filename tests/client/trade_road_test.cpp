// The trade, its requests and the duel challenge in a running program: the
// loopback peer plays the field server (and Bob, the other player), the
// window's own clicks and keys answer the modals, offer a bag item by a right
// click, lock and confirm, and the peer's answers drive the window to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>


#include "client/frame_road.hpp"
#include "client/stage_frame.hpp"
#include "game/duel.hpp"
#include "game/game_state.hpp"
#include "game/player_menu.hpp"
#include "social/duel_modal.hpp"
#include "social/request_modal.hpp"
#include "social/trade_actions.hpp"
#include "social/trade_window.hpp"
#include "sample/sample_game.hpp"
#include "support/item_messages.hpp"
#include "support/summon_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace trade_road_test {

constexpr std::uint32_t kTradeBobId = 0x501;
namespace sm = test::summon;

class TradeRoad : public FrameRoad {
protected:
    void enter_with_bob(bool touch = false, std::uint32_t w = 1024, std::uint32_t h = 768) {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, w, h));
        const math::Vec3 own = state().own_actor.position;
        peer.send(test::PeerRole::field, test::world::player_appear({.id = kTradeBobId, .map_id = peer.script.map_id,
                                                                     .name = "Bob",
                                                                     .position = {own.x + 3, own.y, own.z + 4}}));
        ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(kTradeBobId); }));
    }
    // Each use waits for one message.
    std::vector<test::PeerBytes> sent(std::uint32_t type, test::PeerRole role) { return peer_got(type, 1, role); }
    static std::uint32_t u32(const test::PeerBytes& m, std::size_t at) {
        return m[at] | m[at + 1] << 8 | m[at + 2] << 16 | std::uint32_t(m[at + 3]) << 24;
    }
    social::TradeLayout layout() {
        const auto size = interface_size();
        return social::trade_window_layout(state().settings.touch_layout, size[0], size[1]);
    }
};

TEST_F(TradeRoad, ATradeRequestIsAcceptedByAClickOnAccept) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    peer.send(test::PeerRole::field, sm::trade_request(kTradeBobId));
    ASSERT_TRUE(redraw_until([&] { return shows("TRADE REQUEST"); }));
    EXPECT_TRUE(shows("Bob"));
    EXPECT_TRUE(stage_frame()->frame().gate().is_open(ui::GateEntry::incoming_request));
    const auto size = interface_size();
    click(social::request_modal_layout(size[0], size[1]).accept);
    const auto answers = sent(social::kTradeAnswerType, test::PeerRole::game);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].size(), 16u);
    EXPECT_EQ(u32(answers[0], 8), kTradeBobId);
    EXPECT_EQ(u32(answers[0], 12), 0u);
    EXPECT_EQ(state().tick.trade.window_waiting, 1);
    EXPECT_FALSE(shows("TRADE REQUEST"));
}

TEST_F(TradeRoad, EscapeDeclinesARequest) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    peer.send(test::PeerRole::field, sm::trade_request(kTradeBobId));
    ASSERT_TRUE(redraw_until([&] { return shows("TRADE REQUEST"); }));
    key(SDL_SCANCODE_ESCAPE);
    const auto answers = sent(social::kTradeAnswerType, test::PeerRole::game);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(u32(answers[0], 12), 1u);
}

TEST_F(TradeRoad, AChallengeWithANaNIsAnsweredByEnterWithTheReceivedConditions) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    const auto bytes = game::duel_options_bytes(
        game::DuelOptions{0, 0, 8, std::numeric_limits<float>::quiet_NaN(), 1.2f, 3, 4});
    peer.send(test::PeerRole::field, sm::duel_request(1, kTradeBobId, bytes));
    ASSERT_TRUE(redraw_until([&] { return state().tick.trade.session.duel_box.has_value(); }));
    redraw();
    // The range box shows the sample's UNLIMITED text ("No limit", shortened to the box), not the number.
    EXPECT_TRUE(shows("No l", true));
    EXPECT_FALSE(shows("65535"));
    EXPECT_TRUE(shows("1.0"));
    EXPECT_TRUE(stage_frame()->frame().gate().is_open(ui::GateEntry::incoming_request));
    key(SDL_SCANCODE_RETURN);
    const auto answers = sent(social::kDuelAnswerType, test::PeerRole::game);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].size(), 36u);
    EXPECT_EQ(u32(answers[0], 16), 1u);
    EXPECT_EQ(test::PeerBytes(answers[0].begin() + 20, answers[0].end()), test::PeerBytes(bytes.begin(), bytes.end()));
}

// The whole trade: the player right-clicks a bag item, the peer places it,
// the player locks, waits out the review and confirms; Bob's side locks and
// confirms; the completion empties both offers.
TEST_F(TradeRoad, ATradeRunsFromTheOfferToTheCompletion) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    game::GameState& st = state();
    // The field server gives the player a blade to trade.
    peer.send(test::PeerRole::field, test::item::bag_put(4, 4, {.id = sample::kSampleTwinBlade, .serial = 77}));
    ASSERT_TRUE(redraw_until([&] {
        return std::ranges::any_of(st.inventory.bag, [](const net::ItemRecord& r) { return r.serial == 77; });
    }));
    peer.send(test::PeerRole::field, sm::trade_open(kTradeBobId, 0));
    ASSERT_TRUE(redraw_until([&] { return shows("Your offer"); }));
    EXPECT_TRUE(stage_frame()->frame().gate().is_open(ui::GateEntry::trade));
    // The first tradeable bag item, by a right click on its cell.
    const social::TradeLayout l = layout();
    const float cw = l.bag_grid.width / static_cast<float>(l.bag_columns);
    std::size_t index = 0;
    while (index < st.inventory.bag.size() && social::check_tradeable(st, st.inventory.bag[index])) ++index;
    ASSERT_LT(index, std::min<std::size_t>(st.inventory.bag.size(), l.bag_columns * l.bag_rows));
    const net::ItemRecord item = st.inventory.bag[index];
    right_click(ui::xywh(l.bag_grid.left + static_cast<float>(index % l.bag_columns) * cw,
                         l.bag_grid.top + static_cast<float>(index / l.bag_columns) * l.cell, cw, l.cell));
    const auto offers = sent(social::kTradeOfferItemType, test::PeerRole::field);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0][12] | offers[0][13] << 8, item.cell_x);
    peer.send(test::PeerRole::field, sm::trade_item(st.own_id, item.item_id, offers[0][8], offers[0][10],
                                                    item.cell_x | std::uint32_t{item.cell_y} << 16));
    peer.send(test::PeerRole::field, sm::trade_item(kTradeBobId, item.item_id, 0, 0, 0));
    peer.send(test::PeerRole::field, sm::trade_gold(kTradeBobId, 2500));
    ASSERT_TRUE(redraw_until([&] { return st.tick.trade.session.items[1].size() == 1; }));
    click(layout().lock);
    ASSERT_EQ(sent(social::kTradeLockType, test::PeerRole::field).size(), 1u);
    peer.send(test::PeerRole::field, sm::trade_lock(st.own_id, 0));
    peer.send(test::PeerRole::field, sm::trade_lock(kTradeBobId, 0));
    ASSERT_TRUE(redraw_until([&] { return shows("Both offers are locked: check them, then Confirm"); }));
    click(layout().confirm);
    const auto confirms = sent(social::kTradeConfirmType, test::PeerRole::field);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].size(), 8u);
    peer.send(test::PeerRole::field, sm::trade_confirm(st.own_id, 0));
    peer.send(test::PeerRole::field, sm::trade_confirm(kTradeBobId, 0));
    ASSERT_TRUE(redraw_until([&] { return shows("CONFIRMED"); }));
    peer.send(test::PeerRole::field, sm::trade_done());
    ASSERT_TRUE(redraw_until([&] { return st.tick.trade.active == 0; }));
    EXPECT_TRUE(st.tick.trade.session.items[0].empty());
    EXPECT_TRUE(st.tick.trade.session.items[1].empty());
    EXPECT_EQ(st.player_state.notices.on_screen.back().text, "Trade completed");
    redraw();
    EXPECT_FALSE(shows("Your offer"));
}

// The review countdown is the game's clock, not the window's: a full-screen
// window (the world map, drawn alone, its input step before the trade's) that
// is up for 3 s after an offer changed does not hold it back.
TEST_F(TradeRoad, TheReviewRunsOutBehindTheWorldMap) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    game::GameState& st = state();
    const ui::InputGate& gate = stage_frame()->frame().gate();
    key(SDL_SCANCODE_M);
    redraw();
    ASSERT_TRUE(gate.is_open(ui::GateEntry::world_map));
    // Bob's trade opens under the map, both sides lock, and his item arrives.
    peer.send(test::PeerRole::field, sm::trade_open(kTradeBobId, 0));
    peer.send(test::PeerRole::field, sm::trade_lock(st.own_id, 0));
    peer.send(test::PeerRole::field, sm::trade_lock(kTradeBobId, 0));
    ASSERT_TRUE(redraw_until([&] { return st.tick.trade.session.locked[1] == 1; }));
    ASSERT_TRUE(gate.is_open(ui::GateEntry::world_map));
    EXPECT_FALSE(shows("Your offer"));
    const net::ItemRecord a = st.inventory.bag.at(0);
    peer.send(test::PeerRole::field, sm::trade_item(kTradeBobId, a.item_id, 0, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return st.tick.trade.session.items[1].size() == 1; }));
    // 3 s of the game's clock with the map over the trade.
    for (int i = 0; i < 150; ++i) redraw();
    key(SDL_SCANCODE_M);
    redraw();
    ASSERT_FALSE(gate.is_open(ui::GateEntry::world_map));
    EXPECT_TRUE(shows("Both offers are locked: check them, then Confirm"));
    EXPECT_FALSE(shows("Confirm in", true));
    click(layout().confirm);
    EXPECT_EQ(sent(social::kTradeConfirmType, test::PeerRole::field).size(), 1u);
}

// ---- Pictures ----

TEST_F(TradeRoad, PictureOfTheRequestModal) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    peer.send(test::PeerRole::field, sm::trade_request(kTradeBobId));
    ASSERT_TRUE(redraw_until([&] { return shows("TRADE REQUEST"); }));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("trade_request_modal_1024x768.png"));
}

// Two own items, Bob's offer locked and confirmed, a bag item pressed and
// carried by the pointer.
TEST_F(TradeRoad, PictureOfTheTradeWindowWithAPressedItem) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    game::GameState& st = state();
    peer.send(test::PeerRole::field, test::item::bag_put(4, 4, {.id = sample::kSampleTwinBlade, .serial = 77}));
    ASSERT_TRUE(redraw_until([&] { return st.inventory.bag.size() >= 3; }));
    peer.send(test::PeerRole::field, sm::trade_open(kTradeBobId, 0));
    ASSERT_TRUE(redraw_until([&] { return st.tick.trade.active == 1; }));
    const net::ItemRecord a = st.inventory.bag[0], b = st.inventory.bag[1];
    peer.send(test::PeerRole::field, sm::trade_item(st.own_id, a.item_id, 0, 0, a.cell_x | std::uint32_t{a.cell_y} << 16));
    peer.send(test::PeerRole::field, sm::trade_item(st.own_id, b.item_id, 1, 0, b.cell_x | std::uint32_t{b.cell_y} << 16));
    peer.send(test::PeerRole::field, sm::trade_item(kTradeBobId, a.item_id, 2, 1, 0));
    peer.send(test::PeerRole::field, sm::trade_gold(kTradeBobId, 2500));
    peer.send(test::PeerRole::field, sm::trade_lock(kTradeBobId, 0));
    peer.send(test::PeerRole::field, sm::trade_confirm(kTradeBobId, 0));
    ASSERT_TRUE(redraw_until([&] { return st.tick.trade.session.confirmed[1] == 1; }));
    // The review runs out before the picture.
    for (int i = 0; i < 200; ++i) redraw();
    std::size_t index = 0;
    while (index < st.inventory.bag.size() && social::check_tradeable(st, st.inventory.bag[index])) ++index;
    ASSERT_LT(index, st.inventory.bag.size());
    const social::TradeLayout l = layout();
    const float cw = l.bag_grid.width / static_cast<float>(l.bag_columns);
    const float x = l.bag_grid.left + static_cast<float>(index % l.bag_columns) * cw + cw / 2;
    const float y = l.bag_grid.top + static_cast<float>(index / l.bag_columns) * l.cell + l.cell / 2;
    send(platform::event::CursorMoved{x * scale(), y * scale()});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
    redraw();
    send(platform::event::CursorMoved{(x + 40) * scale(), (y - 120) * scale()});
    redraw();
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("trade_window_pressed_1024x768.png"));
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
    redraw();
}

TEST_F(TradeRoad, PictureOfThePortraitTouchWindowWithTheKeypad) {
    // The lobby's pages stand landscape: the game is entered there and the window turned upright after.
    ASSERT_NO_FATAL_FAILURE(enter_with_bob(true, 1280, 720));
    send(platform::event::Resized{700, 1200});
    redraw();
    ASSERT_EQ(interface_size()[0], 700u);
    peer.send(test::PeerRole::field, sm::trade_open(kTradeBobId, 0));
    ASSERT_TRUE(redraw_until([&] { return state().tick.trade.active == 1; }));
    tap(layout().own_gold);
    ASSERT_TRUE(redraw_until([&] { return shows("Offer gold"); }));
    for (int i = 0; i < 200; ++i) redraw();
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("trade_window_keypad_touch_700x1200.png"));
}

TEST_F(TradeRoad, PictureOfTheAnsweringDuelModal) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    const auto bytes = game::duel_options_bytes(game::DuelOptions{0, 1, 20, 1.5f, 1.0f, 0, 0});
    peer.send(test::PeerRole::field, sm::duel_request(1, kTradeBobId, bytes));
    ASSERT_TRUE(redraw_until([&] { return state().tick.trade.session.duel_box.has_value(); }));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("duel_modal_answering_1024x768.png"));
}

TEST_F(TradeRoad, PictureOfTheChallengingDuelModalWithTheRangeListOpen) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    game::DuelSetup* setup = state().services.find<game::DuelSetup>();
    ASSERT_NE(setup, nullptr);
    setup->duel_challenge(state(), kTradeBobId, "Bob");
    redraw();
    const auto size = interface_size();
    click(social::duel_combo_rect(social::duel_modal_place({}, false, size[0], size[1]), social::kDuelRangeList));
    ASSERT_TRUE(stage_frame()->frame().gate().is_open(ui::GateEntry::outgoing_request));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("duel_modal_range_list_1024x768.png"));
}

}  // namespace trade_road_test
}  // namespace vanto::client
