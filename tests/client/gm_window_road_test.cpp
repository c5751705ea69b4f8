// The GM tool window through the frame's own input: the GM button under the
// HUD's buttons, the modal window with its tabs, scrolling and views, the
// item summon, and what the rest of the frame sees meanwhile. A recording
// feature attached after the GM feature holds the in-frame step that follows
// the window's, so it sees the input the window leaves to the later steps.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/frame_road.hpp"
#include "client/stage_features.hpp"
#include "client/stage_settings.hpp"
#include "data/sfile.hpp"
#include "game/draw_list.hpp"
#include "gamesettings/settings_layout.hpp"
#include "gamesettings/settings_windows.hpp"
#include "gm/gm_feature.hpp"
#include "gm/gm_summon.hpp"
#include "gm/gm_views.hpp"
#include "gm/gm_window.hpp"
#include "hud/client.hpp"
#include "hud/hud.hpp"
#include "hud/hud_panels.hpp"
#include "lobby/disconnect.hpp"
#include "net/wire.hpp"
#include "platform/files.hpp"
#include "rules/items.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_friends.hpp"
#include "social/friends.hpp"
#include "social/social.hpp"
#include "support/freed_memory.hpp"
#include "support/friend_messages.hpp"
#include "ui/edit_state.hpp"
#include "ui/input_gate.hpp"

