#include "skin/subrec_model.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/byte_order.hpp"
#include "platform/error.hpp"
#include "data/text.hpp"
#include "math/decompose.hpp"

namespace vanto::skin {

namespace subrec_model_detail {

// Latin-1 text of a fixed field, up to its first NUL.
std::string fixed_field_text(std::span<const std::uint8_t> field) {
    const auto nul = std::find(field.begin(), field.end(), std::uint8_t{0});
    return data::latin1_to_string(std::span(field.begin(), nul));
}

constexpr data::SerialMatrix4 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A 16-bit rotation code computed in f32, truncated toward zero. Negative values
// and NaN (from a degenerate matrix) give 0; values past the u32 range saturate
// instead of being undefined.
std::uint32_t rotation_code(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

// Steps over a list count (bounded by `limit`, else `message`) and its elements.
Result<std::uint32_t> read_limited_count(data::SerialFile& file, std::uint32_t limit, const std::string& message) {
    VANTO_TRY(count, file.read_u32());
    if (count > limit) return fail(message);
    return count;
}

Result<void> skip_strings(data::SerialFile& file, std::uint32_t count, std::uint64_t trailing_bytes) {
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_CHECK(file.read_string());
        VANTO_CHECK(file.skip_bytes(trailing_bytes));
    }
    return {};
}

// Walks the body of an effect block of a type whose length is measured rather
// than taken from its size field; the file's position ends at the body's end.
// Gives false when the block's stored size holds.
Result<bool> walk_measured_block(data::SerialFile& file, std::uint32_t type, std::uint32_t version, std::uint32_t size) {
    const std::string& name = file.name;
    std::uint64_t fixed = 0, material = 0;
    switch (type) {
    case 8:
        if (version == 0x102) {
            fixed = 28, material = 528;
        } else if (version == 0x103) {
            fixed = 28, material = 532;
        } else if (version == 0x104) {
            fixed = 292, material = 532;
        } else if (version >= 0x105 && version <= 0x107) {
            fixed = 292, material = 596;
        }
        break;
    case 25:
        if (version == 0x101 || version == 0x102) fixed = 24, material = 596;
        break;
    default:
        break;
    }
    if (material != 0) {
        VANTO_CHECK(file.skip_bytes(fixed));
        VANTO_TRY(count, file.read_u32());
        if (count > kMaxEffectMaterials) {
            return fail(fmt::format("{}: effect {} invalid material count {}", name, type, count));
        }
        VANTO_CHECK(file.skip_bytes(count * material));
        return true;
    }
    if (type == 22 && (version == 0x101 || version == 0x102)) {
        const std::string msg_prefix = name + ": invalid particle position count ";
        VANTO_CHECK(file.skip_bytes(124));
        for (std::uint64_t element : {version == 0x101 ? 12u : 16u, version == 0x101 ? 16u : 12u}) {
            VANTO_TRY(count, file.read_u32());
            if (count > kMaxEffectListCount) return fail(msg_prefix + std::to_string(count));
            VANTO_CHECK(file.skip_bytes(count * element));
        }
        return true;
    }
    if (type == 24 && (version == 0x100 || version == 0x101)) {
        const std::string msg_prefix = name + ": invalid bone particle count ";
        VANTO_CHECK(file.skip_bytes(124));
        for (std::uint64_t trailing : {version == 0x100 ? 16u : 20u, version == 0x100 ? 20u : 16u}) {
            VANTO_TRY(count, file.read_u32());
            if (count > kMaxEffectListCount) return fail(msg_prefix + std::to_string(count));
            VANTO_CHECK(skip_strings(file, count, trailing));
        }
        return true;
    }
    if (type == 27 && version >= 0x100 && version <= 0x103) {
        const bool early = version <= 0x101;
        VANTO_CHECK(file.skip_bytes(early ? size : 232));
        VANTO_TRY(first, read_limited_count(file, kMaxEffectListCount, "invalid bone line count"));
        if (early) {
            VANTO_CHECK(skip_strings(file, first, 0));
        } else {
            VANTO_CHECK(file.skip_bytes(std::uint64_t{first} * 8));
        }
        VANTO_TRY(second, read_limited_count(file, kMaxEffectListCount, "invalid bone line count"));
        if (early) {
            VANTO_CHECK(file.skip_bytes(std::uint64_t{second} * 8));
        } else {
            VANTO_CHECK(skip_strings(file, second, 0));
        }
        return true;
    }
    if (type == 28) {
        VANTO_CHECK(file.skip_bytes(size));
        VANTO_TRY(count, read_limited_count(file, kMaxEffectListCount, "invalid around effect count"));
        for (std::uint32_t i = 0; i < count; ++i) {
            VANTO_CHECK(file.skip_bytes(12));
            VANTO_CHECK(file.read_string());
            VANTO_CHECK(file.skip_bytes(16));
        }
        return true;
    }
    return false;
}

bool single_effect_entry(std::uint32_t k1, std::uint32_t k2, std::uint32_t ev) {
    return k1 == 0 && k2 == 0 && (ev == 0x100 || ev == 0x101);
}

}  // namespace subrec_model_detail

Result<void> read_chf_body(data::SerialFile& file, skin::CharacterRecord& chf, bool with_extra_block) {
    VANTO_TRY(scale, file.read_f32());
    chf.scale = scale;
    VANTO_CHECK(skin::read_chf_piece_slots(file, chf));
    VANTO_TRY(name, file.read_string());
    chf.skeleton_name = std::move(name);
    VANTO_CHECK(read_chf_mesh_names(file, chf));
    VANTO_CHECK(read_chf_bounds(file, chf));
    VANTO_TRY(more, file.read_u32());
    if (more == 0) return {};
    VANTO_TRY(flag, file.read_bool32());
    chf.flag = flag;
    VANTO_TRY(has_values, file.read_bool32());
    if (!has_values) return {};
    VANTO_TRY(first, file.read_f32());
    VANTO_TRY(second, file.read_f32());
    chf.height = first;
    chf.radius = second;
    if (with_extra_block) {
        VANTO_TRY(count, file.read_u32());
        VANTO_CHECK(file.skip_bytes(std::uint64_t{count} * 40));
    }
    return {};
}

Result<void> read_chf_mesh_names(data::SerialFile& file, skin::CharacterRecord& chf) {
    VANTO_TRY(count, file.read_u32());
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(name, file.read_string());
        skin::add_chf_mesh_name(chf, name);
    }
    return {};
}

