#include "skin/xfile.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "data/text.hpp"
#include "platform/byte_order.hpp"
#include "platform/log.hpp"

namespace vanto::skin {

namespace {

constexpr std::string_view kLogTarget = "VantoClient::skin::xfile";
constexpr std::size_t kHeaderSize = 16;

enum : std::uint16_t {
    kTokName = 1,
    kTokString = 2,
    kTokInteger = 3,
    kTokGuid = 5,
    kTokIntegerList = 6,
    kTokFloatList = 7,
    kTokOpenBrace = 10,
    kTokCloseBrace = 11,
    kTokTemplate = 31,
};

std::string objects_too_deep() { return fmt::format("x: objects nested deeper than {}", kMaxXNesting); }

// Byte cursor over the binary body; every read checks the bytes left first.
struct Cursor {
    std::span<const std::uint8_t> bytes;
    std::size_t& pos;

    std::size_t left() const { return pos <= bytes.size() ? bytes.size() - pos : 0; }
    std::uint16_t peek16() const { return platform::load_u16_le(bytes.data() + pos); }
    std::uint32_t u32_at(std::size_t p) const { return platform::load_u32_le(bytes.data() + p); }
    Result<std::uint32_t> u32() {
        if (left() < 4) return fail("x eof");
        const std::uint32_t v = u32_at(pos);
        pos += 4;
        return v;
    }
    Result<void> skip(std::uint64_t n) {
        if (left() < n) return fail("x eof");
        pos += static_cast<std::size_t>(n);
        return {};
    }
};

std::string latin1(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    data::append_latin1(out, bytes);
    return out;
}

// A list token's count and element size against the bytes left.
Result<std::uint32_t> list_count(Cursor& c, std::size_t element) {
    VANTO_TRY(n, c.u32());
    if (c.left() / element < n) return fail("x eof");
    return n;
}

Result<void> skip_binary_template(Cursor& c, bool float64) {
    int depth = 0;
    for (;;) {
        if (c.left() < 2) return fail("x eof");
        const std::uint16_t code = c.peek16();
        c.pos += 2;
        switch (code) {
            case kTokName:
                VANTO_CHECK(read_x_binary_name(c.bytes, c.pos));
                break;
            case kTokString:
                VANTO_CHECK(read_x_binary_name(c.bytes, c.pos));
                VANTO_CHECK(c.skip(2));
                break;
            case kTokInteger: VANTO_CHECK(c.skip(4)); break;
            case kTokGuid: VANTO_CHECK(c.skip(16)); break;
            case kTokIntegerList: {
                VANTO_TRY(n, list_count(c, 4));
                c.pos += std::size_t{n} * 4;
                break;
            }
            case kTokFloatList: {
                const std::size_t size = float64 ? 8 : 4;
                VANTO_TRY(n, list_count(c, size));
                c.pos += std::size_t{n} * size;
                break;
            }
            case kTokOpenBrace: ++depth; break;
            case kTokCloseBrace:
                if (--depth == 0) return {};
                break;
            default: break;
        }
    }
}

Result<std::vector<XDataObject>> parse_binary(std::span<const std::uint8_t> bytes, bool float64) {
    std::vector<XDataObject> out;
    std::size_t pos = kHeaderSize;
    Cursor c{bytes, pos};
    while (c.left() >= 2) {
        const std::size_t at = pos;
        const std::uint16_t code = c.peek16();
        pos += 2;
        if (code == kTokName) {
            VANTO_TRY(type, read_x_binary_name(bytes, pos));
            VANTO_TRY(object, parse_x_binary_object(bytes, pos, float64, std::move(type)));
            out.push_back(std::move(object));
        } else if (code == kTokTemplate) {
            VANTO_CHECK(skip_binary_template(c, float64));
        } else if (code == 0) {
            break;
        } else {
            return fail(fmt::format("x: unexpected top level token {} at {}", code, at));
        }
    }
    return out;
}

bool is_blank(std::uint8_t b) { return b == '\t' || b == '\n' || b == '\r' || b == ' '; }
bool is_number_char(std::uint8_t b) {
    return (b >= '0' && b <= '9') || b == '+' || b == '-' || b == '.' || b == 'e' || b == 'E';
}
bool ends_word(std::uint8_t b) {
    return is_blank(b) || b == ',' || b == ';' || b == '<' || b == '{' || b == '}';
}

Result<std::vector<XDataObject>> parse_text(std::span<const std::uint8_t> body) {
    VANTO_TRY(tokens, tokenize_x_text(body));
    std::vector<XDataObject> out;
    std::size_t pos = 0;
    while (pos < tokens.size()) {
        const XToken& t = tokens[pos];
        ++pos;
        if (t.kind != XTokenKind::word) continue;
        if (t.text == "template") {
            int depth = 0;
            while (pos < tokens.size()) {
                const XTokenKind k = tokens[pos].kind;
                ++pos;
                if (k == XTokenKind::open_brace) {
                    ++depth;
                } else if (k == XTokenKind::close_brace) {
                    if (--depth == 0) break;
                }
            }
            continue;
        }
        VANTO_TRY(object, parse_x_text_object(tokens, pos, t.text));
        out.push_back(std::move(object));
    }
    return out;
}

// A text number: floats when written with a point or an exponent, else a
// signed whole number. Negative whole numbers are kept as their float value
// so that "-1" in a coordinate reads -1, not 4294967295.
XValue text_number(const std::string& text) {
    const auto as_float = [&] {
        std::string_view v = text;
        if (!v.empty() && v.front() == '+') v.remove_prefix(1);
        float f = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
        if (ec != std::errc{} || end != v.data() + v.size() || v.empty()) f = 0.0f;
        return XValue::real(f);
    };
    if (text.find_first_of(".eE") != std::string::npos) return as_float();
    std::string_view v = text;
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), magnitude);
    if (v.empty() || ec != std::errc{} || end != v.data() + v.size() ||
        magnitude > static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1u : 0u))
        return as_float();
    if (negative) return XValue::real(-static_cast<float>(magnitude));
    return XValue::integer(static_cast<std::uint32_t>(magnitude));
}

}  // namespace

