// A character piece trailing afterimages, updated as the game's draw list
// updates its models: into a frame list recycled through its store each frame.
// Once the trail is full its steady frames make no heap call of our own; while
// it grows, the counter sees its captures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "heap_count.hpp"
#include "skin/char.hpp"
#include "skin/draw.hpp"
#include "skin/effskin.hpp"
#include "skin/update.hpp"
#include "steady_frames.hpp"

namespace vanto::heap_guard {
namespace {

constexpr int kVertices = 600;
constexpr std::uint32_t kTrailLength = 256;

std::shared_ptr<skin::MeshSet> piece_mesh() {
    skin::MeshContainer c;
    c.skinned = true;
    for (int v = 0; v < kVertices; ++v) {
        skin::SkinVertex sv;
        sv.position = {static_cast<float>(v % 7), static_cast<float>(v % 13), static_cast<float>(v % 5)};
        sv.normal = {0, 1, 0};
        sv.weights = {1, 0, 0, 0};
        c.vertices.push_back(sv);
    }
    std::vector<std::uint32_t> idx;
    for (std::uint32_t v = 0; v + 2 < kVertices; v += 3) idx.insert(idx.end(), {v, v + 1, v + 2});
    c.subsets = {{0, 0, static_cast<std::uint32_t>(idx.size())}};
    c.indices = std::make_shared<const std::vector<std::uint32_t>>(std::move(idx));
    c.uvs = std::make_shared<const std::vector<math::Vec2>>(static_cast<std::size_t>(kVertices));
    c.materials = {skin::default_mesh_material()};
    c.bone_offsets.assign(1, math::Mat4::identity());
    auto set = std::make_shared<skin::MeshSet>();
    set->containers.push_back(std::move(c));
    return set;
}

// One piece on the root bone with a type-18 trail of `length` snapshots, one a frame.
skin::SkinnedModel trailing_model(std::uint32_t length) {
    skin::SkinnedModel m;
    m.skeleton = skin::make_root_skeleton("trail");
    skin::PieceSlot& piece = m.pieces[0];
    piece.filled = true;
    piece.visible = 1;
    piece.mesh_set = piece_mesh();
    piece.piece = std::make_shared<skin::PieceFile>();
    piece.bone_map.push_back(0);
    m.clips.emplace_back();
    m.clips[0].frame_length = 160;
    m.clips[0].end_tick = 400000000;
    m.current_slot.present = true;
    std::vector<std::uint8_t> payload;
    for (std::uint32_t v : {0u, length, 200u, 1u, 0xFFFFFFu})
        for (int i = 0; i < 4; ++i) payload.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    skin::EffectSkinState s;
    s.key = "trail";
    s.piece_records.emplace_back(0, std::vector<data::PieceEffect>{{18, 0x100, payload}});
    m.effect_skins.emplace("trail", std::move(s));
    skin::reset_skin_effects(m);
    return m;
}

struct TrailFrames {
    skin::SkinnedModel model;
    std::vector<skin::MeshDrawRecord> list;
    skin::MeshRecordStore store;
    bool gpu_skinning = true;

    void frame() {
        model.current_slot.time += 160;  // a new animation frame: the trail captures
        skin::recycle_mesh_records(list, store);
        skin::update_character_model(model, math::Mat4::identity(), gpu_skinning, {list, store});
    }
};

TEST(ModelTrailHeapGuard, AFullTrailOnEitherSkinningRoad) {
    for (const bool gpu : {true, false}) {
        TrailFrames t{trailing_model(kTrailLength), {}, {}, gpu};
        for (std::uint32_t f = 0; f < kTrailLength; ++f) t.frame();  // fill the trail
        const auto frame = [&] { t.frame(); };
        const SteadyCount count = count_steady_frames(frame);
        EXPECT_EQ(t.list.size(), 1u + kTrailLength) << "the piece and its drawn afterimages";
        EXPECT_EQ(steady_frame_fault(count, frame), "") << (gpu ? "GPU road" : "processor road");
    }
}

// The guard itself: a new trail still growing through the counted frames (its
// last captures come after the warm-up) is caught.
TEST(ModelTrailHeapGuard, AGrowingTrailIsCaught) {
    static_assert(kTrailLength > kWarmFrames);
    TrailFrames t{trailing_model(kTrailLength), {}, {}, true};
    const SteadyCount count = count_steady_frames([&] { t.frame(); });
    EXPECT_GT(count.own, 0u);
}

}  // namespace
}  // namespace vanto::heap_guard
