// The second half of the .x reader: data objects into frames with welded,
// render-ready mesh containers.
#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <unordered_map>

#include "skin/xfile.hpp"

namespace vanto::skin {

namespace {

bool type_is(const XDataObject& o, std::string_view name) {
    if (o.type_name.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(o.type_name[i]) != lower(name[i])) return false;
    }
    return true;
}

const XDataObject* first_child(const XDataObject& o, std::string_view type) {
    for (const auto& c : o.children)
        if (type_is(c, type)) return &c;
    return nullptr;
}

std::unexpected<Error> underrun() { return fail("x data underrun"); }

// Values read in order, each step checking what is left.
struct ValueCursor {
    std::span<const XValue> values;
    std::size_t pos = 0;

    std::size_t left() const { return values.size() - pos; }
    Result<std::uint32_t> count() {
        if (pos >= values.size()) return underrun();
        return values[pos++].as_count();
    }
    Result<float> real() {
        if (pos >= values.size()) return underrun();
        return values[pos++].as_float();
    }
    // A count of items of `width` values each, checked against what is left.
    Result<std::uint32_t> table(std::size_t width) {
        VANTO_TRY(n, count());
        if (left() / width < n) return underrun();
        return n;
    }
};

using Faces = std::vector<std::vector<std::uint32_t>>;

Result<Faces> read_faces(ValueCursor& c) {
    VANTO_TRY(n, c.count());
    // Each face takes at least its corner count.
    if (c.left() < n) return underrun();
    Faces faces;
    faces.reserve(n);
    for (std::uint32_t f = 0; f < n; ++f) {
        VANTO_TRY(corners, c.table(1));
        std::vector<std::uint32_t> face(corners);
        for (auto& v : face) v = c.values[c.pos++].as_count();
        faces.push_back(std::move(face));
    }
    return faces;
}

Result<std::vector<math::Vec3>> read_vec3s(ValueCursor& c) {
    VANTO_TRY(n, c.table(3));
    std::vector<math::Vec3> out(n);
    for (auto& v : out) {
        v.x = c.values[c.pos++].as_float();
        v.y = c.values[c.pos++].as_float();
        v.z = c.values[c.pos++].as_float();
    }
    return out;
}

Result<XMaterial> read_material(const XDataObject& o) {
    if (o.values.size() < 11) return underrun();
    XMaterial m;
    for (int i = 0; i < 4; ++i) m.face_colour[i] = o.values[i].as_float();
    m.power = o.values[4].as_float();
    for (int i = 0; i < 3; ++i) m.specular[i] = o.values[5 + i].as_float();
    for (int i = 0; i < 3; ++i) m.emissive[i] = o.values[8 + i].as_float();
    if (const XDataObject* t = first_child(o, "TextureFilename"); t && !t->strings.empty()) m.texture = t->strings[0];
    return m;
}

// Byte sizes of the Direct3D 9 vertex-declaration types 0 to 16, in words.
constexpr std::uint32_t kDeclTypeWords[17] = {1, 2, 3, 4, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};

Result<void> read_decl(const XDataObject& o, std::uint32_t vertex_count, std::vector<math::Vec2>& uvs,
                       std::vector<math::Vec3>& normals, Faces& face_normals, const Faces& faces) {
    ValueCursor c{o.values};
    VANTO_TRY(n, c.count());
    if (n > kMaxXDeclElements) return fail(fmt::format("invalid vertex declaration element count {}", n));
    struct Element {
        std::uint32_t type, method, usage, usage_index, offset;
    };
    std::vector<Element> elements;
    std::uint32_t stride = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        Element e{};
        VANTO_TRY(type, c.count());
        VANTO_TRY(method, c.count());
        VANTO_TRY(usage, c.count());
        VANTO_TRY(usage_index, c.count());
        if (type >= 17) return fail(fmt::format("unsupported vertex declaration type {}", type));
        e = {type, method, usage, usage_index, stride};
        stride += kDeclTypeWords[type];
        elements.push_back(e);
    }
    VANTO_TRY(words, c.count());
    const std::uint64_t expected = std::uint64_t{vertex_count} * stride;
    if (words > c.left() || expected != words) return fail("vertex declaration size mismatch");
    const auto word = [&](std::size_t i) { return std::bit_cast<float>(c.values[c.pos + i].as_count()); };
    for (const Element& e : elements) {
        if (e.method != 0 || e.usage_index != 0) continue;
        if (e.usage == 5 && e.type == 1 && uvs.empty()) {
            uvs.resize(vertex_count);
            for (std::uint32_t v = 0; v < vertex_count; ++v) {
                const std::size_t at = std::size_t{v} * stride + e.offset;
                uvs[v] = {word(at), word(at + 1)};
            }
        } else if (e.usage == 3 && e.type == 2 && normals.empty()) {
            normals.resize(vertex_count);
            for (std::uint32_t v = 0; v < vertex_count; ++v) {
                const std::size_t at = std::size_t{v} * stride + e.offset;
                normals[v] = {word(at), word(at + 1), word(at + 2)};
            }
            face_normals = faces;
        }
    }
    return {};
}

