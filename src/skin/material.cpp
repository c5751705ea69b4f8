#include "skin/material.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/byte_order.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "skin/effect_layers.hpp"
#include "skin/effskin.hpp"
#include "skin/files.hpp"

namespace vanto::skin {

namespace material_detail {

std::optional<std::string> latin1_name(std::span<const std::uint8_t> payload, std::size_t at, std::size_t max) {
    if (at >= payload.size()) return std::nullopt;
    const std::size_t n = std::min(max, payload.size() - at);
    std::string s;
    for (std::size_t i = 0; i < n && payload[at + i] != 0; ++i) s.push_back(static_cast<char>(payload[at + i]));
    return s;
}

std::uint8_t colour_byte(float v) {
    const float scaled = v * 255.0f;
    if (!(scaled > 0)) return 0;
    return static_cast<std::uint8_t>(std::min(scaled, 255.0f));
}

// The note about unread "level" records of version 0x102, once per piece file.
void note_unread_level_record(const std::string& piece_file) {
    static std::mutex mutex;
    static std::set<std::string> noted;
    std::lock_guard lock(mutex);
    if (noted.insert(piece_file).second)
        log::debug(kModelLogTarget, "{}: level record of version 0x102 not read", piece_file);
}

}  // namespace material_detail

std::optional<UserColourRecord> read_user_colour(const data::PieceEffect& record) {
    if (record.kind != kUserColourRecord) return std::nullopt;
    const std::span<const std::uint8_t> p = record.data;
    std::size_t colour_at = 4;
    bool entries = true;
    switch (record.version) {
    case 0x100: entries = false; break;
    case 0x101: break;
    case 0x102: colour_at = 8; break;
    default: return std::nullopt;
    }
    auto flags = effect_u32(p, 0);
    if (!flags || p.size() < colour_at + 16) return std::nullopt;
    UserColourRecord out;
    out.flags = *flags;
    for (std::size_t i = 0; i < 4; ++i) out.colour[i] = platform::load_f32_le(p.data() + colour_at + 4 * i);
    if (!entries) return out;
    auto count = effect_u32(p, 24);
    if (!count) return std::nullopt;
    const std::size_t room = p.size() - 28;
    if (*count > room / kUserColourEntrySize) return std::nullopt;
    for (std::uint32_t k = 0; k < *count; ++k) {
        const std::size_t at = 28 + k * kUserColourEntrySize;
        const bool enabled = *effect_u32(p, at) != 0;
        auto name = material_detail::latin1_name(p, at + kUserColourMaskAt, kEffectNameBytes);
        out.masks.push_back(enabled && name && !name->empty() ? name : std::nullopt);
    }
    return out;
}

std::optional<LevelRecord> read_level_record(const data::PieceEffect& record) {
    if (record.kind != kLevelRecord) return std::nullopt;
    std::size_t header = 0, entry = 0, name_at = 0;
    switch (record.version) {
    case 0x103: header = 28, entry = 532, name_at = 272; break;
    case 0x104: header = 292, entry = 532, name_at = 272; break;
    case 0x105:
    case 0x106:
    case 0x107: header = 292, entry = 596, name_at = 336; break;
    default: return std::nullopt;
    }
    const std::span<const std::uint8_t> p = record.data;
    auto count = effect_u32(p, header);
    if (!count) return std::nullopt;
    const std::uint32_t n = std::min(*count, kMaxLevelEntries);
    const std::size_t room = p.size() - header - 4;
    if (n > room / entry) return std::nullopt;
    LevelRecord out;
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::size_t at = header + 4 + k * entry;
        const bool enabled = *effect_u32(p, at) == 1;
        auto name = material_detail::latin1_name(p, at + name_at, kEffectNameBytes);
        out.textures.push_back(enabled ? name : std::nullopt);
    }
    return out;
}

