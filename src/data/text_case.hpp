#pragma once
// Full Unicode case mapping of UTF-8 text (root locale), for searches and
// titles that must treat "ÉPÉE" and "épée" alike.
#include <string>
#include <string_view>

namespace vanto::data {

// Invalid UTF-8 sequences come back as U+FFFD.
std::string to_lower_full(std::string_view text);
std::string to_upper_full(std::string_view text);

}  // namespace vanto::data
