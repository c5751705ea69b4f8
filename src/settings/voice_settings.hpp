#pragma once
// vanto_voice.ini in the client root: the voice chat choices as key=value
// lines without sections, written by the voice panel and read at every entry
// into the game stage.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::settings {

inline constexpr std::string_view kVoiceFileName = "vanto_voice.ini";
inline constexpr std::uint8_t kVoiceChannelCount = 5;  // channels 0..4
inline constexpr std::uint8_t kDefaultVoiceChannel = 2;
inline constexpr std::uint32_t kMaxVoiceVolume = 200;  // percent
inline constexpr std::uint32_t kDefaultVoiceVolume = 100;

struct VoiceSettings {
    std::uint8_t channel = kDefaultVoiceChannel;  // talk-to channel
    bool listen = true;                           // other players' voices are heard
    std::string friend_name;                      // the friend to call
    std::optional<std::string> device;            // microphone; none: the system default
    bool asked = false;                           // the microphone question was answered
    std::uint32_t volume = kDefaultVoiceVolume;   // playback, percent
    bool duck = true;                             // other sounds lower while a voice plays
    bool operator==(const VoiceSettings&) const = default;
};

// The settings a file text gives; unknown keys and lines without "=" are
// skipped, and a later line of a key overrides an earlier one.
VoiceSettings read_voice_settings_text(std::string_view text);

// The root's file; the defaults when it is missing, unreadable or not UTF-8.
VoiceSettings load_voice_settings(const std::filesystem::path& root);

// The file's seven lines in their order, each ended by CR LF; the friend and
// device names lose their control characters, and one with blank ends or a
// leading quote is written between double quotes, which the reader takes off.
std::string format_voice_settings(const VoiceSettings& s);

// The whole file written to `path`, replacing the old one only once the new
// text is complete.
Result<void> write_voice_settings(const std::filesystem::path& path, const VoiceSettings& s);

}  // namespace vanto::settings
