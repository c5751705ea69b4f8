#include "data/text.hpp"

#include <algorithm>
#include <cmath>

#include <charconv>

#include <array>

namespace vanto::data {
namespace text_detail {

void append_latin1(std::string& out, std::uint8_t b) {
    if (b < 0x80) {
        out.push_back(static_cast<char>(b));
    } else {
        out.push_back(static_cast<char>(0xC0 | (b >> 6)));
        out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
}

// Every White_Space character outside ASCII, as its UTF-8 bytes.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

bool is_ascii_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The byte length of the white-space character at the start (0 when none).
std::size_t space_prefix(std::string_view s) {
    if (s.empty()) return 0;
    if (is_ascii_space(s.front())) return 1;
    for (auto w : kWideSpaces) {
        if (s.starts_with(w)) return w.size();
    }
    return 0;
}

// The byte length of the white-space character at the end (0 when none). Each
// wide form starts with a lead byte, so a match is a whole character.
std::size_t space_suffix(std::string_view s) {
    if (s.empty()) return 0;
    if (is_ascii_space(s.back())) return 1;
    for (auto w : kWideSpaces) {
        if (s.ends_with(w)) return w.size();
    }
    return 0;
}

}  // namespace text_detail

bool is_valid_utf8(std::span<const std::uint8_t> b) {
    std::size_t i = 0;
    const std::size_t n = b.size();
    while (i < n) {
        std::uint8_t c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;        // overlong
            else if (c == 0xED) hi = 0x9F;   // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;        // overlong
            else if (c == 0xF4) hi = 0x8F;   // above U+10FFFF
        } else {
            return false;
        }
        if (n - i < len) return false;
        if (b[i + 1] < lo || b[i + 1] > hi) return false;
        for (std::size_t k = 2; k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) return false;
        }
        i += len;
    }
    return true;
}

bool is_valid_utf8(std::string_view s) {
    return is_valid_utf8(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

std::string decode_text_bytes(std::span<const std::uint8_t> bytes) {
    if (is_valid_utf8(bytes)) {
        std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        while (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
        return std::string(s);
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (auto b : bytes) text_detail::append_latin1(out, b);
    return out;
}

std::string latin1_to_string(std::span<const std::uint8_t> bytes) {
    std::string out;
    append_latin1_to_nul(out, bytes);
    return out;
}

void append_latin1_to_nul(std::string& out, std::span<const std::uint8_t> bytes) {
    for (auto b : bytes) {
        if (b == 0) break;
        text_detail::append_latin1(out, b);
    }
}

void append_latin1(std::string& out, std::span<const std::uint8_t> bytes) {
    for (auto b : bytes) text_detail::append_latin1(out, b);
}

bool ascii_iequals(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string clean_received_text(std::string_view text) {
    constexpr char32_t kNeverTranslate = 0x2063;
    const auto hides_text = [](char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); };
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = next_code_point(text, pos);
        if (pos <= start) break;
        const bool drop = hides_text(c) || (first && c == kNeverTranslate);
        first = false;
        if (!drop) out.append(text.substr(start, pos - start));
    }
    return out;
}

std::string clean_received_name(std::string_view name) {
    // Invisible but not white space: a name of these alone shows as nothing.
    constexpr std::array<std::string_view, 5> kZeroWidth = {"\xE2\x80\x8B", "\xE2\x80\x8C", "\xE2\x80\x8D",
                                                            "\xE2\x81\xA0", "\xEF\xBB\xBF"};
    const std::string clean = clean_received_text(name);
    std::string_view s = clean;
    for (bool cut = true; cut;) {
        cut = false;
        if (const std::size_t n = text_detail::space_prefix(s)) {
            s.remove_prefix(n);
            cut = true;
        }
        if (const std::size_t n = text_detail::space_suffix(s)) {
            s.remove_suffix(n);
            cut = true;
        }
        for (const std::string_view z : kZeroWidth) {
            if (s.starts_with(z)) {
                s.remove_prefix(z.size());
                cut = true;
            }
            if (s.ends_with(z)) {
                s.remove_suffix(z.size());
                cut = true;
            }
        }
    }
    return std::string(s);
}

std::string_view trim_white_space(std::string_view s) {
    while (std::size_t n = text_detail::space_prefix(s)) s.remove_prefix(n);
    while (std::size_t n = text_detail::space_suffix(s)) s.remove_suffix(n);
    return s;
}

std::uint32_t next_code_point(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    std::uint32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else { ++pos; return 0xFFFD; }
    if (pos + static_cast<std::size_t>(len) > s.size()) { ++pos; return 0xFFFD; }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
        cp = cp << 6 | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return 0xFFFD; }
    pos += static_cast<std::size_t>(len);
    return cp;
}


std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parse_signed_decimal(std::string_view text) {
    // from_chars takes a '-' but not a '+', and a sign alone or a second sign
    // must be refused, so the shape is checked here first.
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::string_view parsed = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
    if (ec != std::errc() || end != parsed.data() + parsed.size()) return std::nullopt;
    return value;
}

std::optional<double> parse_finite_decimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string utf8_lossy(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        std::size_t need = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        std::size_t j = 1;
        bool ok = true;
        for (; j <= need; ++j) {
            if (i + j >= n) {
                ok = false;
                break;
            }
            std::uint8_t c = bytes[i + j];
            std::uint8_t min = j == 1 ? lo : 0x80;
            std::uint8_t max = j == 1 ? hi : 0xBF;
            if (c < min || c > max) {
                ok = false;
                break;
            }
        }
        if (!ok) {
            out += "\xEF\xBF\xBD";
            i += j;  // the lead byte plus the continuation bytes that were valid
            continue;
        }
        out.append(reinterpret_cast<const char*>(bytes.data() + i), need + 1);
        i += need + 1;
    }
    return out;
}

std::string without_control_characters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const std::uint32_t c = next_code_point(text, pos);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
        out.append(text.substr(start, pos - start));
    }
    return out;
}

}  // namespace vanto::data
