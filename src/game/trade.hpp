#pragma once
// The trade session between two players, the incoming trade and duel
// requests, the invitations and the healer's restoration, as the field
// server's raw messages drive them. The trade window and the request boxes
// (drawing, clicks, the requests that go out) belong to the social windows;
// their time-outs to the game tick.
#include <cstdint>
#include <string_view>

#include "game/tick_state.hpp"
#include "net/session.hpp"

namespace vanto::game {

struct GameState;

class GameEvents;

inline constexpr std::uint32_t kTradeCancelType = 3386;
inline constexpr float kTradeStatusLife = 3.0f;
inline constexpr float kTradeWaitTimeout = 12.0f;
inline constexpr std::string_view kTradeTimeoutText = "The trade didn't go through. Try again or cancel.";
inline constexpr std::string_view kTradeOpenText = "Tap a bag item, then an empty cell in your offer.";
inline constexpr std::string_view kAnotherTradeText = "Another trade request was received";
inline constexpr std::string_view kAnotherDuelText = "Another duel request was received";
inline constexpr std::string_view kRestoredText = "Restoration complete";
inline constexpr std::string_view kNotRestoredText = "Couldn't restore. Check your gold.";
// Where the value beside an own offer entry lies in the item-placed message.
inline constexpr std::size_t kOfferRecordAt = 12;
inline constexpr std::size_t kOfferExtraAt = 100;

// Every trade field back to closed: offers, gold, flags, request boxes and
// the remembered duel options emptied; the trade window hears of it.
void reset_trade_session(GameState& state);

// The trade's status line: the text, shown for kTradeStatusLife seconds.
void set_trade_status(TradeState& trade, std::string_view text);

// The frame's part of the trade: the status line's time, the wait for an
// answer or the window (given up after kTradeWaitTimeout), and a trade the
// character's death cancels, once per death.
void run_trade_wait(GameState& state, net::NetSession& session, float dt);

// The rows of the trade, request, invitation and restoration codes.
void register_trade_events(GameEvents& events);

// --- Neighbours behind narrow interfaces ------------------------------------------
// Each is one owner's, offered on the stage's services; none offered: nothing happens.

// The social windows: an offer changed (the trade window shows its status), a
// trade opened, or the session went back to closed (the window's own fields
// go back to their defaults).
class TradeWindow {
public:
    virtual ~TradeWindow() = default;
    virtual void on_trade_offer_updated(GameState& state) = 0;
    virtual void on_trade_opened(GameState& state) = 0;
    virtual void on_trade_ended(GameState& state) = 0;
    // The game's tick, every frame whatever window takes the input: the
    // window's own clocks (the review countdown) run on it.
    virtual void tick(GameState& state, float dt) = 0;
};
// The trade's dialogs as other windows ask about them: the trade window, an
// incoming trade request's box, or an asked or accepted trade waiting for its
// window. The trade and duel feature offers it.
class TradeDialogs {
public:
    virtual ~TradeDialogs() = default;
    virtual bool trade_dialog_open(const GameState& state) const = 0;
};
// The shops and quests: the NPC shop and the NPC talk window close when a trade opens.
class NpcWindows {
public:
    virtual ~NpcWindows() = default;
    virtual void close_npc_windows(GameState& state) = 0;
};
// The HUD: the in-game menu's three window flags a trade closes.
class MenuWindowFlags {
public:
    virtual ~MenuWindowFlags() = default;
    virtual void clear_menu_window_flags(GameState& state) = 0;
};

}  // namespace vanto::game
