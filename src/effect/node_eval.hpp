#pragma once
// The walk over an instance's node tree that turns it into the frame's effect
// geometry: every node works out its time and world matrix, appends what its
// kind shows, and hands its children the matrix its kind leaves for them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "effect/effect_batches.hpp"
#include "effect/effect_nodes.hpp"
#include "effect/node_state.hpp"
#include "effect/play.hpp"
#include "math/math.hpp"

namespace vanto::effect {

// The ground under a world point, for quads that follow the ground.
class GroundQuery {
public:
    virtual ~GroundQuery() = default;
    // The ground height under (x, z) near `at`, or none where there is no ground.
    virtual std::optional<float> ground_height(math::Vec3 at) const = 0;
};

// The camera of the frame as effects see it.
struct EffectView {
    math::Mat4 view = math::Mat4::identity();
    math::Vec3 eye{};
    math::Vec3 right{1, 0, 0};  // the view matrix's first column
    math::Vec3 up{0, 1, 0};     // its second column
    const GroundQuery* ground = nullptr;
};

// The view of a look-at matrix: right and up are its first two columns.
EffectView effect_view_from(const math::Mat4& view, math::Vec3 eye, const GroundQuery* ground = nullptr);

struct BlendChoice {
    std::uint8_t mode = 1;
    float modulation = 1;
};
// The batch blend mode and modulation of a node's blend value.
BlendChoice blend_of_value(std::int32_t value);

// A curve's value at a life fraction.
float sample_life_curve(const LifeCurve& c, float life);

using VertexColour = std::array<std::uint8_t, 4>;
// Channels clamped to [0, 1], times 255, truncated.
VertexColour effect_colour(float r, float g, float b, float a);

using QuadCorners = std::array<math::Vec3, 4>;
using QuadUvs = std::array<math::Vec2, 4>;

// One quad of six vertices (corners 0, 1, 2 then 2, 1, 3: top-left,
// top-right, bottom-left, bottom-right of the texture) in one colour.
void push_effect_quad(EffectBatchList& list, std::string_view texture, BlendChoice blend, const QuadCorners& corners,
                      const QuadUvs& uvs, VertexColour colour, std::uint8_t alpha_reference,
                      std::uint8_t pipeline_flag, std::uint8_t late_flag);

// Point i = (x_i + offset.x, y_i + offset.y, offset.z) placed by M.
QuadCorners place_quad_corners(const std::array<math::Vec2, 4>& corners, math::Vec3 offset, const math::Mat4& m);
QuadCorners transform_four_points(const std::array<math::Vec3, 4>& points, const math::Mat4& m);

// The texture cell of an animated sheet: the state's frame when there is one,
// else the frame the age reaches. Off: the whole texture.
struct TextureGrid {
    bool on = false;
    bool ping_pong = false;
    float period = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};
QuadUvs texture_grid_uvs(const TextureGrid& grid, float age, const NodeState* state);
// The frame index a sheet shows at `age` without a state.
std::int64_t stateless_frame(const TextureGrid& grid, float age);

// Reused from frame to frame so that a steady frame allocates nothing.
struct PathEntry {
    const EffectNode* node = nullptr;
    std::size_t index = 0;  // its place in the group's tree
};
// A point of a drawn ribbon: position, width, colour and alpha.
struct RibbonPoint {
    math::Vec3 position{};
    float width = 0;
    float r = 0, g = 0, b = 0, a = 0;
};
struct DrawScratch {
    std::vector<PathEntry> path;  // the ancestors of the node being drawn, top first
    std::vector<math::Vec3> points;
    std::vector<float> values;
    std::vector<RibbonPoint> ribbon;
    std::string name;  // a mesh name lower-cased for the cache
    std::vector<const EffectGroup*> warned_groups;  // told once that their beam was cut
};

// What one walk over an instance shares.
struct EvalContext {
    EffectStore& store;
    const EffectView& view;
    EffectBatchList& list;
    EffectInstance& instance;
    DrawScratch& scratch;
    float time = 0;  // the instance's elapsed time
};

// The values every kind starts from.
struct NodeFrame {
    const EffectNode& node;
    std::size_t index = 0;  // the node's place in its group's tree, each node before its children
    std::optional<NodeState> st{};
    float t = 0;  // node time
    float age = 0;
    float duration = 0;
    bool active = false;
    float life = 0;
    math::Mat4 parent = math::Mat4::identity();
    math::Mat4 world = math::Mat4::identity();  // local x parent
    std::uint64_t seed = 0;
    const NodeState* state() const { return st ? &*st : nullptr; }
};

// Evaluates `node` (at tree place `index`, which the walk advances past the
// node's subtree) and its children.
void evaluate_effect_node(EvalContext& ctx, const EffectNode& node, std::size_t& index, const math::Mat4& parent,
                          std::uint64_t seed);

// The seed every child of a node evaluated with `seed` receives.
constexpr std::uint64_t child_seed(std::uint64_t seed) { return seed * 31 + 7; }

}  // namespace vanto::effect
