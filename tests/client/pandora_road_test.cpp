// Zavidid's Box in the running program against the loopback peer: the game
// menu's Zavidid entry opens the window and asks for the box's state; Open
// sends the payment and the peer's answers play the opening sequence on the
// test clock until the drawn item flies into its cell; Buy, the remove button
// and "Clear All" send their requests; the list of possible items scrolls by
// drag and wheel; the replies fill the window in both layouts of the held
// results; the touch layout owns the screen through the big windows' path.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "client/frame_road.hpp"
#include "game/movement.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "net/pandora_wire.hpp"
#include "pandora/pandora_feature.hpp"
#include "pandora/pandora_layout.hpp"
#include "pandora/pandora_replies.hpp"
#include "platform/files.hpp"
#include "quest/codex_stage.hpp"
#include "sample/sample_pandora.hpp"
#include "support/draw_lists.hpp"
#include "support/pandora_messages.hpp"

namespace vanto::client {
namespace pandora_road_test {

namespace tp = test::pandora;
using pandora::PandoraLayout;

constexpr std::uint32_t kSword = 0x00020046;   // 70/2, rank 1
constexpr std::uint32_t kArmour = 0x00030046;  // 70/3, rank 2
constexpr std::uint32_t kWings = 0x00000048;   // 72/0, rank 3
constexpr std::uint32_t kPotion = 0x00000046;  // 70/0, rank 0
constexpr std::uint32_t kRing = 0x00080046;    // 70/8, rank 0

std::uint32_t read32(const test::PeerBytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

class PandoraRoad : public FrameRoad {
protected:
    void SetUp() override {
        FrameRoad::SetUp();
        peer.pandora_answer.emplace();
        // The peer's 0.3 s after an open pass on the game's clock, as the frames' do.
        peer.pandora_answer->clock = [this] { return client->shell->clock.now(); };
    }
    // Lines added to the sample's pandorabox.ini before the program reads it.
    void add_settings_lines(std::string_view lines) {
        const std::filesystem::path file = dir.path() / "data" / "glogic" / "pandorabox.ini";
        const auto bytes = platform::read_file(file);
        ASSERT_TRUE(bytes.has_value());
        std::string text(bytes->begin(), bytes->end());
        text += lines;
        ASSERT_TRUE(platform::write_file_atomic(file, text).has_value());
    }
    // The sample's pandorabox.ini replaced.
    void replace_settings(std::string_view text) {
        const std::filesystem::path file = dir.path() / "data" / "glogic" / "pandorabox.ini";
        ASSERT_TRUE(platform::write_file_atomic(file, text).has_value());
    }
    pandora::PandoraFeature& feature() { return *state().services.find<pandora::PandoraFeature>(); }
    pandora::PandoraState& box() { return feature().state(); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    PandoraLayout layout(bool touch = false) const { return pandora::pandora_window_layout(W(), H(), touch); }
    void press(const ui::UiRect& r, bool touch) { touch ? tap(r) : click(r); }
    // The game menu's Zavidid entry, and the box's first answers in.
    void open_box(bool touch = false) {
        ASSERT_NO_FATAL_FAILURE(menu_entry("Zavidid", touch));
        ASSERT_TRUE(box().open);
        ASSERT_TRUE(redraw_until([&] { return box().results.size() == peer.pandora_answer->held.size(); }));
    }
    // The purse with its premium points, as the server tells it.
    void purse(std::uint64_t gold, std::uint32_t premium) {
        peer.send(test::PeerRole::field, test::PeerMessage(3048, 24).u64(8, gold).u32(16, premium).u32(20, 0));
        ASSERT_TRUE(redraw_until([&] { return state().inventory.premium_points == premium; }));
    }
    std::vector<test::PeerBytes> sent(std::uint32_t type) { return peer.received_of(test::PeerRole::field, type); }
    std::size_t notices_tagged(std::string_view key) {
        std::size_t n = 0;
        for (const auto& e : state().player_state.notices.on_screen) n += e.tag == key;
        return n;
    }
    bool alert_shown(std::string_view text) {
        return std::any_of(state().player_state.notices.on_screen.begin(), state().player_state.notices.on_screen.end(),
                           [&](const game::NoticeEntry& e) { return e.text == text && e.alert; });
    }
    ui::UiRect buy(std::size_t cell) { return pandora::pandora_buy_rect(layout().result_cells[cell], layout().scale); }
    ui::UiRect remove(std::size_t cell) {
        return pandora::pandora_remove_rect(layout().result_cells[cell], layout().scale);
    }
    // Open clicked, and the frames until its answer is in.
    void open_and_wait_for_the_answer() {
        click(layout().open_button);
        ASSERT_NE(box().phase, pandora::kPhaseIdle);
        ASSERT_TRUE(redraw_until([&] { return box().reply_arrived == 1; }));
    }
    void wait_for_idle() {
        ASSERT_TRUE(redraw_within(std::chrono::seconds(10), [&] { return box().phase == pandora::kPhaseIdle; }));
    }
    // The fill quads of a colour, in drawing order.
    std::vector<const ui::ImageCmd*> quads(std::uint32_t colour) {
        std::vector<const ui::ImageCmd*> out;
        for (const ui::UiDrawCmd& c : list())
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && i->colour == colour)
                out.push_back(i);
        return out;
    }
    // Those whose top left corner lies in the rectangle.
    std::vector<const ui::ImageCmd*> quads_in(std::uint32_t colour, const ui::UiRect& r) {
        std::vector<const ui::ImageCmd*> out;
        for (const ui::ImageCmd* q : quads(colour))
            if (ui::rect_contains_inclusive(r, q->corners[0])) out.push_back(q);
        return out;
    }
    const ui::TextCmd* text_of(std::string_view text) { return test::find_text(list(), text); }
};

// The settings file's lines and the box-settings reply: an entry of five
// values joins the list (sorted by its id), one of four is ignored; the
// reply replaces the prices and the delay and keeps the list.
TEST_F(PandoraRoad, TheSettingsFileFillsTheListAndTheSettingsReplyOnlyThePrices) {
    ASSERT_NO_FATAL_FAILURE(add_settings_lines("BOX_ITEMS = 100, 3, 2.5f, 0, 1\r\nBOX_ITEMS = 101, 0, 1.0, 5\r\n"));
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    const auto& items = box().settings.box_items;
    ASSERT_EQ(items.size(), sample::kSamplePandoraItems + 1);
    const auto added = std::find_if(items.begin(), items.end(),
                                    [](const rules::PandoraItem& i) { return (i.item_id & 0xFFFF) == 100; });
    ASSERT_NE(added, items.end());
    EXPECT_EQ(added->item_id >> 16, 3u);
    EXPECT_FLOAT_EQ(added->chance, 2.5f);
    EXPECT_EQ(added->price, 0);
    EXPECT_EQ(added->aux, 1);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return static_cast<std::int32_t>(a.item_id) < static_cast<std::int32_t>(b.item_id);
    }));
    EXPECT_EQ(box().settings.gold_value, sample::kSamplePandoraGold);
    const std::vector<rules::PandoraItem> before = items;
    peer.send(test::PeerRole::field, tp::settings(777, 9, 3.25f, 1.5f));
    ASSERT_TRUE(redraw_until([&] { return box().settings.gold_value == 777; }));
    EXPECT_EQ(box().settings.premium_value, 9);
    EXPECT_FLOAT_EQ(box().settings.premium_chance, 3.25f);
    EXPECT_FLOAT_EQ(box().settings.request_delay, 1.5f);
    EXPECT_EQ(box().settings.box_items, before);
}

