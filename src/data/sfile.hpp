#pragma once
// The bounded reader of the game's versioned binary data files: a 132-byte header
// (128-byte type name, u32 version) and a body each loader reads field by field.
// Every read checks the bytes left first and gives its value or an error naming
// the file; no read goes past the buffer and nothing aborts.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/encode_type.hpp"
#include "data/text.hpp"
#include "platform/byte_order.hpp"
#include "platform/error.hpp"

namespace vanto::data {

struct DataKeys;
struct GlconstText;

inline constexpr std::size_t kSerialHeaderSize = 132;
inline constexpr std::size_t kSerialTypeNameSize = 128;
// Longest text `read_string` accepts.
inline constexpr std::uint32_t kMaxSerialStringLength = 1048576;
// Largest count `read_count` (and so every counted array) accepts.
inline constexpr std::uint32_t kMaxSerialCount = 10000;

// The id of a game object: main in the low 16 bits, sub in the high 16 bits, as
// stored (u16 main, then u16 sub). All bits set is the none id.
struct NativeId {
    std::uint32_t value = 0xFFFFFFFFu;

    static constexpr NativeId none() { return NativeId{}; }
    static constexpr NativeId from_parts(std::uint16_t main, std::uint16_t sub) {
        return NativeId{static_cast<std::uint32_t>(main) | (static_cast<std::uint32_t>(sub) << 16)};
    }
    constexpr std::uint16_t main() const { return static_cast<std::uint16_t>(value & 0xFFFFu); }
    constexpr std::uint16_t sub() const { return static_cast<std::uint16_t>(value >> 16); }
    constexpr bool is_none() const { return value == 0xFFFFFFFFu; }
    friend constexpr bool operator==(NativeId, NativeId) = default;
};

using SerialVec3 = std::array<float, 3>;
using SerialVec4 = std::array<float, 4>;
using SerialMatrix4 = std::array<float, 16>;  // rows as stored

// One list collection of `next_counted_string` / `next_counted_u32`: how many items
// are still to come and the error that ended the list, if one did.
struct CountedCollector {
    std::uint64_t remaining = 0;
    std::optional<Error> error;
};

// A read position for a loop of reads, taken from a SerialFile and handed back to
// it. It is a small value the loader keeps as a local, so the compiler keeps it in
// registers: a read is one compare against a limit the loop keeps out, a load and
// an add. A read that does not fit stops the cursor where that read starts and
// records its size; it and every later read give zero (an empty view for bytes),
// so a loader checks `ok()` once per record (or after the loop) rather than after
// each value. The error is made once, by `SerialFile::settle`, with the message
// and offset the file's own reads would give at the first failing read. Groups
// (vectors, matrices) are checked once; one that does not fit fails at the value
// single reads would fail at.
class SerialCursor {
public:
    bool ok() const { return !failed_; }
    std::uint64_t position() const { return pos_ + skew_; }
    std::uint64_t remaining() const { return limit_ - pos_; }

    std::uint8_t u8() { return fits<1>() ? data_[step(1)] : static_cast<std::uint8_t>(stop(1, 1)); }
    std::uint16_t u16() {
        if (!fits<2>()) [[unlikely]]
            return static_cast<std::uint16_t>(stop(2, 2));
        return platform::load_u16_le(data_ + step(2));
    }
    std::uint32_t u32() {
        if (!fits<4>()) [[unlikely]]
            return stop(4, 4);
        return load_u32(step(4));
    }
    std::uint64_t u64() {
        if (!fits<8>()) [[unlikely]]
            return stop(8, 8);
        const std::uint64_t at = step(8);
        return load_u32(at) | (static_cast<std::uint64_t>(load_u32(at + 4)) << 32);
    }
    float f32() { return std::bit_cast<float>(u32()); }
    bool bool32() { return u32() != 0; }
    // Read as two u16, so a file ending inside it fails where single reads would.
    NativeId native_id() {
        if (!fits<4>()) [[unlikely]]
            return NativeId{stop(4, 2)};
        return NativeId{load_u32(step(4))};
    }
    SerialVec3 vec3() { return f32s<3>(); }
    SerialVec4 vec4() { return f32s<4>(); }
    SerialMatrix4 matrix4() { return f32s<16>(); }
    void skip(std::uint64_t n) {
        if (fits(n)) [[likely]]
            pos_ += n;
        else
            stop(n, n);
    }
    // A view into the file's bytes, valid while the file lives and is not switched again.
    std::span<const std::uint8_t> bytes(std::uint64_t n) {
        if (!fits(n)) [[unlikely]] {
            stop(n, n);
            return {};
        }
        return {data_ + step(n), static_cast<std::size_t>(n)};
    }
    // u32 length (at most kMaxSerialStringLength), then Latin-1 text up to its
    // first NUL, as `SerialFile::read_string`. A longer length stops the cursor
    // after it, with read_string's message.
    std::string text() {
        const std::uint32_t n = u32();
        if (n > kMaxSerialStringLength) [[unlikely]] {
            refuse_length(n);
            return {};
        }
        const std::span<const std::uint8_t> b = bytes(n);
        return b.empty() ? std::string() : latin1_to_string(b);
    }

private:
    friend class SerialFile;
    SerialCursor(const std::uint8_t* data, std::uint64_t pos, std::uint64_t limit, std::uint64_t skew, bool barred)
        : data_(data), pos_(pos), limit_(limit), skew_(skew), barred_(barred) {}