std::uint64_t weld_key(std::uint32_t v, std::uint32_t n) { return (std::uint64_t{v} << 32) | n; }

}  // namespace

const XDataObject* find_x_object(std::span<const XDataObject> objects, std::string_view name) {
    for (const auto& o : objects) {
        if (o.name == name) return &o;
        if (const XDataObject* found = find_x_object(o.children, name)) return found;
    }
    return nullptr;
}

Result<XMeshContainer> read_x_mesh(const XDataObject& mesh, std::span<const XDataObject> top) {
    if (mesh.values.empty()) return underrun();
    ValueCursor c{mesh.values};
    VANTO_TRY(positions, read_vec3s(c));
    VANTO_TRY(faces, read_faces(c));
    const auto vertex_count = static_cast<std::uint32_t>(positions.size());

    std::vector<math::Vec3> normals;
    Faces face_normals;
    if (const XDataObject* mn = first_child(mesh, "MeshNormals")) {
        if (mn->values.empty()) return underrun();
        ValueCursor nc{mn->values};
        VANTO_TRY(list, read_vec3s(nc));
        VANTO_TRY(lists, read_faces(nc));
        normals = std::move(list);
        face_normals = std::move(lists);
    }
    std::vector<math::Vec2> uvs;
    if (const XDataObject* tc = first_child(mesh, "MeshTextureCoords")) {
        if (tc->values.empty()) return underrun();
        ValueCursor t{tc->values};
        VANTO_TRY(n, t.table(2));
        uvs.resize(n);
        for (auto& uv : uvs) {
            uv.x = t.values[t.pos++].as_float();
            uv.y = t.values[t.pos++].as_float();
        }
    }
    if (const XDataObject* decl = first_child(mesh, "DeclData"))
        VANTO_CHECK(read_decl(*decl, vertex_count, uvs, normals, face_normals, faces));

    XMeshContainer out;
    out.name = mesh.name;
    std::vector<std::uint32_t> face_material(faces.size(), 0);
    if (const XDataObject* ml = first_child(mesh, "MeshMaterialList")) {
        if (ml->values.size() < 2) return underrun();
        const std::uint32_t k = ml->values[1].as_count();
        if (ml->values.size() - 2 < k) return underrun();
        for (std::uint32_t i = 0; i < k && i < faces.size(); ++i) face_material[i] = ml->values[2 + i].as_count();
        if (faces.size() >= 2 && k == 1) std::fill(face_material.begin(), face_material.end(), ml->values[2].as_count());
        const auto take = [&](XOrderEntry e) -> Result<void> {
            if (e.kind == XOrderKind::child) {
                const XDataObject& child = ml->children[e.index];
                if (!type_is(child, "Material")) return {};
                VANTO_TRY(m, read_material(child));
                out.materials.push_back(std::move(m));
            } else {
                const XDataObject* found = find_x_object(top, ml->references[e.index]);
                if (!found) return {};
                VANTO_TRY(m, read_material(*found));
                out.materials.push_back(std::move(m));
            }
            return {};
        };
        if (!ml->order.empty()) {
            for (const XOrderEntry& e : ml->order) VANTO_CHECK(take(e));
        } else {
            for (std::uint32_t i = 0; i < ml->children.size(); ++i) VANTO_CHECK(take({XOrderKind::child, i}));
            for (std::uint32_t i = 0; i < ml->references.size(); ++i) VANTO_CHECK(take({XOrderKind::reference, i}));
        }
    }
    for (const auto& child : mesh.children) {
        if (!type_is(child, "SkinWeights")) continue;
        if (child.values.empty()) return underrun();
        XSkinWeights w;
        if (!child.strings.empty()) w.bone_name = child.strings[0];
        ValueCursor s{child.values};
        VANTO_TRY(n, s.table(2));
        w.vertex_indices.resize(n);
        for (auto& i : w.vertex_indices) i = s.values[s.pos++].as_count();
        w.weights.resize(n);
        for (auto& f : w.weights) f = s.values[s.pos++].as_float();
        VANTO_TRY(offset, read_x_matrix(child.values, s.pos));
        w.offset = offset;
        out.skin_weights.push_back(std::move(w));
    }

    // Welding: one output vertex per (position index, normal index) pair.
    const bool file_normals = !normals.empty() && face_normals.size() == faces.size();
    constexpr std::uint32_t kNoNormal = 0xFFFFFFFFu;
    std::unordered_map<std::uint64_t, std::uint32_t> welded;
    std::size_t corners = 0;
    for (const auto& f : faces) corners += f.size();
    welded.reserve(corners);
    std::vector<std::uint32_t> outs;
    for (std::size_t fi = 0; fi < faces.size(); ++fi) {
        const auto& face = faces[fi];
        outs.clear();
        for (std::size_t k = 0; k < face.size(); ++k) {
            const std::uint32_t v = face[k];
            std::uint32_t n = kNoNormal;
            if (file_normals) n = k < face_normals[fi].size() ? face_normals[fi][k] : 0;
            auto [it, fresh] = welded.try_emplace(weld_key(v, n), static_cast<std::uint32_t>(out.positions.size()));
            if (fresh) {
                out.source_indices.push_back(v);
                out.positions.push_back(v < vertex_count ? positions[v] : math::Vec3{});
                out.normals.push_back(file_normals && n < normals.size() ? normals[n] : math::Vec3{0, 1, 0});
                out.uvs.push_back(v < uvs.size() ? uvs[v] : math::Vec2{});
            }
            outs.push_back(it->second);
        }
        for (std::size_t k = 1; k + 1 < outs.size(); ++k) {
            out.triangles.push_back({outs[0], outs[k], outs[k + 1]});
            out.triangle_materials.push_back(face_material[fi]);
        }
    }
    if (!file_normals) {
        std::vector<math::Vec3> sum(out.positions.size());
        for (const auto& t : out.triangles) {
            const math::Vec3 p0 = out.positions[t[0]];
            const math::Vec3 n = math::cross(out.positions[t[1]] - p0, out.positions[t[2]] - p0);
            for (std::uint32_t i : t) sum[i] = sum[i] + n;
        }
        for (std::size_t i = 0; i < sum.size(); ++i) {
            const float sq = math::dot(sum[i], sum[i]);
            out.normals[i] = sq > 0.0f ? sum[i] * (1.0f / std::sqrt(sq)) : math::Vec3{0, 1, 0};
        }
    }
    out.normals_from_file = file_normals;
    return out;
}