XValue XValue::real(float f) { return {true, std::bit_cast<std::uint32_t>(f)}; }

float XValue::as_float() const { return is_float ? std::bit_cast<float>(bits) : static_cast<float>(bits); }

std::uint32_t XValue::as_count() const {
    if (!is_float) return bits;
    const float f = std::bit_cast<float>(bits);
    if (!(f > 0.0f)) return 0;
    if (f > 4294967040.0f) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(f);
}

Result<std::string> read_x_binary_name(std::span<const std::uint8_t> bytes, std::size_t& pos) {
    Cursor c{bytes, pos};
    VANTO_TRY(n, c.u32());
    if (c.left() < n) return fail("x eof");
    std::string text = latin1(bytes.subspan(pos, n));
    pos += n;
    return text;
}

Result<XDataObject> parse_x_binary_object(std::span<const std::uint8_t> bytes, std::size_t& pos, bool float64,
                                          std::string type_name, std::size_t depth) {
    if (depth > kMaxXNesting) return fail(objects_too_deep());
    Cursor c{bytes, pos};
    XDataObject object;
    if (c.left() >= 2 && c.peek16() == kTokName) {
        pos += 2;
        VANTO_TRY(name, read_x_binary_name(bytes, pos));
        object.name = std::move(name);
    }
    if (c.left() >= 2 && c.peek16() == kTokGuid) {
        pos += 2;
        VANTO_CHECK(c.skip(16));
    }
    if (c.left() < 2) return fail("x eof");
    if (const std::uint16_t code = c.peek16(); code != kTokOpenBrace)
        return fail(fmt::format("x: '{{' expected after {} (got {} at {})", type_name, code, pos));
    pos += 2;
    object.type_name = std::move(type_name);
    const std::size_t value_size = float64 ? 8 : 4;
    while (c.left() >= 2) {
        const std::uint16_t code = c.peek16();
        pos += 2;
        switch (code) {
            case kTokCloseBrace: return object;
            case kTokName: {
                VANTO_TRY(type, read_x_binary_name(bytes, pos));
                VANTO_TRY(child, parse_x_binary_object(bytes, pos, float64, std::move(type), depth + 1));
                object.order.push_back({XOrderKind::child, static_cast<std::uint32_t>(object.children.size())});
                object.children.push_back(std::move(child));
                break;
            }
            case kTokString: {
                VANTO_TRY(text, read_x_binary_name(bytes, pos));
                VANTO_CHECK(c.skip(2));
                object.strings.push_back(std::move(text));
                break;
            }
            case kTokInteger: {
                VANTO_TRY(v, c.u32());
                object.values.push_back(XValue::integer(v));
                break;
            }
            case kTokIntegerList: {
                VANTO_TRY(n, list_count(c, 4));
                object.values.reserve(object.values.size() + n);
                for (std::uint32_t i = 0; i < n; ++i, pos += 4) object.values.push_back(XValue::integer(c.u32_at(pos)));
                break;
            }
            case kTokFloatList: {
                VANTO_TRY(n, list_count(c, value_size));
                object.values.reserve(object.values.size() + n);
                for (std::uint32_t i = 0; i < n; ++i, pos += value_size) {
                    if (float64) {
                        std::uint64_t raw = c.u32_at(pos) | (std::uint64_t{c.u32_at(pos + 4)} << 32);
                        object.values.push_back(XValue::real(static_cast<float>(std::bit_cast<double>(raw))));
                    } else {
                        object.values.push_back({true, c.u32_at(pos)});
                    }
                }
                break;
            }
            case kTokGuid: VANTO_CHECK(c.skip(16)); break;
            case kTokOpenBrace: {
                std::string referenced;
                for (;;) {
                    if (c.left() < 2) return fail("x eof");
                    const std::uint16_t inner = c.peek16();
                    pos += 2;
                    if (inner == kTokCloseBrace) break;
                    if (inner == kTokName) {
                        VANTO_TRY(name, read_x_binary_name(bytes, pos));
                        referenced = std::move(name);
                    } else if (inner == kTokGuid) {
                        VANTO_CHECK(c.skip(16));
                    }
                }
                object.order.push_back({XOrderKind::reference, static_cast<std::uint32_t>(object.references.size())});
                object.references.push_back(std::move(referenced));
                break;
            }
            default: break;
        }
    }
    // The data ended between two tokens: the object is kept as read so far.
    return object;
}

