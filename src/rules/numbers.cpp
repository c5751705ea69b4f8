#include "rules/numbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/text.hpp"

namespace vanto::rules {
namespace numbers_detail {

std::string_view cut_trailing(std::string_view token, bool upper_too) {
    while (!token.empty() && (token.back() == 'f' || (upper_too && token.back() == 'F'))) token.remove_suffix(1);
    return token;
}

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace numbers_detail

std::optional<std::uint32_t> parse_token_u32(std::string_view token) {
    token = numbers_detail::cut_trailing(token, false);
    if (token.starts_with('+')) token.remove_prefix(1);
    if (!numbers_detail::all_digits(token)) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parse_token_i64(std::string_view token) {
    token = numbers_detail::cut_trailing(token, false);
    bool negative = false;
    if (token.starts_with('+') || token.starts_with('-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (!numbers_detail::all_digits(token)) return std::nullopt;
    // Parse the magnitude unsigned so that the most negative value still fits.
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), magnitude);
    if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (magnitude > kMax + 1) return std::nullopt;
        return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                     : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMax) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<std::uint32_t> parse_token_u32_or_hex(std::string_view token) {
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        std::string_view hex = token.substr(2);
        std::uint32_t value = 0;
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
        return value;
    }
    return parse_token_u32(token);
}

std::optional<float> parse_token_f32(std::string_view token) {
    token = numbers_detail::cut_trailing(token, true);
    if (token.starts_with('+')) {
        token.remove_prefix(1);
        if (token.starts_with('-')) return std::nullopt;
    }
    if (token.empty()) return std::nullopt;
    // Only plain decimal forms: from_chars would also take "inf", "nan" and hex.
    for (char c : token) {
        bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    float value = 0.0f;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> parse_token_bool(std::string_view token) {
    std::string lower = data::ascii_lower(token);
    if (lower == "true") return true;
    if (lower == "false") return false;
    if (auto v = parse_token_i64(token)) return *v != 0;
    return std::nullopt;
}

}  // namespace vanto::rules
