#include "land/land_file.hpp"

#include <fmt/core.h>

#include <charconv>
#include <utility>

#include "data/sfile.hpp"

namespace vanto::land {

namespace land_file_detail {

std::optional<std::uint8_t> parse_byte(std::string_view v) {
    int base = 10;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        v.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, base);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}


void warn(LandFile& land, std::string_view label, const Error& e) {
    land.warnings.push_back(fmt::format("{}: {}", label, e.full()));
}

// A length-prefixed text whose length below 1 counts as 0.
Result<std::string> read_lenient_text(data::SerialFile& file) {
    VANTO_TRY(stored, file.read_u32());
    const auto n = static_cast<std::int32_t>(stored);
    if (n < 1) return std::string();
    return file.read_fixed_string(static_cast<std::uint64_t>(n));
}

Result<void> read_frames_section(data::SerialFile& file, LandFile& land) {
    VANTO_CHECK(read_object_octree(file, land.frames, 0));
    if (file.version < kLandVersionManagersAfterPieces) {
        VANTO_TRY(flag, file.read_u32());
        if (flag != 0) VANTO_CHECK(read_animation_manager_list(file, land.frames));
    }
    for (;;) {
        VANTO_TRY(more, file.read_u32());
        if (more == 0) break;
        if (land.replace_pieces.size() >= kMaxReplacePieces) return fail("replace piece list too long");
        VANTO_CHECK(file.skip_bytes(4));
        std::string name;
        VANTO_TRY(has_name, file.read_u32());
        if (has_name != 0) {
            VANTO_TRY(text, read_lenient_text(file));
            name = std::move(text);
        }
        VANTO_TRY(has_extra, file.read_u32());
        if (has_extra != 0) {
            VANTO_TRY(has_text, file.read_u32());
            if (has_text != 0) VANTO_CHECK(read_lenient_text(file));
        }
        VANTO_TRY(transform, file.read_matrix4());
        if (!name.empty()) land.replace_pieces.push_back(PiecePlacement{std::move(name), transform});
    }
    if (file.version >= kLandVersionManagersAfterPieces) {
        VANTO_TRY(flag, file.read_u32());
        if (flag != 0) VANTO_CHECK(read_animation_manager_list(file, land.frames));
    }
    return {};
}

Result<void> read_pieces_section(data::SerialFile& file, LandFile& land) {
    VANTO_TRY(has_list, file.read_u32());
    if (has_list != 0) {
        for (;;) {
            if (land.skin_objects.size() >= kMaxSkinObjects) return fail("skin object list too long");
            VANTO_TRY(kind, file.read_u32());
            VANTO_TRY(size, file.read_u32());
            const std::uint64_t body = file.position;
            VANTO_CHECK(file.skip_bytes(kSkinObjectTagField));
            VANTO_TRY(name, file.read_fixed_string(kSkinObjectNameField));
            if (kind == kSkinObjectKindPlain || kind == kSkinObjectKindExtended) {
                if (kind == kSkinObjectKindExtended) VANTO_CHECK(file.skip_bytes(48));
                VANTO_TRY(transform, file.read_matrix4());
                land.skin_objects.push_back(PiecePlacement{std::move(name), transform});
            }
            file.position = body + size;
            VANTO_TRY(more, file.read_u32());
            if (more == 0) break;
        }
    }
    VANTO_TRY(flag_a, file.read_u32());
    if (flag_a == 0) return {};
    VANTO_TRY(flag_b, file.read_u32());
    if (flag_b == 0) return {};
    return read_piece_block(file, land.pieces);
}

}  // namespace land_file_detail

Result<LandScramble> land_scramble_keys(const data::DataKeys& keys, std::string_view file_name) {
    using namespace land_file_detail;
    auto sub = keys.extra.find(std::string(kLandKeySub));
    auto x = keys.extra.find(std::string(kLandKeyXor));
    if (sub == keys.extra.end() || x == keys.extra.end())
        return fail(fmt::format("{}: land scrambling constants are not configured (vanto_keys.ini)", file_name));
    auto s = parse_byte(sub->second);
    auto xv = parse_byte(x->second);
    // The value is never echoed: it is key material.
    if (!s || !xv)
        return fail(fmt::format("{}: land scrambling constants must be numbers from 0 to 255 (vanto_keys.ini)",
                                file_name));
    return LandScramble{*s, *xv};
}

