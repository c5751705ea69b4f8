#pragma once
// The developer preview's pointing and combat fixtures: the nearest monster
// attacked (VANTO_ATTACK), a click on a screen point walked to
// (VANTO_CLICK), and quick-slot skills pressed on chosen targets every few
// loop frames (VANTO_SKILL, VANTO_SKILL_GAP). They go the game's own roads
// (the target selection, the attack start, the walk request, the skill
// tray's press) and print what the game answered.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kAttackVariable = "VANTO_ATTACK";
inline constexpr std::string_view kClickVariable = "VANTO_CLICK";
inline constexpr std::string_view kSkillVariable = "VANTO_SKILL";
inline constexpr std::string_view kSkillGapVariable = "VANTO_SKILL_GAP";
inline constexpr std::uint64_t kDefaultSkillGap = 90;

struct SkillScriptEntry {
    std::uint64_t slot = 0;
    std::string target;  // "self", "enemy", "player", or any word: the current target
    friend bool operator==(const SkillScriptEntry&, const SkillScriptEntry&) = default;
};

// "slot:target" pieces by ";"; a piece without ":" or with a slot that is
// no decimal number is skipped, the rest keep their order.
std::vector<SkillScriptEntry> parse_skill_script(std::string_view value);
// The frames between two entries: 90 unset or unreadable, 0 read as 1.
std::uint64_t skill_gap_from(const std::optional<std::string>& value);

Result<void> attack_fixture(PreviewContext& ctx);
Result<void> click_fixture(PreviewContext& ctx);
// Reads the script and leaves its step for every loop frame.
Result<void> skill_script_fixture(PreviewContext& ctx);

}  // namespace vanto::preview
