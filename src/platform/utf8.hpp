#pragma once
// One code point written as UTF-8, for the readers that turn the game's bytes
// into text and for the typed text of the interface.
#include <string>

namespace vanto::platform {

// A surrogate or a number past U+10FFFF, which no UTF-8 text holds, is
// written as U+FFFD. `out` is a std::string or any text that takes `+= char`
// (a name held in place).
template <class Text = std::string>
inline void append_utf8(Text& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace vanto::platform