void unscramble_land_bytes(std::span<std::uint8_t> bytes, LandScramble k) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(static_cast<std::uint8_t>(b - k.sub) ^ k.x);
}

void scramble_land_bytes(std::span<std::uint8_t> bytes, LandScramble k) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>((b ^ k.x) + k.sub);
}

Result<LandFile> read_land_file(std::vector<std::uint8_t> bytes, std::string_view file_name,
                                const data::DataKeys& keys) {
    using namespace land_file_detail;
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), file_name, keys));
    if (file.type_name != kLandTypePlain && file.type_name != kLandTypeScrambled)
        return fail(fmt::format("{}: not a land file ({})", file_name, file.type_name));
    if (file.type_name == kLandTypeScrambled) {
        VANTO_TRY(k, land_scramble_keys(keys, file_name));
        unscramble_land_bytes(std::span(file.data).subspan(data::kSerialHeaderSize), k);
    }

    LandFile land;
    land.effects = scan_placed_effects(file.data);

    // The header: skip 4 + 128 bytes, then header version, header size, four offsets.
    file.position = data::kSerialHeaderSize;
    VANTO_CHECK(file.skip_bytes(4 + 128));
    VANTO_TRY(header_version, file.read_u32());
    VANTO_TRY(header_size, file.read_u32());
    std::array<std::uint32_t, 4> offsets{};
    VANTO_CHECK(file.read_u32s(offsets));
    const std::uint64_t navigation_offset = offsets[0];
    std::uint64_t weather_offset = 0, gate_offset = 0, fog_offset = 0;
    if (header_version == kLandHeaderVersionWeatherSecond) {
        weather_offset = offsets[1];
        gate_offset = offsets[2];
        fog_offset = offsets[3];
    } else {
        gate_offset = offsets[1];
        fog_offset = offsets[2];
        weather_offset = offsets[3];
    }
    const std::uint64_t size = file.size();
    const std::uint64_t body = data::kSerialHeaderSize;

    if (weather_offset != 0 && weather_offset + body + 8 < size) {
        const std::uint64_t resume = file.position;
        file.position = weather_offset + body;
        if (auto w = read_weather_block(file)) {
            land.weather = *w;
        } else {
            warn(land, "weather", w.error());
        }
        file.position = resume;
    }

    file.position = kLandFramesBase + std::uint64_t{header_size};
    land.sounds = find_map_sounds(file.data);
    land.bgm_name = find_music_name(file.data);

    if (auto r = read_frames_section(file, land); !r) warn(land, "frames / replace pieces", r.error());

    if (navigation_offset != 0 && navigation_offset + body + 4 < size) {
        file.position = navigation_offset + body;
        if (auto mesh = read_navigation_mesh_section(file)) {
            land.navigation_mesh = std::move(*mesh);
            if (file.version >= kLandVersionManagersAfterPieces) {
                if (auto r = read_pieces_section(file, land); !r) warn(land, "pieces", r.error());
            }
        } else {
            warn(land, "navigation mesh", mesh.error());
        }
    }

    if (gate_offset != 0 && gate_offset + body + 4 < size) {
        const std::uint64_t gates_at = gate_offset + body;
        if (auto cams = read_camera_animations(file, gates_at)) {
            land.camera_animations = std::move(*cams);
        } else {
            warn(land, "camera animations", cams.error());
        }
        file.position = gates_at;
        if (auto gates = read_gate_list(file)) {
            land.gates = std::move(*gates);
        } else {
            warn(land, "land gates", gates.error());
        }
    }

    if (fog_offset != 0 && fog_offset + body + 4 < size) {
        file.position = fog_offset + body;
        if (auto r = read_fog_section(file, file.version, land.fog, land.pieces); !r) warn(land, "fog / pieces", r.error());
    }

    land.version = file.version;
    return land;
}

}  // namespace vanto::land
