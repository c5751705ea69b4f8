#include "sample/sample_land.hpp"

#include <fmt/core.h>

#include <bit>
#include <cmath>
#include <utility>

#include "sample/byte_out.hpp"
#include "data/sfile.hpp"
#include "land/land_file.hpp"
#include "platform/files.hpp"

namespace vanto::sample {

namespace sample_land_detail {

using Bytes = std::vector<std::uint8_t>;

using Out = ByteOut;

void header(Out& o, std::string_view type, std::uint32_t version) {
    o.fixed(type, data::kSerialTypeNameSize);
    o.u32(version);
}

void mesh_record(Out& o, const FrameMeshSpec& m) {
    o.u32(static_cast<std::uint32_t>(m.materials.size()));
    if (!m.materials.empty()) {
        for (const auto& mat : m.materials) {
            o.floats(mat.colour1);
            o.floats(mat.colour2);
            o.zeros(16);
            o.floats(mat.colour3);
            o.f32(0);
        }
        for (const auto& mat : m.materials) {
            o.u32(mat.value);
            o.u32(0);
        }
        o.u32(m.material_names ? 1 : 0);
        if (m.material_names)
            for (const auto& mat : m.materials) o.text(mat.texture_name);
    }
    o.u32(0);  // no extra block
    o.zeros(4);
    o.u32(static_cast<std::uint32_t>(m.vertices.size()));
    for (const auto& v : m.vertices) {
        o.floats(v.position);
        o.floats(v.normal);
        o.floats(v.uv);
    }
    o.u32(static_cast<std::uint32_t>(m.indices.size() / 3));
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        o.u16(m.indices[i]);
        o.u16(m.indices[i + 1]);
        o.u16(m.indices[i + 2]);
    }
    o.u32(static_cast<std::uint32_t>(m.ranges.size()));
    for (const auto& r : m.ranges) {
        o.u32(r.material_index);
        o.u32(r.first_triangle);
        o.u32(r.triangle_count);
        o.zeros(8);
    }
    o.u32(0);  // no bounding-box tree
}

void frame_list(Out& o, std::span<const FrameSpec> frames) {
    if (frames.empty()) return;
    const FrameSpec& f = frames.front();
    o.zeros(24);
    o.floats(f.transform);
    o.floats(kIdentity16);
    o.floats(kIdentity16);
    o.u32(f.name.empty() ? 0 : 1);
    if (!f.name.empty()) o.text(f.name);
    o.u32(f.meshes.empty() ? 0 : 1);
    for (std::size_t i = 0; i < f.meshes.size(); ++i) {
        mesh_record(o, f.meshes[i]);
        o.u32(i + 1 < f.meshes.size() ? 1 : 0);
    }
    o.u32(0);  // versioned blocks
    o.u32(0);
    o.u32(frames.size() > 1 ? 1 : 0);
    frame_list(o, frames.subspan(1));
    o.u32(f.children.empty() ? 0 : 1);
    frame_list(o, f.children);
}

void gate_list(Out& o, std::span<const LevelGateRecord> gates) {
    for (const LevelGateRecord& g : gates) {
        Out body;
        body.fixed(g.name, 65);
        body.zeros(67);
        body.u32(g.gate_id);
        body.u32(0);
        body.u32(0);  // no outline points
        body.u32(0);
        body.u32(0);
        body.zeros(8);
        body.floats(g.corner1);
        body.floats(g.corner2);
        o.u32(1);
        o.u32(0x102);
        o.u32(static_cast<std::uint32_t>(body.b.size()));
        o.append(body.b);
    }
    o.u32(0);
}

Result<land::LandScramble> scramble_of(const data::DataKeys& keys, std::string_view name) {
    return land::land_scramble_keys(keys, name);
}

Result<void> write(const std::filesystem::path& root, std::initializer_list<std::string_view> parts,
                   const Bytes& bytes) {
    std::filesystem::path p = root;
    for (auto part : parts) p /= std::string(part);
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) return fail(fmt::format("cannot create {}: {}", p.parent_path().string(), ec.message()));
    return platform::write_file_atomic(p, bytes);
}

land::LandFrameMaterial material(std::string texture, std::array<float, 4> diffuse) {
    land::LandFrameMaterial m;
    m.texture_name = std::move(texture);
    m.colour1 = diffuse;
    m.colour2 = diffuse;
    m.colour3 = {0.05f, 0.05f, 0.05f, 0};
    return m;
}

