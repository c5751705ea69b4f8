// The skill window's page at 1920 x 1080: a tab of thirty skills (learned
// ones with their level and "+" button, unlearned ones with the padlock) and
// a shown skill whose description runs to about forty lines, the notice line
// and the bottom bar (goal: under 200 us). The description is wrapped once and
// kept while the skill, its level and the panel's width stay; a steady frame
// may not call the heap: the calls per frame are printed beside the time. A
// second case draws the strip of assign mode over a filled page, a third the
// page of a skill that cannot be raised now, whose refusal stands in for the
// cost line.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "rules/skills.hpp"
#include "skill/skill_state.hpp"
#include "skill/skillui/window.hpp"
#include "skill/skillui/window_draw.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_skill_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;
constexpr std::uint32_t kSkills = 30;

// Thirty skills of group 0 (the fighter's first tab), every other one learned
// at level 2, all learnable or raisable now; the first has a long description.
std::unique_ptr<game::GameState> window_state() {
    auto s = std::make_unique<game::GameState>();
    s->player_state.level = 99;
    s->skill_points = 50;
    std::string description;
    for (int i = 0; i < 16; ++i)
        description += "A long line of the skill's story, told by the singers of the northern hills, that wraps over "
                       "the width of the panel once: it goes on about the old wars and the first of the schools.\\n";
    for (std::uint32_t i = 0; i < kSkills; ++i) {
        rules::SkillData d;
        d.id = i << 16;
        d.name = "Skill of the Northern Hills " + std::to_string(i);
        d.icon_sheet = "skill_icons.tga";
        d.icon_col = static_cast<std::uint16_t>(i % 14);
        d.icon_row = static_cast<std::uint16_t>(i / 14);
        d.max_level = 9;
        d.level_count = 9;
        d.sort_value = i;
        d.target_mode = 1;
        d.target_side = 1;
        for (std::size_t l = 0; l < rules::kSkillLevels; ++l) {
            d.levels[l].sp_cost = 5;
            d.levels[l].cooldown = 4.0f;
            d.levels[l].range = 20;
            d.learn[l].level = static_cast<std::uint32_t>(1 + l);
            d.learn[l].skill_points = 1;
        }
        if (i == 0) d.description = description;
        s->player_state.skills.insert(d.id, d);
        if (i % 2 == 0) s->player_state.learned[d.id] = 2;
        if (i < 10) s->player_state.skill_bar[i] = d.id;
    }
    game::push_notice(s->player_state.notices, std::nullopt, "Skill point added", false);
    return s;
}

ui::FontCell built_in_fonts() {
    return ui::FontCell{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
}

void run_window(benchmark::State& state, bool assign, bool refused = false) {
    auto s = window_state();
    if (refused) s->skill_points = 0;  // "Requires 1 skill points"

    skill::SkillState skills;
    skills.ui.skill_window_open = 1;
    skills.ui.chosen_skill = {1, 0};
    skills.ui.assign_mode = assign ? 1 : 0;
    skills.ui.remove_mode = assign ? 1 : 0;
    ui::FontCell fonts = built_in_fonts();
    skill::SkillWindowRoom room;
    ui::UiDrawList list;
    const skill::SkillWindowFrame frame{fonts, nullptr, kW, kH};
    // Settle the list's room, the font system's caches and the wrapped description.
    for (int i = 0; i < 3; ++i) {
        list.clear();
        skill::draw_skill_window(skills.ui, *s, skills, list, frame, room);
    }
    bench::trace_one_frame_on_request([&] {
        list.clear();
        skill::draw_skill_window(skills.ui, *s, skills, list, frame, room);
    });
    bench::run_counted_frames(state, [&] {
        list.clear();
        skill::draw_skill_window(skills.ui, *s, skills, list, frame, room);
        benchmark::DoNotOptimize(list.data());
    });
    state.counters["commands"] = static_cast<double>(list.size());
    state.counters["description_lines"] = static_cast<double>(room.lines.size());
}

void BM_SkillWindow30SkillsLongDescription(benchmark::State& state) { run_window(state, false); }
BENCHMARK(BM_SkillWindow30SkillsLongDescription);

void BM_SkillWindowAssignStrip(benchmark::State& state) { run_window(state, true); }
BENCHMARK(BM_SkillWindowAssignStrip);

void BM_SkillWindowRefusal(benchmark::State& state) { run_window(state, false, true); }
BENCHMARK(BM_SkillWindowRefusal);

}  // namespace
}  // namespace vanto::bench_skill_window