// Unfolding the window without results queues one box-state request, which
// leaves with the next frame; unfolding it again with results held asks for
// nothing. Escape closes the idle window.
TEST_F(PandoraRoad, OpeningTheWindowWithoutResultsAsksForTheBoxStateOnce) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Zavidid"));
    ASSERT_TRUE(box().open);
    EXPECT_EQ(box().outgoing.size(), 1u);
    EXPECT_TRUE(sent(net::pandora_msg::kBoxState).empty()) << "queued, not yet sent";
    const auto asked = peer_got(net::pandora_msg::kBoxState, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size(), 8u);
    ASSERT_TRUE(redraw_until([&] { return box().results.size() == 3; }));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(box().open);
    ASSERT_NO_FATAL_FAILURE(menu_entry("Zavidid"));
    ASSERT_TRUE(box().open);
    EXPECT_TRUE(box().outgoing.empty());
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(sent(net::pandora_msg::kBoxState).size(), 1u);
}

// Open with nine results sends the gold payment; with ten the alert shows
// and nothing is sent; after a removal the premium option's Open pays 2. A
// delay of 0.2 s still locks Open for 0.5 s.
TEST_F(PandoraRoad, OpenPaysByTheChosenCurrencyAndTenResultsAreRefused) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    auto& held = peer.pandora_answer->held;
    held.clear();
    for (std::int32_t slot = 0; slot < 9; ++slot) held.push_back({slot, kPotion, 100});
    ASSERT_NO_FATAL_FAILURE(open_box());
    ASSERT_NO_FATAL_FAILURE(open_and_wait_for_the_answer());
    const auto gold = sent(net::pandora_msg::kOpenBox);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].size(), 12u);
    EXPECT_EQ(read32(gold[0], 8), 0u);
    ASSERT_NO_FATAL_FAILURE(wait_for_idle());
    ASSERT_EQ(box().results.size(), 10u);
    click(layout().premium_option);
    EXPECT_EQ(box().currency, 1);
    click(layout().open_button);
    EXPECT_TRUE(alert_shown(pandora::kFullNotice));
    EXPECT_EQ(box().phase, pandora::kPhaseIdle);
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(sent(net::pandora_msg::kOpenBox).size(), 1u);

    click(remove(9));
    ASSERT_TRUE(redraw_until([&] { return box().results.size() == 9; }));
    click(layout().open_button);
    EXPECT_FLOAT_EQ(box().cooldown, 0.5f) << "REQ_DELAY 0.2 locks for the least time";
    const auto premium = peer_got(net::pandora_msg::kOpenBox, 2);
    ASSERT_EQ(premium.size(), 2u);
    EXPECT_EQ(read32(premium[1], 8), 2u);
}

