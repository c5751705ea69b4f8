#pragma once
// Sounds played by key: the program-wide table from a sound key ("rain",
// "thunder", PICKUP_ITEM ...) to its sound file, and the narrow sound output
// the key player hands the sound to.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vanto::audio {

// Sound categories of the player's sound settings.
inline constexpr std::uint8_t kSoundCategoryEffect = 0;
inline constexpr std::uint8_t kSoundCategoryWeather = 1;
// The map's ambient emitters share the weather's channel: the environment.
inline constexpr std::uint8_t kSoundCategoryEnvironment = 1;

// The id a named sound is registered, played and stopped under: a base-131
// hash of the bytes, then 64-bit FNV-1a over the length and that hash (both
// little-endian u64), with bit 0 set.
std::uint64_t hash_name(std::string_view name);

// Folds the eight bytes of `v`, low byte first, into a 64-bit FNV-1a state:
// how sound keys are made from numbers (emitters, effect cues, quest sounds).
std::uint64_t fnv_fold_u64(std::uint64_t state, std::uint64_t v);

// A pan value cut to -most .. most; not a number pans to the middle (0).
int saturating_pan(float v, int most);

// Where sounds go: the mixer (sound_library.hpp) in the program, a recording
// output in tests, a silent one when none was set.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays `file` from sounds/sfx; a sound whose id still plays only gets the
    // new volume and pan.
    virtual void play_sound(std::uint64_t id, std::string_view file, std::uint8_t category, bool loop, float volume,
                            float pan) = 0;
    // Stops the sound playing under `id`; nothing when none does.
    virtual void stop_sound_by_id(std::uint64_t id) { (void)id; }
    // Stops every playing sound effect (music goes on).
    virtual void stop_all_effects() {}
    // Sets volume and pan of every playing sound with that key; position and
    // clip stay.
    virtual void update_shared_sound_entry(std::uint64_t key, float volume, float pan) {
        (void)key, (void)volume, (void)pan;
    }
    // Whether a sound with that key is in the list of playing sounds.
    virtual bool sound_playing(std::uint64_t key) const {
        (void)key;
        return false;
    }
    // Stops the background music.
    virtual void stop_music() {}
    // Starts the named background music.
    virtual void play_music(std::string_view name) { (void)name; }
    // Whether play_music keeps the music name itself (the mixer does: it
    // compares the name with the one playing); otherwise play_bgm notes it.
    virtual bool keeps_music_name() const { return false; }
};

// The background music asked for last, shared by whoever starts and stops it.
// Empty when none was asked for or after stop_bgm.
std::string current_bgm_name();
// Notes the music now playing (the music starter calls it).
void note_bgm_name(std::string_view name);
// Under the music name's lock: true, changing nothing, when `name` equals the
// name asked for last but for ASCII case and `playing` says that music still
// plays; otherwise notes `name` and gives false.
bool note_bgm_name_unless_playing(std::string_view name, const std::function<bool()>& playing);
// Stops the background music on the program's sound output and clears its name.
void stop_bgm();
// Notes `name` as the music playing and starts it on the program's sound output.
void play_bgm(std::string_view name);

// The program's sound output; a silent one until the mixer sets its own.
// Setting none puts the silent one back.
std::shared_ptr<SoundOutput> sound_output();
void set_sound_output(std::shared_ptr<SoundOutput> output);
// Sets `output` only while the silent one is in place, so that an output a
// test set before the start-up stays; true when it was set.
bool set_sound_output_unless_set(std::shared_ptr<SoundOutput> output);

// Where positional sounds are heard from: the listener the game places each
// frame. Shared by the game and the mixer under its own lock.
struct SoundListener {
    std::array<float, 3> position{};  // the camera's target
    std::array<float, 3> forward{0, 0, 1};
    std::array<float, 3> eye{};  // the camera's eye
};
// The three sound levels of the options, 0 (off) to 4.
struct SoundLevels {
    std::uint8_t effects = 4;
    std::uint8_t environment = 4;
    std::uint8_t music = 4;
};
class SoundListenerRecord {
public:
    void place(const SoundListener& listener);
    // No listener: positional sounds are no longer placed.
    void clear();
    std::optional<SoundListener> get() const;
    // The listener and the levels as one reading, under one taking of the lock.
    struct Reading {
        std::optional<SoundListener> listener;
        SoundLevels levels;
    };
    Reading read() const;
    void set_levels(const SoundLevels& levels);
    // How often the lock was taken so far; the per-frame budget of the
    // listener's users is measured with it.
    std::uint64_t lock_count() const { return locks_.load(std::memory_order_relaxed); }

private:
    mutable std::mutex mutex_;
    mutable std::atomic<std::uint64_t> locks_{0};
    std::optional<SoundListener> listener_;
    SoundLevels levels_;
};
SoundListenerRecord& shared_sound_listener();
// Clears the shared listener.
void clear_listener();

// Key -> sound file, shared by the whole program under one lock.
class NamedSoundTable {
public:
    // An empty file name or "null" is not registered; a key keeps its first file.
    void register_named_sound(std::string_view key, std::string_view file);
    // The file of `key` (exact bytes); empty when the key is not registered.
    std::string find(std::string_view key) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::string> files_;
};

NamedSoundTable& named_sound_table();

// Plays the sound registered under `key` on `out`: weather keys ("rain",
// "thunder") in the weather category, "rain" looped, everything else once in
// the effect category. An unregistered key plays and logs nothing. The lock
// is held only for the lookup.
void play_named_sound(const NamedSoundTable& table, SoundOutput& out, std::string_view key);

}  // namespace vanto::audio
