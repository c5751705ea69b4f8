#include "render/materials.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "effect/effect_batches.hpp"
#include "render/land_buffers_gpu.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::render {

using math::Vec3;

float mode_from_alpha_kind(std::uint8_t kind) {
    return kind == kAlphaTested ? 1.0f : kind == kAlphaBlended ? 2.0f : 0.0f;
}
std::uint32_t land_pass_from_alpha_kind(std::uint8_t kind) { return kind == kAlphaBlended ? 1 : 0; }

float ping_pong(float t) {
    const float r = std::fmod(t, 2.0f);
    return r <= 1.0f ? r : 2.0f - r;
}

std::array<float, 2> flow_offset(float t) {
    const float u = t * 0.6f * 0.05f;
    const float v = t * 0.9f * 0.05f;
    return {std::fmod(u, 1.0f), std::fmod(v, 1.0f)};
}

namespace materials_detail {

struct LevelRow {
    bool a, glow;
    float amplitude, offset;
    std::uint8_t f[3], s[3], c[3], g[4];
};
constexpr LevelRow kLevelTable[12] = {
    {false, false, 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}},
    {true, false, 0.7f, 0.3f, {97, 101, 87}, {46, 51, 30}, {0, 0, 0}, {0, 0, 0, 0}},
    {true, false, 0.8f, 0.5f, {85, 97, 92}, {17, 63, 59}, {0, 0, 0}, {0, 0, 0, 0}},
    {true, false, 1.0f, 0.8f, {73, 81, 97}, {120, 130, 204}, {0, 0, 0}, {0, 0, 0, 0}},
    {true, false, 0.4f, 0.8f, {96, 69, 57}, {255, 70, 0}, {255, 70, 0}, {0, 0, 0, 0}},
    {true, false, 1.5f, 0.5f, {77, 63, 42}, {255, 180, 0}, {255, 180, 0}, {0, 0, 0, 0}},
    {true, true, 1.5f, 0.5f, {41, 78, 78}, {0, 128, 128}, {0, 128, 128}, {112, 143, 143, 200}},
    {true, true, 1.5f, 0.5f, {41, 41, 78}, {0, 0, 128}, {0, 0, 128}, {112, 112, 143, 200}},
    {true, true, 1.5f, 0.5f, {41, 78, 41}, {0, 128, 0}, {0, 128, 0}, {112, 143, 112, 200}},
    {true, true, 1.5f, 0.5f, {78, 41, 41}, {128, 0, 0}, {128, 0, 0}, {143, 112, 112, 200}},
    {true, true, 1.5f, 0.5f, {78, 41, 78}, {128, 0, 128}, {128, 0, 128}, {143, 112, 143, 200}},
    {true, true, 1.5f, 0.5f, {78, 78, 41}, {128, 128, 0}, {128, 128, 0}, {143, 143, 112, 200}},
};

std::array<float, 4> v4(Vec3 v, float w) { return {v.x, v.y, v.z, w}; }

// Lookups use the lower-cased key, as the draws do.
std::uint8_t alpha_kind_of(const SceneTextureSource* textures, const SharedName& name) {
    if (!name || name->empty() || !textures) return kAlphaOpaque;
    const TextureLookup t = textures->lookup(*name);
    return t.state == TextureState::loaded ? t.alpha_kind : kAlphaOpaque;
}

bool loaded(const SceneTextureSource* textures, const SharedName& name) {
    return name && !name->empty() && textures && textures->lookup(*name).state == TextureState::loaded;
}

struct RenderValues {
    std::uint32_t mode, factor;
    std::int32_t border;
    std::uint32_t alpha_ref;
    bool operator==(const RenderValues&) const = default;
};
struct RenderValuesHash {
    std::size_t operator()(const RenderValues& v) const {
        std::size_t h = v.mode;
        h = h * 1000003u ^ v.factor;
        h = h * 1000003u ^ static_cast<std::uint32_t>(v.border);
        return h * 1000003u ^ v.alpha_ref;
    }
};

}  // namespace materials_detail

