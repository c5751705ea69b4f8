#pragma once
// Turning the bytes of the game's texts into the program's UTF-8 strings. Whole
// text files are UTF-8 (with or without byte-order marks) or Latin-1; the text
// fields of binary records and network messages are NUL-padded Latin-1.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vanto::data {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);
bool is_valid_utf8(std::span<const std::uint8_t> bytes);

// Valid UTF-8 loses every U+FEFF at its very start; anything else is read as
// Latin-1 byte by byte. NUL bytes stay. Never fails.
std::string decode_text_bytes(std::span<const std::uint8_t> bytes);

// The bytes before the first NUL, each taken as the Latin-1 character of the
// same number (never tried as UTF-8).
std::string latin1_to_string(std::span<const std::uint8_t> bytes);
// The same appended to `out`, so a caller may keep one string's storage from field to field.
void append_latin1_to_nul(std::string& out, std::span<const std::uint8_t> bytes);
// Every byte, NUL bytes too, as the Latin-1 character of the same number, appended to `out`.
void append_latin1(std::string& out, std::span<const std::uint8_t> bytes);

// ASCII-only case changes: no other byte is touched.
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
// Equal but for the case of A-Z and a-z; every other byte compares as it stands.
bool ascii_iequals(std::string_view a, std::string_view b);

// UTF-8 with each invalid sequence (its longest valid beginning, at least one
// byte) replaced by U+FFFD.
std::string utf8_lossy(std::span<const std::uint8_t> bytes);

// Decodes one UTF-8 character at `pos` and moves past it; a malformed byte gives U+FFFD.
std::uint32_t next_code_point(std::string_view text, std::size_t& pos);
// The text without its control characters (C0, DEL and C1): a name or line
// from the server, a device or the player can then neither add lines to a
// file nor steer the chat.
std::string without_control_characters(std::string_view text);

// A name or text received from a server without the controls that reorder or
// hide text (the bidirectional embeddings, overrides and isolates) and without
// a leading never-translate mark (U+2063).
std::string clean_received_text(std::string_view text);
// A name received from a server (a chat sender, a new name of a character or
// a pet): cleaned as above, then without the white space and the zero-width
// characters (U+200B to U+200D, U+2060, U+FEFF) around it. Empty when nothing
// visible is left: such a name names no one.
std::string clean_received_name(std::string_view name);

// Strict decimal numbers as settings and data files write them: an optional
// sign ('+' only for the unsigned form), digits only, no blanks, no overflow.
std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text);
std::optional<std::int64_t> parse_signed_decimal(std::string_view text);
// A decimal floating-point number with one optional leading '+'; finite only.
std::optional<double> parse_finite_decimal(std::string_view text);

// Removes leading and trailing Unicode White_Space characters.
std::string_view trim_white_space(std::string_view text);

}  // namespace vanto::data
