#include "sample/sample_product.hpp"

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "data/encode_type.hpp"
#include "data/sfile.hpp"
#include "sample/byte_out.hpp"
#include "sample/file_out.hpp"
#include "sample/picture_out.hpp"

namespace vanto::sample {

namespace sample_product_detail {

void record(ByteOut& o, const ItemMixEntry& r) {
    o.u32(r.version).u32(r.recipe_id);
    for (const auto& [item, count] : r.materials) o.u32(item).u8(count);
    o.u32(r.result).u8(r.result_count).u32(r.success_rate).u32(r.cost);
    if (r.version >= 0x101) o.f32(r.craft_time).u32(0).u32(0).u8(0).u8(0);
    if (r.version >= 0x102) o.u16(r.required_level).u16(r.category).u16(0).u16(0).u16(0);
    if (r.version >= 0x200) {
        for (std::uint8_t b : r.result_data) o.u8(b);
        o.u32(0);
    }
}

constexpr std::uint32_t id(std::uint16_t main, std::uint16_t sub) { return main | (static_cast<std::uint32_t>(sub) << 16); }

}  // namespace sample_product_detail

using namespace sample_product_detail;

std::vector<std::uint8_t> itemmix_plain_bytes(std::uint32_t file_version, std::span<const ItemMixEntry> records,
                                              std::optional<std::uint32_t> count) {
    ByteOut o;
    o.fixed("ITEM_MIX", data::kSerialTypeNameSize);
    o.u32(file_version).u32(count.value_or(static_cast<std::uint32_t>(records.size())));
    for (const ItemMixEntry& r : records) record(o, r);
    return std::move(o.b);
}

Result<std::vector<std::uint8_t>> itemmix_file(std::uint32_t file_version, std::span<const ItemMixEntry> records,
                                               const data::DataKeys& keys, std::optional<std::uint32_t> count) {
    std::vector<std::uint8_t> bytes = itemmix_plain_bytes(file_version, records, count);
    if (file_version <= 0xFF) return bytes;
    const data::EncodeType type = file_version > 0x1FF ? data::EncodeType::Itemix : data::EncodeType::Old;
    const auto& table = keys.encode_tables[static_cast<std::size_t>(type)];
    if (!table) return fail(fmt::format("item-mix file: encode type {} table is not configured", data::encode_type_name(type)));
    for (std::size_t i = data::kSerialHeaderSize; i < bytes.size(); ++i) bytes[i] = (*table)[bytes[i]];
    return bytes;
}

std::vector<ItemMixEntry> sample_itemmix_records() {
    constexpr std::pair<std::uint32_t, std::uint8_t> kNone{0xFFFFFFFFu, 0};
    std::vector<ItemMixEntry> out;
    // The sword: three ore and a leather, 100 gold, three seconds (category 5, "Arm").
    out.push_back({0x200, kSampleSwordRecipe, {{{kSampleIronOre, 3}, {kSampleLeather, 1}, kNone, kNone, kNone}},
                   kSampleIronSword, 1, 90, 100, 3.0f, 0, 5, {}});
    // Two Old Blades a craft (category 5).
    out.push_back({0x102, 102, {{{kSampleOldBlade, 2}, kNone, kNone, kNone, kNone}}, kSampleRenewedBlade, 1, 60, 50,
                   2.5f, 0, 5, {}});
    // Five bolts a craft from one ore (category 10, "Random Box+Card").
    out.push_back({0x101, 103, {{{kSampleIronOre, 1}, kNone, kNone, kNone, kNone}}, kSampleIronBolts, 5, 100, 10,
                   0.5f, 0, 0, {}});
    // A helm for level 60 (category 0, "Head"), made at defence grade 4: the
    // fourth byte of its result data.
    out.push_back({0x200, kSampleLevelRecipe, {{{kSampleIronOre, 4}, {kSampleLeather, 2}, kNone, kNone, kNone}},
                   kSampleKnightHelm, 1, 75, 300, 12.0f, 60, 0, {0, 0, 0, 4, 0, 0, 0}});
    // A crown dearer than the character's gold (category 5).
    out.push_back({0x200, 105, {{{kSampleIronOre, 1}, kNone, kNone, kNone, kNone}}, kSampleGildedCrown, 1, 150,
                   200'000'000, 20.0f, 0, 5, {}});
    // A charm whose second material the item table lacks (category 10).
    out.push_back({0x200, 106, {{{kSampleLeather, 1}, {kSampleMissingItem, 2}, kNone, kNone, kNone}},
                   kSampleStarCharm, 1, 40, 20, 1.0f, 0, 10, {}});
    // A result the table lacks: never listed.
    out.push_back({0x200, 107, {{{kSampleIronOre, 1}, kNone, kNone, kNone, kNone}}, kSampleMissingItem, 1, 100, 1,
                   1.0f, 0, 5, {}});
    // An old record (category 9 by default), then a later one with its id that replaces it.
    out.push_back({0x100, 108, {{{kSampleLeather, 1}, kNone, kNone, kNone, kNone}}, kSampleStarCharm, 1, 100, 5, 1.0f,
                   0, 9, {}});
    out.push_back({0x200, 108, {{{kSampleLeather, 2}, kNone, kNone, kNone, kNone}}, kSampleStarCharm, 2, 100, 5, 1.5f,
                   0, 9, {}});
    (void)id;
    return out;
}

const std::string_view kSampleProductItemStrings =
    "IN_213_000\tIron Ore\r\nID_213_000\tRough ore from the hills.\r\n"
    "IN_213_001\tLeather\r\nID_213_001\tTanned hide.\r\n"
    "IN_213_002\tOld Blade\r\nID_213_002\tA notched blade worth reworking.\r\n"
    "IN_213_003\tIron Sword\r\nID_213_003\tForged from ore and leather.\r\n"
    "IN_213_004\tIron Bolts\r\nID_213_004\tFive to a craft.\r\n"
    "IN_213_005\tKnight's Helm\r\nID_213_005\tFor seasoned heads.\r\n"
    "IN_213_006\tGilded Crown\r\nID_213_006\tCostly to make.\r\n"
    "IN_213_007\tRenewed Blade\r\nID_213_007\tTwo old blades made one.\r\n"
    "IN_213_008\tStar Charm\r\nID_213_008\tA lucky token.\r\n";

void add_sample_product_items(std::vector<rules::ItemData>& items) {
    auto add = [&items](std::uint32_t item, std::uint16_t sub, std::uint16_t pile, std::uint32_t rank) -> rules::ItemData& {
        rules::ItemData& d = items.emplace_back();
        d.id = item;
        d.name_key = fmt::format("IN_213_{:03}", sub);
        d.description_key = fmt::format("ID_213_{:03}", sub);
        d.icon_sheet = "item_icon_sample.png";
        d.icon_col = sub;
        d.icon_row = 2;
        d.class_mask = 0xFFFFu;  // "All classes"
        d.school_mask = 0xFFFFFFFFu;
        d.alignment = 2;
        d.max_stack = pile;
        d.pile_unit = pile;
        d.stackable = pile >= 2 ? 1 : 0;
        d.rank = rank;
        d.trade_flags = 0x3;
        return d;
    };
    add(kSampleIronOre, 0, 50, 0);
    add(kSampleLeather, 1, 20, 0);
    add(kSampleOldBlade, 2, 1, 1);
    rules::ItemData& sword = add(kSampleIronSword, 3, 1, 2);
    sword.is_equipment = 1;
    sword.equip_kind = 5;
    add(kSampleIronBolts, 4, 100, 0);
    add(kSampleKnightHelm, 5, 1, 3);
    add(kSampleGildedCrown, 6, 1, 5);
    add(kSampleRenewedBlade, 7, 1, 2);
    add(kSampleStarCharm, 8, 10, 1);
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> product_word_texts() {
    return {
        {"KYN_PRODUCT_WINDOW_TEXT", {"Compound", "", "", "", "", "Time", "", "Amount", "Cost", "", "", "", "", "", "", "Chance"}},
        {"KYN_PRODUCT_TYPE_STRING", {"All", "Head", "Top", "Bottoms", "Gloves", "Shoes", "Arm", "Necklace+Earings",
                                     "Bracelet+Belt", "Ring+Accessory", "Etc", "Random Box+Card", "Costume"}},
        {"KYN_PRODUCT_TYPE_TEXT", {"All Recipes", "Head", "Top", "Bottoms", "Gloves", "Shoes", "Weapons"}},
        {"KYN_PRODUCT_BUTTON", {"Compound", "Cancel"}},
        {"KYN_PRODUCT_GOODS_MESSAGE", {"It can't be done due to lack of materials required.", "",
                                       "You can compound the item.", "", "Unable to create item due to lack of cost.",
                                       "Unable to create item due to low compounding level."}},
        {"PRODUCT_WINDOW_TEXT", {"", "", "", "", "", "", "Required Materials"}},
    };
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> product_in_texts() {
    return {
        {"PRODUCT_WINDOW_HELP_TEXT_STUDY", {"*Combine materials from your bag into new items."}},
        {"KYN_PRODUCT_FB_STARTED", {"Compounding has started."}},
        {"KYN_PRODUCT_FB_INVALID_ID", {"That recipe cannot be compounded."}},
        {"KYN_PRODUCT_FB_INVALID_COST", {"You do not have enough gold."}},
        {"KYN_PRODUCT_FB_INVALID_CHAR_LEVEL", {"Your level is too low for this recipe."}},
        {"KYN_PRODUCT_FB_RESULT_ITEM_INVALID", {"The item cannot be made now."}},
        {"KYN_PRODUCT_FB_RESULT_ITEM_NO_SPACE", {"There is no room in your bag for the result."}},
        {"KYN_PRODUCT_FB_MATERIAL", {"You lack the materials."}},
        {"KYN_PRODUCT_FB_FAIL_COSTUME", {"A material wears a costume."}},
        {"KYN_PRODUCT_FB_FAIL_DELETE", {"The materials could not be taken."}},
        {"KYN_PRODUCT_FB_FAIL_INSERT", {"The result could not be placed."}},
        {"KYN_PRODUCT_FB_TASK_RUNNING", {"You are already compounding."}},
        {"KYN_PRODUCT_FB_FEATURE_OFF", {"Compounding is switched off."}},
        {"KYN_PRODUCT_FB_CANCEL", {"Compounding was cancelled."}},
        {"KYN_PRODUCT_PROCESS_FB_OK", {"The item was compounded."}},
        {"KYN_PRODUCT_PROCESS_FB_FAILED", {"Compounding failed."}},
        {"KYN_PRODUCT_PROCESS_FB_FULL_INVEN", {"Your bag is full."}},
        {"KYN_PRODUCT_PROCESS_FB_FAILED_INSERT", {"The result could not be placed in the bag."}},
    };
}

namespace sample_product_detail {

constexpr int kTabIconSide = 48;
// The control, its picture, the shape (0 four tiles, 1 a blade, 2 a box) and
// the state (0 chosen, 1 hovered, 2 neither).
struct TabIcon {
    std::string_view id, file;
    int shape, state;
};
constexpr std::array<TabIcon, 9> kTabIcons{{
    {"KYN_PRODUCT_WINDOW_TYPE_ALL_ACTIVE", "product_tab_all_active.png", 0, 0},
    {"KYN_PRODUCT_WINDOW_TYPE_ALL_OVER", "product_tab_all_over.png", 0, 1},
    {"KYN_PRODUCT_WINDOW_TYPE_ALL_INACTIVE", "product_tab_all_inactive.png", 0, 2},
    {"KYN_PRODUCT_WINDOW_TYPE_WEAPON_ACTIVE", "product_tab_weapon_active.png", 1, 0},
    {"KYN_PRODUCT_WINDOW_TYPE_WEAPON_OVER", "product_tab_weapon_over.png", 1, 1},
    {"KYN_PRODUCT_WINDOW_TYPE_WEAPON_INACTIVE", "product_tab_weapon_inactive.png", 1, 2},
    {"KYN_PRODUCT_WINDOW_TYPE_ETC_ACTIVE", "product_tab_etc_active.png", 2, 0},
    {"KYN_PRODUCT_WINDOW_TYPE_ETC_OVER", "product_tab_etc_over.png", 2, 1},
    {"KYN_PRODUCT_WINDOW_TYPE_ETC_INACTIVE", "product_tab_etc_inactive.png", 2, 2},
}};

// A light shape on clear ground: cyan when chosen, pale when hovered, grey otherwise.
std::vector<std::uint8_t> tab_icon_picture(int shape, int state) {
    const int n = kTabIconSide;
    constexpr std::array<std::array<int, 3>, 3> kInk{{{95, 211, 230}, {233, 228, 216}, {150, 156, 158}}};
    const std::array<int, 3>& ink = kInk[static_cast<std::size_t>(state)];
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4), 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool on = false;
            if (shape == 0) on = x >= 8 && x < 40 && y >= 8 && y < 40 && (x - 8) % 17 < 14 && (y - 8) % 17 < 14;
            if (shape == 1)
                on = (std::abs((x - 8) - (40 - y)) <= 3 && x >= 8 && x < 40) ||
                     (std::abs((x - 14) - (y - 26)) <= 1 && x > 10 && x < 26 && y > 22 && y < 38);
            if (shape == 2)
                on = x >= 9 && x < 39 && y >= 13 && y < 39 && (x < 12 || x >= 36 || y < 16 || y >= 36 || y == 22);
            if (!on) continue;
            std::uint8_t* q = &px[static_cast<std::size_t>((y * n + x) * 4)];
            q[0] = static_cast<std::uint8_t>(ink[0]);
            q[1] = static_cast<std::uint8_t>(ink[1]);
            q[2] = static_cast<std::uint8_t>(ink[2]);
            q[3] = 255;
        }
    return png_bytes(n, n, 4, px.data());
}

}  // namespace sample_product_detail

std::vector<TouchControl> product_controls() {
    std::vector<TouchControl> out;
    for (const TabIcon& t : kTabIcons)
        out.push_back({t.id, 0, 0, static_cast<float>(kTabIconSide), static_cast<float>(kTabIconSide), t.file});
    return out;
}

Result<void> write_sample_product_textures(const std::filesystem::path& root) {
    for (const TabIcon& t : kTabIcons)
        if (auto w = write_under(root, "textures/" + std::string(t.file), tab_icon_picture(t.shape, t.state)); !w) return w;
    return {};
}

}  // namespace vanto::sample
