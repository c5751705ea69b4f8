#include "skill/skill_points.hpp"

#include "skin/points.hpp"

namespace vanto::skill {
namespace {

float distance2(math::Vec3 a, math::Vec3 b) {
    const math::Vec3 d = a - b;
    return math::dot(d, d);
}

math::Vec3 point_of(const skin::PointMatrix& p) { return {p.matrix.m[3][0], p.matrix.m[3][1], p.matrix.m[3][2]}; }

}  // namespace

std::optional<math::Vec3> find_named_bone_point(const skin::SkinnedModel& model, std::size_t slot,
                                                math::Vec3 reference) {
    if (slot >= skin::kPieceSlotCount || !model.pieces[slot].filled) return std::nullopt;
    std::optional<math::Vec3> best;
    float best_d2 = 0;
    for (std::string_view bone : kStrikeBones) {
        const skin::PointMatrix p = skin::find_piece_bone_matrix(model, slot, bone);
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

std::optional<math::Vec3> find_attached_strike_point(const skin::SkinnedModel& model, std::size_t slot,
                                                     math::Vec3 reference) {
    if (slot >= skin::kPieceSlotCount || !model.attachments[slot].model) return std::nullopt;
    const skin::SkinnedModel& attached = *model.attachments[slot].model;
    for (std::size_t s = 0; s < skin::kPieceSlotCount; ++s)
        if (auto p = find_named_bone_point(attached, s, reference)) return p;
    return std::nullopt;
}

std::optional<math::Vec3> find_strike_point(const skin::SkinnedModel& model, std::size_t slot, math::Vec3 reference) {
    if (auto p = find_attached_strike_point(model, slot, reference)) return p;
    return find_named_bone_point(model, slot, reference);
}

std::optional<math::Vec3> find_arrow_point(const skin::SkinnedModel& model, math::Vec3 reference) {
    std::optional<math::Vec3> best;
    float best_d2 = 0;
    for (std::size_t slot = 0; slot < skin::kPieceSlotCount; ++slot) {
        if (!model.pieces[slot].filled) continue;
        const skin::PointMatrix p = skin::find_piece_bone_matrix(model, slot, kArrowBone);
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
    if (slot != kMainWeaponPieceSlot && slot != kSecondWeaponPieceSlot) return find_strike_point(model, slot, reference);
    for (std::size_t s : {slot, kMainWeaponPieceSlot, kSecondWeaponPieceSlot})
        if (auto p = find_attached_strike_point(model, s, reference)) return p;
    for (std::size_t s : {slot, kSecondWeaponPieceSlot, kMainWeaponPieceSlot})
        if (auto p = find_named_bone_point(model, s, reference)) return p;
    return std::nullopt;
}

}  // namespace vanto::skill
