// Navigation-mesh queries on a generated map of about 100,000 cells: a gently
// rolling terrain grid of 16-unit squares (3,616 units across) (two cells each) with long walls that have
// a few gaps, and three islands cut off by a moat.
//
// The path search runs side by side with Recast/Detour (Debian's librecast-dev) on
// the same triangles: each cell becomes a three-vertex Detour polygon with its
// shared-edge links, split into 32 x 32-square tiles (Detour indexes vertices with
// 16 bits). The same 1,000 start and goal pairs go to our `find_path` (snapping
// and smoothing included) and to `dtNavMeshQuery::findPath` + `findStraightPath`;
// both report the median and 99th percentile per query, and ours its heap calls
// in a second pass over the pairs (a steady stream allocates nothing).
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "alloc_count.hpp"
#include "data/sfile.hpp"
#include "land/navi.hpp"
#include "sample/sample_maps.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_navmesh {
namespace {

namespace sample = vanto::sample;
// The mesh files here are plain: nothing to unscramble with.
const vanto::data::DataKeys kNoKeys{};
using vanto::land::NavigationMesh;
using vanto::math::Vec3;

// Per-query times are this thread's processor time, so other work on a shared
// machine does not stretch them.
struct Clock {
    using time_point = std::chrono::nanoseconds;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    }
};

constexpr int kSquares = 226;  // per side: 102,152 cells before walls and moats
constexpr float kSquareSize = 16.0f;  // a 64-unit grid square holds 32 cells
constexpr int kTileSquares = 32;
constexpr int kTiles = (kSquares + kTileSquares - 1) / kTileSquares;
constexpr int kPairs = 1000;

float terrain(float x, float z) { return 1.5f * std::sin(x * 0.008f) * std::cos(z * 0.005f); }

bool removed(int i, int j) {
    // Walls along x at squares 45, 100, 160 and along z at 70, 150, with gaps.
    for (int wx : {45, 100, 160}) {
        if (i == wx && j > 8 && j < kSquares - 8 && (j % 60) > 4) return true;
    }
    for (int wz : {70, 150}) {
        if (j == wz && i > 8 && i < kSquares - 8 && ((i + 30) % 70) > 5) return true;
    }
    // Three islands of 10 x 10 squares inside a moat one square wide.
    for (auto [ix, iz] : {std::pair{20, 20}, std::pair{120, 190}, std::pair{190, 30}}) {
        const bool in_ring = i >= ix - 1 && i <= ix + 10 && j >= iz - 1 && j <= iz + 10;
        const bool in_island = i >= ix && i < ix + 10 && j >= iz && j < iz + 10;
        if (in_ring && !in_island) return true;
    }
    return false;
}

// Whether (x, z) lies on a square that has cells (walls and moats have none).
bool on_mesh(float x, float z) {
    return !removed(static_cast<int>(x / kSquareSize), static_cast<int>(z / kSquareSize));
}

struct World {
    NavigationMesh mesh;
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<std::array<int, 2>> square_of;  // per cell
    sample::NavSection section;
};

std::uint32_t vertex_id(int i, int j) { return static_cast<std::uint32_t>(i * (kSquares + 1) + j); }

const World& world() {
    static const World w = [] {
        World out;
        for (int i = 0; i <= kSquares; ++i) {
            for (int j = 0; j <= kSquares; ++j) {
                const float x = i * kSquareSize, z = j * kSquareSize;
                out.vertices.push_back({x, terrain(x, z), z});
            }
        }
        for (int j = 0; j < kSquares; ++j) {
            for (int i = 0; i < kSquares; ++i) {
                if (removed(i, j)) continue;
                out.triangles.push_back({vertex_id(i, j), vertex_id(i, j + 1), vertex_id(i + 1, j + 1)});
                out.triangles.push_back({vertex_id(i, j), vertex_id(i + 1, j + 1), vertex_id(i + 1, j)});
                out.square_of.push_back({i, j});
                out.square_of.push_back({i, j});
            }
        }
        out.section = sample::navmesh_section_from_triangles(out.vertices, out.triangles);
        std::vector<std::uint8_t> bytes(vanto::data::kSerialHeaderSize, 0);
        const auto body = sample::navmesh_section_bytes(out.section);
        bytes.insert(bytes.end(), body.begin(), body.end());
        auto file = vanto::data::open_serial_file(std::move(bytes), "bench.lnd", kNoKeys);
        auto mesh = vanto::land::read_navigation_mesh_section(*file);
        if (!mesh || !*mesh) std::abort();
        out.mesh = std::move(**mesh);
        return out;
    }();
    return w;
}

