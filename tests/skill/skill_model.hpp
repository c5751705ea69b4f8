#pragma once
// Small posed models for the skill tests: rigid pieces that hang on one bone
// standing at a chosen point, with named points at offsets from it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "math/math.hpp"
#include "skin/char.hpp"
#include "skin/mesh.hpp"
#include "skin/model_file_records.hpp"
#include "skin/skeleton.hpp"

namespace vanto::skill::test_model {

struct NamedPoint {
    std::string name;
    math::Vec3 offset;
};

// A model with its root bone and one bone at `bone_at`, every piece hanging on it.
inline skin::SkinnedModel posed_model(math::Vec3 bone_at = {}) {
    skin::SkinnedModel m;
    m.skeleton = skin::make_root_skeleton("sk");
    m.skeleton.bones.emplace_back();
    math::Mat4 w = math::Mat4::identity();
    w.m[3] = {bone_at.x, bone_at.y, bone_at.z, 1};
    m.skeleton.bones.back().world = w;
    return m;
}

// A rigid piece in `slot` with those named points.
inline void put_piece(skin::SkinnedModel& m, std::size_t slot, const std::vector<NamedPoint>& points) {
    auto piece = std::make_shared<skin::PieceFile>();
    for (const NamedPoint& p : points) {
        data::TracePoint t;
        t.name = p.name;
        t.first_vector = {p.offset.x, p.offset.y, p.offset.z};
        t.second_vector = {0, 0, 1};
        piece->traces.push_back(std::move(t));
    }
    auto set = std::make_shared<skin::MeshSet>();
    set->containers.emplace_back();
    skin::PieceSlot& s = m.pieces[slot];
    s.filled = true;
    s.piece = piece;
    s.mesh_set = set;
    s.attach_bone = m.skeleton.bones.size() - 1;
}

}  // namespace vanto::skill::test_model