namespace vanto::client {
namespace {

using test::PeerBytes;
using test::PeerRole;

// What the in-frame step after the GM window's received, frame by frame.
struct Seen {
    std::uint8_t left = ui::kButtonUp;
    std::int32_t wheel = 0;
    bool any_key = false;
    std::array<std::int32_t, 2> cursor{};
};
class Recorder final : public game::StageFeature, public hud::FrameStep {
public:
    // `left`: where the password field is written as the features after the
    // GM window's find it when the stage is left (their hooks run after its
    // own); the recorder goes with the stage, the fixture keeps the record.
    explicit Recorder(std::optional<std::string>& left) : left_(left) {}
    std::vector<Seen> seen;
    std::string_view name() const override { return "gm recorder"; }
    void attach(game::StageHost& host) override {
        host.frame_step(hud::InFrameSlot::pandora, this);
        host.services().offer(this, name());
    }
    void link(game::StageHost& host) override { gm_ = host.services().find<gm::GmFeature>(); }
    void leaving(game::GameState&) override {
        if (gm_) left_ = std::string(gm_->summon_state().fields.stored[gm::kGmPasswordField]);
    }
    void run(hud::FramePass& pass) override {
        const ui::FrameInput& in = pass.main;
        seen.push_back(Seen{in.left, in.wheel,
                            std::ranges::any_of(in.keys, [](std::uint8_t k) { return k != 0 && k != ui::kKeyUp; }),
                            in.cursor});
    }

private:
    std::optional<std::string>& left_;
    const gm::GmFeature* gm_ = nullptr;
};

constexpr std::uint32_t kRedPotion = 3u << 16 | 25;  // piles to 100
constexpr std::uint32_t kSword = 4u << 16 | 25;      // a single item

class GmWindowRoad : public FrameRoad {
protected:
    std::optional<std::string> password_when_left;
    void enter_gm(std::uint32_t level, bool touch = false, std::uint32_t w = 1280, std::uint32_t h = 720) {
        peer.script.join_user_level = level;
        start(touch, w, h);
        controller().set_enter_game_stage([this](std::unique_ptr<net::JoinRecord>& e) {
            // Zavidid's Box stands aside for the recorder, which takes its step.
            FeatureList list = stage_feature_list_without("pandora");
            list.push_back([this](StageFrame&) { return std::make_unique<Recorder>(password_when_left); });
            return build_stage_screen(*client, e, {}, list);
        });
        ASSERT_NO_FATAL_FAILURE(join());
        ASSERT_TRUE(redraw_until([&] { return client->in_game() && stage_frame() && !controller().loading(); }));
        ASSERT_TRUE(stage_frame()->error().empty()) << stage_frame()->error();
        redraw();
    }
    gm::GmFeature& gm() { return *stage_frame()->find<gm::GmFeature>(); }
    Recorder& recorder() { return *stage_frame()->find<Recorder>(); }
    const gm::GmWindowState& win() { return gm().window_state(); }
    float W() { return static_cast<float>(interface_size()[0]); }
    float H() { return static_cast<float>(interface_size()[1]); }
    gm::GmWindowLayout layout() { return gm::gm_window_layout(W(), H(), state().settings.touch_layout); }
    std::optional<ui::UiRect> gm_button() {
        const auto& p = stage_frame()->hud_providers().gm_button_rect;
        return p ? p() : std::nullopt;
    }
    void open() {
        const auto b = gm_button();
        ASSERT_TRUE(b.has_value());
        click(*b);
        ASSERT_TRUE(win().window_open);
    }
    void wheel(float notches) {
        send(platform::event::MouseWheel{0.0f, notches});
        redraw();
    }
    std::string chat_text() { return ui::to_utf8(stage->tree.editing.characters); }
    ui::UiRect button_box(std::size_t i) {
        const gm::GmWindowLayout l = layout();
        return gm::gm_button_box(gm::GmGrid{l.content, l.row_height, l.columns}, i, win().view_scroll);
    }
    ui::UiRect row_box(std::size_t i) {
        const gm::GmWindowLayout l = layout();
        const float y = l.content.top + 44.0f * static_cast<float>(i) - win().view_scroll;
        return ui::ltrb(l.content.left, y, l.content.right, y + 40.0f);
    }
    // Scrolls the view (wheel over the content) until the box is wholly in the content.
    void scroll_to(const std::function<ui::UiRect()>& box) {
        const gm::GmWindowLayout l = layout();
        move_to(l.content.left + 5, l.content.top + 5);
        for (int i = 0; i < 80 && box().bottom > l.content.bottom; ++i) wheel(-1.0f);
        for (int i = 0; i < 80 && box().top < l.content.top; ++i) wheel(1.0f);
    }
    std::size_t sent(std::uint32_t type, PeerRole role = PeerRole::game) {
        for (int i = 0; i < 3; ++i) redraw();
        return peer.received_of(role, type).size();
    }
    gm::GmSummonLayout summon_layout() { return gm::gm_summon_layout(layout().content); }
    // The item tab with `query` typed into its search field.
    void item_tab_with(const std::string& query) {
        if (!win().item_tab) click(layout().item_tab);
        ASSERT_TRUE(win().item_tab);
        click(summon_layout().search);
        type(query);
        ASSERT_EQ(gm().summon_state().query(), query);
    }
    // The list row of an item id (the list not scrolled).
    ui::UiRect result_row(std::uint32_t id) {
        const auto& r = gm().summon_state().results;
        const auto at = std::ranges::find(r, id);
        EXPECT_NE(at, r.end());
        const float y = summon_layout().list.top + 40.0f * static_cast<float>(at - r.begin());
        return ui::ltrb(summon_layout().list.left, y, summon_layout().list.right, y + 38);
    }
};

std::array<float, 4> edges(const ui::UiRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool neutral(const Seen& s) { return s.left == ui::kButtonUp && s.wheel == 0 && !s.any_key; }

// Level 19 has no button; a GM's button stands under the menu button, its
// press and release are the window's whatever they end on, and it opens the
// window only when both lie on it.
TEST_F(GmWindowRoad, TheButtonOpensTheWindowOnlyOnAClickWithinIt) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    const auto b = gm_button();
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->width, 44.0f);
    EXPECT_EQ(b->height, 34.0f);
    // The party finder's button stands under it.
    const auto finder = hud::party_finder_button_rect(stage_frame()->hud_view(), interface_size()[0], interface_size()[1]);
    ASSERT_TRUE(finder.has_value());
    EXPECT_EQ(finder->top, b->bottom + 8.0f);
    EXPECT_TRUE(shows("GM"));
    // Pressed on it, released beside it: nothing opens, and neither frame's
    // input reaches the later steps.
    move_to(b->left + 5, b->top + 5);
    recorder().seen.clear();
    button(platform::ElementState::pressed);
    ASSERT_EQ(recorder().seen.size(), 1u);
    EXPECT_TRUE(neutral(recorder().seen.back()));
    move_to(b->right + 30, b->bottom + 30);
    recorder().seen.clear();
    button(platform::ElementState::released);
    ASSERT_EQ(recorder().seen.size(), 1u);
    EXPECT_TRUE(neutral(recorder().seen.back()));
    // The cursor stays where it is.
    EXPECT_EQ(recorder().seen.back().cursor[0], static_cast<std::int32_t>(b->right + 30));
    EXPECT_FALSE(win().window_open);
    // The same press and release away from the button reach the later steps.
    recorder().seen.clear();
    button(platform::ElementState::pressed);
    ASSERT_EQ(recorder().seen.size(), 1u);
    EXPECT_TRUE(ui::button_pressed(recorder().seen.back().left));
    button(platform::ElementState::released);
    // A click within it opens the window at the top of its view.
    click(*b);
    EXPECT_TRUE(win().window_open);
    EXPECT_EQ(win().view_scroll, 0.0f);
    EXPECT_FALSE(gm_button().has_value());
}

TEST_F(GmWindowRoad, BelowLevelTwentyThereIsNoButton) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(19));
    EXPECT_FALSE(gm_button().has_value());
    EXPECT_FALSE(shows("GM"));
}