// ---- Detour on the same triangles ----

struct DetourWorld {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::vector<dtPolyRef> ref_of_cell;
    ~DetourWorld() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }
};

constexpr float kDetourCellSize = 1.0f;
constexpr float kDetourCellHeight = 0.01f;
constexpr float kDetourMinY = -10.0f, kDetourMaxY = 10.0f;

const DetourWorld& detour_world() {
    static const std::unique_ptr<DetourWorld> d = [] {
        const World& w = world();
        auto out = std::make_unique<DetourWorld>();
        out->ref_of_cell.assign(w.triangles.size(), 0);
        out->nav = dtAllocNavMesh();
        dtNavMeshParams params{};
        params.orig[0] = 0;
        params.orig[1] = kDetourMinY;
        params.orig[2] = 0;
        params.tileWidth = kTileSquares * kSquareSize;
        params.tileHeight = kTileSquares * kSquareSize;
        params.maxTiles = kTiles * kTiles;
        params.maxPolys = kTileSquares * kTileSquares * 2;
        if (dtStatusFailed(out->nav->init(&params))) std::abort();

        for (int tx = 0; tx < kTiles; ++tx) {
            for (int tz = 0; tz < kTiles; ++tz) {
                const int i0 = tx * kTileSquares, j0 = tz * kTileSquares;
                // Cells of this tile, in cell order, and their local vertices.
                std::vector<std::uint32_t> cells;
                for (std::uint32_t c = 0; c < w.triangles.size(); ++c) {
                    const auto sq = w.square_of[c];
                    if (sq[0] / kTileSquares == tx && sq[1] / kTileSquares == tz) cells.push_back(c);
                }
                if (cells.empty()) continue;
                std::vector<int> local(w.vertices.size(), -1);
                std::vector<unsigned short> verts;
                std::vector<int> poly_of(w.triangles.size(), -1);
                for (std::size_t p = 0; p < cells.size(); ++p) poly_of[cells[p]] = static_cast<int>(p);
                auto local_vertex = [&](std::uint32_t v) {
                    if (local[v] < 0) {
                        local[v] = static_cast<int>(verts.size() / 3);
                        const auto& p = w.vertices[v];
                        verts.push_back(static_cast<unsigned short>(std::lround((p[0] - i0 * kSquareSize) / kDetourCellSize)));
                        verts.push_back(static_cast<unsigned short>(std::lround((p[1] - kDetourMinY) / kDetourCellHeight)));
                        verts.push_back(static_cast<unsigned short>(std::lround((p[2] - j0 * kSquareSize) / kDetourCellSize)));
                    }
                    return static_cast<unsigned short>(local[v]);
                };
                const int tile_size = static_cast<int>(kTileSquares * kSquareSize / kDetourCellSize);
                std::vector<unsigned short> polys;
                for (std::uint32_t c : cells) {
                    // Detour's polygons run the other way round: vertices 0, 2, 1.
                    const auto& t = w.triangles[c];
                    const std::array<std::uint32_t, 3> order{t[0], t[2], t[1]};
                    const std::array<int, 3> our_edge{2, 1, 0};  // Detour edge k is our edge our_edge[k]
                    std::array<unsigned short, 3> vi{};
                    for (int k = 0; k < 3; ++k) vi[k] = local_vertex(order[k]);
                    for (int k = 0; k < 3; ++k) polys.push_back(vi[k]);
                    for (int k = 0; k < 3; ++k) {
                        const auto& link = w.mesh.cells[c].links[our_edge[k]];
                        if (link.present && poly_of[link.neighbour] >= 0) {
                            polys.push_back(static_cast<unsigned short>(poly_of[link.neighbour]));
                            continue;
                        }
                        // A link into the next tile is a portal on the tile's side.
                        const unsigned short* a = &verts[vi[k] * 3];
                        const unsigned short* b = &verts[vi[(k + 1) % 3] * 3];
                        unsigned short nei = 0x800f;  // wall
                        if (link.present) {
                            if (a[0] == 0 && b[0] == 0) nei = 0x8000 | 0;
                            else if (a[2] == tile_size && b[2] == tile_size) nei = 0x8000 | 1;
                            else if (a[0] == tile_size && b[0] == tile_size) nei = 0x8000 | 2;
                            else if (a[2] == 0 && b[2] == 0) nei = 0x8000 | 3;
                        }
                        polys.push_back(nei);
                    }
                }
                std::vector<unsigned short> flags(cells.size(), 1);
                std::vector<unsigned char> areas(cells.size(), 0);
                dtNavMeshCreateParams cp{};
                cp.verts = verts.data();
                cp.vertCount = static_cast<int>(verts.size() / 3);
                cp.polys = polys.data();
                cp.polyFlags = flags.data();
                cp.polyAreas = areas.data();
                cp.polyCount = static_cast<int>(cells.size());
                cp.nvp = 3;
                cp.walkableHeight = 2;
                cp.walkableRadius = 0;
                cp.walkableClimb = 1;
                cp.bmin[0] = i0 * kSquareSize;
                cp.bmin[1] = kDetourMinY;
                cp.bmin[2] = j0 * kSquareSize;
                cp.bmax[0] = cp.bmin[0] + kTileSquares * kSquareSize;
                cp.bmax[1] = kDetourMaxY;
                cp.bmax[2] = cp.bmin[2] + kTileSquares * kSquareSize;
                cp.cs = kDetourCellSize;
                cp.ch = kDetourCellHeight;
                cp.tileX = tx;
                cp.tileY = tz;
                cp.buildBvTree = true;
                unsigned char* data = nullptr;
                int size = 0;
                if (!dtCreateNavMeshData(&cp, &data, &size)) std::abort();
                dtTileRef tile_ref = 0;
                if (dtStatusFailed(out->nav->addTile(data, size, DT_TILE_FREE_DATA, 0, &tile_ref))) std::abort();
                const dtPolyRef base = out->nav->getPolyRefBase(out->nav->getTileByRef(tile_ref));
                for (std::size_t p = 0; p < cells.size(); ++p) out->ref_of_cell[cells[p]] = base | static_cast<dtPolyRef>(p);
            }
        }
        out->query = dtAllocNavMeshQuery();
        if (dtStatusFailed(out->query->init(out->nav, 65535))) std::abort();
        return out;
    }();
    return *d;
}

