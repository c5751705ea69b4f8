// One frame of the competition window at 1920 x 1080, pointer and touch, on
// each tab: its input step (a hover over the page, no click) and its drawing
// with an empty interface configuration and no text table (the built-in
// texts). Goal: under 300 µs a frame (median) for input and drawing, and no
// heap call of its own in a steady frame beyond the returned list's growth in
// the first one. The heap calls per frame are printed beside the time. The
// anchor, in the same run, copies the same number of commands from a list
// made once, so its heap calls are the list's own.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_count.hpp"
#include "battle/battle_state.hpp"
#include "battle/competition_window.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_competition_window {
namespace {

using namespace vanto;

struct CompetitionBench {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    battle::BattleState battle;
    net::NetSession session = net::make_session(net::SessionOptions{"127.0.0.1", 1, false, false, net::SessionKey{}, {}});
    ui::UiConfig config;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    ui::FrameInput input;
    bool touch = false;
    ui::UiDrawList list;

    CompetitionBench(std::uint64_t tab, bool on_touch) : touch(on_touch) {
        battle.window.open = 1;
        battle.window.tab = tab;
        battle.zurodiv.phase = battle.schoolwars.phase = battle.ctf.phase = battle::kPhaseRegistration;
        battle.zurodiv.time_left = battle.schoolwars.time_left = battle.ctf.time_left = 540;
        battle.ctf.team_player_counts = {3, 4};
        input.left = ui::kButtonUp;
        input.cursor = {960, 540};
    }
    void operator()() {
        battle::handle_competition_input(*state, battle, session, config,
                                         battle::CompetitionInput{input, touch, 1920, 1080, std::nullopt});
        list.clear();
        battle::draw_competition_window(*state, battle, battle::CompetitionLook{fonts, nullptr, config}, touch, 1920,
                                        1080, list);
        benchmark::DoNotOptimize(list.data());
    }
};

void BM_CompetitionWindowFrame(benchmark::State& bs) {
    CompetitionBench b(static_cast<std::uint64_t>(bs.range(0)), bs.range(1) != 0);
    for (int i = 0; i < 3; ++i) b();  // styles interned, the list grown
    vanto::bench::trace_one_frame_on_request(b);
    vanto::bench::run_draw_frames(bs, b.list, b);
}
BENCHMARK(BM_CompetitionWindowFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"tab", "touch"})
    ->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyCompetitionCommands(benchmark::State& bs) {
    CompetitionBench b(static_cast<std::uint64_t>(bs.range(0)), false);
    b();
    vanto::bench::run_copy_anchor(bs, b.list);
}
BENCHMARK(BM_AnchorCopyCompetitionCommands)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_competition_window