// The label under the button follows the visibility the GM commands set.
TEST_F(GmWindowRoad, TheButtonNamesTheVisibility) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(20));
    struct Case {
        std::uint32_t word;
        const char* label;
    };
    for (const Case& c : {Case{0x1000, "HIDDEN"}, Case{0x3000, "HIDDEN"}, Case{0x2000, "INVISIBLE"}, Case{0, nullptr}}) {
        state().visibility_word = c.word;
        redraw();
        EXPECT_EQ(shows("HIDDEN"), c.label && std::string_view(c.label) == "HIDDEN") << c.word;
        EXPECT_EQ(shows("INVISIBLE"), c.label && std::string_view(c.label) == "INVISIBLE") << c.word;
    }
    // None while the chat line is typed into.
    key(SDL_SCANCODE_RETURN);
    redraw();
    ASSERT_TRUE(state().chat.editing);
    EXPECT_FALSE(gm_button().has_value());
}

// 1280 x 720 on the pointer layout: the panel's place, two columns, and the tabs by level.
TEST_F(GmWindowRoad, TheWindowsGeometryAndTabs) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    const gm::GmWindowLayout l = layout();
    EXPECT_EQ(edges(l.panel), (std::array<float, 4>{330, 130, 950, 590}));
    EXPECT_EQ(edges(l.content), (std::array<float, 4>{340, 176, 940, 580}));
    EXPECT_EQ(edges(l.close_area), (std::array<float, 4>{900, 132, 948, 170}));
    EXPECT_EQ(l.columns, 2);
    EXPECT_TRUE(shows("GM TOOLS  (level 30)"));
    EXPECT_TRUE(shows("Item summon"));
    EXPECT_TRUE(shows("All commands"));
    click(l.second_tab);
    EXPECT_TRUE(win().all_commands);
    EXPECT_TRUE(shows("Buttons"));
    EXPECT_TRUE(shows("/m2c name  |  /m2c_ci charId"));
    click(l.second_tab);
    click(l.item_tab);
    EXPECT_TRUE(win().item_tab);
    EXPECT_TRUE(shows("Buttons"));
    EXPECT_TRUE(shows("Type to search the item list."));
    // The close area closes it.
    click(l.close_area);
    EXPECT_FALSE(win().window_open);
}

TEST_F(GmWindowRoad, BelowLevelThirtyThereIsNoItemTab) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(25));
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(shows("GM TOOLS  (level 25)"));
    EXPECT_FALSE(shows("Item summon"));
    click(layout().item_tab);
    EXPECT_FALSE(win().item_tab);
}

// A touch screen 1000 wide: the panel is 820 wide and the buttons stand in three columns.
TEST_F(GmWindowRoad, ATouchScreenGetsThreeColumns) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30, true, 1000, 700));
    const auto b = gm_button();
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->width, 52.0f);
    EXPECT_EQ(b->height, 40.0f);
    tap(*b);
    ASSERT_TRUE(win().window_open);
    EXPECT_EQ(layout().panel.width, 820.0f);
    EXPECT_EQ(layout().columns, 3);
    EXPECT_EQ(gm::gm_window_layout(716, 700, true).columns, 3);
    EXPECT_EQ(gm::gm_window_layout(715, 700, true).columns, 2);
}

// The views scroll by the wheel (48 pixels a notch) and by a drag, within
// their heights; a drag never clicks.
TEST_F(GmWindowRoad, TheViewsScrollAndADragClicksNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    const gm::GmWindowLayout l = layout();
    move_to(l.content.left + 20, l.content.top + 20);
    wheel(-1.0f);
    EXPECT_EQ(win().view_scroll, 48.0f);
    for (int i = 0; i < 20; ++i) wheel(-1.0f);
    EXPECT_EQ(win().view_scroll, 24.0f * 40.0f - 404.0f);  // 556
    click(l.second_tab);
    ASSERT_TRUE(win().all_commands);
    EXPECT_EQ(win().view_scroll, 0.0f);
    move_to(l.content.left + 20, l.content.top + 20);
    for (int i = 0; i < 40; ++i) wheel(-1.0f);
    EXPECT_EQ(win().view_scroll, 2024.0f - 404.0f);  // 1620
    EXPECT_TRUE(shows("/gm"));
    // A drag back up by 100 pixels scrolls by 100.
    drag_at(l.content.left + 50, l.content.top + 100, 0, 100, 5);
    EXPECT_EQ(win().view_scroll, 1520.0f);
    // A press on a tab or the close area that moves more than 8 pixels clicks nothing.
    drag_at(l.second_tab.left + 10, l.second_tab.top + 5, 0, 20, 4);
    EXPECT_TRUE(win().all_commands);
    drag_at(l.close_area.left + 10, l.close_area.top + 5, 0, 20, 4);
    EXPECT_TRUE(win().window_open);
}

// Escape first ends the typing in an item field, then closes the window.
TEST_F(GmWindowRoad, EscapeEndsTheTypingThenClosesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(item_tab_with("red"));
    ASSERT_TRUE(stage->tree.editing.active);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_TRUE(win().window_open);
    EXPECT_FALSE(gm().summon_state().focused());
    EXPECT_FALSE(stage->tree.editing.active);
    EXPECT_EQ(gm().summon_state().query(), "red");
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(win().window_open);
}

