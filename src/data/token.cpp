#include "data/token.hpp"

#include <array>

namespace vanto::data {

namespace token_detail {

using DelimiterSet = std::array<bool, 256>;

DelimiterSet make_delimiters(std::string_view extra) {
    DelimiterSet set{};
    for (unsigned char c : std::string_view("\t\r ,")) set[c] = true;
    for (unsigned char c : extra)
        if (c < 0x80) set[c] = true;
    return set;
}

void tokenize_line(std::string_view line, const DelimiterSet& delimiters, std::vector<std::string>& tokens) {
    // The comment cut comes before quoting is looked at: "//" inside quotes cuts too.
    if (std::size_t cut = line.find("//"); cut != std::string_view::npos) line = line.substr(0, cut);
    std::string current;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && delimiters[static_cast<unsigned char>(c)]) {
            if (!current.empty()) tokens.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
}

}  // namespace token_detail

GlconstText parse_glconst_text(std::string_view text, std::string_view extra_delimiters) {
    const auto delimiters = token_detail::make_delimiters(extra_delimiters);
    GlconstText out;
    std::vector<std::string> tokens;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // The CR of a CRLF goes with the line feed, also inside an unclosed quote.
        if (nl != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        tokens.clear();
        token_detail::tokenize_line(line, delimiters, tokens);
        if (tokens.empty()) continue;

        std::vector<std::string> values(std::make_move_iterator(tokens.begin() + 1),
                                        std::make_move_iterator(tokens.end()));
        auto key = std::move(tokens.front());
        out.all_by_key[key].push_back(values);
        out.by_key.try_emplace(std::move(key), std::move(values));
    }
    return out;
}

std::optional<std::span<const std::string>> glconst_get(const GlconstText& text, std::string_view key) {
    auto it = text.by_key.find(key);
    if (it == text.by_key.end()) return std::nullopt;
    return std::span<const std::string>(it->second);
}

}  // namespace vanto::data