Result<void> read_chf_bounds(data::SerialFile& file, skin::CharacterRecord& chf) {
    VANTO_TRY(present, file.read_u32());
    if (present == 0) return {};
    VANTO_TRY(first, file.read_vec3());
    VANTO_TRY(second, file.read_vec3());
    chf.box_max = first;
    chf.box_min = second;
    return {};
}

Result<data::NamedMatrix> read_named_matrix(data::SerialFile& file) {
    data::NamedMatrix out;
    VANTO_TRY(name, file.read_string());
    VANTO_TRY(matrix, file.read_matrix4());
    VANTO_TRY(value, file.read_u32());
    out.name = std::move(name);
    out.matrix = matrix;
    out.value = value;
    return out;
}

Result<void> read_piece_record(data::SerialFile& file, skin::PieceFile& piece) {
    VANTO_TRY(count, file.read_u32());
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(name, file.read_string());
        VANTO_TRY(version, file.read_u32());
        VANTO_TRY(size, file.read_u32());
        if (version == 0x101) {
            data::TracePoint point;
            point.name = name;
            VANTO_CHECK(file.skip_bytes(4));
            VANTO_TRY(first, file.read_vec3());
            VANTO_TRY(second, file.read_vec3());
            point.first_vector = first;
            point.second_vector = second;
            VANTO_TRY(bones, file.read_u32());
            if (bones != 0 && bones != 0xFFFFFFFFu) {
                if (bones > kMaxTraceBones) {
                    return fail(fmt::format("{}: invalid trace bone count {}", file.name, bones));
                }
                point.bones.resize(bones);
                auto c = file.cursor();
                for (auto& bone : point.bones) bone.index = c.u32();
                for (auto& bone : point.bones) bone.value = c.u32();
                VANTO_CHECK(file.settle(c));
            }
            piece.traces.push_back(std::move(point));
        } else {
            VANTO_CHECK(file.skip_bytes(size));
        }
        piece.trace_names.push_back(std::move(name));
    }
    // std::string compares as unsigned bytes, a prefix first.
    std::sort(piece.trace_names.begin(), piece.trace_names.end());
    return {};
}

