#include "game/map_marks.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "land/level.hpp"
#include "worldmap/minimap.hpp"

namespace vanto::game {

namespace map_marks_detail {

constexpr std::uint32_t kMarkSet = 1;
constexpr std::uint32_t kAnyGate = 0;

std::int32_t cell_of(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The centre of the first gate with the id, else of the first gate 0.
std::optional<math::Vec3> gate_centre(const land::LevelData& level, std::uint32_t gate_id) {
    const land::LandGate* found = nullptr;
    for (const land::LandGate& g : level.gates)
        if (g.word1 == gate_id) {
            found = &g;
            break;
        }
    if (!found)
        for (const land::LandGate& g : level.gates)
            if (g.word1 == kAnyGate) {
                found = &g;
                break;
            }
    if (!found) return std::nullopt;
    const auto mid = [&](std::size_t i) { return (found->point1[i] + found->point2[i]) * 0.5f; };
    return math::Vec3{mid(0), mid(1), mid(2)};
}

}  // namespace map_marks_detail

std::string describe_map_location(const MapMarkSource& source, const land::MapList& maps, std::uint32_t map_id,
                                  std::optional<math::Vec3> position) {
    using namespace map_marks_detail;
    const land::MapEntry* entry = land::find_map_entry(maps, land::MapId{map_id});
    if (!entry) return fmt::format("Map {}/{}", map_id & 0xFFFFu, map_id >> 16);
    if (position && std::isfinite(position->x) && std::isfinite(position->y) && std::isfinite(position->z)) {
        const worldmap::MinimapSource mm{source.root, source.textures, source.keys};
        if (auto info = worldmap::load_minimap_info(mm, entry->level_file)) {
            // Whole units first, halves away from zero, then whole cells toward zero.
            const float gx = (std::round(position->x) - info->origin_x) / kMarkCellUnits;
            const float gz = (std::round(position->z) - info->origin_z) / kMarkCellUnits;
            return fmt::format("{} ({}, {})", entry->map_name, cell_of(gx), cell_of(gz));
        }
    }
    return entry->map_name;
}

std::array<std::string, 2> build_map_mark_texts(const MapMarkSource& source, const land::MapList& maps,
                                                const net::JoinRecord::MapMarks& marks) {
    using namespace map_marks_detail;
    std::array<std::string, 2> out{std::string(kMarkNotSaved), std::string(kMarkNotSaved)};
    if (marks.recall_flags & kMarkSet) {
        const auto& p = marks.recall_position;
        out[0] = describe_map_location(source, maps, marks.recall_map, math::Vec3{p[0], p[1], p[2]});
    }
    if (marks.respawn_flags & kMarkSet) {
        std::optional<math::Vec3> at;
        const land::MapEntry* entry = land::find_map_entry(maps, land::MapId{marks.respawn_map});
        if (entry && source.keys) {
            // A level file that does not load only costs the position.
            if (auto level = land::load_level_file(source.root, entry->level_file, *source.keys))
                at = gate_centre(*level, marks.respawn_gate);
        }
        out[1] = describe_map_location(source, maps, marks.respawn_map, at);
    }
    return out;
}

void rebuild_map_mark_texts(GameState& state) {
    const net::JoinRecord::MapMarks marks = state.own_info ? state.own_info->map_marks : net::JoinRecord::MapMarks{};
    state.map_mark_texts = build_map_mark_texts(state.status.marks_source, state.map_list, marks);
}

}  // namespace vanto::game