Result<std::vector<XToken>> tokenize_x_text(std::span<const std::uint8_t> body) {
    std::vector<XToken> tokens;
    const std::size_t n = body.size();
    std::size_t i = 0;
    // Checked before the token's text is copied.
    const auto too_long = [&](std::size_t start, std::size_t end) {
        return end - start > kMaxXTextToken;
    };
    const auto refused = [&](std::size_t start) {
        return fail(fmt::format("x txt: token of more than {} bytes at byte {}", kMaxXTextToken, kHeaderSize + start));
    };
    while (i < n) {
        const std::uint8_t b = body[i];
        if (is_blank(b)) {
            ++i;
            continue;
        }
        const bool token = b != ',' && b != ';' && b != '#' && !(b == '/' && i + 1 < n && body[i + 1] == '/');
        if (token && tokens.size() == kMaxXTextTokens)
            return fail(fmt::format("x txt: more than {} tokens at byte {}", kMaxXTextTokens, kHeaderSize + i));
        if (b == '#' || (b == '/' && i + 1 < n && body[i + 1] == '/')) {
            while (i < n && body[i] != '\n') ++i;
        } else if (b == '"') {
            std::size_t end = i + 1;
            while (end < n && body[end] != '"') ++end;
            if (too_long(i + 1, end)) return refused(i);
            tokens.push_back({XTokenKind::string, latin1(body.subspan(i + 1, end - i - 1))});
            i = end < n ? end + 1 : n;
        } else if (b == '+' || b == '-' || b == '.' || (b >= '0' && b <= '9')) {
            std::size_t end = i;
            while (end < n && is_number_char(body[end])) ++end;
            if (too_long(i, end)) return refused(i);
            tokens.push_back({XTokenKind::number, std::string(body.begin() + i, body.begin() + end)});
            i = end;
        } else if (b == ',' || b == ';') {
            ++i;
        } else if (b == '<') {
            while (i < n && body[i] != '>') ++i;
            if (i < n) ++i;
            tokens.push_back({XTokenKind::guid, {}});
        } else if (b == '{') {
            tokens.push_back({XTokenKind::open_brace, {}});
            ++i;
        } else if (b == '}') {
            tokens.push_back({XTokenKind::close_brace, {}});
            ++i;
        } else {
            std::size_t end = i;
            while (end < n && !ends_word(body[end])) ++end;
            if (too_long(i, end)) return refused(i);
            tokens.push_back({XTokenKind::word, data::utf8_lossy(body.subspan(i, end - i))});
            i = end;
        }
    }
    return tokens;
}

