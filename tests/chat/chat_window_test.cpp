// The chat's drawing: the window's input line and rows, the closed chat's
// button and badge, the popups; and the rows a list area holds. The fonts
// have no face, so every character is half a pixel size wide and the
// widths below are exact.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chat_drawing_fixture.hpp"
#include "social/social.hpp"

namespace vanto::chat {
namespace {

using Text = DrawnChatText;

struct ChatDrawing : ChatDrawingFixture {
    using ChatDrawingFixture::context;
    ChatContext context() { return context(1920, 1080); }
    ChatWindowLayout layout() { return chat_window_layout(state, ChatScreen{1920, 1080, std::nullopt, nullptr}); }
    void draw(bool hide = false) {
        list.clear();
        const ChatContext c = context();
        draw_chat_window(c, nullptr, hide, list);
    }
    // The last command of the text (a popup's label over the window's own).
    std::optional<Text> text(std::string_view s) const {
        std::optional<Text> found;
        for (const Text& t : texts())
            if (t.text == s) found = t;
        return found;
    }
    void open(bool typing = false) {
        state.chat.open = true;
        if (typing) game::start_chat_editing(state.chat, edit);
    }
};

TEST_F(ChatDrawing, TheBadgeCountsToNinetyNine) {
    const std::pair<std::uint32_t, std::string> cases[] = {{7, "7"}, {42, "42"}, {100, "99"}, {5000, "99"}, {0, ""}};
    for (const auto& [unread, shown] : cases) {
        state.chat.unread = unread;
        draw();
        SCOPED_TRACE(unread);
        EXPECT_EQ(unread_badge_text(unread), shown);
        EXPECT_EQ(text(shown).has_value(), unread != 0);
        // The badge and its outline are two discs of 28 triangles.
        EXPECT_EQ(triangles(), unread != 0 ? 56u : 0u);
    }
}

TEST_F(ChatDrawing, HiddenDrawsNothingAndAnEmptyClosedChatOnlyItsButton) {
    line(game::kPartyChannel, "[Party] A  hi", "A");
    open();
    draw(true);
    EXPECT_TRUE(list.empty());
    state.chat.open = false;
    state.chat.unread = 0;
    state.chat.lines.clear();
    draw();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::get<ui::ImageCmd>(list[0]).name, "@chat-icon.png");
    EXPECT_EQ(texts().at(0).text, "Enter: chat");
}

TEST_F(ChatDrawing, TheEmptyInputSaysWhatEnterWouldDo) {
    struct Case {
        std::uint32_t channel;
        std::uint32_t cost;
        std::optional<std::string> target;
        bool link;
        std::string shown;
    };
    const Case cases[] = {
        {game::kRegionChannel, 12500, std::nullopt, false, "Message · 12,500 gold"},
        {game::kRegionChannel, 0, std::nullopt, false, "Type a message · Enter to send · /help"},
        {game::kNearbyChannel, 12500, std::nullopt, false, "Type a message · Enter to send · /help"},
        {game::kWhisperChannel, 0, std::nullopt, false, "Tap TO to pick, or @Name message"},
        {game::kWhisperChannel, 0, "Ann", false, "Message to Ann"},
        {game::kWhisperChannel, 0, std::nullopt, true, "<Sword>"},
        {game::kPartyChannel, 0, std::nullopt, true, "<Sword>"},
        {game::kRegionChannel, 12500, std::nullopt, true, "<Sword>"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        state.chat.channel = c.channel;
        state.settings.regional_chat_cost = c.cost;
        state.chat.whisper_target = c.target;
        state.chat.attached_link.reset();
        if (c.link) state.chat.attached_link = net::ChatLink{"Sword", {}};
        draw();
        const auto t = text(c.shown);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->colour, 0xFFA8ACAC);
    }
    state.chat.whisper_target.reset();
    state.chat.channel = game::kWhisperChannel;
    draw();
    EXPECT_TRUE(text("To: pick…"));
}

TEST_F(ChatDrawing, ALongTypedTextKeepsTheCharactersBeforeTheCaret) {
    open(true);
    const std::string typed(200, 'a');
    ui::edit_state_set_text(edit, typed + "Z");
    draw();
    const auto drawn = [&] {
        for (const Text& t : texts())
            if (t.text.find("aaaa") != std::string::npos) return t.text;
        return std::string();
    };
    // The caret at the end: the start goes, the last character stays.
    EXPECT_TRUE(drawn().ends_with("Z"));
    EXPECT_LT(drawn().size(), typed.size());
    // The caret at the start: nothing goes and the end is cut.
    edit.caret = 0;
    draw();
    EXPECT_TRUE(drawn().starts_with("aaa"));
    EXPECT_TRUE(drawn().ends_with(ui::kEllipsis));
}

TEST_F(ChatDrawing, SystemLinesAreDimOnTheAllTabOnly) {
    line(game::kSystemChannel, "[System] restart", std::nullopt);
    open();
    draw();
    ASSERT_TRUE(text("[System] restart"));
    EXPECT_EQ(text("[System] restart")->colour, (game::kSystemLineColour & 0x00FFFFFFu) | 0xB0000000u);
    state.chat.selected_tab = 5;
    draw();
    EXPECT_EQ(text("[System] restart")->colour, game::kSystemLineColour);
}

TEST_F(ChatDrawing, ALinkIsDrawnInThreePiecesOnlyWhenItsBracketsAreInOrder) {
    const ui::UiRect row = ui::xywh(10, 20, 600, 19);
    draw_chat_line(list, fonts, row, "[A]  see <Sword> now", 12, 0xFF112233);
    std::vector<Text> pieces = texts();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].text, "[A]  see ");
    EXPECT_EQ(pieces[1].text, "<Sword>");
    EXPECT_EQ(pieces[1].colour, kLinkColour);
    EXPECT_EQ(pieces[2].text, " now");
    EXPECT_EQ(pieces[2].colour, 0xFF112233u);
    EXPECT_GT(pieces[1].x, pieces[0].x);
    EXPECT_GT(pieces[2].x, pieces[1].x);
    list.clear();
    draw_chat_line(list, fonts, row, "2 > 1 and <Sword>", 12, 0xFF112233);
    pieces = texts();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].colour, 0xFF112233u);
}

