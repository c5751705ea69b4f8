#pragma once
// The font families built into the program's read-only data (see cmake/fonts.cmake).
#include <cstddef>
#include <cstdint>
#include <span>

namespace vanto::ui {

enum class BuiltinFont {
    roboto_regular,
    roboto_bold,
    noto_sans_regular,
    noto_sans_bold,
    pretendard_semibold,
    pretendard_bold,
};

// The whole font file; empty when the build found no such file.
std::span<const std::uint8_t> builtin_font_bytes(BuiltinFont font);

}  // namespace vanto::ui