land::CameraAnimation camera(std::string name, bool loop, float end, std::array<float, 3> from,
                             std::array<float, 3> to) {
    land::CameraAnimation a;
    a.name = std::move(name);
    a.kind = land::kCameraKindPoints;
    a.flags = loop ? land::kCameraLoopFlag : 0;
    a.start_time = 0;
    a.end_time = end;
    land::CameraTrack eye;
    eye.name = "eye";
    eye.translation_keys = {{0, from}, {static_cast<std::uint32_t>(end), {from[0] + 20, from[1], from[2] + 10}}};
    land::CameraTrack target;
    target.name = "target";
    target.translation_keys = {{0, to}, {static_cast<std::uint32_t>(end), to}};
    a.camera_track = eye;
    a.target_track = target;
    return a;
}

}  // namespace sample_land_detail

using sample_land_detail::Bytes;
using sample_land_detail::Out;

Matrix16 translation16(float x, float y, float z) {
    Matrix16 m = kIdentity16;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

std::vector<std::uint8_t> frame_tree_bytes(std::span<const FrameSpec> frames) {
    Out o;
    sample_land_detail::frame_list(o, frames);
    return std::move(o.b);
}

std::vector<std::uint8_t> object_octree_bytes(std::span<const FrameSpec> frames) {
    Out o;
    o.u32(0);
    o.zeros(24);
    o.u32(0);
    Out block;
    block.u32(frames.empty() ? 0 : 1);
    sample_land_detail::frame_list(block, frames);
    o.u32(static_cast<std::uint32_t>(block.b.size()));
    o.append(block.b);
    for (int i = 0; i < 8; ++i) o.u32(0);
    return std::move(o.b);
}

std::vector<std::uint8_t> static_mesh_block(std::span<const StaticGroupSpec> groups) {
    Out o;
    o.u32(0x103);
    o.u32(0);
    o.floats(std::array<float, 6>{-1000, -100, -1000, 1000, 100, 1000});
    o.u32(static_cast<std::uint32_t>(groups.size()));  // the first group kind holds every item
    for (const StaticGroupSpec& g : groups) {
        o.text("item");
        o.u32(0x100);
        Out body;
        body.text(g.texture);
        o.u32(static_cast<std::uint32_t>(body.b.size()));
        o.append(body.b);
        o.u32(1);  // octree
        Out node;
        node.u32(1);
        node.u32(0x112);  // position, normal, one texture set
        node.u32(static_cast<std::uint32_t>(g.vertices.size()));
        node.u32(static_cast<std::uint32_t>(g.indices.size() / 3));
        for (const auto& v : g.vertices) {
            node.floats(v.position);
            node.floats(v.normal);
            node.floats(v.uv);
        }
        for (std::uint16_t i : g.indices) node.u16(i);
        Out tree;
        tree.zeros(24);
        tree.u32(1);
        tree.u32(1);  // the root node
        tree.floats(std::array<float, 6>{-1000, -100, -1000, 1000, 100, 1000});
        tree.u32(static_cast<std::uint32_t>(node.b.size()));
        tree.append(node.b);
        tree.u32(0);  // no children
        tree.u32(0);
        o.u32(0x100);  // DxAABBOctree version
        o.u32(static_cast<std::uint32_t>(tree.b.size()));
        o.append(tree.b);
    }
    for (int i = 0; i < 4; ++i) o.u32(0);  // the other four item groups, empty
    return std::move(o.b);
}

Result<std::vector<std::uint8_t>> static_mesh_file(std::span<const StaticGroupSpec> groups, std::string_view type_name,
                                                   const data::DataKeys& keys) {
    Out o;
    sample_land_detail::header(o, type_name, 0x100);
    o.append(static_mesh_block(groups));
    if (type_name == "Default_Crypt") {
        VANTO_TRY(k, sample_land_detail::scramble_of(keys, type_name));
        land::scramble_land_bytes(std::span(o.b).subspan(data::kSerialHeaderSize), k);
    }
    return std::move(o.b);
}

Result<std::vector<std::uint8_t>> land_file_bytes(const LandFileSpec& spec, const data::DataKeys& keys) {
    Out o;
    sample_land_detail::header(o, spec.type_name, spec.version);
    o.zeros(4 + 128);
    o.u32(spec.header_version);
    o.u32(16);
    const std::size_t offsets_at = o.b.size();
    o.zeros(16);
    const auto offset = [](std::size_t at) { return static_cast<std::uint32_t>(at - data::kSerialHeaderSize); };

    // Frames section.
    o.append(object_octree_bytes(spec.frames));
    if (spec.version < 0x115) o.u32(0);
    for (const PlacementSpec& p : spec.replace_pieces) {
        o.u32(1);
        o.u32(0);
        o.u32(1);
        o.text(p.name);
        o.u32(0);
        o.floats(p.transform);
    }
    o.u32(0);
    if (spec.version >= 0x115) o.u32(0);

    std::uint32_t nav = 0, weather = 0, gate = 0, fog = 0;
    if (spec.navmesh) {
        nav = offset(o.b.size());
        o.append(navmesh_section_bytes(*spec.navmesh));
        if (spec.version >= 0x115) {
            o.u32(spec.skin_objects.empty() ? 0 : 1);
            for (std::size_t i = 0; i < spec.skin_objects.size(); ++i) {
                Out body;
                body.fixed("skin", 33);
                body.fixed(spec.skin_objects[i].name, 260);
                body.floats(spec.skin_objects[i].transform);
                o.u32(land::kSkinObjectKindPlain);
                o.u32(static_cast<std::uint32_t>(body.b.size()));
                o.append(body.b);
                o.u32(i + 1 < spec.skin_objects.size() ? 1 : 0);
            }
            o.u32(1);
            o.u32(1);
            o.u32(static_cast<std::uint32_t>(spec.pieces.size()));
            for (const PieceManagerSpec& m : spec.pieces) {
                o.text(m.name);
                o.zeros(4);
                o.u32(1);
                o.zeros(24);
                o.u32(static_cast<std::uint32_t>(m.placements.size()));
                for (const Matrix16& t : m.placements) {
                    o.zeros(24);
                    o.floats(t);
                }
                o.u32(0);  // no first child
                o.u32(0);  // no second child
            }
        }
    }
    if (spec.weather) {
        weather = offset(o.b.size());
        o.append(weather_block(*spec.weather));
    }
    if (!spec.effects.empty()) o.append(placed_effect_list(spec.effects));
    if (!spec.sounds.empty()) o.append(sound_list(spec.sounds));
    if (spec.write_gates) {
        if (!spec.cameras.empty()) o.append(camera_animation_list(spec.cameras));
        o.zeros(4);
        gate = offset(o.b.size());
        sample_land_detail::gate_list(o, spec.gates);
    }
    if (spec.fog) {
        fog = offset(o.b.size());
        o.append(fog_section(*spec.fog));
    }
    if (!spec.music.empty()) o.append(music_tail(spec.music));
    if (spec.header_version == 0x101) {
        o.u32_at(offsets_at, nav);
        o.u32_at(offsets_at + 4, weather);
        o.u32_at(offsets_at + 8, gate);
        o.u32_at(offsets_at + 12, fog);
    } else {
        o.u32_at(offsets_at, nav);
        o.u32_at(offsets_at + 4, gate);
        o.u32_at(offsets_at + 8, fog);
        o.u32_at(offsets_at + 12, weather);
    }
    if (spec.type_name == land::kLandTypeScrambled) {
        VANTO_TRY(k, sample_land_detail::scramble_of(keys, spec.type_name));
        land::scramble_land_bytes(std::span(o.b).subspan(data::kSerialHeaderSize), k);
    }
    return std::move(o.b);
}

std::vector<std::uint8_t> replace_piece_file(std::span<const FrameSpec> frames,
                                             std::span<const StaticGroupSpec> static_mesh) {
    Out o;
    sample_land_detail::header(o, "REPLACE_PIECE", 0x100);
    o.zeros(24);
    o.u32(frames.empty() ? 0 : 1);
    sample_land_detail::frame_list(o, frames);
    o.u32(0);  // no animation managers
    o.u32(0);
    o.u32(0);  // no versioned blocks
    o.u32(0);  // no continuation
    if (!static_mesh.empty()) {
        o.u32(1);
        o.append(static_mesh_block(static_mesh));
    }
    return std::move(o.b);
}

std::vector<std::uint8_t> piece_file(std::uint32_t version, const Matrix16& matrix,
                                     std::span<const StaticGroupSpec> static_mesh) {
    Out o;
    sample_land_detail::header(o, "PIECE", 0x100);
    o.u32(version);
    o.u32(0);
    if (version == 0x109) {
        o.zeros(76);
    } else {
        o.zeros(48);
        o.floats(matrix);
        o.zeros(16);
        if (version == 0x108) o.zeros(8);
        if (version >= 0x104) o.zeros(4);
        if (version >= 0x107) {
            o.text("piece");
            o.u32(0);
        }
    }
    o.u32(static_mesh.empty() ? 0 : 1);
    if (!static_mesh.empty()) {
        Out node;
        node.u32(1);
        node.append(static_mesh_block(static_mesh));
        node.u32(0);  // no extras
        o.u32(0x101);
        o.u32(static_cast<std::uint32_t>(node.b.size()));
        o.append(node.b);
    }
    return std::move(o.b);
}

StaticGroupSpec ground_group(std::string texture, float cx, float cz, float half, float y) {
    StaticGroupSpec g;
    g.texture = std::move(texture);
    g.vertices = {{{cx - half, y, cz - half}, {0, 1, 0}, {0, 0}},
                  {{cx - half, y, cz + half}, {0, 1, 0}, {0, 1}},
                  {{cx + half, y, cz + half}, {0, 1, 0}, {1, 1}},
                  {{cx + half, y, cz - half}, {0, 1, 0}, {1, 0}}};
    g.indices = {0, 1, 2, 0, 2, 3};
    return g;
}

FrameMeshSpec box_mesh(float sx, float sy, float sz, std::string texture) {
    FrameMeshSpec m;
    m.materials.push_back(sample_land_detail::material(std::move(texture), {0.8f, 0.7f, 0.5f, 1}));
    const float x = sx / 2, z = sz / 2;
    // Four sides and a top; enough for a visible block.
    const std::array<std::array<float, 3>, 8> c{{{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z},
                                                 {-x, sy, -z}, {x, sy, -z}, {x, sy, z}, {-x, sy, z}}};
    for (const auto& p : c) m.vertices.push_back({p, {0, 1, 0}, {p[0] > 0 ? 1.0f : 0.0f, p[1] > 0 ? 1.0f : 0.0f}});
    m.indices = {4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2};
    return m;
}

float sample_field_height(float x, float z) { return 3.0f * std::sin(x * 0.02f) + 2.0f * std::cos(z * 0.03f); }

LandFileSpec sample_field_land() {
    using namespace sample_land_detail;
    LandFileSpec spec;
    spec.type_name = std::string(land::kLandTypeScrambled);
    // The navigation mesh: 12 x 12 squares of 20 units, two cells each, over
    // uneven ground, with a wall between columns 5 and 6 for rows 2 to 9.
    constexpr int kN = 12;
    constexpr float kStep = 20.0f;
    std::vector<std::array<float, 3>> vertices;
    for (int iz = 0; iz <= kN; ++iz)
        for (int ix = 0; ix <= kN; ++ix) {
            const float x = -120.0f + ix * kStep, z = -120.0f + iz * kStep;
            vertices.push_back({x, sample_field_height(x, z), z});
        }
    std::vector<std::array<std::uint32_t, 3>> triangles;
    for (int iz = 0; iz < kN; ++iz)
        for (int ix = 0; ix < kN; ++ix) {
            const auto v = [&](int dx, int dz) { return static_cast<std::uint32_t>((iz + dz) * (kN + 1) + ix + dx); };
            // Clockwise seen from above with x right and z up.
            triangles.push_back({v(0, 0), v(0, 1), v(1, 1)});
            triangles.push_back({v(0, 0), v(1, 1), v(1, 0)});
        }
    NavSection nav = navmesh_section_from_triangles(std::move(vertices), triangles);
    const auto column = [&](std::uint32_t cell) { return static_cast<int>((cell / 2) % kN); };
    const auto row = [&](std::uint32_t cell) { return static_cast<int>((cell / 2) / kN); };
    for (auto& c : nav.cells)
        for (auto& link : c.links)
            if (link && row(c.id) >= 2 && row(c.id) <= 9 && row(*link) == row(c.id) &&
                ((column(c.id) == 5 && column(*link) == 6) || (column(c.id) == 6 && column(*link) == 5)))
                link.reset();
    spec.navmesh = std::move(nav);

    FrameSpec well;
    well.name = "well";
    well.transform = translation16(30, sample_field_height(30, 30), 30);
    well.meshes.push_back(box_mesh(6, 3, 6, "sample_stone.tga"));
    FrameSpec bucket;
    bucket.name = "bucket";
    bucket.transform = translation16(0, 3, 0);
    bucket.meshes.push_back(box_mesh(1, 1, 1, "sample_wood.tga"));
    well.children.push_back(std::move(bucket));
    spec.frames.push_back(std::move(well));

    spec.replace_pieces.push_back({std::string(kSampleGatePiece), translation16(95, sample_field_height(95, 0), 0)});
    spec.pieces.push_back({"Tree01.pie", {translation16(-40, sample_field_height(-40, 40), 40),
                                          translation16(-60, sample_field_height(-60, 20), 20)}});
    spec.pieces.push_back({"TREE01.PIE", {translation16(-20, sample_field_height(-20, 60), 60)}});
    spec.skin_objects = {{"windmill.chf", translation16(50, 0, -50)}, {"flag.chf", translation16(-50, 0, -50)}};
    spec.weather = WeatherSpec{0x11, 3.0f, {1, 0, 0}, std::array<std::uint32_t, 7>{800, 0x46464646, 150, 0, 0, 600, 0}};
    spec.effects = {{0x101, "Shock_Ring.EGP", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 20, 0, 12, 1}, {}}};
    spec.sounds = {{"wind.wav", {0, 5, 0}, 10, 80, 0, true}, {"bird.wav", {-40, 10, 40}, 5, 40, 12, false}};
    spec.gates = {{"field_exit", 1, {90, 0, -5}, {100, 10, 5}}};
    spec.fog = FogSpec{true, 0x8899AA, 200.0f, 1200.0f, true};
    spec.music = "field_theme.ogg";
    return spec;
}