    // For the fixed-size reads: one add and one compare. `pos_ <= limit_` holds
    // and both are at most a buffer's size, so the sum cannot wrap.
    template <std::uint64_t N>
    bool fits() const {
        static_assert(N <= 64);
        return pos_ + N <= limit_;
    }
    // For sizes from the data: no sum that could wrap. A position past the end or
    // an unreadable body fails every read, even of zero bytes, as the file's own
    // reads do.
    bool fits(std::uint64_t n) const { return n <= limit_ - pos_ && !barred_; }
    std::uint64_t step(std::uint64_t n) {
        const std::uint64_t at = pos_;
        pos_ = at + n;
        return at;
    }
    std::uint32_t load_u32(std::uint64_t at) const {
        return platform::load_u32_le(data_ + at);
    }
    // The failing path of a `total`-byte read made of `unit`-byte values: it moves
    // past the whole values that fit, as single reads would, records the size of
    // the first that does not (the first failure is kept) and stops every later
    // read. Gives the failed read's zero. Only scalars and no call, so the cursor
    // stays a value the compiler may keep in registers.
    std::uint32_t stop(std::uint64_t total, std::uint64_t unit) {
        if (!failed_) {
            const std::uint64_t fit_units = unit != 0 ? (limit_ - pos_) / unit : 0;
            pos_ += std::min(fit_units, unit != 0 ? total / unit : 0) * unit;
            short_ = unit;
            failed_ = true;
        }
        limit_ = pos_;
        return 0;
    }
    void refuse_length(std::uint32_t n) {
        if (!failed_) {
            refused_length_ = n;
            failed_ = true;
        }
        limit_ = pos_;
    }
    template <std::size_t N>
    std::array<float, N> f32s() {
        std::array<float, N> out{};
        if (fits<4 * N>()) [[likely]] {
            const std::uint64_t at = step(4 * N);
            for (std::size_t i = 0; i < N; ++i) out[i] = std::bit_cast<float>(load_u32(at + 4 * i));
        } else {
            stop(4 * N, 4);
        }
        return out;
    }

    const std::uint8_t* data_;
    std::uint64_t pos_;    // at most limit_
    std::uint64_t limit_;  // the bytes' size; pos_ once the cursor has stopped
    std::uint64_t skew_;   // how far past the end the file's position was (then limit_ is pos_)
    std::uint64_t short_ = 0;  // the size of the first value that did not fit
    std::uint32_t refused_length_ = 0;  // or the text length that was too long
    bool barred_;              // no read can succeed, not even of zero bytes
    // Starts false, so a loop's per-read `ok()` check folds into the bounds check.
    bool failed_ = false;
};

class SerialFile {
public:
    EncodeType encode_type = EncodeType::None;
    std::vector<std::uint8_t> data;  // the whole file, header included
    std::string type_name;           // the header's, for the loader; never compared here
    std::string name;                // prefixes every message
    std::uint64_t position = kSerialHeaderSize;
    std::uint32_t version = 0;
    // The keys whose encode tables a switch of encode type reads: those the file
    // was opened with, which outlive it. None: no table is configured.
    const DataKeys* keys = nullptr;

