#include "land/map_load.hpp"

#include <fmt/core.h>

#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "data/fsys.hpp"
#include "data/sfile.hpp"
#include "land/piece.hpp"
#include "land/wld.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::land {

namespace map_load_detail {

constexpr std::string_view kTarget = "VantoClient::land::map";

// Runs one step of a load; a panic inside it becomes the error `on_panic` makes.
template <class T, class F>
Result<T> guarded(F&& step, Error (*on_panic)(std::string_view)) {
    try {
        return step();
    } catch (const PanicUnwind& p) {
        return fail(on_panic(p.message));
    }
}

Result<LandMesh> load_static_mesh(const MapLoadEnv& env, const std::string& name) {
    auto bytes = data::read_client_file(env.root, {"data", "map", name});
    if (!bytes) return fail(fmt::format("{} not found (maps without a static mesh are not supported yet)", name));
    VANTO_TRY(file, open_static_mesh_file(std::move(*bytes), name, env.keys));
    return read_wld_file(file);
}

}  // namespace map_load_detail

Error world_loader_panic_error(std::string_view text) {
    Error e("world loader panicked");
    if (!text.empty()) e.causes.emplace_back(text);
    return e;
}

Error static_mesh_panic_error(std::string_view text) {
    Error e("static mesh loader panicked");
    if (!text.empty()) e.causes.emplace_back(text);
    return e;
}

Error detail_panic_error(std::string_view text) {
    Error e("detail builder panicked");
    if (!text.empty()) e.causes.emplace_back(text);
    return e;
}

std::string format_load_time(std::chrono::nanoseconds d) {
    const double ns = static_cast<double>(d.count());
    if (ns >= 1e9) return fmt::format("{:.3g} s", ns / 1e9);
    if (ns >= 1e6) return fmt::format("{:.3g} ms", ns / 1e6);
    if (ns >= 1e3) return fmt::format("{:.3g} µs", ns / 1e3);
    return fmt::format("{} ns", d.count());
}

Result<data::SerialFile> open_static_mesh_file(std::vector<std::uint8_t> bytes, std::string_view name,
                                               const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    if (file.type_name == kDefaultCryptType && file.size() > data::kSerialHeaderSize) {
        VANTO_TRY(k, land_scramble_keys(keys, name));
        unscramble_land_bytes(std::span(file.data).subspan(data::kSerialHeaderSize), k);
    }
    return file;
}

LoadedMap load_map_world(const MapLoadEnv& env, std::string_view world, LoadedMap record) {
    using namespace map_load_detail;
    const auto start = env.clock.now();
    const std::string w(world);
    const std::string mesh_name = w + "0";

    auto mesh = guarded<LandMesh>([&] { return load_static_mesh(env, mesh_name); }, &static_mesh_panic_error);
    if (mesh) {
        log::info(kTarget, "{}: {} triangles, {} textures", mesh_name, mesh->indices.size() / 3,
                  mesh->material_groups.size());
        record.static_mesh = std::move(*mesh);
    } else {
        log::warn(kTarget, "{}: {}", w, mesh.error().full());
    }

    auto finish = [&](LoadedMap& r) {
        log::info(kTarget, "map {} loaded in {}", r.name,
                  format_load_time(std::chrono::duration_cast<std::chrono::nanoseconds>(env.clock.now() - start)));
    };

    auto land_bytes = data::read_client_file(env.root, {"data", "map", w});
    if (!land_bytes) {
        if (!record.static_mesh) record.error = fmt::format("{} not found", w);
        finish(record);
        return record;
    }
    auto land = guarded<LandFile>([&] { return read_land_file(std::move(*land_bytes), w, env.keys); },
                                  &world_loader_panic_error);
    if (!land) {
        log::error(kTarget, "{}: {}", w, land.error().full());
        if (!record.static_mesh) record.error = land.error().full();
        finish(record);
        return record;
    }
    for (const auto& text : land->warnings) log::warn(kTarget, "{}: {}", w, text);

    DetailMesh detail;
    std::vector<std::string> warnings;
    std::vector<NamedBox> boxes;
    auto built = guarded<bool>(
        [&]() -> Result<bool> {
            const math::Mat4 identity = math::Mat4::identity();
            build_land_detail(detail, land->frames, identity, &boxes);
            auto place = [&](const std::vector<PiecePlacement>& list, PieceForm form) {
                PieceCache cache(env.root, form);
                for (const PiecePlacement& p : list) {
                    auto piece = cache.get(p.piece_name, warnings);
                    if (!piece) continue;
                    const math::Mat4 m = math::Mat4::from_rows(p.transform);
                    build_land_detail(detail, piece->frames, m);
                    if (piece->static_mesh) transform_detail_mesh(detail, *piece->static_mesh, m);
                }
            };
            place(land->replace_pieces, PieceForm::replace_piece);
            place(land->pieces, PieceForm::piece);
            return true;
        },
        &detail_panic_error);
    if (!built) {
        detail = DetailMesh{};
        boxes.clear();
        warnings = {built.error().full()};
    }
    for (std::size_t i = 0; i < warnings.size() && i < kMaxLoggedPieceWarnings; ++i)
        log::warn(kTarget, "{}: piece {}", w, warnings[i]);

    const std::size_t triangles = detail.indices.size() / 3;
    log::info(kTarget,
              "{} v0x{:x}: navigation {} cells, {} replace pieces, {} pieces, {} skin objects, {} cameras, {} gates, "
              "detail {} triangles",
              w, land->version, land->navigation_mesh ? land->navigation_mesh->cells.size() : 0,
              land->replace_pieces.size(), land->pieces.size(), land->skin_objects.size(),
              land->camera_animations.size(), land->gates.size(), triangles);
    if (!record.static_mesh && detail.indices.empty()) record.error = "no land geometry";
    record.detail_mesh = std::move(detail);
    record.named_boxes = std::move(boxes);
    record.navigation_mesh = std::move(land->navigation_mesh);
    record.fog = land->fog;
    record.skin_objects = std::move(land->skin_objects);
    record.camera_animations = std::move(land->camera_animations);
    record.land_gates = std::move(land->gates);
    record.effects = std::move(land->effects);
    record.weather = land->weather;
    record.bgm_name = std::move(land->bgm_name);
    record.sounds = std::move(land->sounds);
    finish(record);
    return record;
}