// Buy on a result priced 0 pays with premium points, on a priced one with
// gold, each naming the result's slot at offset 12; "x" removes; "Clear All"
// sends one bare request and its answer empties the results.
TEST_F(PandoraRoad, BuyRemoveAndClearAllSendTheirRequests) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_box());
    // Slots 0 (12000 gold), 1 (priced 0) and 3 (45000 gold).
    click(buy(1));
    auto actions = peer_got(net::pandora_msg::kResultAction, 1);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].size(), 14u);
    EXPECT_EQ(read32(actions[0], 8), net::kPandoraBuyPremium);
    EXPECT_EQ(actions[0][12] | actions[0][13] << 8, 1);
    ASSERT_TRUE(redraw_until([&] { return box().results.size() == 2; }));
    EXPECT_EQ(notices_tagged("EMPANDORA_ITEM_BUY_PREM_OK"), 1u);
    click(buy(0));
    actions = peer_got(net::pandora_msg::kResultAction, 2);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(read32(actions[1], 8), net::kPandoraBuyGold);
    EXPECT_EQ(actions[1][12] | actions[1][13] << 8, 0);
    ASSERT_TRUE(redraw_until([&] { return box().results.size() == 1; }));
    click(remove(0));
    actions = peer_got(net::pandora_msg::kResultAction, 3);
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(read32(actions[2], 8), net::kPandoraRemove);
    EXPECT_EQ(actions[2][12] | actions[2][13] << 8, 3);
    // The removal's text is missing from the sample's texts: the key shows.
    ASSERT_TRUE(redraw_until([&] { return notices_tagged("EMPANDORA_ITEM_REMOVE_OK") == 1; }));
    EXPECT_EQ(state().player_state.notices.on_screen.back().text, "EMPANDORA_ITEM_REMOVE_OK");
    peer.pandora_answer->held = {{2, kSword, 5}, {4, kRing, 6}};
    peer.send(test::PeerRole::field, tp::results({{2, kSword, 5}, {4, kRing, 6}}, 9, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return box().results.size() == 2; }));
    click(layout().clear_button);
    const auto cleared = peer_got(net::pandora_msg::kClearAll, 1);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].size(), 8u);
    ASSERT_TRUE(redraw_until([&] { return box().results.empty(); }));
    EXPECT_EQ(notices_tagged(pandora::kClearFailedKey), 0u);
}

// A press on one result's Buy released on another's, and a Buy whose result
// left between press and release, send nothing.
TEST_F(PandoraRoad, APressAndItsReleaseMustMeetOnTheSameResult) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_box());
    const ui::UiRect a = buy(0), b = buy(2);
    move_to(a.left + a.width / 2, a.top + a.height / 2);
    button(platform::ElementState::pressed);
    EXPECT_EQ(box().pressed, (pandora::PandoraHit{pandora::kHitBuy, 0}));
    move_to(b.left + b.width / 2, b.top + b.height / 2);
    button(platform::ElementState::released);
    move_to(b.left + b.width / 2, b.top + b.height / 2);
    button(platform::ElementState::pressed);
    peer.send(test::PeerRole::field, tp::results({{0, kSword, 5}, {1, kArmour, 0}}, 9, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return box().results.size() == 2; }));
    button(platform::ElementState::released);
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_TRUE(sent(net::pandora_msg::kResultAction).empty());
}

// The list of possible items: a press that travels 7 pixels scrolls and
// selects nothing, one of 6 selects its row; a wheel notch moves one row
// height, never below 0 nor past the last row; a click outside the window
// reaches the frame's other windows unless a press in the list is pending.
TEST_F(PandoraRoad, TheListScrollsByDragAndWheelAndSelectsOnAStillRelease) {
    std::string lines;
    for (int i = 0; i < 5; ++i) lines += fmt::format("BOX_ITEMS = 2, {}, 1.0, 0, 0\r\n", i + 1);
    ASSERT_NO_FATAL_FAILURE(add_settings_lines(lines));
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_box());
    const PandoraLayout l = layout();
    ASSERT_EQ(box().settings.box_items.size(), 16u);
    const float top = 16 * l.row_height - l.list_area.height;
    const float x = l.list_area.left + 40, y = l.list_area.top + 2.5f * l.row_height;
    drag_at(x, y, 0, -7, 7);
    EXPECT_FLOAT_EQ(box().list_scroll, 7.0f);
    EXPECT_FALSE(box().selected_row.has_value());
    drag_at(x, y, 0, -6, 6);
    EXPECT_FLOAT_EQ(box().list_scroll, 7.0f);
    ASSERT_TRUE(box().selected_row.has_value());
    EXPECT_EQ(*box().selected_row, 2u);
    EXPECT_EQ(box().tooltip_shown, 1u) << "a row's click pins its tooltip (shown on the touch layout only)";
    drag_at(x, y, 0, 40, 4);  // back to the top, never below it
    EXPECT_FLOAT_EQ(box().list_scroll, 0.0f);
    move_to(x, y);
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_FLOAT_EQ(box().list_scroll, l.row_height);
    for (int i = 0; i < 8; ++i) {
        send(platform::event::MouseWheel{0.0f, -1.0f});
        redraw();
    }
    EXPECT_FLOAT_EQ(box().list_scroll, top);
    for (int i = 0; i < 12; ++i) {
        send(platform::event::MouseWheel{0.0f, 1.0f});
        redraw();
    }
    EXPECT_FLOAT_EQ(box().list_scroll, 0.0f);

    // The field outside the window: a press in the list released there walks
    // nowhere; a click there walks.
    const float field_x = l.window.left / 2, field_y = static_cast<float>(H()) / 2;
    const std::size_t moves = sent(game::kMoveRequestType).size();
    move_to(x, y);
    button(platform::ElementState::pressed);
    move_to(field_x, field_y);
    redraw();
    button(platform::ElementState::released);
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(sent(game::kMoveRequestType).size(), moves) << "the press in the list kept the pointer";
    click_at(field_x, field_y);
    EXPECT_TRUE(redraw_until([&] { return sent(game::kMoveRequestType).size() > moves; }))
        << "the click outside the idle window did not reach the world";
    EXPECT_TRUE(box().open);

    // The game menu's button lies outside the window.
    auto* menu = stage_frame()->find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    const ui::UiRect button_rect = hud::menu_button_rect(stage_frame()->hud_view(), W(), H());
    ASSERT_FALSE(pandora::pandora_rect_takes(l.window, button_rect.left + 2, button_rect.top + 2));
    move_to(x, y);
    button(platform::ElementState::pressed);
    move_to(button_rect.left + button_rect.width / 2, button_rect.top + button_rect.height / 2);
    button(platform::ElementState::released);
    EXPECT_FALSE(menu->state().open) << "the press in the list kept the pointer";
    click(button_rect);
    EXPECT_TRUE(menu->state().open) << "a click outside the idle window goes on";
}

