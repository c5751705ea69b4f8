#include "gm/gm_request.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>
#include <utility>

#include "data/text.hpp"
#include "net/wire.hpp"

namespace vanto::gm {

namespace {

void put_le(GmBytes& b, std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void write_u32_at(GmBytes& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

GmRequest::GmRequest(std::uint32_t type) : bytes_(8, 0) { write_u32_at(bytes_, 4, type); }

void GmRequest::put_u8(std::uint64_t v) { put_le(bytes_, v, 1); }
void GmRequest::put_u16(std::uint64_t v) { put_le(bytes_, v, 2); }
void GmRequest::put_u32(std::uint64_t v) { put_le(bytes_, v, 4); }
void GmRequest::put_u64(std::uint64_t v) { put_le(bytes_, v, 8); }
void GmRequest::put_f32(float v) { put_le(bytes_, std::bit_cast<std::uint32_t>(v), 4); }
void GmRequest::put_zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }

void GmRequest::put_text(std::string_view text, std::size_t width) {
    const std::size_t n = gm_text_length(text, width);
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    put_zeros(width - n);
}

GmBytes GmRequest::finish() {
    write_u32_at(bytes_, 0, static_cast<std::uint32_t>(bytes_.size()));
    return std::exchange(bytes_, {});
}

GmRequest gm_msg_new(std::uint32_t code) { return GmRequest(net::kGameMsgBase + code); }

std::size_t gm_text_length(std::string_view text, std::size_t width) {
    if (width == 0) return 0;
    std::size_t n = std::min(width - 1, text.size());
    // Never split a character: back off while the byte after the cut continues one.
    while (n > 0 && n < text.size() && (static_cast<std::uint8_t>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

GmBytes build_gm(Gm which, std::span<const GmValue> values) {
    const GmRecord& r = gm_record(which);
    GmRequest q = gm_msg_new(r.code);
    std::size_t next = 0;  // the zero bytes take no value
    for (std::size_t i = 0; i < r.field_count; ++i) {
        const GmField f = r.fields[i];
        if (f == GmField::zero6) {
            q.put_zeros(6);
            continue;
        }
        const bool given = next < values.size();
        const GmValue* v = given ? &values[next] : nullptr;
        ++next;
        if (gm_text_field(f)) {
            q.put_text(given && v->kind == GmValue::Kind::text ? v->text : std::string_view{}, gm_field_width(f));
            continue;
        }
        if (f == GmField::f32) {
            float x = 0;
            if (given && v->kind == GmValue::Kind::real) x = v->real;
            if (given && v->kind == GmValue::Kind::integer) x = static_cast<float>(v->integer);
            q.put_f32(x);
            continue;
        }
        const std::uint64_t x = given && v->kind == GmValue::Kind::integer ? static_cast<std::uint64_t>(v->integer) : 0;
        switch (f) {
            case GmField::u8: q.put_u8(x); break;
            case GmField::u16: q.put_u16(x); break;
            case GmField::u32: q.put_u32(x); break;
            default: q.put_u64(x); break;
        }
    }
    return q.finish();
}

GmBytes build_item_summon(std::uint32_t item_id, std::uint16_t amount, std::string_view password) {
    GmRequest q(net::kGameMsgBase + gm_record(Gm::item_summon).code);
    q.put_u32(item_id);
    q.put_u16(amount);
    q.put_zeros(6);
    q.put_text(password, 64);
    return q.finish();
}

std::int64_t parse_gm_int(std::string_view text) {
    std::string_view t = data::trim_white_space(text);
    if (t.empty()) return 0;
    bool negative = false;
    if (t.front() == '-') {
        negative = true;
        t.remove_prefix(1);
    }
    std::size_t n = 0;
    while (n < t.size() && ascii_digit(t[n])) ++n;
    if (n == 0) return 0;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + n, value);
    if (ec != std::errc{} || value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return 0;
    const auto v = static_cast<std::int64_t>(value);
    return negative ? -v : v;
}

float parse_gm_float(std::string_view text) {
    const std::string_view t = data::trim_white_space(text);
    std::size_t n = 0;
    while (n < t.size() && (ascii_digit(t[n]) || t[n] == '+' || t[n] == '-' || t[n] == '.')) ++n;
    std::string_view run = t.substr(0, n);
    if (run.empty()) return 0.0f;
    // One optional sign, then digits with at most one point and at least one digit.
    std::string_view body = run;
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    std::size_t digits = 0, points = 0;
    for (char c : body) {
        if (ascii_digit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return 0.0f;
    }
    if (digits == 0 || points > 1) return 0.0f;
    float value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
    if (ec != std::errc{} || end != body.data() + body.size()) return 0.0f;
    return negative ? -value : value;
}

std::uint32_t parse_gm_id(std::string_view first, std::string_view second) {
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(parse_gm_int(first)) & 0xFFFFu);
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(parse_gm_int(second)));
    return (high << 16) | low;
}

std::optional<OnOff> parse_on_off(std::string_view word) {
    if (word == "on") return OnOff::on;
    if (word == "off") return OnOff::off;
    return std::nullopt;
}

std::optional<std::uint32_t> parse_weather_word(std::string_view word) {
    if (word == "rain") return 1u;
    if (word == "snow") return 2u;
    if (word == "leave") return 4u;
    if (word == "spore") return 8u;
    return std::nullopt;
}

}  // namespace vanto::gm
