#include "skin/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/log.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::skin {

namespace {

constexpr std::string_view kMeshTarget = "VantoClient::skin::mesh";

bool bad_normal(math::Vec3 n) {
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return true;
    return math::dot(n, n) < 0.000001f;
}

void repair_normals(std::vector<SkinVertex>& verts, const XMeshContainer& mesh) {
    if (std::none_of(verts.begin(), verts.end(), [](const SkinVertex& v) { return bad_normal(v.normal); })) return;
    std::vector<math::Vec3> acc(verts.size());
    for (const auto& t : mesh.triangles) {
        if (t[0] >= verts.size() || t[1] >= verts.size() || t[2] >= verts.size()) continue;
        const math::Vec3 p0 = verts[t[0]].position;
        const math::Vec3 n = math::cross(verts[t[1]].position - p0, verts[t[2]].position - p0);
        for (std::uint32_t i : t) acc[i] = acc[i] + n;
    }
    for (std::size_t i = 0; i < verts.size(); ++i) {
        if (!bad_normal(verts[i].normal)) continue;
        const float len = math::length(acc[i]);
        verts[i].normal = len > 0 ? acc[i] * (1.0f / len) : math::Vec3{0, 1, 0};
    }
}

struct Influence {
    std::size_t bone = 0;
    float weight = 0;
};

void apply_skin_weights(std::vector<SkinVertex>& verts, MeshContainer& out, const XMeshContainer& mesh) {
    // Influence lists only for the source vertices the mesh's vertices come
    // from: a stray huge index in the file must not size anything.
    std::unordered_map<std::uint32_t, std::vector<Influence>> lists;
    lists.reserve(mesh.source_indices.size());
    for (std::uint32_t s : mesh.source_indices) lists.try_emplace(s);
    for (std::size_t b = 0; b < mesh.skin_weights.size(); ++b) {
        const XSkinWeights& rec = mesh.skin_weights[b];
        out.bone_names.push_back(rec.bone_name);
        out.bone_offsets.push_back(rec.offset);
        for (std::size_t k = 0; k < rec.vertex_indices.size(); ++k) {
            auto it = lists.find(rec.vertex_indices[k]);
            if (it == lists.end()) continue;
            it->second.push_back({b, k < rec.weights.size() ? rec.weights[k] : 0.0f});
        }
    }
    const std::size_t bone_count = out.bone_names.size();
    bool warned = false;
    const std::size_t limit = std::min(verts.size(), mesh.source_indices.size());
    for (std::size_t i = 0; i < limit; ++i) {
        const std::vector<Influence>& list = lists.find(mesh.source_indices[i])->second;
        if (list.empty()) continue;
        std::vector<Influence> sorted = list;
        platform::stable_sort(sorted.begin(), sorted.end(),
                         [](const Influence& a, const Influence& b) { return a.weight > b.weight; });
        if (sorted.size() > kMaxInfluences) sorted.resize(kMaxInfluences);
        float sum = 0;
        for (const Influence& f : sorted) sum += f.weight;
        SkinVertex& v = verts[i];
        for (std::size_t j = 0; j < sorted.size(); ++j) {
            float w = sum > 0 ? sorted[j].weight / sum : 0.0f;
            std::size_t bone = sorted[j].bone;
            // A bone number the container cannot name (or the u16 cannot
            // hold) would make the skinning pass read a stranger's matrix.
            if (w != 0 && (bone >= bone_count || bone > std::numeric_limits<std::uint16_t>::max())) {
                if (!warned) {
                    log::warn(kMeshTarget, "skin mesh {}: influence on bone {} of {} dropped", out.name, bone,
                              bone_count);
                    warned = true;
                }
                w = 0;
                bone = 0;
            }
            v.weights[j] = w;
            v.bones[j] = static_cast<std::uint16_t>(bone);
        }
    }
    // Weight repair: a vertex no bone holds borrows its nearest weighted neighbour's.
    const auto weighted = [](const SkinVertex& v) {
        return v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3] > kUnweightedSum;
    };
    std::vector<std::uint8_t> has(verts.size());
    bool any_weighted = false, any_unweighted = false;
    for (std::size_t i = 0; i < verts.size(); ++i) {
        has[i] = weighted(verts[i]) ? 1 : 0;
        any_weighted |= has[i] != 0;
        any_unweighted |= has[i] == 0;
    }
    if (!any_weighted || !any_unweighted) return;
    for (std::size_t i = 0; i < verts.size(); ++i) {
        if (has[i]) continue;
        float best = std::numeric_limits<float>::infinity();
        std::size_t best_j = verts.size();
        for (std::size_t j = 0; j < verts.size(); ++j) {
            if (!has[j] || j == i) continue;
            const math::Vec3 d = verts[j].position - verts[i].position;
            const float d2 = math::dot(d, d);
            if (best_j == verts.size() || d2 < best) {
                best = d2;
                best_j = j;
            }
        }
        if (best_j == verts.size()) continue;
        verts[i].weights = verts[best_j].weights;
        verts[i].bones = verts[best_j].bones;
        has[i] = 1;
    }
}