LevelColours level_colours(std::uint8_t grade) {
    const auto& row = materials_detail::kLevelTable[std::min<std::uint8_t>(grade, 11)];
    LevelColours c;
    c.layer_a = row.a;
    c.glow_layer = row.glow;
    c.amplitude = row.amplitude;
    c.offset = row.offset;
    for (int i = 0; i < 3; ++i) {
        c.ambient[i] = row.f[i] / 255.0f;
        c.specular[i] = row.s[i] / 255.0f;
        c.flow[i] = row.c[i] / 255.0f;
    }
    for (int i = 0; i < 4; ++i) c.glow[i] = row.g[i] / 255.0f;
    return c;
}

float effect_mode(std::uint8_t blend_mode) {
    switch (blend_mode) {
    case 1: return 2.0f;
    case 2: return 1.0f;
    default: return 3.0f;
    }
}

void FrameMaterials::clear() {
    items.clear();
    glow_items.clear();
    land_materials.clear();
    detail_materials.clear();
    effect_draws.clear();
}

namespace materials_detail {

// What every step of the material build shares: its inputs, the record list it
// appends to and the draw lists it fills.
struct MaterialBuild {
    const MaterialInputs& in;
    SceneNameTables& tables;
    std::vector<MaterialRecord>& records;
    FrameMaterials& out;

