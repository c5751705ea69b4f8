#pragma once
// When the connection breaks in the game stage the client does not jump back
// at once: the world keeps running without input under a message box, then a
// short wait page, and only then is the game stage left. This file holds the
// two pages' frame step and the lobby's share of leaving the game stage (the
// connection, the queues, the pages, the reconnection). Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "lobby/lobby_scene.hpp"
#include "lobby/outer_stage.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::lobby {

// The disconnect state of the client.
inline constexpr std::uint8_t kDisconnectMessageBox = 0;
inline constexpr std::uint8_t kDisconnectWaitPage = 1;
inline constexpr std::uint8_t kDisconnectNone = 2;

// The message box and the wait page of a lost connection.
inline constexpr std::string_view kDisconnectedKey = "PLAYINTERFACE_5";
inline constexpr std::string_view kDisconnectedFallback = "Disconnected from Server!";
inline constexpr std::string_view kWaitServerKey = "WAITSERVER_MESSAGE";
inline constexpr std::uint32_t kDisconnectBoxKind = 2;  // one OK button
inline constexpr std::uint32_t kDisconnectBoxAction = 2000;
inline constexpr std::int32_t kDisconnectWaitKind = 1;
inline constexpr float kDisconnectWaitSeconds = 5.0f;
inline constexpr float kDisconnectLeaveBelow = 1.0f;
// The wait page's button was used: activated, or released with the pointer inside.
inline constexpr std::uint32_t kWaitButtonActivated = 0x400000;
inline constexpr std::uint32_t kWaitButtonReleasedInside = 0x10 | 0x40;

// Where leaving the game stage goes.
inline constexpr std::uint8_t kLeaveToLogin = 0;       // the login page of the saved channel
inline constexpr std::uint8_t kLeaveToServerList = 1;  // the login server's server list
inline constexpr std::uint8_t kLeaveQuit = 2;          // the program ends

// The box's text: the in-game table's, or the built-in one when that is empty or blank.
std::string disconnected_text(const OuterStage& stage);

// One frame of the pages while the state is the box or the wait page, before
// the game's frame: the frame's input goes to the page shown. The box's
// answer opens the wait page; true when the wait page is over (below one
// second left, or its button used) and the game stage is to be left.
bool run_disconnect_pages(OuterStage& stage, std::uint8_t& state, const ui::FrameInput& input);
// The page of the state, appended after the game's list.
void draw_disconnect_pages(const OuterStage& stage, std::uint8_t state, ui::UiDrawList& list);

// The lobby's share of leaving the game stage, first part: the agent
// connection closed and the session's join answer, event queue, the lobby's
// waiting game events, join record and join flag dropped.
void drop_game_connection(OuterStage& stage);
// Second part: the box and the wait page hidden, the lobby world back to not
// loaded, and the pages back on the server page with the character list emptied.
void reset_outer_to_server_page(OuterStage& stage, LobbyWorld& world);
// Third part, modes 0 and 1: the saved channel again (mode 0, its login page
// opened on success), else the login server.
void reconnect_after_game(OuterStage& stage, std::uint8_t mode, std::int32_t group, std::uint32_t channel);

}  // namespace vanto::lobby
