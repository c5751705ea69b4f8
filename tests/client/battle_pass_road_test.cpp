// The battle pass window through the program's own road: the game menu's
// "Pass" and a key used from the bag open it, its requests reach the loopback
// peer's field server, whose statuses come back through the dispatcher; clicks,
// drags, the wheel and keys go through the window events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "battlepass/battle_pass_window.hpp"
#include "client/frame_road.hpp"
#include "inven/inven.hpp"
#include "net/item_wire.hpp"
#include "net/wire.hpp"
#include "game/movement.hpp"
#include "game/step.hpp"
#include "sample/sample_mall.hpp"
#include "sample/sample_tooltip.hpp"
#include "support/reply_messages.hpp"

namespace vanto::client {
namespace battle_pass_road_test {

constexpr std::uint32_t kSword = 0x00000001;
constexpr std::uint32_t kTonic = 0x00030002;  // the sample's tonic, the key of these passes
constexpr std::uint32_t kUnknownItem = 0x7FFF0001;
constexpr std::int64_t kServerTime = 1'700'000'000;

class BattlePassRoad : public FrameRoad {
protected:
    void SetUp() override {
        FrameRoad::SetUp();
        std::vector<test::PeerBytes> parts = test::LoopbackPeer::every_join_list();
        for (test::PeerBytes& p : parts)
            if (p.size() >= 12 && p[8] == 2) p = join_bag_list({{kSword, 1}, {kTonic, 15}});
        peer.script.join_parts = std::move(parts);
        spec.server_time = kServerTime;
        spec.end_time = kServerTime + 864'000;
        spec.start_time = kServerTime - 2 * 86'400;
        spec.unlocked_days = 3;
        spec.claimed_mask = 1;
        spec.key_item = kTonic;
        spec.state_value = 0x1122334455667788ull;
        spec.pass_id = "Season_One";
        spec.title = "Spring Pass";
        spec.active = spec.enabled = true;
        for (std::size_t d = 0; d < 15; ++d) spec.rewards[d] = {d == 4 ? kUnknownItem : kSword, 1u | 2u << 16};
    }
    // The peer answers every request with `spec` (its sequence echoed).
    void answer_with_spec() {
        peer.battle_pass_answer = [this](const test::PeerBytes& request) {
            test::replies::PassSpec s = spec;
            s.request_id = net::get_u32(request, 8);
            return test::replies::battle_pass(s);
        };
    }
    void enter(std::uint32_t w = 1280, std::uint32_t h = 720) { ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, w, h)); }
    battlepass::BattlePassWindowFeature& window() {
        return *state().services.find<battlepass::BattlePassWindowFeature>();
    }
    game::BattlePassState& bp() { return *window().pass(); }
    battlepass::BattlePassView& view() { return window().view(); }
    battlepass::BattlePassLayout layout() {
        const auto size = interface_size();
        return battlepass::battle_pass_layout(size[0], size[1]);
    }
    std::vector<test::PeerBytes> requests() { return peer.received_of(test::PeerRole::field, 6002); }
    // Opens the window from the menu and waits for the status its check brings.
    void open_with_status() {
        answer_with_spec();
        ASSERT_NO_FATAL_FAILURE(enter());
        ASSERT_TRUE(redraw_until([&] { return bp().stored.has_value() && !bp().pending; }));
        const std::size_t before = requests().size();
        ASSERT_NO_FATAL_FAILURE(menu_entry("Pass"));
        ASSERT_TRUE(window().is_open());
        ASSERT_TRUE(redraw_until(
            [&] { return requests().size() > before && !bp().pending && bp().card_selection.has_value(); }));
        redraw();
    }
    ui::UiRect card(std::uint64_t day) {
        const battlepass::BattlePassLayout l = layout();
        return ui::UiRect::from_xywh(l.carousel_left + static_cast<float>(day) * l.pitch - view().scroll, l.card_top,
                                     l.card_w, l.card_h);
    }
    test::replies::PassSpec spec;
};

