#include "workshop/option_value.hpp"

#include <array>
#include <charconv>
#include <string>

#include "rules/keyed_text.hpp"

namespace vanto::workshop {

namespace {

struct BaseFactor {
    float factor;
    bool percent;
};

constexpr float kHundredth = 0.01f;
constexpr float kTenThousandth = 0.0001f;

constexpr BaseFactor base_factor(std::uint8_t type) {
    if (type >= 1 && type <= 4) return {kHundredth, true};
    if (type >= 5 && type <= 7) return {1.0f, false};
    if (type >= 8 && type <= 11) return {kTenThousandth, true};
    if (type == 12 || type == 13) return {1.0f, false};
    if (type == 14) return {kHundredth, false};
    if (type == 15 || type == 16) return {1.0f, false};
    if (type == 17) return {kHundredth, true};
    if (type >= 18 && type <= 32) return {1.0f, false};
    if (type == 34 || type == 35) return {kHundredth, true};
    return {0.0f, true};  // 0, 33 and 36 on: always 0
}

}  // namespace

OptionDisplayValue random_option_display_value(const data::GameTextTable* texts, std::uint8_t type,
                                               std::int16_t stored) {
    const BaseFactor b = base_factor(type);
    const float scale = texts ? rules::random_option_scale(*texts, type) : 1.0f;
    // Each product rounded to a float, the base factor first.
    const float base = static_cast<float>(stored) * b.factor;
    const float shown = base * scale;
    return {b.percent, shown == 0.0f ? 0.0f : shown};
}

bool random_option_is_percent(std::uint8_t type) { return base_factor(type).percent; }

std::string format_option_value(const OptionDisplayValue& v) {
    std::array<char, 48> buffer{};
    const auto [end, ec] = v.percent ? std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, v.value,
                                                     std::chars_format::fixed, 2)
                                     : std::to_chars(buffer.data(), buffer.data() + buffer.size(), v.value);
    if (ec != std::errc()) return "0";
    std::string out(buffer.data(), end);
    if (v.percent) out += '%';
    return out;
}

}  // namespace vanto::workshop
