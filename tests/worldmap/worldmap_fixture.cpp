#include "worldmap_fixture.hpp"

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "sample/sample_maps.hpp"

namespace vanto::test {

land::NavigationMesh flat_navmesh(float x0, float z0, float x1, float z1) {
    const std::vector<std::array<float, 3>> vertices{{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
    const std::vector<std::array<std::uint32_t, 3>> tris{{0, 1, 2}, {0, 2, 3}};
    const auto section = sample::navmesh_section_from_triangles(vertices, tris);
    std::vector<std::uint8_t> bytes(data::kSerialHeaderSize, 0);
    const auto body = sample::navmesh_section_bytes(section);
    bytes.insert(bytes.end(), body.begin(), body.end());
    static const data::DataKeys no_keys;  // the section is plain
    auto file = data::open_serial_file(std::move(bytes), "flat.lnd", no_keys);
    EXPECT_TRUE(file.has_value());
    auto mesh = land::read_navigation_mesh_section(*file);
    EXPECT_TRUE(mesh && *mesh);
    return std::move(**mesh);
}

rules::CrowTable test_crows() {
    rules::CrowTable t;
    auto add = [&](std::uint32_t id, std::uint32_t kind, std::uint16_t level, std::string name) -> rules::CrowData& {
        rules::CrowData c;
        c.id = id;
        c.kind = kind;
        c.level = level;
        c.name = std::move(name);
        return t.insert(id, std::move(c));
    };
    add(10, 2, 5, "Wolf").single_item = 1;
    add(11, 2, 40, "Bear");
    add(12, 1, 50, "Guide");
    return t;
}

rules::ItemTable test_items() {
    rules::ItemTable t;
    auto add = [&](std::uint32_t id, std::string name, std::uint32_t spec) {
        rules::ItemData d;
        d.id = id;
        d.name = std::move(name);
        d.gen_spec = spec;
        t.insert(id, std::move(d));
    };
    add(1, "Fang", 0);
    add(2, "Sword", 12);
    add(3, "Helmet", 12);
    return t;
}

MapWorld::MapWorld() {
    root.write("Data/Map/a.b.MMP", kTestMmp);
    root.write("Textures/Mini_AB.png", std::string_view("not decoded here"));
    textures = data::index_texture_folder(root.path());
    land::MapEntry field;
    field.id = data::NativeId{7};
    field.level_file = "a.b.lev";
    field.map_name = "Test Field";
    maps.emplace(field.id, field);
    view.client_root = root.path();
    view.maps = &maps;
    view.map_id = data::NativeId{7};
    view.crows = &crows;
    view.items = &items;
    view.navmesh = &mesh;
    view.position = {0, 0, 600};
    view.handoffs.walk_to_point = [this](math::Vec3 p) -> std::optional<math::Vec3> {
        walks.push_back(p);
        view.movement_target = p;
        return p;
    };
}

void MapWorld::enter(std::vector<land::SpawnPoint> spawns) {
    worldmap::reset_minimap_view(state, {root.path(), &textures}, "a.b.lev", std::move(spawns));
}

}  // namespace vanto::test
