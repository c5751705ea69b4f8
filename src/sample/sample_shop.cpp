#include "sample/sample_shop.hpp"

#include "sample/file_out.hpp"
#include "sample/sample_npc.hpp"

namespace vanto::sample {

const std::string_view kSampleShopItemStrings =
    "IN_070_000\tHealing Potion\r\nID_070_000\tRestores 200 HP.\r\n"
    "IN_070_001\tArrows\r\nID_070_001\tSold in bundles of ten.\r\n"
    "IN_070_002\tTraveller's Sword\r\nID_070_002\tA light blade for the road.\r\n"
    "IN_070_003\tLeather Armour\r\nID_070_003\tStitched hide.\r\n"
    "IN_070_004\tLucky Charm\r\nID_070_004\tBought with Contribution Points.\r\n"
    "IN_070_005\tGuild Token\r\nID_070_005\tFor those who take part.\r\n"
    "IN_070_006\tRoyal Crown\r\nID_070_006\tFit for a king's purse.\r\n"
    "IN_070_007\tCloak of the Long and Winding Road Through the Grey Evening Mist Beyond the Hills\r\nID_070_007\tIt trails behind.\r\n"
    "IN_070_008\tSilver Ring\r\nID_070_008\tA plain band merchants will buy.\r\n"
    "IN_070_009\tSealed Letter\r\nID_070_009\tFor the captain's eyes only.\r\n";

void add_sample_shop_items(std::vector<rules::ItemData>& items) {
    auto add = [&items](std::uint32_t id, std::uint16_t sub, std::uint32_t buy, std::uint16_t col) -> rules::ItemData& {
        rules::ItemData& d = items.emplace_back();
        d.id = id;
        d.name_key = fmt::format("IN_070_{:03}", sub);
        d.description_key = fmt::format("ID_070_{:03}", sub);
        d.icon_sheet = "item_icon_sample.png";
        d.icon_col = col;
        d.icon_row = 1;
        d.class_mask = 0xFFFFFFFFu;
        d.school_mask = 0xFFFFFFFFu;
        d.alignment = 2;
        d.max_stack = 1;
        d.buy_price = buy;
        d.sell_price = buy / 3;
        d.trade_flags = 0x3;
        return d;
    };
    rules::ItemData& potion = add(kSampleShopPotion, 0, 30, 0);
    potion.max_stack = 50;
    potion.stackable = 1;
    rules::ItemData& arrows = add(kSampleShopArrows, 1, 4, 1);
    arrows.item_type = 1;
    arrows.max_stack = 100;
    arrows.stackable = 1;
    arrows.bundle_size = 10;
    rules::ItemData& sword = add(kSampleShopSword, 2, 800, 2);
    sword.is_equipment = 1;
    sword.equip_kind = 5;
    sword.rank = 1;
    rules::ItemData& armour = add(kSampleShopArmour, 3, 600, 3);
    armour.bag_width = 2;
    armour.bag_height = 2;
    armour.rank = 2;
    add(kSampleShopCharm, 4, 70, 4).contribution_price = 5;
    add(kSampleShopToken, 5, 100, 5).req_activity_points = 300;
    add(kSampleShopCrown, 6, 1'000'000, 6).rank = 5;
    add(kSampleShopCloak, 7, 450, 7);
    add(kSampleShopRing, 8, 900, 8);
    add(kSampleShopLetter, 9, 0, 9).trade_flags = 0;
}

std::string sample_mirel_shop_text() {
    return "// Mirel's goods\r\n"
           "[SHOP_BASIC]\r\n"
           "SHOP_TITLE = \"Mirel's\", Goods\r\n"
           "SHOP_OPTION = 0\r\n"
           "\r\n"
           "[SHOP_TYPE_LIST]\r\n"
           "SHOP_TYPE = 1, Potions\r\n"
           "SHOP_TYPE = 2, Arms and armour\r\n"
           "\r\n"
           "[SHOP_ITEM_LIST]\r\n"
           "SHOP_ITEM = 1, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0 // healing potion\r\n"
           "SHOP_ITEM = 1, 70, 1, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
           "SHOP_ITEM = 2, 70, 2, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
           "SHOP_ITEM = 2, 70, 3, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
           "SHOP_ITEM = 2, 70, 4, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
           "SHOP_ITEM = 2, 70, 5, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
           "SHOP_ITEM = 2, 70, 6, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
           "SHOP_ITEM = 2, 70, 7, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
           "SHOP_ITEM = 2, 70, 99, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
           "SHOP_ITEM = 1, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n";
}

const std::string_view kSampleShopCrowStrings = "CN_002_004\tOswin\r\nCN_002_005\tTamsin\r\n";

void add_sample_shop_crows(std::vector<rules::CrowData>& crows) {
    auto npc = [&crows](std::uint32_t id, std::string_view key, std::string_view talk) -> rules::CrowData& {
        rules::CrowData& c = add_sample_npc_crow(crows, id, key);
        c.talk_file = std::string(talk);
        c.sale_list_flag = 1;
        return c;
    };
    npc(kSampleOswinClass, "CN_002_004", kSampleOswinTalk).sale_files = {"Oswin_Sale0.txt", "", "Oswin_Sale2.txt"};
    npc(kSampleTamsinClass, "CN_002_005", kSampleTamsinTalk).sale_files = {"Tamsin_Sale0.txt", "", ""};
}

namespace {

// Layout 2 (services 0 to 3) with the "Buy / sell" flag as given and one greeting.
NpcTalkFile shop_talk(bool sells) {
    NpcTalkFile f;
    f.layout = 2;
    f.flags = {0, static_cast<std::uint8_t>(sells ? 1 : 0), 0, 0};
    NpcTalkPage page{2, 1, {}};
    page.cases.push_back({1, "Welcome, traveller.", std::nullopt, true, 1, {npc_talk_line(1, 1, "Goods.", 2, 1)}});
    f.pages.push_back(std::move(page));
    return f;
}

Result<void> write_text(const std::filesystem::path& root, std::string_view relative, std::string_view text) {
    return write_under(root, relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

Result<void> write_sample_shop_files(const std::filesystem::path& root, const data::DataKeys& keys,
                                     std::vector<std::uint8_t> mirel_shop) {
    if (auto r = write_under(root, "data/glogic/" + std::string(kSampleMirelShop), mirel_shop); !r) return r;
    for (const auto& [name, sells] : {std::pair{kSampleOswinTalk, true}, std::pair{kSampleTamsinTalk, false}}) {
        auto talk = npc_talk_bytes(shop_talk(sells), keys);
        if (!talk) return fail(talk.error());
        if (auto r = write_under(root, "data/glogic/npctalk/" + std::string(name), *talk); !r) return r;
    }
    // Page 0: three 2 x 2 armours side by side, the potion below them.
    const std::string_view oswin0 = "szSaleType \"Traveller's kit\"\r\n"
                                    "cInventory = 70, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
                                    "cInventory = 70, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
                                    "cInventory = 70, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
                                    "cInventory = 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 // potions\r\n";
    // Page 2: arrows at an explicit cell, the sword at an explicit cell for 750 gold,
    // and the charm in the first free cell (1, 0), priced by the item table in
    // Contribution Points (list goods always price in gold; sale pages may not).
    const std::string_view oswin2 = "cInventory = 3, 1, 70, 1, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
                                    "cInventory = 0, 0, 70, 2, 0, 0, 0, 0, 0, 0, 0, 0, 750\r\n"
                                    "cInventory = 70, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n";
    const std::string_view tamsin0 = "szSaleType Sundries\r\ncInventory = 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n";
    if (auto r = write_text(root, "data/glogic/Oswin_Sale0.txt", oswin0); !r) return r;
    if (auto r = write_text(root, "data/glogic/Oswin_Sale2.txt", oswin2); !r) return r;
    return write_text(root, "data/glogic/Tamsin_Sale0.txt", tamsin0);
}

}  // namespace vanto::sample