LoadedMap load_map_by_id(const MapLoadEnv& env, MapId id) {
    using namespace map_load_detail;
    const MapList list = load_maps_list(env.root, env.keys);
    LoadedMap record = fresh_loaded_map(fmt::format("map {}", format_map_id(id)));
    const MapEntry* entry = find_map_entry(list, id);
    if (!entry) {
        log::error(kTarget, "map id {} not in mapslist.mst", format_map_id(id));
        record.error = "map not in mapslist.mst";
        return record;
    }
    record.name = entry->map_name;
    std::string world;
    std::vector<PlacedEffect> level_effects;
    if (auto level = load_level_file(env.root, entry->level_file, env.keys)) {
        log::info(kTarget, "{}: {} gates, {} level effects", entry->level_file, level->gates.size(),
                  level->effects.size());
        record.level_gates = std::move(level->gates);
        record.spawn_points = std::move(level->spawn_points);
        level_effects = std::move(level->effects);
        world = std::move(level->world_file_name);
    } else if (auto header = read_level_header(env.root, entry->level_file, env.keys)) {
        log::warn(kTarget, "{}: gates not read: {}", entry->level_file, level.error().full());
        world = std::move(*header);
    } else {
        log::error(kTarget, "{}: {}", record.name, header.error().full());
        record.error = header.error().full();
        return record;
    }
    std::string bgm = entry->bgm_name;
    record = load_map_world(env, world, std::move(record));
    record.bgm_name = std::move(bgm);
    for (auto& e : level_effects) record.effects.push_back(std::move(e));
    return record;
}

Result<LoadedMap> run_on_map_load_thread(const std::function<LoadedMap()>& body) {
    std::optional<LoadedMap> result;
    std::optional<std::string> panic_text;
    try {
        // The readers walk their trees with loops and explicit stacks, so the
        // thread's default stack is enough.
        std::thread t = spawn_thread(std::string(kMapLoadThreadName), [&] {
            try {
                result = body();
            } catch (const PanicUnwind& p) {
                panic_text = p.message;
                throw;  // the thread's own handler ends it as any panic
            }
        });
        t.join();
    } catch (const std::system_error& e) {
        return fail(fmt::format("loader thread did not start: {}", e.what()));
    }
    if (result) return std::move(*result);
    if (panic_text) return fail(fmt::format("loader panicked: {}", *panic_text));
    return fail("loader thread failed");
}

LoadedMap run_map_loader(MapId id, const std::function<LoadedMap()>& body) {
    auto result = run_on_map_load_thread(body);
    if (result) return std::move(*result);
    log::error(map_load_detail::kTarget, "map loader thread failed (map {})", format_map_id(id));
    LoadedMap failed = fresh_loaded_map(fmt::format("map {}", format_map_id(id)));
    failed.error = "map loader failed";
    return failed;
}

LoadedMap load_map_threaded(const MapLoadEnv& env, MapId id) {
    return run_map_loader(id, [&] { return load_map_by_id(env, id); });
}

}  // namespace vanto::land
