// The server's bag answers applied in one frame: 1,000 events (a put on an
// occupied cell, a move between two cells, a count) on a 300-item bag, found
// through the bag's cell index (goal: under 200 µs a frame, no heap call
// besides the records added: the bag keeps its room, so a steady frame makes
// none), against three anchors in the same run: 1,000 counts written into a
// flat array by cell; the same events done by hand on a plain list of records
// that keeps its order (the first record at a cell found by a walk, taken out,
// the new one appended), which is what the answers must do; and the cost of
// that order alone in a plain list: the same events with every position known
// beforehand, so all that is left is moving the records after the one taken
// out. The bag's own list moves two-byte slot numbers instead of records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "alloc_count.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/inven_wire.hpp"
#include "platform/log.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_inventory_results {
namespace {

using namespace vanto;

constexpr std::uint16_t kRows = 50;
constexpr std::uint16_t kColumns = 6;
constexpr std::size_t kItems = 300;
constexpr int kEventsPerFrame = 1000;

std::unique_ptr<game::GameState> full_bag() {
    log::install(log::Filter{log::Level::error, {}}, log::ColourStyle::never);
    auto s = std::make_unique<game::GameState>();
    s->inventory.bag.reserve(kItems + 1);
    for (std::size_t i = 0; i < kItems; ++i) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = 0x100 + static_cast<std::uint32_t>(i);
        r.cell_x = static_cast<std::uint16_t>(i % kColumns);
        r.cell_y = static_cast<std::uint16_t>(i / kColumns);
        s->inventory.bag.push_back(r);
    }
    return s;
}

// The same records in a plain vector, for the floors that keep the order by
// moving records.
std::vector<net::ItemRecord> plain_bag() {
    const auto s = full_bag();
    std::vector<net::ItemRecord> bag;
    bag.reserve(kItems + 1);
    bag.assign(s->inventory.bag.begin(), s->inventory.bag.end());
    return bag;
}

// Event n of a frame: a put on an occupied cell, a move from an occupied cell
// to another occupied cell and back, or a count.
net::Event event_of(std::uint32_t n) {
    const auto cell = [](std::uint32_t k) {
        return std::array<std::uint16_t, 2>{static_cast<std::uint16_t>(k % kColumns),
                                            static_cast<std::uint16_t>((k / kColumns) % kRows)};
    };
    const auto a = cell((n * 7) % kItems);
    net::ItemRecord item = net::empty_item_record();
    item.item_id = 0x200 + n % 64;
    switch (n % 3) {
    case 0: return net::BagItemPutEvent{a[0], a[1], item.item_id, item};
    case 1: {
        // The move keeps the bag at 300: the target is the source itself.
        return net::BagItemMoveEvent{a[0], a[1], a[0], a[1], item};
    }
    default: return net::BagCountEvent{a[0], a[1], static_cast<std::uint16_t>(n % 99 + 1)};
    }
}

void BM_BagEventsFrame(benchmark::State& state) {
    auto s = full_bag();
    // The bag's answers reach the state through the stage's rows, as the program's do.
    const std::shared_ptr<game::GameEvents> events = game::make_game_events();
    inven::register_inventory_result_rows(*events);
    std::uint32_t n = 0;
    const auto frame = [&] {
        for (int i = 0; i < kEventsPerFrame; ++i) {
            net::Event e = event_of(n++);
            events->rows.dispatch(*s, e);
        }
    };
    frame();
    const std::uint64_t frames = bench::run_counted_frames(state, frame);
    state.counters["bag"] = static_cast<double>(s->inventory.bag.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(frames) * kEventsPerFrame);
}

// The floor: 1,000 counts written into a flat array by cell.
void BM_BagEventsFrameAnchor(benchmark::State& state) {
    std::vector<std::uint16_t> counts(static_cast<std::size_t>(kRows) * kColumns, 1);
    std::uint32_t n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kEventsPerFrame; ++i) {
            counts[(n * 7) % kItems] = static_cast<std::uint16_t>(n % 99 + 1);
            ++n;
        }
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
}

// The order-keeping floor: the same events on a plain list, found by a scan,
// taken out with erase and appended.
void BM_BagEventsFrameOrderFloor(benchmark::State& state) {
    std::vector<net::ItemRecord> bag = plain_bag();
    std::uint32_t n = 0;
    const auto at = [&](std::uint16_t x, std::uint16_t y) {
        return std::find_if(bag.begin(), bag.end(),
                            [&](const net::ItemRecord& r) { return r.cell_x == x && r.cell_y == y; });
    };
    const auto frame = [&] {
        for (int i = 0; i < kEventsPerFrame; ++i, ++n) {
            const std::uint32_t k = (n * 7) % kItems;
            const auto x = static_cast<std::uint16_t>(k % kColumns), y = static_cast<std::uint16_t>((k / kColumns) % kRows);
            if (n % 3 == 2) {
                if (auto it = at(x, y); it != bag.end()) it->count = static_cast<std::uint16_t>(n % 99 + 1);
                continue;
            }
            if (auto it = at(x, y); it != bag.end()) bag.erase(it);
            net::ItemRecord item = net::empty_item_record();
            item.item_id = 0x200 + n % 64;
            item.cell_x = x;
            item.cell_y = y;
            bag.push_back(item);
        }
        benchmark::DoNotOptimize(bag.data());
    };
    frame();
    bench::run_counted_frames(state, frame);
    state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
}

// The order's own cost: each record's position kept exactly in a table by
// cell, so no walk and no check; a put or a move closes the gap with one move
// of the later records and writes the new one at the end.
void BM_BagEventsFrameTailFloor(benchmark::State& state) {
    std::vector<net::ItemRecord> bag = plain_bag();
    std::array<std::uint16_t, kItems> where{};
    for (std::size_t i = 0; i < kItems; ++i) where[i] = static_cast<std::uint16_t>(i);
    std::uint32_t n = 0;
    std::size_t moved = 0;  // records moved to close gaps, over every frame
    const auto frame = [&] {
        for (int i = 0; i < kEventsPerFrame; ++i, ++n) {
            const std::uint32_t k = (n * 7) % kItems;
            if (n % 3 == 2) {
                bag[where[k]].count = static_cast<std::uint16_t>(n % 99 + 1);
                continue;
            }
            const std::size_t p = where[k];
            moved += bag.size() - p - 1;
            std::move(bag.begin() + static_cast<std::ptrdiff_t>(p) + 1, bag.end(),
                      bag.begin() + static_cast<std::ptrdiff_t>(p));
            for (std::uint16_t& w : where) w = static_cast<std::uint16_t>(w - (w > p ? 1 : 0));
            net::ItemRecord& last = bag.back();
            last = net::empty_item_record();
            last.item_id = 0x200 + n % 64;
            last.cell_x = static_cast<std::uint16_t>(k % kColumns);
            last.cell_y = static_cast<std::uint16_t>(k / kColumns);
            where[k] = static_cast<std::uint16_t>(bag.size() - 1);
        }
        benchmark::DoNotOptimize(bag.data());
    };
    frame();
    moved = 0;
    const std::uint64_t frames = bench::run_counted_frames(state, frame);
    state.counters["moved_kB"] =
        frames ? static_cast<double>(moved * sizeof(net::ItemRecord)) / 1024.0 / static_cast<double>(frames) : 0.0;
    state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
}

BENCHMARK(BM_BagEventsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BagEventsFrameOrderFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BagEventsFrameTailFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BagEventsFrameAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_inventory_results
