#include "client/sound_bridge.hpp"

#include "audio/named_sound.hpp"
#include "audio/sound_library.hpp"

namespace vanto::client {

void set_sound_root(const std::filesystem::path& root) { audio::set_sound_root(root); }

void apply_sound_options(const settings::ClientOptions& options) {
    audio::apply_sound_options({options.sound_effects, options.sound_environment, options.sound_music});
}

void play_music(std::string_view name) { audio::play_bgm(name); }

SoundSettings sound_settings() {
    SoundSettings s;
    s.root = audio::sound_root().value_or(std::filesystem::path());
    if (const auto l = audio::applied_sound_levels())
        s.levels = std::array<std::uint8_t, 3>{l->effects, l->environment, l->music};
    s.music = audio::current_bgm_name();
    return s;
}

void reset_sound_settings() {
    audio::reset_sound_library();
    audio::note_bgm_name({});
}

}  // namespace vanto::client