Result<XDataObject> parse_x_text_object(const std::vector<XToken>& tokens, std::size_t& pos, std::string type_name,
                                        std::size_t depth) {
    if (depth > kMaxXNesting) return fail(objects_too_deep());
    XDataObject object;
    if (pos < tokens.size() && tokens[pos].kind == XTokenKind::word) object.name = tokens[pos++].text;
    if (pos >= tokens.size() || tokens[pos].kind != XTokenKind::open_brace)
        return fail(fmt::format("x txt: '{{' expected after {}", type_name));
    ++pos;
    for (;;) {
        if (pos >= tokens.size()) return fail(fmt::format("x txt: eof in {}", type_name));
        const XToken& t = tokens[pos++];
        switch (t.kind) {
            case XTokenKind::close_brace: object.type_name = std::move(type_name); return object;
            case XTokenKind::word: {
                VANTO_TRY(child, parse_x_text_object(tokens, pos, t.text, depth + 1));
                object.order.push_back({XOrderKind::child, static_cast<std::uint32_t>(object.children.size())});
                object.children.push_back(std::move(child));
                break;
            }
            case XTokenKind::string: object.strings.push_back(t.text); break;
            case XTokenKind::number: object.values.push_back(text_number(t.text)); break;
            case XTokenKind::open_brace: {
                std::string referenced;
                for (;;) {
                    if (pos >= tokens.size()) return fail(fmt::format("x txt: eof in {}", type_name));
                    const XToken& inner = tokens[pos++];
                    if (inner.kind == XTokenKind::close_brace) break;
                    if (inner.kind == XTokenKind::word) referenced = inner.text;
                }
                object.order.push_back({XOrderKind::reference, static_cast<std::uint32_t>(object.references.size())});
                object.references.push_back(std::move(referenced));
                break;
            }
            case XTokenKind::guid:
            case XTokenKind::separator: break;
        }
    }
}

Result<math::Mat4> read_x_matrix(std::span<const XValue> values, std::size_t& pos) {
    if (pos > values.size() || values.size() - pos < 16) return fail("x data underrun");
    math::Mat4 m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = values[pos + static_cast<std::size_t>(i)].as_float();
    pos += 16;
    return m;
}

std::size_t mszip_filler_allowance(std::size_t body_size) { return std::max(body_size, kMszipBlockMaxDecoded); }