Result<void> read_cps_body(data::SerialFile& file, skin::PieceFile& piece) {
    VANTO_TRY(count, file.read_u32());
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(type, file.read_u32());
        VANTO_TRY(version, file.read_u32());
        VANTO_TRY(size, file.read_u32());
        const std::uint64_t body = file.position;
        std::uint64_t length = size;
        VANTO_TRY(measured, subrec_model_detail::walk_measured_block(file, type, version, size));
        if (measured) {
            length = file.position - body;
            file.position = body;
        }
        VANTO_TRY(bytes, file.read_bytes(length));
        piece.records.push_back(data::PieceEffect{type, version, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }
    return {};
}

Result<std::uint32_t> skip_key_array(data::SerialFile& file, std::uint64_t element_size) {
    VANTO_TRY(count, file.read_u32());
    VANTO_CHECK(file.skip_bytes(count * element_size));
    return count;
}

Result<std::vector<data::PackedKey>> read_packed_keys(data::SerialFile& file) {
    VANTO_TRY(count, file.read_u32());
    std::vector<data::PackedKey> keys;
    keys.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, file.remaining() / data::kPackedKeySize)));
    // A cursor keeps the read position in a register across the keys; the first
    // read that does not fit ends the list and `settle` gives its error.
    auto c = file.cursor();
    for (std::uint32_t i = 0; i < count; ++i) {
        data::PackedKey k;
        k.time = c.u32();
        k.scale = c.vec3();
        k.translation = c.vec3();
        k.rotation_xy = c.u32();
        k.rotation_zw = c.u32();
        if (!c.ok()) break;
        keys.push_back(k);
    }
    VANTO_CHECK(file.settle(c));
    return keys;
}

Result<std::vector<data::MatrixKey>> read_matrix_keys(data::SerialFile& file) {
    VANTO_TRY(count, file.read_u32());
    std::vector<data::MatrixKey> keys;
    keys.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, file.remaining() / data::kMatrixKeySize)));
    auto c = file.cursor();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t time = c.u32();
        c.skip(12);
        const data::SerialMatrix4 matrix = c.matrix4();
        if (!c.ok()) break;
        keys.push_back(data::MatrixKey{time, matrix});
    }
    VANTO_CHECK(file.settle(c));
    return keys;
}

data::PackedKey pack_matrix_key(const data::MatrixKey& key) {
    const math::TransformParts parts = math::decompose_matrix(math::Mat4::from_rows(key.matrix));
    const auto& r = parts.rotation;
    std::array<float, 4> q{r.x, r.y, r.z, r.w};
    if (q[3] < 0) {
        for (float& c : q) c = -c;
    }
    const std::uint32_t cx = subrec_model_detail::rotation_code((q[0] + 1.0f) * 0.5f * 65535.0f);
    const std::uint32_t cy = subrec_model_detail::rotation_code((q[1] + 1.0f) * 0.5f * 65535.0f);
    const std::uint32_t cz = subrec_model_detail::rotation_code((q[2] + 1.0f) * 0.5f * 65535.0f);
    const std::uint32_t cw = subrec_model_detail::rotation_code(q[3] * 65535.0f);
    data::PackedKey out;
    out.time = key.time;
    out.scale = {parts.scale.x, parts.scale.y, parts.scale.z};
    out.translation = {parts.translation.x, parts.translation.y, parts.translation.z};
    out.rotation_xy = (cx << 16) + cy;
    out.rotation_zw = (cz << 16) + cw;
    return out;
}

