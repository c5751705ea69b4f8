// The touch aim's share of a frame: compute_skill_aim of a cone skill among 60
// nearby enemies, then draw_skill_aim of the same cone with its rings, decals,
// trail and name tag into a draw list that keeps its room (goal: under 100 µs
// together). The heap calls per frame are printed beside the time; the draw
// list's own growth is settled before the timing starts.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "skill/skill_aim.hpp"
#include "skill/skill_aim_overlay.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_skill_aim {
namespace {

using namespace vanto;

constexpr int kEnemies = 60;
constexpr std::uint32_t kW = 1280, kH = 720;
constexpr std::uint32_t kCone = 0x00020001;

std::unique_ptr<game::GameState> aiming_state() {
    auto s = std::make_unique<game::GameState>();
    s->own_id = 7;
    s->own_actor.body_radius = 5;
    for (int i = 0; i < kEnemies; ++i) {
        game::FieldPlayer m;
        m.actor_kind = game::kKindMonster;
        m.label = "Grey Wolf";
        m.body_radius = 6;
        m.points = 100;
        m.position = {static_cast<float>(i % 10 - 5) * 14, 0, static_cast<float>(i / 10) * 16 + 12};
        m.model.emplace();
        s->creature_map.emplace(1000 + i, std::move(m));
    }
    rules::SkillData cone;
    cone.id = kCone;
    cone.target_side = 1;
    cone.target_mode = 1;
    cone.target_area = 3;
    cone.base_range = 40;
    cone.levels[0].area = 25;
    cone.levels[0].cone_angle = 70;
    s->player_state.skills.insert(kCone, cone);
    s->player_state.learned[kCone] = 0;
    s->player_state.skill_bar.fill(game::kEmptySkillSlot);
    s->player_state.skill_bar[0] = kCone;
    return s;
}

void BM_SkillAimConeAmong60(benchmark::State& state) {
    auto s = aiming_state();
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    const skill::AimInput input{.slot = 0, .drag_x = 0.2f, .drag_y = -0.8f, .clock = 0.4f};
    skill::SkillAimState aim, drawn;
    ui::UiDrawList list;
    // Settle the list's room and the font system's caches.
    for (int i = 0; i < 3; ++i) {
        list.clear();
        (void)skill::compute_skill_aim(*s, input, aim);
        skill::draw_skill_aim(*s, input, fonts, list, kW, kH, drawn);
    }
    bench::run_counted_frames(state, [&] {
        list.clear();
        benchmark::DoNotOptimize(skill::compute_skill_aim(*s, input, aim));
        skill::draw_skill_aim(*s, input, fonts, list, kW, kH, drawn);
        benchmark::DoNotOptimize(list.data());
    });
    state.counters["commands"] = static_cast<double>(list.size());
    state.counters["locked"] = aim.locked ? 1.0 : 0.0;
}
BENCHMARK(BM_SkillAimConeAmong60);

}  // namespace
}  // namespace vanto::bench_skill_aim
