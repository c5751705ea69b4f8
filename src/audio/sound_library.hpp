#pragma once
// Sounds by file name: the client root the sound files are found under, the
// cache of decoded clips, and the mixer as the program's sound output. With
// the named-sound table, the listener and the music name of named_sound
// these are the sound library; each record keeps its own lock, and none is
// held while the mixer's lock is taken except the music name's (always
// first), so the order is library, mixer, voice.
//
// Files: "sounds"/"sfx"/<name> (RIFF/WAVE) and "sounds"/"bgm"/<name> (Ogg
// Vorbis), every component matched without ASCII case. A name must be one
// plain path component; any other is a file that cannot be loaded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "audio/mixer.hpp"
#include "audio/named_sound.hpp"

namespace vanto::audio {

void set_sound_root(const std::filesystem::path& root);
std::optional<std::filesystem::path> sound_root();

// The three option levels: the listener keeps them for whoever places
// sounds, the mixer turns them into its category levels at once.
void apply_sound_options(const SoundLevels& levels);
// The levels last applied; none before the first apply_sound_options.
std::optional<SoundLevels> applied_sound_levels();
// No root, no levels applied, the mixer's levels back to full; for tests and
// a fresh start.
void reset_sound_library();

// The clip of a sound file from the cache, loaded and decoded on its first
// request (without any lock held). A failure is cached too and logged once:
// "sound {} not loaded". Without a client root: none, nothing cached.
std::shared_ptr<const SoundClip> find_sound_clip(std::string_view name);

// Starts `name` under `key` on the mixer. True when it started or when the
// key was already playing (then only volume and pan change).
bool play_sound(MixerCell& cell, std::uint64_t key, std::string_view name, SoundCategory category, bool looping,
                float volume, std::int32_t pan);

// The music by name: blanks trimmed; the same track (ASCII case ignored)
// goes on where it is; "null" or nothing stops it; a file that cannot be read
// stops it and logs "music {} not loaded". Without a client root the music
// playing goes on.
void play_music(MixerCell& cell, std::string_view name);

// The process mixer as a SoundOutput.
std::shared_ptr<SoundOutput> mixer_sound_output();

// Blanks (Unicode white space) off both ends.
std::string_view trim_sound_name(std::string_view name);

}  // namespace vanto::audio
