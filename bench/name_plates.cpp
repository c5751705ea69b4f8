// The name plates of a crowded field and the target panel with a full icon
// row. The plates collect, project, order and draw 100, 300 and 1,000
// players spread in front of the camera at 1920 x 1080; their anchor, in the
// same run, is the bare projection of as many points with one copied name
// text each. The panel's anchor is as many plain quads as it draws.
// Goals (median): 300 plates under 500 us, 1,000 under 2 ms; the panel with
// 12 icons under 50 us.
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "game/world_input.hpp"
#include "hud/game_overlay.hpp"
#include "hud/name_display.hpp"
#include "render/camera.hpp"
#include "support/target_panel_scene.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_name_plates {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;

std::unique_ptr<game::GameState> crowd(int n) {
    auto s = std::make_unique<game::GameState>();
    s->own_id = 1;
    s->own_actor.label = "Ann";
    for (int i = 0; i < n; ++i) {
        game::FieldPlayer& p = s->player_map[100 + static_cast<std::uint32_t>(i)];
        p.label = "Player" + std::to_string(i);
        p.position = {static_cast<float>(i % 40) * 3.0f - 60.0f, 0.0f, static_cast<float>(i / 40) * 3.0f + 10.0f};
    }
    return s;
}

bool fonts_ready(ui::FontSystem& fonts, benchmark::State& state) {
    if (ui::set_font_style(fonts, 3)) return true;
    state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
    return false;
}

void BM_NamePlates(benchmark::State& state) {
    ui::FontSystem fonts;
    if (!fonts_ready(fonts, state)) return;
    auto s = crowd(static_cast<int>(state.range(0)));
    game::NamePlateSet plates;
    hud::NamePlates memory;
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        game::collect_name_plates(*s, nullptr, kW, kH, plates);
        hud::draw_name_plates(memory, fonts, {}, plates.plates, list);
    };
    frame();
    frame();
    vanto::bench::trace_one_frame_on_request(frame);
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(list.data());
    state.counters["drawn"] = static_cast<double>(list.size());
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_NamePlates)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AnchorProjectAndCopyNames(benchmark::State& state) {
    auto s = crowd(static_cast<int>(state.range(0)));
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        const math::Mat4 m = render::camera_view_projection(game::game_camera_inputs(*s), kW, kH);
        for (const auto& [id, p] : s->player_map) {
            const math::Vec4 c = math::transform({p.position.x, p.position.y + 20, p.position.z, 1.0f}, m);
            list.push_back(ui::TextCmd{p.label, 0, c.x / c.w, c.y / c.w, 0xFFFFFFFF});
        }
    };
    frame();
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(list.data());
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_AnchorProjectAndCopyNames)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TargetPanelTwelveIcons(benchmark::State& state) {
    ui::FontSystem system;
    if (!fonts_ready(system, state)) return;
    ui::FontCell fonts(std::move(system));
    test::TwelveIconTarget target;
    test::make_twelve_icon_target(target);
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        hud::draw_target_panel(list, fonts, target.view, target.rect, kW, kH);
    };
    frame();
    vanto::bench::trace_one_frame_on_request(frame);
    vanto::bench::run_draw_frames(state, list, frame);
}
BENCHMARK(BM_TargetPanelTwelveIcons)->Unit(benchmark::kMicrosecond);

void BM_AnchorPanelQuads(benchmark::State& state) {
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        for (int i = 0; i < 150; ++i)
            ui::push_quad_command(list, ui::UiRect::from_xywh(static_cast<float>(i), 24, 20, 20), 0xff050607);
    };
    frame();
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(list.data());
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_AnchorPanelQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_name_plates