TEST_F(ChatDrawing, ABlankMacroSlotIsEmptyAndTheSelectedTabHasNoDot) {
    state.settings.chat_macros.live[0] = "   ";
    state.settings.chat_macros.live[1] = "/p hi";
    open();
    state.chat.tab_new_lines[0] = true;
    draw();
    const auto one = text("1");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->colour, 0xFF5A6064u);
    const ui::UiRect slot = macro_bar_layout(layout()).slots[0];
    EXPECT_GT(one->x, slot.left + 4);  // centred, not at the slot's left
    ASSERT_TRUE(text("2"));
    EXPECT_EQ(text("2")->colour, 0xFFD5B479u);
    EXPECT_EQ(text("2")->x, macro_bar_layout(layout()).slots[1].left + 4);
    EXPECT_EQ(triangles(), 0u);  // the flag of the selected tab shows no dot
    state.chat.tab_new_lines[3] = true;
    draw();
    EXPECT_EQ(triangles(), 28u);
}

TEST_F(ChatDrawing, TheNameMenuOfAPlayerNotInTheFieldOffersOnlyWhisper) {
    open();
    view.popup = popup::NameMenu{"Bo"};
    draw();
    ASSERT_TRUE(text("not nearby: whisper only"));
    EXPECT_EQ(text("Whisper")->colour, 0xFFE9E4D8u);
    for (const char* grey : {"Friend", "Party", "Trade", "Duel", "Equip"}) EXPECT_EQ(text(grey)->colour, 0xFF606468u) << grey;
    game::FieldPlayer bo;
    bo.label = "Bo";
    state.player_map.insert_or_assign(4u, std::move(bo));
    draw();
    EXPECT_TRUE(text("nearby"));
    EXPECT_EQ(text("Equip")->colour, 0xFFE9E4D8u);
}