    std::size_t size() const { return data.size(); }
    std::uint64_t remaining() const { return position < data.size() ? data.size() - position : 0; }

    // An encode-type switch whose table is not configured leaves the body unreadable:
    // every later read then fails with that error, so loaders stop instead of parsing
    // scrambled bytes. This reports that state.
    Result<void> status() const;

    // A cursor at `position` for a loop of reads (see SerialCursor). The file is
    // not read directly while a cursor is out: `settle` hands the position back.
    SerialCursor cursor() const {
        // A position past the end: a cursor at the end whose position still reads
        // as the file's. An unreadable body: no bytes left, and the first read's
        // error is the body's (`take_failure` gives it first).
        const std::uint64_t at = std::min<std::uint64_t>(position, data.size());
        const bool unreadable = fault_.has_value();
        return SerialCursor(data.data(), at, unreadable ? at : data.size(), position - at,
                            unreadable || position > data.size());
    }
    // Moves `position` to where the cursor stopped; when one of its reads failed,
    // gives the error that read would have given on the file.
    Result<void> settle(const SerialCursor& c) {
        position = c.position();
        if (c.failed_) [[unlikely]]
            return c.refused_length_ != 0 ? length_failure(c.refused_length_, position - 4) : take_failure(c.short_);
        return {};
    }

    // The typed reads are inline: the bytes left are checked once per read (once
    // per record for the fixed-size groups) and the error is only made on the
    // failing path, so loading a large table costs little more than copying it.
    // A group that does not fit is read value by value, so it fails at the same
    // value, with the same message, as single reads would.
    Result<std::uint32_t> read_u32() {
        std::uint32_t v;
        if (!take_word(v)) [[unlikely]]
            return refuse_read<std::uint32_t>(4);
        return v;
    }
    Result<float> read_f32() {
        std::uint32_t v;
        if (!take_word(v)) [[unlikely]]
            return refuse_read<float>(4);
        return std::bit_cast<float>(v);
    }
    Result<std::uint16_t> read_u16() {
        if (!can_take(2)) [[unlikely]]
            return refuse_read<std::uint16_t>(2);
        return platform::load_u16_le(data.data() + advance(2));
    }
    Result<bool> read_bool32() {
        std::uint32_t v;
        if (!take_word(v)) [[unlikely]]
            return refuse_read<bool>(4);
        return v != 0;
    }
    Result<NativeId> read_native_id() {
        if (!can_take(4)) [[unlikely]] {
            auto main = read_u16();
            if (!main) return std::unexpected(std::move(main.error()));
            auto sub = read_u16();
            if (!sub) return std::unexpected(std::move(sub.error()));
            return NativeId::from_parts(*main, *sub);
        }
        return NativeId{load_u32_at(advance(4))};
    }
    Result<SerialVec3> read_vec3() { return read_f32_elements<3>(); }
    Result<SerialVec4> read_vec4() { return read_f32_elements<4>(); }
    Result<std::array<float, 8>> read_f32x8() { return read_f32_elements<8>(); }
    Result<SerialMatrix4> read_matrix4() { return read_f32_elements<16>(); }
    Result<std::array<std::uint32_t, 5>> read_u32x5() {
        std::array<std::uint32_t, 5> out{};
        if (can_take(4 * out.size())) [[likely]] {
            const std::uint64_t at = advance(4 * out.size());
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = load_u32_at(at + 4 * i);
            return out;
        }
        for (auto& v : out) {
            auto r = read_u32();
            if (!r) return std::unexpected(std::move(r.error()));
            v = *r;
        }
        return out;
    }
    // Nine f32; the last three come back as absolute values.
    Result<std::array<float, 9>> read_u32x9_record() {
        std::array<std::uint32_t, 9> bits{};
        if (can_take(4 * bits.size())) [[likely]] {
            const std::uint64_t at = advance(4 * bits.size());
            for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = load_u32_at(at + 4 * i);
        } else {
            for (auto& v : bits) {
                auto r = read_u32();
                if (!r) return std::unexpected(std::move(r.error()));
                v = *r;
            }
        }
        std::array<float, 9> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = std::bit_cast<float>(i >= 6 ? bits[i] & 0x7FFFFFFFu : bits[i]);
        }
        return out;
    }
    // `out.size()` u32 (or f32) values with one check of the bytes left for the whole
    // array; an array that does not fit fails at the same value, with the same
    // message, as single reads would, and leaves `position` where they would.
    Result<void> read_u32s(std::span<std::uint32_t> out) { return read_words(out); }
    Result<void> read_f32s(std::span<float> out) { return read_words(out); }
    Result<void> skip_bytes(std::uint64_t n);
    // A view into `data`, valid while the file lives and is not switched again.
    Result<std::span<const std::uint8_t>> read_bytes(std::uint64_t n);

