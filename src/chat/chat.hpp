#pragma once
// The chat: one log of everything said in the game (game/sinks.hpp keeps it
// in the game state, where every feature pushes its lines), the chat events
// the servers send, the bubbles over the speakers' heads, and the notices and
// system lines other features queue. Other features post through this header.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chat/chat_window.hpp"
#include "chat/focused_field.hpp"
#include "chat/head_chat.hpp"
#include "chat/recent_lines.hpp"
#include "game/stage_feature.hpp"
#include "game/player_menu.hpp"
#include "inven/inven.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "game/step.hpp"
#include "net/chat_wire.hpp"

namespace vanto::data {
struct GameTextTable;
}

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
struct EditState;
class FontCell;
}

namespace vanto::chat {

inline constexpr std::string_view kChatLog = "VantoClient::chat";


// A system line the same as the newest one this soon after it shows once.
inline constexpr std::chrono::seconds kSystemRepeatWindow{2};

// Trims both; when neither is blank, the name's bubble moves to the end with the text.
void set_head_chat(std::vector<HeadChatBubble>& bubbles, std::string_view name, std::string_view text, Time now);
// Drops the bubbles aged kHeadChatLife or more.
void expire_head_chat(std::vector<HeadChatBubble>& bubbles, Time now);

// Applies one event to the log (the admin panel's lines take the admin text).
void show_chat_event(game::ChatLog& log, RecentLines& admin_lines, net::ChatEvent event, const platform::Clock& clock);

// The entry of every chat event from outside the chat: names the ids of a
// notice, refunds the attributes of a reset, sets the speaker's bubble, then
// shows the event. The chat feature of the state's stage keeps the bubbles and
// the admin lines; without it the lines still reach the log.
void post_game_message_line(game::GameState& state, net::ChatEvent event);

// A game-text template filled with notice parts: "%%" is one "%", any other
// placeholder takes the next part ("f" with its precision; widths and flags
// do nothing); an id part prints nothing.
std::string format_notice_template(std::string_view templ, const std::vector<net::NoticePart>& parts);

// The queued notices and system lines become lines (`texts` the in-game text
// table, `server_texts` servertext.xml; either may be missing).
void show_pending_notices(game::GameState& state, const data::GameTextTable* texts,
                          const data::GameTextTable* server_texts);
void show_pending_system_lines(game::GameState& state, const data::GameTextTable* texts);

// A reset request without an answer stops waiting after this long.
inline constexpr std::chrono::seconds kResetAnswerWait{8};

// What the chat borrows from the stage it runs in.
struct ChatLoan {
    const data::GameTextTable* texts = nullptr;         // the in-game texts
    const data::GameTextTable* server_texts = nullptr;  // servertext.xml
    ui::EditState* entry = nullptr;                     // the shared edit box (none: no typing)
    ui::FontCell* fonts = nullptr;                      // none: the macro window draws nothing
    const ui::UiConfig* config = nullptr;               // the item tooltips' images
    // This frame's interface size and the HUD layout in effect (none: the saved one).
    std::function<std::array<std::uint32_t, 2>()> screen_size;
    std::function<const settings::HudLayout*()> hud_layout;
    // Joins the stage's reset of every gesture under way (none: no such reset).
    std::function<void(std::function<void()>)> on_gesture_reset;
    // The HUD geometry's view of the stage, for the placed chat element.
    std::function<hud::HudView()> hud_view;
};

// The chat: its rows, the chat line's keys, the macro window and hot keys;
// it answers whether a text field has the keyboard, and its windows close
// with the game's other windows.
class ChatFeature final : public game::StageFeature,
                          public game::KeyboardFocus,
                          public game::GameWindows,
                          public game::Whispers,
                          public inven::ChatItemLink,
                          public FocusedTextField {
public:
    explicit ChatFeature(ChatLoan loan = {}) : loan_(loan) {}
    std::string_view name() const override { return "chat"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;

    // game::KeyboardFocus: the chat line types, a macro row is edited, or
    // another field holds the shared edit box.
    bool text_entry_has_keyboard(const game::GameState& state) const override;
    // game::GameWindows: the macro window closes unsaved, the chat window closes.
    void close_game_windows(game::GameState& state) override;
    void reset_death_screen(game::GameState&) override {}

    // game::Whispers: the next frame opens the chat typing to the name.
    void whisper(game::GameState& state, std::string_view name) override;
    // inven::ChatItemLink: the item goes with the next line; the chat opens typing.
    void link_item(game::GameState& state, std::string text, const net::ItemRecord& item) override;

    // FocusedTextField: the chat line, then the other windows' fields.
    std::optional<ui::UiRect> focused_text_field_rect(std::uint32_t width, std::uint32_t height) const override;

    // The chat's context for this frame's screen.
    ChatContext context(game::GameState& state);
    ChatScreen screen() const;
    ChatView& view() { return view_; }

    const std::vector<HeadChatBubble>& bubbles() const { return bubbles_; }
    std::vector<HeadChatBubble>& bubbles() { return bubbles_; }
    const RecentLines& admin_lines() const { return admin_lines_; }
    RecentLines& admin_lines() { return admin_lines_; }

    // The frame's upkeep: the queued lines first, then the old bubbles go.
    void upkeep(game::GameState& state, Time now);

private:
    void attach_quick_chat(game::StageHost& host, game::GameState& state);

    ChatLoan loan_;
    net::NetSession* session_ = nullptr;
    const game::GameState* state_ = nullptr;
    const hud::HudProviders* providers_ = nullptr;
    ChatView view_;
    inven::TooltipUi tips_;
    std::vector<HeadChatBubble> bubbles_;
    HeadChatScratch head_scratch_;
    RecentLines admin_lines_;
};

}  // namespace vanto::chat