    std::uint32_t add(const Material& m) {
        MaterialRecord r;
        r.material = m;
        records.push_back(r);
        return static_cast<std::uint32_t>(records.size() - 1);
    }
    SharedName name(const std::optional<std::string>& n) { return n ? intern_texture_name(tables, *n) : SharedName{}; }
    SceneDrawItem item_for(std::size_t mesh, const skin::MeshSubset& s) const {
        SceneDrawItem it;
        const MeshSlot& slot = in.slots[mesh];
        it.vertex_base = slot.vertex_base;
        it.first_index = slot.index_base + s.first_index;
        it.index_count = s.index_count;
        it.skin_slot = slot.skin_slot;
        return it;
    }
    // A subset whose range leaves its mesh's index list would draw another
    // mesh's triangles (or read past the buffer); it is not drawn.
    bool range_ok(std::size_t mesh, const skin::MeshSubset& s) const {
        if (in.meshes[mesh].vertex_count() == 0) return false;
        const auto* list = mesh_index_list(in.meshes[mesh]);
        const std::uint64_t n = list ? list->size() : 0;
        return std::uint64_t(s.first_index) + s.index_count <= n;
    }
};

void add_land_materials(MaterialBuild& b) {
    if (!b.in.land) return;
    for (const LandDrawGroup& g : b.in.land->land_groups) {
        Material m;
        m.diffuse = {1, 1, 1, 1};
        m.params = {g.mode, g.depth_bias, 1.0f, 0};
        m.factor = {1, 1, 1, 1};
        b.out.land_materials.push_back(b.add(m));
    }
}

void add_detail_materials(MaterialBuild& b) {
    if (!b.in.detail) return;
    for (const DetailDrawGroup& g : b.in.detail->detail_groups) {
        std::uint8_t k = kAlphaOpaque;
        if (g.texture_key && b.in.textures) {
            const TextureLookup t = b.in.textures->lookup(*g.texture_key);
            if (t.state == TextureState::loaded) k = t.alpha_kind;
        }
        Material m;
        m.diffuse = {g.diffuse.x, g.diffuse.y, g.diffuse.z, g.diffuse.w};
        m.emissive = v4(g.emissive, 0);
        m.params = {mode_from_alpha_kind(k), 0, 1.0f, 0};
        m.factor = {1, 1, 1, 1};
        b.out.detail_materials.push_back({b.add(m), land_pass_from_alpha_kind(k)});
    }
}

// The base draw of every subset of a mesh: its texture's alpha kind, or the
// mesh's overlay or fade, choose the mode and the pass.
void add_mesh_base_materials(MaterialBuild& b, std::size_t k) {
    const skin::MeshDrawRecord& mesh = b.in.meshes[k];
    for (const skin::MeshSubset& s : *mesh.subsets) {
        SharedName texture = b.name(s.texture);
        std::uint8_t kind_alpha = alpha_kind_of(b.in.textures, texture);
        if (s.diffuse[3] < 0.999f) kind_alpha = kAlphaBlended;
        float mode = mode_from_alpha_kind(kind_alpha);
        const bool translucent = kind_alpha == kAlphaBlended;
        float alpha = s.diffuse[3];
        Vec3 colour;
        float selector = 0;
        if (s.colour_effect_mode != 2) {
            colour = s.colour_effect_colour;
            selector = (s.colour_effect_mode & 1) ? 2.0f : 1.0f;
        }
        std::uint64_t kind = 0;
        if (mesh.overlay_mode != skin::kOverlayNone) {
            alpha = mesh.overlay_alpha;
            kind = 2;
            mode = 2.0f;
            if (mesh.overlay_mode & 1) {
                colour = mesh.overlay_colour;
                selector = 2.0f;
            } else {
                colour = {};
                selector = 0;
            }
        } else if (mesh.fade_flag) {
            alpha = mesh.fade_alpha;
            kind = 1;
            mode = 2.0f;
        } else {
            kind = translucent ? 1 : 0;
        }
        Material m;
        m.diffuse = {s.diffuse[0], s.diffuse[1], s.diffuse[2], alpha};
        m.emissive = v4(s.emissive, 0);
        m.params = {mode, s.depth_bias, 0, 0};
        m.factor = {1, 1, 1, 1};
        m.glow = v4(colour, selector);
        if (mesh.shock_light_flag) {
            m.light7_dir = v4(mesh.shock_light_direction, 0);
            m.light7_col = v4(mesh.shock_light_colour, 1.0f);
        }
        const std::uint32_t index = b.add(m);
        if (!b.range_ok(k, s)) continue;
        SceneDrawItem it = b.item_for(k, s);
        it.texture = std::move(texture);
        it.kind = kind;
        it.material = index;
        b.out.items.push_back(std::move(it));
    }
}

// The user-colour overlay of every masked subset (none under an overlay).
void add_mesh_user_colour_materials(MaterialBuild& b, std::size_t k) {
    const skin::MeshDrawRecord& mesh = b.in.meshes[k];
    if (mesh.overlay_mode != skin::kOverlayNone) return;
    for (const skin::MeshSubset& s : *mesh.subsets) {
        if (!s.mask_texture) continue;
        Material m;
        m.diffuse = s.diffuse;
        m.emissive = v4(s.emissive, 0);
        m.params = {3.0f, 0.0002f, 0, 0};
        m.factor = v4(s.user_colour, 1.0f);
        const std::uint32_t index = b.add(m);
        if (!b.range_ok(k, s)) continue;
        SceneDrawItem it = b.item_for(k, s);
        it.texture = b.name(s.mask_texture);
        it.second_texture = b.name(s.texture);
        it.kind = 2;
        it.material = index;
        b.out.items.push_back(std::move(it));
    }
}

// Mesh by mesh: its base draws, then its user-colour overlays.
void add_mesh_materials(MaterialBuild& b) {
    for (std::size_t k = 0; k < b.in.meshes.size(); ++k) {
        if (!b.in.meshes[k].subsets) continue;
        add_mesh_base_materials(b, k);
        add_mesh_user_colour_materials(b, k);
    }
}

void add_effect_layer(MaterialBuild& b, std::size_t k, const skin::MeshSubset& s, const skin::EffectLayer& layer) {
    const float t = b.in.time;
    const SharedName tex_a = layer.texture_a.empty() ? SharedName{} : intern_texture_name(b.tables, layer.texture_a);
    const SharedName tex_b = layer.texture_b.empty() ? SharedName{} : intern_texture_name(b.tables, layer.texture_b);
    const bool a_loaded = loaded(b.in.textures, tex_a);
    const bool b_loaded = loaded(b.in.textures, tex_b);
    const bool use_alternate = !layer.texture_a.empty() && !a_loaded && layer.alternate_colour_flag;
    std::array<float, 4> colour = use_alternate ? layer.alternate_colour : layer.colour;
    if (layer.pulse_speed > 0 && !use_alternate) {
        const float pulse = std::cos(layer.pulse_speed * t) * 0.5f + 0.5f;
        for (int c = 0; c < 3; ++c) colour[c] *= pulse;
    }
    const float alpha = layer.layer_type == 2 ? 1.0f : colour[3];
    SharedName slot0 = a_loaded ? tex_a : b.name(s.texture);
    Material m;
    SceneDrawItem it = b.item_for(k, s);
    if (!layer.glow_flag) {
        m.diffuse = layer.layer_type == 3 ? std::array<float, 4>{layer.specular_power, float(layer.specular_mode), 0, 0}
                                          : std::array<float, 4>{1, 1, 1, 1};
        m.params = {7.0f, 0.0002f, layer.scroll_speed[0] * t, layer.scroll_speed[1] * t};
        m.factor = {colour[0], colour[1], colour[2], alpha};
        m.glow = {layer.uv_scale[0] > 0 ? layer.uv_scale[0] : 1.0f, layer.uv_scale[1] > 0 ? layer.uv_scale[1] : 1.0f,
                  float(layer.layer_type), layer.intensity};
        it.texture = std::move(slot0);
        if (b_loaded)
            it.second_texture = tex_b;
        else if (layer.layer_type == 3)
            it.second_texture = b.name(s.texture);
        if (layer.layer_type == 2)
            it.kind = 2;
        else
            it.kind = layer.blend == 0 ? 6 : layer.blend == 1 ? 5 : layer.blend == 3 ? 7 : 4;
        it.material = b.add(m);
        if (b.range_ok(k, s)) b.out.items.push_back(std::move(it));
    } else {
        m.diffuse = {1, 1, 1, 1};
        m.params = {6.0f, 0.0002f, 1.0f, 0};
        m.glow = {colour[0], colour[1], colour[2], alpha};
        it.texture = std::move(slot0);
        it.kind = 0;
        it.material = b.add(m);
        if (b.range_ok(k, s)) b.out.glow_items.push_back(std::move(it));
    }
}

void add_effect_layer_materials(MaterialBuild& b) {
    for (std::size_t k = 0; k < b.in.meshes.size(); ++k) {
        const skin::MeshDrawRecord& mesh = b.in.meshes[k];
        if (!mesh.subsets || mesh.overlay_mode != skin::kOverlayNone) continue;
        for (const skin::MeshSubset& s : *mesh.subsets)
            for (const skin::EffectLayer& layer : s.effect_layers) add_effect_layer(b, k, s, layer);
    }
}

// A weapon level's ambient layer (when its grade has one), flow layer and glow
// layer (when its grade has one).
void add_weapon_level(MaterialBuild& b, std::size_t k, const skin::MeshSubset& s, float pp,
                      const std::array<float, 2>& flow) {
    const LevelColours lc = level_colours(s.level_grade);
    const SharedName mask = !s.level_mask->empty() ? intern_texture_name(b.tables, *s.level_mask) : b.name(s.texture);
    const SharedName base = b.name(s.texture);
    const bool ok = b.range_ok(k, s);
    if (lc.layer_a) {
        const float p = pp * lc.amplitude + lc.offset;
        Material m;
        m.diffuse = {1, 1, 1, 1};
        m.params = {4.0f, 0.0002f, 0, 0};
        m.factor = {std::min(p * lc.ambient[0], 1.0f), std::min(p * lc.ambient[1], 1.0f),
                    std::min(p * lc.ambient[2], 1.0f), 1};
        SceneDrawItem it = b.item_for(k, s);
        it.texture = mask;
        it.second_texture = base;
        it.kind = 2;
        it.material = b.add(m);
        if (ok) b.out.items.push_back(std::move(it));
    }
    {
        Material m;
        m.diffuse = {1, 1, 1, 1};
        m.emissive = {lc.specular[0], lc.specular[1], lc.specular[2], 0};
        m.params = {5.0f, 0.0002f, flow[0], flow[1]};
        m.factor = {lc.flow[0], lc.flow[1], lc.flow[2], 1.0f};
        SceneDrawItem it = b.item_for(k, s);
        it.texture = mask;
        it.second_texture = intern_texture_name(b.tables, "level_flow.dds");
        it.kind = 3;
        it.material = b.add(m);
        if (ok) b.out.items.push_back(std::move(it));
    }
    if (lc.glow_layer) {
        Material m;
        m.diffuse = {1, 1, 1, 1};
        m.params = {6.0f, 0.0002f, 0, 0};
        m.glow = lc.glow;
        SceneDrawItem it = b.item_for(k, s);
        it.texture = mask;
        it.kind = 0;
        it.material = b.add(m);
        if (ok) b.out.glow_items.push_back(std::move(it));
    }
}

void add_weapon_level_materials(MaterialBuild& b) {
    const float pp = ping_pong(b.in.time);
    const auto flow = flow_offset(b.in.time);
    for (std::size_t k = 0; k < b.in.meshes.size(); ++k) {
        const skin::MeshDrawRecord& mesh = b.in.meshes[k];
        if (!mesh.subsets || mesh.overlay_mode != skin::kOverlayNone) continue;
        for (const skin::MeshSubset& s : *mesh.subsets)
            if (s.level_mask && s.level_grade != 0) add_weapon_level(b, k, s, pp, flow);
    }
}

// Effect batches with equal render values share one record. A frame holds
// few distinct values: they are looked for in a short list on the stack, and
// only past it in a map.
inline constexpr std::size_t kEffectValuesOnStack = 64;

void add_effect_batch_materials(MaterialBuild& b) {
    if (!b.in.effects) return;
    std::array<std::pair<RenderValues, std::uint32_t>, kEffectValuesOnStack> seen;
    std::size_t seen_count = 0;
    std::unordered_map<RenderValues, std::uint32_t, RenderValuesHash> more;
    for (const effect::EffectBatch& batch : b.in.effects->batches) {
        const float mode = effect_mode(batch.blend_mode);
        const RenderValues key{std::bit_cast<std::uint32_t>(mode), std::bit_cast<std::uint32_t>(batch.colour_factor),
                               batch.border_flag, batch.alpha_reference};
        std::optional<std::uint32_t> record;
        for (std::size_t i = 0; i < seen_count && !record; ++i)
            if (seen[i].first == key) record = seen[i].second;
        if (!record && seen_count == seen.size())
            if (auto it = more.find(key); it != more.end()) record = it->second;
        if (!record) {
            Material m;
            m.diffuse = {1, 1, 1, 1};
            m.params = {mode, 0, float(batch.border_flag), batch.alpha_reference / 255.0f};
            m.factor = {batch.colour_factor, 0, 0, 0};
            record = b.add(m);
            if (seen_count < seen.size()) seen[seen_count++] = {key, *record};
            else more.emplace(key, *record);
        }
        const std::uint64_t pipeline =
            batch.blend_mode < kEffectBlendModes
                ? (batch.two_sided_flag ? batch.blend_mode : batch.blend_mode + kEffectBlendModes)
                : kNoEffectPipeline;
        b.out.effect_draws.push_back({*record, pipeline});
    }
}

}  // namespace materials_detail

void build_frame_materials(const MaterialInputs& in, SceneNameTables& tables, std::vector<MaterialRecord>& records,
                           FrameMaterials& out) {
    using namespace materials_detail;
    out.clear();
    MaterialBuild b{in, tables, records, out};
    add_land_materials(b);
    add_detail_materials(b);
    add_mesh_materials(b);
    add_effect_layer_materials(b);
    add_weapon_level_materials(b);
    add_effect_batch_materials(b);
}

}  // namespace vanto::render
