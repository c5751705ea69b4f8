#pragma once
// Numbers as the windows show them: money, points, prices and counts.
#include <cstdint>
#include <string>

namespace vanto::ui {

// Decimal with a comma between groups of three digits and one leading "-"
// for negatives: 1234567 -> "1,234,567", -1000 -> "-1,000". The most
// negative value is written whole.
std::string format_grouped_number(std::int64_t value);

}  // namespace vanto::ui
