// Map loading and the ground queries over large maps.
//
// - The sample field loaded end to end (map list, level file, scrambled land
//   file, scrambled static mesh, pieces), against the anchor of reading the
//   same files into memory.
// - A generated map: a 50 MB land file holding a 200,000-cell navigation mesh,
//   and a 1,000,000-triangle static mesh, loaded by the world assembly, against
//   the anchor of reading both files. Goal: at most 3 s on one core.
// - `land_mesh_height` over 500,000 triangles (goal: at most 5 ms per query)
//   and `pick_navmesh_point` over 100,000 cells (goal: at most 2 ms per pick),
//   each against the anchor of one pass summing the same vertices.
// Every benchmark reports its heap calls beside its time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "alloc_count.hpp"
#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "land/ground.hpp"
#include "land/map_load.hpp"
#include "land/navi.hpp"
#include "land/wld.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_land.hpp"
#include "sample/sample_maps.hpp"
#include "support/sample_root.hpp"
#include "support/temp_dir.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_map_load {
namespace {

using namespace vanto;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

void add(bench::HeapCalls& sum, const bench::HeapCalls& more) {
    sum.main_own += more.main_own;
    sum.main_driver += more.main_driver;
    sum.other_own += more.other_own;
    sum.other_driver += more.other_driver;
    sum.frees += more.frees;
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

const data::DataKeys& keys() {
    static const data::DataKeys k = [] {
        log::install(log::Filter{log::Level::error, {}}, log::ColourStyle::never);
        return sample::sample_data_keys();
    }();
    return k;
}

// Reads the files a load reads, into memory and back out: the floor of a load.
std::size_t read_all(const std::filesystem::path& root, const std::vector<std::vector<std::string>>& files) {
    std::size_t total = 0;
    for (const auto& parts : files) {
        auto b = data::read_client_file(root, std::span<const std::string>(parts));
        if (b) total += b->size();
    }
    return total;
}

void BM_SampleFieldLoad(benchmark::State& state) {
    const data::DataKeys& k = keys();
    const std::filesystem::path& root = test::shared_sample_client_root("map_load");
    const land::MapLoadEnv env{root, k, platform::system_clock()};
    const std::vector<std::vector<std::string>> files{{"data", "glogic", "mapslist.mst"},
                                                      {"data", "glogic", "level", "sample_field.lev"},
                                                      {"data", "map", "sample_field.wld"},
                                                      {"data", "map", "sample_field.wld0"},
                                                      {"data", "piece", "Tree01.pie"},
                                                      {"data", "piece", "gate_arch.rpe"}};
    double ours = 0, anchor = 0;
    std::size_t triangles = 0;
    bench::HeapCalls heap{};
    for (auto _ : state) {
        bench::HeapCallScope scope;
        auto t = Clock::now();
        const land::LoadedMap m = land::load_map_by_id(env, land::MapId::from_parts(2, 0));
        ours += seconds_since(t);
        add(heap, scope.stop());
        triangles = m.detail_mesh ? m.detail_mesh->indices.size() / 3 : 0;
        t = Clock::now();
        benchmark::DoNotOptimize(read_all(root, files));
        anchor += seconds_since(t);
    }
    state.counters["load_ms"] = 1000 * ours / state.iterations();
    state.counters["read_ms"] = 1000 * anchor / state.iterations();
    state.counters["ratio"] = ours / anchor;
    state.counters["detail_triangles"] = static_cast<double>(triangles);
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "load");
}
BENCHMARK(BM_SampleFieldLoad)->Unit(benchmark::kMillisecond);

// A grid of squares `side` x `side` of `step` units, two clockwise cells each.
sample::NavSection grid_navmesh(int side, float step) {
    std::vector<std::array<float, 3>> v;
    for (int z = 0; z <= side; ++z)
        for (int x = 0; x <= side; ++x) {
            const float fx = static_cast<float>(x) * step, fz = static_cast<float>(z) * step;
            v.push_back({fx, 2.0f * std::sin(fx * 0.01f) * std::cos(fz * 0.013f), fz});
        }
    std::vector<std::array<std::uint32_t, 3>> t;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            const auto at = [&](int dx, int dz) { return static_cast<std::uint32_t>((z + dz) * (side + 1) + x + dx); };
            t.push_back({at(0, 0), at(0, 1), at(1, 1)});
            t.push_back({at(0, 0), at(1, 1), at(1, 0)});
        }
    return sample::navmesh_section_from_triangles(std::move(v), t);
}

