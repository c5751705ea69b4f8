#include "land/frame_mesh_reader.hpp"

#include <bit>
#include <cstring>

#include "land/subrec_frame.hpp"
#include "platform/byte_order.hpp"
#include "platform/error.hpp"

namespace vanto::land {

namespace frame_mesh_detail {

std::array<float, 4> colour_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return {platform::f32_le_at(bytes, at), platform::f32_le_at(bytes, at + 4), platform::f32_le_at(bytes, at + 8), platform::f32_le_at(bytes, at + 12)};
}

constexpr std::size_t kMaterialSize = 68;
constexpr std::size_t kVertexSize = 32;
constexpr std::size_t kFaceSize = 6;
constexpr std::size_t kRangeSize = 20;

Result<LandFrameMesh> read_mesh_record(data::SerialFile& file) {
    LandFrameMesh mesh;
    VANTO_TRY(material_count, file.read_u32());
    if (material_count == 0) {
        mesh.materials.push_back(default_land_frame_material());
    } else {
        // The bytes are taken (and so checked) before anything is allocated for them.
        VANTO_TRY(records, file.read_bytes(std::uint64_t{material_count} * kMaterialSize));
        VANTO_TRY(values, file.read_bytes(std::uint64_t{material_count} * 8));
        mesh.materials.resize(material_count);
        for (std::size_t i = 0; i < material_count; ++i) {
            auto& m = mesh.materials[i];
            const std::size_t at = i * kMaterialSize;
            m.colour1 = colour_at(records, at);
            m.colour2 = colour_at(records, at + 16);
            m.colour3 = colour_at(records, at + 48);
            m.value = platform::u32_le_at(values, i * 8);
        }
        VANTO_TRY(has_names, file.read_u32());
        if (has_names != 0) {
            for (auto& m : mesh.materials) {
                VANTO_TRY(length, file.read_u32());
                const auto n = static_cast<std::int32_t>(length);
                if (n >= 1) {
                    VANTO_TRY(name, file.read_fixed_string(static_cast<std::uint64_t>(n)));
                    m.texture_name = std::move(name);
                }
            }
        }
    }
    VANTO_TRY(extra, file.read_u32());
    if (extra != 0) {
        VANTO_TRY(size, file.read_u32());
        const auto n = static_cast<std::int32_t>(size);
        if (n > 0) VANTO_CHECK(file.skip_bytes(static_cast<std::uint64_t>(n)));
    }
    VANTO_CHECK(file.skip_bytes(4));

    VANTO_TRY(vertex_count, file.read_u32());
    VANTO_TRY(vertices, file.read_bytes(std::uint64_t{vertex_count} * kVertexSize));
    mesh.positions.resize(vertex_count);
    mesh.normals.resize(vertex_count);
    mesh.texture_coordinates.resize(vertex_count);
    for (std::size_t i = 0; i < vertex_count; ++i) {
        const std::size_t at = i * kVertexSize;
        mesh.positions[i] = {platform::f32_le_at(vertices, at), platform::f32_le_at(vertices, at + 4), platform::f32_le_at(vertices, at + 8)};
        mesh.normals[i] = {platform::f32_le_at(vertices, at + 12), platform::f32_le_at(vertices, at + 16), platform::f32_le_at(vertices, at + 20)};
        mesh.texture_coordinates[i] = {platform::f32_le_at(vertices, at + 24), platform::f32_le_at(vertices, at + 28)};
    }

    VANTO_TRY(face_count, file.read_u32());
    VANTO_TRY(faces, file.read_bytes(std::uint64_t{face_count} * kFaceSize));
    mesh.indices.resize(std::size_t{face_count} * 3);
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        mesh.indices[i] = platform::load_u16_le(faces.data() + 2 * i);
    }

    VANTO_TRY(range_count, file.read_u32());
    VANTO_TRY(ranges, file.read_bytes(std::uint64_t{range_count} * kRangeSize));
    mesh.attribute_ranges.resize(range_count);
    for (std::size_t i = 0; i < range_count; ++i) {
        const std::size_t at = i * kRangeSize;
        mesh.attribute_ranges[i] = {platform::u32_le_at(ranges, at), platform::u32_le_at(ranges, at + 4), platform::u32_le_at(ranges, at + 8)};
    }

    VANTO_TRY(has_tree, file.read_u32());
    if (has_tree != 0) VANTO_CHECK(read_aabb_tree(file, 0));
    return mesh;
}

}  // namespace frame_mesh_detail

LandFrameMaterial default_land_frame_material() {
    LandFrameMaterial m;
    m.colour1 = {0.5f, 0.5f, 0.5f, 0.0f};
    return m;
}

Result<void> read_land_frame(data::SerialFile& file, std::vector<LandFrameMesh>& meshes) {
    for (;;) {
        VANTO_TRY(mesh, frame_mesh_detail::read_mesh_record(file));
        meshes.push_back(std::move(mesh));
        VANTO_TRY(more, file.read_u32());
        if (more == 0) return {};
    }
}

}  // namespace vanto::land
