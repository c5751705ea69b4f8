#include "net/wire.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <fmt/core.h>

#include "platform/byte_order.hpp"
#include "platform/panic.hpp"
#include "platform/utf8.hpp"

namespace vanto::net {

namespace wire_detail {

// Control characters are left out.
template <class Text>
void append_code_point(Text& out, std::uint32_t cp) {
    if (cp < 32 || (cp >= 127 && cp <= 159)) return;
    platform::append_utf8(out, cp);
}

// Decodes strict UTF-8 into code points; false on any invalid sequence.
template <class Text>
bool decode_utf8(ByteView b, Text& out) {
    std::size_t i = 0;
    while (i < b.size()) {
        std::uint8_t c = b[i];
        std::uint32_t cp;
        std::size_t extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        if (b.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            std::uint8_t cc = b[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        append_code_point(out, cp);
        i += extra + 1;
    }
    return true;
}

// A caller's fixed buffer as a text: what does not fit is left out.
struct SpanText {
    std::span<char> out;
    std::size_t size = 0;
    bool dropped = false;
    SpanText& operator+=(char c) {
        if (size < out.size()) out[size++] = c;
        else dropped = true;
        return *this;
    }
    void clear() {
        size = 0;
        dropped = false;
    }
};

// The field of read_wire_text: up to its first zero byte, within the message.
ByteView wire_text_field(ByteView m, std::size_t offset, std::size_t width) {
    if (offset >= m.size()) return {};
    ByteView field = m.subspan(offset, std::min(width, m.size() - offset));
    std::size_t len = 0;
    while (len < field.size() && field[len] != 0) ++len;
    return field.first(len);
}

template <class Text>
void decode_wire_text(ByteView field, Text& out) {
    if (!decode_utf8(field, out)) {
        out.clear();
        for (std::uint8_t c : field) append_code_point(out, c);
    }
}

}  // namespace wire_detail

std::uint8_t get_u8(ByteView m, std::size_t o) { return platform::le_or_zero<std::uint8_t>(m, o); }
std::uint16_t get_u16(ByteView m, std::size_t o) { return platform::le_or_zero<std::uint16_t>(m, o); }
std::uint32_t get_u32(ByteView m, std::size_t o) { return platform::le_or_zero<std::uint32_t>(m, o); }
std::uint64_t get_u64(ByteView m, std::size_t o) { return platform::le_or_zero<std::uint64_t>(m, o); }
std::int16_t get_i16(ByteView m, std::size_t o) { return static_cast<std::int16_t>(get_u16(m, o)); }
std::int32_t get_i32(ByteView m, std::size_t o) { return static_cast<std::int32_t>(get_u32(m, o)); }
float get_f32(ByteView m, std::size_t o) { return std::bit_cast<float>(get_u32(m, o)); }
std::array<float, 3> get_f32x3(ByteView m, std::size_t o) { return {get_f32(m, o), get_f32(m, o + 4), get_f32(m, o + 8)}; }
bool finite_f32x3(const std::array<float, 3>& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

std::size_t utf8_cut_length(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text.size();
    std::size_t cut = max_bytes;
    while (cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

std::string read_wire_text(ByteView m, std::size_t offset, std::size_t width) {
    const ByteView field = wire_detail::wire_text_field(m, offset, width);
    // Most texts are plain printable ASCII: taken as they are.
    const bool plain = std::all_of(field.begin(), field.end(), [](std::uint8_t c) { return c >= 32 && c < 127; });
    if (plain) return std::string(reinterpret_cast<const char*>(field.data()), field.size());
    std::string out;
    out.reserve(field.size());
    wire_detail::decode_wire_text(field, out);
    return out;
}

std::string read_wire_text_kept(ByteView m, std::size_t offset, std::size_t width) {
    const ByteView field = wire_detail::wire_text_field(m, offset, width);
    std::string checked;
    // Valid UTF-8 is taken byte for byte, so its control characters stay.
    if (wire_detail::decode_utf8(field, checked)) return std::string(reinterpret_cast<const char*>(field.data()), field.size());
    std::string out;
    out.reserve(field.size() * 2);
    for (std::uint8_t c : field) platform::append_utf8(out, c);
    return out;
}

std::size_t read_wire_text_to(ByteView m, std::size_t offset, std::size_t width, std::span<char> out) {
    wire_detail::SpanText text{out};
    wire_detail::decode_wire_text(wire_detail::wire_text_field(m, offset, width), text);
    if (!text.dropped || text.size == 0) return text.size;
    // A character cut at the buffer's end is left out whole.
    std::size_t lead = text.size - 1;
    while (lead > 0 && (static_cast<std::uint8_t>(out[lead]) & 0xC0) == 0x80) --lead;
    const auto c = static_cast<std::uint8_t>(out[lead]);
    const std::size_t need = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    return text.size - lead < need ? lead : text.size;
}

std::string read_wire_lines(ByteView m, std::size_t offset, std::size_t width) {
    if (offset >= m.size()) return {};
    ByteView field = m.subspan(offset, std::min(width, m.size() - offset));
    std::size_t len = 0;
    while (len < field.size() && field[len] != 0) ++len;
    Bytes lines;
    lines.reserve(len);
    for (std::size_t i = 0; i < len; ++i) {
        if (field[i] != '\r') {
            lines.push_back(field[i]);
            continue;
        }
        lines.push_back('\n');
        if (i + 1 < len && field[i + 1] == '\n') ++i;
    }
    // The whole field decides between UTF-8 and Latin-1; line breaks never
    // split a UTF-8 character, so each line then decodes alone.
    std::string out;
    const bool utf8 = wire_detail::decode_utf8(lines, out);
    out.clear();
    out.reserve(lines.size());
    std::size_t start = 0;
    while (start <= lines.size()) {
        std::size_t end = start;
        while (end < lines.size() && lines[end] != '\n') ++end;
        const ByteView line = ByteView(lines).subspan(start, end - start);
        if (utf8)
            wire_detail::decode_utf8(line, out);
        else
            for (std::uint8_t c : line) wire_detail::append_code_point(out, c);
        if (end == lines.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

MessageBuilder::MessageBuilder(std::uint32_t type, std::size_t size) : bytes_(size, 0) {
    if (size < kHeaderSize) vanto::panic(fmt::format("message {} built with size {}", type, size));
    u32(0, static_cast<std::uint32_t>(size));
    u32(4, type);
}

std::uint8_t* MessageBuilder::at(std::size_t offset, std::size_t length) {
    if (offset > bytes_.size() || bytes_.size() - offset < length)
        vanto::panic(fmt::format("message {}: write of {} bytes at {} past its size {}", get_u32(bytes_, 4),
                                 length, offset, bytes_.size()));
    return bytes_.data() + offset;
}

MessageBuilder& MessageBuilder::u8(std::size_t o, std::uint8_t v) {
    *at(o, 1) = v;
    return *this;
}
MessageBuilder& MessageBuilder::u16(std::size_t o, std::uint16_t v) {
    std::uint8_t* p = at(o, 2);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    return *this;
}
MessageBuilder& MessageBuilder::u32(std::size_t o, std::uint32_t v) {
    std::uint8_t* p = at(o, 4);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return *this;
}
MessageBuilder& MessageBuilder::u64(std::size_t o, std::uint64_t v) {
    std::uint8_t* p = at(o, 8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return *this;
}
MessageBuilder& MessageBuilder::f32(std::size_t o, float v) { return u32(o, std::bit_cast<std::uint32_t>(v)); }

MessageBuilder& MessageBuilder::text(std::size_t o, std::string_view t, std::size_t max_bytes) {
    std::size_t n = utf8_cut_length(t, max_bytes);
    if (n) std::memcpy(at(o, n), t.data(), n);
    return *this;
}

MessageBuilder& MessageBuilder::bytes(std::size_t o, ByteView b) {
    if (!b.empty()) std::memcpy(at(o, b.size()), b.data(), b.size());
    return *this;
}

std::span<std::uint8_t> MessageBuilder::window(std::size_t o, std::size_t length) {
    return {at(o, length), length};
}

NetMessage build_game_msg(std::uint32_t code, ByteView body) {
    MessageBuilder b(kGameMsgBase + code, kHeaderSize + body.size());
    b.bytes(kHeaderSize, body);
    return b.take();
}

void FrameReader::feed(ByteView bytes) {
    if (start_ > 0) {
        // Compact in place so a long session keeps one buffer of steady size.
        std::size_t left = buffer_.size() - start_;
        if (left) std::memmove(buffer_.data(), buffer_.data() + start_, left);
        buffer_.resize(left);
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

Result<std::optional<ByteView>> FrameReader::next() {
    std::size_t left = buffer_.size() - start_;
    if (left < 4) return std::optional<ByteView>{};
    ByteView rest(buffer_.data() + start_, left);
    std::uint32_t size = get_u32(rest, 0);
    if (size < kMinMessageSize || size > kMaxMessageSize)
        return fail(fmt::format("message size {} outside {}..{}", size, kMinMessageSize, kMaxMessageSize));
    if (left < size) return std::optional<ByteView>{};
    start_ += size;
    return std::optional<ByteView>{rest.first(size)};
}

void FrameReader::clear() {
    // Handed back, not kept: a view into a cleared reader must not find its
    // old bytes still there.
    Bytes().swap(buffer_);
    start_ = 0;
}

std::optional<NamedRecord> read_named_record(ByteView bytes, std::size_t position) {
    if (position > bytes.size() || bytes.size() - position < kNamedRecordSize) return std::nullopt;
    ByteView r = bytes.subspan(position, kNamedRecordSize);
    NamedRecord out{get_u32(r, 0), get_u32(r, 4), get_u16(r, 8), get_u16(r, 10), {}};
    std::copy_n(r.data() + 12, kNamedRecordNameWidth, out.name_field.data());
    return out;
}

std::string NamedRecord::name() const { return read_wire_text(name_field, 0, name_field.size()); }

}  // namespace vanto::net