namespace {

// Decodes the compressed body onto the end of `out`, whose first `base` bytes
// (the file header when the caller re-heads the data) are not history.
// Offsets in messages count from the start of the file.
Result<void> inflate_mszip(std::span<const std::uint8_t> body, std::vector<std::uint8_t>& out, std::size_t base) {
    if (body.size() < 4) return fail("mszip: short");
    std::size_t pos = 0;
    Cursor c{body, pos};
    const std::uint32_t declared = c.u32_at(0);
    pos = 4;
    // The declared size is only a stopping point: the output grows block by
    // block, so a lying header costs nothing. What the blocks themselves may
    // add is bounded by the ceiling and the filler allowance.
    const std::size_t filler_allowed = mszip_filler_allowance(body.size());
    std::size_t filler = 0;
    std::vector<std::uint8_t> area(kMszipHistory + kMszipBlockRoom);
    std::size_t damaged = 0;
    while (c.left() >= 4 && out.size() - base < declared) {
        const std::size_t block_at = kHeaderSize + pos;
        const std::size_t decoded_size = platform::load_u16_le(body.data() + pos);
        const std::size_t stored = platform::load_u16_le(body.data() + pos + 2);
        pos += 4;
        if (stored < 2 || c.left() < stored || body[pos] != 'C' || body[pos + 1] != 'K')
            return fail("mszip: block signature");
        if (out.size() - base + decoded_size > kMaxXDecodedBytes)
            return fail(fmt::format("mszip: decoded data passes {} bytes (block at byte {})", kMaxXDecodedBytes,
                                    block_at));
        const std::span<const std::uint8_t> deflate = body.subspan(pos + 2, stored - 2);
        pos += stored;

        const std::size_t history = std::min(out.size() - base, kMszipHistory);
        if (history > 0) std::memcpy(area.data(), out.data() + out.size() - history, history);
        std::memset(area.data() + history, 0, kMszipBlockRoom);

        z_stream z{};
        bool good = false;
        std::size_t written = 0;
        if (inflateInit2(&z, -15) == Z_OK) {
            if (history == 0 ||
                inflateSetDictionary(&z, area.data(), static_cast<uInt>(history)) == Z_OK) {
                z.next_in = const_cast<Bytef*>(deflate.data());
                z.avail_in = static_cast<uInt>(deflate.size());
                z.next_out = area.data() + history;
                z.avail_out = static_cast<uInt>(kMszipBlockRoom);
                int rc = Z_OK;
                while (rc == Z_OK && z.avail_out > 0) {
                    rc = inflate(&z, Z_NO_FLUSH);
                    if (rc == Z_BUF_ERROR) break;
                }
                written = kMszipBlockRoom - z.avail_out;
                good = rc == Z_STREAM_END && written == decoded_size;
            }
            inflateEnd(&z);
        }
        if (!good) ++damaged;
        const std::size_t kept = std::min(written, decoded_size);
        filler += decoded_size - kept;
        if (filler > filler_allowed)
            return fail(fmt::format("mszip: damaged blocks fill {} bytes, more than the {} allowed (block at byte {})",
                                    filler, filler_allowed, block_at));
        out.insert(out.end(), area.begin() + static_cast<std::ptrdiff_t>(history),
                   area.begin() + static_cast<std::ptrdiff_t>(history + kept));
        out.resize(out.size() + (decoded_size - kept), 0);
    }
    if (damaged > 0) log::warn(kLogTarget, "mszip: {} damaged block(s) recovered", damaged);
    if (out.size() == base) return fail("mszip inflate: nothing decoded");
    return {};
}

}  // namespace

Result<std::vector<std::uint8_t>> decompress_mszip(std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> out;
    VANTO_CHECK(inflate_mszip(body, out, 0));
    return out;
}

Result<std::vector<XDataObject>> parse_x_file(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "xof ", 4) != 0) return fail("not a DirectX file");
    const std::span<const std::uint8_t> format = bytes.subspan(8, 4);
    const auto is = [&](const char* f) { return std::memcmp(format.data(), f, 4) == 0; };
    if (is("bin ")) return parse_binary(bytes, std::memcmp(bytes.data() + 12, "0064", 4) == 0);
    if (is("txt ")) return parse_text(bytes.subspan(kHeaderSize));
    if (is("tzip") || is("bzip")) {
        // Decoded straight behind a copy of the header: the data is never held twice.
        std::vector<std::uint8_t> whole(bytes.begin(), bytes.begin() + kHeaderSize);
        std::memcpy(whole.data() + 8, is("tzip") ? "txt " : "bin ", 4);
        VANTO_CHECK(inflate_mszip(bytes.subspan(kHeaderSize), whole, kHeaderSize));
        // The decoded data is never examined for a second header.
        if (is("tzip")) return parse_text(std::span(whole).subspan(kHeaderSize));
        return parse_binary(whole, std::memcmp(bytes.data() + 12, "0064", 4) == 0);
    }
    return fail(fmt::format("x format {}", data::utf8_lossy(format)));
}

}  // namespace vanto::skin