Result<XFrameNode> read_x_frame(const XDataObject& frame, std::span<const XDataObject> top, std::size_t depth) {
    if (depth > kMaxXNesting) return fail(fmt::format("x: frames nested deeper than {}", kMaxXNesting));
    XFrameNode node;
    node.name = frame.name;
    for (const auto& child : frame.children) {
        if (type_is(child, "Mesh")) {
            VANTO_TRY(mesh, read_x_mesh(child, top));
            node.meshes.push_back(std::move(mesh));
        } else if (type_is(child, "Frame")) {
            VANTO_TRY(sub, read_x_frame(child, top, depth + 1));
            node.children.push_back(std::move(sub));
        } else if (type_is(child, "FrameTransformMatrix")) {
            std::size_t pos = 0;
            VANTO_TRY(m, read_x_matrix(child.values, pos));
            node.transform = m;
        }
    }
    return node;
}

Result<std::vector<XFrameNode>> build_x_meshes(std::span<const XDataObject> objects) {
    std::vector<XFrameNode> frames;
    for (const auto& o : objects) {
        if (type_is(o, "Mesh")) {
            VANTO_TRY(mesh, read_x_mesh(o, objects));
            XFrameNode node;
            node.meshes.push_back(std::move(mesh));
            frames.push_back(std::move(node));
        } else if (type_is(o, "Frame")) {
            VANTO_TRY(frame, read_x_frame(o, objects));
            frames.push_back(std::move(frame));
        }
    }
    return frames;
}

}  // namespace vanto::skin
