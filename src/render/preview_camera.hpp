#pragma once
// The camera of a model preview (the character, inspect, style, pet and wear
// pictures): the model is posed turned by a yaw angle and framed in a picture
// of the given size. The model is measured once into a cache the caller keeps
// with its preview; later calls only pose it and work out the distance from
// the cached points.
#include <cstdint>
#include <vector>

#include "math/math.hpp"
#include "skin/char.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::render {

// The nearest the eye comes to the model's centre, so a tiny model is not
// blown up to fill the picture.
inline constexpr float kPreviewMinDistance = 12.0f;
// The far plane is never nearer than this.
inline constexpr float kPreviewMinFar = 80.0f;
inline constexpr float kPreviewNear = 1.0f;
// Every framed point keeps 4 % of the half-picture free around it, and stays at
// least this far in front of the eye.
inline constexpr float kPreviewMargin = 1.04f;
inline constexpr float kPreviewMinDepth = 1.1f;
// tan of half the 45-degree vertical field of view, and its inverse.
inline constexpr float kPreviewTanHalfFov = 0.41421357f;
inline constexpr float kPreviewFocal = 2.4142134f;
// A subset drawn fainter than this does not count towards the frame.
inline constexpr float kPreviewMinSubsetWeight = 0.001f;
// The body's height times this is the distance it is seen from at least (a
// 24-unit figure from 35).
inline constexpr float kPreviewHeightFactor = 35.0f / 24.0f;
// The box a model without body pieces is framed as: 8 wide, 24 high, 6 deep.
inline constexpr math::Vec3 kPreviewDefaultBoxMin{-4.0f, 0.0f, -3.0f};
inline constexpr math::Vec3 kPreviewDefaultBoxMax{4.0f, 24.0f, 3.0f};

// The measurement of one previewed model, kept by the preview that shows it.
// A default record is not built; the caller resets it when the model changes.
struct PreviewBounds {
    bool built = false;
    std::vector<math::Vec3> all_points;   // every counted vertex, minus the centre
    math::Vec3 centre;                     // of the body pieces' box
    std::vector<math::Vec3> body_points;  // the body pieces' vertices, minus the centre
};

// What a preview draws: the posed model's items and the camera that frames it.
struct PreviewCamera {
    std::vector<skin::MeshDrawRecord> items;
    math::Mat4 view_projection;  // view x projection, row-vector convention
    float centre_x = 0, centre_y = 0;
    float eye_z = 0;

    math::Vec3 eye() const { return {centre_x, centre_y, eye_z}; }
};

// Head, upper and lower body, hands and feet: the pieces a figure is framed by.
bool is_body_piece_kind(std::uint64_t kind);

// Fills the cache from the posed items: every vertex of every counted subset,
// and the body pieces' vertices apart, both moved by the body box's centre.
// An item of an attached model takes the kind of the piece slot its link names.
void measure_preview_bounds(PreviewBounds& bounds, const skin::SkinnedModel& model,
                            const std::vector<skin::MeshDrawRecord>& items);

// The eye's distance from the centre for a picture of this aspect (width /
// height): the body's height, and every body point (or with `whole_model`
// every point) inside the view with its margin, never nearer than 12.
float preview_distance(const PreviewBounds& bounds, float aspect, bool whole_model);

// Poses the model turned by `yaw` radians about the vertical axis, measures it
// into `bounds` when that is not built yet, and frames it in a width x height
// picture with a 45-degree perspective looking along +z.
void fit_preview_camera(PreviewCamera& out, skin::SkinnedModel& model, float yaw, PreviewBounds& bounds, float width,
                        float height, bool whole_model);

}  // namespace vanto::render