    // u32 length (at most kMaxSerialStringLength), then Latin-1 text up to its first NUL.
    Result<std::string> read_string();
    // u32 length with no limit of its own (the bytes left still bound it).
    Result<std::string> read_counted_string();
    Result<std::string> read_fixed_string(std::uint64_t n);

    Result<std::uint32_t> read_count();
    Result<void> skip_counted_array(std::uint64_t element_size);
    Result<void> skip_sized_block();
    Result<void> skip_sized_block_list();
    Result<void> read_skill_text_block();
    Result<void> read_npc_talk();

    // One step of a list collection: the next item, or none at the end of the list
    // (nothing left, or a failed read whose error is then in `c.error`).
    std::optional<std::string> next_counted_string(CountedCollector& c);
    std::optional<std::uint32_t> next_counted_u32(CountedCollector& c);
    // Collects `n` items; the first failing step discards the list and gives its error.
    Result<std::vector<std::string>> collect_counted_strings(std::uint64_t n);
    Result<std::vector<std::uint32_t>> collect_counted_u32s(std::uint64_t n);

private:
    friend void switch_encode_type(SerialFile& file, EncodeType type);

    // The bounds rule: the offset of n bytes at `position`, which then moves past them.
    Result<std::uint64_t> take(std::uint64_t n);
    // Whether n bytes are left at `position` and the body is readable.
    // Written as one compare of `position` against a limit that does not depend on
    // it, so a loop of reads keeps the limit out of the loop and pays one compare
    // per read; `position` may have been set past the end by a loader.
    bool can_take(std::uint64_t n) const {
        const std::uint64_t s = data.size();
        return !fault_ && n <= s && position <= s - n;
    }
    // The error `take(n)` gives when `can_take(n)` is false.
    [[gnu::cold, gnu::noinline]] std::unexpected<Error> take_failure(std::uint64_t n) const;
    // The result of a read of n bytes that do not fit, made out of line, with the
    // compiler told it holds no value: a loader's check of the result then leaves
    // its loop on this path, so the loop has no call in it and the compiler keeps
    // the bounds and `position` in registers. Built inline, the error's moves are
    // calls that might change the result, the failing path rejoined the loop, and
    // every read reloaded the file's fields from memory: half the speed of plain
    // loads.
    template <class T>
    [[gnu::cold, gnu::noinline]] Result<T> failed_read(std::uint64_t n) const {
        return take_failure(n);
    }
    template <class T>
    [[gnu::always_inline]] Result<T> refuse_read(std::uint64_t n) const {
        Result<T> r = failed_read<T>(n);
        if (r.has_value()) std::unreachable();
        return r;
    }
    // The error of a text whose u32 length at `at` is over kMaxSerialStringLength.
    [[gnu::cold, gnu::noinline]] std::unexpected<Error> length_failure(std::uint32_t length, std::uint64_t at) const;
    // The next little-endian u32 into `out`, moving past it; false, with `position`
    // unchanged, when the bytes left or an unreadable body refuse it.
    bool take_word(std::uint32_t& out) {
        return take_word_at(data.data(), reinterpret_cast<std::int64_t*>(&position), fault_ ? 0 : data.size(), out);
    }
    // Why this shape: the bytes are loaded as bytes, which may alias any object,
    // the file's `position` among them, so a loop of reads stored the position
    // back after every value (a fifth of the loop's time, on some runs half).
    // The two restrict pointers tell the compiler that the bytes are not the
    // position; it then keeps the position in a register for the whole loop and
    // stores it once on the way out, but only if every access to the position
    // in the loop carries that promise. So the position is reached through its
    // signed counterpart (which may alias it): GCC then does not merge these
    // accesses with the loader's own uses of `position` in the same function,
    // which carry no promise. The new position is stored before the check and
    // taken back on the failing path, so the store is made on every step and
    // moving it out of the loop needs no flag. Where one function has several
    // loops of these reads, GCC merges their accesses and only one loop gains;
    // the others store each value's position, as before. A loop of many fields
    // per record reads through a cursor.
    static bool take_word_at(const std::uint8_t* __restrict bytes, std::int64_t* __restrict at,
                             std::uint64_t size, std::uint32_t& out) {
        const auto p = static_cast<std::uint64_t>(*at);
        *at = static_cast<std::int64_t>(p + 4);
        if (size < 4 || p > size - 4) [[unlikely]] {
            *at = static_cast<std::int64_t>(p);
            return false;
        }
        out = platform::load_u32_le(bytes + p);
        return true;
    }
    // Moves past n bytes already checked; gives their offset.
    std::uint64_t advance(std::uint64_t n) {
        const std::uint64_t p = position;
        position = p + n;
        return p;
    }
    // The little-endian u32 at offset `at`, already checked.
    std::uint32_t load_u32_at(std::uint64_t at) const {
        return platform::load_u32_le(data.data() + at);
    }
    Result<std::string> read_text_bytes(std::uint64_t n);
    template <class Word>
    Result<void> read_words(std::span<Word> out) {
        static_assert(sizeof(Word) == 4);
        const std::uint64_t bytes = 4 * static_cast<std::uint64_t>(out.size());
        if (can_take(bytes)) [[likely]] {
            const std::uint64_t at = advance(bytes);
            if constexpr (std::endian::native == std::endian::little) {
                if (bytes != 0) std::memcpy(out.data(), data.data() + at, static_cast<std::size_t>(bytes));
            } else {
                for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::bit_cast<Word>(load_u32_at(at + 4 * i));
            }
            return {};
        }
        for (auto& w : out) {
            auto v = read_u32();
            if (!v) return std::unexpected(std::move(v.error()));
            w = std::bit_cast<Word>(*v);
        }
        return {};
    }
    template <std::size_t N>
    Result<std::array<float, N>> read_f32_elements() {
        std::array<float, N> out{};
        if (can_take(4 * N)) [[likely]] {
            const std::uint64_t at = advance(4 * N);
            for (std::size_t i = 0; i < N; ++i) out[i] = std::bit_cast<float>(load_u32_at(at + 4 * i));
            return out;
        }
        for (std::size_t i = 0; i < N; ++i) {
            auto v = read_f32();
            if (!v) return std::unexpected(std::move(v.error()));
            out[i] = *v;
        }
        return out;
    }

