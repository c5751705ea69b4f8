// One frame of the enchant forge at 1920 x 1080 while the smith hammers: the
// +3 blade and the Attack stone chosen, a full page of the bag panel's grid
// (36 blades), the odds and the moving ENCHANTING… thumb. Goal: under 200 µs a
// frame (median) and no heap call of its own in a steady frame (the list and
// the candidate list kept by the caller). The heap calls per frame are printed
// beside the time. The anchor, in the same run, copies the same number of
// commands from a list made once, so its heap calls are the list's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "alloc_count.hpp"
#include "bag_owner.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "rules/logic.hpp"
#include "sample/sample_workshop.hpp"
#include "ui/font.hpp"
#include "workshop/refiner.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_window.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_forge {
namespace {

using namespace vanto;

struct ForgeBench {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    workshop::Workshop shop;
    platform::Clock clock;  // held: the phase stands still
    net::NetSession session;
    std::vector<const net::ItemRecord*> candidates;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    ForgeBench() {
        rules::GameLogicData logic;
        std::vector<rules::ItemData> items;
        sample::add_sample_workshop_items(items);
        for (rules::ItemData& d : items) logic.items.insert(d.id, d);
        logic.constants.enchant_terminate_item = true;
        logic.constants.enchant_rates[4] = {true, 60, 50, 20};
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        bench::make_bag_owner(*state);
        clock.set(net::SteadyClock::time_point(std::chrono::hours(1)));
        state->clock = &clock;
        for (std::uint16_t i = 0; i < 36; ++i) {
            net::ItemRecord blade = item(sample::kSampleForgeBlade, i % 6, i / 6, 700 + i);
            blade.attack_grade = 3;
            state->inventory.bag.push_back(blade);
        }
        net::ItemRecord stone = item(sample::kSampleAttackStone, 0, 6, 800);
        stone.count = 5;
        state->inventory.bag.push_back(stone);
        shop.begin_workshop_card(*state, session, 0, 6, workshop::kEnchantCardType);
        shop.set_gear(workshop::item_ref(state->inventory.bag[0]));
        // Hammering: one second into the enchant, the answer not in yet.
        shop.state().grade_before = 3;
        shop.answers().enchant_second_at = clock.now() - std::chrono::seconds(1);
        shop.answers().enchant_stat_index = 1;
        shop.start_request(workshop::WorkshopActionState::ActionSent, clock.now());
    }
    static net::ItemRecord item(std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint64_t serial) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = id;
        r.serial = serial;
        r.cell_x = x;
        r.cell_y = y;
        r.count = 1;
        return r;
    }
};

struct ForgeFrame {
    ForgeBench& b;
    ui::UiDrawList list;
    void operator()() {
        list.clear();
        workshop::draw_enchant_forge(list, workshop::WorkshopDrawEnv{*b.state, b.shop, b.fonts, nullptr, 1920, 1080,
                                                                     false, b.clock.now(), &b.candidates});
        benchmark::DoNotOptimize(list.data());
    }
};

void BM_ForgeHammering1920(benchmark::State& bs) {
    ForgeBench b;
    ForgeFrame frame{b, {}};
    for (int i = 0; i < 3; ++i) frame();  // styles interned, the lists grown
    if (workshop::forge_clock(b.shop, b.clock.now()).phase != workshop::ForgePhase::Hammering) {
        bs.SkipWithError("the forge is not hammering");
        return;
    }
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, frame.list, frame);
}
BENCHMARK(BM_ForgeHammering1920)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once (the heap calls of
// a list of that size).
void BM_AnchorCopyForgeCommands(benchmark::State& bs) {
    ForgeBench b;
    ForgeFrame frame{b, {}};
    frame();
    bench::run_copy_anchor(bs, frame.list);
}
BENCHMARK(BM_AnchorCopyForgeCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_forge