// Ground tiles of 100 x 100 squares (20,000 triangles each) until `triangles`.
std::vector<sample::StaticGroupSpec> ground_tiles(std::size_t triangles) {
    std::vector<sample::StaticGroupSpec> groups;
    constexpr int kTile = 100;
    for (std::size_t done = 0, tile = 0; done < triangles; done += 2 * kTile * kTile, ++tile) {
        sample::StaticGroupSpec g;
        g.texture = "ground.tga";
        const float ox = static_cast<float>(tile % 8) * kTile, oz = static_cast<float>(tile / 8) * kTile;
        for (int z = 0; z <= kTile; ++z)
            for (int x = 0; x <= kTile; ++x) {
                const float fx = ox + static_cast<float>(x), fz = oz + static_cast<float>(z);
                g.vertices.push_back({{fx, std::sin(fx * 0.05f), fz}, {0, 1, 0}, {0, 0}});
            }
        for (int z = 0; z < kTile; ++z)
            for (int x = 0; x < kTile; ++x) {
                const auto at = [&](int dx, int dz) { return static_cast<std::uint16_t>((z + dz) * (kTile + 1) + x + dx); };
                g.indices.insert(g.indices.end(), {at(0, 0), at(0, 1), at(1, 1), at(0, 0), at(1, 1), at(1, 0)});
            }
        groups.push_back(std::move(g));
    }
    return groups;
}

struct LargeMap {
    test::TempDir dir;
    std::size_t land_bytes = 0;
    LargeMap() {
        sample::LandFileSpec spec;
        spec.type_name = "Land.Man";
        spec.navmesh = grid_navmesh(317, 8.0f);  // 200,978 cells
        spec.fog = sample::FogSpec{};
        auto land = sample::land_file_bytes(spec, keys());
        if (!land) std::abort();
        // Padding up to 50 MB where a land file keeps data this reader passes over.
        land->resize(50u << 20, 0);
        land_bytes = land->size();
        const auto groups = ground_tiles(1'000'000);
        auto mesh = sample::static_mesh_file(groups, "Default_Crypt", keys());
        if (!mesh) std::abort();
        std::filesystem::create_directories(dir.path() / "data" / "map");
        if (!platform::write_file_atomic(dir.path() / "data" / "map" / "big.wld", *land)) std::abort();
        if (!platform::write_file_atomic(dir.path() / "data" / "map" / "big.wld0", *mesh)) std::abort();
    }
};

void BM_LargeMapLoad(benchmark::State& state) {
    LargeMap map;
    const land::MapLoadEnv env{map.dir.path(), keys(), platform::system_clock()};
    const std::vector<std::vector<std::string>> files{{"data", "map", "big.wld"}, {"data", "map", "big.wld0"}};
    double ours = 0, anchor = 0;
    std::size_t cells = 0, triangles = 0;
    bench::HeapCalls heap{};
    for (auto _ : state) {
        bench::HeapCallScope scope;
        auto t = Clock::now();
        const land::LoadedMap m = land::load_map_world(env, "big.wld", land::fresh_loaded_map("big"));
        ours += seconds_since(t);
        add(heap, scope.stop());
        cells = m.navigation_mesh ? m.navigation_mesh->cells.size() : 0;
        triangles = m.static_mesh ? m.static_mesh->indices.size() / 3 : 0;
        t = Clock::now();
        benchmark::DoNotOptimize(read_all(map.dir.path(), files));
        anchor += seconds_since(t);
    }
    state.counters["load_s"] = ours / state.iterations();  // goal: at most 3
    state.counters["read_s"] = anchor / state.iterations();
    state.counters["land_mb"] = static_cast<double>(map.land_bytes) / (1 << 20);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["triangles"] = static_cast<double>(triangles);
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "load");
}
BENCHMARK(BM_LargeMapLoad)->Unit(benchmark::kSecond)->Iterations(vanto::bench::iterations(2));