    std::optional<Error> fault_;
};

// Takes the buffer; a buffer shorter than the header is refused. The file keeps
// a pointer to `keys` for its encode-type switches, so they must outlive it.
Result<SerialFile> open_serial_file(std::vector<std::uint8_t> bytes, std::string_view name, const DataKeys& keys);

// Records the new encode type and unscrambles everything from `position` to the end
// in place. A type whose table is missing from the key file leaves the bytes as they
// are and makes every later read fail with "<name>: encode type <Type> table is not
// configured (vanto_keys.ini)".
void switch_encode_type(SerialFile& file, EncodeType type);
// The same with the table of `type` from `keys` (a library's own keys, not the
// file's): a missing table is this call's error naming the file and the type, and
// leaves the file as it was.
Result<void> switch_encode_type(SerialFile& file, EncodeType type, const DataKeys& keys);

// Token getters used by the same loaders beside the serial reads.
// Token i as an unsigned decimal: trailing 'f's cut, one optional leading '+'.
std::optional<std::uint32_t> glconst_token_u32(std::span<const std::string> tokens, std::size_t i);
// Value token i of `key` as a finite decimal float (one optional sign).
std::optional<float> glconst_get_f32(const GlconstText& text, std::string_view key, std::size_t i);

}  // namespace vanto::data
