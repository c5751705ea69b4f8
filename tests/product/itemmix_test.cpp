// The item-mix recipe file read as the program reads it: from a temporary
// client root (folders "Data/GLogic"), through the version's encode type, with
// the record versions, the limits, the sort orders and the warnings.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/game_state.hpp"
#include "platform/log.hpp"
#include "product/itemmix.hpp"
#include "product/product_state.hpp"
#include "support/client_root.hpp"
#include "support/itemmix_writer.hpp"

namespace vanto::product {
namespace itemmix_test {

using sample::ItemMixEntry;
constexpr std::pair<std::uint32_t, std::uint8_t> kNone{0xFFFFFFFFu, 0};

constexpr std::uint32_t id(std::uint16_t main, std::uint16_t sub) { return main | (static_cast<std::uint32_t>(sub) << 16); }

ItemMixEntry entry(std::uint32_t version, std::uint32_t recipe, std::uint32_t result) {
    ItemMixEntry e;
    e.version = version;
    e.recipe_id = recipe;
    e.result = result;
    e.cost = 10;
    e.craft_time = 2.0f;
    e.required_level = 3;
    e.category = 4;
    return e;
}

class ItemMixFile : public ::testing::Test {
protected:
    test::ClientRoot root;
    void put(std::span<const std::uint8_t> bytes) { root.write("Data/GLogic/ItemMix.ims", bytes); }
    SharedRecipes read() { return read_itemmix(root.path(), test::itemmix_keys()); }
};

TEST_F(ItemMixFile, AnEmptyFileGivesNoRecipesAndNoWarning) {
    const auto bytes = test::itemmix_file(0x200, {});
    ASSERT_EQ(bytes.size(), 136u);
    put(bytes);
    log::Capture log(log::Level::warn);
    const SharedRecipes list = read();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ItemMixFile, AFileEndingInsideTheCountWarnsAndGivesNoRecipes) {
    auto bytes = test::itemmix_file(0xFF, {});
    bytes.resize(134);
    put(bytes);
    log::Capture log(log::Level::warn);
    EXPECT_TRUE(read()->empty());
    EXPECT_TRUE(log.contains("itemmix.ims: itemmix.ims: read past end (132 + 4 > 134)"));
}

TEST_F(ItemMixFile, ACountPastTheRecordsDiscardsThemAll) {
    const std::vector<ItemMixEntry> records{entry(0x200, 1, id(1, 0)), entry(0x200, 2, id(2, 0)), entry(0x200, 3, id(3, 0))};
    put(test::itemmix_file(0x200, records, 200000));
    log::Capture log(log::Level::warn);
    EXPECT_TRUE(read()->empty());
    EXPECT_TRUE(log.contains("read past end"));
}

TEST_F(ItemMixFile, AnUnknownRecordVersionStopsTheReadingAndKeepsWhatCameBefore) {
    const std::vector<ItemMixEntry> records{entry(0x200, 1, id(1, 0)), entry(0x103, 2, id(2, 0)), entry(0x200, 3, id(3, 0))};
    put(test::itemmix_file(0x200, records));
    log::Capture log(log::Level::warn);
    const SharedRecipes list = read();
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].recipe_id, 1u);
    EXPECT_TRUE(log.contains("itemmix.ims: unknown ITEM_MIX version 0x103"));
}

TEST_F(ItemMixFile, RecordsAreReadAtTheirVersionAndSorted) {
    ItemMixEntry old = entry(0x100, 9, id(20, 0));
    old.materials = {{{id(5, 2), 1}, kNone, {id(3, 2), 4}, {id(9, 1), 2}, kNone}};
    ItemMixEntry first = entry(0x200, 7, id(30, 0));
    first.result_data = {1, 2, 3, 4, 5, 6, 7};
    const ItemMixEntry later = entry(0x101, 7, id(4, 9));
    const ItemMixEntry other = entry(0x102, 8, id(12, 1));
    put(test::itemmix_file(0x200, std::vector<ItemMixEntry>{old, first, later, other}));
    const SharedRecipes list = read();
    ASSERT_EQ(list->size(), 3u);
    // By result item, main first: 4/9 (the later record 7), 12/1, 20/0.
    EXPECT_EQ((*list)[0].recipe_id, 7u);
    EXPECT_EQ((*list)[0].result_item.value, id(4, 9));
    EXPECT_FLOAT_EQ((*list)[0].craft_time, 2.0f);
    EXPECT_EQ((*list)[0].required_level, 0u);  // a 0x101 record has none
    EXPECT_EQ((*list)[1].recipe_id, 8u);
    EXPECT_EQ((*list)[1].required_level, 3u);
    EXPECT_EQ((*list)[1].category, 4u);
    const ItemMixRecipe& r = (*list)[2];
    EXPECT_FLOAT_EQ(r.craft_time, 1.0f);
    EXPECT_EQ(r.required_level, 0u);
    EXPECT_EQ(r.category, 9u);
    EXPECT_EQ(r.cost, 10u);
    const std::array<MixMaterial, 5> sorted{{{data::NativeId{id(9, 1)}, 2},
                                             {data::NativeId{id(3, 2)}, 4},
                                             {data::NativeId{id(5, 2)}, 1},
                                             {data::NativeId::none(), 0},
                                             {data::NativeId::none(), 0}}};
    EXPECT_EQ(r.materials, sorted);
}

