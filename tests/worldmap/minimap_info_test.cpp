// Minimap files, the coordinate chain, the view reset on map entry, and the
// monster and drop lists of the world map.
#include <gtest/gtest.h>

#include "support/crypt_helpers.hpp"
#include "worldmap/minimap.hpp"
#include "worldmap/world_map_lists.hpp"
#include "worldmap_fixture.hpp"

namespace vanto::worldmap {
namespace {

using test::MapWorld;

TEST(MinimapInfo, LevelStemNamesTheFileAndTheMappingHolds) {
    MapWorld w;
    const MinimapSource source{w.root.path(), &w.textures};
    auto info = load_minimap_info(source, "a.b.lev");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->texture, "mini_ab.png");
    const MapUv mid = world_to_map(*info, 0, 600);
    EXPECT_FLOAT_EQ(mid.u, 0.5f);
    EXPECT_FLOAT_EQ(mid.v, 0.5f);
    const MapUv corner = world_to_map(*info, -500, 1000);
    EXPECT_FLOAT_EQ(corner.u, 0.0f);
    EXPECT_FLOAT_EQ(corner.v, 0.0f);
    const math::Vec3 back = map_to_world(*info, {0.25f, 0.75f}, 3);
    EXPECT_FLOAT_EQ(back.x, -250);
    EXPECT_FLOAT_EQ(back.z, 400);
    // Cells of 50 units from the origin, truncated toward zero.
    EXPECT_EQ(map_coordinate_text(*info, 0, 600), "10, 8");
    EXPECT_EQ(map_coordinate_text(*info, -520.5f, 150), "0, -1");
    EXPECT_EQ(map_cell_of(*info, NAN, 1e30f).x, 0);
    EXPECT_EQ(map_cell_of(*info, NAN, 1e30f).z, 2147483647);
    // No dot, or no file: no information.
    EXPECT_FALSE(load_minimap_info(source, "ab"));
    EXPECT_FALSE(load_minimap_info(source, ""));
    EXPECT_FALSE(load_minimap_info(source, "other.lev"));
}

TEST(MinimapInfo, ValuesThatMustBePresentAndPositive) {
    MapWorld w;
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {std::string(test::kTestMmp), true},
        {"MINIMAPNAME mini_ab.png\nTEXTURE_SIZE 512 256\nMAPSIZE_X 1000 -500\nMAPSIZE_Y 800\nTEXTURE_POS 0 0 512 256\n", false},
        {"MINIMAPNAME unknown.png\nTEXTURE_SIZE 512 256\nMAPSIZE_X 1000 -500\nMAPSIZE_Y 800 200\nTEXTURE_POS 0 0 512 256\n", false},
        {"MINIMAPNAME mini_ab.png\nTEXTURE_SIZE 0 256\nMAPSIZE_X 1000 -500\nMAPSIZE_Y 800 200\nTEXTURE_POS 0 0 512 256\n", false},
        {"MINIMAPNAME mini_ab.png\nTEXTURE_SIZE 512 256\nMAPSIZE_X -1000 -500\nMAPSIZE_Y 800 200\nTEXTURE_POS 0 0 512 256\n", false},
        {"MINIMAPNAME mini_ab.png\nTEXTURE_SIZE 512 256\nMAPSIZE_X 1000 -500\nMAPSIZE_Y 800 200\nTEXTURE_POS 0 0 512\n", false},
        {"MINIMAPNAME mini_ab.png\nTEXTURE_SIZE 512 256\nMAPSIZE_X 1000 inf\nMAPSIZE_Y 800 200\nTEXTURE_POS 0 0 512 256\n", false},
        {"TEXTURE_SIZE 512 256\nMAPSIZE_X 1000 -500\nMAPSIZE_Y 800 200\nTEXTURE_POS 0 0 512 256\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
        EXPECT_EQ(parse_minimap_info(bytes, &w.textures).has_value(), c.ok);
    }
    // A right edge left of the left edge: a negative width, accepted.
    const std::string flipped =
        "MINIMAPNAME mini_ab.png\nTEXTURE_SIZE 512 256\nMAPSIZE_X 1000 -500\nMAPSIZE_Y 800 200\nTEXTURE_POS 256 0 128 256\n";
    auto info = parse_minimap_info(std::vector<std::uint8_t>(flipped.begin(), flipped.end()), &w.textures);
    ASSERT_TRUE(info);
    EXPECT_FLOAT_EQ(info->uv_rect.width, -0.25f);
    EXPECT_FLOAT_EQ(info->pixel_width, -128);
    EXPECT_FLOAT_EQ(info->uv_rect.left, 0.5f);
}

TEST(MinimapInfo, EncipheredFilesReadWithTheCallersKeys) {
    MapWorld w;
    const data::DataKeys keys = test::test_data_keys();
    w.root.write("data/map/c.mmp", test::encipher_data_file(2, test::kTestMmp, keys));
    w.root.write("data/map/d.mmp", test::encipher_data_file(6, test::kTestMmp, keys));
    for (std::string_view level : {"c.lev", "d.lev"}) {
        auto info = load_minimap_info({w.root.path(), &w.textures, &keys}, level);
        ASSERT_TRUE(info) << level;
        EXPECT_FLOAT_EQ(info->size_z, 800);
    }
    // Without keys, or with keys that lack the file's key, nothing is read.
    EXPECT_FALSE(load_minimap_info({w.root.path(), &w.textures}, "c.lev"));
    const data::DataKeys none;
    EXPECT_FALSE(load_minimap_info({w.root.path(), &w.textures, &none}, "c.lev"));
    // Generated-item files too.
    w.view.data_keys = &keys;
    w.root.write("data/genitem/enc.genitem", test::encipher_data_file(3, "ITEMID 2 0\n", keys));
    rules::CrowData& wolf = const_cast<rules::CrowData&>(*rules::find_crow_data(w.crows, 10));
    wolf.genitem_files = {"enc.genitem"};
    EXPECT_EQ(load_monster_drop_items(w.view, 10), (std::vector<std::uint32_t>{1, 2}));
}

TEST(MinimapView, EnteringAMapResetsTheViewButKeepsTheFilters) {
    MapWorld w;
    w.enter({{10, 0, 0, 600}});
    ASSERT_TRUE(w.state.minimap);
    w.state.open = true;
    w.state.zoom = 3;
    w.state.view_centre = {0.2f, 0.9f};
    w.state.checked_monsters = {10, 11};
    w.state.selected_monster = 10;
    w.state.drop_items = {1};
    w.state.route_mark_set = 1;
    w.state.show_monsters = false;
    w.state.show_party_members = false;
    w.state.panel_tab = 1;
    w.enter({{11, 0, 0, 600}, {12, 1, 0, 500}});
    EXPECT_FALSE(w.state.open);
    EXPECT_EQ(w.state.zoom, 1.0f);
    EXPECT_EQ(w.state.view_centre.u, 0.5f);
    EXPECT_TRUE(w.state.checked_monsters.empty());
    EXPECT_FALSE(w.state.selected_monster);
    EXPECT_TRUE(w.state.drop_items.empty());
    EXPECT_EQ(w.state.route_mark_set, 0u);
    EXPECT_EQ(w.state.spawn_points.size(), 2u);
    EXPECT_FALSE(w.state.show_monsters);
    EXPECT_FALSE(w.state.show_party_members);
    EXPECT_EQ(w.state.panel_tab, 1);
    // A map without an entry in the map list has no minimap.
    worldmap::reset_minimap_view(w.state, {w.root.path(), &w.textures}, "", {});
    EXPECT_FALSE(w.state.minimap);
}

TEST(GenItems, NamesAreFoundInTheirPlacesInOrder) {
    MapWorld w;
    const auto pieces = genitem_name_pieces("  \"genitem\\boss.genitem\" ");
    EXPECT_EQ(pieces, (std::vector<std::string>{"genitem", "boss.genitem"}));
    // Only data/genitem/boss.genitem: the sixth place.
    w.root.write("data/GenItem/Boss.GenItem", "ITEMID 1 0\n");
    auto hit = find_genitem_file(w.root.path(), "\"genitem\\boss.genitem\"");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->candidate, 5u);
    // Also data/glogic/boss.genitem: the fourth place wins.
    w.root.write("data/glogic/boss.genitem", "ITEMID 2 0\n");
    hit = find_genitem_file(w.root.path(), "\"genitem\\boss.genitem\"");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->candidate, 3u);
    // Pieces that would leave the data folders drop the name.
    EXPECT_TRUE(genitem_name_pieces("../../etc/passwd.genitem").empty());
    EXPECT_TRUE(genitem_name_pieces("a/../b.genitem").empty());
    EXPECT_EQ(genitem_name_pieces("./a//b.genitem"), (std::vector<std::string>{"a", "b.genitem"}));
    EXPECT_TRUE(genitem_name_pieces("\"\"").empty());
    EXPECT_FALSE(find_genitem_file(w.root.path(), "\"\""));
}

