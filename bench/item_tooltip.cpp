// The item tooltip of a worst-case item (every section, the element row, nine
// box contents and a comparison with the worn item): composed, measured and
// drawn at scale 1.2 (goal: under 150 µs), and the steady frame of a window
// that keeps the record, its layout and its draw list while the item and the
// viewer stay the same (goal: no heap call). Heap calls per frame are printed
// beside the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/item_record.hpp"
#include "net/join_wire.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_item_tooltip {
namespace {

using namespace vanto;

constexpr std::uint32_t kItem = 0x30;
constexpr std::uint32_t kCostume = 0x31;
constexpr std::uint32_t kWorn = 0x32;
constexpr std::uint32_t kFirstContent = 0x100;
constexpr float kScale = 1.2f;

struct Stats final : inven::CharacterStatEntries {
    std::vector<std::int64_t> character_stat_entries(const game::GameState& state) const override {
        std::vector<std::int64_t> v(21, 40);
        if (const game::EquippedItem hand = game::equipped_item(state, inven::kRightHand); hand.item) {
            v[5] += hand.item->damage_min;
            v[6] += hand.item->damage_max;
            v[7] += hand.item->defense;
        }
        return v;
    }
};

struct World {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    data::GameTextTable texts;
    ui::FontCell fonts{ui::FontSystem{}};
    Stats stats;
    net::ItemRecord instance = net::empty_item_record();

