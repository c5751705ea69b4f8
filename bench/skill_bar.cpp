// The skill bar's share of a frame at 1920 x 1080. The desktop pass: the
// skill bar's input (no key, the pointer off the tray) and the quick skill
// tray drawn with forty skills on the bar (goal: under 20 us). The touch HUD
// drawn with ten cooldown sweeps and a press aiming (the aim pad, the
// feedback box and the cancel target; goal: under 60 us). Neither may call
// the heap in a steady frame: the calls per frame are printed beside the time.
// A tap's drop pick over 1,000 drops and 200 drawn labels, the tap falling
// through every label to the nearest-drop search (goal: under 50 us).
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/name_display.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "rules/skills.hpp"
#include "skill/skill.hpp"
#include "skill/skillui/input.hpp"
#include "skill/skillui/picking.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "skill/skillui/tray.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_skill_bar {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;

net::NetSession offline_session(const platform::Clock& clock) {
    net::SessionOptions o;
    o.offline = true;
    o.clock = &clock;
    return net::make_session(std::move(o));
}

ui::FontCell built_in_fonts() {
    return ui::FontCell{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
}

// Forty learned skills with icons, on the bar's four pages.
std::unique_ptr<game::GameState> bar_state() {
    auto s = std::make_unique<game::GameState>();
    for (std::uint32_t i = 0; i < 40; ++i) {
        rules::SkillData d;
        d.id = 100 + i;
        d.name = "Skill";
        d.icon_sheet = "skill_icons.tga";
        d.icon_col = static_cast<std::uint16_t>(i % 14);
        d.icon_row = static_cast<std::uint16_t>(i / 14);
        d.target_mode = 1;
        d.target_side = 1;
        s->player_state.skills.insert(d.id, d);
        s->player_state.learned[d.id] = 0;
        s->player_state.skill_bar[i] = d.id;
    }
    s->player_state.active_slot = 3;
    s->player_state.selected_skill = 103;
    return s;
}

ui::FrameInput idle_input() {
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.cursor = {900, 500};
    in.frame_time = 1.0f / 60.0f;
    return in;
}

void BM_SkillBarDesktopFrame(benchmark::State& state) {
    platform::Clock clock;
    net::NetSession session = offline_session(clock);
    auto s = bar_state();
    skill::SkillState skills;
    ui::FontCell fonts = built_in_fonts();
    const ui::UiConfig config;
    skill::TrayLayoutCache cache;
    const ui::FrameInput in = idle_input();
    const std::size_t label = ui::game_text_style(fonts, 8), info = ui::game_text_style(fonts, 9);
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        const skill::QuickSkillTrayLayout& tray = cache.get(&config);
        skill::SkillBarFrame bar{session, kW, kH, tray, nullptr};
        benchmark::DoNotOptimize(skill::update_skill_ui(skills.ui, *s, skills, bar, in));
        const skill::TrayDrawContext context{fonts, nullptr, kW, kH, label, info};
        skill::draw_quick_skill_tray(list, context, skills.ui, *s, tray);
        benchmark::DoNotOptimize(list.data());
    };
    frame();
    bench::HeapCallScope scope;
    for (auto _ : state) frame();
    bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_SkillBarDesktopFrame)->Unit(benchmark::kMicrosecond);

void BM_TouchHudDrawAiming(benchmark::State& state) {
    auto s = bar_state();
    s->settings.touch_layout = true;
    skill::SkillFeature feature(nullptr);
    s->services.offer<skill::SkillFeature>(&feature, "skills");
    for (std::uint32_t i = 0; i < 10; ++i) feature.state().cooldowns[100 + i] = {3.5f + static_cast<float>(i), 20.0f};
    skill::SkillUiState& ui = feature.state().ui;
    skill::TouchSkillPress& press = ui.touch_press;
    const skill::TouchHudLayout l = skill::touch_hud_layout(ui, *s, kW, kH);
    press.button = 2;
    press.slot = 2;
    press.origin = {l.skills[2].x, l.skills[2].y};
    press.aim = {-0.6f, -0.5f};
    press.preview.state = 0;
    press.aiming = true;
    ui.pressed_button = {skill::kSkillButton, 2};
    ui::FontCell fonts = built_in_fonts();
    ui::UiDrawList list;
    skill::SkillAimState room;  // kept between frames, as the stage keeps it
    const auto frame = [&] {
        list.clear();
        skill::draw_touch_hud(list, fonts, ui, *s, &s->settings.hud_layout, kW, kH, nullptr, &room);
        benchmark::DoNotOptimize(list.data());
    };
    frame();
    bench::HeapCallScope scope;
    for (auto _ : state) frame();
    bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_TouchHudDrawAiming)->Unit(benchmark::kMicrosecond);

// 800 items and 200 heaps of money spread over 200 x 200 units around the
// character and 200 drop labels drawn; the tap lands on no
// label, so every label is walked and every drop projected.
void BM_DropPickAtATap(benchmark::State& state) {
    auto s = bar_state();
    s->settings.touch_layout = true;
    hud::NamePlates plates;
    s->services.offer(&plates, "plates");
    for (std::uint32_t i = 0; i < 1000; ++i) {
        const math::Vec3 at{static_cast<float>(i % 40) * 5.0f - 100.0f, 0.0f, static_cast<float>(i / 40) * 8.0f - 100.0f};
        if (i % 5 == 4)
            s->inventory.ground_money.emplace(i, game::GroundMoney{10, at});
        else
            s->inventory.ground_items.emplace(i, game::GroundItem{1, at});
    }
    for (std::uint32_t i = 0; i < 200; ++i)
        plates.drops.push_back({i, ui::UiRect::from_xywh(static_cast<float>(i % 20) * 90.0f,
                                                         static_cast<float>(i / 20) * 40.0f, 80.0f, 16.0f)});
    const std::int32_t x = 955, y = 1000;  // below every label
    benchmark::DoNotOptimize(skill::pick_ground_drop_at(*s, x, y, kW, kH));
    bench::HeapCallScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(skill::pick_ground_drop_at(*s, x, y, kW, kH));
    bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "pick");
}
BENCHMARK(BM_DropPickAtATap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_skill_bar