// "Pass" opens the window and the next step sends one 58-byte check.
TEST_F(BattlePassRoad, PassInTheMenuOpensTheWindowAndSendsOneCheck) {
    ASSERT_NO_FATAL_FAILURE(enter());
    // The first check went out at the start; it stays unanswered and times out.
    ASSERT_EQ(peer_got(6002, 1).size(), 1u);
    ASSERT_TRUE(redraw_within(std::chrono::seconds(16), [&] { return !bp().pending; }));
    EXPECT_EQ(bp().status, game::kBattlePassTimeoutText);
    ASSERT_NO_FATAL_FAILURE(menu_entry("Pass"));
    EXPECT_TRUE(window().is_open());
    const auto sent = peer_got(6002, 2);
    ASSERT_EQ(sent.size(), 2u);
    const test::PeerBytes& m = sent[1];
    ASSERT_EQ(m.size(), 58u);
    EXPECT_EQ(net::get_u32(m, 0), 58u);
    EXPECT_EQ(m[12], 0);
    EXPECT_EQ(net::get_u32(m, 8), net::get_u32(sent[0], 8) + 1);
    redraw();
    EXPECT_TRUE(shows("BATTLE PASS"));
    EXPECT_TRUE(shows("KEY REQUIRED"));
    EXPECT_TRUE(shows("0 / 15 rewards claimed"));
    EXPECT_TRUE(shows("DAY 01  /  LOCKED REWARD"));
    EXPECT_TRUE(shows("Waiting for reward data"));
    EXPECT_TRUE(shows("Checking Battle Pass…"));
    // The action waits for the answer, then says the pass is inactive.
    EXPECT_TRUE(shows("Please wait…"));
    ASSERT_TRUE(redraw_within(std::chrono::seconds(16), [&] { return !bp().pending; }));
    EXPECT_TRUE(shows("BATTLE PASS INACTIVE"));
    EXPECT_TRUE(shows(game::kBattlePassTimeoutText));
}

// The counter passes from its last value to 1, never 0; the season id goes
// out as its first 31 bytes and a zero, the ticket at 50.
TEST_F(BattlePassRoad, RequestsEchoTheSeasonAndTicketAndSkipSequenceZero) {
    const std::string long_id(40, 'L');
    spec.pass_id = long_id;
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    EXPECT_EQ(bp().stored->pass_id, std::string(32, 'L'));
    bp().request_counter = 0xFFFFFFFFu;
    const std::size_t before = requests().size();
    click(layout().refresh);
    const auto sent = peer_got(6002, before + 1);
    ASSERT_EQ(sent.size(), before + 1);
    const test::PeerBytes& m = sent.back();
    EXPECT_EQ(net::get_u32(m, 8), 1u);
    EXPECT_EQ(std::string(m.begin() + 18, m.begin() + 49), std::string(31, 'L'));
    EXPECT_EQ(m[49], 0);
    EXPECT_EQ(net::get_u64(m, 50), 0x1122334455667788ull);
}

// A second request while one is in flight sends nothing.
TEST_F(BattlePassRoad, OneRequestInFlightAndALostFieldClosesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    peer.battle_pass_answer = nullptr;
    const std::size_t before = requests().size();
    click(layout().refresh);
    click(layout().refresh);
    ASSERT_EQ(peer_got(6002, before + 1).size(), before + 1);
    // Well within the time-out, nothing more came.
    redraw_for(std::chrono::seconds(2));
    EXPECT_EQ(requests().size(), before + 1);
    ASSERT_TRUE(redraw_within(std::chrono::seconds(16), [&] { return !bp().pending; }));
    // A lost field connection closes the window.
    peer.close(test::PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return !window().is_open(); }));
}

// While the window is open a check goes out every 30 seconds.
TEST_F(BattlePassRoad, TheOpenWindowChecksEveryThirtySeconds) {
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    const std::size_t before = requests().size();
    redraw_for(std::chrono::seconds(29));
    EXPECT_EQ(requests().size(), before);
    EXPECT_TRUE(redraw_within(std::chrono::seconds(2), [&] { return requests().size() == before + 1; }));
}

