#include "sample/sample_level.hpp"

#include "sample/sample_land.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <utility>

#include "sample/byte_out.hpp"
#include "data/encode_type.hpp"
#include "data/sfile.hpp"
#include "platform/files.hpp"

namespace vanto::sample {

namespace sample_level_detail {

using Bytes = std::vector<std::uint8_t>;

using Out = ByteOut;

}  // namespace sample_level_detail
using sample_level_detail::Out;
using Bytes = std::vector<std::uint8_t>;

Bytes level_spawn_record(const LevelSpawnRecord& r) {
    std::size_t crow_at = 65;
    std::size_t pos_at = 73;
    if (r.version == 0x112) crow_at = 0;
    if (r.version == 0x112 || r.version == 0x200) pos_at = 92;
    Out body;
    body.zeros(std::max<std::size_t>(pos_at + 12, r.body_size.value_or(0)));
    body.u32_at(crow_at, r.crow_id);
    for (std::size_t i = 0; i < 3; ++i) body.f32_at(pos_at + 4 * i, r.position[i]);
    if (r.body_size) body.b.resize(*r.body_size);
    Out o;
    o.u32(1);
    o.u32(r.version);
    o.u32(static_cast<std::uint32_t>(body.b.size()));
    o.append(body.b);
    return std::move(o.b);
}

Bytes placed_effect_record(const PlacedEffectRecord& r, bool more) {
    const std::uint32_t d = r.version - 0x100;
    const std::size_t flag_at = d == 0 ? 337 : d == 3 ? 373 : 365;
    const std::size_t name_at = d <= 1 ? 41 : d == 2 ? 8 : 16;
    const std::size_t floats_at = d == 3 ? 309 : 301;
    Out o;
    o.zeros(flag_at);
    o.u32_at(0, r.version);
    o.u32_at(4, r.size_field.value_or(d == 0 ? 0x149 : 0x165));
    for (std::size_t i = 0; i < r.name.size() && i < 259; ++i) o.b[name_at + i] = static_cast<std::uint8_t>(r.name[i]);
    for (std::size_t i = 0; i < r.floats.size() && floats_at + 4 * i + 4 <= flag_at; ++i) {
        o.f32_at(floats_at + 4 * i, r.floats[i]);
    }
    o.u32(more ? 1 : 0);
    return std::move(o.b);
}

Bytes placed_effect_list(std::span<const PlacedEffectRecord> records) {
    Out body;
    for (std::size_t i = 0; i < records.size(); ++i) body.append(placed_effect_record(records[i], i + 1 < records.size()));
    Out o;
    o.u32(1);
    o.u32(static_cast<std::uint32_t>(body.b.size()));
    o.append(body.b);
    return std::move(o.b);
}

Result<Bytes> level_file(const LevelFileSpec& spec, const data::DataKeys& keys) {
    Out o;
    o.fixed("LEVEL_FILE", data::kSerialTypeNameSize);
    o.u32(spec.file_version);
    // SLEVEL_HEAD: the world file is the first text for head version 0x101, the second for 0x102.
    Out head;
    head.text(spec.head_version == 0x101 ? spec.world_file : "sample level");
    head.text(spec.head_version == 0x101 ? "sample level" : spec.world_file);
    o.u32(spec.head_version);
    o.u32(static_cast<std::uint32_t>(head.b.size()));
    o.append(head.b);
    o.u32(0x100);  // a block this client does not read
    o.u32(0);
    Out spawns;
    spawns.u32(0);
    spawns.u32(0);
    for (const auto& rec : spec.spawn_records) spawns.append(rec);
    spawns.u32(0);
    o.u32(static_cast<std::uint32_t>(spawns.b.size()));
    o.append(spawns.b);
    o.u32(0);
    for (const LevelGateRecord& g : spec.gates) {
        Out body;
        body.fixed(g.name, 65);
        body.zeros(67);
        body.u32(g.gate_id);
        body.u32(g.flags);
        body.u32(0);  // no outline points
        body.u32(g.target_map);
        body.u32(0);
        body.zeros(8);
        for (float f : g.corner1) body.f32(f);
        for (float f : g.corner2) body.f32(f);
        o.u32(1);
        o.u32(0x102);
        o.u32(static_cast<std::uint32_t>(body.b.size()));
        o.append(body.b);
    }
    o.u32(0);
    o.append(spec.tail);

    const auto& table = keys.encode_tables[static_cast<std::size_t>(data::EncodeType::Level)];
    if (!table) return fail("sample level file: encode type Level table is not configured");
    for (std::size_t i = data::kSerialHeaderSize; i < o.b.size(); ++i) o.b[i] = (*table)[o.b[i]];
    return std::move(o.b);
}

LevelFileSpec sample_field_level() {
    LevelFileSpec spec;
    spec.world_file = std::string(kSampleFieldWorld);
    // The sample monster 1/0 three times and the sample NPC 2/0 once.
    const std::uint32_t monster = 1;
    const std::uint32_t npc = 2;
    spec.spawn_records.push_back(level_spawn_record({0x200, monster, {10, 0, 10}, {}}));
    spec.spawn_records.push_back(level_spawn_record({0x200, monster, {20, 0, 10}, {}}));
    spec.spawn_records.push_back(level_spawn_record({0x200, monster, {30, 0, 10}, {}}));
    spec.spawn_records.push_back(level_spawn_record({0x200, npc, {0, 0, -5}, {}}));
    // The east gate is a move gate to the sample town (3/0).
    spec.gates.push_back({"gate_east", 1, {90, 0, -5}, {100, 10, 5}, 2, 0x00000003});
    spec.gates.push_back({"gate_west", 2, {-100, 0, -5}, {-90, 10, 5}});
    // The respawn gates the sample server's join marks name: 3, and 0 for any
    // gate the level does not have.
    spec.gates.push_back({"gate_home", 0, {-5, 0, 45}, {5, 10, 55}});
    spec.gates.push_back({"gate_north", 3, {145, 0, -155}, {155, 10, -145}});
    const std::vector<PlacedEffectRecord> effects{
        {0x100, "fire.egp", {-15, sample_field_height(-15, 12), 12, 0, 45, 0, 1, 1, 1}, {}},
        {0x101, "beam.egp", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 5, 1}, {}},
    };
    spec.tail = placed_effect_list(effects);
    return spec;
}

