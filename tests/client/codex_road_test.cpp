// The codex in the running program against the loopback peer: the game
// menu's Codex entry opens the window over the sample codex table; a click on
// a slot the bag matches asks for confirmation, "Yes" sends the registration,
// and the peer's answers (the result, a slot's progress, the entry's
// completion) show as the notice, the slot's stamp and the completed entry
// with the totals risen. The menu's Ranking entry closes the window.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>

#include "client/frame_road.hpp"
#include "game/codex.hpp"
#include "hud/client.hpp"
#include "hud/hud.hpp"
#include "hud/hud_panels.hpp"
#include "net/feedback_wire.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "quest/codex_stage.hpp"
#include "support/draw_lists.hpp"

namespace vanto::client {
namespace codex_road_test {

// A progress or completion message: codex id @8, the five flags @48.
test::PeerBytes codex_feedback(std::uint32_t type, std::uint32_t codex_id, std::array<std::uint32_t, 5> flags) {
    test::PeerBytes m(88, 0);
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i) m[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, 88);
    put(4, type);
    put(8, codex_id);
    for (std::size_t k = 0; k < 5; ++k) put(48 + 4 * k, flags[k]);
    return m;
}

test::PeerBytes codex_result(std::uint32_t result) {
    test::PeerBytes m(12, 0);
    m[0] = 12;
    m[4] = static_cast<std::uint8_t>(net::feedback_msg::kCodexResult);
    m[5] = static_cast<std::uint8_t>(net::feedback_msg::kCodexResult >> 8);
    m[8] = static_cast<std::uint8_t>(result);
    return m;
}

class CodexRoad : public FrameRoad {
protected:
    void SetUp() override {
        FrameRoad::SetUp();
        std::vector<test::PeerBytes> parts = test::LoopbackPeer::every_join_list();
        const test::PeerBytes bag = join_bag_list({{2, 5}, {0x30002, 15}, {0x10001, 1}, {1, 1}});
        // The sample server's codex lists: 11 and 16 (not in the table) completed, 12 and 13 in progress.
        for (test::PeerBytes& p : parts) {
            if (p.size() < 12) continue;
            if (p[8] == 2) p = bag;
            if (p[8] == 10) p = test::LoopbackPeer::join_part(10, 2, {12, 0, 0, 0, 13, 0, 0, 0});
            if (p[8] == 11) p = test::LoopbackPeer::join_part(11, 2, {11, 0, 0, 0, 16, 0, 0, 0});
        }
        peer.script.join_parts = std::move(parts);
    }
    quest::CodexWindowFeature& feature() { return *state().services.find<quest::CodexWindowFeature>(); }
    quest::CodexWindowState& window() { return feature().window(); }
    game::CodexBook& book() { return state().services.find<game::CodexFeature>()->book(); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    void press(const ui::UiRect& r, bool touch) { touch ? tap(r) : click(r); }
    ui::UiRect slot_rect(std::size_t row, std::size_t slot, bool touch = false) {
        const ui::TwoPaneLayout l = ui::compute_two_pane_layout(W(), H(), touch);
        return quest::codex_row_rects(l, row, window().scroll).slots[slot];
    }
    std::size_t notices_tagged(std::string_view key) {
        std::size_t n = 0;
        for (const auto& e : state().player_state.notices.on_screen) n += e.tag == key;
        return n;
    }
};

TEST_F(CodexRoad, RegisteringASlotTheServerMarksAndCompletesShowsInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    // The server says two slots of entry 13 are registered.
    peer.send(test::PeerRole::field, codex_feedback(net::feedback_msg::kCodexProgress, 13, {1, 1, 0, 0, 0}));
    ASSERT_TRUE(redraw_until([&] { return book().in_progress.at(13).flags[1] == 1; }));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex"));
    ASSERT_TRUE(window().open);
    redraw();
    EXPECT_TRUE(shows("Field Provisions"));
    EXPECT_TRUE(shows("Codex Completed: 1/6"));
    EXPECT_TRUE(shows("In-Progress:  2/6"));  // the blank word falls back to the built-in text
    EXPECT_TRUE(shows("+5"));                 // the completed entry's Avoid Rate
    EXPECT_FALSE(shows("Codex +7"));          // the last row lies below the list
    // The pictures: the list with its slot states and stamps, then the type list open.
    book().notices.clear();
    window().clock = 0.0f;
    expect_frame_picture("codex_window_desktop_1024x768.png");
    const ui::UiRect selector = ui::compute_two_pane_layout(W(), H(), false).type_selector;
    click(selector);
    ASSERT_TRUE(window().selector_open);
    send(platform::event::CursorMoved{0, 0});
    window().clock = 0.0f;
    expect_frame_picture("codex_window_types_1024x768.png");
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().selector_open);
    EXPECT_TRUE(window().open);
    // The wheel over the list: a frame of three notches scrolls one row, the
    // next stops at the end of the six rows.
    const ui::TwoPaneLayout l = ui::compute_two_pane_layout(W(), H(), false);
    send(platform::event::CursorMoved{(l.list.left + 20) * scale(), (l.list.top + 20) * scale()});
    for (const float end : {l.row_height + l.row_gap, 6 * (l.row_height + l.row_gap) - l.row_gap - l.list.height}) {
        send(platform::event::MouseWheel{0.0f, -3.0f});
        redraw();
        EXPECT_FLOAT_EQ(window().scroll, end);
    }
    redraw();
    EXPECT_TRUE(shows("0 / 0"));     // the entry without slots
    EXPECT_TRUE(shows("Codex +7"));  // a kind past the named ones
    for (int i = 0; i < 4; ++i) {
        send(platform::event::MouseWheel{0.0f, 1.0f});
        redraw();
    }
    EXPECT_FLOAT_EQ(window().scroll, 0.0f);

