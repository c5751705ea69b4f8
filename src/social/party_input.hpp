#pragma once
// The party's input: P, the party display's slots (target a member, cast the
// selected skill on one), and the window's buttons, drop-downs, switches,
// rows, dragging and scrolling. One call per frame, before anything is drawn.
#include <cstdint>

#include "hud/hud.hpp"
#include "social/party.hpp"
#include "ui/frame_input.hpp"

namespace vanto::hud {
struct GameMenuHost;
}

namespace vanto::social {

inline constexpr std::uint8_t kPartyKey = 0x19;  // P
inline constexpr float kFingerScrollSlop = 8.0f;
inline constexpr float kComboRowUnits = 13.0f;

struct PartyInputContext {
    game::GameState& state;
    PartyState& party;
    net::NetSession& session;
    const ui::UiConfig& config;
    const hud::HudView& view;
    hud::GameMenuHost* menu = nullptr;  // the character window's opener (none: the own view button does nothing)
    std::uint32_t width = 0, height = 0;
    platform::SteadyClock::time_point now{};
};

// True when it used this frame's input (the frame then hides it from the later steps).
bool update_party_info(PartyInputContext& c, const ui::FrameInput& in, bool keyboard_busy);

}  // namespace vanto::social
