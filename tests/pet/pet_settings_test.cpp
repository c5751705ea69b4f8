#include "pet/pet_settings.hpp"

#include <gtest/gtest.h>

namespace vanto::pet {
namespace {

TEST(PetSettings, DefaultName) { EXPECT_EQ(default_pet_name(), "Pet"); }

TEST(PetSettings, GlconstValueOrDefault) {
    const data::GlconstText text = data::parse_glconst_text(
        "fWalkSpeed 12.5 3\n"
        "fRunSpeed abc 7\n"
        "wStyle\n"
        "nFull -4\n"
        "fWalkSpeed 99\n");
    struct Case {
        const char* key;
        float want;
    } const cases[] = {
        {"fWalkSpeed", 12.5f},  // the first line with the key, its first value
        {"fRunSpeed", -1.0f},   // "abc" does not parse
        {"wStyle", -1.0f},      // a key without values
        {"nFull", -4.0f},
        {"missing", -1.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(glconst_f32_or(&text, c.key, -1.0f), c.want) << c.key;
    EXPECT_EQ(glconst_f32_or(nullptr, "fWalkSpeed", 3.0f), 3.0f);
}

}  // namespace
}  // namespace vanto::pet
