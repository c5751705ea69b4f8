#pragma once
// The map geometry records the world loader hands to the renderer: the static
// land mesh of a map and the detail mesh merged from its decoration meshes,
// plus the map's fog block. The loader builds them on its thread; afterwards
// they are only read, on the main thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "math/math.hpp"

namespace vanto::land {

using math::Vec2;
using math::Vec3;
using math::Vec4;

// A reference-counted list that is copied on write: a holder of an earlier
// record never sees a later builder's appends.
template <class T>
class SharedList {
public:
    SharedList() : items_(std::make_shared<std::vector<T>>()) {}
    SharedList(std::vector<T> items) : items_(std::make_shared<std::vector<T>>(std::move(items))) {}

    const std::vector<T>& get() const { return *items_; }
    // A private copy is taken first when anybody else still holds the list.
    std::vector<T>& edit() {
        if (items_.use_count() > 1) items_ = std::make_shared<std::vector<T>>(*items_);
        return *items_;
    }
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }

private:
    std::shared_ptr<std::vector<T>> items_;
};

// One textured item of a static mesh: a run of the index list.
struct LandMaterialGroup {
    std::string texture_name;  // empty for an item of an unrecognised kind
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    std::uint8_t kind = 0;      // 0 opaque, 1 alpha-tested, 2 and above blended
    std::uint8_t sub_kind = 0;  // depth-bias steps of a blended group
};

// One octree node of a static mesh: a run of the index list with its box.
struct LandOctreeNode {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    Vec3 box_min;
    Vec3 box_max;
};

// The static land mesh of a map. The four per-vertex lists have one entry per
// position; every index is below the position count; every group and node
// range lies inside the index list.
struct LandMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> colours;  // RGBA, nominally 0..1
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<LandMaterialGroup> material_groups;
    std::vector<LandOctreeNode> octree_nodes;
    Vec3 bounds_min;
    Vec3 bounds_max;
};

// The renderer's draw record for a slice of a detail mesh's index list.
struct MeshDrawItem {
    std::optional<std::string> texture_name;  // absent when the source name was empty
    Vec4 base_colour{1, 1, 1, 1};             // diffuse RGB, alpha 1
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    Vec4 second_colour{0, 0, 0, 0};           // emissive RGB, alpha 0
    std::uint8_t mode = 2;
};

// The map's decoration meshes merged into one world-space mesh. The three
// vertex lists have the same length; the mesh has no indices when the map has
// no details.
struct DetailMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // unit length, or (0, 1, 0) for a degenerate source normal
    SharedList<Vec2> uvs;
    SharedList<std::uint32_t> indices;
    SharedList<MeshDrawItem> draw_items;
};

// More rain drops than this are not drawn; a larger stored count is cut.
inline constexpr std::uint32_t kMaxRainDrops = 20000;

// How a map's rain drops look and move.
struct RainSettings {
    std::uint32_t drop_count = 1000;        // at most kMaxRainDrops
    std::uint32_t drop_colour = 0x46464646;  // 0xAARRGGBB
    std::uint32_t spawn_height = 150;       // above the viewer
    float drop_length = 35.0f;
    float speed_scale = 0.8f;
    std::uint32_t spawn_spread = 600;       // horizontal, around the viewer
    float respawn_floor = -50.0f;           // relative to the viewer
    friend bool operator==(const RainSettings&, const RainSettings&) = default;
};

// Weather flag bits: rain runs with both kWeatherRain and kWeatherThunder set;
// kWeatherRainExtra is passed on to the rain effect.
inline constexpr std::uint32_t kWeatherRain = 0x01;
inline constexpr std::uint32_t kWeatherThunder = 0x10;
inline constexpr std::uint32_t kWeatherRainExtra = 0x100;

// The weather block of a map's land file.
struct LandWeather {
    std::uint32_t flags = 0;
    float wind_strength = 2.0f;
    Vec3 wind_direction{1.0f, 0.0f, 1.0f};
    RainSettings rain;
    friend bool operator==(const LandWeather&, const LandWeather&) = default;
};

// The fog block of a map's land file.
struct LandFog {
    Vec3 colour;
    float start = 0;
    float end = 0;
    bool enabled = false;  // the map sets its own fog
};

}  // namespace vanto::land
