#pragma once
// Where the chat stands on the screen: the window in both layouts, the touch
// chat bar, the round chat button, the lines over the field and the typing
// box as the player placed the chat element; then the rows of the message
// list and the rectangles of the menus, pickers and macro areas over it.
// Everything is worked out anew from the screen size and the game state by
// each caller in the frame: the input step and the drawing get the same
// answers, and nothing is kept between frames.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hud/hud.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::chat {

struct ChatWindowLayout {
    ui::UiRect window;
    ui::UiRect title_bar;
    ui::UiRect message_list;
    ui::UiRect tab_row;
    ui::UiRect channel_button;
    ui::UiRect input_box;
    ui::UiRect send_button;
    ui::UiRect close_button;
    ui::UiRect macro_bar;
    ui::UiRect tab_column;
    ui::UiRect header_button;
    float row_height = 19;
    std::int32_t text_size = 12;
    bool touch = false;
};

inline constexpr float kPointerRowHeight = 19;
inline constexpr float kTouchRowHeight = 56;
// The fraction of the screen the on-screen keyboard is taken to cover while
// the touch chat types and its height is not known.
inline constexpr float kDefaultKeyboardShare = 0.44f;

// What the geometry reads besides the game state: the on-screen keyboard's
// share of the screen height (none: not known) and the HUD layout in effect
// (none: the saved one).
struct ChatScreen {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::optional<float> keyboard_share;
    const settings::HudLayout* layout = nullptr;
};

ChatWindowLayout chat_window_layout(const game::GameState& state, const ChatScreen& screen);
// The touch chat bar; none in the pointer layout and when the touch action bar does not fit.
std::optional<ui::UiRect> chat_input_rect(const game::GameState& state, const ChatScreen& screen);
// The round chat button's centre and radius.
hud::RoundButton chat_button_anchor(const game::GameState& state, const ChatScreen& screen);
// The square a click on the chat button hits: half-side 1.15 r.
ui::UiRect chat_button_hit_rect(const hud::RoundButton& button);
// The lines over the field while the window is closed.
ui::UiRect chat_area_rect(const game::GameState& state, const ChatScreen& screen);
// The typing box on the screen while the chat types, moved and scaled as the
// player placed the chat element (`view` gives its default place).
std::optional<ui::UiRect> chat_panel_rect(const game::GameState& state, const ChatScreen& screen,
                                          const hud::HudView& view);

// ---- Rows of the message list ----

struct ChatRow {
    std::uint64_t line = 0;  // index in the log's lines, oldest 0
    ui::UiRect rect;
    std::string_view text;  // one wrapped line: a view of the log line's text, unmarked
};

struct TouchChatRow {
    std::size_t first_message = 0;  // the row's wrapped message lines in TouchChatRows::messages
    std::size_t message_lines = 0;  // at least one
    std::optional<std::string_view> head;
    std::uint64_t line = 0;
    ui::UiRect rect;  // top clamped to the list area
    float top = 0;    // unclamped
};

// The touch rows with their wrapped message lines (views of the log's texts,
// unmarked), kept together so a frame reuses their storage.
struct TouchChatRows {
    std::vector<TouchChatRow> rows;
    std::vector<std::string_view> messages;
    std::span<const std::string_view> message(const TouchChatRow& r) const {
        return std::span<const std::string_view>(messages).subspan(r.first_message, r.message_lines);
    }
};

// The rows of a list area, newest at the bottom. Not overlay: the lines of
// the selected tab past the window scroll; overlay: every line past the
// overlay scroll, at most `chat_lines` of them. Stops at the first row that
// would start above the area, so older lines are never measured. `out`
// keeps its storage.
void layout_chat_rows(const game::GameState& state, ui::FontCell& fonts, const ui::UiRect& area, float row_height,
                      std::uint32_t text_size, bool overlay, std::vector<ChatRow>& out);
std::vector<ChatRow> layout_chat_rows(const game::GameState& state, ui::FontCell& fonts, const ui::UiRect& area,
                                      float row_height, std::uint32_t text_size, bool overlay);
void layout_touch_chat_rows(const game::GameState& state, ui::FontCell& fonts, const ui::UiRect& area,
                            TouchChatRows& out);
TouchChatRows layout_touch_chat_rows(const game::GameState& state, ui::FontCell& fonts, const ui::UiRect& area);
// Wraps a chat text (unmarked: user content, never translated) at single
// spaces into lines no wider than `width` where the words allow, each handed
// to `line` as a view of `text`; the same lines as ui::wrap_text_lines gives
// for the marked text, without a copy.
void wrap_chat_text(ui::FontCell& fonts, std::size_t style, std::string_view text, float width,
                    const std::function<void(std::string_view)>& line);
// A touch row's head and message of a line's text.
std::pair<std::optional<std::string_view>, std::string_view> split_touch_head(std::string_view text);

// ---- Menus, pickers and macro areas ----

inline constexpr std::size_t kNameMenuButtons = 6;
inline constexpr std::size_t kChannelEntries = 7;
inline constexpr std::size_t kMacroSlots = 10;
inline constexpr std::size_t kWhisperCandidates = 8;

struct NameMenuLayout {
    ui::UiRect menu;
    std::array<ui::UiRect, kNameMenuButtons> buttons{};
};
struct MacroAreaLayout {
    std::array<ui::UiRect, kMacroSlots> slots{};
    ui::UiRect button;  // the Macro button (pointer) or the edit button (touch)
};
struct WhisperTargetBox {
    ui::UiRect box;
    ui::UiRect text;
};

NameMenuLayout name_menu_layout(const ChatWindowLayout& l);
std::array<ui::UiRect, kChannelEntries> channel_picker_layout(const ChatWindowLayout& l);
std::vector<ui::UiRect> whisper_picker_layout(const ChatWindowLayout& l, std::size_t n);
MacroAreaLayout macro_bar_layout(const ChatWindowLayout& l);
MacroAreaLayout touch_macro_grid_layout(const ChatWindowLayout& l);
WhisperTargetBox whisper_target_box(const ChatWindowLayout& l);

// The channels of the picker, top to bottom (System is not offered).
inline constexpr std::array<std::uint32_t, kChannelEntries> kPickerChannels{2, 3, 4, 5, 7, 8, 6};

// ---- Lookups ----

// Recent whisper names first, then online friends that are not blocked, at most 8.
std::vector<std::string> whisper_target_candidates(const game::GameState& state);
// A player in the field of exactly that name (bytes) who is not hidden.
std::optional<std::uint32_t> find_nearby_player_by_name(const game::GameState& state, std::string_view name);

}  // namespace vanto::chat