// The level only chooses what the window offers: a level that drops closes
// the window, or turns the item tab off.
TEST_F(GmWindowRoad, ADroppingLevelClosesTheWindowOrItsItemTab) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    click(layout().item_tab);
    ASSERT_TRUE(win().item_tab);
    ASSERT_NE(state().own_info, nullptr);
    state().own_info->user_level = 29;
    redraw();
    EXPECT_FALSE(win().item_tab);
    EXPECT_TRUE(win().window_open);
    state().own_info->user_level = 19;
    redraw();
    EXPECT_FALSE(win().window_open);
}

// While the window is open the frame ends on its path: the draw list holds
// the name plates, the basic information and the window; no other window
// takes a click.
TEST_F(GmWindowRoad, TheOpenWindowOwnsTheFrame) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    redraw();
    const hud::FrameResult& r = stage_frame()->last_result();
    EXPECT_EQ(r.end, hud::FrameEnd::exclusive);
    EXPECT_EQ(r.path, hud::ExclusivePath::gm_window);
    hud::FramePass pass;
    pass.width = interface_size()[0];
    pass.height = interface_size()[1];
    ui::UiDrawList companions;
    stage_frame()->frame().draw_piece(hud::DrawSlot::name_plates, pass, companions);
    stage_frame()->frame().draw_piece(hud::DrawSlot::basic_info, pass, companions);
    // The window begins with its dimming quad over the whole screen.
    const auto dim = std::ranges::find_if(list(), [](const ui::UiDrawCmd& c) {
        const auto* q = std::get_if<ui::ImageCmd>(&c);
        return q && q->colour == 0x80000000u;
    });
    ASSERT_NE(dim, list().end());
    EXPECT_EQ(static_cast<std::size_t>(dim - list().begin()), companions.size());
    EXPECT_FALSE(shows("All commands") == false);
    // The menu button lies under the window's dimming: a click there opens no menu.
    const auto size = interface_size();
    click(hud::menu_button_rect(stage_frame()->hud_view(), size[0], size[1]));
    auto* menu = stage_frame()->find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->state().open);
    EXPECT_TRUE(win().window_open);
}

// The buttons: a direct one runs at once, a chat-line one leaves its
// beginning in the chat line and closes the window.
TEST_F(GmWindowRoad, TheButtonsRunOrLeaveTheirCommand) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    const std::size_t crows = sent(4306);
    click(button_box(16));  // "Crow list"
    const auto got = peer_got(4306, crows + 1, PeerRole::game);
    ASSERT_EQ(got.size(), crows + 1);
    EXPECT_EQ(got.back().size(), 9u);
    EXPECT_EQ(got.back()[8], 0);
    EXPECT_TRUE(win().window_open);
    click(button_box(3));  // "Move to gate"
    EXPECT_FALSE(win().window_open);
    EXPECT_TRUE(state().chat.editing);
    EXPECT_EQ(chat_text(), "/m2g ");
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_NO_FATAL_FAILURE(open());
    click(button_box(0));  // "Notice to all"
    EXPECT_FALSE(win().window_open);
    EXPECT_EQ(chat_text(), "&");
}

// The rows of the All commands view leave the first word of their form.
TEST_F(GmWindowRoad, TheRowsLeaveTheirFirstWord) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    struct Case {
        std::size_t row;
        const char* text;
    };
    for (const Case& c : {Case{4, "/m2c "}, Case{45, "/gm "}, Case{0, "&"}}) {
        SCOPED_TRACE(c.text);
        if (state().chat.editing) {
            key(SDL_SCANCODE_ESCAPE);
            redraw();
        }
        ASSERT_NO_FATAL_FAILURE(open());
        if (!win().all_commands) click(layout().second_tab);
        ASSERT_TRUE(win().all_commands);
        scroll_to([&] { return row_box(c.row); });
        click(row_box(c.row));
        EXPECT_FALSE(win().window_open);
        EXPECT_EQ(chat_text(), c.text);
    }
}

// A button cut by the content's edge by 2 pixels is neither drawn nor
// clicked; by 1 pixel it is both. A long label ends in "…".
TEST_F(GmWindowRoad, OnlyButtonsWithinTheContentCount) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    const gm::GmWindowLayout l = layout();
    // Drag the view so that row 1 (entries 2, 3) starts 1 or 2 pixels above the content.
    for (float cut : {2.0f, 1.0f}) {
        SCOPED_TRACE(cut);
        const float want = 40.0f + cut;  // row 1's top is content top + 40 - scroll
        const float by = win().view_scroll - want;
        drag_at(l.content.left + 300, l.content.top + 200, 0, by > 0 ? by + 9 : by - 9, 3);
        drag_at(l.content.left + 300, l.content.top + 200, 0, by > 0 ? -9 : 9, 3);
        ASSERT_EQ(win().view_scroll, want);
        const ui::UiRect box = button_box(3);
        const bool shown = cut <= 1.0f;
        EXPECT_EQ(shows("Move to gate"), shown);
        click_at(box.left + 10, box.top + 10);
        EXPECT_EQ(win().window_open, !shown);
        if (!shown) continue;
        key(SDL_SCANCODE_ESCAPE);
        redraw();
    }
    EXPECT_TRUE(gm::gm_box_shown(l.content, l.content.top - 1, 34));
    EXPECT_FALSE(gm::gm_box_shown(l.content, l.content.top - 2, 34));
}

