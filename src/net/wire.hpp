#pragma once
// The wire core: message building and bounded reading, text fields and framing.
// Every message is a u32 total size (header included) and a u32 type, then a
// fixed little-endian body built zero-filled at its full size.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/error.hpp"

namespace vanto::net {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
// One whole message, header included.
using NetMessage = Bytes;

inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kMinMessageSize = 8;
inline constexpr std::size_t kMaxMessageSize = 2048;
// The log target of the whole protocol layer.
inline constexpr std::string_view kLogTarget = "VantoClient::net";
// Game messages are numbered from here: type = kGameMsgBase + code.
inline constexpr std::uint32_t kGameMsgBase = 2892;

// Readers of a received message: a field that lies (partly) past the message's
// end reads as 0, so a short message never reads foreign bytes.
std::uint8_t get_u8(ByteView m, std::size_t offset);
std::uint16_t get_u16(ByteView m, std::size_t offset);
std::uint32_t get_u32(ByteView m, std::size_t offset);
std::uint64_t get_u64(ByteView m, std::size_t offset);
std::int16_t get_i16(ByteView m, std::size_t offset);
std::int32_t get_i32(ByteView m, std::size_t offset);
float get_f32(ByteView m, std::size_t offset);
// Three f32 in a row: a point or direction (x, y, z).
std::array<float, 3> get_f32x3(ByteView m, std::size_t offset);
// Whether all three are finite numbers. A point with a NaN or an infinity
// spreads into every sum it enters (distances, paths, camera), so decoders
// refuse records whose places are not.
bool finite_f32x3(const std::array<float, 3>& v);
inline std::uint32_t message_size_field(ByteView m) { return get_u32(m, 0); }
inline std::uint32_t message_type(ByteView m) { return get_u32(m, 4); }

// The length of the longest prefix of `text` of at most `max_bytes` bytes that
// does not split a UTF-8 character.
std::size_t utf8_cut_length(std::string_view text, std::size_t max_bytes);

// A zero-padded fixed-width text field: up to its first zero byte or `width`
// (and never past the message end), UTF-8 when valid else Latin-1, with control
// characters (below 32 and 127..159) dropped.
std::string read_wire_text(ByteView m, std::size_t offset, std::size_t width);
// The same with the control characters kept, for a text the client only ever
// passes on as an argument of its own template.
std::string read_wire_text_kept(ByteView m, std::size_t offset, std::size_t width);
// The same into a caller's buffer (a name held in place, so a plain record
// stays plain): the bytes written; what does not fit is left out, never
// half a character.
std::size_t read_wire_text_to(ByteView m, std::size_t offset, std::size_t width, std::span<char> out);
// The same for a field of several lines: CR LF and a lone CR become LF, which
// is kept; the other control characters are dropped.
std::string read_wire_lines(ByteView m, std::size_t offset, std::size_t width);

// Builds one message: zero-filled body of the full size, header written.
// Writing outside the message is a programming error and panics.
class MessageBuilder {
public:
    MessageBuilder(std::uint32_t type, std::size_t size);
    MessageBuilder& u8(std::size_t offset, std::uint8_t v);
    MessageBuilder& u16(std::size_t offset, std::uint16_t v);
    MessageBuilder& u32(std::size_t offset, std::uint32_t v);
    MessageBuilder& u64(std::size_t offset, std::uint64_t v);
    MessageBuilder& i16(std::size_t offset, std::int16_t v) { return u16(offset, static_cast<std::uint16_t>(v)); }
    MessageBuilder& i32(std::size_t offset, std::int32_t v) { return u32(offset, static_cast<std::uint32_t>(v)); }
    MessageBuilder& f32(std::size_t offset, float v);
    // Copies at most `max_bytes` bytes of `text`, cut back to a UTF-8 boundary;
    // the rest of the field stays zero.
    MessageBuilder& text(std::size_t offset, std::string_view text, std::size_t max_bytes);
    MessageBuilder& bytes(std::size_t offset, ByteView b);
    std::span<std::uint8_t> window(std::size_t offset, std::size_t length);
    ByteView view() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    NetMessage take() { return std::move(bytes_); }

private:
    std::uint8_t* at(std::size_t offset, std::size_t length);
    Bytes bytes_;
};

// u32 size = body + 8, u32 type = kGameMsgBase + code, then the body.
NetMessage build_game_msg(std::uint32_t code, ByteView body);

// Splits a received byte stream into whole messages. A size field outside
// 8..2048 is an error; the reader must then be dropped with its connection.
class FrameReader {
public:
    void feed(ByteView bytes);
    // The next whole message (valid until the next feed or clear), none when
    // more bytes are needed, or an error naming the bad size.
    Result<std::optional<ByteView>> next();
    void clear();
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    Bytes buffer_;
    std::size_t start_ = 0;
};

// A list of at most N plain values held in place, so decoding one into an
// event allocates nothing. Slots past the count are never read.
template <class T, std::size_t N>
class FixedList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    // User-provided, so that value-initialising a list does not zero the slots.
    FixedList() {}
    // Values past the capacity are left out.
    FixedList(std::initializer_list<T> values) {
        for (const T& v : values) push_back(v);
    }
    FixedList(const FixedList& other) noexcept { copy_from(other); }
    FixedList& operator=(const FixedList& other) noexcept {
        if (this != &other) copy_from(other);
        return *this;
    }

    static constexpr std::size_t capacity() { return N; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // False (and nothing kept) when the list is full.
    bool push_back(const T& v) {
        if (count_ == N) return false;
        std::construct_at(slots_.items + count_, v);
        ++count_;
        return true;
    }
    void clear() { count_ = 0; }
    T* begin() { return slots_.items; }
    T* end() { return slots_.items + count_; }
    const T* begin() const { return slots_.items; }
    const T* end() const { return slots_.items + count_; }
    T& operator[](std::size_t i) { return slots_.items[i]; }
    const T& operator[](std::size_t i) const { return slots_.items[i]; }

    friend bool operator==(const FixedList& a, const FixedList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    void copy_from(const FixedList& other) noexcept {
        count_ = other.count_;
        for (std::size_t i = 0; i < count_; ++i) std::construct_at(slots_.items + i, other.slots_.items[i]);
    }
    // A union leaves the unused slots unwritten: a full list is large.
    union Slots {
        Slots() {}
        T items[N];
    } slots_;
    std::size_t count_ = 0;
};

// The 45-byte named record of the 1908/1910 messages: u32 +0, u32 +4, u16 +8,
// u16 +10 and a 33-byte name at +12. The name is kept as sent and decoded on
// use, so a list of records is plain bytes.
inline constexpr std::size_t kNamedRecordSize = 45;
inline constexpr std::size_t kNamedRecordNameWidth = 33;
struct NamedRecord {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint16_t third = 0;
    std::uint16_t fourth = 0;
    std::array<std::uint8_t, kNamedRecordNameWidth> name_field{};
    // The name as read_wire_text reads it.
    std::string name() const;
};
// None when fewer than 45 bytes are left at `position`.
std::optional<NamedRecord> read_named_record(ByteView bytes, std::size_t position);

}  // namespace vanto::net
