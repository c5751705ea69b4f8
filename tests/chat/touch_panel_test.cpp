// The touch communication panel's drawing. The fonts have no face, so every
// character is half a pixel size wide and the widths below are exact.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chat/touch_panel.hpp"
#include "chat_drawing_fixture.hpp"

namespace vanto::chat {
namespace {

using PanelText = DrawnChatText;

struct TouchPanel : ChatDrawingFixture {
    TouchPanel() {
        state.settings.touch_layout = true;
        state.chat.open = true;
    }
    ChatWindowLayout layout(std::uint32_t w = 1280, std::uint32_t h = 720) {
        return chat_window_layout(state, ChatScreen{w, h, std::nullopt, nullptr});
    }
    void draw(const ChatWindowLayout& l) {
        list.clear();
        const ChatContext c = context(1280, 720);
        draw_touch_communication_panel(c, l, list);
    }
    void draw() { draw(layout()); }
    std::vector<PanelText> all(std::string_view s) const {
        std::vector<PanelText> out;
        for (const PanelText& t : texts())
            if (t.text == s) out.push_back(t);
        return out;
    }
    std::optional<PanelText> text(std::string_view s) const {
        const auto found = all(s);
        return found.empty() ? std::nullopt : std::optional<PanelText>(found.front());
    }
    bool has_prefix(std::string_view s) const {
        for (const PanelText& t : texts())
            if (t.text.starts_with(s)) return true;
        return false;
    }
    // Untextured quads of a colour.
    std::vector<ui::UiRect> quads(std::uint32_t colour) const {
        std::vector<ui::UiRect> out;
        for (const ui::UiDrawCmd& cmd : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && i->name.view().empty() && i->colour == colour)
                out.push_back(ui::ltrb(i->corners[0].x, i->corners[0].y, i->corners[2].x, i->corners[2].y));
        return out;
    }
    std::vector<const ui::ImageCmd*> images(std::string_view name) const {
        std::vector<const ui::ImageCmd*> out;
        for (const ui::UiDrawCmd& cmd : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && i->name.view() == name) out.push_back(i);
        return out;
    }
    std::size_t style(std::uint32_t size) { return ui::game_text_style(fonts, size); }
};

TEST_F(TouchPanel, TheHeaderIsTallFromFiftyPixels) {
    struct Case {
        float title;
        std::uint32_t size;
        bool subtitle;
        float factor, pad;
    };
    const Case cases[] = {{62, 20, true, 0.78f, 22}, {50, 20, true, 0.78f, 22}, {49, 14, false, 0.70f, 12},
                          {40, 14, false, 0.70f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ChatWindowLayout l = layout();
        l.title_bar = ui::xywh(0, 0, l.window.width, c.title);
        draw(l);
        const auto icon = images("@chat-ui.png");
        ASSERT_EQ(icon.size(), 2u);  // the speech bubble, then the gear
        const float side = std::floor(c.factor * c.title);
        EXPECT_FLOAT_EQ(icon[0]->corners[0].x, l.window.left + c.pad);
        EXPECT_FLOAT_EQ(icon[0]->corners[2].x - icon[0]->corners[0].x, side);
        EXPECT_FLOAT_EQ(icon[0]->uv[0].x, 0.5f);
        EXPECT_FLOAT_EQ(icon[1]->uv[2].x, 0.5f);
        const auto c_letter = text("C");
        ASSERT_TRUE(c_letter);
        EXPECT_EQ(c_letter->style, style(c.size));
        EXPECT_EQ(c_letter->colour, 0xFFD5B479u);
        EXPECT_EQ(text("Communication").has_value(), c.subtitle);
    }
}

TEST_F(TouchPanel, TabRowsAndTheirLabelSizeFollowTheColumnHeight) {
    struct Case {
        float column;
        float row;
        std::uint32_t size;
    };
    const Case cases[] = {{307, 43, 12}, {308, 44, 14}, {223, 31, 10}, {224, 32, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ChatWindowLayout l = layout();
        l.tab_column = ui::xywh(l.tab_column.left, 100, l.tab_column.width, c.column);
        draw(l);
        // "Macro", the seventh row, starts six rows down.
        const auto m = text("M");
        ASSERT_TRUE(m);
        EXPECT_EQ(m->style, style(c.size));
        EXPECT_GE(m->y, 100 + 6 * c.row);
        EXPECT_LT(m->y, 100 + 7 * c.row);
        // The selected row (All) is filled over its height.
        const auto fill = quads(0xFF2A2318);
        ASSERT_EQ(fill.size(), 1u);
        EXPECT_FLOAT_EQ(fill[0].height, c.row);
    }
}

TEST_F(TouchPanel, TheUnreadDotNeverShowsOnTheSelectedTab) {
    state.chat.selected_tab = 3;
    state.chat.tab_new_lines[3] = true;
    draw();
    EXPECT_EQ(triangles(), 0u);
    state.chat.tab_new_lines[2] = true;  // Party
    draw();
    EXPECT_EQ(triangles(), 28u);
}

TEST_F(TouchPanel, EmptyMacroCellsInviteATapAndCellsAreNumberedToZero) {
    state.chat.selected_tab = 7;
    state.settings.chat_macros.live[2] = "   ";
    draw();
    const auto empty = all("Empty · tap to set");
    ASSERT_EQ(empty.size(), 10u);
    for (const PanelText& t : empty) EXPECT_EQ(t.colour, 0xFF6A7074u);
    EXPECT_EQ(quads(0xC00E1114).size(), 10u);
    EXPECT_TRUE(text("9"));
    EXPECT_TRUE(text("0"));
    EXPECT_FALSE(text("10"));
    EXPECT_TRUE(text("Edit macros"));
    // A long macro is cut to its cell without an ellipsis.
    state.settings.chat_macros.live[0] = std::string(300, 'w');
    draw();
    const ui::UiRect cell = touch_macro_grid_layout(layout()).slots[0];
    bool found = false;
    for (const PanelText& t : texts()) {
        if (!t.text.starts_with("www")) continue;
        found = true;
        EXPECT_EQ(t.text.find_first_not_of('w'), std::string::npos);
        // The longest prefix within cw - 34 by glyph advances.
        const std::size_t at12 = style(12);
        const float w = [&] {
            auto held = fonts.hold();
            return static_cast<float>(ui::glyph_advance(*held, at12, 'w'));
        }();
        EXPECT_EQ(t.text.size(), static_cast<std::size_t>(std::floor((cell.width - 34) / w)));
        EXPECT_EQ(t.colour, 0xFFE9E4D8u);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(all("Empty · tap to set").size(), 9u);
}

TEST_F(TouchPanel, TheMacroGridShowsAtAnyHeightButAShortListShowsNothing) {
    ChatWindowLayout l = layout();
    l.message_list.bottom = l.message_list.top + 20;
    l.message_list.height = 20;
    line(game::kNearbyChannel, "[Nearby] Mira  hello", "Mira");
    draw(l);
    EXPECT_FALSE(text("No messages yet."));
    EXPECT_FALSE(has_prefix("hello"));
    EXPECT_TRUE(quads(0x22FFFFFF).empty());
    state.chat.selected_tab = 7;
    draw(l);
    EXPECT_EQ(all("Empty · tap to set").size(), 10u);
    l.message_list.bottom += 1;
    l.message_list.height += 1;
    state.chat.selected_tab = 0;
    draw(l);
    EXPECT_EQ(quads(0x22FFFFFF).size(), 1u);
}

TEST_F(TouchPanel, TheEmptyListNamesItsTab) {
    const std::pair<std::uint8_t, std::string_view> cases[] = {
        {0, "No messages yet."},        {2, "No party messages yet."},  {3, "No whispers yet."},
        {4, "No club messages yet."},   {5, "No system messages yet."}, {6, "No alliance messages yet."}};
    for (const auto& [tab, shown] : cases) {
        state.chat.selected_tab = tab;
        draw();
        EXPECT_TRUE(text(shown)) << shown;
    }
}

TEST_F(TouchPanel, TheCounterTurnsRedFromAHundredBytes) {
    const std::pair<std::size_t, std::uint32_t> cases[] = {{0, 0xFFA8ACAC}, {99, 0xFFA8ACAC}, {100, 0xFFFF8F7A},
                                                           {140, 0xFFFF8F7A}};
    for (const auto& [n, colour] : cases) {
        state.chat.unsent_text = std::string(n, 'x');
        draw();
        const auto t = text(std::to_string(n) + "/99");
        ASSERT_TRUE(t) << n;
        EXPECT_EQ(t->colour, colour);
    }
    // While typing the edit box counts, in bytes.
    game::start_chat_editing(state.chat, edit);
    ui::edit_state_set_text(edit, "héllo");
    draw();
    EXPECT_TRUE(text("6/99"));
}

TEST_F(TouchPanel, TheThumbFollowsTheScrollAndTheBadgeCountsNewerLines) {
    for (int i = 0; i < 40; ++i) line(game::kNearbyChannel, "[Nearby] Mira  line " + std::to_string(i), "Mira");
    const ChatWindowLayout l = layout();
    const ui::UiRect& L = l.message_list;
    struct Case {
        std::uint64_t scroll;
        bool at_top;
        bool badge;
    };
    const Case cases[] = {{0, false, false}, {40, true, true}, {400, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        state.chat.window_scroll = c.scroll;
        draw(l);
        std::vector<ui::UiRect> thumb;
        for (const ui::UiRect& r : quads(0xFFD5B479))
            if (r.left == L.right + 8) thumb.push_back(r);
        ASSERT_EQ(thumb.size(), 1u);
        if (c.at_top)
            EXPECT_FLOAT_EQ(thumb[0].top, L.top);
        else
            EXPECT_FLOAT_EQ(thumb[0].bottom, L.bottom);
        EXPECT_EQ(text("▼ " + std::to_string(c.scroll) + " newer").has_value(), c.badge);
    }
}

TEST_F(TouchPanel, WhisperWithoutATargetAsksForOne) {
    state.chat.channel = game::kWhisperChannel;
    draw();
    EXPECT_TRUE(text("To: pick…"));
    EXPECT_TRUE(text("Tap To: to pick a name"));
    state.chat.attached_link = net::ChatLink{"Sword", {}};
    draw();
    EXPECT_FALSE(text("Tap To: to pick a name"));
    EXPECT_TRUE(text("<Sword>"));
    state.chat.attached_link.reset();
    state.chat.whisper_target = "Mira";
    draw();
    EXPECT_TRUE(text("To: Mira"));
    EXPECT_TRUE(text("Enter message..."));
    state.chat.channel = game::kRegionChannel;
    state.settings.regional_chat_cost = 50000;
    draw();
    EXPECT_TRUE(text("Message · 50,000 gold"));
    EXPECT_TRUE(text("Region ▴"));
}

TEST_F(TouchPanel, RowsShowTheHeadAndTheMessageUntranslated) {
    line(game::kNearbyChannel, "[Nearby] Mira  hello there", "Mira");
    line(game::kSystemChannel, "[System] restart soon");
    draw();
    bool head_marked = false;
    for (const ui::UiDrawCmd& cmd : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&cmd))
            if (unmarked_chat_text(t->text.view()).find("Mira") != std::string::npos)
                head_marked = t->text.view().starts_with(ui::kUntranslatedMark);
    EXPECT_TRUE(head_marked);
    EXPECT_TRUE(has_prefix("hello there"));
}

}  // namespace
}  // namespace vanto::chat
