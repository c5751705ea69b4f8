#pragma once
// What the start-up and the settings hand the sound system: the sound root,
// the three levels and the music. The values live in the audio layer (the
// mixer and its library); this is the shell's way in.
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
// The options' three sound levels, at once on the mixer.
void apply_sound_options(const settings::ClientOptions& options);
// The named music on the program's sound output (the same track goes on).
void play_music(std::string_view name);

// What the audio layer holds, read back.
SoundSettings sound_settings();
// Back to nothing set; for tests.
void reset_sound_settings();

}  // namespace vanto::client
