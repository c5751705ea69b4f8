// The NPC shop's goods as the game data gives them: number tokens, the shop
// definition file, the sale files and the talk file's "Buy / sell" flag, read
// from a temporary client root the way the program reads them.
#include <gtest/gtest.h>

#include "commerce/npc_shop.hpp"
#include "rules/crows.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "support/npc_shop_files.hpp"

namespace vanto::commerce {
namespace npc_shop_files_test {

constexpr std::uint32_t kFilePotion = 0x0001'0601;
constexpr std::uint32_t kFileSword = 0x0001'0602;
constexpr std::uint32_t kFileArmour = 0x0001'0603;  // 2 × 2
constexpr std::uint32_t kFileCharm = 0x0001'0604;   // sold for 5 Contribution Points
constexpr std::uint32_t kFileMissing = 0x0001'06FF;

rules::ItemTable file_items() {
    rules::ItemTable t;
    auto add = [&t](std::uint32_t id, std::uint32_t buy, std::uint16_t w, std::uint16_t h, std::uint32_t points) {
        rules::ItemData d;
        d.id = id;
        d.buy_price = buy;
        d.bag_width = w;
        d.bag_height = h;
        d.contribution_price = points;
        t.insert(id, d);
    };
    add(kFilePotion, 20, 1, 1, 0);
    add(kFileSword, 500, 1, 3, 0);
    add(kFileArmour, 900, 2, 2, 0);
    add(kFileCharm, 70, 1, 1, 5);
    return t;
}

TEST(NpcShopTokens, U32Tokens) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {{"12;;", 12},      {"0x1F", 31},      {"+7", 7},         {"0x+a", 10},       {"0XfF", 255},
                 {"4294967295", 0xFFFFFFFFu},          {"4294967296", std::nullopt},          {"-1", std::nullopt},
                 {"+", std::nullopt}, {"0x", std::nullopt}, {"", std::nullopt}, {";", std::nullopt},
                 {"1 2", std::nullopt}, {"0x1G", std::nullopt}, {"+0x1", std::nullopt}, {"0x100000000", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(parse_u32_token(c.text), c.value) << '"' << c.text << '"';
}

TEST(NpcShopDefinitionFile, SectionsKeysAndPieces) {
    const rules::ItemTable items = file_items();
    const std::string text = "SHOP_TITLE = before any section\n"
                             "[[shop_basic]]\n"
                             "shop_title = lower case key\n"
                             "SHOP_TITLE = \"Mirel's\", Goods ;;\n"
                             "[SHOP_TYPE_LIST]\n"
                             "# SHOP_TYPE = 9, comment\n"
                             "SHOP_TYPE = 2, Arms and armour\n"
                             "SHOP_TYPE = 1, [Potions]\n"
                             "SHOP_TYPE = 5\n"
                             "[SHOP_ITEM_LIST]\n" +
                             test::shop_item_line(1, kFileSword, 10) + "\n" + test::shop_item_line(1, kFileSword, 12) + "\n" +
                             test::shop_item_line(2, kFileArmour, 11) + "\n" + test::shop_item_line(1, kFilePotion, 11) +
                             " // the healing potion\n" + test::shop_item_line(2, kFilePotion, 11) + "\n" +
                             test::shop_item_line(1, kFileCharm, 11) + "\n" + test::shop_item_line(9, kFileSword, 11) + "\n" +
                             test::shop_item_line(1, kFileMissing, 11) + "\n";
    const NpcShopDefinition def = parse_shop_definition(text, items);
    EXPECT_EQ(def.title, "Mirel's Goods");
    EXPECT_EQ(def.type_titles, (std::map<std::uint16_t, std::string>{{1, "Potions"}, {2, "Arms and armour"}}));
    // The potion's later line moved it to type 2; the sword's lines are all
    // invalid or of an undeclared type; goods come in ascending item id.
    ASSERT_EQ(def.goods.size(), 3u);
    EXPECT_EQ(def.goods[0].item_id, kFilePotion);
    EXPECT_EQ(def.goods[0].type_key, 2);
    EXPECT_EQ(def.goods[0].price, 20);
    EXPECT_EQ(def.goods[1].item_id, kFileArmour);
    EXPECT_EQ(def.goods[2].item_id, kFileCharm);
    for (const ShopGoods& g : def.goods) {
        EXPECT_EQ(g.kind, kGoodsList);
        EXPECT_EQ(g.currency, kCurrencyGold) << "list goods are sold for gold";
        EXPECT_FALSE(g.rate_applies);
    }
}

TEST(NpcShopDefinitionFile, OptionOtherThanZeroGivesNoGoods) {
    const rules::ItemTable items = file_items();
    const std::string text = test::shop_definition_text("Mirel", 3, {{1, "Potions"}}, {{1, kFilePotion, ""}});
    EXPECT_TRUE(parse_shop_definition(text, items).goods.empty());
    EXPECT_EQ(parse_shop_definition(test::shop_definition_text("Mirel", 0, {{1, "Potions"}}, {{1, kFilePotion, ""}}), items)
                  .goods.size(),
              1u);
}

TEST(NpcShopSaleFile, PlacesGoodsInFreeBlocksOrWhereTheLineSays) {
    const rules::ItemTable items = file_items();
    NpcShopDefinition def;
    const std::string text = "szSaleType \"Traveller's kit\"\n" + test::sale_line_auto(kFileArmour) + "\n" +
                             test::sale_line_auto(kFileArmour) + "\n" + test::sale_line_auto(kFileArmour) + "\n" +
                             test::sale_line_auto(kFileArmour) + "\n" + test::sale_line_at(kFileArmour, 5, 10) + "\n" +
                             test::sale_line_at_price(kFilePotion, 5, 49, 33) + "\n" + test::sale_line_auto(kFileCharm, 7) +
                             "\n" + "cInventory = 1, 2, 3\n" + test::sale_line_auto(kFileMissing) + "\n" +
                             "cInventory = 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, -4\n";
    read_sale_file(text, 0, items, def);
    struct Placed {
        std::uint32_t item;
        std::uint16_t x, y;
        std::int64_t price;
        std::uint8_t currency;
        bool rate;
    } expected[] = {{kFileArmour, 0, 0, 900, kCurrencyGold, true},  {kFileArmour, 2, 0, 900, kCurrencyGold, true},
                    {kFileArmour, 4, 0, 900, kCurrencyGold, true},  {kFileArmour, 0, 2, 900, kCurrencyGold, true},
                    {kFilePotion, 5, 49, 33, kCurrencyGold, false}, {kFileCharm, 2, 2, 5, kCurrencyContribution, false}};
    ASSERT_EQ(def.goods.size(), std::size(expected));
    for (std::size_t i = 0; i < def.goods.size(); ++i) {
        const ShopGoods& g = def.goods[i];
        EXPECT_EQ(g.item_id, expected[i].item) << i;
        EXPECT_EQ(g.column_or_option, expected[i].x) << i;
        EXPECT_EQ(g.row, expected[i].y) << i;
        EXPECT_EQ(g.price, expected[i].price) << i;
        EXPECT_EQ(g.currency, expected[i].currency) << i;
        EXPECT_EQ(g.rate_applies, expected[i].rate) << i;
        EXPECT_EQ(g.kind, kGoodsPage);
        EXPECT_EQ(g.page, 0u);
    }
    EXPECT_EQ(def.type_titles.at(0), "Traveller's kit");
}

// A place that does not fit is ignored, also where column + width or
// row + height passes 2^32.
TEST(NpcShopSaleFile, LinesPlacedPastThePageGiveNoGoods) {
    const rules::ItemTable items = file_items();
    struct Case {
        std::uint32_t item, x, y;
        bool placed;
    };
    const Case cases[] = {
        {kFileArmour, 4294967295u, 0, false}, {kFileArmour, 0, 4294967295u, false},
        {kFilePotion, 4294967295u, 0, false}, {kFilePotion, 0, 4294967295u, false},
        {kFileArmour, 4294967294u, 4294967294u, false}, {kFileArmour, 5, 0, false},
        {kFileSword, 0, 48, false},           {kFileArmour, 4, 48, true},
    };
    for (const Case& c : cases) {
        NpcShopDefinition def;
        read_sale_file(test::sale_line_at(c.item, c.x, c.y), 0, items, def);
        read_sale_file(test::sale_line_at_price(c.item, c.x, c.y, 9), 1, items, def);
        EXPECT_EQ(def.goods.size(), c.placed ? 2u : 0u) << c.x << "," << c.y;
    }
}

TEST(NpcShopSaleFile, FullPageIgnoresFurtherGoods) {
    const rules::ItemTable items = file_items();
    NpcShopDefinition def;
    std::string text;
    for (int i = 0; i < 76; ++i) text += test::sale_line_auto(kFileArmour) + "\n";  // 75 blocks of 2 × 2 fill 6 × 50
    read_sale_file(text, 1, items, def);
    EXPECT_EQ(def.goods.size(), 75u);
    EXPECT_EQ(def.goods.back().row, 48);
    EXPECT_EQ(def.type_titles.at(1), "Goods 2");
}

class NpcShopSources : public ::testing::Test {
protected:
    NpcShopDefinition load() { return load_npc_shop_goods(root.path(), keys, crow, items); }

    test::ClientRoot root;
    data::DataKeys keys = test::test_data_keys();
    rules::ItemTable items = file_items();
    rules::CrowData crow = [] {
        rules::CrowData c;
        c.name = "Oswin";
        c.talk_file = "oswin.ntk";
        c.sale_files = {"Oswin_Sale0.txt", "", "Oswin_Sale2.txt"};
        c.shop_file = "Mirel_Shop.txt";
        return c;
    }();
};

TEST_F(NpcShopSources, EncipheredShopFileComesFirst) {
    test::write_shop_text(root, "Mirel_Shop.txt",
                          test::shop_definition_text("Mirel's", 0, {{1, "Potions"}}, {{1, kFilePotion, ""}}), 1);
    test::write_shop_text(root, "Oswin_Sale0.txt", test::sale_line_auto(kFileArmour));
    const NpcShopDefinition def = load();
    EXPECT_EQ(def.title, "Mirel's");
    ASSERT_EQ(def.goods.size(), 1u);
    EXPECT_EQ(def.goods[0].item_id, kFilePotion);
}

TEST_F(NpcShopSources, SaleFilesKeepTheirPageNumbersAsTypeKeys) {
    test::write_shop_text(root, "Mirel_Shop.txt", test::shop_definition_text("Mirel's", 3, {{1, "Potions"}}, {{1, kFilePotion, ""}}));
    test::write_shop_talk_file(root, "oswin.ntk", 2, true);
    test::write_shop_text(root, "Oswin_Sale0.txt", "szSaleType \"Traveller's kit\"\n" + test::sale_line_auto(kFileArmour), 1);
    test::write_shop_text(root, "Oswin_Sale2.txt", test::sale_line_at(kFilePotion, 3, 3));
    NpcShopDefinition def = load();
    EXPECT_EQ(def.title, "Oswin");
    EXPECT_EQ(def.type_titles, (std::map<std::uint16_t, std::string>{{0, "Traveller's kit"}, {2, "Goods 3"}}));
    ASSERT_EQ(def.goods.size(), 2u);
    EXPECT_EQ(def.goods[1].page, 2u);
    EXPECT_EQ(def.goods[1].type_key, 2);

    // A page that places nothing makes no type.
    test::write_shop_text(root, "Oswin_Sale0.txt", test::sale_line_auto(kFileMissing));
    def = load();
    EXPECT_EQ(def.type_titles, (std::map<std::uint16_t, std::string>{{2, "Goods 3"}}));
}

TEST_F(NpcShopSources, TalkFlagZeroSellsNothingThoughSaleFilesExist) {
    test::write_shop_text(root, "Oswin_Sale0.txt", test::sale_line_auto(kFileArmour));
    struct Case {
        std::uint16_t layout;
        bool sells;
    } cases[] = {{2, false}, {2, true}, {512, false}, {512, true}};
    for (const Case& c : cases) {
        test::write_shop_talk_file(root, "oswin.ntk", c.layout, c.sells);
        EXPECT_EQ(load().goods.size(), c.sells ? 1u : 0u) << c.layout;
    }
    // An unreadable talk file is read as missing.
    root.write("Data/GLogic/NpcTalk/oswin.ntk", std::string_view("short"));
    EXPECT_EQ(load().goods.size(), 1u);
}

TEST_F(NpcShopSources, NamesThatAreNotOnePlainComponentReadNothing) {
    root.write("Mirel_Shop.txt", test::shop_definition_text("Outside", 0, {{1, "Potions"}}, {{1, kFilePotion, ""}}));
    root.write("Data/Sale.txt", test::sale_line_auto(kFileArmour));
    crow.shop_file = "../Mirel_Shop.txt";
    crow.sale_files = {"../Sale.txt", "/etc/passwd", ""};
    EXPECT_TRUE(load().goods.empty());
    // The shop file falls through to the next source.
    test::write_shop_text(root, "Oswin_Sale2.txt", test::sale_line_auto(kFileArmour));
    crow.sale_files[2] = "Oswin_Sale2.txt";
    const NpcShopDefinition def = load();
    ASSERT_EQ(def.goods.size(), 1u);
    EXPECT_EQ(def.title, "Oswin");
}

}  // namespace npc_shop_files_test
}  // namespace vanto::commerce