// The key used from the bag opens the window and activates with its cell.
TEST_F(BattlePassRoad, TheKeyFromTheBagActivatesWithItsCell) {
    spec.active = false;
    spec.start_time = 0;
    answer_with_spec();
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_TRUE(redraw_until([&] { return bp().stored.has_value() && !bp().pending; }));
    const std::size_t before = requests().size();
    key(SDL_SCANCODE_I);
    redraw();
    const auto at = bag_cell(1, 0);
    click_at(at[0], at[1]);
    auto& bag = state().services.find<inven::InventoryWindow>()->ui;
    const std::vector<inven::ItemAction> actions = inven::list_item_actions(bag, state());
    const auto use = std::ranges::find_if(actions, [](const inven::ItemAction& a) {
        return a.kind == inven::ItemActionKind::use;
    });
    ASSERT_NE(use, actions.end());
    const inven::InventoryLayout il =
        inven::compute_inventory_layout(interface_size()[0], interface_size()[1], state().settings.touch_layout);
    const ui::UiRect d = il.detail_rect;
    const float p = (d.width - 16.0f) / static_cast<float>(actions.size());
    click_at(d.left + 8.0f + p * (static_cast<float>(use - actions.begin()) + 0.5f), d.bottom - 30.0f);
    EXPECT_TRUE(window().is_open());
    const auto sent = peer_got(6002, before + 1);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back()[12], 1);
    EXPECT_EQ(net::get_u16(sent.back(), 14), 1);
    EXPECT_EQ(net::get_u16(sent.back(), 16), 0);
}

// Statuses from the peer: the sample-like status, a pushed one that opens the
// window, one for another sequence, a refusal 12 for the same season.
TEST_F(BattlePassRoad, StatusesFromTheServer) {
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    EXPECT_TRUE(shows("Spring Pass"));
    EXPECT_TRUE(shows("PASS ACTIVE"));
    EXPECT_TRUE(shows("Ends in 10d 00h"));
    EXPECT_TRUE(shows("1 / 15 rewards claimed"));
    EXPECT_TRUE(shows("Season One"));
    EXPECT_TRUE(shows("Day 1 is immediate. New rewards unlock at QV midnight."));

    // Another sequence than the pending one changes nothing.
    peer.battle_pass_answer = nullptr;
    click(layout().refresh);
    ASSERT_TRUE(bp().pending.has_value());
    const std::string text = bp().status;
    test::replies::PassSpec other = spec;
    other.request_id = bp().pending_id + 7;
    other.title = "Other";
    peer.send(test::PeerRole::field, test::replies::battle_pass(other));
    redraw_for(std::chrono::milliseconds(300));
    EXPECT_EQ(bp().stored->title, "Spring Pass");
    EXPECT_EQ(bp().status, text);

    // Refusal 12 for the same season keeps the rewards and flags.
    test::replies::PassSpec wait = spec;
    wait.request_id = bp().pending_id;
    wait.result = 12;
    wait.claimed_mask = 0;
    wait.rewards = {};
    peer.send(test::PeerRole::field, test::replies::battle_pass(wait));
    ASSERT_TRUE(redraw_until([&] { return !bp().pending; }));
    EXPECT_EQ(bp().status, "Please wait a moment, then refresh.");
    EXPECT_EQ(bp().stored->claimed_mask, 1u);
    EXPECT_EQ(bp().stored->rewards[0].item_id, kSword);

    // A pushed status with the open-window byte opens the closed window.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_FALSE(window().is_open());
    test::replies::PassSpec pushed = spec;
    pushed.show = true;
    pushed.unlocked_days = 20;
    peer.send(test::PeerRole::field, test::replies::battle_pass(pushed));
    ASSERT_TRUE(redraw_until([&] { return window().is_open(); }));
    EXPECT_EQ(bp().stored->unlocked_days, 15u);
}

// A pass whose end passes on the projected clock ends on screen.
TEST_F(BattlePassRoad, APassEndsOnTheProjectedClock) {
    spec.end_time = kServerTime + 5;
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    EXPECT_TRUE(shows("PASS ACTIVE"));
    EXPECT_TRUE(shows("QV RESET", true));
    EXPECT_TRUE(battlepass::is_battle_pass_day_claimable(bp(), 1, client->shell->clock.now()));
    peer.battle_pass_answer = nullptr;
    ASSERT_TRUE(redraw_within(std::chrono::seconds(7), [&] { return shows("PASS ENDED"); }));
    EXPECT_FALSE(shows("QV RESET", true));
    EXPECT_FALSE(battlepass::is_battle_pass_day_claimable(bp(), 1, client->shell->clock.now()));
}