void build_one(MeshSet& set, const XFrameNode& node, const XMeshContainer& mesh, std::string_view inherited,
               const std::vector<FrameStackEntry>& stack) {
    MeshContainer c;
    c.name = !mesh.name.empty() ? mesh.name : !node.name.empty() ? node.name : std::string(inherited) + "[Mesh]";
    const std::size_t count = mesh.positions.size();
    if (mesh.normals.size() < count || mesh.uvs.size() < count) {
        log::warn(kMeshTarget, "skin mesh {}: {} normals and {} texture coordinates for {} vertices", c.name,
                  mesh.normals.size(), mesh.uvs.size(), count);
        return;
    }
    c.mesh_matrix = node.transform;
    if (!stack.empty()) {
        c.parent_matrix = stack.back().matrix;
        if (stack.size() >= 2) c.frame_name = stack[stack.size() - 2].name;
    }
    c.vertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        c.vertices[i].position = mesh.positions[i];
        c.vertices[i].normal = mesh.normals[i];
        c.vertices[i].uv = mesh.uvs[i];
    }
    repair_normals(c.vertices, mesh);
    if (!mesh.skin_weights.empty()) apply_skin_weights(c.vertices, c, mesh);

    const std::size_t materials = std::max<std::size_t>(mesh.materials.size(), 1);
    const std::size_t faces = std::min(mesh.triangles.size(), mesh.triangle_materials.size());
    auto indices = std::make_shared<std::vector<std::uint32_t>>();
    indices->reserve(faces * 3);
    for (std::size_t m = 0; m < materials; ++m) {
        const auto first = static_cast<std::uint32_t>(indices->size());
        for (std::size_t f = 0; f < faces; ++f) {
            const std::size_t fm = mesh.triangle_materials[f] < materials ? mesh.triangle_materials[f] : 0;
            if (fm != m) continue;
            const auto& t = mesh.triangles[f];
            // A corner past the vertex list would send the draw outside the buffer.
            if (t[0] >= count || t[1] >= count || t[2] >= count) continue;
            indices->insert(indices->end(), t.begin(), t.end());
        }
        const auto n = static_cast<std::uint32_t>(indices->size()) - first;
        if (n > 0) c.subsets.push_back({static_cast<std::uint32_t>(m), first, n});
    }
    c.indices = std::move(indices);
    c.materials = mesh.materials.empty() ? std::vector<XMaterial>{default_mesh_material()} : mesh.materials;
    c.uvs = std::make_shared<const std::vector<math::Vec2>>(mesh.uvs.begin(), mesh.uvs.begin() + static_cast<std::ptrdiff_t>(count));
    c.skinned = !mesh.skin_weights.empty();
    set.containers.push_back(std::move(c));
}

}  // namespace

XMaterial default_mesh_material() {
    XMaterial m;
    m.face_colour = {0.5f, 0.5f, 0.5f, 1.0f};
    m.power = 14.0f;
    m.specular = {0.5f, 0.5f, 0.5f};
    m.emissive = {0, 0, 0};
    return m;
}

void build_mesh_containers(MeshSet& set, const XFrameNode& node, std::string_view inherited_name,
                           std::vector<FrameStackEntry>& frame_stack) {
    for (const XMeshContainer& mesh : node.meshes) build_one(set, node, mesh, inherited_name, frame_stack);
    frame_stack.push_back({node.name, node.transform});
    const std::string inherited = node.name.empty() ? std::string(inherited_name) : node.name;
    for (const XFrameNode& child : node.children) build_mesh_containers(set, child, inherited, frame_stack);
    frame_stack.pop_back();
}

MeshSet build_mesh_set(std::string name, std::span<const XFrameNode> nodes) {
    MeshSet set;
    set.name = std::move(name);
    for (const XFrameNode& node : nodes) {
        std::vector<FrameStackEntry> stack;
        build_mesh_containers(set, node, {}, stack);
    }
    return set;
}

std::shared_ptr<const SkinSourceMesh> make_skin_source(const MeshContainer& container) {
    auto mesh = std::make_shared<SkinSourceMesh>();
    mesh->vertex_count = static_cast<std::uint32_t>(container.vertices.size());
    mesh->words.resize(container.vertices.size() * kSkinSourceWordsPerVertex);
    if (!container.vertices.empty())
        std::memcpy(mesh->words.data(), container.vertices.data(), container.vertices.size() * sizeof(SkinVertex));
    mesh->indices = container.indices;
    return mesh;
}

}  // namespace vanto::skin
