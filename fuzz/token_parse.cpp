// libFuzzer target for the token text parser: any bytes, with and without the
// bracket delimiters, must parse without a fault, and the two maps must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/token.hpp"

namespace vanto::fuzz_token_parse {

namespace {

void check(const vanto::data::GlconstText& t) {
    if (t.by_key.size() != t.all_by_key.size()) std::abort();
    for (const auto& [key, lines] : t.all_by_key) {
        auto first = vanto::data::glconst_get(t, key);
        if (key.empty() || lines.empty() || !first || first->size() != lines.front().size()) std::abort();
        for (std::size_t i = 0; i < first->size(); ++i)
            if ((*first)[i] != lines.front()[i] || (*first)[i].empty()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    check(vanto::data::parse_glconst_text(text));
    check(vanto::data::parse_glconst_text(text, vanto::data::kGlconstBracketDelimiters));
    // The first bytes double as extra delimiters, so odd delimiter sets are tried too.
    check(vanto::data::parse_glconst_text(text, text.substr(0, 7)));
    return 0;
}

}  // namespace vanto::fuzz_token_parse
