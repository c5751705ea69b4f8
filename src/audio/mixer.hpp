#pragma once
// The sound mixer: the playing sound effects, the streamed background music,
// the three category levels, the output rate and the pause flag, under one
// lock. The output stream's callback mixes it into every device buffer; the
// main thread changes it through short operations under the same lock.
//
// Levels and pans are in hundredths of a decibel: 0 is full level, -10000 is
// silence. Samples are floats on -1..1; stored samples are 16-bit (x 2^-15).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/named_sound.hpp"
#include "audio/ogg_vorbis.hpp"
#include "audio/voice_playback.hpp"
#include "audio/wav.hpp"

namespace vanto::audio {

enum class SoundCategory : std::uint8_t { effects = 0, environment = 1, music = 2 };

// Most sounds playing at once.
inline constexpr std::size_t kMaxPlayingSounds = 48;
// Music fetches that find no whole frame before the music is given up.
inline constexpr int kMaxEmptyMusicReads = 64;
// Loop restarts of the music within one device buffer before it is given
// up: a track of a few frames (or one claiming an absurd rate) would make the
// device's callback seek again and again with the mixer lock held.
inline constexpr int kMaxMusicRestartsPerMix = 16;
// The decoded-packet buffer of a music track, in samples (a Vorbis packet of
// 2 channels holds at most 2 x 4096).
inline constexpr std::size_t kMusicPacketSamples = 8192;

struct PlayingSound {
    std::uint64_t key = 0;
    double position = 0;  // in clip frames
    std::shared_ptr<const SoundClip> clip;
    float volume = 1.0f;  // on the attenuation scale
    std::int32_t pan = 0;  // -10000 left only .. 10000 right only
    SoundCategory category = SoundCategory::effects;
    bool looping = false;
};

// A music reader as the mixer uses it; the Ogg reader in the program, a
// scripted one in tests.
class MusicStream {
public:
    virtual ~MusicStream() = default;
    virtual std::uint32_t rate() const = 0;
    virtual std::uint8_t channels() const = 0;
    virtual OggStream::Read read_packet(std::span<std::int16_t> out, std::size_t& count) = 0;
    // Back to the start at the end of the stream; false when it cannot.
    virtual bool restart() = 0;
};

// The Ogg reader over a track's bytes: restarts by seeking back, and reopens
// over the same bytes only when the seek fails.
std::unique_ptr<MusicStream> ogg_music_stream(SharedBytes bytes);

struct MusicTrack {
    std::unique_ptr<MusicStream> stream;
    std::string name;
    std::vector<std::int16_t> decoded;  // kMusicPacketSamples, made once
    std::size_t decoded_count = 0;      // samples of the packet read last
    SharedBytes file;
    std::size_t next_index = 0;
    std::array<float, 2> prev_frame{};
    std::array<float, 2> next_frame{};
    double phase = 0;
    int restarts_this_mix = 0;
};

// A new track at its start: no samples yet, both frames silent.
MusicTrack make_music_track(std::unique_ptr<MusicStream> stream, std::string name, SharedBytes file);

struct SoundMixer {
    SoundMixer() { sounds.reserve(kMaxPlayingSounds + 1); }
    std::optional<MusicTrack> music;
    std::vector<PlayingSound> sounds;  // oldest first
    std::array<std::optional<std::int32_t>, 3> volumes{0, 0, 0};  // absent: category off
    std::uint32_t output_rate = 44100;
    bool paused = false;
};

// The mixer and its lock, and the voice playback it mixes in.
struct MixerCell {
    explicit MixerCell(VoicePlayback& voice) : voice(&voice) {}
    std::mutex mutex;
    SoundMixer mixer;
    VoicePlayback* voice;
};

// The process's mixer (over the process's voice playback), made on first use
// and never destroyed.
MixerCell& sound_mixer();

// 10^(min(level, 0) / 2000); -10000 and below give 0.
float level_to_gain(std::int32_t level);
// The category level `v` lowered by a sound's volume: (v + 10000) x volume,
// saturated, minus 10000.
std::int32_t sound_level(std::int32_t category_level, float volume);
// Left and right factors of a pan.
std::array<float, 2> pan_gains(std::int32_t pan);
// The `volumes` entry of an option level 0..4: none for 0, else n x 500 - 2000.
std::optional<std::int32_t> option_level_volume(std::uint8_t level);

// Fills all of `buffer` (sample_count floats, frames of `channels`) from the
// mixer and `voice`, at the mixer's output rate. Called with the mixer locked;
// takes the voice lock itself.
void mix_output(SoundMixer& mixer, VoicePlayback& voice, float* buffer, std::size_t sample_count,
                std::size_t channels) noexcept;
void mix_output(MixerCell& cell, float* buffer, std::size_t sample_count, std::size_t channels) noexcept;

// Main-thread operations on a mixer; each takes its lock.
void stop_sounds_by_key(MixerCell& cell, std::uint64_t key);
void update_shared_sound_entry(MixerCell& cell, std::uint64_t key, float volume, std::int32_t pan);
bool is_sound_playing(MixerCell& cell, std::uint64_t key);
void stop_all_sounds(MixerCell& cell);
void stop_music(MixerCell& cell);
bool music_playing(MixerCell& cell);
// The mixer's levels from the options' three levels; sounds of a category
// now off stop, the music stays where it is.
void apply_sound_levels(MixerCell& cell, const SoundLevels& levels);
void set_paused(MixerCell& cell, bool paused);
void set_output_rate(MixerCell& cell, std::uint32_t rate);
// The first look of a sound start: its category is off, a sound of the key
// plays already (it took the new volume and pan), or its clip is to be found.
enum class SoundStart : std::uint8_t { off, updated, load };
SoundStart begin_sound(MixerCell& cell, std::uint64_t key, SoundCategory category, float volume, std::int32_t pan);
// Adds a sound; at kMaxPlayingSounds the oldest one-shot gives way, and with
// only looping sounds nothing is added (false).
bool add_playing_sound(MixerCell& cell, PlayingSound sound);

}  // namespace vanto::audio
