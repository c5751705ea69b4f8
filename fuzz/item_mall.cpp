// Feeds runs of arbitrary item mall records (catalog records, bank records,
// take answers, removals) into the mall's handler, with a state that awaits
// the catalog, then filters and orders the listings and looks for a free bank
// cell. The listings never pass 100,000 slots, the bank never holds more than
// 300 entries and never two on one cell.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>
#include <utility>

#include "commerce/item_mall/mall_state.hpp"
#include "fuzz_stage.hpp"
#include "fuzz_support.hpp"
#include "game/game_state.hpp"
#include "game/stage_build.hpp"
#include "land/loaded_map.hpp"
#include "net/wire.hpp"
#include "platform/clock.hpp"

namespace vanto::fuzz_item_mall {

namespace {

std::uint32_t take32(std::span<const std::uint8_t>& rest) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && !rest.empty(); ++i) {
        v |= std::uint32_t{rest.front()} << (8 * i);
        rest = rest.subspan(1);
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const data::DataKeys& keys = fuzz::quiet_with_sample_keys();
    static const platform::Clock clock;
    auto logic = std::make_shared<rules::GameLogicData>();
    for (std::uint32_t id : {1u, 2u, 0x00010001u, 0xFFFFu}) {
        rules::ItemData d;
        d.id = id;
        logic->items.insert(id, d);
    }
    auto state = fuzz::fuzz_game_stage(keys, clock, logic);
    commerce::ItemMallState mall;
    mall.awaiting_catalog = true;
    std::span<const std::uint8_t> rest(bytes, size);
    while (!rest.empty()) {
        const std::uint8_t kind = rest.front() % 4;
        rest = rest.subspan(1);
        switch (kind) {
            case 0: {
                net::MallCatalogRecord r;
                // Small kinds and item ids the table holds come often.
                r.kind = take32(rest) % 7;
                r.slot = take32(rest);
                r.sold_count = take32(rest);
                r.product_number = take32(rest);
                r.price = take32(rest);
                r.stock = take32(rest);
                r.currency = take32(rest) % 4;
                r.category = take32(rest) % 15;
                r.item_id = take32(rest) % 4 == 0 ? 1u : 2u;
                if (r.slot > 200000) r.slot %= 200000;  // a listing past 99,999 must still be refused
                commerce::handle_item_mall_catalog(*state, mall, r);
                break;
            }
            case 1: {
                net::MallBankRecord r;
                r.flag = take32(rest) % 3;
                const std::uint32_t n = take32(rest) % 32;
                for (std::uint32_t i = 0; i < n && !rest.empty(); ++i) {
                    r.purchase_code.push_back(static_cast<char>(rest.front() | 1));
                    rest = rest.subspan(1);
                }
                r.item_id = take32(rest) % 3 == 0 ? 0xABCDu : 0x00010001u;
                commerce::handle_item_mall_catalog(*state, mall, r);
                break;
            }
            case 2: commerce::handle_item_mall_catalog(*state, mall, net::MallTakeAnswer{take32(rest)}); break;
            default: commerce::handle_item_mall_catalog(*state, mall, net::MallBankEntryRemoved{take32(rest) % 0x00400008u}); break;
        }
        if (mall.listings.size() > commerce::kMallSlotLimit) std::abort();
        if (mall.bank_entries.size() > commerce::kBankCapacity) std::abort();
    }
    for (std::uint32_t category = 0; category < 14; ++category)
        (void)commerce::collect_mall_listings(mall.listings, logic->items, category);
    (void)commerce::first_free_bank_cell(mall);
    std::set<std::pair<std::uint16_t, std::uint16_t>> cells;
    for (const commerce::BankEntry& e : mall.bank_entries) {
        if (e.column >= commerce::kBankColumns || e.row >= commerce::kBankRows) std::abort();
        if (!cells.insert({e.column, e.row}).second) std::abort();
        if (e.purchase_code.size() > commerce::kBankCodeBytes) std::abort();
    }
    return 0;
}

}  // namespace vanto::fuzz_item_mall
