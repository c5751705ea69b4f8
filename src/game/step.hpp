#pragma once
// The in-game step: once per frame, after the frame's events were applied,
// it finishes ride requests, counts the HUD's banners and request timers
// down, reads the run and camera keys, announces the character to the
// servers after it has landed, and then ticks the world.
#include <cstdint>
#include <string_view>

#include "net/session.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {

struct GameState;

inline constexpr std::string_view kNetLog = "VantoClient::net";

// Message types of the step.
inline constexpr std::uint32_t kLandInType = 3025;   // SNETREQ_LANDIN
inline constexpr std::uint32_t kReadyType = 3026;    // SNETREQ_READY
inline constexpr std::uint32_t kLandedNoteType = 2942;
inline constexpr std::uint32_t kLandedGaeaType = 4303;
inline constexpr std::uint32_t kActionStateType = 3031;
inline constexpr std::uint32_t kRunWalkType = 3032;
inline constexpr std::uint32_t kRideRequestType = 4312;
inline constexpr std::uint32_t kRideConfirmType = 4722;

// The handshake goes out on the call after this many counted frames.
inline constexpr std::uint32_t kLandingFrames = 10;
inline constexpr float kRideGiveUp = 8.0f;
inline constexpr float kBannerLife = 3.65f;

// The whole seconds of a time, saturating (0 for a non-number).
std::uint32_t whole_seconds(float t);
inline constexpr float kKillFeedLife = 7.0f;
inline constexpr float kMallCooldown = 5.0f;
inline constexpr float kMinCameraDistance = 30.0f;
inline constexpr float kMaxCameraDistance = 250.0f;
inline constexpr float kMinCameraPitch = -0.15f;
inline constexpr float kMaxCameraPitch = 1.2566371f;

inline constexpr std::string_view kMountTimeoutText = "Couldn't mount. Try again.";

// Whether a text entry (the chat line, a window's edit field) has the
// keyboard; the chat and the windows offer the one answer on the stage's
// services. None offered: none has.
class KeyboardFocus {
public:
    virtual ~KeyboardFocus() = default;
    virtual bool text_entry_has_keyboard(const GameState& state) const = 0;
};
bool text_entry_has_keyboard(const GameState& state);

// The own character's automation in the step, run by the automation feature
// that offers it: the automatic hunt and potion after the weather, the
// shortcut keys after the run keys.
class AutomationStep {
public:
    virtual ~AutomationStep() = default;
    virtual void run_automation(GameState& state, net::NetSession& session, const ui::FrameInput& input, float dt,
                                bool interface_took_pointer) = 0;
    virtual void run_shortcut_step(GameState& state, net::NetSession& session, const ui::FrameInput& input,
                                   float dt) = 0;
};

// A feature's own timers in the step (the battle pass's refresh, the codex
// marks' ageing): every feature that joins runs at step 9, in the order the
// stage attached them.
class StepClock {
public:
    virtual ~StepClock() = default;
    virtual void run_step_clock(GameState& state, net::NetSession& session, float dt) = 0;
};

// The own action-state word: the visibility bits (`GameState::visibility_word`),
// the run flag in bit 0 and the stance (`FieldPlayer::run_mode`, idle) in bit 2.
std::uint32_t action_state_word(const GameState& state);
// Sends the word (3031, agent connection): the X key, the ride's confirmation
// and the touch layout's stance button.
void send_action_state(const GameState& state, net::NetSession& session);

// Sends the ride state the last ride answer left pending (4722, and 3031 on
// the agent connection when it is a mount).
void send_ride_confirmation(GameState& state, net::NetSession& session);
// Flips the run flag and tells the field server (3032).
void toggle_run_walk(GameState& state, net::NetSession& session);

// The handshake is repeated ten frames after this (map move, revive).
void clear_landing(GameState& state);

// One in-game frame of the own character's world, ending with the tick.
void handle_game_server_frame(GameState& state, net::NetSession& session, const ui::FrameInput& input,
                              std::int32_t view_width, std::int32_t view_height, bool interface_took_pointer);

}  // namespace vanto::game
