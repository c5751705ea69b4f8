#pragma once
// The mesh records of a world frame (land and piece files): materials, vertices,
// triangles and attribute ranges, read by `read_land_frame` whenever a frame of
// a frame tree has geometry.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/sfile.hpp"
#include "platform/error.hpp"

namespace vanto::land {

struct LandFrameMaterial {
    std::string texture_name;             // possibly empty
    std::array<float, 4> colour1{};       // diffuse RGBA
    std::array<float, 4> colour2{};       // ambient RGBA
    std::array<float, 4> colour3{};       // emissive RGBA
    std::uint32_t value = 0;
    friend bool operator==(const LandFrameMaterial&, const LandFrameMaterial&) = default;
};

struct AttributeRange {
    std::uint32_t material_index = 0;
    std::uint32_t first_triangle = 0;
    std::uint32_t triangle_count = 0;
    friend bool operator==(const AttributeRange&, const AttributeRange&) = default;
};

// Face entries are kept as stored; they are not compared with the vertex count here.
struct LandFrameMesh {
    std::vector<LandFrameMaterial> materials;  // at least one
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 2>> texture_coordinates;
    std::vector<std::uint16_t> indices;  // three per triangle
    std::vector<AttributeRange> attribute_ranges;
};

// The material a mesh gets when its record lists none.
LandFrameMaterial default_land_frame_material();

// Appends one or more chained mesh records to `meshes` (each followed by an
// optional bounding-box tree, read and dropped, and a "more" flag).
Result<void> read_land_frame(data::SerialFile& file, std::vector<LandFrameMesh>& meshes);

}  // namespace vanto::land