// The sequence on the test clock: the answer 0.3 s after Open still lets
// the box spin until 0.7 s, the sequence ends at 3.2 s and the won cell
// flashes for 1.6 s; the won result comes in the lowest new slot. While a
// sequence runs a click only skips it to the answer + 1.95 s; Escape before
// the answer only takes the pointer, after it it skips as a click does.
TEST_F(PandoraRoad, TheSequenceRunsOnTheClockAndClicksOnlySkipIt) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_box());
    click(layout().open_button);
    ASSERT_EQ(box().phase, pandora::kPhaseOpening);
    ASSERT_TRUE(redraw_until([&] { return box().reply_arrived == 1; }));
    EXPECT_FLOAT_EQ(box().reply_time, 0.7f);
    EXPECT_LT(box().open_elapsed, 0.7f);
    EXPECT_EQ(box().phase, pandora::kPhaseWon);
    EXPECT_EQ(box().won.slot, 2);  // the lowest free slot
    EXPECT_EQ(box().won.item_id, kRing);
    EXPECT_FALSE(pandora::pandora_answer_arrived(box())) << "the box spins until 0.7 s";
    redraw();
    EXPECT_TRUE(shows("Opening", true));
    ASSERT_TRUE(redraw_within(std::chrono::seconds(4), [&] { return box().phase == pandora::kPhaseIdle; }));
    EXPECT_GE(box().open_elapsed, 3.2f - 1e-4f);
    EXPECT_LT(box().open_elapsed, 3.22f + 1e-4f);
    EXPECT_EQ(box().flash_active, 1u);
    EXPECT_EQ(box().flash_slot, 2);
    ASSERT_TRUE(redraw_within(std::chrono::seconds(3), [&] { return box().flash_active == 0; }));
    EXPECT_GT(box().flash_time, 1.6f);
    EXPECT_LT(box().flash_time, 1.63f);

    // A click on "Clear All" while the next sequence runs only skips it.
    ASSERT_NO_FATAL_FAILURE(open_and_wait_for_the_answer());
    click(layout().clear_button);
    EXPECT_NEAR(box().open_elapsed, box().reply_time + 1.95f, 0.041f);
    EXPECT_NE(box().phase, pandora::kPhaseIdle);
    ASSERT_NO_FATAL_FAILURE(wait_for_idle());
    EXPECT_TRUE(sent(net::pandora_msg::kClearAll).empty());

    // Escape before the answer: the pointer only.
    peer.pandora_answer->silent_open = true;
    ASSERT_TRUE(redraw_within(std::chrono::seconds(1), [&] { return box().cooldown == 0.0f; }));
    click(layout().open_button);
    ASSERT_EQ(box().phase, pandora::kPhaseOpening);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_TRUE(box().open);
    EXPECT_EQ(box().reply_arrived, 0u);
    EXPECT_LT(box().open_elapsed, 0.3f);
    // The server draws late; Escape then makes the item leave for its cell at once.
    peer.pandora_answer->due = client->shell->clock.now();
    ASSERT_TRUE(redraw_until([&] { return box().reply_arrived == 1; }));
    EXPECT_EQ(box().won.slot, 5);
    ASSERT_TRUE(redraw_within(std::chrono::seconds(1), [&] { return pandora::pandora_answer_arrived(box()); }));
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_NEAR(box().open_elapsed, box().reply_time + 1.95f, 1e-4f);
    EXPECT_TRUE(box().open);
    redraw();
    EXPECT_FALSE(shows("Opening", true));
}

