#pragma once
// The skill window's block of text about one skill: its type, costs, cooldown
// and duration, whom it reaches, what it does, its description and what the
// next level (or learning it) needs, as coloured lines under section headers.
// The window lays the lines out and wraps them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/skills.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

inline constexpr std::uint32_t kInfoHeaderColour = 0xFFE8C66Au;
inline constexpr std::uint32_t kInfoPlainColour = 0xFFE8E8E2u;
inline constexpr std::uint32_t kInfoEffectColour = 0xFF9DE07Au;
inline constexpr std::uint32_t kInfoStatusColour = 0xFFE7A6FFu;
inline constexpr std::uint32_t kInfoSpecialColour = 0xFF8FD3FFu;
inline constexpr std::uint32_t kInfoDescriptionColour = 0xFFA8ABA4u;
inline constexpr std::uint32_t kInfoMetColour = 0xFF9DE07Au;
inline constexpr std::uint32_t kInfoUnmetColour = 0xFFFF7A6Au;

struct SkillInfoLine {
    std::string text;
    std::uint32_t colour = kInfoPlainColour;
    bool header = false;
    friend bool operator==(const SkillInfoLine&, const SkillInfoLine&) = default;
};

// `level` is the learned level counted from 0 (0 when not learned); the data
// shown is that of min(level, 8), the cooldown growth uses `level` itself.
std::vector<SkillInfoLine> skill_info_lines(const game::GameState& state, const rules::SkillData& skill,
                                            std::uint16_t level, bool learned);

// "Max HP: +15%" style; nothing for an empty or "none" name or a zero value.
std::optional<std::string> stat_change_text(std::string_view name, float value, float scale);
// "max HP 15%" style; nothing under the same conditions.
std::optional<std::string> stat_value_text(std::string_view name, float value, float scale);

}  // namespace vanto::skill
