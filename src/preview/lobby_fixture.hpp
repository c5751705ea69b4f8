#pragma once
// The developer preview's made-up lobby: VANTO_LOBBY lists lobby characters,
// one per ";"-separated piece, each "class,look,look,look" followed by any
// number of "slot=main/sub" equipment items. The preview takes its joining
// character from the front of the list.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::preview {

inline constexpr std::string_view kLobbyVariable = "VANTO_LOBBY";
// The list when VANTO_LOBBY is unset or not valid text: one character of class 2.
inline constexpr std::string_view kDefaultLobby = "2,0,0,0";
inline constexpr std::size_t kLobbyLooks = 3;
inline constexpr std::size_t kLobbyEquipmentSlots = 22;
// Fixture characters are numbered from this id on.
inline constexpr std::uint32_t kFirstFixtureCharacterId = 100;
// The leading field's value of a record that stands for no character.
inline constexpr std::uint64_t kNoLobbyCharacter = UINT64_MAX;

struct LobbyItem {
    std::uint16_t main = 0;
    std::uint16_t sub = 0;
    friend bool operator==(const LobbyItem&, const LobbyItem&) = default;
};

// One lobby character record as the lobby scene shows it.
struct LobbyCharacter {
    std::uint64_t class_number = kNoLobbyCharacter;  // kNoLobbyCharacter: none
    std::uint32_t id = 0;
    std::string name;
    std::array<std::uint16_t, kLobbyLooks> looks{};  // in the record's own order
    std::array<std::optional<LobbyItem>, kLobbyEquipmentSlots> equipment{};
    float look_scale = 1.0f;
    friend bool operator==(const LobbyCharacter&, const LobbyCharacter&) = default;
};

// One piece: a decimal u32 class first, then up to three decimal u16 look
// values (missing ones are 0); later fields "slot=main/sub" with a slot below
// 22 put that item in the slot, other later fields are passed over. The
// character at `index` is named "Test<index>" with id 100 + index. None when
// the class or a look value is not a number of its size.
std::optional<LobbyCharacter> parse_lobby_fixture(std::string_view piece, std::size_t index);

// The characters of a VANTO_LOBBY value (the default when none or not valid
// text), in order, up to the first piece that does not parse.
std::vector<LobbyCharacter> lobby_fixture_from(const std::optional<std::string>& value);
// The same for the program's environment.
std::vector<LobbyCharacter> read_lobby_fixture();

// Takes the first record off the list; none for an empty list and for a
// first record that stands for no character (which is taken off too).
std::optional<LobbyCharacter> pop_front_record(std::vector<LobbyCharacter>& records);

// Whether VANTO_CHAT_PREVIEW, as read, is exactly "compose".
bool chat_preview_is_compose(const std::optional<std::string>& value);

}  // namespace vanto::preview
