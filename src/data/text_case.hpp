#pragma once
// Full Unicode case mapping of UTF-8 text (root locale), for searches and
// titles that must treat "ÉPÉE" and "épée" alike.
#include <cstdint>
#include <string>
#include <string_view>

namespace vanto::data {

// Invalid UTF-8 sequences come back as U+FFFD.
std::string to_lower_full(std::string_view text);
std::string to_upper_full(std::string_view text);
// One code point: whether Unicode counts it as an upper-case letter, and its
// simple upper-case mapping (itself when it has none).
bool is_upper_code_point(std::uint32_t c);
std::uint32_t upper_code_point(std::uint32_t c);

}  // namespace vanto::data
