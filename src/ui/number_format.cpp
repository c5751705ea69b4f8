#include "ui/number_format.hpp"

#include <string_view>

namespace vanto::ui {

std::string format_grouped_number(std::int64_t value) {
    // The magnitude as an unsigned number: negating the most negative value
    // in its own type would overflow.
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1u : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t left = digits.size() - i;
        if (i > 0 && left % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

void append_digits(std::string& text, std::size_t limit, std::string_view characters) {
    for (const char c : characters) {
        if (text.size() < limit) text.push_back(c);
        std::size_t zeros = 0;
        while (text.size() - zeros >= 2 && text[zeros] == '0') ++zeros;
        text.erase(0, zeros);
    }
}

}  // namespace vanto::ui