TEST_F(GmWindowRoad, ALongTextEndsInAnEllipsis) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    const auto ends_cut = [&](std::string_view start) {
        return std::ranges::any_of(list(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->text.view().starts_with(start) && t->text.view().ends_with("\xE2\x80\xA6");
        });
    };
    // The long meaning of "/visible" in the All commands view.
    click(layout().second_tab);
    scroll_to([&] { return row_box(10); });
    EXPECT_TRUE(ends_cut("none: hidden from everyone"));
    // A button of the narrowest window (two columns of a 300-pixel content).
    ui::UiDrawList narrow;
    const gm::GmGrid grid{ui::ltrb(0, 0, 300, 400), 34, 2};
    gm::draw_gm_buttons_view(narrow, *client->fonts, grid, 40.0f * 20, false, std::nullopt);
    EXPECT_TRUE(std::ranges::any_of(narrow, [](const ui::UiDrawCmd& c) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        return t && t->text.view().starts_with("Weather") && t->text.view().ends_with("\xE2\x80\xA6");
    }));
}

// A server-wide switch asks first: the first click only relabels the
// button, a second one within 3 s sends, a later one asks again.
TEST_F(GmWindowRoad, AServerWideSwitchAsksFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    scroll_to([&] { return button_box(33); });
    const std::size_t before = sent(3827);
    click(button_box(33));  // "PK mode on"
    EXPECT_TRUE(shows("Confirm: PK mode on"));
    EXPECT_EQ(sent(3827), before);
    click(button_box(33));
    const auto got = peer_got(3827, before + 1, PeerRole::game);
    ASSERT_EQ(got.size(), before + 1);
    EXPECT_EQ(got.back().size(), 12u);
    EXPECT_EQ(got.back()[8], 1);
    EXPECT_FALSE(shows("Confirm: PK mode on"));
    click(button_box(33));
    EXPECT_TRUE(shows("Confirm: PK mode on"));
    redraw_for(std::chrono::milliseconds(3100));
    EXPECT_FALSE(shows("Confirm: PK mode on"));
    click(button_box(33));
    EXPECT_TRUE(shows("Confirm: PK mode on"));
    EXPECT_EQ(sent(3827), before + 1);
}

// The summon's rules through the tab's own fields and button.
TEST_F(GmWindowRoad, TheSummonSendsByTheItemsPile) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(item_tab_with("25"));
    const gm::GmSummonLayout l = summon_layout();
    // Nothing picked, then no password.
    click(l.summon);
    EXPECT_EQ(state().gm_tool.status_text, "Pick an item first.");
    EXPECT_FALSE(state().gm_tool.summon_succeeded);
    click(result_row(kSword));
    EXPECT_EQ(gm().summon_state().selected, kSword);
    EXPECT_EQ(gm().summon_state().quantity(), "1");
    click(l.summon);
    EXPECT_EQ(state().gm_tool.status_text, "Enter the item password.");
    EXPECT_EQ(sent(4739, PeerRole::field), 0u);
    // Letters typed into the quantity show while typing and are never kept.
    click(l.quantity);
    key(SDL_SCANCODE_BACKSPACE);
    type("5x0");
    EXPECT_EQ(gm().summon_state().quantity(), "50");
    EXPECT_TRUE(shows("5x0"));
    click(l.password);
    type("pw");
    EXPECT_TRUE(shows("\xE2\x80\xA2\xE2\x80\xA2"));
    EXPECT_FALSE(shows("pw"));
    // Enter in the password field summons: a single item goes 20 times, one at a time.
    key(SDL_SCANCODE_RETURN);
    redraw();
    const auto singles = peer_got(4739, 20, PeerRole::field);
    ASSERT_EQ(singles.size(), 20u);
    for (const PeerBytes& m : singles) EXPECT_EQ(m[12] | m[13] << 8, 1);
    EXPECT_EQ(gm().summon_state().quantity(), "20");
    EXPECT_EQ(state().gm_tool.status_text, "Summoning 20 x Sword\xE2\x80\xA6");
    // The password is gone once used, from the field and the entry's storage.
    EXPECT_TRUE(gm().summon_state().fields.stored[gm::kGmPasswordField].empty());
    const auto& chars = stage->tree.editing.characters;
    EXPECT_TRUE(std::find(chars.data(), chars.data() + chars.capacity(), U'p') == chars.data() + chars.capacity());
    // A piling item with 250: one request of 100.
    click(result_row(kRedPotion));
    click(l.quantity);
    for (int i = 0; i < 6; ++i) key(SDL_SCANCODE_BACKSPACE);
    type("250");
    click(l.password);
    type("pw");
    click(l.summon);
    const auto pile = peer_got(4739, 21, PeerRole::field);
    ASSERT_EQ(pile.size(), 21u);
    EXPECT_EQ(pile.back()[12] | pile.back()[13] << 8, 100);
    EXPECT_EQ(gm().summon_state().quantity(), "100");
    EXPECT_EQ(state().gm_tool.status_text, "Summoning Red Potion x100\xE2\x80\xA6");
    // Enter in the search field only commits it.
    click(l.search);
    type(" ");
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_FALSE(gm().summon_state().focused());
    EXPECT_EQ(sent(4739, PeerRole::field), 21u);
}

