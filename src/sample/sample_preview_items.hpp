#pragma once
// What the developer preview's window fixtures need of the sample client's
// item table: every item with an icon offered in the item mall, and a
// reward whose long name fills the battle pass's details panel, a stack of
// 999 for the split dialog, and the wolf card marked as a pet card with its
// pet in the pet table.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"
#include "rules/crows.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleLongNamedItem = 0x00000093;  // 147/0
// Piles to 999: the split dialog's stack.
inline constexpr std::uint32_t kSamplePebbles = 0x00010093;  // 147/1
// Type 6, card kind 1, the card flag: opens the enchant forge.
inline constexpr std::uint32_t kSampleEnchantCard = 0x00020093;  // 147/2

// Three items of the offline bag's test list (after the hair style card and
// the Twin Blade), so that the offline bag holds five items of which two
// stack: herbs piling to 100 (50 in the bag), a journal and a compass.
inline constexpr std::uint32_t kSampleHerbs = 0x00000005;    // 5/0
inline constexpr std::uint32_t kSampleJournal = 0x000100AF;  // 175/1
inline constexpr std::uint32_t kSampleCompass = 0x00020077;  // 119/2

extern const std::string_view kSamplePreviewItemStrings;
void add_sample_preview_items(std::vector<rules::ItemData>& items);

// Three skills of group 12, the first of the fourth class's groups: a
// character of that class learns exactly these three offline.
inline constexpr std::uint32_t kSampleWardSkill = 0x0000000C;       // 12/0
inline constexpr std::uint32_t kSampleBulwarkSkill = 0x0001000C;    // 12/1
inline constexpr std::uint32_t kSampleStandfastSkill = 0x0002000C;  // 12/2
extern const std::string_view kSamplePreviewSkillStrings;
void add_sample_preview_skills(std::vector<rules::SkillData>& skills);

// The bus terminal's NPC, talked to by the preview's travel fixture: the
// field NPC's talk (its bus service and travel file) under the terminal's
// own talk file name.
inline constexpr std::uint32_t kSampleBusTerminalClass = 0x00200002;  // crow 002/032
inline constexpr std::string_view kSampleBusTerminalTalk = "npc_1_busteminal.ntk";
extern const std::string_view kSamplePreviewCrowStrings;
void add_sample_preview_crows(std::vector<rules::CrowData>& crows);
Result<void> write_sample_preview_files(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::sample
