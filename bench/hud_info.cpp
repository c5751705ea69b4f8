// The basic information, the buff HUD and the damage figures at 1920 x 1080:
// 20 own effects, 7 status entries with the premium badge, and 100 placed
// damage figures of four digits with a critical word. The icon grid's
// functions are timed as the frame calls them, ten times, with their lists
// kept. The anchor, in the same run, is the bare copy of the same number of
// draw commands the three pieces append.
// Goals: the three draw functions together under 150 us; the icon grid's
// functions allocate nothing once their lists have grown.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "alloc_count.hpp"
#include "hud/buff_ui.hpp"
#include "hud/damage.hpp"
#include "hud/hud_panels.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_hud_info {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;

ui::ControlCfg control(float x, float y, float w, float h, std::string texture = {}) {
    ui::ControlCfg c;
    c.texture = std::move(texture);
    c.rect = ui::UiRect::from_xywh(x, y, w, h);
    c.texture_rect = ui::UiRect{0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    return c;
}

struct Scene {
    ui::UiConfig config;
    rules::SkillTable skills;
    hud::EffectMap effects;
    hud::ServerEvents events;
    ui::InputGate gate;
    ui::FontCell fonts{ui::FontSystem{}};
    hud::IconGridScratch grid;
    hud::BuffHudState state;
    std::vector<hud::DamageFigure> figures;

    Scene() {
        config["BASIC_INFO_VIEW"] = control(48, 4, 212, 62);
        float y = 0;
        for (const char* k : {"HP", "MP", "SP", "EXP", "CP"}) {
            const std::string key = k;
            config["BASIC_INFO_VIEW_" + key] = control(0, y, 210, 11, "bar.tga");
            config["BASIC_INFO_VIEW_" + key + "_OVERIMAGE"] = control(1, 1, 208, 9, "fill.tga");
            config["BASIC_INFO_VIEW_" + key + "_TEXT"] = control(4, y, 200, 11);
            y += 12;
        }
        config["LEFTTOP_CONTROL_GROUP"] = control(0, 0, 44, 60);
        config["BASIC_LEVEL_DISPLAY"] = control(2, 8, 40, 40, "badge.tga");
        config["BASIC_LEVEL_DISPLAY_TEXT"] = control(2, 21, 40, 14);
        config["SKILLTIME_IMAGE"] = control(3, 0, 35, 35);
        config["SKILLTIME_BACK"] = control(0, 0, 41, 35, "cell.tga");
        config["SKILLTIME_PROGRESS"] = control(36, 2, 5, 31);
        config["MINIBAR_GAUGE_BACK"] = control(0, 0, 4, 31, "gauge.tga");
        for (const char* g : {"GREEN", "YELLOW", "RED"})
            config[std::string("MINIBAR_GAUGE_") + g] = control(0, 0, 4, 31, "gauge.tga");
        config["DAMAGE_DISPLAY_CRITICAL"] = control(0, 0, 128, 46, "words.tga");
        for (char d = '0'; d <= '9'; ++d) {
            config[std::string("DAMAGE_DISPLAY_NUMBER_RED_") + d] = control(0, 0, 30, 46, "digits.tga");
            config[std::string("DAMAGE_DISPLAY_NUMBER_BLUE_") + d] = control(0, 0, 30, 46, "digits.tga");
        }
        for (std::uint32_t id = 1; id <= 20; ++id) {
            rules::SkillData s;
            s.id = id;
            s.name = fmt::format("Skill {}", id);
            s.icon_sheet = "icons.tga";
            for (auto& l : s.levels) l.duration = 30.0f;
            skills.insert(id, s);
        }
        // 20 effects over the three groups: slots 0..11, 14..17 and 18..21.
        const std::uint16_t slots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21};
        for (std::size_t i = 0; i < 20; ++i)
            effects[slots[i]] = hud::EffectRecord{{}, static_cast<std::uint32_t>(i + 1), 12.0f + i, 30.0f, 2};
        events.exp_rate = 1.5f;
        events.item_rate = 2.0f;
        events.gold_rate = 1.25f;
        events.power_hour = hud::PowerHour{1, 1, 1, 0, 1800, 2.0f, 1.5f};
        events.speed_mask = 7;
        events.move_bonus = 10;
        events.attack_speed_bonus = 15;
        events.attack_bonus = 5;
        events.premium = 1;
        events.premium_expiry = 2'000'000'000;
        for (int i = 0; i < 100; ++i)
            figures.push_back({1, 100.0f + i * 15.0f, 300.0f + (i % 7) * 20.0f, 5.0f, 0.3f, 1234 + i, 0x2,
                               static_cast<std::uint8_t>(i % 2)});
    }
    hud::InfoView view() const {
        hud::InfoView v;
        v.config = &config;
        v.effects = &effects;
        v.skills = &skills;
        v.events = &events;
        v.gate = &gate;
        v.points = {700, 1500, 300, 400, 50, 80, 10, 20};
        v.exp = 4527;
        v.exp_needed = 10000;
        v.level = 37;
        v.display_cp = true;
        v.wall = platform::WallClock::time_point(std::chrono::seconds(1797124025));
        return v;
    }
};

