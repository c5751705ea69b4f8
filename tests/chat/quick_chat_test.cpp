// The quick-chat button and list: what the list holds, where it stands, and
// the touch input's taps, holds and slides.
#include "chat/quick_chat.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"

namespace vanto::chat {
namespace {

struct QuickChat : ::testing::Test {
    std::unique_ptr<game::GameState> owned = std::make_unique<game::GameState>();
    game::GameState& state = *owned;
    QuickChatState quick;
    ChatScreen screen{1280, 720, std::nullopt, nullptr};

    QuickChat() { state.settings.touch_layout = true; }
    void macros(std::vector<std::string> texts) {
        for (std::size_t i = 0; i < kMacroSlots; ++i) state.settings.chat_macros.live[i] = i < texts.size() ? texts[i] : "";
    }
    hud::RoundButton button() { return quick_chat_button_center(state, screen); }
    // One frame of the pointer at (x, y) with the button state.
    bool frame(float x, float y, std::uint8_t left, float dt = 1.0f / 60) {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = left;
        QuickChatInput q{state, quick, nullptr, nullptr, screen, true};
        return quick_chat_input(q, in, dt);
    }
    bool press(float x, float y) { return frame(x, y, ui::kButtonPressed); }
    bool hold(float x, float y, float dt = 1.0f / 60) { return frame(x, y, ui::kButtonHeld, dt); }
    bool release(float x, float y) { return frame(x, y, ui::kButtonReleased); }
    ui::UiPoint centre() { return button().centre; }
    ui::UiPoint row_centre(std::size_t j) {
        const ui::UiRect r = quick_chat_layout(state, screen).items[j].rect;
        return {r.left + r.width / 2, r.top + r.height / 2};
    }
};

TEST_F(QuickChat, TheListHoldsTheSetMacrosThenTheEditEntry) {
    macros({});
    auto e = quick_chat_entries(state);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e.items[0].kind, kQuickChatEdit);
    macros({"  hi  ", "   ", "", "x"});
    e = quick_chat_entries(state);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e.items[0], (QuickChatEntry{kQuickChatMacro, 0}));
    EXPECT_EQ(e.items[1], (QuickChatEntry{kQuickChatMacro, 3}));
    EXPECT_EQ(e.items[2].kind, kQuickChatEdit);
}