    // Row 2 is entry 12; its first slot is the potion the bag holds at its count.
    click(slot_rect(2, 0));
    ASSERT_TRUE(window().pending.has_value());
    redraw();
    EXPECT_TRUE(shows("In your bag"));
    EXPECT_TRUE(shows("Are you sure you want to register this item?"));
    expect_frame_picture("codex_window_confirm_1024x768.png");
    const quest::CodexDialogRects d =
        quest::codex_dialog_rects(ui::compute_two_pane_layout(W(), H(), false), W(), H());
    click(d.yes);
    EXPECT_FALSE(window().pending.has_value());
    ASSERT_TRUE(redraw_until([&] { return received(net::feedback_msg::kCodexRegister, test::PeerRole::field) == 1; }));
    const auto sent = peer.received_of(test::PeerRole::field, net::feedback_msg::kCodexRegister);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], net::codex_register_request(2, 12, 0, 5));

    peer.send(test::PeerRole::field, codex_result(1));
    peer.send(test::PeerRole::field, codex_feedback(net::feedback_msg::kCodexProgress, 12, {1, 0, 0, 0, 0}));
    ASSERT_TRUE(redraw_until([&] { return !book().notices.empty(); }));
    EXPECT_EQ(notices_tagged("EMREQ_REGISTER_CODEX_FB_OK"), 1u);
    EXPECT_EQ(state().player_state.notices.on_screen.back().text, "The item was registered in the codex.");
    EXPECT_EQ(book().notices.back(), (game::CodexNotice{0, 12, book().notices.back().age}));
    redraw();
    EXPECT_TRUE(test::find_image(list(), "@pandora-fx.png") != nullptr);  // the stamp's burst

    // The cap, then the server completes the entry.
    click(slot_rect(2, 2));
    ASSERT_TRUE(window().pending.has_value());
    click(d.yes);
    ASSERT_TRUE(redraw_until([&] { return received(net::feedback_msg::kCodexRegister, test::PeerRole::field) == 2; }));
    peer.send(test::PeerRole::field, codex_result(1));
    peer.send(test::PeerRole::field, codex_feedback(net::feedback_msg::kCodexCompleted, 12, {1, 0, 1, 0, 0}));
    ASSERT_TRUE(redraw_until([&] { return book().completed.contains(12); }));
    EXPECT_FALSE(book().in_progress.contains(12));
    EXPECT_EQ(book().result_marker.codex_id, 12u);
    redraw();
    EXPECT_TRUE(shows("Codex Completed: 2/6"));
    EXPECT_TRUE(shows("+120"));  // HP Increase
}

// The confirmation over a wearable item asks for the use-preview hint every
// frame; with the text missing from the client's tables the stage tells the
// miss once, not once a frame.
TEST_F(CodexRoad, AMissingTextOfTheConfirmationIsToldOncePerStage) {
    const std::filesystem::path texts = dir.path() / "data" / "gui" / "gameintext.xml";
    const auto bytes = platform::read_file(texts);
    ASSERT_TRUE(bytes.has_value());
    std::string xml(bytes->begin(), bytes->end());
    const std::size_t at = xml.find("ITEM_USEPREVIEW_KN");
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, std::string_view("ITEM_USEPREVIEW_KN").size(), "ITEM_USEPREVIEW_XX");
    ASSERT_TRUE(platform::write_file_atomic(texts, xml).has_value());
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex"));
    ASSERT_TRUE(window().open);
    log::Capture cap(log::Level::warn);
    click(slot_rect(2, 2));  // the cap, which the own class may wear
    ASSERT_TRUE(window().pending.has_value());
    for (int i = 0; i < 60; ++i) redraw();
    EXPECT_TRUE(window().pending.has_value());
    std::size_t told = 0;
    for (const std::string& line : cap.lines()) told += line.find("[GAME TEXT ERROR] ITEM_USEPREVIEW_KN") != std::string::npos;
    EXPECT_EQ(told, 1u);
}

