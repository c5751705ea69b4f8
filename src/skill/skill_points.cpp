#include "skill/skill_points.hpp"

#include "skin/points.hpp"

namespace vanto::skill {
namespace {

float distance2(math::Vec3 a, math::Vec3 b) {
    const math::Vec3 d = a - b;
    return math::dot(d, d);
}

math::Vec3 point_of(const skin::PointMatrix& p) { return {p.matrix.m[3][0], p.matrix.m[3][1], p.matrix.m[3][2]}; }

bool slot_empty(const skin::SkinnedModel& model, std::size_t slot) {
    return !model.pieces[slot].filled && !model.attachments[slot].model;
}

}  // namespace

std::optional<math::Vec3> find_strike_point(const skin::SkinnedModel& model, std::size_t slot, math::Vec3 reference) {
    if (slot >= skin::kPieceSlotCount || slot_empty(model, slot)) return std::nullopt;
    std::optional<math::Vec3> best;
    float best_d2 = 0;
    for (std::string_view bone : kStrikeBones) {
        const skin::PointMatrix p = skin::find_bone_matrix(model, slot, bone);
        if (!p.found) continue;
        const math::Vec3 at = point_of(p);
        const float d2 = distance2(at, reference);
        if (!best || d2 < best_d2) {
            best = at;
            best_d2 = d2;
        }
    }
    return best;
}

std::optional<math::Vec3> find_arrow_point(const skin::SkinnedModel& model, math::Vec3 reference) {
    std::optional<math::Vec3> best;
    float best_d2 = 0;
    for (std::size_t slot = 0; slot < skin::kPieceSlotCount; ++slot) {
        if (slot_empty(model, slot)) continue;
        const skin::PointMatrix p = skin::find_bone_matrix(model, slot, kArrowBone);
        if (!p.found) continue;
        const math::Vec3 at = point_of(p);
        const float d2 = distance2(at, reference);
        if (!best || d2 < best_d2) {
            best = at;
            best_d2 = d2;
        }
    }
    return best;
}

std::optional<math::Vec3> strike_bone_point(const skin::SkinnedModel& model, std::uint64_t strike_slot,
                                            math::Vec3 reference) {
    if (strike_slot >= skin::kPieceSlotCount) return std::nullopt;
    const auto slot = static_cast<std::size_t>(strike_slot);
    if (auto p = find_strike_point(model, slot, reference)) return p;
    if (slot == kMainWeaponPieceSlot) return find_strike_point(model, kSecondWeaponPieceSlot, reference);
    if (slot == kSecondWeaponPieceSlot) return find_strike_point(model, kMainWeaponPieceSlot, reference);
    return std::nullopt;
}

}  // namespace vanto::skill
