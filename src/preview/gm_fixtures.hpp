#pragma once
// The developer preview's GM, server-event and admin-message fixtures: a GM
// account with its tool window or its character hidden (VANTO_GM), every
// server event running on the buff bar (VANTO_EVENTS) and two GM notices in
// the admin box (VANTO_ADMIN_MSG). Only the game itself writes these, so the
// fixtures write them; nothing is sent and no server trusts any of it.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/quest_wire.hpp"
#include "platform/error.hpp"
#include "rules/quest_data.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kGmVariable = "VANTO_GM";
inline constexpr std::string_view kEventsVariable = "VANTO_EVENTS";
inline constexpr std::string_view kAdminMessageVariable = "VANTO_ADMIN_MSG";
inline constexpr std::string_view kQuestVariable = "VANTO_QUEST";
inline constexpr std::string_view kAutoQuestStatus = "Going to the Brawler Instructor";
inline constexpr std::string_view kBossBanner = "The 'Hell Knight' boss monster is appeared at 'Orvane'.";

inline constexpr std::uint32_t kPreviewUserLevel = 30;
inline constexpr std::uint32_t kHiddenBit = 0x1000;
inline constexpr std::uint32_t kHalfHiddenBit = 0x2000;
// The admin notices' sender (12 letters) and texts, in their order.
inline constexpr std::string_view kAdminSender = "Wendelbright";
inline constexpr std::string_view kAdminNotices[] = {"Double EXP weekend starts now! Have fun everyone.",
                                                     "Server maintenance at 12:00 midnight."};

// The visibility bit a VANTO_GM value adds: 0x1000 when it holds "hidden",
// else 0x2000 when it holds "half", else none.
std::uint32_t gm_visibility_bit(std::string_view value);
// The progress of a quest in progress at step s: the step's open objectives
// open, its monster counter half the count asked for.
net::QuestProgress preview_quest_progress(const rules::QuestDefinition& quest, std::size_t step);

Result<void> gm_fixture(PreviewContext& ctx);
Result<void> events_fixture(PreviewContext& ctx);
Result<void> admin_message_fixture(PreviewContext& ctx);
// Up to three quests of three or more steps in progress (at steps 0, 1, 2),
// a fourth finished; "auto", "done", "window", "autorun" and "banner" add
// the auto-quest target, the quest window, automatic questing or the boss
// banner.
Result<void> quest_fixture(PreviewContext& ctx);

}  // namespace vanto::preview
