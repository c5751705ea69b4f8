#include "render/preview_camera.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "skin/update.hpp"

namespace vanto::render {

namespace preview_camera_detail {

// Turns about the vertical axis, as the preview's turn buttons do.
math::Mat4 yaw_matrix(float yaw) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    math::Mat4 r = math::Mat4::identity();
    r.m[0] = {c, 0, -s, 0};
    r.m[2] = {s, 0, c, 0};
    return r;
}

std::uint64_t piece_kind(const skin::SkinnedModel& model, const skin::MeshDrawRecord& item) {
    if (!item.attached) return item.origin;
    if (item.origin < model.attachments.size() && model.attachments[item.origin].link)
        return model.attachments[item.origin].link->piece_slot;
    return skin::kPieceSlotCount;  // hangs on no known slot: not a body piece
}

// The largest need of the points, starting from `start`: how far the eye must
// stand back for each to be seen with its margin and in front of the near
// plane. A point with a NaN coordinate raises nothing (max keeps its first
// argument when a comparison fails).
float largest_need(const std::vector<math::Vec3>& points, float aspect, float start) {
    const float across = 1.0f / aspect, k = kPreviewMargin / kPreviewTanHalfFov;
    float d = start;
    for (const math::Vec3& p : points) {
        const float spread = std::max(std::abs(p.x) * across, std::abs(p.y));
        d = std::max(d, std::max(kPreviewMinDepth - p.z, spread * k - p.z));
    }
    return d;
}

}  // namespace preview_camera_detail

bool is_body_piece_kind(std::uint64_t kind) { return kind < 4 || kind == 6; }

