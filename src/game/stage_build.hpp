#pragma once
// Building the game stage: from the join record and the game data the lobby
// holds, a complete new GameState — the map with its decorations, the own
// character, its skills, buffs, equipment and bag, the monster and skill
// tables. No step is fatal: what cannot be read is logged and left empty.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/fsys.hpp"
#include "land/loaded_map.hpp"
#include "land/maps_list.hpp"
#include "platform/clock.hpp"

namespace vanto::net {
struct JoinRecord;
}
namespace vanto::rules {
struct GameLogicData;
}
namespace vanto::settings {
struct ClientOptions;
}
namespace vanto::skin {
struct ModelLibrary;
}

namespace vanto::game {

struct ClubPart;
struct GameState;
struct LandSkinObject;

// What the build borrows from the shell.
struct StageResources {
    const std::filesystem::path& root;
    const data::DataKeys& keys;
    const platform::Clock& clock;
    const data::TextureIndex* textures = nullptr;
    // The program's options record, shared with the stage (none: the stage
    // reads its own from the client folder).
    std::shared_ptr<settings::ClientOptions> options = nullptr;
};

// What the build calls beyond its own folder. Every member may be empty.
struct StageHooks {
    // Called over and over while the map loads on its own thread: the entry
    // keeps the session polled (heartbeats out, events queued) meanwhile.
    std::function<void()> wait;
    // The map loader; empty: load_map_threaded.
    std::function<land::LoadedMap(land::MapId)> load_map;
    std::function<void(std::string_view name)> play_music;
    // Stops a named sound by its key (hash_name).
    std::function<void(std::uint64_t key)> stop_named_sound;
    // Sets the sound levels from the options of vanto_rs.ini.
    std::function<void(const settings::ClientOptions&)> apply_sound_options;
};

// The own club's badge: found in the badge cache, or queued for a request.
class ClubMarks {
public:
    virtual ~ClubMarks() = default;
    virtual void find_or_request_club_mark(ClubPart& club, std::uint32_t club_id, std::uint32_t badge_version) = 0;
};
// Offered on the stage's services; none offered: nothing is requested.

std::unique_ptr<GameState> build_game_stage(const StageResources& resources, std::unique_ptr<net::JoinRecord> join,
                                            skin::ModelLibrary skin_index,
                                            std::shared_ptr<const rules::GameLogicData> logic,
                                            const StageHooks& hooks = {});

// What the build read, handed to the features attached since: the own club's
// badge to its ClubMarks, the voice settings to its VoiceOutput (each only
// when offered).
void hand_built_settings(GameState& state);

// The first kMaxLandSkinObjects decorations of the map, loaded and playing
// their idle clip (or their first clip); one that fails is logged and left out.
std::vector<LandSkinObject> load_land_skin_objects(skin::ModelLibrary& library,
                                                   std::span<const land::PiecePlacement> placements);

}  // namespace vanto::game