// A press on a card that travels 9 pixels scrolls the row and selects
// nothing; a 7-pixel wobble still selects the card.
TEST_F(BattlePassRoad, DragsScrollAndWobblesStillSelect) {
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    ASSERT_EQ(view().selected_day, 0u);
    view().scroll = 0;
    const ui::UiRect c1 = card(1);
    const float x = c1.left + c1.width / 2, y = c1.top + c1.height / 2;
    drag_at(x, y, -7, 0, 7);
    EXPECT_EQ(view().selected_day, 1u);
    EXPECT_FLOAT_EQ(view().scroll, 0.0f);
    const ui::UiRect c2 = card(2);
    drag_at(c2.left + c2.width / 2, y, -9, 0, 9);
    EXPECT_EQ(view().selected_day, 1u);
    EXPECT_GT(view().scroll, 0.0f);
    EXPECT_FALSE(view().details_open);
}

// The wheel steps the row by one card a notch; Left and Right step the
// selection and bring it into view.
TEST_F(BattlePassRoad, WheelAndArrowKeys) {
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    const battlepass::BattlePassLayout l = layout();
    move_to(l.carousel_left + 20, l.card_top + 20);
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_NEAR(view().scroll, l.pitch, 1e-3);
    send(platform::event::MouseWheel{0.0f, 1.0f});
    redraw();
    EXPECT_NEAR(view().scroll, 0.0f, 1e-3);
    for (int i = 0; i < 14; ++i) {
        key(SDL_SCANCODE_RIGHT);
        redraw();
    }
    EXPECT_EQ(view().selected_day, 14u);
    EXPECT_NEAR(view().scroll, l.scroll_limit, 1e-2);
    key(SDL_SCANCODE_RIGHT);
    redraw();
    EXPECT_EQ(view().selected_day, 14u);
    key(SDL_SCANCODE_LEFT);
    redraw();
    EXPECT_EQ(view().selected_day, 13u);
}

// A release over another control than the pressed one does nothing; a second
// tap on the selected card opens the details only for a known item; Escape
// closes the details first, then the window.
TEST_F(BattlePassRoad, TapsDetailsAndEscape) {
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    const battlepass::BattlePassLayout l = layout();
    move_to(l.close.left + 10, l.close.top + 10);
    button(platform::ElementState::pressed);
    move_to(l.refresh.right - 2, l.refresh.top + 10);
    button(platform::ElementState::released);
    EXPECT_TRUE(window().is_open());
    // Day 5's reward is not in the item table: no details.
    click(card(4));
    ASSERT_EQ(view().selected_day, 4u);
    click(card(4));
    EXPECT_FALSE(view().details_open);
    click(card(2));
    click(card(2));
    ASSERT_TRUE(view().details_open);
    EXPECT_TRUE(shows("DAY 03  /  ITEM DETAILS"));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(view().details_open);
    EXPECT_TRUE(window().is_open());
    click(l.reward);
    ASSERT_TRUE(view().details_open);
    click(l.details_close);
    EXPECT_FALSE(view().details_open);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().is_open());
}

// The claim of an unlocked day goes out with its number; the Item Bank button
// waits for the answer, then closes the window and asks for the bank.
TEST_F(BattlePassRoad, ClaimAndTheItemBank) {
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    click(card(1));
    redraw();
    EXPECT_TRUE(shows("CLAIM DAY 02"));
    EXPECT_TRUE(shows("DAY 02  /  READY TO CLAIM"));
    peer.battle_pass_answer = nullptr;
    const std::size_t before = requests().size();
    click(layout().action);
    const auto sent = peer_got(6002, before + 1);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back()[12], 2);
    EXPECT_EQ(sent.back()[13], 2);
    EXPECT_TRUE(shows("Please wait…"));
    click(layout().bank);
    EXPECT_TRUE(window().is_open());
    test::replies::PassSpec claimed = spec;
    claimed.request_id = bp().pending_id;
    claimed.result = 2;
    claimed.claimed_mask = 3;
    peer.send(test::PeerRole::field, test::replies::battle_pass(claimed));
    ASSERT_TRUE(redraw_until([&] { return !bp().pending; }));
    EXPECT_TRUE(shows("Reward delivered to Item Bank. Open the bank to collect it."));
    EXPECT_TRUE(shows("REWARD CLAIMED"));
    const std::size_t bank_asks = peer.received_of(test::PeerRole::field, 3471).size();
    click(layout().bank);
    EXPECT_FALSE(window().is_open());
    EXPECT_EQ(peer_got(3471, bank_asks + 1).size(), bank_asks + 1);
}

