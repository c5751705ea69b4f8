#include "pet/pet_settings.hpp"

#include "data/sfile.hpp"

namespace vanto::pet {

std::string default_pet_name() { return "Pet"; }

float glconst_f32_or(const data::GlconstText* text, std::string_view key, float fallback) {
    if (!text) return fallback;
    return data::glconst_get_f32(*text, key, 0).value_or(fallback);
}

}  // namespace vanto::pet
