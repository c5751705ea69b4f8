#pragma once
// The create screen's school, sex and class choice (which items are lit,
// which classes may be chosen, the description windows and the new-character
// record), and the four buttons of the character-select page.
#include <cstddef>
#include <cstdint>

#include "lobby/outer_stage.hpp"

namespace vanto::lobby {

inline constexpr std::uint32_t kSelectNew = 5;
inline constexpr std::uint32_t kSelectDelete = 6;
inline constexpr std::uint32_t kSelectServer = 7;
inline constexpr std::uint32_t kSelectGameStart = 8;

// Characters one server holds for an account.
inline constexpr std::size_t kMaxCharacters = 4;

void draw_new_character_choice(OuterStage& stage);
void check_character_select(OuterStage& stage, std::uint32_t control, std::uint32_t flags);

// Whether the account may create a class now.
bool class_available(const OuterStage& stage, std::size_t class_number);
// The default hair colour of a class (15-bit RGB).
std::uint16_t class_hair_colour(std::size_t class_number);
// Classes whose table name ends in _MALE.
bool class_is_male(std::size_t class_number);

}  // namespace vanto::lobby