land::LandMesh large_land_mesh(std::size_t triangles) {
    land::LandMesh mesh;
    for (const auto& g : ground_tiles(triangles)) {
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (const auto& v : g.vertices) {
            mesh.positions.push_back({v.position[0], v.position[1], v.position[2]});
            mesh.normals.push_back({0, 1, 0});
            mesh.colours.push_back({1, 1, 1, 1});
            mesh.uvs.push_back({0, 0});
        }
        for (auto i : g.indices) mesh.indices.push_back(base + i);
    }
    mesh.indices.resize(triangles * 3);
    return mesh;
}

void BM_LandMeshHeight(benchmark::State& state) {
    const land::LandMesh mesh = large_land_mesh(500'000);
    double ours = 0, anchor = 0;
    std::uint32_t x = 1;
    bench::HeapCalls heap{};
    for (auto _ : state) {
        x = x * 1664525u + 1013904223u;
        const float px = static_cast<float>(x % 800), pz = static_cast<float>((x >> 10) % 300);
        bench::HeapCallScope scope;
        auto t = Clock::now();
        benchmark::DoNotOptimize(land::land_mesh_height(mesh, px, pz));
        ours += seconds_since(t);
        add(heap, scope.stop());
        t = Clock::now();
        float sum = 0;
        for (std::uint32_t i : mesh.indices) sum += mesh.positions[i].y;
        benchmark::DoNotOptimize(sum);
        anchor += seconds_since(t);
    }
    state.counters["query_ms"] = 1000 * ours / state.iterations();  // goal: at most 5
    state.counters["pass_ms"] = 1000 * anchor / state.iterations();
    state.counters["ratio"] = ours / anchor;
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "query");
}
BENCHMARK(BM_LandMeshHeight)->Unit(benchmark::kMillisecond);

void BM_PickNavmeshPoint(benchmark::State& state) {
    const sample::NavSection section = grid_navmesh(224, 8.0f);  // 100,352 cells
    Bytes bytes(data::kSerialHeaderSize, 0);
    const Bytes body = sample::navmesh_section_bytes(section);
    bytes.insert(bytes.end(), body.begin(), body.end());
    auto file = data::open_serial_file(std::move(bytes), "bench", keys());
    if (!file) std::abort();
    auto read = land::read_navigation_mesh_section(*file);
    if (!read || !*read) std::abort();
    const land::NavigationMesh mesh = std::move(**read);
    land::GroundView view;
    view.navigation_mesh = &mesh;
    double ours = 0, anchor = 0;
    std::uint32_t x = 7;
    bench::HeapCalls heap{};
    for (auto _ : state) {
        x = x * 1664525u + 1013904223u;
        const float px = static_cast<float>(x % 1700), pz = static_cast<float>((x >> 11) % 1700);
        const land::PickRay ray{{px - 30, 150, pz - 40}, math::normalize_or_zero({30, -150, 40})};
        bench::HeapCallScope scope;
        auto t = Clock::now();
        benchmark::DoNotOptimize(land::pick_navmesh_point(view, ray));
        ours += seconds_since(t);
        add(heap, scope.stop());
        t = Clock::now();
        float sum = 0;
        for (const auto& c : mesh.cells)
            sum += mesh.vertices[c.vertices[0]].y + mesh.vertices[c.vertices[1]].y + mesh.vertices[c.vertices[2]].y;
        benchmark::DoNotOptimize(sum);
        anchor += seconds_since(t);
    }
    state.counters["pick_ms"] = 1000 * ours / state.iterations();  // goal: at most 2
    state.counters["pass_ms"] = 1000 * anchor / state.iterations();
    state.counters["ratio"] = ours / anchor;
    bench::report_heap_calls(state, heap, static_cast<double>(state.iterations()), "pick");
}
BENCHMARK(BM_PickNavmeshPoint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_map_load