std::optional<SurfaceRecord> read_surface_record(const data::PieceEffect& record) {
    if (record.kind != kSurfaceRecord || record.version < 0x103) return std::nullopt;
    const std::span<const std::uint8_t> p = record.data;
    const std::size_t first = record.version == 0x103 ? 16 : 8;
    SurfaceRecord out;
    out.flag = p.size() >= 4 ? static_cast<std::uint8_t>((p[0] >> 1) & 1) : 0;
    for (std::size_t i = 0; i <= 3; ++i) {
        const std::size_t at = first + 4 * i;
        if (at + 4 > p.size()) break;  // a missing value counts as 0
        auto v = effect_f32(p, at);
        if (!v) return std::nullopt;
        if (i < 3) out.values[i] = *v;
    }
    return out;
}

std::shared_ptr<const std::vector<MeshSubset>> build_piece_material_set(const PieceSlot& piece,
                                                                       const MeshContainer& container,
                                                                       std::span<const data::PieceEffect> skin_records) {
    std::vector<data::PieceEffect> gathered;
    const PieceFile* file = piece.piece.get();
    if (file) gathered = file->records;
    gathered.insert(gathered.end(), skin_records.begin(), skin_records.end());

    std::optional<UserColourRecord> dye;
    std::optional<LevelRecord> level;
    std::optional<SurfaceRecord> surface;
    for (const data::PieceEffect& r : gathered) {
        if (!dye) dye = read_user_colour(r);
        if (piece.enchant_level != 0 && !level) {
            if (r.kind == kLevelRecord && r.version == 0x102)
                material_detail::note_unread_level_record(file ? file->file_name : std::string("effect skin"));
            level = read_level_record(r);
        }
        if (!surface) surface = read_surface_record(r);
    }

    if (container.materials.empty()) panic("mesh container " + container.name + " without materials");
    auto subsets = std::make_shared<std::vector<MeshSubset>>();
    subsets->reserve(container.subsets.size());
    for (const ContainerSubset& cs : container.subsets) {
        const std::uint32_t m = cs.material;
        const XMaterial& material = container.materials[std::min<std::size_t>(m, container.materials.size() - 1)];
        MeshSubset s;
        if (file && m < file->textures.size()) {
            const PieceMaterial& pm = file->textures[m];
            s.texture = pm.texture.empty() ? material.texture : std::optional(pm.texture);
            s.texture_factor = static_cast<float>(pm.value_b) * 0.00001f;
        } else {
            s.texture = material.texture;
        }
        s.effect_layers = effect_skin_layers(gathered, m);
        if (dye && m < dye->masks.size() && dye->masks[m]) {
            s.mask_texture = dye->masks[m];
            std::array<std::uint8_t, 3> rgb{material_detail::colour_byte(dye->colour[0]),
                                            material_detail::colour_byte(dye->colour[1]),
                                            material_detail::colour_byte(dye->colour[2])};
            auto bytes_of = [](std::uint32_t v) {
                return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                                   static_cast<std::uint8_t>(v)};
            };
            if (piece.colours[0]) {
                rgb = bytes_of(*piece.colours[0]);
            }
            if (!(piece.colours[0] && (dye->flags & kDyeFirstOnly)) && (dye->flags & kDyeSecond) && piece.colours[1])
                rgb = bytes_of(*piece.colours[1]);
            s.user_colour = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f};
        }
        if (level && m < level->textures.size() && level->textures[m]) {
            s.level_mask = level->textures[m];
            s.level_grade = std::min(piece.enchant_level, kMaxLevelGrade);
        }
        if (surface) {
            s.surface_values = std::array<float, 3>{std::clamp(surface->values[0], 0.0f, 1.0f),
                                                    std::clamp(surface->values[1], 0.0f, 1.0f),
                                                    std::clamp(surface->values[2], 0.0f, 1.0f)};
            s.surface_flag = surface->flag;
        }
        s.diffuse = material.face_colour;
        s.emissive = {material.emissive[0], material.emissive[1], material.emissive[2]};
        s.first_index = cs.first_index;
        s.index_count = cs.index_count;
        subsets->push_back(std::move(s));
    }
    return subsets;
}

}  // namespace vanto::skin
