#pragma once
// The per-frame work of the outer page windows once their controls have had
// their input: keeping the content current (server list, waiting countdown,
// character slots and information, captions, server labels, appearance texts)
// and the pages' own keys. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/outer_stage.hpp"

namespace vanto::lobby {

// Window groups of the outer page windows.
inline constexpr std::uint8_t kGroupLogin = 1;
inline constexpr std::uint8_t kGroupServer = 2;
inline constexpr std::uint8_t kGroupChannel = 3;
inline constexpr std::uint8_t kGroupMessage = 4;
inline constexpr std::uint8_t kGroupWait = 5;
inline constexpr std::uint8_t kGroupRegister = 6;
inline constexpr std::uint8_t kGroupCharList = 7;
inline constexpr std::uint8_t kGroupCharButtons = 8;
inline constexpr std::uint8_t kGroupCreate = 9;
inline constexpr std::uint8_t kGroupChoice = 10;
inline constexpr std::uint8_t kGroupAppearance = 11;
inline constexpr std::uint8_t kGroupRotate = 12;

inline constexpr std::size_t kServerGroupCount = 20;
inline constexpr std::uint32_t kWaitTextColour = 0xFFD3D3D3;
using ui::kKeyTab;

// One frame of a page window that received input; `group` is its window group.
void handle_outer_input(OuterStage& stage, std::uint8_t group, std::size_t page_node);

// "{server name} {channel word} {channel}" of the connected server.
std::string format_server_label(const OuterStage& stage);

// The waiting box: counts down, sends the delete at the end of a delete
// countdown, else shows its text and the seconds left.
void update_wait_page(OuterStage& stage);
// Stops a running delete countdown; with `forget_character` the countdown's
// page closes and the character it would delete is forgotten as well.
void reset_pending_deletion(OuterStage& stage, bool forget_character);

// True once per press: the key was pressed this frame and no page has acted
// on it yet; it is then recorded as handled.
bool take_outer_key(OuterStage& stage, std::uint8_t scan_code);

// The stage counts as disconnected outside demo mode with the agent connection closed.
bool outer_disconnected(const OuterStage& stage);
// The connection watch's reconnect: a new login-server connect, unless the
// last connect was given up (then false, and the box asks the player, so a
// server that is down is not tried again every frame).
bool reconnect_login_server(net::NetSession& net);

// The server groups in listing order: open groups by their user sum,
// ascending, ties in group order.
std::vector<std::uint32_t> server_listing_order(const net::NetSession& session);
// Fills the server list from the session's server table; an empty server name
// ends the list.
void build_server_list(OuterStage& stage);
// The channel pane for the group on the server list's row `selected_group`.
void fill_server_list_page(OuterStage& stage);

// Text `index` of `key` in the in-game and the extra table.
std::string ingame_text(const OuterStage& stage, std::string_view key, std::size_t index);
std::string extra_text(const OuterStage& stage, std::string_view key, std::size_t index);

// The swatch colour (0xFFRRGGBB) of a 15-bit hair colour.
std::uint32_t hair_swatch_colour(std::uint16_t colour);

}  // namespace vanto::lobby