// A silent server fails the open at 8 s: the box is back by 8.4 s, with no
// flash and no text, and Open is usable again.
TEST_F(PandoraRoad, ASilentServerFailsTheOpenAtEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_box());
    peer.pandora_answer->silent_open = true;
    click(layout().open_button);
    ASSERT_TRUE(redraw_within(std::chrono::seconds(9), [&] { return box().open_failed; }));
    EXPECT_GT(box().reply_time, 8.0f);
    EXPECT_LT(box().reply_time, 8.03f);
    EXPECT_FALSE(box().busy);
    redraw();
    EXPECT_FALSE(shows("Opening", true));
    EXPECT_FALSE(shows("The box was empty..."));
    ASSERT_TRUE(redraw_within(std::chrono::milliseconds(500), [&] { return box().phase == pandora::kPhaseIdle; }));
    EXPECT_LE(box().open_elapsed, 8.43f);
    EXPECT_EQ(box().flash_active, 0u);
    EXPECT_EQ(box().results.size(), 3u);
    redraw();
    EXPECT_TRUE(shows("Open"));
}

// The replies as the server sends them: a 259-byte list is packed and a
// 260-byte one aligned; a repeated slot keeps its first entry; an unchanged
// list after an open is the empty box; an open refused while idle shows its
// notice and clears the lock without touching the sequence; a held-results
// reply without an open only replaces the list; a failed clear keeps it.
TEST_F(PandoraRoad, TheRepliesFillTheStateInBothLayouts) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_box());
    peer.send(test::PeerRole::field,
              tp::results({{4, kWings, 300}, {2, kSword, 5}, {4, kPotion, 1}, {-1, kRing, 0}, {7, 0xFFFFFFFFu, 0}},
                          5, 77, 1, 259));
    ASSERT_TRUE(redraw_until([&] { return box().results.size() == 2; }));
    EXPECT_EQ(box().results[0].slot, 2);
    EXPECT_EQ(box().results[1].item_id, kWings) << "the first entry of slot 4 wins";
    EXPECT_EQ(box().opened_count, 5);
    EXPECT_EQ(box().box_state_value, 77u);
    EXPECT_EQ(box().box_kind, 1u);
    EXPECT_EQ(box().phase, pandora::kPhaseIdle);
    EXPECT_EQ(box().flash_active, 0u);
    peer.send(test::PeerRole::field, tp::results({{1, kArmour, 0}, {0, kRing, 2}}, 6, 78, 2, 260));
    ASSERT_TRUE(redraw_until([&] { return box().opened_count == 6; }));
    ASSERT_EQ(box().results.size(), 2u);
    EXPECT_EQ(box().results[0].item_id, kRing);
    EXPECT_EQ(box().results[1].slot, 1);
    EXPECT_EQ(box().box_kind, 2u);

    // An open whose answer repeats the list: the empty box. Its delay outlasts the sequence.
    peer.send(test::PeerRole::field, tp::settings(10000, 50, 1.5f, 5.0f));
    ASSERT_TRUE(redraw_until([&] { return box().settings.request_delay == 5.0f; }));
    peer.pandora_answer->silent_open = true;
    click(layout().open_button);
    ASSERT_TRUE(box().busy);
    peer.send(test::PeerRole::field, tp::results({{1, kArmour, 0}, {0, kRing, 2}}, 7, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return box().reply_arrived == 1; }));
    EXPECT_EQ(box().phase, pandora::kPhaseOpening);
    EXPECT_GE(box().reply_time, 0.7f);
    EXPECT_FALSE(box().busy);
    ASSERT_TRUE(redraw_within(std::chrono::seconds(2), [&] { return shows("The box was empty..."); }));
    ASSERT_NO_FATAL_FAILURE(wait_for_idle());
    EXPECT_EQ(box().flash_active, 0u);

    // A refusal while idle (its sequence over, its lock not): the notice, the
    // lock cleared, the sequence's fields kept.
    ASSERT_GT(box().cooldown, 1.0f);
    const float reply_time = box().reply_time, elapsed = box().open_elapsed;
    peer.send(test::PeerRole::field, tp::code_reply(5972, 3));
    ASSERT_TRUE(redraw_until([&] { return notices_tagged("EMPANDORA_OPEN_BOX_FB_NOGOLD") == 1; }));
    EXPECT_TRUE(state().player_state.notices.on_screen.back().alert);
    EXPECT_FALSE(box().busy);
    EXPECT_EQ(box().cooldown, 0.0f);
    EXPECT_EQ(box().phase, pandora::kPhaseIdle);
    EXPECT_FALSE(box().open_failed);
    EXPECT_EQ(box().reply_time, reply_time);
    EXPECT_EQ(box().open_elapsed, elapsed);

    peer.send(test::PeerRole::field, tp::code_reply(5978, 1));
    ASSERT_TRUE(redraw_until([&] { return notices_tagged(pandora::kClearFailedKey) == 1; }));
    EXPECT_EQ(box().results.size(), 2u);
    peer.send(test::PeerRole::field, tp::code_reply(5978, 0));
    ASSERT_TRUE(redraw_until([&] { return box().results.empty(); }));
}

