#pragma once
// The touch layout's round "Quick" button and the list of quick chats it
// opens: the player's non-blank macros in slot order and one entry that opens
// the macro window. A tap opens the list for taps; holding the button (or
// sliding off it) opens it armed, and letting go on an entry sends it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "chat/chat_layout.hpp"
#include "hud/hud_panel.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct EditState;
class FontCell;
class InputGate;
}

namespace vanto::chat {

inline constexpr std::uint32_t kQuickChatElement = 36;
inline constexpr std::uint64_t kQuickChatMacro = 0;
inline constexpr std::uint64_t kQuickChatEdit = 1;
inline constexpr std::uint64_t kQuickChatNone = 2;
// A press held this long on the button opens the list armed.
inline constexpr float kQuickChatHold = 0.18f;

struct QuickChatEntry {
    std::uint64_t kind = kQuickChatNone;
    std::uint64_t slot = 0;  // kind 0 only
    friend bool operator==(const QuickChatEntry&, const QuickChatEntry&) = default;
};

struct QuickChatRow {
    QuickChatEntry entry;
    ui::UiRect rect;
};

// At most the ten macros and the edit entry; no heap.
template <class T>
struct QuickChatList {
    std::array<T, kMacroSlots + 1> items{};
    std::size_t count = 0;
    void push_back(const T& t) { items[count++] = t; }
    std::span<const T> view() const { return {items.data(), count}; }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
};

// What the touch input keeps between frames.
struct QuickChatState {
    QuickChatEntry highlighted;
    float hold_time = 0;
    bool list_open = false;
    bool armed = false;
    bool pressed = false;
};
// Closed, nothing held or highlighted.
void clear_quick_chat(QuickChatState& q);

QuickChatList<QuickChatEntry> quick_chat_entries(const game::GameState& state);
// The button's centre and radius, as the HUD layout in effect places element 36.
hud::RoundButton quick_chat_button_center(const game::GameState& state, const ChatScreen& screen);
QuickChatList<QuickChatRow> quick_chat_layout(const game::GameState& state, const ChatScreen& screen);
std::optional<ui::UiRect> quick_chat_panel_rect(const game::GameState& state, const ChatScreen& screen);
// The square a touch on the button hits: half-side 1.2 r.
ui::UiRect quick_chat_button_hit_rect(const hud::RoundButton& button);

// The button stands: touch layout, chat, macro window, game menu, bag,
// character, skill and settings windows closed, the character alive.
bool quick_chat_visible(const game::GameState& state, const ui::InputGate& gate);

// The entry whose row, widened 120 px left, 40 px right and 2 px up and
// down, holds the point (none: kind 2).
QuickChatEntry quick_chat_entry_at(const game::GameState& state, const ChatScreen& screen, float x, float y);
// Closes the list; the edit entry opens the macro window, a macro is sent.
void activate_quick_chat_entry(game::GameState& state, QuickChatState& q, net::NetSession* session,
                               ui::EditState* edit, const QuickChatEntry& entry);

struct QuickChatInput {
    game::GameState& state;
    QuickChatState& quick;
    net::NetSession* session = nullptr;
    ui::EditState* edit = nullptr;
    ChatScreen screen;
    bool visible = false;  // quick_chat_visible and no layout being edited
};
// The pointer's frame for the button and the list; true when it used the input.
bool quick_chat_input(QuickChatInput& in, const ui::FrameInput& input, float frame_seconds);

// Empty while the button does not stand.
void draw_quick_chat(const game::GameState& state, const QuickChatState& quick, bool visible, ui::FontCell& fonts,
                     const ChatScreen& screen, ui::UiDrawList& out);

}  // namespace vanto::chat
