#pragma once
// The shown value of a random option: the stored value times the option
// type's base factor, then times its tunable factor (EMRANDOM_OPT_SCALE, read
// by rules::random_option_scale), both in 32-bit floats in that order.
#include <cstdint>
#include <string>

#include "data/game_text.hpp"

namespace vanto::workshop {

struct OptionDisplayValue {
    bool percent = false;
    float value = 0.0f;
};

// No table: every factor 1.0.
OptionDisplayValue random_option_display_value(const data::GameTextTable* texts, std::uint8_t type,
                                               std::int16_t stored);
bool random_option_is_percent(std::uint8_t type);
// Two decimals and "%" for a percentage, else the shortest decimal form ("14", "2.5").
std::string format_option_value(const OptionDisplayValue& v);

}  // namespace vanto::workshop
