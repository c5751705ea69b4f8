// One frame of the workshop's window on ITEM REBUILD at 1280 x 720 in the
// pointer layout: the sword with four random options (one locked, one
// flashing), the server's goals, the quoted fee, the equipment list and the
// stat guide open over it. Goal: under 200 µs a frame (median) and no heap
// call of its own in a steady frame (the list and the candidate list kept by
// the caller). The heap calls per frame are printed beside the time. The
// anchor, in the same run, copies the same number of commands from a list
// made once, so its heap calls are the list's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "alloc_count.hpp"
#include "bag_owner.hpp"
#include "game/game_state.hpp"
#include "platform/clock.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_window.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_workshop_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kBenchSword = 0x5A, kBenchCard = 0x2005A, kBenchSeal = 0x3005A;

struct WorkshopBench {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    workshop::Workshop shop;
    platform::Clock clock;  // held: the flash and the clocks stand still
    data::GameTextTable texts;
    std::vector<const net::ItemRecord*> candidates;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    WorkshopBench() {
        rules::GameLogicData logic;
        const auto add = [&](std::uint32_t id, std::uint32_t type, const char* name) -> rules::ItemData& {
            rules::ItemData d;
            d.id = id;
            d.item_type = type;
            d.name = name;
            d.icon_sheet = "item_icons.dds";
            d.rank = 2;
            return logic.items.insert(id, d);
        };
        add(kBenchSword, 0, "Runesmith Sword").rebuild_flags = 1;
        add(kBenchCard, 44, "Rando Card");
        add(kBenchSeal, 84, "Seal Card").seal_capacity = 2;
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        bench::make_bag_owner(*state);
        clock.set(net::SteadyClock::time_point(std::chrono::hours(1)));
        state->clock = &clock;
        texts.entries["ITEM_RANDOM_OPTION"] = {"", "Attack rate", "Defense rate", "Hit", "Avoid", "HP"};
        texts.entries["EMRANDOM_OPT_SCALE"] = std::vector<std::string>(23);
        texts.entries["EMRANDOM_OPT_SCALE"][22] = "2f";
        net::ItemRecord sword = bag_item(kBenchSword, 0, 0, 700);
        sword.options = {{{1, 250}, {3, 120}, {5, 40}, {22, 7}}};
        state->inventory.bag.push_back(sword);
        for (std::uint16_t i = 1; i < 12; ++i) state->inventory.bag.push_back(bag_item(kBenchSword, i % 6, i / 6, 700 + i));
        state->inventory.bag.push_back(bag_item(kBenchCard, 0, 3, 800));
        state->inventory.bag.push_back(bag_item(kBenchSeal, 1, 3, 801));

        shop.state().mode = workshop::WorkshopMode::ItemRebuild;
        workshop::WorkshopState& w = shop.state();
        w.first = {true, state->inventory.bag[12], kBenchCard, 0, 3};
        w.rando_card_accepted = true;
        w.picker_slot = 1;
        w.rebuild_fee = 1500;
        w.gold_confirmed = true;
        shop.set_gear(workshop::item_ref(sword));
        shop.set_seal_card(*state, workshop::WorkshopSlot{true, state->inventory.bag[13], kBenchSeal, 1, 3});
        shop.answers().lock_flags = {true, false, false, false};
        shop.answers().changed = {false, true, false, false};
        shop.answers().result_at = clock.now();
        workshop::OptionGoals goals;
        goals.item = workshop::item_ref(sword);
        goals.goals = {{1, 100, 400}, {3, 50, 120}, {5, 10, 80}, {22, 1, 9}};
        w.goals_item = goals.item;
        w.goals = goals;
        w.guide_open = true;
    }
    static net::ItemRecord bag_item(std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint64_t serial) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = id;
        r.serial = serial;
        r.cell_x = x;
        r.cell_y = y;
        return r;
    }
};

struct WorkshopFrame {
    WorkshopBench& b;
    ui::UiDrawList list;
    void operator()() {
        list.clear();
        workshop::draw_workshop_window(list, workshop::WorkshopDrawEnv{*b.state, b.shop, b.fonts, &b.texts, 1280, 720,
                                                                       false, b.clock.now(), &b.candidates});
        benchmark::DoNotOptimize(list.data());
    }
};

void BM_WorkshopWindowRebuild1280(benchmark::State& bs) {
    WorkshopBench b;
    WorkshopFrame frame{b, {}};
    for (int i = 0; i < 3; ++i) frame();  // styles interned, the lists grown
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, frame.list, frame);
}
BENCHMARK(BM_WorkshopWindowRebuild1280)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once (the heap calls of
// a list of that size).
void BM_AnchorCopyWorkshopCommands(benchmark::State& bs) {
    WorkshopBench b;
    WorkshopFrame frame{b, {}};
    frame();
    bench::run_copy_anchor(bs, frame.list);
}
BENCHMARK(BM_AnchorCopyWorkshopCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_workshop_window
