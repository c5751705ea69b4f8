// Area targets of a skill on a generated map of about 100,000 navigation cells
// (a gently rolling grid of 16-unit squares, 3,584 units across, two cells
// each, with two long walls): 500 creatures scattered within 150 units of the
// caster, an area of radius 120, every candidate in range tested for a
// straight walk from the centre. The anchor, in the same run, is the bare
// distance filter and sort of the same candidates, without the interaction
// test and the mesh. Goal: each collect_area_targets call at most 1 ms.
//
// The preview camera on a model of 20,000 points (one piece of 20,000 skinned
// vertices on a 30-bone chain, four influences each): every call poses the
// model and frames it from the cached measure; the first call of a preview
// measures it too. The anchor, in the same run, is the pose alone
// (update_character_model on the processor), which every preview pays anyway.
// Goal: fit_preview_camera at most 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "land/navi.hpp"
#include "render/preview_camera.hpp"
#include "sample/sample_maps.hpp"
#include "skill/skill_targets.hpp"
#include "skin/char.hpp"
#include "skin/skeleton.hpp"
#include "skin/update.hpp"
#include "platform/stable_sort.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_shell_services {
namespace {

using vanto::math::Vec3;
using namespace vanto::skill;

constexpr int kSquares = 224;  // per side: 100,352 cells before the walls
constexpr float kSquareSize = 16.0f;
constexpr std::size_t kCandidates = 500;
constexpr float kScatter = 150.0f;
constexpr float kAreaRadius = 120.0f;
constexpr Vec3 kCentre{1800.0f, 0.0f, 1800.0f};

float terrain(float x, float z) { return 1.5f * std::sin(x * 0.008f) * std::cos(z * 0.005f); }

// Two walls through the caster's neighbourhood, each with a gap.
bool removed(int i, int j) {
    if (i == 118 && j > 100 && j < 125) return true;
    if (j == 108 && i > 95 && i < 140 && (i < 110 || i > 113)) return true;
    return false;
}

const vanto::land::NavigationMesh& mesh() {
    static const vanto::land::NavigationMesh m = [] {
        std::vector<std::array<float, 3>> vertices;
        for (int i = 0; i <= kSquares; ++i)
            for (int j = 0; j <= kSquares; ++j) {
                const float x = i * kSquareSize, z = j * kSquareSize;
                vertices.push_back({x, terrain(x, z), z});
            }
        auto v = [](int i, int j) { return static_cast<std::uint32_t>(i * (kSquares + 1) + j); };
        std::vector<std::array<std::uint32_t, 3>> tris;
        for (int j = 0; j < kSquares; ++j)
            for (int i = 0; i < kSquares; ++i) {
                if (removed(i, j)) continue;
                tris.push_back({v(i, j), v(i, j + 1), v(i + 1, j + 1)});
                tris.push_back({v(i, j), v(i + 1, j + 1), v(i + 1, j)});
            }
        const auto section = vanto::sample::navmesh_section_from_triangles(vertices, tris);
        std::vector<std::uint8_t> bytes(vanto::data::kSerialHeaderSize, 0);
        const auto body = vanto::sample::navmesh_section_bytes(section);
        bytes.insert(bytes.end(), body.begin(), body.end());
        static const vanto::data::DataKeys no_keys;  // the section is plain
        auto file = vanto::data::open_serial_file(std::move(bytes), "bench.lnd", no_keys);
        auto read = vanto::land::read_navigation_mesh_section(*file);
        if (!read || !*read) std::abort();
        return std::move(**read);
    }();
    return m;
}

const std::vector<ActorView>& creatures() {
    static const std::vector<ActorView> c = [] {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> d(-kScatter, kScatter);
        std::vector<ActorView> out;
        while (out.size() < kCandidates) {
            // Creatures stand on the mesh: none inside a wall.
            const float x = kCentre.x + d(rng), z = kCentre.z + d(rng);
            if (removed(static_cast<int>(x / kSquareSize), static_cast<int>(z / kSquareSize))) continue;
            const auto i = out.size();
            out.push_back({static_cast<std::uint32_t>(i), 2, {x, terrain(x, z), z}, 6, false});
        }
        return out;
    }();
    return c;
}

void BM_CollectAreaTargets(benchmark::State& state) {
    TargetScene scene;
    scene.creatures = creatures();
    scene.navigation = &mesh();
    const InteractionTest hostile = [](std::uint32_t id, std::uint16_t, std::uint32_t) { return id % 7 != 0; };
    std::size_t taken = 0;
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        auto targets = collect_area_targets(scene, hostile, kCentre, kAreaRadius, kHostileSide, 50, std::nullopt);
        taken = targets.size();
        benchmark::DoNotOptimize(targets.data());
    }
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "call");
    state.counters["taken"] = static_cast<double>(taken);
}
BENCHMARK(BM_CollectAreaTargets)->Unit(benchmark::kMicrosecond);