// Without the field connection (the game played offline) the window opens and
// the frame's check asks nothing; Refresh then says why and sends nothing.
TEST_F(BattlePassRoad, WithoutTheFieldConnectionTheWindowSaysSoAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_offline_game(1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Pass"));
    ASSERT_TRUE(window().is_open());
    redraw();
    EXPECT_TRUE(bp().status.empty());
    EXPECT_TRUE(shows("BATTLE PASS INACTIVE"));
    click(layout().refresh);
    ASSERT_TRUE(redraw_until([&] { return shows("Connect to the game server to use Battle Pass."); }));
    EXPECT_EQ(bp().status, game::kBattlePassOfflineText);
    EXPECT_FALSE(bp().pending.has_value());
    EXPECT_EQ(bp().request_counter, 0u);
    EXPECT_TRUE(requests().empty());
}

// While the window is open nothing reaches the world: a click where the
// ground shows, the wheel and the run key; with it closed the same do.
TEST_F(BattlePassRoad, NothingReachesTheWorldWhileTheWindowIsOpen) {
    answer_with_spec();
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_TRUE(redraw_until([&] { return bp().stored.has_value() && !bp().pending; }));
    const ui::UiPoint ground{400, 470};
    const auto count = [&](std::uint32_t type) { return peer.received_of(test::PeerRole::field, type).size(); };
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "window open" : "window closed");
        if (open) {
            ASSERT_NO_FATAL_FAILURE(menu_entry("Pass"));
            ASSERT_TRUE(window().is_open());
        }
        const std::size_t moves = count(game::kMoveRequestType), runs = count(game::kRunWalkType);
        const float distance = state().camera_distance;
        click_at(ground.x, ground.y);
        for (int i = 0; i < 10; ++i) redraw();
        EXPECT_EQ(count(game::kMoveRequestType) > moves, !open);
        move_to(ground.x, 200);
        for (int i = 0; i < 3; ++i) {
            send(platform::event::MouseWheel{0, 1});
            redraw();
        }
        EXPECT_EQ(state().camera_distance != distance, !open);
        key(SDL_SCANCODE_R);
        for (int i = 0; i < 5; ++i) redraw();
        EXPECT_EQ(count(game::kRunWalkType) > runs, !open);
        EXPECT_EQ(window().is_open(), open) << "nothing of the world closes the window";
        if (open) {
            key(SDL_SCANCODE_ESCAPE);
            redraw();
            ASSERT_FALSE(window().is_open());
        }
    }
}