struct Pair {
    std::uint32_t from_cell, to_cell;
    Vec3 from, to;
};

Vec3 centre_of(std::uint32_t cell) {
    const auto& c = world().mesh.cells[cell].centre;
    return {c.x, c.y, c.z};
}

const std::vector<Pair>& pairs() {
    static const std::vector<Pair> p = [] {
        std::mt19937 rng(12345);
        const auto n = static_cast<std::uint32_t>(world().mesh.cells.size());
        std::uniform_int_distribution<std::uint32_t> pick(0, n - 1);
        std::vector<Pair> out;
        // The smoke run takes 20 of them: the searches are most of its time.
        const int count = vanto::bench::smoke_or(20, kPairs);
        for (int k = 0; k < count; ++k) {
            const std::uint32_t a = pick(rng), b = pick(rng);
            out.push_back({a, b, centre_of(a), centre_of(b)});
        }
        return out;
    }();
    return p;
}

double percentile(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(share * static_cast<double>(v.size() - 1))];
}

double micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void BM_FindPathAgainstDetour(benchmark::State& state) {
    const World& w = world();
    const DetourWorld& d = detour_world();
    const auto& ps = pairs();
    vanto::land::NavPathScratch scratch;
    dtQueryFilter filter;
    std::vector<dtPolyRef> corridor(8192);
    std::vector<float> straight(3 * 2048);
    std::vector<unsigned char> straight_flags(2048);
    std::vector<dtPolyRef> straight_refs(2048);
    std::vector<double> ours, theirs;
    std::size_t ours_found = 0, theirs_found = 0;
    vanto::bench::HeapCalls steady{};
    for (auto _ : state) {
        ours.clear();
        theirs.clear();
        ours_found = theirs_found = 0;
        for (const Pair& p : ps) {
            const auto t0 = Clock::now();
            auto path = vanto::land::find_path(w.mesh, p.from, p.to, scratch);
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(path);
            ours.push_back(micros(t0, t1));
            ours_found += path.has_value();

            const float from[3] = {p.from.x, p.from.y, p.from.z}, to[3] = {p.to.x, p.to.y, p.to.z};
            const auto t2 = Clock::now();
            int corridor_size = 0, straight_count = 0;
            dtStatus s = d.query->findPath(d.ref_of_cell[p.from_cell], d.ref_of_cell[p.to_cell], from, to, &filter,
                                           corridor.data(), &corridor_size, static_cast<int>(corridor.size()));
            if (dtStatusSucceed(s) && corridor_size > 0) {
                d.query->findStraightPath(from, to, corridor.data(), corridor_size, straight.data(),
                                          straight_flags.data(), straight_refs.data(), &straight_count, 2048);
            }
            const auto t3 = Clock::now();
            benchmark::DoNotOptimize(straight_count);
            theirs.push_back(micros(t2, t3));
            // Detour answers a partial path toward the nearest cell when there is no
            // route; count only the ones that end in the goal's polygon.
            theirs_found += dtStatusSucceed(s) && corridor_size > 0 && corridor[corridor_size - 1] == d.ref_of_cell[p.to_cell];
        }
        // The stream again: once the scratch has grown it allocates nothing.
        vanto::bench::HeapCallScope scope;
        for (const Pair& p : ps) benchmark::DoNotOptimize(vanto::land::find_path(w.mesh, p.from, p.to, scratch));
        steady = scope.stop();
    }
    state.counters["cells"] = static_cast<double>(w.mesh.cells.size());
    state.counters["ours_median_us"] = percentile(ours, 0.5);
    state.counters["ours_p99_us"] = percentile(ours, 0.99);
    state.counters["detour_median_us"] = percentile(theirs, 0.5);
    state.counters["detour_p99_us"] = percentile(theirs, 0.99);
    state.counters["median_ratio"] = percentile(ours, 0.5) / percentile(theirs, 0.5);
    state.counters["ours_found"] = static_cast<double>(ours_found);
    state.counters["detour_found"] = static_cast<double>(theirs_found);
    state.counters["steady_heap_calls"] = static_cast<double>(steady.own());
}
BENCHMARK(BM_FindPathAgainstDetour)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(3));