// At 1920 x 1080 the game menu's panel lies beside the window, so its
// Ranking entry is in reach while the codex is open.
// A drag of half a row: the first row, half out above the list, is cut at the
// list's top edge (its frame starts there, and its name, above the edge, is
// not drawn) while the second row shows whole; nothing of the rows reaches
// past the list. The join's completed entry 16, which the codex table lacks,
// counts in no total and not in "Codex Completed: ".
TEST_F(CodexRoad, ARowScrolledHalfOutIsCutAtTheListsEdge) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex"));
    ASSERT_TRUE(window().open);
    redraw();
    EXPECT_TRUE(shows("Codex Completed: 1/6"));
    const ui::TwoPaneLayout l = ui::compute_two_pane_layout(W(), H(), false);
    const float half = std::round(l.row_height / 2);
    const float x = l.list.left + 6, y = l.list.top + l.row_height;
    send(platform::event::CursorMoved{x * scale(), y * scale()});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
    redraw();
    send(platform::event::CursorMoved{x * scale(), (y - half) * scale()});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
    redraw();
    ASSERT_FLOAT_EQ(window().scroll, half);
    EXPECT_FALSE(window().pending.has_value());
    EXPECT_FALSE(shows("Wolf Hunter"));
    EXPECT_TRUE(shows("Veteran's Record"));
    const ui::UiRect first = quest::codex_row_rects(l, 0, window().scroll).row;
    ASSERT_LT(first.top, l.list.top);
    bool cut = false;
    for (const ui::UiDrawCmd& c : list()) {
        const auto* q = std::get_if<ui::ImageCmd>(&c);
        if (!q || q->colour != 0xF0161A1Du || q->corners[0].x != first.left) continue;
        if (q->corners[2].y != first.bottom) continue;
        cut = q->corners[0].y == l.list.top;
    }
    EXPECT_TRUE(cut) << "the first row's fill starts at the list's top";
}

TEST_F(CodexRoad, ARegisteredSlotSaysDoneEscapeClosesAndTheRankingEntryCloses) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1920, 1080));
    peer.send(test::PeerRole::field, codex_feedback(net::feedback_msg::kCodexProgress, 13, {1, 1, 0, 0, 0}));
    ASSERT_TRUE(redraw_until([&] { return book().in_progress.at(13).flags[1] == 1; }));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex"));
    ASSERT_TRUE(window().open);
    // Row 3 is entry 13: its sword slot is registered.
    click(slot_rect(3, 0));
    EXPECT_FALSE(window().pending.has_value());
    EXPECT_EQ(notices_tagged("EMREQ_REGISTER_CODEX_FB_DONE"), 1u);
    EXPECT_EQ(received(net::feedback_msg::kCodexRegister, test::PeerRole::field), 0u);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().open);
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex"));
    ASSERT_TRUE(window().open);
    ASSERT_NO_FATAL_FAILURE(menu_entry("Ranking"));
    EXPECT_FALSE(window().open);
}