void BM_InfoBuffAndDamageDraw(benchmark::State& state) {
    Scene scene;
    const hud::InfoView view = scene.view();
    ui::UiDrawList list;
    hud::BuffHudContext ctx{view, scene.state, scene.grid, [](std::uint16_t, std::uint16_t) { return false; }, nullptr};
    // Hovering a status icon: its tooltip is drawn too.
    const hud::StatusIconCell first = hud::layout_status_icons(view, kW, kH, scene.grid)[0];
    scene.state.cursor = {first.rect.left + 2, first.rect.top + 2};
    const auto draw = [&] {
        list.clear();
        hud::draw_damage_numbers(list, scene.figures, scene.config);
        hud::draw_basic_info(list, view, scene.fonts, kW, kH, scene.grid);
        hud::draw_buff_hud(list, ctx, scene.fonts, kW, kH);
    };
    draw();
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(list.data());
    }
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_InfoBuffAndDamageDraw)->Unit(benchmark::kMicrosecond);

// Anchor: the same number of commands copied from a list made once.
void BM_AnchorCopyInfoCommands(benchmark::State& state) {
    Scene scene;
    const hud::InfoView view = scene.view();
    ui::UiDrawList made;
    hud::BuffHudContext ctx{view, scene.state, scene.grid, [](std::uint16_t, std::uint16_t) { return false; }, nullptr};
    hud::draw_damage_numbers(made, scene.figures, scene.config);
    hud::draw_basic_info(made, view, scene.fonts, kW, kH, scene.grid);
    hud::draw_buff_hud(made, ctx, scene.fonts, kW, kH);
    ui::UiDrawList list;
    for (auto _ : state) {
        list = made;
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_AnchorCopyInfoCommands)->Unit(benchmark::kMicrosecond);

// The icon grid as a frame asks it: ten rounds of the slots, the effect and
// status cells, the badge and the count.
void BM_IconGridTenTimes(benchmark::State& state) {
    Scene scene;
    const hud::InfoView view = scene.view();
    const auto round = [&] {
        std::size_t n = 0;
        for (int i = 0; i < 10; ++i) {
            n += hud::effect_icon_slots(view, scene.grid).size();
            n += hud::layout_effect_icons(view, kW, kH, scene.grid).size();
            n += hud::layout_status_icons(view, kW, kH, scene.grid).size();
            n += hud::premium_badge_rect(view, kW, kH, scene.grid).has_value();
            n += hud::buff_icon_count(view, kW, kH, scene.grid);
        }
        return n;
    };
    round();
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(round());
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_IconGridTenTimes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_hud_info
