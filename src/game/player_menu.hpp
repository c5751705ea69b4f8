#pragma once
// The target panel's game side: what the panel shows of the current target,
// which action buttons another friendly player gets, the requests they send
// (trade, party, friend, duel set-up), the inspect toggle, and the handler
// that the in-game frame runs on the panel's input each frame. Calls into
// features that keep their own state go through their services below; one
// that nobody offers answers "none" or does nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hud/game_overlay.hpp"
#include "net/session.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {

struct GameState;

// Requests of the menu.
inline constexpr std::uint32_t kPartyInviteType = 3352;
inline constexpr std::size_t kPartyInviteSize = 20;
inline constexpr std::uint32_t kTradeRequestType = 3372;
inline constexpr std::size_t kTradeRequestSize = 12;
// A trade needs the other player within this distance.
inline constexpr float kTradeReach = 100.0f;
inline constexpr std::uint8_t kMountKey = 0x2F;  // V

inline constexpr std::string_view kActionsUnavailableText = "Player actions aren't available right now";
inline constexpr std::string_view kDuelUnavailableText = "Duels are unavailable here or one is already active";
inline constexpr std::string_view kTradeTooFarText = "Move closer to trade with this player";

// A club confirmation the club feature queues and shows (kind 10 join, 11 alliance).
struct ClubConfirmation {
    std::uint32_t kind = 0;
    std::uint32_t target = 0;
    std::string text;
};
struct ClubBattleDeclaration {
    std::string club_name;
    std::uint32_t target = 0;
    std::uint32_t setting = 0;
    bool alliance = false;
};

// --- The menu's neighbours, one service per owner ---------------------------------
// Offered on the stage's services; an owner nobody offers answers "none" or
// does nothing. The market entry goes through PersonalStores and the club
// battle's name through ClubNames (game/name_plates.hpp).

// The clubs: the entries they add for a player, in their order, and the
// confirmations and declarations those entries start.
class ClubMenu {
public:
    virtual ~ClubMenu() = default;
    virtual void club_entries(const GameState& state, std::uint32_t target, std::vector<std::string_view>& out) const = 0;
    virtual void club_confirmation(GameState& state, ClubConfirmation confirmation) = 0;
    virtual void club_battle(GameState& state, ClubBattleDeclaration declaration) = 0;
    // The own club's battle setting value.
    virtual std::uint32_t club_battle_setting(const GameState& state) const = 0;
};
// A social window of the own character is busy with another request.
class SocialBusy {
public:
    virtual ~SocialBusy() = default;
    virtual bool social_busy(const GameState& state) const = 0;
};
class DuelSetup {
public:
    virtual ~DuelSetup() = default;
    virtual bool duel_setting_up(const GameState& state) const = 0;
    virtual void duel_challenge(GameState& state, std::uint32_t target, std::string_view name) = 0;
};
class PartyInvites {
public:
    virtual ~PartyInvites() = default;
    // A refusal text of the party invite check, none to invite.
    virtual std::optional<std::string> party_invite_check(const GameState& state, std::uint32_t target) const = 0;
    virtual std::array<std::uint32_t, 2> party_options(const GameState& state) const = 0;
    // The invitation to `target` went out; its answer is awaited.
    virtual void party_invite_sent(GameState& state, std::uint32_t target) = 0;
};
class FriendList {
public:
    virtual ~FriendList() = default;
    virtual bool is_friend(const GameState& state, std::string_view name) const = 0;
};
class Whispers {
public:
    virtual ~Whispers() = default;
    virtual void whisper(GameState& state, std::string_view name) = 0;
};

// What the panel needs beyond the game state for one frame.
struct PanelFrame {
    const hud::HudView* view = nullptr;
    std::uint32_t width = 0, height = 0;
    platform::SteadyClock::time_point now{};
    bool game_menu_open = false;  // the game menu's windows take the input first
};

// The entries of the current target (empty unless it is another friendly player).
void player_menu_entries(const GameState& state, const PanelFrame& frame, std::vector<hud::PlayerMenuEntry>& out);
// The labels before layout.
void player_menu_labels(const GameState& state, std::vector<std::string_view>& out);

// Trade, Party or Duel for that player.
void player_action_menu(GameState& state, net::NetSession& session, hud::TargetMemory& memory,
                        std::string_view label, std::uint32_t target, platform::SteadyClock::time_point now);
void toggle_inspect_target(GameState& state, net::NetSession& session);

// Where the panel takes touches at its default place: its extent (the close
// box to the icons' bottom) and the action grid. False, and nothing, without
// a target the panel draws.
bool target_panel_shapes(const GameState& state, hud::TargetMemory& memory, const PanelFrame& frame,
                         ui::UiRect& extent, std::vector<hud::PlayerMenuEntry>& entries);

// The frame's step with the panel input; true when it took the input.
bool handle_player_menu_input(GameState& state, net::NetSession& session, hud::TargetMemory& memory,
                              const PanelFrame& frame, const ui::FrameInput& input);

// The panel's commands for this frame (nothing without a target).
void draw_target_panel(const GameState& state, hud::TargetMemory& memory, const PanelFrame& frame,
                       ui::FontCell& fonts, const std::optional<ui::UiPoint>& pointer, ui::UiDrawList& out);

}  // namespace vanto::game
