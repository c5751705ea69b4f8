#pragma once
// The quick slots' part of the sample client: a pet card and a travel item a
// quick slot may hold, and a reward box of twenty rewards the player picks
// two of (two pages at 1024 x 768); the pets' items, skills and files.
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/items.hpp"
#include "rules/skills.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleWolfCard = 0x00000031;      // 49/0: a pet card (type 35)
inline constexpr std::uint32_t kSampleReturnScroll = 0x00010031;  // 49/1: a travel item (type 51)
inline constexpr std::uint32_t kSampleHuntersCache = 0x00020031;  // 49/2: twenty rewards, pick 2
inline constexpr std::int32_t kSampleCachePicks = 2;
// The pets: the wolf card's pet is type 0, kind 1 (the grey pup); the fox
// card's type 14, kind 2.
inline constexpr std::uint32_t kSampleFoxCard = 0x00030031;        // 49/3: a pet card (type 35)
inline constexpr std::uint32_t kSampleDualSkillCard = 0x00040031;  // 49/4: unlocks a pet's second slot (type 59)
inline constexpr std::uint32_t kSamplePetFood = 0x00050031;        // 49/5: pet food (type 36)
inline constexpr std::uint32_t kSamplePetCostumeKind = 3;
// Two pet skill books (item type 40) teach the pet skills below; the pet
// accessory carries a piece file the pet's model wears.
inline constexpr std::uint32_t kSampleLootSkillBook = 0x00060031;    // 49/6
inline constexpr std::uint32_t kSamplePotionSkillBook = 0x00070031;  // 49/7
inline constexpr std::uint32_t kSamplePetAccessory = 0x00080031;     // 49/8
// The pet skills: fetching loot (effect kind 19) and drinking potions for
// the owner (effect kind 28).
inline constexpr std::uint32_t kSamplePetLootSkill = 0x0000004D;    // 77/0
inline constexpr std::uint32_t kSamplePetPotionSkill = 0x0001004D;  // 77/1
// The sample's pet files under data/glogic: the kind table and two settings files.
extern const std::string_view kSamplePetKinds;
extern const std::string_view kSamplePetSettings01;
extern const std::string_view kSamplePetSettingsAA;

void add_sample_quick_items(std::vector<rules::ItemData>& items);
extern const std::string_view kSampleQuickItemStrings;
void add_sample_pet_skills(std::vector<rules::SkillData>& skills);
extern const std::string_view kSamplePetSkillStrings;

}  // namespace vanto::sample