TEST(GenItems, SpecAndIdLines) {
    const auto got = parse_genitem_text(
        "ITEMSPEC 0\nITEMSPEC +\nITEMSPEC +12\nITEMSPEC -3\nITEMSPEC 4294967296\nITEMSPEC\n"
        "ITEMID 70000 1\nITEMID 5\nITEMID 5 2\nITEMID {7,0}\nITEMID 0 0 extra\nOTHER 9 9\n");
    EXPECT_EQ(got.specs, (std::set<std::uint32_t>{12}));
    EXPECT_EQ(got.items, (std::set<std::uint32_t>{0, 7, 131077}));
}

TEST(DropLists, DropsAreListedOnceAscendingAndKnown) {
    MapWorld w;
    rules::CrowData& wolf = const_cast<rules::CrowData&>(*rules::find_crow_data(w.crows, 10));
    wolf.genitem_files = {"\"genitem\\wolf.genitem\"", "wolf_spec.genitem", "missing.genitem"};
    // Fang named directly and as the single item, Sword by spec, 9 unknown.
    w.root.write("data/genitem/wolf.genitem", "ITEMID 1 0\nITEMID 9 0\nITEMID 2 0\n");
    w.root.write("data/glogic/wolf_spec.genitem", "ITEMSPEC 12\n");
    EXPECT_EQ(load_monster_drop_items(w.view, 10), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_TRUE(load_monster_drop_items(w.view, 11).empty());  // nothing named
    EXPECT_TRUE(load_monster_drop_items(w.view, 99).empty());  // no record
}

TEST(DropLists, MonsterListAndPreparation) {
    MapWorld w;
    const std::vector<FieldCrow> field{{11, 2, false, {}}, {12, 1, false, {}}, {99, 2, false, {}}};
    w.view.field_crows = field;
    w.enter({{12, 0, 0, 0}, {10, 0, 0, 0}, {10, 1, 1, 1}});
    // NPC 12 has spawn points but is not a monster; 99 has no record.
    EXPECT_EQ(world_map_monster_ids(w.state, w.view), (std::vector<std::uint32_t>{10, 11}));

    // Monsters without drops leave the selection as it was.
    rules::CrowData& wolf = const_cast<rules::CrowData&>(*rules::find_crow_data(w.crows, 10));
    wolf.single_item = rules::kNoId;
    w.state.selected_monster = 77;
    prepare_world_map(w.state, w.view, true);
    EXPECT_TRUE(w.state.open);
    EXPECT_EQ(w.state.selected_monster, 77u);
    EXPECT_TRUE(w.state.checked_monsters.empty());

    wolf.single_item = 1;
    prepare_world_map_for_preview(w.state, w.view);
    EXPECT_EQ(w.state.selected_monster, 10u);
    EXPECT_TRUE(w.state.checked_monsters.contains(10));
    EXPECT_EQ(w.state.drop_items, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(w.state.selected_drop, 1u);
    EXPECT_TRUE(w.state.drop_popup_open);

    // Without minimap information the window does not open.
    w.state.minimap.reset();
    prepare_world_map(w.state, w.view, false);
    EXPECT_FALSE(w.state.open);
}

}  // namespace
}  // namespace vanto::worldmap
