// The macro window's editing over the shared edit box, the macro file as it is
// written and read, and the window's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chat/chat_macro.hpp"
#include "game/sinks.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "settings/chat_data.hpp"
#include "support/client_root.hpp"
#include "ui/edit_state.hpp"

namespace vanto::chat {
namespace {

std::string read_text(const std::filesystem::path& p) {
    auto bytes = platform::read_file(p);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

class ChatMacroWindow : public ::testing::Test {
protected:
    static constexpr std::uint32_t kW = 1024, kH = 768;
    game::ChatMacroState macros;
    game::ChatLog log;
    ui::EditState edit;
    test::ClientRoot root;
    ChatMacroLayout layout = chat_macro_window_layout(kW, kH, false);

    void SetUp() override {
        macros.live = settings::read_chat_macros_text("a\nb\nc");
        macros.path = root.path() / settings::kChatMacroFileName;
        open_chat_macro_window(macros);
    }
    // One frame of the window with a key pressed, or a click released at a point.
    bool key(std::uint8_t code) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.keys[code] = ui::kKeyPressed;
        return update_chat_macro_window(macros, log, edit, in, kW, kH, false);
    }
    bool click(float x, float y) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = ui::kButtonReleased;
        return update_chat_macro_window(macros, log, edit, in, kW, kH, false);
    }
    void click_row(std::size_t row) {
        const ui::UiRect r = macro_edit_box(layout, row);
        click(r.left + 10, r.top + 5);
    }
    void type(std::string_view text) { ui::insert_typed_chars(edit, ui::to_chars(text)); }
};

TEST_F(ChatMacroWindow, OkWritesTenCrLfLinesThroughATemporaryFile) {
    click_row(1);
    type("!");
    click(layout.ok_button.left + 1, layout.ok_button.top + 1);
    EXPECT_FALSE(macros.open);
    EXPECT_EQ(macros.live[1], "b!");
    EXPECT_EQ(read_text(macros.path), "a\r\nb!\r\nc\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    for (const auto& e : std::filesystem::directory_iterator(root.path()))
        EXPECT_EQ(e.path().filename(), settings::kChatMacroFileName);  // no temporary left
    // The file reads back as the macros it holds.
    EXPECT_EQ(settings::load_chat_macros(root.path()), macros.live);
}

TEST_F(ChatMacroWindow, AFailedWriteKeepsTheNewMacrosInMemoryAndLogsThePath) {
    // A folder where the file should be: the rename cannot replace it (root
    // may write anywhere, so a read-only folder would not fail).
    root.write("vanto_chatmacro.txt/keep", "x");
    log::Capture logged;
    click_row(0);
    type("z");
    click(layout.ok_button.left + 1, layout.ok_button.top + 1);
    EXPECT_EQ(macros.live[0], "az");
    EXPECT_TRUE(logged.contains("VantoClient::chat_macro")) << (logged.lines().empty() ? "" : logged.lines()[0]);
    EXPECT_TRUE(logged.contains(macros.path.string() + ": "));
    EXPECT_EQ(read_text(macros.path / "keep"), "x");
}

TEST_F(ChatMacroWindow, AFortyFirstCharacterIsCutInTheSameFrame) {
    click_row(2);
    EXPECT_TRUE(edit.active);
    type(std::string(38, 'x'));  // "c" and 38: 39 characters
    key(0);                      // no key of the window: a plain frame
    EXPECT_EQ(edit.characters.size(), 39u);
    type("yz");
    key(0);
    EXPECT_EQ(edit.characters.size(), 40u);
    EXPECT_EQ(edit.caret, 40u);
    EXPECT_EQ(ui::to_utf8(edit.characters), "c" + std::string(38, 'x') + "y");
}

TEST_F(ChatMacroWindow, EnterAndTabMoveOnAndTheTenthRowCommits) {
    click_row(8);
    type("9");
    EXPECT_TRUE(key(kTabKey));
    EXPECT_EQ(macros.editing, 9u);
    EXPECT_EQ(macros.edit[8], "9");
    type("0");
    EXPECT_TRUE(key(kEnterKey));
    EXPECT_FALSE(macros.editing);
    EXPECT_EQ(macros.edit[9], "0");
    EXPECT_FALSE(edit.active);
    EXPECT_TRUE(edit.characters.empty());
}

TEST_F(ChatMacroWindow, EscapeCommitsThenClosesWithoutSaving) {
    click_row(0);
    type("q");
    EXPECT_TRUE(key(kEscapeKey));
    EXPECT_TRUE(macros.open);
    EXPECT_EQ(macros.edit[0], "aq");
    EXPECT_FALSE(macros.editing);
    EXPECT_TRUE(key(kEscapeKey));
    EXPECT_FALSE(macros.open);
    EXPECT_EQ(macros.live[0], "a");
    EXPECT_EQ(read_text(macros.path), "<missing>");
    open_chat_macro_window(macros);
    EXPECT_EQ(macros.edit[0], "a");
}

TEST_F(ChatMacroWindow, AClickOutsideOrOnTheCloseBoxDiscardsEveryEdit) {
    for (const auto& [x, y] : {std::pair{2.0f, 2.0f}, std::pair{layout.close_box.left + 1, layout.close_box.top + 1}}) {
        open_chat_macro_window(macros);
        click_row(0);
        type("q");
        click_row(1);
        type("r");
        click(x, y);
        EXPECT_FALSE(macros.open);
        EXPECT_EQ(macros.live, settings::read_chat_macros_text("a\nb\nc"));
    }
    // A click inside the window on nothing commits the row and keeps the window.
    open_chat_macro_window(macros);
    click_row(0);
    type("q");
    click(layout.window.left + 2, layout.window.bottom - 2);
    EXPECT_TRUE(macros.open);
    EXPECT_FALSE(macros.editing);
    EXPECT_EQ(macros.edit[0], "aq");
}

TEST_F(ChatMacroWindow, EditingAMacroKeepsTheHalfTypedChatLine) {
    macros.open = false;
    game::start_chat_editing(log, edit);
    type("half");
    open_chat_macro_window(macros);
    click_row(0);
    EXPECT_FALSE(log.editing);
    EXPECT_EQ(log.unsent_text, "half");
    EXPECT_EQ(ui::to_utf8(edit.characters), "a");
}

TEST(ChatMacroLayout, RowsFitTheWindowAndHitsIncludeEdges) {
    struct Case {
        std::uint32_t w, h;
        bool touch;
    };
    for (const Case c : {Case{1024, 768, false}, Case{1280, 720, true}, Case{320, 200, false}}) {
        const ChatMacroLayout l = chat_macro_window_layout(c.w, c.h, c.touch);
        EXPECT_GE(l.scale, 0.75f);
        EXPECT_LE(l.scale, c.touch ? 1.2f : 1.0f);
        EXPECT_LE(l.rows[9].bottom, l.ok_button.top) << c.w;
        EXPECT_LE(l.ok_button.bottom, l.window.bottom) << c.w;
        EXPECT_EQ(macro_row_at(l, l.rows[4].left, l.rows[4].top), 4u);
        EXPECT_EQ(macro_row_at(l, l.rows[4].right, l.rows[4].bottom), 4u);
        EXPECT_FALSE(macro_row_at(l, l.window.left + 1, l.window.top + 1));
    }
    const ChatMacroLayout l = chat_macro_window_layout(1024, 768, false);
    EXPECT_FLOAT_EQ(l.window.width, 470.0f);
    EXPECT_FLOAT_EQ(l.window.left, 277.0f);
}

TEST(ChatMacroFile, AByteOrderMarkIsDroppedAndBadFilesAreNamedInTheLog) {
    test::ClientRoot root;
    root.write("vanto_chatmacro.txt", "\xEF\xBB\xBF/p hi\r\n");
    EXPECT_EQ(settings::load_chat_macros(root.path())[0], "/p hi");
    {
        log::Capture logged;
        test::ClientRoot missing;
        EXPECT_EQ(settings::load_chat_macros(missing.path()), settings::ChatMacros{});
        EXPECT_TRUE(logged.lines().empty());
    }
    log::Capture logged;
    root.write("vanto_chatmacro.txt", "ok\n\xFF\n");
    EXPECT_EQ(settings::load_chat_macros(root.path()), settings::ChatMacros{});
    EXPECT_TRUE(logged.contains("VantoClient::chat_macro] vanto_chatmacro.txt: ")) << (logged.lines().empty() ? "" : logged.lines()[0]);
    EXPECT_EQ(settings::chat_macros_file_text(settings::ChatMacros{"a\tb"}),
              "ab\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

}  // namespace
}  // namespace vanto::chat