void measure_preview_bounds(PreviewBounds& bounds, const skin::SkinnedModel& model,
                            const std::vector<skin::MeshDrawRecord>& items) {
    bounds.all_points.clear();
    bounds.body_points.clear();
    for (const skin::MeshDrawRecord& item : items) {
        if (!item.subsets || !item.indices) continue;
        const bool body = is_body_piece_kind(preview_camera_detail::piece_kind(model, item));
        const std::vector<std::uint32_t>& indices = *item.indices;
        const std::size_t vertices = item.positions.size();
        for (const skin::MeshSubset& subset : *item.subsets) {
            // The subset's drawn opacity is its weight: a hidden one does not frame the model.
            if (!(subset.diffuse[3] > kPreviewMinSubsetWeight)) continue;
            const std::size_t first = std::min<std::size_t>(subset.first_index, indices.size());
            const std::size_t last = std::min<std::size_t>(first + subset.index_count, indices.size());
            for (std::size_t i = first; i < last; ++i) {
                const std::uint32_t v = indices[i];
                if (v >= vertices) continue;
                bounds.all_points.push_back(item.positions[v]);
                if (body) bounds.body_points.push_back(item.positions[v]);
            }
        }
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    math::Vec3 low{inf, inf, inf}, high{-inf, -inf, -inf};
    for (const math::Vec3& p : bounds.body_points) {
        // fmin and fmax pass over a NaN coordinate.
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    if (bounds.body_points.empty()) {
        low = kPreviewDefaultBoxMin;
        high = kPreviewDefaultBoxMax;
    }
    bounds.centre = (low + high) * 0.5f;
    for (math::Vec3& p : bounds.all_points) p = p - bounds.centre;
    for (math::Vec3& p : bounds.body_points) p = p - bounds.centre;
    bounds.built = true;
}

float preview_distance(const PreviewBounds& bounds, float aspect, bool whole_model) {
    using preview_camera_detail::largest_need;
    if (whole_model) return largest_need(bounds.all_points, aspect, kPreviewMinDistance);
    if (bounds.body_points.empty()) return kPreviewMinDistance;
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (const math::Vec3& p : bounds.body_points) {
        low = std::fmin(low, p.y);
        high = std::fmax(high, p.y);
    }
    const float h = (high - low) * kPreviewHeightFactor;
    return largest_need(bounds.body_points, aspect, std::max(h, kPreviewMinDistance));
}

namespace preview_camera_detail {

// Looks along +z from `eye` at `target` with a 45-degree vertical view.
void set_camera(PreviewCamera& out, math::Vec3 eye, math::Vec3 target, float aspect, float near_plane,
                float far_plane) {
    const math::Mat4 view = math::look_at_matrix(eye, target, {0, 1, 0});
    const float depth = far_plane / (far_plane - near_plane);
    math::Mat4 projection;
    projection.m[0] = {kPreviewFocal / aspect, 0, 0, 0};
    projection.m[1] = {0, kPreviewFocal, 0, 0};
    projection.m[2] = {0, 0, depth, 1};
    projection.m[3] = {0, 0, -depth * near_plane, 0};
    out.view_projection = math::mul_mat4(view, projection);
    out.centre_x = eye.x;
    out.centre_y = eye.y;
    out.eye_z = eye.z;
}

}  // namespace preview_camera_detail

void fit_preview_camera(PreviewCamera& out, skin::SkinnedModel& model, float yaw, PreviewBounds& bounds, float width,
                        float height, bool whole_model) {
    // The items are measured from their vertices, so the model is posed on the processor.
    out.items = skin::update_character_model(model, preview_camera_detail::yaw_matrix(yaw), false);
    frame_preview_items(out, model, out.items, bounds, width, height, whole_model);
}

void pose_preview_items(std::vector<skin::MeshDrawRecord>& items, skin::MeshRecordStore& store,
                        skin::SkinnedModel& model, float yaw) {
    skin::recycle_mesh_records(items, store);
    skin::update_character_model(model, preview_camera_detail::yaw_matrix(yaw), false, skin::MeshRecordSink{items, store});
}

void frame_preview_items(PreviewCamera& out, const skin::SkinnedModel& model,
                         const std::vector<skin::MeshDrawRecord>& items, PreviewBounds& bounds, float width,
                         float height, bool whole_model) {
    if (!bounds.built) measure_preview_bounds(bounds, model, items);
    const float aspect = width / std::max(height, 1.0f);
    const float d = preview_distance(bounds, aspect, whole_model);
    const math::Vec3 centre = bounds.centre;
    const math::Vec3 eye{centre.x, centre.y, centre.z - d};
    preview_camera_detail::set_camera(out, eye, centre, aspect, kPreviewNear, std::max(2.0f * d, kPreviewMinFar));
}

bool frame_head_preview(PreviewCamera& out, const skin::SkinnedModel& model,
                        const std::vector<skin::MeshDrawRecord>& items, float width, float height) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    math::Vec3 low{inf, inf, inf}, high{-inf, -inf, -inf};
    bool any = false;
    for (const skin::MeshDrawRecord& item : items) {
        const std::uint64_t kind = preview_camera_detail::piece_kind(model, item);
        if ((kind != 0 && kind != kHairPieceSlot) || !item.subsets || !item.indices) continue;
        const std::vector<std::uint32_t>& indices = *item.indices;
        for (const skin::MeshSubset& subset : *item.subsets) {
            if (!(subset.diffuse[3] > kPreviewMinSubsetWeight)) continue;
            const std::size_t first = std::min<std::size_t>(subset.first_index, indices.size());
            const std::size_t last = std::min<std::size_t>(first + subset.index_count, indices.size());
            for (std::size_t i = first; i < last; ++i) {
                if (indices[i] >= item.positions.size()) continue;
                const math::Vec3 p = item.positions[indices[i]];
                low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
                high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
                any = true;
            }
        }
    }
    const float hy = high.y - low.y;
    // Also false for a box of NaN points: the comparison fails.
    if (!any || !(hy >= kHeadFramingMinHeight)) return false;
    const float half = std::max(high.x - low.x, high.z - low.z) / 2.0f;
    const float aspect = width / std::max(height, 1.0f);
    const math::Vec3 middle = (low + high) * 0.5f;
    const math::Vec3 target{middle.x, middle.y - 0.28f * hy, middle.z};
    const float d = std::max(std::max(0.875f * hy, 1.9f * half / aspect) / kPreviewTanHalfFov + half,
                             kHeadFramingMinDistance);
    const math::Vec3 eye{target.x, target.y, target.z - d};
    preview_camera_detail::set_camera(out, eye, target, aspect, kHeadFramingNear, std::max(3.0f * d, kHeadFramingMinFar));
    return true;
}

bool frame_pet_preview(PreviewCamera& out, const std::vector<skin::MeshDrawRecord>& items, float width,
                       float height) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    math::Vec3 low{inf, inf, inf}, high{-inf, -inf, -inf};
    for (const skin::MeshDrawRecord& item : items)
        for (const math::Vec3& p : item.positions) {
            // One point off the numbers spoils the whole box: nothing is drawn.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    if (!std::isfinite(low.x)) return false;  // no point at all
    const float aspect = width / std::max(height, 1.0f);
    const float size = std::max(std::max((high.x - low.x) / aspect, high.y - low.y), 1.0f);
    const float d = (high.z - low.z) / 2.0f + 1.5f * size;
    const math::Vec3 target = (low + high) * 0.5f;
    const math::Vec3 eye{target.x, target.y, target.z - d};
    preview_camera_detail::set_camera(out, eye, target, aspect, kPreviewNear, 3.0f * d + kPetFramingFarExtra);
    return true;
}

}  // namespace vanto::render