// Closing the window wipes the password too.
TEST_F(GmWindowRoad, ClosingForgetsThePassword) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(item_tab_with("potion"));
    click(summon_layout().password);
    type("secretpw");
    EXPECT_EQ(gm().summon_state().fields.stored[gm::kGmPasswordField], "secretpw");
    click(layout().close_area);
    EXPECT_FALSE(win().window_open);
    EXPECT_TRUE(gm().summon_state().fields.stored[gm::kGmPasswordField].empty());
    const auto& chars = stage->tree.editing.characters;
    EXPECT_TRUE(std::find(chars.data(), chars.data() + chars.capacity(), U's') == chars.data() + chars.capacity());
    // The query stays.
    EXPECT_EQ(gm().summon_state().query(), "potion");
}

// The password typed key by key past its limit of 40, then the field left:
// no block the program gave back held any of it. The entry's storage and the
// live text are reserved at the limit and never move, and what is typed past
// it is dropped (170 characters: more than the live text's 160 bytes).
TEST_F(GmWindowRoad, TypingThePasswordPastItsLimitLeavesNoCopyBehind) {
    if (!test::FreedMemoryScan::available()) GTEST_SKIP() << "needs the address sanitizer's allocator hooks";
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(item_tab_with("potion"));
    click(summon_layout().password);
    // "zq" over and over. Two typed characters side by side as the password
    // holds them, in UTF-32 (the entry) and UTF-8 (the field and its live
    // text): single letters are too common in freed memory to tell.
    static const std::string zq32 = test::utf32_bytes(U"zq"), qz32 = test::utf32_bytes(U"qz"), zqzq = "zqzq";
    std::string first40;
    for (int i = 0; i < 20; ++i) first40 += "zq";
    {
        const std::vector<std::string> patterns{zq32, qz32, zqzq};
        test::FreedMemoryScan scan(patterns);
        for (int i = 0; i < 170; ++i) {
            const bool z = i % 2 == 0;
            const int code = z ? SDL_SCANCODE_Z : SDL_SCANCODE_Q;
            send(platform::event::KeyboardInput{code, platform::ElementState::pressed, false});
            send(platform::event::TextInput{z ? "z" : "q"});
            send(platform::event::KeyboardInput{code, platform::ElementState::released, false});
            redraw();
        }
        click(summon_layout().search);
        EXPECT_EQ(scan.hits(), 0);
    }
    // The field kept the first 40; the entry holds the query again.
    EXPECT_EQ(gm().summon_state().fields.stored[gm::kGmPasswordField], first40);
    EXPECT_EQ(chat_text(), "potion");
}

// Leaving the stage with the window open and the password typed: the peer
// drops the field connection, and the lobby's box and wait page lead out of
// the game. The field is empty when the stage is left and the typed
// characters are gone from the text entry's storage.
TEST_F(GmWindowRoad, LeavingTheStageForgetsThePassword) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(item_tab_with("potion"));
    click(summon_layout().password);
    type("zqxjzqxj");
    ASSERT_EQ(gm().summon_state().fields.stored[gm::kGmPasswordField], "zqxjzqxj");
    const std::u32string typed = U"zqxjzqxj";
    const auto held = [&] {
        const auto& chars = stage->tree.editing.characters;
        const std::u32string_view storage(chars.data(), chars.capacity());
        return storage.find(typed) != std::u32string_view::npos;
    };
    ASSERT_TRUE(held());
    peer.close(PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return controller().disconnect_state() == lobby::kDisconnectMessageBox; }));
    // Still in the game behind the box: the window and its field as they were.
    EXPECT_TRUE(win().window_open);
    EXPECT_EQ(gm().summon_state().fields.stored[gm::kGmPasswordField], "zqxjzqxj");
    click(stage->tree.node(stage->message.ok).placed_rect);
    ASSERT_EQ(controller().disconnect_state(), lobby::kDisconnectWaitPage);
    const auto root = lobby::find_outer_page(*stage, lobby::kWaitPage);
    ASSERT_TRUE(root);
    const auto leave = ui::find_child_by_id(stage->tree, *root, 5);
    ASSERT_TRUE(leave);
    click(stage->tree.node(*leave).placed_rect);
    ASSERT_TRUE(redraw_until([&] { return client->game_stage == nullptr; }));
    ASSERT_TRUE(password_when_left.has_value()) << "the stage was not left";
    EXPECT_TRUE(password_when_left->empty());
    EXPECT_FALSE(held());
}

