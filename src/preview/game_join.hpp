#pragma once
// The join record of the offline game page: what a server's join answer
// would carry for the first character of the made-up lobby, on the map and
// at the place VANTO_GAME names, at VANTO_LEVEL, its worn items graded by
// VANTO_GRADE. The preview's page "game" and the windowed --offline --page
// game road build it here, alike.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "land/maps_list.hpp"
#include "net/join_wire.hpp"
#include "platform/error.hpp"
#include "preview/lobby_fixture.hpp"

namespace vanto::preview {

inline constexpr std::string_view kGameVariable = "VANTO_GAME";
inline constexpr std::string_view kLevelVariable = "VANTO_LEVEL";
inline constexpr std::string_view kGradeVariable = "VANTO_GRADE";
inline constexpr std::string_view kDefaultGame = "2,0,0,0";
inline constexpr std::uint16_t kDefaultJoinLevel = 100;
inline constexpr std::size_t kJoinWornSlots = 11;
// Current and maximum HP, MP, SP and CP of the made-up character.
inline constexpr std::array<std::uint32_t, 8> kJoinPoints{1503, 1503, 217, 217, 110, 110, 100, 100};

struct GamePlace {
    land::MapId map{};
    float x = 0, z = 0;
};

// VANTO_GAME's place: the first two numbers, clamped to 0..65535, are the
// map's main and sub; the third and fourth x and z. Fewer than two numbers:
// an error naming the variable and its value.
Result<GamePlace> game_place_from(std::string_view value);
// VANTO_GAME as the program reads it. Unset: the default map, or, when the
// map list lacks it, the lowest-numbered map of the list (an info line names it).
Result<GamePlace> read_game_place(const land::MapList& maps);

// A decimal u16/u8 with an optional "+"; none for anything else.
std::optional<std::uint16_t> level_from(const std::optional<std::string>& value);
std::optional<std::uint8_t> grade_from(const std::optional<std::string>& value);

// The join record of `character` at `place`: the first 11 worn slots from
// the character's equipment, each graded by `grade` when given.
std::unique_ptr<net::JoinRecord> offline_join_record(const LobbyCharacter& character, const GamePlace& place,
                                                     std::uint16_t level, std::optional<std::uint8_t> grade);

// The whole join of the offline road from the environment (VANTO_GAME,
// VANTO_LOBBY, VANTO_LEVEL, VANTO_GRADE); the error names the variable that
// leaves no join.
Result<std::unique_ptr<net::JoinRecord>> read_offline_join(const land::MapList& maps);

}  // namespace vanto::preview
