// The interface input gate at 1920 x 1080 with every entry registered (fixture
// windows, all closed except the party window, so each call walks the whole
// chain and repeats the window layouts), and the window and HUD layouts of one
// frame. The anchor, in the same run, is the bare chain of the same number of
// flag reads without the registered hooks or the layouts.
// Goals: each gate call at most 2 us and no heap call; the layouts of one
// frame at most 20 us together.
#include <benchmark/benchmark.h>

#include <array>

#include "alloc_count.hpp"
#include "support/gate_windows.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/input_gate.hpp"
#include "ui/window_layouts.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_input_gate {
namespace {

using namespace vanto::ui;

constexpr std::uint32_t kW = 1920, kH = 1080;

// Every entry registered; the geometric windows open, so their hit tests run.
struct Fixture : vanto::test::GateWindows {
    Fixture() : GateWindows(true) {
        codex = {true, false};
        bag = {true, false};
        party = {true, 0.0f, 0.0f};
        ranking = {true, [](std::uint32_t w, std::uint32_t h) {
                       return UiRect::from_xywh(static_cast<float>(w) / 4, static_cast<float>(h) / 4, 400, 300);
                   }};
    }
};

void report(benchmark::State& state, const vanto::bench::HeapCallScope& scope) {
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "call");
}

void BM_WorldInputBlocked(benchmark::State& state) {
    Fixture f;
    float x = 5.0f;
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        // A point over the world: no window contains it, so every test runs.
        benchmark::DoNotOptimize(is_world_input_blocked(f.gate, x, 5.0f, kW, kH));
        x = x > 6.0f ? 5.0f : x + 0.5f;
    }
    report(state, scope);
}
BENCHMARK(BM_WorldInputBlocked);

void BM_UiCapturingInput(benchmark::State& state) {
    Fixture f;
    f.party.open = false;  // nothing open: the whole chain
    f.bag.bag_open = false;
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(is_ui_capturing_input(f.gate, kW, kH));
    report(state, scope);
}
BENCHMARK(BM_UiCapturingInput);

// Anchor: the same number of flag reads, with nothing else.
void BM_AnchorFlagChain(benchmark::State& state) {
    std::array<bool, kGateEntryCount> flags{};
    benchmark::DoNotOptimize(flags.data());
    for (auto _ : state) {
        bool any = false;
        for (bool b : flags) any = any || b;
        benchmark::DoNotOptimize(any);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AnchorFlagChain);

void BM_FrameLayouts(benchmark::State& state) {
    HudInput hud;
    hud.minimap_present = true;
    hud.pet_state = 0;
    hud.war_notice = true;
    hud.buff_row = UiRect::from_xywh(10, 10, 400, 30);
    const UiRect menu[] = {UiRect::from_xywh(0, 200, 80, 20)};
    hud.target_id = 1;
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        for (bool touch : {false, true}) {
            benchmark::DoNotOptimize(compute_modal_dialog_rect(kW, kH, touch, 280, 130, true));
            benchmark::DoNotOptimize(compute_two_pane_layout(kW, kH, touch));
            benchmark::DoNotOptimize(layout_window_columns(kW, kH, touch, 3, true));
            benchmark::DoNotOptimize(compute_dialog_layout(kW, kH, touch));
            benchmark::DoNotOptimize(compute_list_panel_layout(kW, kH, touch));
            hud.touch = touch;
            benchmark::DoNotOptimize(hud_side_panel_rect(hud, kW, kH));
            benchmark::DoNotOptimize(hud_block_layout(hud, kW, kH));
        }
        benchmark::DoNotOptimize(compute_split_panel_layout(kW, kH));
        benchmark::DoNotOptimize(compute_wide_panel_scale(kW, kH));
        benchmark::DoNotOptimize(compute_compact_panel_scale(kW, kH));
        benchmark::DoNotOptimize(auto_hunt_panel_layout(kW));
        benchmark::DoNotOptimize(hud_overlay_bottom(hud, 180.0f, menu));
    }
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_FrameLayouts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_input_gate