// A status that opens the window also ends the bag's wait for a reward-box
// result: the box used a moment before, whose answer never came, may be used
// again at once.
TEST_F(BattlePassRoad, AStatusThatOpensTheWindowEndsTheRewardBoxWait) {
    for (test::PeerBytes& p : *peer.script.join_parts)
        if (p.size() >= 12 && p[8] == 2) p = join_bag_list({{kSword, 1}, {kTonic, 15}, {sample::kSampleMallCostumeBox, 1}});
    answer_with_spec();
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_TRUE(redraw_until([&] { return bp().stored.has_value() && !bp().pending; }));
    const auto use_box = [&] {
        key(SDL_SCANCODE_I);
        redraw();
        auto& bag = state().services.find<inven::InventoryWindow>()->ui;
        if (!bag.inventory_open) {
            key(SDL_SCANCODE_I);
            redraw();
        }
        ASSERT_TRUE(bag.inventory_open);
        const auto at = bag_cell(2, 0);
        click_at(at[0], at[1]);
        click_at(at[0], at[1]);
        // Far enough apart that the next use is not a third click.
        redraw_for(std::chrono::milliseconds(600));
    };
    const auto boxes = [&] { return peer.received_of(test::PeerRole::field, net::kSlotFlagsType).size(); };
    ASSERT_NO_FATAL_FAILURE(use_box());
    ASSERT_EQ(peer_got(net::kSlotFlagsType, 1).size(), 1u);
    // The wait holds the box back.
    ASSERT_NO_FATAL_FAILURE(use_box());
    const auto& history = state().player_state.notices.history;
    EXPECT_TRUE(std::ranges::any_of(history, [](const auto& n) { return n.text == "Waiting for the reward box result"; }));
    redraw_for(std::chrono::milliseconds(200));
    EXPECT_EQ(boxes(), 1u);
    // The pushed status opens the window and ends the wait.
    test::replies::PassSpec pushed = spec;
    pushed.show = true;
    peer.send(test::PeerRole::field, test::replies::battle_pass(pushed));
    ASSERT_TRUE(redraw_until([&] { return window().is_open(); }));
    EXPECT_FALSE(inven::items_state(state())->reward_box_sent_at.has_value());
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_FALSE(window().is_open());
    ASSERT_NO_FATAL_FAILURE(use_box());
    EXPECT_EQ(peer_got(net::kSlotFlagsType, 2).size(), 2u);
}

// Server times at the end of the signed 64-bit range: the projected clock,
// "Ends in" and the reset countdown stop at the range's end (a minute on,
// the pass has ended on the clock that stood still), and a status 255 s
// before the end counts down to it.
TEST_F(BattlePassRoad, ServerTimesAtTheEndOfTheRangeSaturate) {
    constexpr std::int64_t kLast = 0x7FFFFFFFFFFFFFFF;
    spec.server_time = 0x7FFFFFFFFFFFFFF0;
    spec.end_time = kLast;
    spec.active = spec.enabled = true;
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    EXPECT_TRUE(shows("PASS ACTIVE"));
    EXPECT_TRUE(shows("QV RESET  00:00:", true));
    // The checks go unanswered from here: the stored clock runs on.
    peer.battle_pass_answer = nullptr;
    redraw_for(std::chrono::seconds(61));
    EXPECT_EQ(battlepass::projected_server_time(bp(), client->shell->clock.now()), kLast);
    EXPECT_TRUE(shows("PASS ENDED"));
    EXPECT_FALSE(battlepass::is_battle_pass_day_claimable(bp(), 1, client->shell->clock.now()));
    test::replies::PassSpec later = spec;
    later.server_time = 0x7FFFFFFFFFFFFF00;
    peer.send(test::PeerRole::field, test::replies::battle_pass(later));
    ASSERT_TRUE(redraw_until([&] { return bp().stored->server_time == later.server_time; }));
    redraw();
    EXPECT_TRUE(shows("PASS ACTIVE"));
    EXPECT_TRUE(shows("Ends in 0d 00h"));
    EXPECT_TRUE(shows("QV RESET  00:04:", true));
}

