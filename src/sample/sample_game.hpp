#pragma once
// The game stage's part of the sample client: a monster and an NPC that are
// talked to rather than attacked, both drawn with the sample character; skills
// in each of the groups 0 to 3, hostile and not; the weapons whose pairs give
// the weapon stances (two plain blades of kind 1 and a blade of weapon class 1
// with the special-stance flag), a bow and its arrows; and the two decorations the sample field
// places (windmill.chf, flag.chf). The rule-table writer adds the records to
// the tables it writes; the client-root writer calls write_sample_decorations.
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

// Ids of the records added here (main id in the low 16 bits).
inline constexpr std::uint32_t kSampleTraderClass = 0x00000003;  // monster, talked to
inline constexpr std::uint32_t kSampleCrierClass = 0x00000004;   // NPC, talked to, body radius 0
inline constexpr std::uint32_t kSampleMegaphone = 0x0000000B;      // item type 14
inline constexpr std::uint32_t kSampleTwinBlade = 0x00000004;      // weapon kind 1, flags 0
inline constexpr std::uint32_t kSampleTwinBladeLeft = 0x00010004;  // weapon kind 1, flags 0
inline constexpr std::uint32_t kSampleDancerBlade = 0x00020004;    // weapon class 1, flags 0x7, stance flag 0x04
inline constexpr std::uint32_t kSampleBow = 0x00030004;     // ranged kind 7, weapon class 2
inline constexpr std::uint32_t kSampleArrows = 0x00040004;  // ammunition kind 1: flies as fireball.egp
// Two rings every class and school may wear (equipment kind 8).
inline constexpr std::uint32_t kSampleSilverRing = 0x00050004;
inline constexpr std::uint32_t kSampleGoldRing = 0x00060004;
inline constexpr std::uint32_t kSampleHeavyBlade = 0x00070004;  // a right-hand weapon whose skills cost 10 SP more
// The skills added: groups 0 and 3 (groups 1 and 2 come with the first tables).
inline constexpr std::uint32_t kSampleShove = 0x00010000;   // group 0, hostile side
inline constexpr std::uint32_t kSampleSteady = 0x00020000;  // group 0, friendly side
inline constexpr std::uint32_t kSampleRend = 0x00000003;    // group 3, hostile side
inline constexpr std::uint32_t kSampleRally = 0x00010003;   // group 3, any side

// The sample field's decorations.
inline constexpr std::string_view kSampleWindmillChf = "windmill.chf";
inline constexpr std::string_view kSampleFlagChf = "flag.chf";

void add_sample_game_items(std::vector<rules::ItemData>& items);
void add_sample_game_skills(std::vector<rules::SkillData>& skills);
void add_sample_game_crows(std::vector<rules::CrowData>& crows);

// String-table lines of the records above (tab-separated, CR LF ended).
extern const std::string_view kSampleGameItemStrings;
extern const std::string_view kSampleGameSkillStrings;
extern const std::string_view kSampleGameCrowStrings;

// Writes the two decorations under <root>/data/skinobject, made of the sample
// character's skeleton, pieces and clips (write_sample_models writes those).
// The windmill has no standing clip, so it plays its first one.
Result<void> write_sample_decorations(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::sample
