// The character's numbers on a full character: 21 worn items, each with a
// costume that carries stats and four random options, 200 learned skills of
// which 50 passive (each with two special add-ons), and 30 buffs.
// compute_stat_page_values and character_stat_entries are timed; the anchor,
// in the same run, is a plain read of the same data: the worn items' add-ons
// and the learned skills' basic values summed without the formulas.
// Goals: the stat page under 20 us, the stat vector under 50 us, no heap call.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_count.hpp"
#include "stat_class.hpp"
#include "character/char_logic.hpp"
#include "game/actors.hpp"
#include "game/state_lookups.hpp"
#include "rules/logic.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_char_stats {
namespace {

using namespace vanto;

constexpr std::uint32_t kFirstItem = 1000;
constexpr std::uint32_t kFirstCostume = 2000;
constexpr std::uint32_t kFirstSkill = 3000;
constexpr std::size_t kWorn = 21;

struct Character {
    game::GameState state;

    Character() {
        auto logic = std::make_shared<rules::GameLogicData>();
        bench::make_stat_class(*logic);
        logic->constants.grade_max = 10;
        logic->constants.damage_grade = 5;
        logic->constants.damage_grade_rate = 10;
        logic->constants.defense_grade = 3;
        logic->constants.defense_grade_rate = 5;
        for (std::uint64_t kind : {12, 13, 16, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
            logic->comment_table.entries["EMRANDOM_OPT_SCALE"][kind] = {"1.5f"};
        state.inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
        for (std::uint32_t slot = 0; slot < kWorn; ++slot) {
            rules::ItemData item;
            item.id = kFirstItem + slot;
            item.is_equipment = 1;
            item.item_type = slot % 2;
            item.weapon_kind = slot % 9;
            item.damage_min = 50 + slot;
            item.damage_max = 100 + slot;
            item.defense = static_cast<std::int16_t>(20 + slot);
            item.hit = 3;
            item.avoid = 2;
            item.resists = {1, 2, 3, 4, 5};
            item.addons = {{{8, 2}, {14, 5}, {20, 3}, {5, 40}, {16, 7}}};
            logic->items.insert(item.id, item);
            rules::ItemData costume = item;
            costume.id = kFirstCostume + slot;
            costume.flag_byte = 0x10;
            costume.addons = {{{17, 1}, {19, 2}, {6, 10}, {3, 4}, {0, 0}}};
            logic->items.insert(costume.id, costume);
            net::ItemRecord& r = state.inventory.equip_slots[slot];
            r.item_id = item.id;
            r.costume_id = costume.id;
            r.attack_grade = static_cast<std::uint8_t>(slot % 12);
            r.defense_grade = static_cast<std::uint8_t>(slot % 7);
            r.options = {{{static_cast<std::uint8_t>(22 + slot % 5), 3}, {18, 10}, {1, 5}, {12, 2}}};
        }
        state.logic = logic;
        state.own_info = std::make_unique<net::JoinRecord>();
        state.own_info->class_bits = 1;
        state.player_state.level = 40;
        for (std::uint32_t i = 0; i < 200; ++i) {
            rules::SkillData s;
            s.id = kFirstSkill + i;
            s.passive = i < 50 ? 1 : 0;
            s.right_weapon = 22;
            s.left_weapon = 22;
            s.basic_effect.type = 6 + i % 10;
            s.basic_effect.values.fill(3.0f);
            for (std::uint32_t k : {9u, 11u}) {
                rules::SkillSpecialAddon a;
                a.kind = k;
                a.values.fill(0.05f);
                s.special_addons.push_back(a);
            }
            state.player_state.skills.insert(s.id, s);
            state.player_state.learned[s.id] = static_cast<std::uint16_t>(i % 12);
        }
        for (std::uint16_t b = 0; b < 30; ++b)
            state.player_state.own_buffs[static_cast<std::uint16_t>(game::kFirstBuffSlot + b)] =
                hud::EffectRecord{{}, kFirstSkill + 50u + b, 10.0f, 30.0f, 3};
    }
};

void BM_StatPageValues(benchmark::State& state) {
    Character c;
    benchmark::DoNotOptimize(character::compute_stat_page_values(c.state));
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(character::compute_stat_page_values(c.state));
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "call");
}
BENCHMARK(BM_StatPageValues)->Unit(benchmark::kMicrosecond);

void BM_CharacterStatEntries(benchmark::State& state) {
    Character c;
    benchmark::DoNotOptimize(character::character_stat_entries(c.state));
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(character::character_stat_entries(c.state));
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "call");
}
BENCHMARK(BM_CharacterStatEntries)->Unit(benchmark::kMicrosecond);

// Anchor: the same items and skills read plainly, without the formulas.
void BM_AnchorPlainSums(benchmark::State& state) {
    Character c;
    const auto sum = [&] {
        std::int64_t total = 0;
        for (std::size_t slot = 0; slot < kWorn; ++slot) {
            const game::EquippedItem e = game::equipped_item(c.state, slot);
            if (!e.item) continue;
            for (const rules::ItemAddon& a : e.item->addons) total += a.value;
            if (const rules::ItemData* costume = game::item_data_of(c.state, e.slot->costume_id))
                for (const rules::ItemAddon& a : costume->addons) total += a.value;
        }
        for (const auto& [id, level] : c.state.player_state.learned)
            if (const rules::SkillData* s = rules::find_skill_data(c.state.player_state.skills, id))
                total += static_cast<std::int64_t>(s->basic_effect.values[level % 9]);
        return total;
    };
    for (auto _ : state) benchmark::DoNotOptimize(sum());
}
BENCHMARK(BM_AnchorPlainSums)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_char_stats
