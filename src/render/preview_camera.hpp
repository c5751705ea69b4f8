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

// The same in steps, for a caller that keeps the posed items from frame to
// frame: the model posed turned by `yaw` into `items` (emptied first, its
// records' storage kept in `store`, so a steady frame needs none new) ...
void pose_preview_items(std::vector<skin::MeshDrawRecord>& items, skin::MeshRecordStore& store,
                        skin::SkinnedModel& model, float yaw);
// ... and the camera over them (the items are not copied into `out`).
void frame_preview_items(PreviewCamera& out, const skin::SkinnedModel& model,
                         const std::vector<skin::MeshDrawRecord>& items, PreviewBounds& bounds, float width,
                         float height, bool whole_model);

// The style card's close view of the head: the box of the head and hair
// pieces' counted vertices, seen from in front a little below its middle.
// False, and `out` untouched, when those pieces give no box at least
// kHeadFramingMinHeight high: the caller frames the body instead.
inline constexpr float kHeadFramingMinHeight = 0.5f;
inline constexpr float kHeadFramingNear = 0.3f;
inline constexpr float kHeadFramingMinFar = 40.0f;
inline constexpr float kHeadFramingMinDistance = 2.0f;
inline constexpr std::uint64_t kHairPieceSlot = 7;
bool frame_head_preview(PreviewCamera& out, const skin::SkinnedModel& model,
                        const std::vector<skin::MeshDrawRecord>& items, float width, float height);

// A pet seen whole: the box of every posed vertex (counted or not). False
// when there is none or a coordinate is not finite (nothing is drawn then).
inline constexpr float kPetFramingFarExtra = 80.0f;
bool frame_pet_preview(PreviewCamera& out, const std::vector<skin::MeshDrawRecord>& items, float width,
                       float height);

}  // namespace vanto::render
