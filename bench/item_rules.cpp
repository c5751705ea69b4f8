// The item rules a frame asks many times: the gear totals over 21 worn items,
// 40 learned passive skills and 30 active effects (goal: under 5 µs), the
// item check of one usable item (goal: under 100 ns) and a skill's weapon and
// ammunition requirement (goal: under 200 ns). None allocates: the heap calls
// per call are printed beside the time.
#include <benchmark/benchmark.h>

#include <bit>
#include <memory>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/item_record.hpp"
#include "net/join_wire.hpp"
#include "rules/logic.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_item_rules {
namespace {

using namespace vanto;

constexpr std::uint32_t kFirstItem = 0x100;
constexpr std::uint32_t kFirstSkill = 0x1000;

std::unique_ptr<game::GameState> geared_state() {
    auto s = std::make_unique<game::GameState>();
    rules::GameLogicData logic;
    s->inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
    for (std::uint32_t i = 0; i < 21; ++i) {
        rules::ItemData d;
        d.id = kFirstItem + i;
        d.is_equipment = 1;
        d.weapon_kind = i == 5 ? 10 : 0;
        d.class_mask = d.school_mask = 0xFFFFFFFFu;
        d.alignment = 2;
        for (auto& a : d.special_addons) a = {6, 0.01f};
        d.addon_volume = {6, 1.0f};
        logic.items.insert(d.id, d);
        s->inventory.equip_slots[i].item_id = d.id;
    }
    for (std::uint32_t i = 0; i < 40; ++i) {
        rules::SkillData k;
        k.id = kFirstSkill + i;
        k.passive = 1;
        k.right_weapon = i % 2 ? 13 : 22;
        for (std::uint32_t kind : {12u, 13u, 18u, 19u, 32u, 33u}) {
            rules::SkillEffect e;
            e.kind = kind;
            e.values.fill(0.01f);
            k.effects.push_back(e);
        }
        s->player_state.skills.insert(k.id, k);
        s->player_state.learned[k.id] = static_cast<std::uint16_t>(i % 12);
    }
    for (std::uint16_t slot = 0; slot < 30; ++slot)
        for (std::uint32_t kind : {13u, 18u, 19u})
            s->player_state.own_buffs[slot].values.push_back(
                kind | (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(0.01f)) << 32));
    s->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
    s->own_info = std::make_unique<net::JoinRecord>();
    s->own_info->class_bits = 1;
    s->player_state.level = 50;
    return s;
}

template <class F>
void run(benchmark::State& state, F&& call) {
    const auto before = bench::heap_calls();
    std::uint64_t calls = 0;
    for (auto _ : state) {
        call();
        ++calls;
    }
    bench::report_heap_calls(state, bench::heap_calls() - before, static_cast<double>(calls), "call");
}

void BM_SumEquipmentBonuses(benchmark::State& state) {
    auto s = geared_state();
    run(state, [&] { benchmark::DoNotOptimize(inven::sum_equipment_bonuses(*s)); });
}
BENCHMARK(BM_SumEquipmentBonuses);

void BM_CheckItemUsable(benchmark::State& state) {
    auto s = geared_state();
    const rules::ItemData* item = rules::find_item_data(s->logic->items, kFirstItem + 3);
    run(state, [&] { benchmark::DoNotOptimize(inven::check_item_usable(*s, *item)); });
}
BENCHMARK(BM_CheckItemUsable);

void BM_SkillEquipmentRequirement(benchmark::State& state) {
    auto s = geared_state();
    rules::SkillData skill;
    skill.id = kFirstSkill + 1;
    skill.right_weapon = 13;
    skill.left_weapon = 22;
    run(state, [&] { benchmark::DoNotOptimize(inven::skill_equipment_requirement(*s, skill)); });
}
BENCHMARK(BM_SkillEquipmentRequirement);

}  // namespace
}  // namespace vanto::bench_item_rules