TEST_F(ChatDrawing, AnUnknownLinkedItemShowsTheFallbackBox) {
    open();
    view.popup = popup::ItemLink{net::ChatLink{"Sword", {}}};
    draw();
    EXPECT_TRUE(text("<Sword>  (item not in this client's data)"));
}

TEST_F(ChatDrawing, PickersOfferNamesWithFriendDotsAndChannelsWithoutSystem) {
    open();
    view.popup = popup::WhisperTargets{};
    draw();
    EXPECT_TRUE(text("Nobody yet: type @Name message"));

    social::SocialFeature social;
    social.friends().friends["Ann"] = net::FriendInfo{social::kRelationFriend, 0, 10, 0};
    social.friends().friends["Cy"] = net::FriendInfo{social::kRelationFriend, 0, 10, 1};
    ASSERT_TRUE(state.services.offer(&social, "social"));
    game::set_whisper_target(state.chat, "Ann");  // a recent name, offline friend
    game::set_whisper_target(state.chat, "Zed");  // a recent name, no friend
    EXPECT_EQ(whisper_target_candidates(state), (std::vector<std::string>{"Zed", "Ann", "Cy"}));
    draw();
    EXPECT_EQ(text("Zed")->colour, 0xFFF6AFDEu);  // the target
    EXPECT_EQ(text("Ann")->colour, 0xFFE9E4D8u);
    // Ann offline: a grey dot; Cy online: a green one; Zed none.
    std::vector<std::uint32_t> dots;
    for (const ui::UiDrawCmd& cmd : list)
        if (const auto* t = std::get_if<ui::TriangleCmd>(&cmd))
            if (dots.empty() || dots.back() != t->colour) dots.push_back(t->colour);
    EXPECT_EQ(dots, (std::vector<std::uint32_t>{0xFF5A6064u, 0xFF6CD46Au}));

    view.popup = popup::ChannelList{};
    state.chat.channel = game::kPartyChannel;
    draw();
    std::size_t systems = 0;
    for (const Text& t : texts()) systems += t.text == "System";
    EXPECT_EQ(systems, 1u);  // the tab's label only
    for (const char* label : {"Nearby", "Party", "Whisper", "Club", "Alliance", "Region", "Mega"})
        EXPECT_TRUE(text(label)) << label;
    const auto rows = channel_picker_layout(layout());
    bool bordered = false;
    for (const ui::UiDrawCmd& cmd : list)
        if (const auto* q = std::get_if<ui::ImageCmd>(&cmd))
            bordered = bordered || (q->colour == game::channel_colour(game::kPartyChannel) &&
                                    q->corners[0].y == rows[1].top);
    EXPECT_TRUE(bordered);
    state.services.withdraw<social::SocialFeature>();
}

TEST_F(ChatDrawing, TheNewestLongLineShowsItsLastWrappedLinesAndNothingOlder) {
    line(game::kPartyChannel, "[Party] A  older line", "A");
    // Three wrapped lines: each word fills most of a 200-pixel row.
    const std::string words = std::string(20, 'x') + " " + std::string(20, 'y') + " " + std::string(20, 'z');
    line(game::kPartyChannel, words, "A");
    const ui::UiRect area = ui::xywh(0, 0, 200, 38);
    const std::vector<ChatRow> rows = layout_chat_rows(state, fonts, area, 19, 12, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 1u);
    EXPECT_EQ(unmarked_chat_text(rows[0].text), std::string(20, 'z'));
    EXPECT_EQ(unmarked_chat_text(rows[1].text), std::string(20, 'y'));
    EXPECT_FLOAT_EQ(rows[0].rect.top, 19);
    EXPECT_FLOAT_EQ(rows[1].rect.top, 0);
}

}  // namespace
}  // namespace vanto::chat