// The 1,000 items of main id 40 a longer item table holds: the list shows
// the first 400 and says so under itself.
TEST_F(GmWindowRoad, AThousandMatchesShowFourHundredAndANote) {
    const auto root = dir.path() / "data" / "glogic";
    const data::DataKeys keys = sample::sample_data_keys();
    auto bytes = platform::read_file(root / rules::kItemFileName);
    ASSERT_TRUE(bytes.has_value());
    auto items = rules::read_item_records(std::move(*bytes), keys);
    ASSERT_TRUE(items.has_value()) << items.error().message;
    ASSERT_FALSE(items->empty());
    const rules::ItemData model = items->front();
    for (std::uint32_t sub = 0; sub < 1000; ++sub) {
        rules::ItemData& d = items->emplace_back(model);
        d.id = sub << 16 | 40;
        d.name_key = fmt::format("IN_040_{:03}", sub);
        d.description_key = fmt::format("ID_040_{:03}", sub);
    }
    std::vector<std::uint8_t> file = rules::write_item_file(*items);
    const auto& table = keys.encode_tables[static_cast<std::size_t>(data::EncodeType::Item)];
    ASSERT_TRUE(table.has_value());
    for (std::size_t i = data::kSerialHeaderSize; i < file.size(); ++i) file[i] = (*table)[file[i]];
    ASSERT_TRUE(platform::write_file_atomic(root / rules::kItemFileName, file).has_value());

    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(item_tab_with("40"));
    redraw();
    EXPECT_EQ(gm().summon_state().results.size(), 1000u);
    EXPECT_TRUE(shows("first 400 matches, type more to narrow"));
    // Narrowed to one sub id, the note goes.
    type(" 7");
    redraw();
    EXPECT_EQ(gm().summon_state().results.size(), 1u);
    EXPECT_FALSE(shows("first 400 matches, type more to narrow"));
}

// The GM step waits while something else holds the input: the HUD layout
// being edited, or the lobby's box over the game (Go to on a friend asks
// there). A click on the GM button's place then opens nothing.
TEST_F(GmWindowRoad, EditingTheHudKeepsTheWindowShut) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    const auto b = gm_button();
    ASSERT_TRUE(b.has_value());
    const auto size = interface_size();
    hud::GameMenuState& menu = stage_frame()->find<hud::GameMenu>()->state();
    click(hud::menu_button_rect(stage_frame()->hud_view(), size[0], size[1]));
    ASSERT_TRUE(menu.open);
    std::size_t cell = hud::kMenuEntryCount;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].label == "Settings") cell = i;
    ASSERT_LT(cell, hud::kMenuEntryCount);
    click(hud::menu_cell_rect(size[0], size[1], cell, menu.scroll));
    client::StageSettings& settings = *stage_frame()->find<client::StageSettings>();
    const auto& sw = settings.windows().settings;
    ASSERT_TRUE(sw.settings_open);
    const gamesettings::SettingsTab& tab = gamesettings::settings_tab(sw.settings_tab);
    const auto row = std::ranges::find(tab.rows, std::string_view("Edit interface"), &gamesettings::SettingsRow::label);
    ASSERT_NE(row, tab.rows.end());
    const auto option = std::ranges::find(row->options, std::string_view("Edit layout"));
    ASSERT_NE(option, row->options.end());
    const auto layout = gamesettings::settings_window_layout(W(), H(), sw.settings_tab, sw.settings_scroll);
    click(gamesettings::settings_option_rects(layout, static_cast<std::size_t>(row - tab.rows.begin()),
                                              row->options.size())[static_cast<std::size_t>(option - row->options.begin())]);
    ASSERT_TRUE(settings.editing());
    click(*b);
    EXPECT_FALSE(win().window_open);
    EXPECT_EQ(win().press_active, 0u);
    EXPECT_TRUE(settings.editing());
    // Escape ends the editing without saving; then the button is the GM's again.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_FALSE(settings.editing());
    ASSERT_TRUE(gm_button().has_value());
    click(*gm_button());
    EXPECT_TRUE(win().window_open);
}