// With an open pending and no results held, the lowest slot of the answer
// is the won result.
TEST_F(PandoraRoad, WithNoEarlierResultsTheLowestSlotIsWon) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    peer.pandora_answer->held.clear();
    ASSERT_NO_FATAL_FAILURE(open_box());
    peer.pandora_answer->silent_open = true;
    click(layout().open_button);
    peer.send(test::PeerRole::field, tp::results({{6, kWings, 1}, {3, kSword, 2}}, 1, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return box().reply_arrived == 1; }));
    EXPECT_EQ(box().phase, pandora::kPhaseWon);
    EXPECT_EQ(box().won.slot, 3);
    EXPECT_EQ(box().won.item_id, kSword);
}

// The tint of the sequence (the halo round the risen item): a rare box's is
// purple whatever the item's rank; a normal box's is gold for a rank-0 item
// and purple for rank 3. When the won slot has left the results the item
// stays with the box instead of flying to a cell.
TEST_F(PandoraRoad, TheTintFollowsTheBoxAndTheRankAndALostSlotStaysWithTheBox) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_box());
    struct Case {
        std::uint32_t kind, item, tint;
    };
    const Case cases[] = {{1, kPotion, 0xD8A0FF}, {0, kPotion, 0xFFE0A0}, {0, kWings, 0xD8A0FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        peer.pandora_answer->box_kind = c.kind;
        peer.pandora_answer->held = {{0, kSword, 1}};
        peer.pandora_answer->draws = {c.item};
        peer.pandora_answer->opens = 0;
        peer.send(test::PeerRole::field, tp::results({{0, kSword, 1}}, 1, 0, c.kind));
        ASSERT_TRUE(redraw_until([&] { return box().results.size() == 1 && box().box_kind == c.kind; }));
        ASSERT_TRUE(redraw_within(std::chrono::seconds(1), [&] { return box().cooldown == 0.0f; }));
        ASSERT_NO_FATAL_FAILURE(open_and_wait_for_the_answer());
        ASSERT_TRUE(redraw_within(std::chrono::seconds(2), [&] { return box().open_elapsed > box().reply_time + 0.6f; }));
        bool halo = false;
        for (const ui::ImageCmd* i : test::images_named(list(), "@pandora-fx.png")) halo |= i->colour == (0xCC000000u | c.tint);
        EXPECT_TRUE(halo);
        ASSERT_NO_FATAL_FAILURE(wait_for_idle());
    }
    // The won slot leaves the list before the flight: the item keeps to the box.
    peer.pandora_answer->box_kind = 0;
    peer.pandora_answer->held = {{0, kSword, 1}};
    peer.pandora_answer->draws = {kRing};
    ASSERT_NO_FATAL_FAILURE(open_and_wait_for_the_answer());
    ASSERT_EQ(box().won.slot, 1);
    peer.send(test::PeerRole::field, tp::results({{0, kSword, 1}}, 2, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return box().results.size() == 1; }));
    ASSERT_TRUE(redraw_within(std::chrono::seconds(3), [&] { return box().open_elapsed > box().reply_time + 2.2f; }));
    ASSERT_NE(box().phase, pandora::kPhaseIdle);
    const auto body = std::find_if(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        return i && i->name == "@pandora-box.png" && i->uv[0].y == 0.0f;
    });
    ASSERT_NE(body, list().end());
    const auto& b = std::get<ui::ImageCmd>(*body);
    const float box_x = (b.corners[0].x + b.corners[1].x) / 2;
    const auto frames = quads(0xFF0F1113);
    ASSERT_FALSE(frames.empty());
    const ui::ImageCmd* item = frames.back();  // the risen item's frame is drawn last
    EXPECT_NEAR((item->corners[0].x + item->corners[1].x) / 2, box_x, 0.5f);
}

