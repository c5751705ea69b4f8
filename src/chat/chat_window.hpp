#pragma once
// The chat window: its input step (opening, typing and sending, tabs and
// channels, the macro bar, scrolling and dragging the history, clicks on
// names and item links, the popups and the name menu's actions) and its
// drawing (the pointer window, the popups over it, and while it is closed
// the lines over the field with the chat button or the touch chat bar).
// Both take the same layout of the frame; the chat's view state (the popup,
// the press on the history, the pointer) is the chat feature's own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chat/chat_layout.hpp"
#include "chat/quick_chat.hpp"
#include "hud/game_overlay.hpp"
#include "net/chat_wire.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
struct ChatLog;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct EditState;
class FontCell;
}
namespace vanto::inven {
struct TooltipUi;
}

namespace vanto::chat {

// The chat log's tab of macros (the touch panel's last row): it lists the
// macros, not lines.
inline constexpr std::uint8_t kMacroTab = 7;

namespace popup {
struct NameMenu {
    std::string name;
};
struct ItemLink {
    net::ChatLink link;
};
struct WhisperTargets {};
struct ChannelList {};
}  // namespace popup
using ChatPopup = std::variant<popup::NameMenu, popup::ItemLink, popup::WhisperTargets, popup::ChannelList>;

inline constexpr std::uint8_t kDragOffLine = 0;
inline constexpr std::uint8_t kDragOnLine = 1;
inline constexpr std::uint8_t kDragIdle = 2;
// A release this close to the press (vertically) is a tap.
inline constexpr float kTapSlop = 6;

struct HistoryDrag {
    std::uint64_t start_offset = 0;
    float start_y = 0;
    std::uint8_t state = kDragIdle;
    // The pressed line's number among every line the log ever took (its
    // index plus the log's dropped count), so lines arriving before the
    // release do not move the tap onto another line.
    std::uint64_t line = 0;
};
// The number `HistoryDrag::line` holds for the log's line at `index`.
std::uint64_t chat_line_number(const game::ChatLog& log, std::size_t index);

// What the chat keeps between frames besides the log: no rectangles.
struct ChatView {
    std::optional<ChatPopup> popup;
    HistoryDrag history_drag;
    ui::UiPoint pointer;
    // The name menu's actions remember their requests here.
    hud::TargetMemory actions;
    // Scratch of the rows, kept for its storage.
    std::vector<ChatRow> rows;
    TouchChatRows touch_rows;
    // The message rows' commands while they are cut to the list.
    ui::UiDrawList row_commands;
    // The touch layout's quick-chat button and list.
    QuickChatState quick;
};

// What one step or drawing borrows.
struct ChatContext {
    game::GameState& state;
    net::NetSession* session = nullptr;
    ui::EditState* edit = nullptr;  // the shared edit box
    ui::FontCell* fonts = nullptr;
    ChatView& view;
    ChatScreen screen;
};

// Labels and colours of the input channels 1..8 and of the pointer tabs 0..5.
std::string_view tab_label(std::uint8_t tab);
std::uint32_t tab_colour(std::uint8_t tab);

// The chat's input step; true when it took the frame's input.
bool update_chat(ChatContext& c, const ui::FrameInput& input, bool suppressed);
// Closes the other windows and opens the chat (typing with the unsent text
// when asked); unread counts clear and any popup closes.
void open_chat_window(ChatContext& c, bool start_typing);
// Ends typing, puts the text in the input line and opens the chat typing.
void set_chat_input_text(ChatContext& c, std::string_view text);
// Inspects a player: the inspection opens on the id with the player's name,
// its request goes out, and the other windows close.
void request_inspect_player(game::GameState& state, net::NetSession& session, std::uint32_t id);

// The chat's whole drawing for the frame; empty with `hide`.
void draw_chat_window(const ChatContext& c, const inven::TooltipUi* tips, bool hide, ui::UiDrawList& out);
// The open popup over the window.
void draw_chat_popup(const ChatContext& c, const inven::TooltipUi* tips, const ChatWindowLayout& l,
                     ui::UiDrawList& out);
// One row: the link between the first "<" and a later ">" in the link colour.
void draw_chat_line(ui::UiDrawList& out, ui::FontCell& fonts, const ui::UiRect& row, std::string_view text,
                    std::uint32_t size, std::uint32_t colour);
// The unread count a badge shows: "99" from 100 on; empty for 0.
std::string unread_badge_text(std::uint32_t unread);

inline constexpr std::uint32_t kLinkColour = 0xFFFFD27Au;

}  // namespace vanto::chat
