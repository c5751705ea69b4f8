#pragma once
// Reading the value tokens of the game-rule text files as numbers. The files
// write floats with a C-style trailing 'f' ("2.5f") and integers with an
// optional '+'; these rules are shared by every rule-table reader so a value
// reads the same whichever table it lands in.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vanto::rules {

// An unsigned 32-bit decimal: optional '+', digits only, after trailing
// lower-case 'f' characters are cut. Overflow, a '-' or any other character is none.
std::optional<std::uint32_t> parse_token_u32(std::string_view token);

// A signed 64-bit decimal: optional '+' or '-', digits only (trailing 'f'
// characters cut). Overflow or any other character is none.
std::optional<std::int64_t> parse_token_i64(std::string_view token);

// An integer as above, or "0x"/"0X" and hex digits (colours are often written so).
std::optional<std::uint32_t> parse_token_u32_or_hex(std::string_view token);

// A finite decimal float: optional sign, digits with an optional '.', an
// optional exponent, then any number of 'f'/'F'. "inf", "nan" and values out
// of the f32 range are none.
std::optional<float> parse_token_f32(std::string_view token);

// A flag: an integer (non-zero is true) or "true"/"false" in any letter case.
std::optional<bool> parse_token_bool(std::string_view token);

}  // namespace vanto::rules