TEST_F(GmWindowRoad, TheLobbysBoxKeepsTheWindowShut) {
    // The join's lists with three Friend Cards at bag cell (4, 0).
    std::vector<PeerBytes> parts;
    for (PeerBytes& p : test::LoopbackPeer::every_join_list())
        if (net::get_u32(p, 8) != 2) parts.push_back(std::move(p));
    test::PeerMessage items(1035, 16 + 80);
    items.u32(8, 2).u32(12, 1);
    items.u32(16, sample::kSampleFriendCard).u32(20, 0xFFFFFFFFu).u16(48, 3).u16(88, 4).u16(90, 0);
    parts.push_back(items);
    peer.script.join_parts = parts;
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    const auto b = gm_button();
    ASSERT_TRUE(b.has_value());
    social::FriendsState& friends = state().services.find<social::SocialFeature>()->friends();
    peer.send(PeerRole::game, test::friends::friend_entry("Mira", 1, 30, true, 0));
    ASSERT_TRUE(redraw_until([&] { return friends.friends.contains("Mira"); }));
    key(SDL_SCANCODE_F);
    redraw();
    ASSERT_TRUE(friends.window_shown);
    const auto size = interface_size();
    const social::FriendsLayout l = social::friends_layout(size[0], size[1]);
    click_at(l.list.left + 100, l.list.top + 20);
    ASSERT_EQ(friends.selected_name, "Mira");
    click(l.actions[social::kMoveTo]);
    ASSERT_TRUE(lobby::outer_message_box_visible(*stage));
    click(*b);
    EXPECT_FALSE(win().window_open);
    EXPECT_EQ(win().press_active, 0u);
    EXPECT_TRUE(lobby::outer_message_box_visible(*stage));
}

// The warning banner and the countdown come from the server's replies and
// show over the field, the window closed or open.
TEST_F(GmWindowRoad, TheWarningBannerAndTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    peer.send(PeerRole::field, test::PeerMessage(3883, 9).u8(8, 1));
    ASSERT_TRUE(redraw_until([&] { return shows("WARNING"); }));
    const auto band = std::ranges::find_if(list(), [](const ui::UiDrawCmd& c) {
        const auto* q = std::get_if<ui::ImageCmd>(&c);
        return q && q->colour == 0x90A01010u;
    });
    ASSERT_NE(band, list().end());
    const auto& q = std::get<ui::ImageCmd>(*band);
    EXPECT_FLOAT_EQ(q.corners[0].y, 0.28f * H());
    EXPECT_FLOAT_EQ(q.corners[2].y, 0.28f * H() + 34.0f);
    ASSERT_NO_FATAL_FAILURE(open());
    redraw();
    EXPECT_TRUE(shows("WARNING"));
    click(layout().close_area);
    peer.send(PeerRole::field, test::PeerMessage(3883, 9).u8(8, 0));
    ASSERT_TRUE(redraw_until([&] { return !shows("WARNING"); }));
    // The countdown's text: its colour, at 0.36 x H.
    const auto countdown = [&]() -> std::string {
        for (const ui::UiDrawCmd& c : list())
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->colour == 0xFFFFD27Au && t->y == 0.36f * H())
                return std::string(t->text.view());
        return "";
    };
    peer.send(PeerRole::field, test::PeerMessage(3912, 12).u32(8, 5));
    ASSERT_TRUE(redraw_until([&] { return countdown() == "5"; }));
    redraw_for(std::chrono::milliseconds(3000));
    EXPECT_EQ(countdown(), "2");
    redraw_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(countdown(), "");
    // A negative lock draws nothing.
    peer.send(PeerRole::field, test::PeerMessage(3912, 12).u32(8, 0xFFFFFFF0u));
    ASSERT_TRUE(redraw_until([&] { return state().gm_tool.password_lock && state().gm_tool.password_lock->seconds < 0; }));
    EXPECT_EQ(countdown(), "");
}

}  // namespace
}  // namespace vanto::client

namespace vanto::client {
namespace {

// The pictures: the button, the window's views and tab, the indicators.
TEST_F(GmWindowRoad, Pictures) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30));
    state().visibility_word = 0x1000;
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("gm_button_hidden_1280x720.png"));
    state().visibility_word = 0;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("gm_window_buttons_1280x720.png"));
    click(layout().second_tab);
    move_to(layout().content.left + 20, layout().content.top + 20);
    for (int i = 0; i < 40; ++i) wheel(-1.0f);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("gm_window_all_commands_end_1280x720.png"));
    ASSERT_NO_FATAL_FAILURE(item_tab_with("potion"));
    click(result_row(kRedPotion));
    click(summon_layout().password);
    type("pw");
    click(summon_layout().summon);
    ASSERT_TRUE(state().gm_tool.summon_succeeded);
    click(summon_layout().password);
    type("abc");
    click(summon_layout().quantity);
    type("5");
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("gm_window_item_summon_1280x720.png"));
    click(layout().close_area);
    peer.send(PeerRole::field, test::PeerMessage(3883, 9).u8(8, 1));
    peer.send(PeerRole::field, test::PeerMessage(3912, 12).u32(8, 900));
    ASSERT_TRUE(redraw_until([&] { return state().gm_tool.warning && state().gm_tool.password_lock; }));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("gm_warning_countdown_1280x720.png"));
}

TEST_F(GmWindowRoad, TouchPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_gm(30, true, 1000, 700));
    const auto b = gm_button();
    ASSERT_TRUE(b.has_value());
    tap(*b);
    ASSERT_TRUE(win().window_open);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("gm_window_buttons_touch_1000x700.png"));
}

}  // namespace
}  // namespace vanto::client
