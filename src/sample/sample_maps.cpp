#include "sample/sample_maps.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <utility>

#include "sample/byte_out.hpp"
#include "data/encode_type.hpp"
#include "data/sfile.hpp"
#include "land/maps_list.hpp"
#include "platform/files.hpp"

namespace vanto::sample {

namespace {

using Bytes = std::vector<std::uint8_t>;

using Out = ByteOut;

}  // namespace

Result<Bytes> maps_list_file(std::span<const MapRecord> records, std::uint32_t file_version,
                             const data::DataKeys& keys) {
    Out o;
    o.b.assign(data::kSerialHeaderSize, 0);
    const std::string_view type = "SMAPNODE_DATA";
    std::copy(type.begin(), type.end(), o.b.begin());
    for (int i = 0; i < 4; ++i) o.b[data::kSerialTypeNameSize + i] = static_cast<std::uint8_t>(file_version >> (8 * i));
    o.u32(static_cast<std::uint32_t>(records.size()));
    for (const MapRecord& r : records) {
        o.u32(r.version);
        o.u8(r.in_use);
        o.text(r.level_file);
        o.u16(r.main);
        o.u16(r.sub);
        o.u32(r.extra_value);
        o.u8(r.peace_zone);
        o.b.insert(o.b.end(), r.options.begin(), r.options.end());
        o.text(r.map_name);
        o.text(r.bgm_name);
        o.text(r.loading_image);
        const std::size_t n = land::map_record_flag_bytes(r.version);
        for (std::size_t i = 0; i < n; ++i) o.u8(i < r.flags.size() ? r.flags[i] : 0);
    }
    const data::EncodeType encode = land::maps_list_encode_type(file_version);
    if (encode != data::EncodeType::None) {
        const auto& table = keys.encode_tables[static_cast<std::size_t>(encode)];
        if (!table) {
            return fail(fmt::format("sample map list: encode type {} table is not configured",
                                    data::encode_type_name(encode)));
        }
        for (std::size_t i = data::kSerialHeaderSize; i < o.b.size(); ++i) o.b[i] = (*table)[o.b[i]];
    }
    return std::move(o.b);
}

std::vector<MapRecord> sample_map_records() {
    std::vector<MapRecord> out;
    MapRecord& field = out.emplace_back();
    field.version = 0x200;
    field.level_file = "sample_field.lev";
    field.main = 2;
    field.sub = 0;
    field.options[6] = 1;  // pets
    field.options[8] = 1;  // mounts
    field.map_name = "Sample Field";
    field.bgm_name = "sample_field.ogg";
    field.loading_image = "loading_sample_field.tga";
    field.flags = {1, 1, 0, 0, 0, 0, 0, 0, 1, 0};  // instance map, destiny boxes, personal store

    MapRecord& town = out.emplace_back();
    town.version = 0x203;
    town.level_file = "sample_town.lev";
    town.main = 3;
    town.sub = 0;
    town.peace_zone = 1;
    town.map_name = "Sample Town";
    town.bgm_name = "sample_town.ogg";
    town.loading_image = "loading_sample_town.tga";
    town.flags.assign(16, 0);
    town.flags[8] = 0;   // no personal stores
    town.flags[15] = 1;  // no HP potions
    return out;
}

Result<void> write_sample_maps_list(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto records = sample_map_records();
    auto bytes = maps_list_file(records, kSampleMapsListVersion, keys);
    if (!bytes) return fail(bytes.error());
    const auto path = root / "data" / "glogic" / std::string(land::kMapsListFileName);
    return platform::write_file_atomic(path, *bytes);
}

Bytes navmesh_section_bytes(const NavSection& section) {
    Out o;
    o.u32(section.present ? 1 : 0);
    if (!section.present) return std::move(o.b);
    o.u32(static_cast<std::uint32_t>(section.vertices.size()));
    for (const auto& v : section.vertices) o.floats(v);
    o.u32(static_cast<std::uint32_t>(section.cells.size()));
    for (const NavSectionCell& c : section.cells) {
        o.u32(c.id);
        for (auto v : c.vertices) o.u32(v);
        o.b.insert(o.b.end(), 84, 0);
        o.f32(c.plane[0]);
        o.f32(c.plane[1]);
        o.f32(c.plane[2]);
        o.b.insert(o.b.end(), 12, 0);
        o.f32(c.plane[3]);
        o.floats(c.centre);
        for (const auto& m : c.midpoints) o.floats(m);
        o.b.insert(o.b.end(), 12, 0);
    }
    for (const NavSectionCell& c : section.cells) {
        for (const auto& link : c.links) {
            o.u32(link ? 1 : 0);
            if (link) o.u32(*link);
        }
    }
    return std::move(o.b);
}

NavSection navmesh_section_from_triangles(std::vector<std::array<float, 3>> vertices,
                                          std::span<const std::array<std::uint32_t, 3>> triangles) {
    NavSection s;
    s.vertices = std::move(vertices);
    // Undirected edge -> the triangles that have it, in order.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>> edges;
    for (std::uint32_t t = 0; t < triangles.size(); ++t) {
        for (int j = 0; j < 3; ++j) {
            std::uint32_t a = triangles[t][j], b = triangles[t][(j + 1) % 3];
            edges[{std::min(a, b), std::max(a, b)}].push_back(t);
        }
    }
    s.cells.reserve(triangles.size());
    for (std::uint32_t t = 0; t < triangles.size(); ++t) {
        NavSectionCell c;
        c.id = t;
        c.vertices = triangles[t];
        const auto& p0 = s.vertices[c.vertices[0]];
        const auto& p1 = s.vertices[c.vertices[1]];
        const auto& p2 = s.vertices[c.vertices[2]];
        const std::array<float, 3> e1{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const std::array<float, 3> e2{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        std::array<float, 3> n{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                               e1[0] * e2[1] - e1[1] * e2[0]};
        if (n[1] < 0) n = {-n[0], -n[1], -n[2]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len > 0) n = {n[0] / len, n[1] / len, n[2] / len};
        c.plane = {n[0], n[1], n[2], -(n[0] * p0[0] + n[1] * p0[1] + n[2] * p0[2])};
        for (int k = 0; k < 3; ++k) c.centre[k] = (p0[k] + p1[k] + p2[k]) / 3.0f;
        for (int j = 0; j < 3; ++j) {
            const auto& a = s.vertices[c.vertices[j]];
            const auto& b = s.vertices[c.vertices[(j + 1) % 3]];
            for (int k = 0; k < 3; ++k) c.midpoints[j][k] = (a[k] + b[k]) * 0.5f;
            std::uint32_t va = c.vertices[j], vb = c.vertices[(j + 1) % 3];
            for (std::uint32_t other : edges[{std::min(va, vb), std::max(va, vb)}]) {
                if (other != t) {
                    c.links[j] = other;
                    break;
                }
            }
        }
        s.cells.push_back(c);
    }
    return s;
}

}  // namespace vanto::sample
