#include "sample/sample_skill_window.hpp"

#include <fmt/core.h>

#include "sample/sample_info.hpp"

namespace vanto::sample {

const std::string_view kSampleWindowSkillStrings =
    "SN_000_003\tBattle Hymn\r\n"
    "SD_000_003\tAn old marching song of the northern hills, sung before a fight. While it lasts, everyone "
    "of your party near you strikes harder and shrugs off a part of the blows that land on them.\\n"
    "The hymn carries farther with every level learned, and the singer keeps its pace even when struck, "
    "so the song is only broken when the singer falls or walks out of the party's reach.\\n"
    "Those who hear it through to its last verse keep a little of its courage for a short while after "
    "the song has ended.\r\n"
    "SN_000_004\tLast Stand\r\nSD_000_004\tFights on when all seems lost.\r\n"
    "SN_002_001\tMending Touch\r\nSD_002_001\tCloses small wounds with a touch.\r\n"
    "SN_003_002\tInner Calm\r\nSD_003_002\tA quiet mind keeps the breath steady. Always on.\r\n"
    "SN_001_002\tSkyfall\r\nSD_001_002\tA leap and a blow from above.\r\n";

rules::SkillData& add_named_sample_skill(std::vector<rules::SkillData>& skills, std::uint32_t id,
                                         std::uint16_t icon_row, std::uint32_t max_level) {
    const auto group = static_cast<std::uint16_t>(id & 0xFFFFu), sub = static_cast<std::uint16_t>(id >> 16);
    rules::SkillData& s = skills.emplace_back();
    s.id = id;
    s.name_key = fmt::format("SN_{:03}_{:03}", group, sub);
    s.description_key = fmt::format("SD_{:03}_{:03}", group, sub);
    s.icon_sheet = kSampleSkillIconSheet;
    s.icon_col = sub;
    s.icon_row = icon_row;
    s.level_count = max_level;
    s.max_level = max_level;
    s.sort_value = sub;
    return s;
}

void add_sample_window_skills(std::vector<rules::SkillData>& skills) {
    const auto add = [&](std::uint32_t id, std::uint32_t max_level) -> rules::SkillData& {
        rules::SkillData& s = add_named_sample_skill(skills, id, static_cast<std::uint16_t>(id & 0xFFFFu), max_level);
        s.target_side = 0;
        s.target_mode = 0;
        for (std::size_t l = 0; l < rules::kSkillLevels; ++l) {
            s.levels[l].cooldown = 10.0f;
            s.levels[l].range = 20;
            s.levels[l].sp_cost = static_cast<std::uint16_t>(6 + l);
            s.learn[l].level = static_cast<std::uint32_t>(1 + 3 * l);
            s.learn[l].skill_points = l == 0 ? 0 : 1;
        }
        return s;
    };
    rules::SkillData& hymn = add(kSampleBattleHymn, 9);
    hymn.category = 1;
    hymn.learn_price = 1200;
    rules::SkillData& last = add(kSampleLastStand, 9);
    last.sort_value = 0xFFFFFFFFu;
    last.learn_price = 800;
    rules::SkillData& mending = add(kSampleMendingTouch, 3);
    mending.category = 1;
    mending.learn_price = 300;
    rules::SkillData& calm = add(kSampleInnerCalm, 5);
    calm.passive = 1;
    calm.learn_price = 500;
    rules::SkillData& skyfall = add(kSampleSkyfall, 9);
    // More gold than the sample server's character carries.
    skyfall.learn_price = 90000;
    skyfall.target_side = 1;
    skyfall.target_mode = 1;
    for (std::size_t l = 0; l < rules::kSkillLevels; ++l) skyfall.learn[l].level = static_cast<std::uint32_t>(60 + l);
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> skill_window_in_texts() {
    return {
        {"SKILL_TAB_TITLE_FIGHTER", {"Sword", "Power", "Spirit", "ETC"}},
        // Page 3 has no text: its tab shows the page key's name. Page 0's text
        // reads as its key does, so pictures of the first page look the same
        // with or without the texts.
        {"SKILL_TAB_INFO", {"F1", "II", "III"}},
    };
}

// The configured controls stand where the built-in places are and carry no
// pictures of their own (the mouse-over frame aside), so the tray looks as it
// does without them; slot 3 alone of the ten positions is configured.
std::vector<TouchControl> skill_tray_controls() {
    return {
        {"QUICK_SKILL_TRAY_TAB_WINDOW", 0, 41, 41, 415, ""},
        {"BASIC_QUICK_SKILL_TRAY", 0, 0, 41, 380, ""},
        {"BASIC_QUICK_SKILL_TRAY_SLOT3", 0, 114, 41, 38, ""},
        {"BASIC_QUICK_SKILL_TRAY_SLOT_END", 0, 380, 41, 19, ""},
        {"QUICK_SKILL_MOUSE_OVER", 4, 4, 33, 33, "sample_pressed.tga"},
        {"QUICK_SKILL_TRAY_TAB_BUTTON", 3, 382, 35, 16, ""},
    };
}

}  // namespace vanto::sample