LandFileSpec sample_login_land() {
    using namespace sample_land_detail;
    LandFileSpec spec;
    FrameSpec tower;
    tower.name = "tower";
    tower.transform = translation16(0, 0, 40);
    tower.meshes.push_back(box_mesh(10, 30, 10, "sample_stone.tga"));
    spec.frames.push_back(std::move(tower));
    spec.cameras = {{256, camera("login", true, 9600, {0, 40, -120}, {0, 10, 40})}};
    spec.fog = FogSpec{true, 0x223344, 100.0f, 800.0f, true};
    return spec;
}

LandFileSpec sample_select_land() {
    using namespace sample_land_detail;
    LandFileSpec spec;
    // The three character spots, standing on the ground (y = 0).
    for (int i = 0; i < 3; ++i) {
        FrameSpec spot;
        spot.name = fmt::format("character[0{}]", i + 1);
        spot.transform = translation16(-15.0f + 15.0f * static_cast<float>(i), 0, 0);
        spot.meshes.push_back(box_mesh(4, 0.5f, 4, "sample_stone.tga"));
        spec.frames.push_back(std::move(spot));
    }
    spec.cameras = {{256, camera("select_character", false, 9600, {0, 20, -60}, {0, 8, 0})},
                    {256, camera("create_camera", false, 4800, {0, 15, -30}, {0, 8, 0})}};
    // A fog section without a fog block: the gate list must not end the file,
    // or it is not read.
    spec.fog = FogSpec{};
    spec.fog->present = false;
    return spec;
}

