#pragma once
// The developer preview's NPC, buff and skill-window fixtures: an NPC beside
// the own character with its shop open or its talk menu running
// (VANTO_SHOP, VANTO_NPC_MENU), every skill of the table on the own
// character as a running effect (VANTO_BUFF_PREVIEW), and the skill window
// open in its normal, picker or clearing form with locked skills and free
// points (VANTO_SKILLWIN, VANTO_TEST_LOCKED, VANTO_SKILLPOINTS). The NPC and
// its effects arrive as the server's messages; the shop and the talk go the
// player's road.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kShopVariable = "VANTO_SHOP";
inline constexpr std::string_view kNpcMenuVariable = "VANTO_NPC_MENU";
inline constexpr std::string_view kBuffPreviewVariable = "VANTO_BUFF_PREVIEW";
inline constexpr std::string_view kSkillWindowVariable = "VANTO_SKILLWIN";
inline constexpr std::string_view kLockedSkillsVariable = "VANTO_TEST_LOCKED";
inline constexpr std::string_view kSkillPointsVariable = "VANTO_SKILLPOINTS";

inline constexpr std::uint32_t kPreviewNpcId = 60000;
inline constexpr std::uint32_t kPreviewNpcPoints = 100;
// Buff i lasts 120 + 12 i seconds; from this index on it has no end.
inline constexpr std::size_t kTimedBuffs = 18;
inline constexpr float kFirstBuffSeconds = 120.0f;
inline constexpr float kBuffStepSeconds = 12.0f;
// The learned skills VANTO_TEST_LOCKED keeps (the lowest ids).
inline constexpr std::size_t kUnlockedSkills = 4;

// The NPC's data id of VANTO_SHOP, "main/sub" (two decimal u16).
std::optional<std::uint32_t> npc_class_from(std::string_view value);
// The duration of buff i.
float preview_buff_seconds(std::size_t i);

struct SkillWindowFlags {
    bool picker = false, clear = false;
    friend bool operator==(const SkillWindowFlags&, const SkillWindowFlags&) = default;
};
// The picker flags of a VANTO_SKILLWIN value.
SkillWindowFlags skill_window_flags(std::string_view value);

Result<void> npc_shop_fixture(PreviewContext& ctx);
Result<void> npc_menu_fixture(PreviewContext& ctx);
Result<void> buff_fixture(PreviewContext& ctx);
Result<void> skill_window_fixture(PreviewContext& ctx);
Result<void> locked_skills_fixture(PreviewContext& ctx);
Result<void> skill_points_fixture(PreviewContext& ctx);

}  // namespace vanto::preview
