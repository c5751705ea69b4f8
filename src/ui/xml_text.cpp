#include "ui/xml_text.hpp"

namespace vanto::ui {

namespace xml_text_detail {

bool is_reference_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

// True when the '&' at `amp` is followed, within the next eleven characters,
// by one or more letters, digits or '#' and then ';'.
bool starts_reference(std::string_view text, std::size_t amp) {
    std::size_t n = 0;
    for (std::size_t i = amp + 1; i < text.size() && i <= amp + kMaxEntityReferenceLength; ++i) {
        const char c = text[i];
        if (c == ';') return n > 0;
        if (!is_reference_char(c)) return false;
        ++n;
    }
    return false;
}

}  // namespace xml_text_detail

std::string sanitize_xml_text(std::string_view text) {
    constexpr std::string_view kOpen = "<!--";
    constexpr std::string_view kClose = "-->";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, kOpen.size(), kOpen) == 0) {
            const std::size_t end = text.find(kClose, i + kOpen.size());
            if (end == std::string_view::npos) break;
            i = end + kClose.size();
            continue;
        }
        const char c = text[i];
        if (c == '&' && !xml_text_detail::starts_reference(text, i)) {
            out += "&amp;";
        } else {
            out.push_back(c);
        }
        ++i;
    }
    return out;
}

}  // namespace vanto::ui
