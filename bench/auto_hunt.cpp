// The automatic hunt's three costs:
// - one decision step with 2,000 monsters, none within the nearby reach of
//   125 units, so the target is found only by the whole-map scan of a hunt
//   that stays in its area (goal: under 200 µs, no heap call once warm); the
//   anchor, in the same run, is a bare nearest-point scan over the same map;
// - one save of the hunt's section into a vanto_auto.ini of 100 sections
//   (goal: under 2 ms), the heap calls of a save beside its time;
// - one frame of the hunt's panel with the settings window open at 1280 x 720
//   (goal: no heap call of our own in a steady frame); the anchor is the bare
//   copy of its commands. The window's scratch (the tip cut to its box) is
//   lent as the stage lends it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "alloc_count.hpp"
#include "automation/hunt_panel.hpp"
#include "automation/hunt_window.hpp"
#include "game/auto_hunt.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "settings/auto_settings.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_auto_hunt {
namespace {

using namespace vanto;

constexpr int kMonsters = 2000;
constexpr std::uint32_t kFirstMonster = 7000;
constexpr std::uint32_t kW = 1280, kH = 720;

// 2,000 monsters on a ring 150 to 300 units out: beyond the nearby reach,
// within the hunt's radius of 300 (plus its slack of 10).
std::unique_ptr<game::GameState> hunting_field() {
    auto s = std::make_unique<game::GameState>();
    s->own_actor.position = {0, 0, 0};
    for (int i = 0; i < kMonsters; ++i) {
        game::FieldPlayer m;
        const float angle = static_cast<float>(i) * 0.618f;
        const float r = 150.0f + static_cast<float>((i * 37) % 150);
        m.position = {r * std::cos(angle), 0, r * std::sin(angle)};
        m.actor_kind = game::kKindMonster;
        m.points = 100;
        m.model.emplace();
        s->creature_map.emplace(kFirstMonster + static_cast<std::uint32_t>(i), std::move(m));
    }
    settings::AutoHuntSettings& cfg = s->settings.auto_hunt.settings;
    cfg.stay = true;
    cfg.radius = 300;
    cfg.attack = false;  // the decision, not the walk it would start
    cfg.skills[0] = 0xBEEF;  // set up already: no Auto Make
    cfg.auto_detect = {};
    s->auto_hunt.on = true;
    s->auto_hunt.centre = s->own_actor.position;
    return s;
}

ui::FrameInput idle_input() {
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.cursor = {20, 700};
    in.frame_time = 0.15f;
    return in;
}

void BM_HuntDecision2000Monsters(benchmark::State& bs) {
    auto s = hunting_field();
    net::NetSession session = net::make_session({});
    const ui::FrameInput in = idle_input();
    const auto decide = [&] {
        // A fresh decision each time: no target kept or selected (the last
        // decision selects what it chose, which would answer the next one
        // without the scan), no wait left.
        s->auto_hunt.target = {};
        s->input.selected_target = {};
        s->auto_hunt.progress = {};
        s->auto_hunt.think_timer = 0;
        game::run_auto_hunt(*s, session, in, 0.0f, false);
        benchmark::DoNotOptimize(s->auto_hunt.target);
    };
    for (int i = 0; i < 3; ++i) decide();
    if (!s->auto_hunt.target.set) bs.SkipWithError("the scan found no target");
    bench::trace_one_frame_on_request(decide);
    bench::run_counted_frames(bs, decide, "decision");
}
BENCHMARK(BM_HuntDecision2000Monsters)->Unit(benchmark::kMicrosecond);

// Anchor: the nearest of the same monsters by a bare scan of the map.
void BM_AnchorNearestMonsterScan(benchmark::State& bs) {
    auto s = hunting_field();
    for (auto _ : bs) {
        float best = 1e30f;
        std::uint32_t id = 0;
        for (const auto& [key, m] : s->creature_map) {
            const float d = std::hypot(m.position.x, m.position.z);
            if (d < best) best = d, id = key;
        }
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_AnchorNearestMonsterScan)->Unit(benchmark::kMicrosecond);

// A vanto_auto.ini of 50 other characters' hunt and potion sections, 100 in all.
std::string hundred_sections() {
    std::string text;
    for (int i = 0; i < 50; ++i) {
        text += fmt::format(
            "[Auto Hunter{0}]\r\nSkills = 1, 2, 3\r\nBuffs = 4\r\nAttack = 1\r\nLoot = 1\r\nStay = 1\r\n"
            "Radius = 120\r\nHP = 50, -1\r\nMP = 30, -1\r\nSP = 0, -1\r\n"
            "[AutoPotion Hunter{0}]\r\nOn = 1\r\nHP = 45, 4294967295\r\nMP = 30, 4294967295\r\n"
            "SP = 0, 4294967295\r\n",
            i);
    }
    return text;
}

void BM_HuntSaveInto100Sections(benchmark::State& bs) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / fmt::format("vanto-auto-bench-{}", ::getpid());
    std::filesystem::create_directories(root);
    const std::filesystem::path file = root / settings::kAutoFileName;
    const std::string text = hundred_sections();
    bool reported = false;
    const settings::AutoSaveTarget target{file, "Hunter17", reported};
    settings::AutoHuntSettings cfg;
    cfg.radius = 200;
    // Only the save's own calls count: the rewrite of the file between saves is left out.
    bench::HeapCalls calls;
    std::uint64_t saves = 0;
    for (auto _ : bs) {
        bs.PauseTiming();
        std::ofstream(file, std::ios::binary) << text;
        bs.ResumeTiming();
        const bench::HeapCalls before = bench::heap_calls();
        if (!settings::save_auto_hunt_settings(target, cfg)) bs.SkipWithError("the save failed");
        const bench::HeapCalls used = bench::heap_calls() - before;
        calls.main_own += used.main_own;
        calls.main_driver += used.main_driver;
        calls.other_own += used.other_own;
        calls.other_driver += used.other_driver;
        calls.frees += used.frees;
        ++saves;
    }
    bench::report_heap_calls(bs, calls, static_cast<double>(saves), "save");
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_HuntSaveInto100Sections)->Unit(benchmark::kMicrosecond);

struct HuntPanel {
    std::unique_ptr<game::GameState> game = hunting_field();
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    ui::FrameInput in = idle_input();
    automation::HuntDrawScratch scratch;  // the feature's, as the stage lends it
    automation::HuntView view;

    HuntPanel() {
        view.scratch = &scratch;
        game->auto_hunt.window_open = true;
        game->auto_hunt.on = false;
        game->settings.auto_hunt.status = "Stopped";
        rules::SkillData slash;
        slash.id = 0xBEEF;
        slash.name = "Slash";
        slash.icon_sheet = "skill_icons.png";
        game->player_state.skills.insert(slash.id, slash);
        game->player_state.skill_bar[0] = slash.id;
    }
    void draw_into(ui::UiDrawList& list) {
        automation::draw_auto_hunt_panel(*game, view, &fonts, in, list, kW, kH);
    }
    ui::UiDrawList draw() {
        ui::UiDrawList list;
        draw_into(list);
        return list;
    }
};

void BM_HuntPanelWithWindowFrame(benchmark::State& bs) {
    HuntPanel panel;
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();  // the frame's list keeps its room across frames
        panel.draw_into(list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();  // styles interned
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_HuntPanelWithWindowFrame)->Unit(benchmark::kMicrosecond);

void BM_AnchorCopyHuntPanelCommands(benchmark::State& bs) {
    HuntPanel panel;
    bench::run_copy_anchor(bs, panel.draw());
}
BENCHMARK(BM_AnchorCopyHuntPanelCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_auto_hunt
