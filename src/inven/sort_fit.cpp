// Whether the server's bag sort will fit the bag again: the items are put in
// the order the server sorts them and packed one by one into an empty grid of
// the bag's size. A refusal only spares the server a request.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::inven {

namespace sort_fit_detail {

struct Entry {
    const net::ItemRecord* item;
    const rules::ItemData* data;
};

bool pileable(const rules::ItemData& d) { return d.stack_kind != 2 && d.stackable == 1 && d.max_stack > 1; }

// Whether a stays before b in the server's pass; equal keys are swapped on
// every comparison, except hand items of one weapon type.
bool stays_before(const rules::ItemData& a, const rules::ItemData& b) {
    if (a.item_type != b.item_type) return a.item_type < b.item_type;
    if (a.item_type != 0) return false;
    if ((a.is_equipment & 1u) == 0 || (b.is_equipment & 1u) == 0) return false;
    if (a.equip_kind != b.equip_kind) return a.equip_kind < b.equip_kind;
    if (a.equip_kind != 5) return false;
    return a.weapon_type <= b.weapon_type;
}

// Packs the list from a cursor at (0, 0); false when an item finds no place.
bool pack(const std::vector<Entry>& list, std::vector<std::uint8_t>& grid, std::uint32_t rows,
          std::vector<BagCellXY>* places) {
    std::uint32_t cx = 0, cy = 0;
    const auto free_at = [&](std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
        if (x + w > kBagColumns || y + h > rows) return false;
        for (std::uint32_t dy = 0; dy < h; ++dy)
            for (std::uint32_t dx = 0; dx < w; ++dx)
                if (grid[(y + dy) * kBagColumns + x + dx] != 0) return false;
        return true;
    };
    for (const Entry& e : list) {
        const std::uint32_t w = e.data->bag_width, h = e.data->bag_height;
        if (w < 1 || w > kBagColumns || h == 0 || h > rows) return false;
        std::uint32_t px = cx, py = cy;
        if (!free_at(cx, cy, w, h)) {
            bool found = false;
            for (std::uint32_t y = 0; y + h <= rows && !found; ++y) {
                FittingColumns walk{y, 0, kBagColumns - w, kBagColumns, rows};
                if (const auto at = find_fitting_column(walk, w, h, grid)) {
                    px = at->first;
                    py = at->second;
                    found = true;
                }
            }
            if (!found) return false;
        }
        for (std::uint32_t dy = 0; dy < h; ++dy)
            for (std::uint32_t dx = 0; dx < w; ++dx) grid[(py + dy) * kBagColumns + px + dx] = 1;
        if (places) places->emplace_back(static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(py));
        cx = px + 1;
        cy = py;
        if (cx >= kBagColumns) {
            cx = 0;
            ++cy;
        }
    }
    return true;
}


// The items in the server's order: by cell, column by column; split into
// the piles and the rest; the rest in the server's bubble passes, the piles
// by item id. Missing items: none.
std::optional<std::pair<std::vector<Entry>, std::vector<Entry>>> sorted_lists(const game::GameState& state) {
    std::vector<Entry> entries;
    entries.reserve(state.inventory.bag.size());
    for (const net::ItemRecord& r : state.inventory.bag) {
        const rules::ItemData* d = game::item_data_of(state, r.item_id);
        if (!d) return std::nullopt;
        entries.push_back({&r, d});
    }
    platform::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::pair(a.item->cell_x, a.item->cell_y) < std::pair(b.item->cell_x, b.item->cell_y);
    });
    std::pair<std::vector<Entry>, std::vector<Entry>> lists;
    auto& [others, piles] = lists;
    for (const Entry& e : entries) (pileable(*e.data) ? piles : others).push_back(e);
    for (std::size_t pass = 0; pass < others.size(); ++pass)
        for (std::size_t i = 0; i + 1 < others.size(); ++i)
            if (!stays_before(*others[i].data, *others[i + 1].data)) std::swap(others[i], others[i + 1]);
    platform::stable_sort(piles.begin(), piles.end(),
                     [](const Entry& a, const Entry& b) { return a.item->item_id < b.item->item_id; });
    return lists;
}

}  // namespace sort_fit_detail

std::optional<std::vector<SortedPlace>> sorted_bag_places(const game::GameState& state) {
    using namespace sort_fit_detail;
    const auto lists = sorted_lists(state);
    if (!lists) return std::nullopt;
    const std::uint32_t rows = bag_row_count(state);
    std::vector<std::uint8_t> grid(std::size_t{rows} * kBagColumns, 0);
    std::vector<BagCellXY> cells;
    if (!pack(lists->first, grid, rows, &cells) || !pack(lists->second, grid, rows, &cells)) return std::nullopt;
    std::vector<SortedPlace> out;
    std::size_t i = 0;
    for (const auto* list : {&lists->first, &lists->second})
        for (const Entry& e : *list) out.push_back({e.item->cell_x, e.item->cell_y, cells[i++]});
    return out;
}

bool check_sort_fits(const game::GameState& state) {
    using namespace sort_fit_detail;
    const auto& bag = state.inventory.bag;
    const std::uint32_t rows = bag_row_count(state);
    bool all_single = true;
    for (const net::ItemRecord& r : bag) {
        const rules::ItemData* d = game::item_data_of(state, r.item_id);
        if (!d) return false;
        all_single = all_single && d->bag_width == 1 && d->bag_height == 1;
    }
    if (all_single) return bag.size() <= std::size_t{rows} * kBagColumns;
    const auto lists = sorted_lists(state);
    if (!lists) return false;
    std::vector<std::uint8_t> grid(std::size_t{rows} * kBagColumns, 0);
    return pack(lists->first, grid, rows, nullptr) && pack(lists->second, grid, rows, nullptr);
}

}  // namespace vanto::inven