Result<std::vector<data::BoneTrack>> read_bone_tracks(data::SerialFile& file) {
    VANTO_TRY(count, file.read_u32());
    std::vector<data::BoneTrack> tracks;
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(version, file.read_u32());
        if (version < 0x100) return fail(fmt::format("SAnimation version 0x{:x}", version));
        data::BoneTrack track;
        std::vector<data::MatrixKey> matrices;
        if (version == 0x100 || version == 0x101) {
            VANTO_CHECK(skip_key_array(file, data::kVec3KeySize));
            VANTO_CHECK(skip_key_array(file, data::kVec4KeySize));
            VANTO_CHECK(skip_key_array(file, data::kVec3KeySize));
            VANTO_TRY(m, read_matrix_keys(file));
            matrices = std::move(m);
            if (version == 0x101) {
                VANTO_TRY(p, read_packed_keys(file));
                track.keys = std::move(p);
            }
            VANTO_TRY(name, file.read_string());
            track.name = std::move(name);
        } else if (version == 0x102) {
            VANTO_TRY(name, file.read_string());
            track.name = std::move(name);
            VANTO_CHECK(skip_key_array(file, data::kVec4KeySize));
            VANTO_CHECK(skip_key_array(file, data::kVec3KeySize));
            VANTO_CHECK(file.skip_bytes(4));
            VANTO_TRY(p, read_packed_keys(file));
            track.keys = std::move(p);
            VANTO_CHECK(file.skip_bytes(4));
            VANTO_TRY(m, read_matrix_keys(file));
            matrices = std::move(m);
            VANTO_CHECK(skip_key_array(file, data::kVec3KeySize));
        } else {
            VANTO_TRY(name, file.read_string());
            track.name = std::move(name);
            VANTO_CHECK(skip_key_array(file, data::kVec4KeySize));
            VANTO_CHECK(file.skip_bytes(4));
            VANTO_CHECK(skip_key_array(file, data::kVec3KeySize));
            VANTO_TRY(p, read_packed_keys(file));
            track.keys = std::move(p);
            VANTO_TRY(m, read_matrix_keys(file));
            matrices = std::move(m);
            VANTO_CHECK(file.skip_bytes(4));
            VANTO_CHECK(skip_key_array(file, data::kVec3KeySize));
        }
        if (track.keys.empty()) {
            track.keys.reserve(matrices.size());
            for (const auto& m : matrices) track.keys.push_back(pack_matrix_key(m));
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

Result<std::vector<data::SingleEffect>> read_animation_single_effects(
    data::SerialFile& file, std::uint32_t clip_version, std::vector<skin::FrameEvent>& animation_effects) {
    const std::uint32_t v = clip_version;
    if (v < 0x107) {
        VANTO_TRY(block, file.read_bytes(428));
        animation_effects = skin::read_animation_effects(block);
    } else if (v == 0x107 || (v >= 0x111 && v <= 0x115)) {
        VANTO_TRY(block, file.read_bytes(388));
        animation_effects = skin::read_animation_effects(block);
    } else {
        VANTO_CHECK(file.skip_bytes(18));
    }

    VANTO_TRY(count, file.read_u32());
    if (count > kMaxAnimationEffectEntries) return fail(fmt::format("invalid animation effect count {}", count));
    std::vector<data::SingleEffect> effects;
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(k1, file.read_u32());
        VANTO_TRY(k2, file.read_u32());
        VANTO_TRY(ev, file.read_u32());
        VANTO_TRY(size, file.read_u32());
        VANTO_TRY(body, file.read_bytes(size));
        if (!subrec_model_detail::single_effect_entry(k1, k2, ev)) continue;
        const bool with_transform = ev == 0x101;
        if (body.size() < (with_transform ? 464u : 400u)) return fail("short animation single effect");
        data::SingleEffect e;
        e.params = {platform::load_u64_le(body.data()), platform::load_u64_le(body.data() + 8)};
        e.transform = subrec_model_detail::kIdentity;
        std::size_t names_at = 16;
        if (with_transform) {
            for (std::size_t j = 0; j < 16; ++j) {
                e.transform[j] = platform::load_f32_le(body.data() + 16 + 4 * j);
            }
            names_at = 80;
        }
        e.first_name = subrec_model_detail::fixed_field_text(body.subspan(names_at, 128));
        e.second_name = subrec_model_detail::fixed_field_text(body.subspan(names_at + 128, 128));
        e.third_name = subrec_model_detail::fixed_field_text(body.subspan(names_at + 256, 128));
        effects.push_back(std::move(e));
    }

    if ((v >= 0x108 && v <= 0x110) || v == 0x200) {
        if (file.remaining() >= 388) {
            VANTO_TRY(block, file.read_bytes(388));
            animation_effects = skin::read_animation_effects(block);
        }
    }
    return effects;
}

}  // namespace vanto::skin
