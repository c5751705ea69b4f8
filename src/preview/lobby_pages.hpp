#pragma once
// The developer preview's account and character pages: the soft keyboard
// over the login or registration form, the registration form filled, the
// character list with the made-up characters, character creation with a
// chosen school, sex and class, and the delete confirmation (and the list
// after a delete in demo mode). They run after every in-game fixture, on the
// outer stage's own operations, so the controls and texts are the live ones.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/lobby_wire.hpp"
#include "platform/error.hpp"
#include "preview/lobby_fixture.hpp"

namespace vanto::lobby {
struct OuterStage;
}

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kKeyboardLoginVariable = "VANTO_KB_LOGIN";
inline constexpr std::string_view kRegisterRowVariable = "VANTO_REG_ROW";
inline constexpr std::string_view kRegisterTextVariable = "VANTO_REG_TEXT";
inline constexpr std::string_view kCreateVariable = "VANTO_CREATE";
inline constexpr std::string_view kCreateKeyboardVariable = "VANTO_CREATE_KB";

// The row typed into when VANTO_REG_ROW is unset or not a number.
inline constexpr std::uint64_t kDefaultRegisterRow = 1;
// The registration form's last row.
inline constexpr std::uint64_t kLastRegisterRow = 8;
// The texts typed when none is given: the registration sample (six letters
// and two digits), the new character's name and the delete password.
inline constexpr std::string_view kSampleRegisterText = "quartz47";
inline constexpr std::string_view kSampleCharacterName = "Brindle";
inline constexpr std::string_view kSampleDeletePassword = "kiwi7";
// The keyboard's covered fraction the previews ask for.
inline constexpr float kPreviewKeyboardFraction = 0.5f;
// What the delete check is run with: the delete button and a release.
inline constexpr std::uint32_t kDeleteCheckFlags = 0x400000;
// The outer stage's grants the made-up account has.
inline constexpr std::int16_t kPreviewCharactersLeft = 2;

// The page "regkb", "regform", "lobby", "create" and any page beginning with
// "delete" ("delete", "delete_done", others of seven letters or more).
Result<void> keyboard_page(PreviewContext& ctx);
Result<void> register_form_page(PreviewContext& ctx);
Result<void> lobby_page(PreviewContext& ctx);
Result<void> create_page(PreviewContext& ctx);
Result<void> delete_page(PreviewContext& ctx);
// "delete_done" after the delete page: the stage in demo mode and the delete sent.
Result<void> demo_delete_page(PreviewContext& ctx);

// VANTO_REG's texts by ",": user, password, second password, mail, security
// answer, captcha (the page's own when missing) into the registration form's
// rows, and the form submitted through the page's checks.
void fill_register_form(lobby::OuterStage& stage, std::string_view value);

// The character-list record of a made-up lobby character.
net::CharacterRecord lobby_character_record(const LobbyCharacter& character);

// VANTO_CREATE's integers: the pieces (split at ",", trimmed) that read as
// signed 32-bit decimals, in order; the others are skipped.
std::vector<std::int32_t> create_choice_numbers(std::string_view value);

}  // namespace vanto::preview
