#pragma once
// What the pet summon falls back on: the name of a pet whose item name is
// missing, and a pet setting read from the game constants with its default.
#include <string>
#include <string_view>

#include "data/token.hpp"

namespace vanto::pet {

// "Pet".
std::string default_pet_name();

// The first value of `key` as a decimal float, when the text is there, has
// the key and the value parses; else `fallback`.
float glconst_f32_or(const data::GlconstText* text, std::string_view key, float fallback);

}  // namespace vanto::pet
