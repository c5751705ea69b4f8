#include "audio/sound_library.hpp"

#include <string>
#include <unordered_map>

#include "data/fsys.hpp"
#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::audio {
namespace sound_library_detail {

constexpr std::string_view kTarget = "VantoClient::audio";

struct RootRecord {
    std::mutex mutex;
    std::optional<std::filesystem::path> root;
    std::optional<SoundLevels> applied;
};

RootRecord& root_record() {
    static RootRecord& record = *new RootRecord;
    return record;
}

// Lower-cased name -> its clip, or none when it failed to load.
struct ClipCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips;
};

ClipCache& clip_cache() {
    // Never destroyed, like the mixer whose sounds share its clips.
    static ClipCache& cache = *new ClipCache;
    return cache;
}

// The length of the Unicode blank that starts `s`, 0 when none does.
std::size_t blank_at(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned c = b(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
    if (c == 0xE2 && b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return 3;
    if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
    return 0;
}

// The length of the Unicode blank that ends `s`, 0 when none does.
std::size_t blank_before_end(std::string_view s) {
    for (std::size_t len = 1; len <= 3 && len <= s.size(); ++len)
        if (blank_at(s.substr(s.size() - len)) == len) return len;
    return 0;
}

class MixerOutput final : public SoundOutput {
public:
    void play_sound(std::uint64_t id, std::string_view file, std::uint8_t category, bool loop, float volume,
                    float pan) override {
        if (category > static_cast<std::uint8_t>(SoundCategory::environment)) return;
        audio::play_sound(sound_mixer(), id, file, static_cast<SoundCategory>(category), loop, volume,
                          saturating_pan(pan, 10000));
    }
    void stop_sound_by_id(std::uint64_t id) override { stop_sounds_by_key(sound_mixer(), id); }
    void stop_all_effects() override { stop_all_sounds(sound_mixer()); }
    void update_shared_sound_entry(std::uint64_t key, float volume, float pan) override {
        audio::update_shared_sound_entry(sound_mixer(), key, volume, saturating_pan(pan, 10000));
    }
    bool sound_playing(std::uint64_t key) const override { return is_sound_playing(sound_mixer(), key); }
    void stop_music() override { audio::stop_music(sound_mixer()); }
    void play_music(std::string_view name) override { audio::play_music(sound_mixer(), name); }
    bool keeps_music_name() const override { return true; }
};

}  // namespace sound_library_detail

std::string_view trim_sound_name(std::string_view name) {
    using namespace sound_library_detail;
    while (std::size_t n = blank_at(name)) name.remove_prefix(n);
    while (std::size_t n = blank_before_end(name)) name.remove_suffix(n);
    return name;
}

void set_sound_root(const std::filesystem::path& root) {
    auto& r = sound_library_detail::root_record();
    std::lock_guard lock(r.mutex);
    r.root = root;
}

std::optional<std::filesystem::path> sound_root() {
    auto& r = sound_library_detail::root_record();
    std::lock_guard lock(r.mutex);
    return r.root;
}

void apply_sound_options(const SoundLevels& levels) {
    shared_sound_listener().set_levels(levels);
    {
        auto& r = sound_library_detail::root_record();
        std::lock_guard lock(r.mutex);
        r.applied = levels;
    }
    apply_sound_levels(sound_mixer(), levels);
}

std::optional<SoundLevels> applied_sound_levels() {
    auto& r = sound_library_detail::root_record();
    std::lock_guard lock(r.mutex);
    return r.applied;
}

void reset_sound_library() {
    {
        auto& r = sound_library_detail::root_record();
        std::lock_guard lock(r.mutex);
        r.root.reset();
        r.applied.reset();
    }
    shared_sound_listener().set_levels({});
    MixerCell& cell = sound_mixer();
    apply_sound_levels(cell, {});
    stop_all_sounds(cell);
    stop_music(cell);
    set_paused(cell, false);
}

std::shared_ptr<const SoundClip> find_sound_clip(std::string_view name) {
    using namespace sound_library_detail;
    const std::string cache_name = data::ascii_lower(name);
    ClipCache& cache = clip_cache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.clips.find(cache_name); it != cache.clips.end()) return it->second;
    }
    const auto root = sound_root();
    if (!root) return nullptr;
    std::shared_ptr<const SoundClip> clip;
    if (const auto path = data::resolve_path_ignore_case(*root, {"sounds", "sfx", name})) {
        if (auto bytes = platform::read_file(*path)) {
            if (auto decoded = decode_wav(*bytes)) clip = std::make_shared<const SoundClip>(std::move(*decoded));
        }
    }
    if (!clip) log::debug(kTarget, "sound {} not loaded", name);
    std::lock_guard lock(cache.mutex);
    cache.clips[cache_name] = clip;
    return clip;
}

bool play_sound(MixerCell& cell, std::uint64_t key, std::string_view name, SoundCategory category, bool looping,
                float volume, std::int32_t pan) {
    switch (begin_sound(cell, key, category, volume, pan)) {
        case SoundStart::off: return false;
        case SoundStart::updated: return true;
        case SoundStart::load: break;
    }
    auto clip = find_sound_clip(name);
    if (!clip) return false;
    return add_playing_sound(cell, PlayingSound{key, 0.0, std::move(clip), volume, pan, category, looping});
}

void play_music(MixerCell& cell, std::string_view requested) {
    const std::string_view name = trim_sound_name(requested);
    if (note_bgm_name_unless_playing(name, [&] { return music_playing(cell); })) return;
    if (name.empty() || data::ascii_iequals(name, "null")) {
        stop_music(cell);
        return;
    }
    const auto root = sound_root();
    if (!root) return;
    std::optional<MusicTrack> track;
    if (const auto path = data::resolve_path_ignore_case(*root, {"sounds", "bgm", name})) {
        if (auto bytes = platform::read_file(*path)) {
            auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
            if (auto stream = ogg_music_stream(shared))
                track = make_music_track(std::move(stream), std::string(name), std::move(shared));
        }
    }
    if (!track) log::debug(sound_library_detail::kTarget, "music {} not loaded", name);
    std::optional<MusicTrack> old;
    {
        std::lock_guard lock(cell.mutex);
        old = std::move(cell.mixer.music);
        cell.mixer.music = std::move(track);
    }
}

std::shared_ptr<SoundOutput> mixer_sound_output() { return std::make_shared<sound_library_detail::MixerOutput>(); }

}  // namespace vanto::audio
