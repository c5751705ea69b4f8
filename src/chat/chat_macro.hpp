#pragma once
// The ten chat macros: sent with Alt and a digit as if typed, edited in the
// modal "CHAT MACRO" window (J or the game menu's Macro entry) over the
// shared edit box, and written to vanto_chatmacro.txt only by its OK.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/entry_settings.hpp"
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

namespace vanto::chat {

inline constexpr std::string_view kChatMacroLog = "VantoClient::chat_macro";
inline constexpr std::size_t kMacroRows = 10;

// Scan codes the macros read.
inline constexpr std::uint8_t kEscapeKey = 1;
inline constexpr std::uint8_t kEnterKey = 28;
inline constexpr std::uint8_t kPadEnterKey = 156;
inline constexpr std::uint8_t kTabKey = 15;
inline constexpr std::uint8_t kLeftAltKey = 56;
inline constexpr std::uint8_t kRightAltKey = 184;
inline constexpr std::uint8_t kFirstDigitKey = 2;  // 1 .. 9, 0 are 2 .. 11
inline constexpr std::uint8_t kMacroWindowKey = 36;  // J

struct ChatMacroLayout {
    float scale = 1;
    ui::UiRect window;
    std::array<ui::UiRect, kMacroRows> rows{};
    ui::UiRect close_box;
    ui::UiRect ok_button;
    float label_width = 0;
};
ChatMacroLayout chat_macro_window_layout(std::uint32_t w, std::uint32_t h, bool touch);
// The first row whose rectangle holds the point, edges included.
std::optional<std::size_t> macro_row_at(const ChatMacroLayout& layout, float x, float y);
// A row's edit box: the row less its label column.
ui::UiRect macro_edit_box(const ChatMacroLayout& layout, std::size_t row);

void open_chat_macro_window(game::ChatMacroState& macros);
// The saved macro of the row (0 .. 9), trimmed, as a typed line; a plain
// text goes out on Nearby whatever the input channel.
void send_chat_macro(game::GameState& state, net::NetSession& session, ui::EditState* edit, std::size_t row);
// Editing a row takes the shared edit box (a line the chat was typing stays
// as its unsent text).
void begin_macro_edit(game::ChatMacroState& macros, game::ChatLog& log, ui::EditState& edit, std::size_t row);
void commit_macro_edit(game::ChatMacroState& macros, ui::EditState& edit);
// With `save` the working copies become the macros and are written to the
// file (a failed write is logged; the macros stay in memory).
void close_chat_macro_window(game::ChatMacroState& macros, ui::EditState& edit, bool save);

// The open window's frame: true while it is open (it then takes the input).
bool update_chat_macro_window(game::ChatMacroState& macros, game::ChatLog& log, ui::EditState& edit,
                              const ui::FrameInput& input, std::uint32_t w, std::uint32_t h, bool touch);
// Empty while the window is closed.
ui::UiDrawList draw_chat_macro_window(const game::ChatMacroState& macros, ui::FontCell& fonts,
                                      const ui::EditState& edit, std::uint32_t w, std::uint32_t h, bool touch);
// Alt with a digit sends a macro (and the digits go for the later steps
// while Alt is down); J opens the window when `hot_keys` holds and no text
// field has the keyboard.
void handle_chat_macro_keys(game::GameState& state, net::NetSession& session, ui::EditState* edit,
                            ui::FrameInput& input, bool hot_keys);

}  // namespace vanto::chat
