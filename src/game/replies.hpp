#pragma once
// The small reply families of the field server: the rename, pet rename and
// school change results (raw codes, queued as pending texts the frame shows),
// other players' and their pets' new names, and the GM replies with the item
// summon result (lines of the chat log and the GM tool fields).
#include <cstdint>
#include <string_view>

#include "net/wire.hpp"

namespace vanto::game {

struct GameState;
class GameEvents;

// Raw codes of the card results, with the least length each row reads.
inline constexpr std::uint32_t kRenameResultCode = 621;     // 3513
inline constexpr std::uint32_t kPlayerRenamedCode = 624;    // 3516
inline constexpr std::uint32_t kPetRenameResultCode = 1076; // 3968
inline constexpr std::uint32_t kPetRenamedCode = 1077;      // 3969
inline constexpr std::uint32_t kSchoolResultCode = 1715;    // 4607
inline constexpr std::size_t kRenameLength = 45;
inline constexpr std::size_t kPetRenameLength = 25;
inline constexpr std::size_t kSchoolResultLength = 12;
// Name fields of the results.
inline constexpr std::size_t kNameField = 33;
inline constexpr std::size_t kPetNameField = 13;

// The GM replies' chat lines.
inline constexpr std::uint32_t kGmLineColour = 0xFFB6E0C8u;
// The free-text reply holds at most this many bytes of text.
inline constexpr std::size_t kGmFreeTextField = 256;

// The rows: the five raw codes (run before any other raw handling) and the GM
// reply record.
void register_reply_events(GameEvents& events);

// Turns one GM reply (its code and whole message) into chat lines or GM tool
// fields; codes not of the family are ignored.
void handle_gm_reply(GameState& state, std::uint32_t code, net::ByteView message);

// --- Neighbours behind narrow interfaces ---
// The items feature applies the own character's new name; none offered,
// nothing changes.
class RenameResults {
public:
    virtual ~RenameResults() = default;
    virtual void handle_rename_result(GameState& state, std::string_view name) = 0;
};

}  // namespace vanto::game