// A 0x200 record's result data are its bytes 70 to 76, after the unused u16s
// (64 to 69) and before the flag (77 to 80), which no field takes; the next
// record starts right after the flag.
TEST_F(ItemMixFile, AVersion200RecordsResultDataLieBetweenTheUnusedFieldsAndTheFlag) {
    ItemMixEntry first = entry(0x200, 1, id(1, 0));
    ItemMixEntry second = entry(0x200, 2, id(2, 0));
    second.cost = 77;
    std::vector<std::uint8_t> bytes = test::itemmix_file(0xFF, std::vector<ItemMixEntry>{first, second});
    ASSERT_EQ(bytes.size(), 136u + 2 * 81);
    for (std::size_t r = 0; r < 2; ++r) {
        const std::size_t at = 136 + 81 * r;
        for (std::size_t i = 0; i < 6; ++i) bytes[at + 64 + i] = 0xDD;
        for (std::size_t i = 0; i < 7; ++i) bytes[at + 70 + i] = static_cast<std::uint8_t>(0x10 * (r + 1) + i);
        for (std::size_t i = 0; i < 4; ++i) bytes[at + 77 + i] = 0xEE;
    }
    put(bytes);
    const SharedRecipes list = read();
    ASSERT_EQ(list->size(), 2u);
    const std::array<std::uint8_t, 7> data1{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16};
    const std::array<std::uint8_t, 7> data2{0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26};
    EXPECT_EQ((*list)[0].recipe_id, 1u);
    EXPECT_EQ((*list)[0].result_item_data, data1);
    EXPECT_EQ((*list)[1].recipe_id, 2u);
    EXPECT_EQ((*list)[1].result_item.value, id(2, 0));
    EXPECT_EQ((*list)[1].cost, 77u);
    EXPECT_EQ((*list)[1].required_level, 3u);
    EXPECT_EQ((*list)[1].category, 4u);
    EXPECT_EQ((*list)[1].result_item_data, data2);
}

TEST_F(ItemMixFile, TheFileVersionChoosesTheScrambling) {
    for (const std::uint32_t version : {0xFFu, 0x1FFu, 0x200u}) {
        SCOPED_TRACE(version);
        put(test::itemmix_file(version, std::vector<ItemMixEntry>{entry(0x200, 5, id(6, 1))}));
        const SharedRecipes list = read();
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0].recipe_id, 5u);
        EXPECT_EQ((*list)[0].result_item.value, id(6, 1));
    }
}

TEST(ItemMixOpening, AMissingFileWarnsOnceAndIsNotReadAgain) {
    test::ClientRoot root;
    game::GameState state;
    state.status.marks_source.root = root.path();
    state.status.marks_source.keys = &test::itemmix_keys();
    ProductWindowState w;
    log::Capture log(log::Level::warn);
    load_itemmix(w, state);
    ASSERT_TRUE(w.recipes);
    EXPECT_TRUE(w.recipes->empty());
    EXPECT_TRUE(w.open);
    // The file appears later: the window keeps the list it read.
    root.write("data/glogic/itemmix.ims", test::itemmix_file(0x200, std::vector<ItemMixEntry>{entry(0x200, 5, id(6, 1))}));
    close_product_window(w);
    load_itemmix(w, state);
    EXPECT_TRUE(w.recipes->empty());
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("itemmix.ims not found") != std::string::npos; }), 1);
}

}  // namespace itemmix_test
}  // namespace vanto::product
