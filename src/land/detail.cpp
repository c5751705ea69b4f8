#include "land/detail.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"

namespace vanto::land {

namespace detail_detail {

constexpr std::string_view kTarget = "VantoClient::land::detail";

math::Mat4 to_mat4(const data::SerialMatrix4& m) { return math::Mat4::from_rows(m); }

math::Vec3 world_normal(math::Vec3 n, const math::Mat4& w) {
    const math::Vec3 t = math::transform_direction(n, w);
    const float len = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
    if (len > kDetailMinNormalLength) return {t.x / len, t.y / len, t.z / len};
    return {0, 1, 0};
}

// Appends a frame mesh's vertices; missing normals read (0, 1, 0) and missing
// texture coordinates (0, 0), each case warned once for the mesh.
void append_frame_vertices(DetailMesh& detail, const LandFrameMesh& mesh, const math::Mat4& w) {
    const std::size_t n = mesh.positions.size();
    if (mesh.normals.size() < n) log::warn(kTarget, "frame mesh has {} normals for {} vertices", mesh.normals.size(), n);
    if (mesh.texture_coordinates.size() < n)
        log::warn(kTarget, "frame mesh has {} texture coordinates for {} vertices", mesh.texture_coordinates.size(), n);
    auto& uvs = detail.uvs.edit();
    detail.positions.reserve(detail.positions.size() + n);
    detail.normals.reserve(detail.normals.size() + n);
    uvs.reserve(uvs.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = mesh.positions[i];
        detail.positions.push_back(math::transform_point({p[0], p[1], p[2]}, w));
        math::Vec3 normal{0, 1, 0};
        if (i < mesh.normals.size()) normal = {mesh.normals[i][0], mesh.normals[i][1], mesh.normals[i][2]};
        detail.normals.push_back(world_normal(normal, w));
        math::Vec2 uv{0, 0};
        if (i < mesh.texture_coordinates.size()) uv = {mesh.texture_coordinates[i][0], mesh.texture_coordinates[i][1]};
        uvs.push_back(uv);
    }
}

void grow_box(NamedBox& box, bool& empty, math::Vec3 p) {
    if (empty) {
        box.min = box.max = p;
        empty = false;
        return;
    }
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
}

void add_frame_mesh(DetailMesh& detail, const LandFrameMesh& mesh, const math::Mat4& w) {
    const auto base = static_cast<std::uint32_t>(detail.positions.size());
    append_frame_vertices(detail, mesh, w);
    const std::uint64_t vertex_count = mesh.positions.size();
    const std::uint64_t triangle_total = mesh.indices.size() / 3;
    std::vector<AttributeRange> whole;
    const std::vector<AttributeRange>* ranges = &mesh.attribute_ranges;
    if (ranges->empty()) {
        whole.push_back(AttributeRange{0, 0, static_cast<std::uint32_t>(triangle_total)});
        ranges = &whole;
    }
    bool warned = false;
    for (const AttributeRange& r : *ranges) {
        auto& indices = detail.indices.edit();
        const auto first = static_cast<std::uint32_t>(indices.size());
        // Whole triangles only: a range running past the list is cut at its last whole triangle.
        const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{r.first_triangle} + r.triangle_count, triangle_total);
        for (std::uint64_t t = r.first_triangle; t < end; ++t) {
            const std::uint16_t a = mesh.indices[3 * t], b = mesh.indices[3 * t + 1], c = mesh.indices[3 * t + 2];
            if (a >= vertex_count || b >= vertex_count || c >= vertex_count) {
                if (!warned) log::warn(kTarget, "frame mesh triangle {} names a vertex beyond its {}", t, vertex_count);
                warned = true;
                continue;
            }
            indices.push_back(base + a);
            indices.push_back(base + b);
            indices.push_back(base + c);
        }
        const auto count = static_cast<std::uint32_t>(indices.size() - first);
        if (count == 0) continue;
        MeshDrawItem item;
        item.first_index = first;
        item.index_count = count;
        if (mesh.materials.empty()) {
            item.base_colour = {0, 0, 0, 1};
            item.second_colour = {0, 0, 0, 0};
        } else {
            const LandFrameMaterial& m =
                mesh.materials[r.material_index < mesh.materials.size() ? r.material_index : 0];
            if (!m.texture_name.empty()) item.texture_name = m.texture_name;
            item.base_colour = {m.colour1[0], m.colour1[1], m.colour1[2], 1.0f};
            item.second_colour = {m.colour3[0], m.colour3[1], m.colour3[2], 0.0f};
        }
        detail.draw_items.edit().push_back(std::move(item));
    }
}

}  // namespace detail_detail

void build_land_detail(DetailMesh& detail, const std::vector<FrameNode>& frames, const math::Mat4& matrix,
                       std::vector<NamedBox>* named_boxes) {
    using namespace detail_detail;
    struct Level {
        const std::vector<FrameNode>* list;
        std::size_t next;
        math::Mat4 parent;
    };
    // Frame trees may nest very deeply: an explicit stack of (list, next index, parent matrix).
    std::vector<Level> stack{{&frames, 0, matrix}};
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next >= top.list->size()) {
            stack.pop_back();
            continue;
        }
        const FrameNode& f = (*top.list)[top.next++];
        const math::Mat4 world = math::mul_mat4(to_mat4(f.transform), top.parent);
        for (const auto& mesh : f.meshes) add_frame_mesh(detail, mesh, world);
        if (named_boxes && !f.name.empty()) {
            NamedBox box{f.name, {}, {}};
            bool empty = true;
            for (const auto& mesh : f.meshes)
                for (const auto& p : mesh.positions) grow_box(box, empty, math::transform_point({p[0], p[1], p[2]}, world));
            if (empty) box.min = box.max = math::transform_point({0, 0, 0}, world);
            named_boxes->push_back(std::move(box));
        }
        if (!f.children.empty()) stack.push_back(Level{&f.children, 0, world});
    }
}

void transform_detail_mesh(DetailMesh& detail, const LandMesh& mesh, const math::Mat4& matrix) {
    using namespace detail_detail;
    const auto base = static_cast<std::uint32_t>(detail.positions.size());
    const std::size_t n = mesh.positions.size();
    auto& uvs = detail.uvs.edit();
    for (std::size_t i = 0; i < n; ++i) {
        detail.positions.push_back(math::transform_point(mesh.positions[i], matrix));
        detail.normals.push_back(world_normal(i < mesh.normals.size() ? mesh.normals[i] : math::Vec3{0, 1, 0}, matrix));
        uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : math::Vec2{0, 0});
    }
    auto& indices = detail.indices.edit();
    auto& items = detail.draw_items.edit();
    for (const LandMaterialGroup& g : mesh.material_groups) {
        const auto first = static_cast<std::uint32_t>(indices.size());
        // A group reaching past the index list is cut at its end; nothing is read beyond it.
        const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{g.first_index} + g.index_count, mesh.indices.size());
        for (std::uint64_t k = g.first_index; k < end; ++k) indices.push_back(base + mesh.indices[k]);
        MeshDrawItem item;
        if (!g.texture_name.empty()) item.texture_name = g.texture_name;
        item.first_index = first;
        item.index_count = static_cast<std::uint32_t>(indices.size() - first);
        item.base_colour = {1, 1, 1, 1};
        item.second_colour = {0, 0, 0, 0};
        items.push_back(std::move(item));
    }
}

}  // namespace vanto::land
