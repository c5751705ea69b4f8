#pragma once
// Numbers as the windows show them: money, points, prices and counts.
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

namespace vanto::ui {

// Decimal with a comma between groups of three digits and one leading "-"
// for negatives: 1234567 -> "1,234,567", -1000 -> "-1,000". The most
// negative value is written whole.
std::string format_grouped_number(std::int64_t value);

// Typed digits added to a number being entered: each character goes in while
// the text is shorter than `limit` bytes, and then leading zeros are dropped
// while at least two characters remain, so the text never starts with a zero
// unless it is a lone "0".
void append_digits(std::string& text, std::size_t limit, std::string_view characters);

}  // namespace vanto::ui