// The details show the reward's tooltip; one shorter than its area has no
// thumb, one longer scrolls by the wheel within its limit and draws a thumb
// A x A / C high at the panel's right.
TEST_F(BattlePassRoad, TheDetailsTooltipScrollsOnlyWhenLongerThanItsArea) {
    spec.rewards[3] = {sample::kSampleTooltipSword, 1u | 1u << 16};
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    click(card(1));
    click(card(1));
    ASSERT_TRUE(view().details_open);
    redraw();
    EXPECT_FLOAT_EQ(view().details_scroll_limit, 0.0f);
    ASSERT_TRUE(view().details.tooltip.has_value());
    EXPECT_TRUE(shows(view().details.tooltip->title));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    // A short screen and the long tooltip.
    send(platform::event::Resized{1000, 500});
    redraw();
    const battlepass::BattlePassLayout l = layout();
    click(card(3));
    click(card(3));
    ASSERT_TRUE(view().details_open);
    redraw();
    const float A = l.details_text.height, C = view().details.content_height;
    ASSERT_GT(C, A);
    EXPECT_FLOAT_EQ(view().details_scroll_limit, C - A);
    const auto thumb = [&]() -> std::optional<ui::UiRect> {
        for (const ui::UiDrawCmd& c : list())
            if (const auto* q = std::get_if<ui::ImageCmd>(&c);
                q && q->colour == 0xFFD5B479 && std::fabs(q->corners[0].x - (l.overlay.right - 19)) < 0.01f &&
                std::fabs(q->corners[1].x - q->corners[0].x - 3) < 0.01f)
                return ui::UiRect{q->corners[0].x, q->corners[2].x, q->corners[0].y, q->corners[2].y,
                                  q->corners[2].x - q->corners[0].x, q->corners[2].y - q->corners[0].y};
        return std::nullopt;
    };
    ASSERT_TRUE(thumb().has_value());
    EXPECT_NEAR(thumb()->height, A * A / C, 0.01f);
    EXPECT_NEAR(thumb()->top, l.details_text.top, 0.01f);
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("battle_pass_details_long_1000x500.png", list(), test::GoldenTolerance{3, 600}));
    move_to(l.details_text.left + 20, l.details_text.top + 20);
    for (int i = 0; i < 40; ++i) {
        send(platform::event::MouseWheel{0, -1});
        redraw();
    }
    EXPECT_FLOAT_EQ(view().details_scroll, C - A);
    EXPECT_NEAR(thumb()->bottom, l.details_text.bottom, 0.01f);
}

// ---- Pictures ----

// The reset countdown's seconds follow the frames the status took to come:
// a digit's worth of pixels may differ.
constexpr test::GoldenTolerance kCountdown{3, 600};

class BattlePassPicture : public BattlePassRoad, public ::testing::WithParamInterface<std::array<std::uint32_t, 2>> {};

TEST_P(BattlePassPicture, TheWindowWithTheSampleStatusAndDayTwo) {
    const auto [w, h] = GetParam();
    answer_with_spec();
    // The lobby's pages stand landscape: the window is turned after entering.
    ASSERT_NO_FATAL_FAILURE(enter());
    send(platform::event::Resized{static_cast<int>(w), static_cast<int>(h)});
    redraw();
    ASSERT_EQ(interface_size()[0], w);
    ASSERT_TRUE(redraw_until([&] { return bp().stored.has_value() && !bp().pending; }));
    const std::size_t before = requests().size();
    ASSERT_NO_FATAL_FAILURE(menu_entry("Pass"));
    ASSERT_TRUE(redraw_until([&] { return requests().size() > before && !bp().pending && bp().card_selection; }));
    click(card(1));
    ASSERT_EQ(view().selected_day, 1u);
    redraw();
    ASSERT_NO_FATAL_FAILURE(
        expect_picture_of(fmt::format("battle_pass_status_{}x{}.png", w, h), list(), kCountdown));
}
INSTANTIATE_TEST_SUITE_P(Screens, BattlePassPicture,
                         ::testing::Values(std::array<std::uint32_t, 2>{1280, 720}, std::array<std::uint32_t, 2>{600, 900},
                                           std::array<std::uint32_t, 2>{1000, 500}));

TEST_F(BattlePassRoad, PictureWithoutAnyStatus) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_TRUE(redraw_within(std::chrono::seconds(16), [&] { return !bp().pending; }));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Pass"));
    ASSERT_TRUE(redraw_within(std::chrono::seconds(16), [&] { return !bp().pending && bp().card_selection; }));
    redraw();
    EXPECT_TRUE(shows("Reward"));
    EXPECT_TRUE(shows("×0"));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("battle_pass_no_status_1280x720.png"));
}

TEST_F(BattlePassRoad, PictureOfTheDetails) {
    ASSERT_NO_FATAL_FAILURE(open_with_status());
    click(card(1));
    click(card(1));
    ASSERT_TRUE(view().details_open);
    redraw();
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("battle_pass_details_1280x720.png", list(), kCountdown));
}

}  // namespace battle_pass_road_test
}  // namespace vanto::client
