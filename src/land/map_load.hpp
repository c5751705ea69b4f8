#pragma once
// Map loading: a map id becomes a `LoadedMap` on the "map load" thread. The
// map list and the level file name the world; the world's static mesh, land
// file and pieces are assembled into the record. Every failing step turns
// into a log line and, where the map cannot be shown, the record's error.
#include <filesystem>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>
#include <string>
#include <string_view>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "land/loaded_map.hpp"
#include "land/maps_list.hpp"
#include "platform/clock.hpp"
#include "platform/error.hpp"

namespace vanto::land {

// What a load borrows from its caller (the shell owns all three).
struct MapLoadEnv {
    const std::filesystem::path& root;
    const data::DataKeys& keys;
    const platform::Clock& clock;
};

inline constexpr std::string_view kMapLoadThreadName = "map load";
// More failed piece loads than this are not logged one by one.
inline constexpr std::size_t kMaxLoggedPieceWarnings = 20;
inline constexpr std::string_view kDefaultCryptType = "Default_Crypt";

// The error values of a step that ended in a panic.
Error world_loader_panic_error(std::string_view text);
Error static_mesh_panic_error(std::string_view text);
Error detail_panic_error(std::string_view text);

// Opens a static mesh file; a "Default_Crypt" body longer than nothing is
// unscrambled with the [land] constants (an error when they are missing).
Result<data::SerialFile> open_static_mesh_file(std::vector<std::uint8_t> bytes, std::string_view name,
                                               const data::DataKeys& keys);

// "12.5 ms": the duration as a decimal number with the largest unit (s, ms, µs,
// ns) that keeps it at least 1.
std::string format_load_time(std::chrono::nanoseconds d);

// Fills the world parts of `record` from data/map/<world> (land file),
// data/map/<world>0 (static mesh) and data/piece. Never fails.
LoadedMap load_map_world(const MapLoadEnv& env, std::string_view world, LoadedMap record);

// The map list, the level file, then the world. Never fails.
LoadedMap load_map_by_id(const MapLoadEnv& env, MapId id);

// `body` on a "map load" thread, waited for at once: its record, or why there
// is none (the thread did not start, or the body panicked with a message).
Result<LoadedMap> run_on_map_load_thread(const std::function<LoadedMap()>& body);

// `body` on the "map load" thread, waited for at once; a body that panics (or
// a thread that does not start) gives a record named "map <main>/<sub>" with the
// error "map loader failed".
LoadedMap run_map_loader(MapId id, const std::function<LoadedMap()>& body);

// load_map_by_id on the "map load" thread: what the game stage, the lobby and
// the window's resume call.
LoadedMap load_map_threaded(const MapLoadEnv& env, MapId id);

}  // namespace vanto::land
