#pragma once
// The outer screens' per-frame pass: the full-screen button, the network
// session's events turned into page changes and message boxes, the input of
// the three page layers, the watch over the login connection, Alt+F4 and the
// placing of the fixed pieces for the screen size. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "lobby/outer_stage.hpp"
#include "net/event.hpp"
#include "net/lobby_wire.hpp"

namespace vanto::lobby {

// Texts shown for a login refused with code 40 or 41 when the server sends none.
inline constexpr std::string_view kOutOfDateText = "Client is out of date. Please download the latest patch.";
inline constexpr std::string_view kMaintenanceText = "Game is under maintenance. Please try again later.";

using ui::kKeyF4;
using ui::kKeyLeftAlt;

// The per-frame pass, once per frame while the outer screens run.
void handle_lobby_stage(OuterStage& stage);
// Registers the lobby's handlers of the session's events on the stage; the
// lobby's build step calls it. Game events wait in pending_game_events for the
// game stage.
void register_lobby_handlers(OuterStage& stage);
// Applies one network event to the stage through its registered handlers
// (step 2 of the pass).
void apply_lobby_event(OuterStage& stage, net::Event event);
// The character list, at info level, only while logged in.
void log_character_list(const OuterStage& stage);

// A box of the lobby scene, by name.
struct SceneBox {
    std::string name;
    std::array<float, 3> minimum{}, maximum{};
};
struct CharacterSpot {
    bool found = false;
    std::array<float, 3> point{};
};
// The centre of the box named "character[NN]" (n at least two digits),
// matched ASCII case-insensitively.
CharacterSpot find_character_spot(std::span<const SceneBox> boxes, std::uint32_t n);

// The game-text tables by their role.
std::string ex_game_text(const OuterStage& stage, std::string_view key);
std::string in_game_text(const OuterStage& stage, std::string_view key);

// The PIN of a PIN reset, for showing once: the stage keeps no copy.
std::string take_new_pin(OuterStage& stage);
// Wipes the PIN of a PIN reset; its panel calls it when it closes.
void forget_new_pin(OuterStage& stage);

}  // namespace vanto::lobby