LevelFileSpec sample_town_level() {
    LevelFileSpec spec;
    spec.world_file = std::string(kSampleFieldWorld);
    // Three Cave Bats (1/1), a monster the field does not have.
    const std::uint32_t bat = 0x00010001;
    for (const float x : {-20.0f, 0.0f, 20.0f}) spec.spawn_records.push_back(level_spawn_record({0x200, bat, {x, 0, 40}, {}}));
    // The west gate leads back to the sample field (2/0).
    spec.gates.push_back({"gate_west", 1, {-100, 0, -5}, {-90, 10, 5}, 2, 0x00000002});
    return spec;
}

Result<void> write_sample_levels(const std::filesystem::path& root, const data::DataKeys& keys) {
    const auto folder = root / "data" / "glogic" / "level";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(fmt::format("cannot create {}: {}", folder.string(), ec.message()));
    for (const auto& [name, spec] : {std::pair{kSampleFieldLevel, sample_field_level()},
                                     std::pair{kSampleTownLevel, sample_town_level()}}) {
        auto bytes = level_file(spec, keys);
        if (!bytes) return fail(bytes.error());
        if (auto r = platform::write_file_atomic(folder / std::string(name), *bytes); !r) return r;
    }
    return {};
}

}  // namespace vanto::sample

namespace vanto::sample {

std::vector<std::uint8_t> weather_block(const WeatherSpec& spec) {
    sample_level_detail::Out o;
    o.u32(0x102);
    o.u32(20);
    o.u32(spec.flags);
    for (float f : spec.wind_direction) o.f32(f);
    o.f32(spec.wind_strength);
    o.u32(spec.rain ? 1 : 0);
    if (spec.rain) {
        o.u32(0x104);
        o.u32(28);
        for (std::uint32_t w : *spec.rain) o.u32(w);
    }
    return std::move(o.b);
}

std::vector<std::uint8_t> fog_section(const FogSpec& spec) {
    sample_level_detail::Out o;
    o.u32(0);  // nothing before the fog block
    o.u32(spec.present ? 1 : 0);
    if (!spec.present) return std::move(o.b);
    o.u32(0x109);
    o.u32(28);
    o.u32(0);
    o.u32(0);
    o.u32(spec.colour);
    o.u32(0);
    o.u32(spec.enabled ? 1 : 0);
    o.f32(spec.start);
    o.f32(spec.end);
    o.u32(0);  // no trailer
    return std::move(o.b);
}

}  // namespace vanto::sample

