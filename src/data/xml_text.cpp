#include "data/xml_text.hpp"

namespace vanto::data {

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
    // Comments go first, so a reference that a comment splits is judged on the
    // text the parser will see.
    std::string bare;
    bare.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find(kOpen, i);
        if (open == std::string_view::npos) {
            bare.append(text.substr(i));
            break;
        }
        bare.append(text.substr(i, open - i));
        const std::size_t close = text.find(kClose, open + kOpen.size());
        if (close == std::string_view::npos) break;
        i = close + kClose.size();
    }
    std::string out;
    out.reserve(bare.size());
    for (std::size_t k = 0; k < bare.size(); ++k) {
        if (bare[k] == '&' && !xml_text_detail::starts_reference(bare, k)) out += "&amp;";
        else out.push_back(bare[k]);
    }
    return out;
}

}  // namespace vanto::data
