#pragma once
// A small, consistent set of rule tables in our layouts for the sample client:
// a few items, skills, monsters and an NPC, a codex entry, an experience table
// and one quest, with their string tables. The tool that writes a sample client
// root calls this with the keys it writes into that root's vanto_keys.ini, so
// the scrambled bodies read back through the normal loaders.
#include <cstdint>
#include <filesystem>

#include "data/keys.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

// The sample skills the use path plays with (main number low, sub number high).
inline constexpr std::uint32_t kSampleStrike = 0x00000001;      // one enemy, base range 10, MP 5
inline constexpr std::uint32_t kSampleWhirl = 0x00010001;       // enemies around, area 12, 5 targets
inline constexpr std::uint32_t kSampleHeal = 0x00000002;        // an ally or oneself
inline constexpr std::uint32_t kSamplePierce = 0x00000006;      // a line through two enemies
inline constexpr std::uint32_t kSampleFlameField = 0x00010006;  // a spot pulled into reach, area 15
inline constexpr std::uint32_t kSampleFocus = 0x00020006;       // passive
// Strike's clip on the sample character: blows at 0.3 s and 0.6 s.
inline constexpr std::uint32_t kSampleStrikeClipKind = 5;
inline constexpr std::uint32_t kSampleStrikeClipSubKind = 1;
inline constexpr std::uint32_t kSampleStrikeFirstTick = 1440;
inline constexpr std::uint32_t kSampleStrikeSecondTick = 2880;

// Writes under <root>/data/glogic (folders are created). Fails, naming the
// type, when `keys` lacks an encode table the files need (Item, Skill, Crow,
// Activity, Old), or when a file cannot be written.
Result<void> write_sample_rule_tables(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::sample