// Median time per call over batches of 100 calls.
template <class Fn>
void time_batches(benchmark::State& state, int batches, Fn&& fn) {
    std::vector<double> per_call;
    per_call.reserve(static_cast<std::size_t>(batches));
    vanto::bench::HeapCalls calls{};
    for (auto _ : state) {
        per_call.clear();
        vanto::bench::HeapCallScope scope;
        for (int b = 0; b < batches; ++b) {
            const auto t0 = Clock::now();
            for (int k = 0; k < 100; ++k) fn(b * 100 + k);
            per_call.push_back(micros(t0, Clock::now()) / 100.0);
        }
        calls = scope.stop();
    }
    state.counters["median_us"] = percentile(per_call, 0.5);
    state.counters["p99_us"] = percentile(per_call, 0.99);
    state.counters["heap_calls"] = static_cast<double>(calls.own());
}

void BM_GroundHeightOnMesh(benchmark::State& state) {
    const World& w = world();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(1.0f, kSquares * kSquareSize - 1.0f);
    std::vector<Vec3> points;
    while (points.size() < 100000) {
        const float x = coord(rng), z = coord(rng);
        if (!on_mesh(x, z)) continue;
        points.push_back({x, terrain(x, z) + 0.5f, z});
    }
    time_batches(state, 1000, [&](int k) {
        const Vec3& p = points[k];
        benchmark::DoNotOptimize(vanto::land::navmesh_ground_height(w.mesh, p.x, p.y, p.z));
    });
}
BENCHMARK(BM_GroundHeightOnMesh)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(3));

void BM_GroundHeightOffMesh(benchmark::State& state) {
    const World& w = world();
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> coord(0.0f, kSquares * kSquareSize);
    std::vector<Vec3> points;
    for (int k = 0; k < 2000; ++k) points.push_back({-3.0f, 0, coord(rng)});  // 3 units beyond the x = 0 edge
    time_batches(state, 20, [&](int k) {
        const Vec3& p = points[k];
        benchmark::DoNotOptimize(vanto::land::navmesh_ground_height(w.mesh, p.x, p.y, p.z));
    });
}
BENCHMARK(BM_GroundHeightOffMesh)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(1));

void BM_CanWalkStraight50(benchmark::State& state) {
    const World& w = world();
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> coord(60.0f, kSquares * kSquareSize - 60.0f);  // 50-unit legs stay on the map
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::vector<std::pair<Vec3, Vec3>> legs;
    while (legs.size() < 100000) {
        const float x = coord(rng), z = coord(rng), a = angle(rng);
        if (!on_mesh(x, z)) continue;  // a character stands on the mesh
        const float x2 = x + 50.0f * std::cos(a), z2 = z + 50.0f * std::sin(a);
        legs.push_back({{x, terrain(x, z), z}, {x2, terrain(x2, z2), z2}});
    }
    std::size_t walkable = 0;
    time_batches(state, 1000, [&](int k) {
        walkable += vanto::land::can_walk_straight(w.mesh, legs[k].second, legs[k].first);
    });
    state.counters["walkable_share"] = static_cast<double>(walkable) / (100000.0 * state.iterations());
}
BENCHMARK(BM_CanWalkStraight50)->Unit(benchmark::kMillisecond)->Iterations(vanto::bench::iterations(3));

}  // namespace
}  // namespace vanto::bench_navmesh