TEST_F(QuickChat, AShortScreenKeepsTheFirstMacrosAndTheEditEntry) {
    macros({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    struct Case {
        std::uint32_t h;
    };
    for (const std::uint32_t h : {720u, 480u, 300u, 200u, 120u, 80u}) {
        SCOPED_TRACE(h);
        screen.height = h;
        const hud::RoundButton b = button();
        const float p = std::clamp(1.45f * b.radius, 34.0f, 56.0f);
        const auto room = static_cast<std::size_t>(std::max(1.0f, std::floor((b.centre.y + b.radius - 8) / p)));
        const auto rows = quick_chat_layout(state, screen);
        const std::size_t n = std::min<std::size_t>(room, 11);
        ASSERT_EQ(rows.size(), n);
        EXPECT_EQ(rows.items[n - 1].entry.kind, kQuickChatEdit);
        for (std::size_t j = 0; j + 1 < n; ++j) EXPECT_EQ(rows.items[j].entry.slot, j);
        // Row 0 is the lowest, its bottom 4 px above the button's bottom edge.
        EXPECT_FLOAT_EQ(rows.items[0].rect.bottom, std::max(b.centre.y + b.radius - p, 4.0f) + p - 4);
    }
}

TEST_F(QuickChat, RowsKeepInsideANarrowScreenButNeverLeftOfEight) {
    for (const std::uint32_t w : {1280u, 420u, 300u, 200u}) {
        SCOPED_TRACE(w);
        screen.width = w;
        const auto rows = quick_chat_layout(state, screen);
        ASSERT_FALSE(rows.empty());
        const ui::UiRect r = rows.items[0].rect;
        const hud::RoundButton b = button();
        const float v = std::min(std::clamp(9.5f * b.radius, 220.0f, 340.0f), static_cast<float>(w) - 16);
        EXPECT_FLOAT_EQ(r.width, v);
        EXPECT_FLOAT_EQ(r.left, std::clamp(b.centre.x + b.radius + 10, 8.0f, std::max(w - v - 8, 8.0f)));
        EXPECT_GE(r.left, 8);
        if (b.centre.x + b.radius + 10 + v > w - 8.0f) {
            EXPECT_FLOAT_EQ(r.right, std::max(w - 8.0f, 8 + v));
        }
    }
}

TEST_F(QuickChat, APlacedElementMovesAndScalesTheButtonAndTheListFollows) {
    const hud::RoundButton home = button();
    const auto home_rows = quick_chat_layout(state, screen);
    settings::HudLayout placed;
    placed.elements[kQuickChatElement] = {1, 0.25f, 0.5f, 1.5f};
    screen.layout = &placed;
    const hud::RoundButton moved = button();
    EXPECT_FLOAT_EQ(moved.centre.x, 320);
    EXPECT_FLOAT_EQ(moved.centre.y, 360);
    EXPECT_NEAR(moved.radius, 1.5f * home.radius, 1e-3f);
    const auto rows = quick_chat_layout(state, screen);
    EXPECT_FLOAT_EQ(rows.items[0].rect.left, moved.centre.x + moved.radius + 10);
    EXPECT_NE(rows.items[0].rect.top, home_rows.items[0].rect.top);
}

TEST_F(QuickChat, TapHoldAndSlideOpenTheListTheirWays) {
    macros({"hello"});
    struct Case {
        const char* what;
        std::vector<std::pair<float, bool>> held;  // seconds held, still on the button
        bool open_before_release, armed_before_release;
    };
    const Case cases[] = {
        {"a short tap", {{0.1f, true}}, false, false},
        {"a hold of 0.18 s", {{0.1f, true}, {0.08f, true}}, true, true},
        {"a slide off at once", {{0.01f, false}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_quick_chat(quick);
        const ui::UiPoint o = centre();
        EXPECT_TRUE(press(o.x, o.y));
        EXPECT_TRUE(quick.pressed);
        for (const auto& [dt, on] : c.held) EXPECT_TRUE(hold(on ? o.x : o.x + 3 * button().radius, o.y, dt));
        EXPECT_EQ(quick.list_open, c.open_before_release);
        EXPECT_EQ(quick.armed, c.armed_before_release);
        // Lifting on the button leaves the list open for taps.
        EXPECT_TRUE(release(o.x, o.y));
        EXPECT_TRUE(quick.list_open);
        EXPECT_FALSE(quick.armed);
        EXPECT_FALSE(quick.pressed);
    }
}

TEST_F(QuickChat, ArmedTheReleasePicksOrCloses) {
    macros({"hello"});
    struct Case {
        const char* what;
        int where;  // 0 the edit row, 1 elsewhere, 2 the button
        bool open_after, macro_window;
    };
    const Case cases[] = {{"on an entry", 0, false, true}, {"elsewhere", 1, false, false}, {"on the button", 2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_quick_chat(quick);
        state.settings.chat_macros.open = false;
        const ui::UiPoint o = centre();
        press(o.x, o.y);
        hold(o.x, o.y, 0.2f);
        ASSERT_TRUE(quick.armed);
        const ui::UiPoint target = c.where == 0 ? row_centre(1) : c.where == 1 ? ui::UiPoint{1200, 100} : o;
        hold(target.x, target.y);
        if (c.where == 0) {
            EXPECT_EQ(quick.highlighted.kind, kQuickChatEdit);
        }
        EXPECT_TRUE(release(target.x, target.y));
        EXPECT_EQ(quick.list_open, c.open_after);
        EXPECT_EQ(state.settings.chat_macros.open, c.macro_window);
        EXPECT_EQ(quick.highlighted.kind, kQuickChatNone);
    }
}

TEST_F(QuickChat, InTapModeTheReleaseMustBeOnThePressedRow) {
    macros({"hello", "there"});
    const ui::UiPoint o = centre();
    press(o.x, o.y);
    release(o.x, o.y);
    ASSERT_TRUE(quick.list_open);
    // Pressing the first macro and lifting on the edit entry does nothing.
    const ui::UiPoint a = row_centre(0), edit = row_centre(2);
    EXPECT_TRUE(press(a.x, a.y));
    EXPECT_EQ(quick.highlighted, (QuickChatEntry{kQuickChatMacro, 0}));
    EXPECT_TRUE(release(edit.x, edit.y));
    EXPECT_TRUE(quick.list_open);
    EXPECT_FALSE(state.settings.chat_macros.open);
    // Press and lift on the edit entry opens the macro window and closes the list.
    press(edit.x, edit.y);
    release(edit.x, edit.y);
    EXPECT_FALSE(quick.list_open);
    EXPECT_TRUE(state.settings.chat_macros.open);
}

TEST_F(QuickChat, APressOutsideTheRowsClosesAndIsUsedOnlyOnTheButton) {
    macros({"hello"});
    struct Case {
        const char* what;
        bool on_button;
    };
    for (const Case c : {Case{"on the button", true}, Case{"on the world", false}}) {
        SCOPED_TRACE(c.what);
        quick = {};
        quick.list_open = true;
        const ui::UiPoint o = centre();
        const ui::UiPoint p = c.on_button ? o : ui::UiPoint{1200, 700};
        EXPECT_EQ(press(p.x, p.y), c.on_button);
        EXPECT_FALSE(quick.list_open);
    }
}

TEST_F(QuickChat, ARowReachesFarToItsLeft) {
    macros({"hello"});
    const ui::UiRect r = quick_chat_layout(state, screen).items[0].rect;
    const float y = r.top + r.height / 2;
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{r.left - 100, y, true},        {r.left - 120, y, true},       {r.left - 130, y, false},
                          {r.right + 40, y, true},        {r.right + 45, y, false},      {r.left, r.top - 2, true},
                          {r.left + 5, r.bottom + 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(quick_chat_entry_at(state, screen, c.x, c.y).kind != kQuickChatNone, c.hit);
    }
}

TEST_F(QuickChat, TheButtonStandsOnlyWhileNothingCoversIt) {
    ui::InputGate gate;
    EXPECT_TRUE(quick_chat_visible(state, gate));
    struct Case {
        const char* what;
        void (*set)(game::GameState&);
    };
    const Case cases[] = {
        {"pointer layout", [](game::GameState& s) { s.settings.touch_layout = false; }},
        {"chat open", [](game::GameState& s) { s.chat.open = true; }},
        {"macro window", [](game::GameState& s) { s.settings.chat_macros.open = true; }},
        {"dead", [](game::GameState& s) { s.own_actor.dead = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = std::make_unique<game::GameState>();
        fresh->settings.touch_layout = true;
        c.set(*fresh);
        EXPECT_FALSE(quick_chat_visible(*fresh, gate));
    }
    bool menu = true;
    gate.register_entry(ui::GateEntry::game_menu,
                        ui::GateHook{+[](const void* m) { return *static_cast<const bool*>(m); }, nullptr, &menu});
    EXPECT_FALSE(quick_chat_visible(state, gate));
    // Hidden, the input clears every state.
    quick.list_open = quick.armed = quick.pressed = true;
    quick.hold_time = 1;
    ui::FrameInput in;
    QuickChatInput q{state, quick, nullptr, nullptr, screen, false};
    EXPECT_FALSE(quick_chat_input(q, in, 0.1f));
    EXPECT_FALSE(quick.list_open || quick.armed || quick.pressed);
    EXPECT_EQ(quick.hold_time, 0);
}

TEST_F(QuickChat, PressedTheButtonShrinksAndGlows) {
    ui::FontCell fonts{ui::FontSystem{}};
    macros({"  hi  "});
    const auto draw = [&] {
        ui::UiDrawList list;
        draw_quick_chat(state, quick, true, fonts, screen, list);
        return list;
    };
    const float r = button().radius;
    auto list = draw();
    const auto& idle = std::get<ui::ImageCmd>(list.at(0));
    EXPECT_EQ(idle.name.view(), "@quick-chat.png");
    EXPECT_NEAR(idle.corners[2].x - idle.corners[0].x, 1.95f * r, 1e-3f);
    EXPECT_EQ(idle.colour, 0xF2FFFFFFu);
    quick.pressed = true;
    list = draw();
    const auto& pressed = std::get<ui::ImageCmd>(list.at(0));
    EXPECT_NEAR(pressed.corners[2].x - pressed.corners[0].x, 0.9f * 1.95f * r, 1e-3f);
    EXPECT_EQ(pressed.colour, 0xFFFFE7A8u);
    bool label = false;
    for (const auto& cmd : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&cmd); t && t->text.view() == "Quick" && t->colour == 0xFFFFE7A8u)
            label = true;
    EXPECT_TRUE(label);
    // Open: the macro trimmed and the edit entry.
    quick = {};
    quick.list_open = true;
    list = draw();
    std::vector<std::string> shown;
    for (const auto& cmd : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) {
            std::string_view v = t->text.view();
            if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
            shown.emplace_back(v);
        }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "hi"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Edit quick chats…"), shown.end());
    macros({});
    list = draw();
    bool set_up = false;
    for (const auto& cmd : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&cmd); t && t->text.view() == "Set up quick chats…") set_up = true;
    EXPECT_TRUE(set_up);
}

}  // namespace
}  // namespace vanto::chat
