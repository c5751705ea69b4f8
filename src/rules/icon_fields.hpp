#pragma once
// The icon fields of item and skill records: a sheet texture and a cell of it.
// Icon sheets are 512 x 256 pixels of 35 x 35 pixel cells.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace vanto::rules {

inline constexpr float kIconSheetWidth = 512.0f;
inline constexpr float kIconSheetHeight = 256.0f;
inline constexpr float kIconCellSize = 35.0f;

struct IconCell {
    std::uint16_t column = 0;
    std::uint16_t row = 0;
};

// What an icon reads of an item definition.
struct ItemIconFields {
    std::string icon_sheet;  // a texture name of the client root; may be empty
    IconCell icon_cell;
};

// What the interface reads of a skill record.
struct SkillIconFields {
    std::string icon_sheet;
    IconCell icon_cell;
    std::uint32_t buff_icon_class = 0xFFFFFFFF;  // 0 to 3 name the four buff-icon classes, other values none
};

using SkillIconTable = std::unordered_map<std::uint32_t, SkillIconFields>;

// The record of a skill id; null when the id is unknown.
inline const SkillIconFields* find_skill_icon(const SkillIconTable& table, std::uint32_t skill_id) {
    auto it = table.find(skill_id);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace vanto::rules