// The panel, the list and the cells as drawn: the opened count and the bar
// towards the rare box and then the free box, the chances as shares of 250,
// the scroll bar of eleven rows, a result priced 0 in premium blue, a result
// whose item is unknown without icon or name, the hover tooltip, and a
// cool-down that outlasts the sequence counting down before "Open" pulses.
// The picture: the idle window with three results and a hover tooltip.
TEST_F(PandoraRoad, TheWindowDrawsItsPanelListCellsAndTooltip) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    const PandoraLayout l = layout();
    EXPECT_FLOAT_EQ(l.scale, 1.125f);
    EXPECT_FLOAT_EQ(l.window.left, 230.0f);
    EXPECT_FLOAT_EQ(l.window.top, 78.0f);
    EXPECT_FLOAT_EQ(l.window.width, 819.0f);
    EXPECT_FLOAT_EQ(l.window.height, 562.5f);
    EXPECT_EQ(l.font_size, 10u);
    EXPECT_FLOAT_EQ(l.row_height, 45.0f);
    ASSERT_NO_FATAL_FAILURE(purse(123456, 2000));
    peer.pandora_answer->opened = 9;
    peer.pandora_answer->held = {{0, kSword, 12000}, {1, kArmour, 0}, {3, sample::kSamplePandoraUnknownItem, 45000}};
    ASSERT_NO_FATAL_FAILURE(open_box());
    redraw();
    EXPECT_TRUE(shows("Opened: 9"));
    EXPECT_TRUE(shows("Rare box at 10"));
    const auto bar = quads_in(0xFFC880FF, l.box_panel);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_NEAR(bar[0]->corners[1].x - bar[0]->corners[0].x, 0.9f * (l.box_panel.width - 18), 0.01f);
    EXPECT_TRUE(shows("24.00%")) << "60 of 250";
    EXPECT_TRUE(shows("1.00%")) << "2.5 of 250";
    const auto thumb = std::count_if(list().begin(), list().end(), [&](const ui::UiDrawCmd& c) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        return i && i->name.empty() && i->colour == 0x30FFFFFFu;
    });
    EXPECT_EQ(thumb, 1) << "eleven rows get a scroll bar";
    const ui::TextCmd* premium = text_of("50");
    ASSERT_NE(premium, nullptr);
    EXPECT_EQ(premium->colour, 0xFF1E90FFu);
    // Beside it the premium coin (the large sheet's right coin at 18 pixels).
    std::size_t premium_coins = 0;
    for (const ui::ImageCmd* i : test::images_named(list(), "@currency-native-hd.png"))
        premium_coins += ui::rect_contains_inclusive(l.result_cells[1], i->corners[0]) && i->uv[0].x > 0.5f;
    EXPECT_EQ(premium_coins, 1u);
    std::size_t hd_balances = 0;
    for (const ui::ImageCmd* i : test::images_named(list(), "@currency-native-hd.png"))
        hd_balances += ui::rect_contains_inclusive(l.gold_balance, i->corners[0]) ||
                       ui::rect_contains_inclusive(l.premium_balance, i->corners[0]);
    EXPECT_EQ(hd_balances, 2u) << "the balances at s above 1.11";
    EXPECT_TRUE(shows("Traveller's Sword"));
    EXPECT_EQ(std::count_if(list().begin(), list().end(),
                            [](const ui::UiDrawCmd& c) {
                                const auto* t = std::get_if<ui::TextCmd>(&c);
                                return t && t->text == "Buy";
                            }),
              3) << "the unknown item's cell keeps its Buy";
    EXPECT_TRUE(shows("45,000"));
    EXPECT_TRUE(shows("3 / 10"));
    EXPECT_TRUE(shows("123,456"));
    EXPECT_TRUE(shows("2,000"));
    EXPECT_TRUE(shows("(Chance : 1.50%)"));

    // The hover tooltip over the first cell, and the picture.
    const ui::UiRect cell = l.result_cells[0];
    move_to(cell.left + 30, cell.top + 20);
    box().clock = 0.0f;
    expect_frame_picture("pandora_window_1280x720.png");
    EXPECT_TRUE(shows("Traveller's Sword"));
    EXPECT_GT(std::count_if(list().begin(), list().end(),
                            [](const ui::UiDrawCmd& c) {
                                const auto* i = std::get_if<ui::ImageCmd>(&c);
                                return i && i->name.empty() && i->colour == 0xE80C0F14u;
                            }),
              0) << "the tooltip's backdrop";

    // Ten opens: the bar turns blue and half full.
    peer.send(test::PeerRole::field, tp::results({{0, kSword, 12000}}, 10, 0, 1));
    ASSERT_TRUE(redraw_until([&] { return box().opened_count == 10; }));
    redraw();
    EXPECT_TRUE(shows("Free box at 20"));
    const auto blue = quads_in(0xFF87CEFA, l.box_panel);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_NEAR(blue[0]->corners[1].x - blue[0]->corners[0].x, 0.5f * (l.box_panel.width - 18), 0.01f);

    // A delay longer than the sequence: the rest counts down, then Open pulses.
    peer.send(test::PeerRole::field, tp::settings(10000, 50, 1.5f, 5.0f));
    ASSERT_TRUE(redraw_until([&] { return box().settings.request_delay == 5.0f; }));
    ASSERT_NO_FATAL_FAILURE(open_and_wait_for_the_answer());
    redraw();
    EXPECT_TRUE(shows("Open"));
    ASSERT_NO_FATAL_FAILURE(wait_for_idle());
    redraw();
    EXPECT_TRUE(shows(fmt::format("{:.1f}s", box().cooldown)));
    const auto pulse = [&] {
        for (const ui::UiDrawCmd& c : list())
            if (const auto* i = std::get_if<ui::ImageCmd>(&c);
                i && i->name.empty() && (i->colour & 0xFFFFFFu) == 0xFFD27Au && i->colour != 0xFFFFD27Au)
                return true;
        return false;
    };
    EXPECT_FALSE(pulse());
    ASSERT_TRUE(redraw_within(std::chrono::seconds(3), [&] { return box().cooldown == 0.0f; }));
    redraw();
    EXPECT_TRUE(shows("Open"));
    EXPECT_TRUE(pulse());
}

// A list of chances summing to 40 is shown as shares of 100; ten rows need no scroll bar.
TEST_F(PandoraRoad, ChancesUnderAHundredAreSharesOfAHundred) {
    std::string text = "GOLD_VALUE = 5\r\n";
    for (int i = 0; i < 10; ++i) text += fmt::format("BOX_ITEMS = 2, {}, 4.0, 0, 0\r\n", i);
    ASSERT_NO_FATAL_FAILURE(replace_settings(text));
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_box());
    redraw();
    EXPECT_TRUE(shows("4.00%"));
    EXPECT_TRUE(quads(0x30FFFFFF).empty());
}

