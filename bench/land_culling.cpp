// Culling a map's land pieces once per frame: 4,000 pieces in 200 groups laid
// out on a grid around the camera, tested against the camera's frustum and the
// fog distance, adjacent visible pieces merged into draws.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "render/camera.hpp"
#include "render/frame_uniforms.hpp"
#include "render/land_draw.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_land_culling {
namespace {

using namespace vanto::render;

constexpr int kGroups = 200;
constexpr int kPiecesPerGroup = 20;
constexpr std::uint32_t kIndicesPerPiece = 300;

struct Map {
    std::vector<LandDrawGroup> groups;
    std::vector<std::vector<LandPiece>> pieces;
};

// 64 x 64-unit pieces on a grid 4000 units across; each group is a strip of
// neighbouring pieces, as the octree nodes of one textured item would be.
Map make_map() {
    Map m;
    std::uint32_t first = 0;
    for (int g = 0; g < kGroups; ++g) {
        LandDrawGroup group;
        group.first_index = first;
        std::vector<LandPiece> list;
        for (int p = 0; p < kPiecesPerGroup; ++p) {
            const int cell = g * kPiecesPerGroup + p;
            const float x = static_cast<float>(cell % 63) * 64.0f - 2000.0f;
            const float z = static_cast<float>(cell / 63) * 64.0f - 2000.0f;
            list.push_back({first, kIndicesPerPiece, {x, -20.0f, z}, {x + 64.0f, 40.0f, z + 64.0f}});
            first += kIndicesPerPiece;
        }
        group.index_count = first - group.first_index;
        m.groups.push_back(group);
        m.pieces.push_back(std::move(list));
    }
    return m;
}

void BM_CullLandPieces(benchmark::State& state) {
    const Map map = make_map();
    CameraInputs cam;
    cam.position = {0, 0, 0};
    cam.distance = 300;
    cam.pitch = 0.5f;
    vanto::land::LandFog fog;
    fog.end = 1500;
    fog.enabled = true;
    cam.fog = fog;
    SceneExtras extras;
    extras.fog_switch = state.range(0);
    extras.fog_end = 1500;
    extras.eye = camera_pose(cam).eye;
    std::vector<IndexRange> ranges;
    float yaw = 0;
    std::size_t draws = 0;
    for (auto _ : state) {
        // Turn the camera a little every frame, as a player looking around would.
        cam.yaw = yaw;
        yaw += 0.01f;
        const FrameUniforms f = compute_frame_uniforms(RendererSettings{}, initial_shadow_map_size,
                                                       camera_view_projection(cam, 1280, 720),
                                                       LightRecord{{0, -1, 0}, {1, 1, 1}, {0, 0, 0}}, &extras);
        for (std::size_t g = 0; g < map.groups.size(); ++g) {
            visible_piece_ranges(map.groups[g].first_index, map.groups[g].index_count, map.pieces[g],
                                 &f.camera_cull, ranges);
            draws += ranges.size();
        }
        benchmark::DoNotOptimize(draws);
    }
    state.counters["draws/frame"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
    state.SetItemsProcessed(state.iterations() * kGroups * kPiecesPerGroup);
}
BENCHMARK(BM_CullLandPieces)->Arg(0)->Arg(1)->ArgName("fog");

}  // namespace
}  // namespace vanto::bench_land_culling
