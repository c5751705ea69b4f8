// Reads arbitrary text as an NPC shop definition file and as a sale file
// (with bit 1 of the first byte set, the rest is written as a data/glogic
// file and read back the program's way, deciphered when it carries the
// data-file header), installs the goods against the sample shop items, and
// reads arbitrary bytes as a talk file's "Buy / sell" flag behind a plain and
// a scrambled layout prefix. Goods must name items of the table and lie on
// their page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commerce/npc_shop/npc_shop_files.hpp"
#include "data/sfile.hpp"
#include "fuzz_support.hpp"
#include "rules/glogic_file.hpp"
#include "sample/sample_shop.hpp"

namespace vanto::fuzz_npc_shop_files {

namespace {

const vanto::rules::ItemTable& shop_fuzz_items() {
    static const vanto::rules::ItemTable table = [] {
        std::vector<vanto::rules::ItemData> items;
        vanto::sample::add_sample_shop_items(items);
        vanto::rules::ItemTable t;
        for (auto& d : items) t.insert(d.id, d);
        return t;
    }();
    return table;
}

void check_goods(const vanto::commerce::NpcShopDefinition& def) {
    for (const auto& g : def.goods) {
        if (!vanto::rules::find_item_data(shop_fuzz_items(), g.item_id)) __builtin_trap();
        if (g.kind == vanto::commerce::kGoodsPage &&
            (g.column_or_option >= vanto::commerce::kShopPageColumns || g.row >= vanto::commerce::kShopPageRows))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const vanto::data::DataKeys& keys = vanto::fuzz::quiet_with_sample_keys();
    const std::uint8_t mode = bytes[0];
    std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    if ((mode & 2) != 0) {
        if (!vanto::fuzz::put_file("data/glogic/fuzz_shop.txt", std::span(bytes + 1, size - 1))) return 0;
        text = vanto::rules::read_glogic_text(vanto::fuzz::scratch_root(), "fuzz_shop.txt", keys).value_or(std::string{});
    }

    check_goods(vanto::commerce::parse_shop_definition(text, shop_fuzz_items()));
    vanto::commerce::NpcShopDefinition pages;
    for (std::uint32_t page = 0; page < 3; ++page) vanto::commerce::read_sale_file(text, page, shop_fuzz_items(), pages);
    check_goods(pages);
    for (const auto& g : pages.goods)
        if (!pages.type_titles.contains(g.type_key)) __builtin_trap();

    // The talk-file flag behind a plain (21) or a scrambled (512) layout.
    std::vector<std::uint8_t> file(vanto::data::kSerialHeaderSize, 0);
    const std::uint16_t layout = (mode & 1) != 0 ? 512 : 21;
    file.push_back(static_cast<std::uint8_t>(layout));
    file.push_back(static_cast<std::uint8_t>(layout >> 8));
    file.insert(file.end(), bytes + 1, bytes + size);
    (void)vanto::commerce::talk_file_sells_goods(std::move(file), "fuzz.ntk", keys);
    return 0;
}

}  // namespace vanto::fuzz_npc_shop_files