// The sequence's pictures: 0.5 s after Open without an answer, the answer +
// 0.6 s (beams and the rising item), the answer + 2.2 s (the flight into the
// cell), and 0.2 s after a refusal.
TEST_F(PandoraRoad, TheSequencePictures) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(purse(60000, 2000));
    ASSERT_NO_FATAL_FAILURE(open_box());
    send(platform::event::CursorMoved{0, 0});
    peer.pandora_answer->silent_open = true;
    click(layout().open_button);
    ASSERT_TRUE(redraw_within(std::chrono::seconds(1), [&] { return box().open_elapsed >= 0.48f - 1e-4f; }));
    expect_frame_picture("pandora_opening_1280x720.png");
    peer.send(test::PeerRole::field, tp::results({{0, kSword, 12000}, {1, kArmour, 0}, {2, kWings, 900},
                                                  {3, kWings, 45000}}, 8, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return box().reply_arrived == 1; }));
    ASSERT_FLOAT_EQ(box().reply_time, 0.7f);
    ASSERT_TRUE(redraw_within(std::chrono::seconds(2), [&] { return box().open_elapsed >= 1.28f - 1e-4f; }));
    expect_frame_picture("pandora_reveal_1280x720.png");
    ASSERT_TRUE(redraw_within(std::chrono::seconds(2), [&] { return box().open_elapsed >= 2.88f - 1e-4f; }));
    expect_frame_picture("pandora_flight_1280x720.png");
    ASSERT_NO_FATAL_FAILURE(wait_for_idle());
    ASSERT_TRUE(redraw_within(std::chrono::seconds(1), [&] { return box().cooldown == 0.0f; }));
    click(layout().open_button);
    peer.send(test::PeerRole::field, tp::code_reply(5972, 4));
    ASSERT_TRUE(redraw_until([&] { return box().open_failed; }));
    EXPECT_EQ(notices_tagged("EMPANDORA_OPEN_BOX_FB_NOEP"), 1u);
    ASSERT_TRUE(redraw_within(std::chrono::seconds(1),
                              [&] { return box().open_elapsed >= box().reply_time + 0.18f - 1e-4f; }));
    expect_frame_picture("pandora_failed_1280x720.png");
}

// The touch layout: the box owns the screen through the big windows' path
// (nothing reaches the game menu's button), hovering shows no tooltip and a
// tap pins one. With the codex open as well, both are drawn, the codex's entry first.
TEST_F(PandoraRoad, OnTheTouchLayoutTheBoxOwnsTheScreenAndATapPinsTheTooltip) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(purse(60000, 2000));
    ASSERT_NO_FATAL_FAILURE(open_box(true));
    const PandoraLayout l = layout(true);
    const float touch_scale = std::min(static_cast<float>(W()) / 728.0f, static_cast<float>(H()) / 500.0f);
    EXPECT_NEAR(l.scale, touch_scale, 1e-4f);
    EXPECT_EQ(l.font_size, std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::lround(9.0f * touch_scale)), 9, 18));
    redraw();
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::codex_pandora_ranking);
    EXPECT_TRUE(shows("Zavidid's Box"));
    auto* menu = stage_frame()->find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    tap(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
    EXPECT_FALSE(menu->state().open);
    EXPECT_TRUE(box().open);
    const auto tooltip_backdrops = [&] {
        return std::count_if(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return i && i->name.empty() && i->colour == 0xE80C0F14u;
        });
    };
    EXPECT_EQ(tooltip_backdrops(), 0);
    // Nothing reaches the world, even outside the window, and the world still updates once a frame.
    const std::size_t moves = sent(game::kMoveRequestType).size();
    const std::uint64_t updates = stage_frame()->world().updates();
    tap(ui::xywh(2, 2, 4, 4));
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(sent(game::kMoveRequestType).size(), moves);
    EXPECT_EQ(stage_frame()->world().updates() - updates, 5u + 2u) << "the tap's two frames and five more";
    EXPECT_TRUE(box().open);
    tap(l.result_cells[0]);
    EXPECT_EQ(box().tooltip_shown, 1u);
    EXPECT_EQ(box().tooltip_item, kSword);
    box().clock = 0.0f;
    expect_frame_picture("pandora_touch_1024x768.png");
    EXPECT_EQ(tooltip_backdrops(), 1);
    tap(l.result_cells[0]);
    EXPECT_EQ(box().tooltip_shown, 0u);

    // Both open entries are drawn in the path's order: the codex, then the box over it.
    expect_codex_drawn_before("Zavidid's Box");
}

// On the pointer layout with the codex open, the menu's Zavidid entry
// closes the codex and opens the box.
TEST_F(PandoraRoad, TheZavididEntryClosesTheCodex) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1920, 1080));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex"));
    auto* codex = state().services.find<quest::CodexWindowFeature>();
    ASSERT_NE(codex, nullptr);
    ASSERT_TRUE(codex->window().open);
    ASSERT_NO_FATAL_FAILURE(menu_entry("Zavidid"));
    EXPECT_FALSE(codex->window().open);
    EXPECT_TRUE(box().open);
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex"));
    EXPECT_FALSE(box().open);
}

}  // namespace pandora_road_test
}  // namespace vanto::client
