#pragma once
// What the start-up hands the sound system: the sound root, the three levels
// and the lobby music. The mixer is not built yet; this keeps the values in
// one locked place where it will take them over (log target VantoClient::audio).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/options_file.hpp"

namespace vanto::client {

struct SoundSettings {
    std::filesystem::path root;
    // Sound effects, environment, music, 0..4; none until options were applied.
    std::optional<std::array<std::uint8_t, 3>> levels;
    std::string music;  // the music asked for last
};

void set_sound_root(const std::filesystem::path& root);
void apply_sound_options(const settings::ClientOptions& options);
// Starts the named music unless it already plays (compared without letter case).
void play_music(std::string_view name);

SoundSettings sound_settings();
// Back to nothing set; for tests.
void reset_sound_settings();

}  // namespace vanto::client
