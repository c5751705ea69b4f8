#pragma once
// What the sample client's skills look like: the visual slots of Power
// Strike, Fire Ball and Guard and one skill whose look follows the weapon,
// the stun's names and the question-mark box's sound in the game constants,
// and the effect groups and effect skins they name.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"
#include "rules/skills.hpp"
#include "sample/sample_tables.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleFireBall = 0x00000004;
inline constexpr std::uint32_t kSampleGuard = 0x00010004;

inline constexpr std::string_view kSampleHitSpark = "hit_spark.egp";
inline constexpr std::string_view kSampleExplosion = "explosion.egp";
inline constexpr std::string_view kSampleGuardAura = "guard_aura.egp";
inline constexpr std::string_view kSampleStunEffect = "stun.egp";
inline constexpr std::string_view kSampleHitSkin = "hit.effskin";
inline constexpr std::string_view kSampleGuardSkin = "guard.effskin";
inline constexpr std::string_view kSampleStunSkin = "stun.effskin";
// The question-mark box: the sound its effects play and the groups three of
// them start on the character.
inline constexpr std::string_view kSampleQuestItemSound = "qitem_fact.wav";
inline constexpr std::string_view kSampleQuestItemExp = "QI_expget.egp";
inline constexpr std::string_view kSampleQuestItemBomb = "QI_bomb.egp";
inline constexpr std::string_view kSampleQuestItemHeal = "QI_heal.egp";

// Sets the visual slots of the table's Power Strike and Whirlwind and adds
// Fire Ball and Guard.
void add_sample_visual_skills(std::vector<rules::SkillData>& skills);
// The skill texts of the added skills.
extern const std::string_view kSampleVisualSkillStrings;
// The game-constant lines of the stun's effect and body effect and of the
// question-mark box's sound (QITEM_FACT).
std::string sample_visual_constants();
// The effect groups under data/effect and the effect skins under data/effect/char.
Result<void> write_sample_visual_effects(const std::filesystem::path& root);

}  // namespace vanto::sample
