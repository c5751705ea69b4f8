#include "support/skinned_crowd.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace vanto::test {

namespace {
constexpr std::uint32_t kFrameTicks = 160;
constexpr std::uint32_t kClipFrames = 30;
}  // namespace

std::shared_ptr<skin::MeshSet> crowd_piece_mesh(int vertices, int bones) {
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
    for (int v = 0; v + 2 < vertices; v += 3)
        idx.insert(idx.end(), {std::uint32_t(v), std::uint32_t(v + 1), std::uint32_t(v + 2)});
    c.subsets = {{0, 0, static_cast<std::uint32_t>(idx.size())}};
    c.indices = std::make_shared<const std::vector<std::uint32_t>>(std::move(idx));
    c.uvs = std::make_shared<const std::vector<math::Vec2>>(static_cast<std::size_t>(vertices));
    c.materials = {skin::default_mesh_material()};
    c.bone_offsets.assign(static_cast<std::size_t>(bones), math::Mat4::identity());
    auto set = std::make_shared<skin::MeshSet>();
    set->containers.push_back(std::move(c));
    return set;
}

skin::SkinnedModel crowd_actor(const std::shared_ptr<skin::MeshSet>& mesh, const CrowdShape& shape) {
    skin::SkinnedModel m;
    m.skeleton = skin::make_root_skeleton("crowd");
    for (int b = 1; b <= shape.bones; ++b) {
        skin::SkinBone bone;
        bone.name = "b" + std::to_string(b);
        bone.parent = static_cast<std::size_t>(b - 1);
        bone.bind.translation = {0, 0.5f, 0};
        m.skeleton.bones.push_back(bone);
        m.skeleton.bones[static_cast<std::size_t>(b - 1)].children.push_back(static_cast<std::size_t>(b));
    }
    for (int p = 0; p < shape.pieces; ++p) {
        skin::PieceSlot& s = m.pieces[static_cast<std::size_t>(p)];
        s.filled = true;
        s.visible = 1;
        s.mesh_set = mesh;
        s.piece = std::make_shared<skin::PieceFile>();
        for (int b = 0; b < shape.bones; ++b) s.bone_map.push_back(static_cast<std::size_t>(1 + (b + p) % shape.bones));
    }
    // A looping clip whose keys move and turn every bone.
    skin::AnimationClip& clip = m.clips.emplace_back();
    clip.name = "walk";
    clip.frame_length = kFrameTicks;
    clip.end_tick = kFrameTicks * kClipFrames;
    clip.keys_loaded = true;
    for (int b = 1; b <= shape.bones; ++b) {
        skin::AnimationTrack& t = clip.first_tracks.emplace_back();
        t.bound = true;
        t.bone = static_cast<std::size_t>(b);
        for (std::uint32_t f = 0; f <= kClipFrames; f += 5) {
            skin::AnimationKey& k = t.keys.emplace_back();
            k.tick = f * kFrameTicks;
            k.translation = {0.01f * static_cast<float>(f % 7), 0.5f, 0.0f};
            k.rotation_xy = 0x7FFF7FFFu + f;
        }
    }
    m.current_slot.present = true;
    m.current_slot.clip = 0;
    return m;
}

void advance_crowd_actor(skin::SkinnedModel& actor) {
    const float end = static_cast<float>(kFrameTicks * kClipFrames);
    actor.current_slot.time = std::fmod(actor.current_slot.time + static_cast<float>(kFrameTicks), end);
}

}  // namespace vanto::test
