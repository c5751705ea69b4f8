#pragma once
// What a map load hands back: everything the client keeps of one map's files,
// from its level file and its world's files. The caller of a load owns it.
#include <optional>
#include <string>
#include <vector>

#include "land/camani.hpp"
#include "land/detail.hpp"
#include "land/land_file.hpp"
#include "land/land_records.hpp"
#include "land/level.hpp"
#include "land/navi.hpp"
#include "land/subrec_world.hpp"
#include "land/world.hpp"

namespace vanto::land {

struct LoadedMap {
    // "map <main>/<sub>" until the map list names it; a background scene's world file name.
    std::string name;
    std::vector<PlacedEffect> effects;  // the land's, then the level's
    std::vector<PiecePlacement> skin_objects;
    std::vector<CameraAnimation> camera_animations;
    std::vector<LandGate> land_gates;
    std::vector<LandGate> level_gates;
    std::vector<SpawnPoint> spawn_points;
    std::string bgm_name;
    std::vector<MapSound> sounds;
    std::optional<LandMesh> static_mesh;
    std::optional<std::string> error;  // why the map cannot be shown; none when it loaded
    std::optional<DetailMesh> detail_mesh;
    std::optional<NavigationMesh> navigation_mesh;
    std::optional<LandFog> fog;
    std::optional<LandWeather> weather;
    // Every named frame of the land's frame tree with the world box of its meshes
    // (where the lobby finds its character spots).
    std::vector<NamedBox> named_boxes;
};

inline LoadedMap fresh_loaded_map(std::string name) {
    LoadedMap m;
    m.name = std::move(name);
    return m;
}

}  // namespace vanto::land
