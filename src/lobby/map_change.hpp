#pragma once
// The map change of the game stage. The game state only records the wish
// (map moves, recalls, a position update naming another map); the frame
// carries it out in two frames, so the loading screen is on the window
// before the blocking load: the first frame raises the loading screen and
// draws nothing else, the next one resets the per-map state and loads the
// new map (or keeps it when it is the one loaded). Main thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "land/loaded_map.hpp"
#include "land/maps_list.hpp"
#include "math/math.hpp"
#include "skin/char.hpp"

namespace vanto::audio {
class SoundOutput;
}
namespace vanto::skin {
struct ModelLibrary;
}
namespace vanto::data {
struct DataKeys;
}
namespace vanto::effect {
struct EffectStore;
}

namespace vanto::lobby {

// Kinds of a pending map change.
inline constexpr std::uint32_t kMapChangeMove = 0;
inline constexpr std::uint32_t kMapChangeMoveAndUpdate = 1;  // then the carried position update
inline constexpr std::uint32_t kMapChangeNone = 2;

// A map brings at most this many placed characters.
inline constexpr std::size_t kMaxLevelCharacters = 200;

// The looping sounds of a map: the weather's rain and thunder (their sound
// keys' ids), and one per quest-index entry.
inline constexpr std::uint64_t kRainLoopSoundId = 0xDD3F0B96EA0A9F1Dull;
inline constexpr std::uint64_t kThunderSoundId = 0x66D78315C8E50601ull;
inline constexpr std::uint64_t kQuestSoundSeed = 0x0FCEB2D8302D806Bull;

// Special states whose own music (when the state names one) outlasts a map change.
inline constexpr std::array<std::uint32_t, 8> kMusicKeepingStates{1, 2, 3, 4, 6, 9, 10, 11};

struct PendingMapChange {
    std::uint32_t kind = kMapChangeNone;
    std::array<std::uint8_t, 12> update{};  // for kMapChangeMoveAndUpdate
    std::uint32_t map_id = 0;
    math::Vec3 position{};
};

// The game's quest index as its sounds are named: the index's key and its
// number of entries.
struct QuestSoundIndex {
    std::uint64_t key = 0;
    std::size_t count = 0;
};
// The id the game tick plays entry `index`'s looping sound under: FNV-1a
// continued from kQuestSoundSeed over key and index (8 bytes each, little
// endian), bit 0 set.
std::uint64_t quest_sound_id(std::uint64_t key, std::uint64_t index);

// A placed character of the map (a windmill, a flag), animated with the map.
struct LevelCharacter {
    skin::SkinnedModel model;
    math::Mat4 placement = math::Mat4::identity();
};

// The calls into the game's other parts a map change makes, in its order.
// An empty one does nothing (its owner has not wired it).
struct MapChangeHandOffs {
    std::function<void()> close_locker;
    // Monster and NPC effects, duel visuals, then the other per-map records.
    std::function<void()> reset_per_map;
    std::function<void(const land::MapEntry* entry)> reset_minimap_view;
    std::function<QuestSoundIndex(std::uint32_t map)> index_quest_ids;
    std::function<void(std::uint32_t map, math::Vec3 position, const std::array<std::uint8_t, 12>& update)>
        apply_character_position_update;
};

// The game state as the map change reads and writes it; the game stage
// gives it over fields of its own.
struct MapChangeView {
    PendingMapChange& pending;
    std::uint32_t& current_map;
    std::uint32_t& generation;  // +1 per map load
    bool& map_ready;            // the game sets it once the new map is in place
    math::Vec3& position;       // the own character
    std::uint64_t& cell;        // its navigation cell
    land::LoadedMap& map;       // land and navigation meshes and the map's other records
    std::optional<land::MapEntry>& map_entry;
    std::vector<LevelCharacter>& level_characters;
    QuestSoundIndex& quest_index;
    std::uint32_t special_state = 0;
    std::span<const std::string> state_music{};  // music per special state
    skin::ModelLibrary* models = nullptr;      // where the level characters load
    effect::EffectStore* effects = nullptr;    // the game's effects: a loaded map gets a new store
    MapChangeHandOffs hand_offs{};
};

// What the frame lends the map change.
struct MapChangeServices {
    std::function<land::LoadedMap(land::MapId)> load_map;  // blocking, on the loader threads
    const land::MapList* maps = nullptr;
    std::function<void(std::string_view)> play_music;
    audio::SoundOutput* sounds = nullptr;
    // The client root and the shell's data keys, for the new map's effect store.
    std::filesystem::path root;
    const data::DataKeys* keys = nullptr;
};

enum class MapChangeStep : std::uint8_t {
    none,            // nothing pending
    loading_screen,  // the loading screen goes up; nothing else runs this frame
    carried_out,     // the change ran; the frame goes on with the game
};

// One frame's step of a pending change (kind 0 or 1). Without a loading
// screen up the record stays for the next frame.
MapChangeStep run_map_change(MapChangeView& view, bool loading_screen_up, const MapChangeServices& services);

}  // namespace vanto::lobby
