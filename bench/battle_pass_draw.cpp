// The battle pass window's draw list at 1920 x 1080 with a status: fifteen
// day cards over three known items and one unknown (the visible ones clipped
// to the carousel), the pass and reward panels, the track and the footer; and
// the same with the details overlay and its item tooltip. Goal: under 300 µs
// a frame and no heap call in a steady frame. The heap calls per frame are
// printed beside the time. The anchor, in the same run, copies the same
// number of commands from a list made once.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_count.hpp"
#include "bag_owner.hpp"
#include "battlepass/view.hpp"
#include "game/game_state.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_battle_pass_draw {
namespace {

using namespace vanto;

constexpr std::uint32_t kItems[] = {0x200, 0x201, 0x202, 0x7FFF0001};
constexpr std::uint32_t kWidth = 1920, kHeight = 1080;

struct OpenPass {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    game::BattlePassState pass;
    battlepass::BattlePassView view;
    platform::SteadyClock::time_point now = platform::SteadyClock::now();

    OpenPass() {
        auto logic = std::make_shared<rules::GameLogicData>();
        bench::make_bag_owner(*state);
        const char* names[] = {"Healing Potion", "Mana Potion", "Traveller's Tonic"};
        for (std::size_t i = 0; i < 3; ++i) {
            rules::ItemData d;
            d.id = kItems[i];
            d.name = names[i];
            d.description = "Restores a part of the drinker's strength over a few breaths.";
            d.icon_sheet = "item_icons.dds";
            d.item_type = 2;
            logic->items.insert(d.id, d);
        }
        state->logic = logic;
        net::BattlePassRecord r;
        r.pass_id = "Season_One";
        r.title = "Spring Pass";
        r.server_time = 1'700'000'000;
        r.start_time = r.server_time - 86'400;
        r.end_time = r.server_time + 864'000;
        r.claimed_mask = 1;
        r.unlocked_days = 3;
        r.active = r.enabled = true;
        for (std::uint32_t d = 0; d < 15; ++d) r.rewards[d] = {kItems[d % 4], (1 + d % 3) | (d == 14 ? 2u : 1u) << 16};
        pass.stored = r;
        pass.stored_at = now;
        pass.window_open = true;
        pass.status = "Reward delivered to Item Bank. Open the bank to collect it.";
        pass.card_selection = std::array<std::uint32_t, 2>{kWidth, kHeight};
        view.selected_day = 1;
    }
};

void run(benchmark::State& bs, bool details) {
    OpenPass w;
    w.view.details_open = details;
    ui::UiDrawList list;
    float time = 0;
    const auto frame = [&] {
        list.clear();
        time += 0.016f;
        battlepass::draw_battle_pass_window(list, w.view,
                                            {*w.state, &w.pass, w.fonts, kWidth, kHeight, w.now, time});
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();  // styles interned, storage grown, texts kept
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}

void BM_BattlePassWindow(benchmark::State& bs) { run(bs, false); }
BENCHMARK(BM_BattlePassWindow)->Unit(benchmark::kMicrosecond);

void BM_BattlePassWindowWithDetails(benchmark::State& bs) { run(bs, true); }
BENCHMARK(BM_BattlePassWindowWithDetails)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyBattlePassCommands(benchmark::State& bs) {
    OpenPass w;
    w.view.details_open = true;
    ui::UiDrawList made;
    battlepass::draw_battle_pass_window(made, w.view, {*w.state, &w.pass, w.fonts, kWidth, kHeight, w.now, 0});
    bench::run_copy_anchor(bs, made);
}
BENCHMARK(BM_AnchorCopyBattlePassCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_battle_pass_draw
