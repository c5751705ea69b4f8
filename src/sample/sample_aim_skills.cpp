#include "sample/sample_aim_skills.hpp"

#include <fmt/format.h>

#include "sample/sample_tables.hpp"

namespace vanto::sample {

void add_sample_aim_skills(std::vector<rules::SkillData>& skills) {
    rules::SkillData& s = skills.emplace_back();
    s.id = kSampleRendingCut;
    s.name_key = fmt::format("SN_{:03}_{:03}", s.id & 0xFFFFu, s.id >> 16);
    s.description_key = fmt::format("SD_{:03}_{:03}", s.id & 0xFFFFu, s.id >> 16);
    s.level_count = 9;
    s.max_level = 9;
    s.target_side = 1;
    s.target_mode = 1;
    s.base_range = 10;
    s.status.kind = 9;
    s.status.name = "Bleed (DoT)";
    s.status.stat_a = "Defense";
    s.status.stat_b = "HP";
    s.status.scale_a = 1.0f;
    s.status.scale_b = 1.0f;
    for (std::size_t l = 0; l < rules::kSkillLevels; ++l) {
        s.levels[l].cooldown = 4.0f;
        s.levels[l].duration = 6.0f;
        s.levels[l].mp_cost = 8;
        s.status.levels[l] = {40.0f, -4.0f, -6.0f - static_cast<float>(l)};
        s.learn[l].level = static_cast<std::uint32_t>(5 + 5 * l);
    }
    // The second level: level 10, two points, 20 Pow and Power Strike at level 2.
    s.learn[1].level = 10;
    s.learn[1].skill_points = 2;
    s.learn[1].stats[0] = 20;
    s.required_skill = kSampleStrike;
    s.learn[1].required_skill_level = 1;
}

}  // namespace vanto::sample