// At 1024 x 768 the unfolded game menu lies partly under the codex. The codex
// is drawn over the menu's panel and its step runs before the window input
// pass, so what the player sees is what takes the click: a click on an entry
// the window covers (Ranking) is the codex's and reaches neither the entry nor
// the panel, while the panel's uncovered header (its close cell) still works.
TEST_F(CodexRoad, OverTheGameMenusPanelTheCodexIsDrawnOnTopAndTakesTheClickFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex"));
    ASSERT_TRUE(window().open);
    auto* menu = stage_frame()->find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    const ui::UiRect codex = ui::compute_two_pane_layout(W(), H(), false).window;
    const ui::UiRect button = hud::menu_button_rect(stage_frame()->hud_view(), W(), H());
    ASSERT_FALSE(ui::rect_takes_point(codex, button.left + button.width / 2, button.top + button.height / 2));
    click(button);
    ASSERT_TRUE(menu->state().open);
    redraw();
    const auto at = [&](std::string_view text) {
        const auto it = std::find_if(list().begin(), list().end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->text.view() == text;
        });
        return static_cast<std::size_t>(it - list().begin());
    };
    ASSERT_LT(at("Ranking"), list().size()) << "the panel is drawn";
    ASSERT_LT(at("Codex Completed: 1/6"), list().size());
    EXPECT_GT(at("Codex Completed: 1/6"), at("Ranking")) << "the codex covers the panel";

    std::size_t ranking = hud::kMenuEntryCount;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].label == "Ranking") ranking = i;
    ASSERT_LT(ranking, hud::kMenuEntryCount);
    const ui::UiRect entry = hud::menu_cell_rect(W(), H(), ranking, menu->state().scroll);
    ASSERT_TRUE(ui::rect_takes_point(codex, entry.left + entry.width / 2, entry.top + entry.height / 2));
    click(entry);
    EXPECT_TRUE(window().open) << "the Ranking entry would have closed the codex";
    EXPECT_TRUE(menu->state().open) << "the panel saw no click outside it either";

    const ui::UiRect close = hud::menu_cell_rect(W(), H(), hud::kMenuCloseCell, menu->state().scroll);
    ASSERT_FALSE(ui::rect_takes_point(codex, close.left + close.width / 2, close.top + close.height / 2));
    click(close);
    EXPECT_FALSE(menu->state().open);
    EXPECT_TRUE(window().open);
}

// The type list by clicks: the Attack option shows only the Attack entry, a
// kind no entry has says so; a slot whose item the bag holds at another
// count opens the dialog saying it is not in the bag.
TEST_F(CodexRoad, TypeOptionsFilterTheListAndAnItemAtAnotherCountIsNotInTheBag) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex"));
    ASSERT_TRUE(window().open);
    const ui::TwoPaneLayout l = ui::compute_two_pane_layout(W(), H(), false);
    // The middle of a type option, found through the window's own hit test.
    const auto option = [&](std::uint64_t index) {
        const auto view = quest::codex_view_of(state());
        const ui::UiRect list = quest::codex_type_list_rect(l);
        const float x = list.left + list.width / 2;
        float first = -1, last = -1;
        for (float y = list.top; y <= list.bottom; y += 1.0f) {
            const quest::CodexHit hit = quest::build_codex_list(window(), *view, W(), H(), x, y);
            if (hit.kind != 2 || hit.index != index) continue;
            if (first < 0) first = y;
            last = y;
        }
        return ui::UiPoint{x, (first + last) / 2};
    };
    const auto choose = [&](std::uint64_t index) {
        click(l.type_selector);
        ASSERT_TRUE(window().selector_open);
        const ui::UiPoint p = option(index);
        ASSERT_GT(p.y, 0.0f) << index;
        click_at(p.x, p.y);
        ASSERT_FALSE(window().selector_open);
        ASSERT_EQ(window().type_filter, index);
        redraw();
    };
    ASSERT_NO_FATAL_FAILURE(choose(4));  // kind 3, "Attack"
    EXPECT_TRUE(shows("Blade Collector"));
    EXPECT_TRUE(shows("Attack +15"));
    EXPECT_FALSE(shows("Field Provisions"));
    EXPECT_FALSE(shows("No codex of this type."));
    ASSERT_NO_FATAL_FAILURE(choose(2));  // kind 1: no entry
    EXPECT_TRUE(shows("No codex of this type."));
    EXPECT_FALSE(shows("Blade Collector"));
    ASSERT_NO_FATAL_FAILURE(choose(0));
    EXPECT_TRUE(shows("Field Provisions"));

    // Row 2 is Field Provisions; its second slot asks for three tonics, the bag holds fifteen.
    click(slot_rect(2, 1));
    ASSERT_TRUE(window().pending.has_value());
    EXPECT_EQ(window().pending->slot, 1u);
    redraw();
    EXPECT_TRUE(shows("Not in your bag"));
    EXPECT_FALSE(shows("In your bag"));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().pending.has_value());
    EXPECT_TRUE(window().open);
}

TEST_F(CodexRoad, TheTouchLayoutShowsTabsAndTheEffectsPage) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 960, 600));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Codex", true));
    ASSERT_TRUE(window().open);
    redraw();
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::codex_pandora_ranking);
    const ui::TwoPaneLayout l = ui::compute_two_pane_layout(W(), H(), true);
    ASSERT_TRUE(l.narrow);
    tap(l.tabs[1]);
    EXPECT_EQ(window().tab, 1);
    window().clock = 0.0f;
    expect_frame_picture("codex_window_touch_effects_960x600.png");
    EXPECT_TRUE(shows("Total Effects"));
}

}  // namespace codex_road_test
}  // namespace vanto::client
