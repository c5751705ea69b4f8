#pragma once
// Token texts: lines of a key followed by its values, separated by blanks or
// commas, with "//" comments and double-quoted tokens (game constants, class and
// pet charsets, minimap descriptions, world-map data).
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vanto::data {

// Heterogeneous lookup, so a key is found by string_view without a copy.
struct TokenKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class V>
using TokenMap = std::unordered_map<std::string, V, TokenKeyHash, std::equal_to<>>;

struct GlconstText {
    // The values of the first line with each key (possibly empty).
    TokenMap<std::vector<std::string>> by_key;
    // Every line's values for each key, in file order.
    TokenMap<std::vector<std::vector<std::string>>> all_by_key;
};

// The extra delimiters of the bracketed files (charsets, one reading of
// default.charclass, world-map data).
inline constexpr std::string_view kGlconstBracketDelimiters = "{}[]()|";

// Parses a token text. Tab, CR, space and comma always separate tokens; each
// ASCII character of `extra_delimiters` does too (other bytes there are ignored,
// so a delimiter never splits a UTF-8 sequence). Never fails.
GlconstText parse_glconst_text(std::string_view text, std::string_view extra_delimiters = {});

// The values of the first line with `key` (compared byte for byte), or none
// when no line has it. A key line without values gives an empty list.
std::optional<std::span<const std::string>> glconst_get(const GlconstText& text, std::string_view key);

}  // namespace vanto::data
