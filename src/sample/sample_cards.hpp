#pragma once
// The sample client's style cards: one of each kind (hair style, hair
// colour, face, gender), which open the card window from the bag; and the
// rename, pet rename and school change cards, which open their dialogs.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.hpp"
#include "rules/items.hpp"
#include "sample/sample_touch.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleHairStyleCard = 0x00000032;  // 50/0: item type 32
inline constexpr std::uint32_t kSampleHairColorCard = 0x00010032;  // 50/1: item type 33
inline constexpr std::uint32_t kSampleFaceCard = 0x00020032;       // 50/2: item type 53
inline constexpr std::uint32_t kSampleGenderCard = 0x00030032;     // 50/3: item type 49
// The cards that open the rename and school dialogs.
inline constexpr std::uint32_t kSampleRenameCard = 0x00040032;     // 50/4: item type 31
inline constexpr std::uint32_t kSamplePetRenameCard = 0x00050032;  // 50/5: item type 37
inline constexpr std::uint32_t kSampleSchoolCard = 0x00060032;     // 50/6: item type 78
// A second hair style card under an id of the offline test character's bag
// (32/2), so that bag holds a card that opens the card window.
inline constexpr std::uint32_t kSampleBagHairStyleCard = 0x00020020;  // 32/2: item type 32

void add_sample_card_items(std::vector<rules::ItemData>& items);
extern const std::string_view kSampleCardItemStrings;

// The rename and school change windows' texts (the window's game texts, and
// the word lists of the prompt and the closing message), and the first
// school's mark pictures (the other schools have none, so their cards show
// initials).
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> card_in_texts();
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> card_word_texts();
std::vector<TouchControl> card_controls();
Result<void> write_sample_card_textures(const std::filesystem::path& root);

}  // namespace vanto::sample
