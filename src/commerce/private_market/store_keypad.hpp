#pragma once
// The touch keypad's number rules: how the typed texts read as numbers and
// what the dialog's total line multiplies.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vanto::commerce {

// An optional '+' or '-' and then digits only; an empty text, any other
// character or an overflow reads as 0.
std::int64_t read_signed_amount(std::string_view text);
// Digits only that fit in 32 bits; none otherwise (an empty text included).
std::optional<std::uint32_t> read_count(std::string_view text);
// Digits only that fit in 64 bits, as a signed price; none otherwise.
std::optional<std::int64_t> read_price(std::string_view text);
// price × quantity, held at the largest or smallest value on overflow.
std::int64_t saturated_total(std::int64_t price, std::int64_t quantity);

}  // namespace vanto::commerce