namespace vanto::sample {

std::vector<std::uint8_t> sound_list(std::span<const SoundSpec> sounds, std::uint16_t record_version,
                                     std::uint16_t name_form) {
    sample_level_detail::Out o;
    const auto u16 = [&o](std::uint16_t v) {
        o.u8(static_cast<std::uint8_t>(v));
        o.u8(static_cast<std::uint8_t>(v >> 8));
    };
    u16(100);
    o.zeros(24);
    o.u32(1);
    u16(100);
    u16(record_version);
    u16(name_form);
    u16(static_cast<std::uint16_t>(sounds.size()));
    for (const SoundSpec& s : sounds) {
        o.zeros(256);
        for (float f : s.position) o.f32(f);
        o.f32(s.min_range);
        o.f32(s.max_range);
        o.f32(s.interval);
        if (record_version == 101) o.zeros(4);
        if (name_form == 100) {
            o.fixed(s.name, 256);
            o.zeros(2);
        } else {
            o.text(s.name);
        }
        o.u32(s.looped ? 1 : 0);
    }
    return std::move(o.b);
}

std::vector<std::uint8_t> music_tail(std::string_view name) {
    sample_level_detail::Out o;
    o.u32(1);
    o.u32(1);
    o.u32(static_cast<std::uint32_t>(name.size() + 1));
    o.fixed(name, name.size() + 1);
    o.u32(0);
    return std::move(o.b);
}

}  // namespace vanto::sample

namespace vanto::sample {

std::vector<std::uint8_t> camera_track_bytes(const land::CameraTrack& track, bool name_flag) {
    sample_level_detail::Out o;
    o.u32(static_cast<std::uint32_t>(track.translation_keys.size()));
    for (const auto& k : track.translation_keys) {
        o.u32(k.time);
        for (float f : k.value) o.f32(f);
    }
    o.u32(static_cast<std::uint32_t>(track.rotation_keys.size()));
    for (const auto& k : track.rotation_keys) {
        o.u32(k.time);
        for (float f : k.value) o.f32(f);
    }
    o.u32(static_cast<std::uint32_t>(track.scale_keys.size()));
    for (const auto& k : track.scale_keys) {
        o.u32(k.time);
        for (float f : k.value) o.f32(f);
    }
    o.u32(static_cast<std::uint32_t>(track.matrix_keys.size()));
    for (const auto& k : track.matrix_keys) {
        o.u32(k.time);
        o.zeros(12);
        for (float f : k.matrix) o.f32(f);
    }
    o.u32(0);  // no nested track
    o.u32(name_flag ? 1 : 0);
    if (name_flag) o.text(track.name);
    return std::move(o.b);
}

std::vector<std::uint8_t> camera_animation_list(std::span<const CameraEntrySpec> entries) {
    sample_level_detail::Out o;
    o.u32(1);
    o.u32(static_cast<std::uint32_t>(entries.size()));
    for (const CameraEntrySpec& e : entries) {
        const land::CameraAnimation& a = e.animation;
        sample_level_detail::Out body;
        body.text(a.name);
        body.u32(a.kind);
        body.u32(a.flags);
        body.f32(a.start_time);
        body.f32(a.end_time);
        body.text("unused");
        if (e.type != 258) body.text("unused too");
        body.u32(a.camera_track ? 1 : 0);
        if (a.camera_track) body.append(camera_track_bytes(*a.camera_track));
        if (e.type == 258) body.text("unused too");
        body.u32(a.target_track ? 1 : 0);
        if (a.target_track) body.append(camera_track_bytes(*a.target_track));
        o.u32(e.type);
        o.u32(static_cast<std::uint32_t>(body.b.size()));
        o.append(body.b);
    }
    return std::move(o.b);
}

}  // namespace vanto::sample