    World() {
        rules::GameLogicData logic;
        rules::ItemData d;
        d.id = kItem;
        d.name = "Tempest Blade";
        d.description = "Forged in the storm season. It hums when lightning is near.\nA second paragraph of lore.";
        d.is_equipment = 1;
        d.equip_kind = 5;
        d.rank = 4;
        d.class_mask = 0xC041;
        d.school_mask = 3;
        d.req_level_min = 10;
        d.req_level_max = 60;
        d.req_stats = {12, 8, 0, 4, 0, 2};
        d.addons = {{{4, 12}, {16, 100}, {9, 5}, {17, -2}, {3, 7}}};
        d.special_addons = {{{2, 0.05f}, {1, 0.1f}, {1, 0.2f}, {3, 0.3f}, {4, 0.4f}}};
        d.special_ex_multiplier = 1.25f;
        d.addon_volume = {5, 2.5f};
        d.resists = {6, 3, 4, 2, 9};
        d.blow = {1, 15.0f, 3.0f, 0.5f, 1.2f};
        d.item_flags = 0x1 | 0x4 | (1u << 5) | (1u << 12);
        d.item_type = 12;
        d.lifetime = 86400 * 30;
        d.time_limit_kind = 1;
        d.req_activity_points = 500;
        d.req_contribution_points = 10;
        d.rebuild_option_set = "RUNE_SET_A";
        d.shop_price = 1200;
        d.damage_min = 20;
        d.damage_max = 31;
        d.choice_count = 2;
        d.choice_flag = 1;
        for (std::uint32_t i = 0; i < 9; ++i) {
            d.box_items.push_back({kFirstContent + i, i + 1});
            rules::ItemData c;
            c.id = kFirstContent + i;
            c.name = "Content " + std::to_string(i);
            c.icon_sheet = "item_icon_sample.png";
            logic.items.insert(c.id, c);
        }
        rules::ItemData costume = d;
        costume.id = kCostume;
        costume.item_flags = 0x10;
        costume.class_mask = 0x41;
        logic.items.insert(kCostume, costume);
        rules::ItemData worn = d;
        worn.id = kWorn;
        worn.name = "Old Blade";
        worn.damage_min = 5;
        logic.items.insert(kWorn, worn);
        logic.items.insert(kItem, d);
        logic.comment_table.entries["BLOW"][1] = {"Numbness", "Slowed by", "100f", "Extra damage", "100f"};
        for (std::uint64_t t = 1; t <= 4; ++t) logic.comment_table.entries["ITEMVAR"][t] = {"x", "100f"};
        for (const char* key : {"ITEM_ADDON_INFO", "ITEM_RANDOM_OPTION", "ITEM_ADVANCED_INFO_SPECIAL_ADD",
                                "ITEM_ADVANCED_INFO_SPECIAL_ADD_VOL", "ITEM_SHOP_SEARCH_CLASS", "ITEM_INFO_TRADE_KN"}) {
            auto& list = texts.entries[key];
            for (int i = 0; i < 36; ++i) list.push_back("Label " + std::to_string(i));
        }
        texts.entries["ACADEMY_NAME"] = {"Sacred Gate", "Mystic Peak", "Phoenix", "All schools"};
        texts.entries["BASIC_SEX"] = {"Male", "Female"};
        texts.entries["ITEM_ADVANCED_INFO_CONDITION"] = {"Level", "Melee", "Missile", "Activity", "Contribution"};
        texts.entries["ITEM_ADVANCED_INFO_CONDITION_STATS"] = {"Pow", "Dex", "Int", "Vit", "Stm", "Spi"};
        texts.entries["ITEM_ADVANCED_INFO_SPECIAL_EX"] = {"Costume bonus"};
        texts.entries["ITEM_ADVANCED_INFO_ABNORMAL"] = {"Inflicts", "Duration", "Chance"};
        texts.entries["ITEM_BASIC_INFO"] = {"", "", "", "", "Lasts until", "", "", "Expires"};
        texts.entries["ITEM_REFORM_SHOW"] = {"Its options can be rebuilt"};
        texts.entries["INFO_BOX_CONTENTS_BUTTON_TEXT"] = {"Contents", "Choose %d of these"};
        texts.entries["ITEM_BASIC_RANDOM_STAT_PREVIEW"] = {"", "Random stats are shown when made"};
        texts.entries["ITEM_EXPIRE_DATE"] = {"%02d/%02d/%02d %02d:%02d"};
        texts.entries["DES_STATE_BLOW_NUMB_KN"] = {"%.0f%% chance to numb for %.1f seconds, slowed by %.0f%%"};
        for (std::size_t i = 0; i < logic.constants.resistance_grades.size(); ++i)
            logic.constants.resistance_grades[i] = {10, 2};
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        state->own_info = std::make_unique<net::JoinRecord>();
        state->own_info->class_bits = 0x1;
        state->player_state.level = 30;
        state->status.attributes = {10, 10, 10, 10, 10, 10};
        state->inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
        state->inventory.equip_slots[inven::kRightHand].item_id = kWorn;
        state->inventory.money = 5000;
        state->services.offer<inven::CharacterStatEntries>(&stats, "bench");
        instance.item_id = kItem;
        instance.costume_id = kCostume;
        instance.serial = 77;
        instance.attack_grade = 7;
        instance.options = {{{5, 40}, {1, 1000}, {16, 3}, {17, 5000}}};
        net::set_item_resist_grades(instance, {3, 0, 12, 0, 1});
        net::set_item_times(instance, 1893456000, 1893456000 + 86400);
    }
    inven::TooltipUi ui() { return {&texts, &texts, nullptr, &fonts}; }
};

void BM_ComposeMeasureDraw(benchmark::State& state) {
    World w;
    ui::UiDrawList cmds;
    inven::TooltipLayout layout;
    bench::run_counted_frames(state, [&] {
        const auto tip = inven::build_item_tooltip(*w.state, w.ui(), w.instance, false);
        const inven::TooltipSize size = inven::measure_item_tooltip(*tip, w.fonts, kScale, layout);
        cmds.clear();
        inven::draw_item_tooltip(*tip, *w.state, w.ui(), cmds, 40, 40, kScale, size.width, layout);
        benchmark::DoNotOptimize(cmds.data());
    });
}
BENCHMARK(BM_ComposeMeasureDraw)->Unit(benchmark::kMicrosecond);

// The window keeps the record while its item and the viewer are unchanged;
// each frame measures and draws it into the kept layout and list.
void BM_SteadyFrame(benchmark::State& state) {
    World w;
    const auto tip = inven::build_item_tooltip(*w.state, w.ui(), w.instance, false);
    ui::UiDrawList cmds;
    inven::TooltipLayout layout;
    const auto frame = [&] {
        const inven::TooltipSize size = inven::measure_item_tooltip(*tip, w.fonts, kScale, layout);
        cmds.clear();
        inven::draw_item_tooltip(*tip, *w.state, w.ui(), cmds, 40, 40, kScale, size.width, layout);
        benchmark::DoNotOptimize(cmds.data());
    };
    for (int warm = 0; warm < 3; ++warm) frame();
    bench::run_counted_frames(state, frame);
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_item_tooltip
