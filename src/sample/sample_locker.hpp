#pragma once
// The sample client's pieces for the account locker: the storage open card
// (item type 19), the locker expansion card (type 18), a quest letter and a
// keepsake of type 77 that carry no storage flag (the letter cannot be
// stored, the keepsake can all the same), the storage flag on the sample
// items the sample server's locker and bag hold, and the locker's game texts,
// with PLAYINTERFACE_32 left out so its built-in text shows.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleStorageOpenCard = 0x00000050;      // 80/0: type 19
inline constexpr std::uint32_t kSampleLockerExpansionCard = 0x00010050;  // 80/1: type 18
inline constexpr std::uint32_t kSampleQuestLetter = 0x00020050;          // 80/2: not storable
inline constexpr std::uint32_t kSampleLockerKeepsake = 0x00030050;       // 80/3: type 77
inline constexpr std::uint32_t kSampleLockerDraught = 0x00040050;        // 80/4: type 3, used from the locker
inline constexpr std::uint32_t kSampleLockerBell = 0x00050050;           // 80/5: a use field

extern const std::string_view kSampleLockerItemStrings;

// Appends the six items and marks the stored ones; after the other sample items.
void add_sample_locker_items(std::vector<rules::ItemData>& items);
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> locker_in_texts();

}  // namespace vanto::sample