// Anchor: distances, filter and sort of the same candidates, nothing else.
void BM_AnchorDistanceSort(benchmark::State& state) {
    const auto& c = creatures();
    std::vector<std::pair<float, std::uint32_t>> near;
    near.reserve(c.size());
    for (auto _ : state) {
        near.clear();
        for (const ActorView& a : c) {
            const float dx = a.position.x - kCentre.x, dy = a.position.y - kCentre.y, dz = a.position.z - kCentre.z;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (d <= a.body_radius + kAreaRadius) near.push_back({d, a.id});
        }
        vanto::platform::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(near.data());
    }
}
BENCHMARK(BM_AnchorDistanceSort)->Unit(benchmark::kMicrosecond);

// -- Preview camera ------------------------------------------------------------

constexpr std::uint32_t kPreviewPoints = 20'000;
constexpr int kPreviewBones = 30;

vanto::skin::SkinnedModel preview_model() {
    namespace skin = vanto::skin;
    skin::MeshContainer c;
    c.skinned = true;
    for (std::uint32_t v = 0; v < kPreviewPoints; ++v) {
        skin::SkinVertex sv;
        const float a = static_cast<float>(v) * 0.01f;
        sv.position = {3.0f * std::cos(a), static_cast<float>(v % 2400) * 0.01f, 2.0f * std::sin(a)};
        sv.normal = {0, 1, 0};
        sv.weights = {0.4f, 0.3f, 0.2f, 0.1f};
        for (int k = 0; k < 4; ++k)
            sv.bones[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>((v / 700 + k) % kPreviewBones);
        c.vertices.push_back(sv);
    }
    std::vector<std::uint32_t> idx;
    for (std::uint32_t v = 0; v + 2 < kPreviewPoints; v += 3) idx.insert(idx.end(), {v, v + 1, v + 2});
    idx.insert(idx.end(), {kPreviewPoints - 2, kPreviewPoints - 1, 0});
    c.subsets = {{0, 0, static_cast<std::uint32_t>(idx.size())}};
    c.indices = std::make_shared<const std::vector<std::uint32_t>>(std::move(idx));
    c.uvs = std::make_shared<const std::vector<vanto::math::Vec2>>(kPreviewPoints);
    c.materials = {skin::default_mesh_material()};
    c.bone_offsets.assign(kPreviewBones, vanto::math::Mat4::identity());
    auto set = std::make_shared<skin::MeshSet>();
    set->containers.push_back(std::move(c));

    skin::SkinnedModel m;
    m.skeleton = skin::make_root_skeleton("bench");
    for (int b = 1; b <= kPreviewBones; ++b) {
        skin::SkinBone bone;
        bone.name = "b" + std::to_string(b);
        bone.parent = static_cast<std::size_t>(b - 1);
        bone.bind.translation = {0, 0.8f, 0};
        m.skeleton.bones.push_back(bone);
        m.skeleton.bones[static_cast<std::size_t>(b - 1)].children.push_back(static_cast<std::size_t>(b));
    }
    skin::PieceSlot& s = m.pieces[1];  // the upper body: a body piece
    s.filled = true;
    s.visible = 1;
    s.mesh_set = set;
    s.piece = std::make_shared<skin::PieceFile>();
    for (int b = 0; b < kPreviewBones; ++b) s.bone_map.push_back(static_cast<std::size_t>(1 + b));
    return m;
}

void BM_FitPreviewCamera(benchmark::State& state) {
    using namespace vanto::render;
    const bool measure_each_time = state.range(0) != 0;
    vanto::skin::SkinnedModel model = preview_model();
    PreviewBounds bounds;
    PreviewCamera camera;
    fit_preview_camera(camera, model, 0.0f, bounds, 200, 300, false);
    float yaw = 0;
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        if (measure_each_time) bounds = PreviewBounds{};
        yaw += 0.01f;
        fit_preview_camera(camera, model, yaw, bounds, 200, 300, false);
        benchmark::DoNotOptimize(camera.view_projection);
    }
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "call");
    state.counters["points"] = static_cast<double>(bounds.all_points.size());
    state.SetLabel(measure_each_time ? "first call of a preview (measures)" : "cached measure");
}
BENCHMARK(BM_FitPreviewCamera)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Anchor: the pose of the same model on the processor, nothing else.
void BM_AnchorPoseOnly(benchmark::State& state) {
    vanto::skin::SkinnedModel model = preview_model();
    const vanto::math::Mat4 world = vanto::math::Mat4::identity();
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        auto items = vanto::skin::update_character_model(model, world, false);
        benchmark::DoNotOptimize(items.data());
    }
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "call");
}
BENCHMARK(BM_AnchorPoseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_shell_services
