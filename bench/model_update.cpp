// One frame of 100 actors of 60 bones and 8 skinned pieces each (about
// 40,000 vertices): pose, bone palettes and draw items on the GPU road, and
// pose plus four-influence skinning on the processor road. Their anchor skins
// the same vertices from ready palettes in a flat loop. Then one piece of
// 5,000 vertices trailing 256 afterimage snapshots, against the same piece
// without a trail.
#include <benchmark/benchmark.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "skin/anim.hpp"
#include "skin/char.hpp"
#include "skin/draw.hpp"
#include "skin/effskin.hpp"
#include "skin/update.hpp"

namespace {

using namespace vanto;

constexpr int kActors = 100;
constexpr int kBones = 60;
constexpr int kPieces = 8;
constexpr int kPieceVertices = 50;

std::shared_ptr<skin::MeshSet> piece_mesh(int vertices, int bones) {
    skin::MeshContainer c;
    c.skinned = true;
    for (int v = 0; v < vertices; ++v) {
        skin::SkinVertex sv;
        sv.position = {static_cast<float>(v % 7), static_cast<float>(v % 13), static_cast<float>(v % 5)};
        sv.normal = {0, 1, 0};
        sv.weights = {0.4f, 0.3f, 0.2f, 0.1f};
        for (int k = 0; k < 4; ++k) sv.bones[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>((v + k) % bones);
        c.vertices.push_back(sv);
    }
    std::vector<std::uint32_t> idx;
    for (int v = 0; v + 2 < vertices; v += 3) idx.insert(idx.end(), {std::uint32_t(v), std::uint32_t(v + 1), std::uint32_t(v + 2)});
    c.subsets = {{0, 0, static_cast<std::uint32_t>(idx.size())}};
    c.indices = std::make_shared<const std::vector<std::uint32_t>>(std::move(idx));
    c.uvs = std::make_shared<const std::vector<math::Vec2>>(static_cast<std::size_t>(vertices));
    c.materials = {skin::default_mesh_material()};
    c.bone_offsets.assign(static_cast<std::size_t>(bones), math::Mat4::identity());
    auto set = std::make_shared<skin::MeshSet>();
    set->containers.push_back(std::move(c));
    return set;
}

skin::SkinnedModel make_actor(const std::shared_ptr<skin::MeshSet>& mesh) {
    skin::SkinnedModel m;
    m.skeleton = skin::make_root_skeleton("bench");
    for (int b = 1; b <= kBones; ++b) {
        skin::SkinBone bone;
        bone.name = "b" + std::to_string(b);
        bone.parent = static_cast<std::size_t>(b - 1);
        bone.bind.translation = {0, 0.5f, 0};
        m.skeleton.bones.push_back(bone);
        m.skeleton.bones[static_cast<std::size_t>(b - 1)].children.push_back(static_cast<std::size_t>(b));
    }
    for (int p = 0; p < kPieces; ++p) {
        skin::PieceSlot& s = m.pieces[static_cast<std::size_t>(p)];
        s.filled = true;
        s.visible = 1;
        s.mesh_set = mesh;
        s.piece = std::make_shared<skin::PieceFile>();
        for (int b = 0; b < kBones; ++b) s.bone_map.push_back(static_cast<std::size_t>(1 + (b + p) % kBones));
    }
    return m;
}

void actors_frame(benchmark::State& state, bool gpu_road) {
    const auto mesh = piece_mesh(kPieceVertices, kBones);
    std::vector<skin::SkinnedModel> actors;
    for (int i = 0; i < kActors; ++i) actors.push_back(make_actor(mesh));
    std::size_t vertices = 0;
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        for (skin::SkinnedModel& m : actors) {
            auto items = skin::update_character_model(m, math::Mat4::identity(), gpu_road);
            vertices = items.size() * kPieceVertices;
            benchmark::DoNotOptimize(items.data());
        }
        ++frames;
    }
    state.counters["vertices"] = static_cast<double>(vertices * kActors);
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

void BM_ModelUpdateGpuRoad(benchmark::State& state) { actors_frame(state, true); }
void BM_ModelUpdateProcessorRoad(benchmark::State& state) { actors_frame(state, false); }

// The floor of the processor road: the same skinning from ready palettes.
void BM_ModelUpdateAnchorSkinning(benchmark::State& state) {
    const auto mesh = piece_mesh(kPieceVertices, kBones);
    const std::vector<math::Mat4> palette(kBones, math::Mat4::identity());
    std::vector<math::Vec3> positions, normals;
    for (auto _ : state) {
        for (int i = 0; i < kActors * kPieces; ++i) {
            skin::skin_on_processor(mesh->containers[0], palette, true, positions, normals);
            benchmark::DoNotOptimize(positions.data());
        }
    }
}

void trail_frame(benchmark::State& state, bool with_trail) {
    skin::SkinnedModel m = make_actor(piece_mesh(5000, kBones));
    for (int p = 1; p < kPieces; ++p) m.pieces[static_cast<std::size_t>(p)].filled = false;
    m.clips.emplace_back();
    m.clips[0].frame_length = 160;
    m.clips[0].end_tick = 4800000;
    m.current_slot.present = true;
    if (with_trail) {
        std::vector<std::uint8_t> payload;
        for (std::uint32_t v : {0u, 256u, 200u, 1u, 0xFFFFFFu})
            for (int i = 0; i < 4; ++i) payload.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        skin::EffectSkinState s;
        s.key = "bench";
        s.piece_records.emplace_back(0, std::vector<data::PieceEffect>{{18, 0x100, payload}});
        m.effect_skins.emplace("bench", std::move(s));
        skin::reset_skin_effects(m);
        for (int f = 1; f <= 300; ++f) {  // fill the trail
            m.current_slot.time = static_cast<float>(160 * f);
            skin::update_character_model(m, math::Mat4::identity(), true);
        }
    }
    // A frame's list and store as the scene keeps them: the list is recycled
    // into the store before each frame.
    std::vector<skin::MeshDrawRecord> items;
    skin::MeshRecordStore store;
    auto frame = [&] {
        m.current_slot.time += 160;
        skin::recycle_mesh_records(items, store);
        skin::update_character_model(m, math::Mat4::identity(), true, {items, store});
        benchmark::DoNotOptimize(items.data());
    };
    for (int f = 0; f < 3; ++f) frame();  // the list and store reach their sizes
    const auto before = bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(frames), "frame");
}

void BM_ModelUpdateTrail256(benchmark::State& state) { trail_frame(state, true); }
void BM_ModelUpdateTrailAnchorNoTrail(benchmark::State& state) { trail_frame(state, false); }

}  // namespace

BENCHMARK(BM_ModelUpdateGpuRoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateProcessorRoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateAnchorSkinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateTrail256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelUpdateTrailAnchorNoTrail)->Unit(benchmark::kMillisecond);
