#include "data/text_case.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <limits>
#include <vector>

namespace vanto::data {

namespace {

using MapFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::string map_case(std::string_view text, MapFn map) {
    if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 4)) return std::string(text);
    UErrorCode err = U_ZERO_ERROR;
    std::vector<UChar> wide(text.size() + 1);
    int32_t wide_len = 0;
    u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &wide_len, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &err);
    if (U_FAILURE(err)) return std::string(text);
    // Full mappings may grow a text (ß → SS): ask for the size first when short.
    std::vector<UChar> mapped(static_cast<std::size_t>(wide_len) * 3 + 1);
    err = U_ZERO_ERROR;
    int32_t mapped_len = map(mapped.data(), static_cast<int32_t>(mapped.size()), wide.data(), wide_len, "", &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        mapped.resize(static_cast<std::size_t>(mapped_len) + 1);
        err = U_ZERO_ERROR;
        mapped_len = map(mapped.data(), static_cast<int32_t>(mapped.size()), wide.data(), wide_len, "", &err);
    }
    if (U_FAILURE(err)) return std::string(text);
    std::string out(static_cast<std::size_t>(mapped_len) * 3 + 1, '\0');
    int32_t out_len = 0;
    err = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &out_len, mapped.data(), mapped_len, &err);
    if (U_FAILURE(err)) return std::string(text);
    out.resize(static_cast<std::size_t>(out_len));
    return out;
}

}  // namespace

std::string to_lower_full(std::string_view text) { return map_case(text, &u_strToLower); }
std::string to_upper_full(std::string_view text) { return map_case(text, &u_strToUpper); }

bool is_upper_code_point(std::uint32_t c) { return c <= 0x10FFFF && u_isupper(static_cast<UChar32>(c)); }
std::uint32_t upper_code_point(std::uint32_t c) {
    return c <= 0x10FFFF ? static_cast<std::uint32_t>(u_toupper(static_cast<UChar32>(c))) : c;
}

}  // namespace vanto::data
