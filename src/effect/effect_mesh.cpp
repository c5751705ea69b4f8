#include "effect/effect_mesh.hpp"

#include "data/text.hpp"
#include "effect/play.hpp"
#include "platform/log.hpp"
#include "skin/files.hpp"

namespace vanto::effect {

void flatten_mesh_frames(const skin::XFrameNode& frame, const math::Mat4& parent, std::vector<EffectMeshPart>& parts) {
    const math::Mat4 w = math::mul_mat4(frame.transform, parent);
    for (const auto& mc : frame.meshes) {
        const std::size_t m = mc.materials.size();
        const std::size_t k = std::max<std::size_t>(m, 1);
        const std::size_t faces = std::min(mc.triangles.size(), mc.triangle_materials.size());
        for (std::size_t i = 0; i < k; ++i) {
            std::vector<EffectMeshVertex> vertices;
            for (std::size_t j = 0; j < faces; ++j) {
                const std::uint32_t material = mc.triangle_materials[j];
                const std::size_t subset = material < k ? material : 0;
                if (subset != i) continue;
                const auto& face = mc.triangles[j];
                bool whole = true;
                for (std::uint32_t v : face) whole = whole && v < mc.positions.size();
                if (!whole) continue;
                for (std::uint32_t v : face) {
                    const math::Vec2 uv = v < mc.uvs.size() ? mc.uvs[v] : math::Vec2{};
                    vertices.push_back(EffectMeshVertex{math::transform_point(mc.positions[v], w), uv});
                }
            }
            if (vertices.empty()) continue;
            EffectMeshPart part;
            if (i < m) part.texture = mc.materials[i].texture;
            part.vertices = std::move(vertices);
            parts.push_back(std::move(part));
        }
    }
    for (const auto& child : frame.children) flatten_mesh_frames(child, w, parts);
}

namespace {

std::shared_ptr<const EffectMesh> read_effect_mesh(const EffectStore& store, std::string_view name) {
    static const data::DataKeys kNoKeys{};
    // The model folder's reader: it finds the file, opens a container and warns
    // about a damaged one itself.
    auto bytes = skin::read_mesh_file(store.object_index, name, store.keys ? *store.keys : kNoKeys);
    if (!bytes) return nullptr;
    auto parsed = skin::parse_x_file(*bytes);
    if (!parsed) {
        log::warn(kPlayLogTarget, "effect mesh {}: {}", name, parsed.error().full());
        return nullptr;
    }
    auto frames = skin::build_x_meshes(*parsed);
    if (!frames) {
        log::warn(kPlayLogTarget, "effect mesh {}: {}", name, frames.error().full());
        return nullptr;
    }
    auto mesh = std::make_shared<EffectMesh>();
    for (const auto& f : *frames) flatten_mesh_frames(f, math::Mat4::identity(), mesh->parts);
    return mesh;
}

}  // namespace

std::shared_ptr<const EffectMesh> load_mxf_effect_mesh(EffectStore& store, std::string_view name) {
    std::string key = data::ascii_lower(name);
    if (auto it = store.mesh_cache.find(key); it != store.mesh_cache.end()) return it->second;
    auto mesh = read_effect_mesh(store, name);
    if (!mesh) log::warn(kPlayLogTarget, "effect mesh {} not loaded", name);
    store.mesh_cache.emplace(std::move(key), mesh);
    return mesh;
}

}  // namespace vanto::effect
