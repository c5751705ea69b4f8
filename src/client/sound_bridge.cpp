#include "client/sound_bridge.hpp"

#include <mutex>

#include "audio/named_sound.hpp"
#include "data/text.hpp"
#include "platform/log.hpp"

namespace vanto::client {
namespace sound_bridge_detail {

std::mutex& lock() {
    static std::mutex m;
    return m;
}
SoundSettings& state() {
    static SoundSettings s;
    return s;
}

}  // namespace sound_bridge_detail

void set_sound_root(const std::filesystem::path& root) {
    std::lock_guard g(sound_bridge_detail::lock());
    sound_bridge_detail::state().root = root;
}

void apply_sound_options(const settings::ClientOptions& options) {
    std::lock_guard g(sound_bridge_detail::lock());
    sound_bridge_detail::state().levels =
        std::array<std::uint8_t, 3>{options.sound_effects, options.sound_environment, options.sound_music};
    // The listener carries the levels to whoever places sounds against it.
    audio::shared_sound_listener().set_levels({options.sound_effects, options.sound_environment, options.sound_music});
}

void play_music(std::string_view name) {
    std::lock_guard g(sound_bridge_detail::lock());
    SoundSettings& s = sound_bridge_detail::state();
    // The music now playing is the sound layer's: stop_bgm clears it there.
    const std::string playing = audio::current_bgm_name();
    if (!playing.empty() && data::ascii_lower(playing) == data::ascii_lower(name)) return;
    s.music = std::string(name);
    audio::note_bgm_name(name);
    if (!name.empty()) log::debug("VantoClient::audio", "music {} requested", name);
}

SoundSettings sound_settings() {
    std::lock_guard g(sound_bridge_detail::lock());
    return sound_bridge_detail::state();
}

void reset_sound_settings() {
    std::lock_guard g(sound_bridge_detail::lock());
    sound_bridge_detail::state() = SoundSettings{};
    audio::note_bgm_name({});
    audio::shared_sound_listener().set_levels({});
}

}  // namespace vanto::client