void store_sample_land_keys(data::DataKeys& keys) {
    keys.extra[std::string(land::kLandKeySub)] = "0x5D";
    keys.extra[std::string(land::kLandKeyXor)] = "0xA7";
}

Result<void> write_sample_land(const std::filesystem::path& root, const data::DataKeys& keys) {
    using namespace sample_land_detail;
    struct World {
        std::string_view name;
        LandFileSpec land;
        std::string_view mesh_type;
        float half;
    };
    const std::vector<World> worlds{{kSampleFieldWorld, sample_field_land(), "Default_Crypt", 120.0f},
                                    {kSampleLoginWorld, sample_login_land(), "DxStaticMesh", 200.0f},
                                    {kSampleSelectWorld, sample_select_land(), "DxStaticMesh", 100.0f}};
    for (const World& w : worlds) {
        VANTO_TRY(land, land_file_bytes(w.land, keys));
        VANTO_CHECK(write(root, {"data", "map", w.name}, land));
        const std::vector<StaticGroupSpec> ground{ground_group("sample_grass.tga", 0, 0, w.half, 0)};
        VANTO_TRY(mesh, static_mesh_file(ground, w.mesh_type, keys));
        VANTO_CHECK(write(root, {"data", "map", std::string(w.name) + "0"}, mesh));
    }
    const std::vector<StaticGroupSpec> crown{ground_group("sample_leaves.tga", 0, 0, 3, 8)};
    VANTO_CHECK(write(root, {"data", "piece", kSampleTreePiece}, piece_file(0x104, kIdentity16, crown)));
    FrameSpec arch;
    arch.name = "arch";
    arch.meshes.push_back(box_mesh(2, 12, 10, "sample_stone.tga"));
    const std::vector<FrameSpec> arch_frames{std::move(arch)};
    const std::vector<StaticGroupSpec> step{ground_group("sample_stone.tga", 0, 0, 4, 0.2f)};
    return write(root, {"data", "piece", kSampleGatePiece}, replace_piece_file(arch_frames, step));
}

}  // namespace vanto::sample
