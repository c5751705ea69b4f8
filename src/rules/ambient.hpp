#pragma once
// The ambient-sound index the game state keeps for the current map: the map's
// music and emitters with one timer and one playing flag per emitter. The
// emitter type is the map loader's; this only needs each emitter's repeat
// interval, so it takes the type as a parameter.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vanto::rules {

template <class Emitter>
struct AmbientSounds {
    std::string music_name;
    std::vector<Emitter> emitters;        // map order
    std::vector<float> emitter_timers;    // one per emitter
    std::vector<std::uint8_t> emitter_playing;  // one per emitter, 1 while in range
    std::uint64_t map_id = 0;
};

// Builds the index for a freshly loaded map. Each timer starts at its emitter's
// interval, so an interval emitter sounds as soon as it is first in range.
// `interval_of(const Emitter&)` gives the emitter's repeat interval in seconds.
template <class Emitter, class IntervalOf>
AmbientSounds<Emitter> index_sound_emitters(std::string music_name, std::vector<Emitter> emitters,
                                            std::uint32_t map_id, IntervalOf interval_of) {
    AmbientSounds<Emitter> out;
    out.emitter_timers.reserve(emitters.size());
    for (const auto& e : emitters) out.emitter_timers.push_back(static_cast<float>(interval_of(e)));
    out.emitter_playing.assign(emitters.size(), 0);
    out.music_name = std::move(music_name);
    out.emitters = std::move(emitters);
    out.map_id = map_id;
    return out;
}

}  // namespace vanto::rules
