// Loading the item table the way the lobby does at start-up: read item.isf from
// a client root, unscramble it, decode every record in our layout and resolve
// its texts through ItemStrTable.txt. 20,000 records is a full game's table
// (the smoke run loads 100).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "platform/log.hpp"
#include "rules/items.hpp"
#include "support/client_root.hpp"
#include "support/rules2_builders.hpp"
#include "support/scramble_helpers.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_item_table_load {
namespace {

std::vector<vanto::rules::ItemData> make_items(std::size_t count) {
    vanto::test::ItemTableBuilder b;
    for (std::size_t i = 0; i < count; ++i) {
        auto& item = b.item(static_cast<std::uint16_t>(i % 1000), static_cast<std::uint16_t>(i / 1000),
                            "IN_" + std::to_string(i), static_cast<std::uint32_t>(i % 60));
        item.name = "Item number " + std::to_string(i);
        item.description_key = "ID_" + std::to_string(i);
        item.icon_sheet = "item_icon_" + std::to_string(i % 40) + ".dds";
        item.wear_files[0] = "m_piece_" + std::to_string(i) + ".cps";
        item.wear_files[2] = "w_piece_" + std::to_string(i) + ".cps";
        if (i % 10 == 0) item.box_items = {{1, 1}, {2, 2}, {3, 3}};
    }
    return b.records();
}

void BM_LoadItemTable(benchmark::State& state) {
    vanto::log::install(vanto::log::parse_filter("off", vanto::log::Level::off), vanto::log::ColourStyle::never);
    const vanto::data::DataKeys keys = vanto::test::with_encode_tables({vanto::data::EncodeType::Item});
    vanto::test::ClientRoot root;
    const auto count = static_cast<std::size_t>(state.range(0));
    vanto::test::write_item_table(root, make_items(count));
    for (auto _ : state) {
        auto table = vanto::rules::load_item_table(root.path(), keys);
        if (table.size() != count) state.SkipWithError("wrong item count");
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_LoadItemTable)->Arg(vanto::bench::smoke_or(100, 20000))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_item_table_load
