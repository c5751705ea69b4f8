// The item text pieces of the bag: the tooltip's information block of a
// costumed weapon with an enchant grade and options (goal: under 20 µs), and
// the sort's fit check over a full bag of mixed sizes (goal: under 1 ms).
// Heap calls per call are printed beside the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "hud/touch_routing.hpp"
#include "inven/inven.hpp"
#include "net/item_record.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_item_text {
namespace {

using namespace vanto;

constexpr std::uint32_t kBlade = 0x200, kRobe = 0x201;
constexpr std::uint32_t kFirstSortItem = 0x300;

struct InfoWorld {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    data::GameTextTable texts;
    ui::FontCell fonts{ui::FontSystem{}};
    net::ItemRecord instance = net::empty_item_record();

    InfoWorld() {
        rules::GameLogicData logic;
        rules::ItemData blade;
        blade.id = kBlade;
        blade.name = "Tempest Blade";
        blade.suit_data = rules::ItemSuit{};
        blade.equip_kind = 5;
        blade.attack_kind = 0;
        blade.damage_min = 20;
        blade.damage_max = 31;
        blade.defense = 4;
        logic.items.insert(kBlade, blade);
        rules::ItemData robe;
        robe.id = kRobe;
        robe.name = "Storm Robe";
        robe.flag_byte = 0x10;
        logic.items.insert(kRobe, robe);
        logic.constants.damage_grade = 3;
        logic.constants.defense_grade = 2;
        logic.constants.grade_max = 15;
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        texts.entries["ITEM_BASIC_INFO"] = {"", "", "", "Costume", "", "", "", "", "Time", "", "", "Weapon"};
        texts.entries["ITEM_ADVANCED_INFO"] = {"Damage", "Defence", "", "Hit", "Avoid", "", "", "Crit"};
        texts.entries["ITEMSUIT"] = {"Helm", "Armour", "Gloves", "Pants", "Boots", "Hand"};
        texts.entries["ITEMATTACK"] = {"Blade", "Bow"};
        instance.item_id = kBlade;
        instance.costume_id = kRobe;
        instance.attack_grade = 7;
        instance.defense_grade = 3;
        instance.options = {{{18, 5}, {1, 1000}, {16, 3}, {17, 5000}}};
    }
    inven::TooltipUi ui() { return {&texts, &texts, nullptr, &fonts}; }
};

void BM_InfoLinesOfACostumedWeapon(benchmark::State& state) {
    InfoWorld w;
    const rules::ItemData& blade = *w.state->logic->items.find(kBlade);
    bench::run_counted_frames(
        state,
        [&] {
            inven::TooltipSection lines = inven::build_item_info_lines(*w.state, w.ui(), blade, w.instance, false);
            benchmark::DoNotOptimize(lines.data());
        },
        "call");
}
BENCHMARK(BM_InfoLinesOfACostumedWeapon)->Unit(benchmark::kMicrosecond);

// All 300 cells of a bag of 50 rows: 280 single cells, six 1 x 2 and two
// 2 x 2 items, of twelve kinds that fall from cell to cell so the sort's
// passes swap the most.
void BM_SortFitOfAFullBag(benchmark::State& state) {
    auto world = std::make_unique<game::GameState>();
    rules::GameLogicData logic;
    struct Shape {
        std::uint8_t w, h;
        std::size_t count;
    };
    const Shape shapes[] = {{1, 1, 280}, {1, 2, 6}, {2, 2, 2}};
    std::uint32_t id = kFirstSortItem;
    for (const Shape& s : shapes)
        for (std::size_t i = 0; i < s.count; ++i, ++id) {
            rules::ItemData d;
            d.id = id;
            d.item_type = 12 - id % 12;
            d.bag_width = s.w;
            d.bag_height = s.h;
            logic.items.insert(d.id, d);
        }
    world->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
    world->inventory.bag_value = 46;  // 50 rows
    for (std::uint32_t i = 0; i < id - kFirstSortItem; ++i) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = kFirstSortItem + i;
        r.cell_x = static_cast<std::uint16_t>(i % 6);
        r.cell_y = static_cast<std::uint16_t>(i / 6);
        world->inventory.bag.push_back(r);
    }
    bool fits = false;
    bench::run_counted_frames(
        state,
        [&] {
            fits = inven::check_sort_fits(*world);
            benchmark::DoNotOptimize(fits);
        },
        "call");
    state.counters["fits"] = fits ? 1 : 0;
}
BENCHMARK(BM_SortFitOfAFullBag)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_item_text
