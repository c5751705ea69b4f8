#pragma once
// The voice group's controls on the game screen: the microphone button, the
// voices button and the channel box, the voice menu the channel box opens,
// and the saving of the player's choices to vanto_voice.ini. Everything here
// runs on the main thread inside the frame.
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/entry_settings.hpp"
#include "hud/hud.hpp"
#include "net/friend_wire.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/input_gate.hpp"
#include "voice/voice.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::voice {

// How long a status message stays.
inline constexpr std::chrono::seconds kVoiceStatusTime{3};
// The menu never holds more rows than this, nor more device rows than 8.
inline constexpr std::size_t kVoiceMenuMostRows = 12;
inline constexpr std::size_t kVoiceMenuMostDevices = 8;
inline constexpr std::size_t kVoiceMenuFriendsPointer = 5;
inline constexpr std::size_t kVoiceMenuFriendsTouch = 3;
inline constexpr std::uint32_t kVoiceVolumeStep = 10;

// The gain and ducking go to the voice playback first, then the whole file is
// written to the panel's path (none: nothing written). A failed write is a
// warning with the path; the choices still apply and the next save tries again.
void save_voice_settings(const game::VoicePanel& panel);
// The chosen microphone (none: the system default) goes to the microphone
// thread, which reopens with it, and is saved.
void select_mic_device(game::VoicePanel& panel, const std::optional<std::string>& device);
// Replaces the status line at once; it shows until now + 3 s.
void show_voice_status(VoiceUiState& ui, std::string_view text, VoiceTime now);

// The channel's name in the channel box and the status texts: the called
// friend's name for the Friend channel.
std::string_view voice_channel_label(std::uint8_t channel, std::string_view call_target);

enum class VoiceRowKind : std::uint8_t {
    talk_to,
    call_friend,
    volume,
    quieter_game,
    microphone,
    microphone_device,
    back,
    level_meter,
};

struct VoiceMenuRow {
    VoiceRowKind kind = VoiceRowKind::talk_to;
    std::uint8_t channel = 0;  // talk to
    bool named = false;        // call friend, microphone device (false: the default microphone)
    std::string_view name;     // into the friend list or the menu's device copies
    ui::UiRect rect;
};

// One use's menu: a fixed list, rebuilt at each use. The device names are
// copied here under the microphone record's lock; their storage is kept, so
// a warm menu does not allocate.
struct VoiceMenu {
    std::array<VoiceMenuRow, kVoiceMenuMostRows> rows{};
    std::size_t count = 0;
    std::array<std::string, kVoiceMenuMostDevices> device_names;
    const VoiceMenuRow* begin() const { return rows.data(); }
    const VoiceMenuRow* end() const { return rows.data() + count; }
};

// What the controls read besides the game state and their own record.
struct VoiceScreen {
    hud::HudView view;  // the group's default place comes from it
    std::uint32_t width = 0, height = 0;
    // The friend list by name (byte order); none: no call rows.
    const std::map<std::string, net::FriendInfo, std::less<>>* friends = nullptr;
};

// The menu's rows and rectangles in the group's default coordinates.
void layout_voice_menu(const game::GameState& state, const VoiceUiState& ui, const VoiceScreen& screen,
                       VoiceMenu& out);
// The rows' union grown by 4 on every side; none without rows.
std::optional<ui::UiRect> measure_voice_menu_rect(const VoiceMenu& menu);
std::optional<ui::UiRect> measure_voice_menu_rect(const game::GameState& state, const VoiceUiState& ui,
                                                  const VoiceScreen& screen, VoiceMenu& scratch);

// The volume row's boxes as drawn and as hit (the drawn ones grown by 6).
struct VoiceVolumeBoxes {
    ui::UiRect minus, plus, minus_hit, plus_hit;
};
VoiceVolumeBoxes voice_volume_boxes(const ui::UiRect& row);

// Starts the "voice devices" worker that lists the microphones; while one
// runs a new request makes it list once more when it ends, so fast clicks
// never start threads without bound. A thread that cannot start is ignored.
void spawn_voice_worker();

// The group is hidden this frame (an interface capture, a trade or request,
// an NPC window, the chat line being edited, an automation window).
bool voice_group_hidden(const game::GameState& state, const ui::InputGate& gate, std::uint32_t w, std::uint32_t h);

// One frame's input step of the group; true when it took the pointer. Ends
// with the voice update in every frame, also when the group is hidden.
struct VoiceFrame {
    const ui::InputGate* gate = nullptr;
    VoiceScreen screen;
    std::string_view login_host;
    bool keyboard_taken = false;
    VoiceTime now{};
};
bool update_voice_controls(game::GameState& state, VoiceUiState& ui, VoiceMenu& scratch, const VoiceFrame& frame,
                           const ui::FrameInput& raw, const VoiceThreadStarter& start_thread = start_voice_thread);

}  // namespace vanto::voice
