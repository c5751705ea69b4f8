#pragma once
// The voice group's picture: the two buttons, the channel box with its state
// label, relay dot and channel, the status and talking lines, and the open
// voice menu, all in the group's default place (the frame moves them as HUD
// panel 32).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "voice/voice_controls.hpp"

namespace vanto::voice {

inline constexpr std::string_view kVoiceIcons = "@voice-icons.png";
inline constexpr std::uint32_t kVoiceGreen = 0xFF3FD06A;
inline constexpr std::uint32_t kVoiceRed = 0xFFE04030;
inline constexpr std::uint32_t kVoiceLightText = 0xFFE9E4D8;
inline constexpr std::uint32_t kVoiceGreyText = 0xFF9A9C9E;
inline constexpr std::uint32_t kVoiceStatusColour = 0xFFFFD27A;
inline constexpr std::uint32_t kVoiceValueText = 0xFFD5B479;
inline constexpr std::uint32_t kVoiceDimIcon = 0xFFC8C8C8;
inline constexpr std::uint32_t kVoiceSeparator = 0xFF3E4042;
inline constexpr std::uint32_t kVoiceLineBack = 0xA8070708;
inline constexpr std::uint32_t kVoiceTrack = 0xFF0B0B0C;
inline constexpr std::uint32_t kVoiceMenuStrip = 0xFF961A1A;
inline constexpr std::uint32_t kVoiceHighlight = 0x5034A0FF;
inline constexpr std::string_view kVoiceServerSilent = "Voice server not answering";
// A relay answer keeps the dot green this many whole seconds; a speaker
// shows this long and is forgotten after the purge age.
inline constexpr std::chrono::seconds kVoiceRelayFresh{4};
inline constexpr std::chrono::milliseconds kVoiceTalkingLine{450};
inline constexpr std::chrono::seconds kVoiceSpeakerPurge{60};
inline constexpr std::size_t kVoiceMostTalkingLines = 4;

// The channel's colour (a code of 5 or more: Off's).
std::uint32_t voice_channel_colour(std::uint8_t channel);
// The icon sheet's cell k as texture coordinates.
ui::UiRect voice_icon_cell(std::uint32_t k);
// The talking halo's alpha t seconds after the pulse's reference instant.
std::uint32_t voice_halo_alpha(double t);

// What one draw keeps for its copies, so a warm frame does not allocate.
struct VoicePanelScratch {
    VoiceMenu menu;
    std::string mic_error;
    std::array<std::string, kVoiceMostTalkingLines> talkers;
    std::array<std::uint8_t, kVoiceMostTalkingLines> talker_channels{};
    std::vector<const SpeakerInfo*> heard;
};

// The group's draw list for this frame; nothing while the group is hidden or
// the permission prompt is up. `frame.now` is the shell's clock (the status
// line); the voice threads' stamps are read against `voice_now`, the steady
// clock they stamp with. Stale speakers (heard 60 s ago or more) are removed.
void draw_voice_panel(ui::UiDrawList& list, ui::FontCell& fonts, const game::GameState& state, const VoiceUiState& ui,
                      const VoiceFrame& frame, VoiceTime voice_now, VoicePanelScratch& scratch);

}  // namespace vanto::voice
