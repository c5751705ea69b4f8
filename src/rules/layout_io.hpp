#pragma once
// Reading and writing the record layouts of our own rule-table files (see
// docs/rules-tables.md). Each layout is written once, as a function template
// over an "I/O" object, and run with a LayoutReader to decode a file or with a
// LayoutWriter to build one; the field order therefore cannot drift between
// the two. Little-endian throughout; texts are a u32 byte count and Latin-1
// bytes; lists are a u32 count and their elements.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sfile.hpp"
#include "platform/error.hpp"

namespace vanto::rules {

// Longest list (per field) a layout accepts.
inline constexpr std::uint32_t kMaxLayoutListCount = 4096;

// Reads through a cursor taken from the file (see data::SerialCursor), so a
// record's fields cost a compare, a load and a store each; the loader checks
// `ok()` once per record and calls `finish()` before it reads the file again.
class LayoutReader {
public:
    explicit LayoutReader(data::SerialFile& file) : file_(file), cursor_(file.cursor()) {}

    bool ok() const { return cursor_.ok() && !error_; }
    // Hands the read position back to the file and gives the first failure, if
    // any: a refused value, or the read that did not fit with the file's message.
    Result<void> finish();

    void u8(std::uint8_t& v) { v = cursor_.u8(); }
    void u16(std::uint16_t& v) { v = cursor_.u16(); }
    void u32(std::uint32_t& v) { v = cursor_.u32(); }
    void u64(std::uint64_t& v) { v = cursor_.u64(); }
    void i16(std::int16_t& v) { v = static_cast<std::int16_t>(cursor_.u16()); }
    void i32(std::int32_t& v) { v = static_cast<std::int32_t>(cursor_.u32()); }
    void i64(std::int64_t& v) { v = static_cast<std::int64_t>(cursor_.u64()); }
    void f32(float& v) { v = cursor_.f32(); }
    void flag(bool& v) { v = cursor_.u8() != 0; }
    void text(std::string& v) { v = cursor_.text(); }
    // A present byte, then the block when it is not zero.
    template <class T, class Fn>
    void optional(std::optional<T>& v, Fn&& fields) {
        std::uint8_t present = 0;
        u8(present);
        if (!ok() || present == 0) return;
        v.emplace();
        fields(*this, *v);
    }
    template <class T, class Fn>
    void list(std::vector<T>& v, std::uint32_t min_element_size, Fn&& element) {
        std::uint32_t n = 0;
        u32(n);
        if (!ok()) return;
        if (!count_fits(n, min_element_size)) return;
        v.resize(n);
        for (T& e : v) {
            element(*this, e);
            if (!ok()) return;
        }
    }

    // Makes the reader fail with `message` (the first failure wins).
    void refuse(std::string message);

private:
    bool count_fits(std::uint32_t n, std::uint32_t min_element_size);

    data::SerialFile& file_;
    data::SerialCursor cursor_;
    std::optional<Error> error_;
};

class LayoutWriter {
public:
    bool ok() const { return true; }

    void u8(const std::uint8_t& v) { put(v, 1); }
    void u16(const std::uint16_t& v) { put(v, 2); }
    void u32(const std::uint32_t& v) { put(v, 4); }
    void u64(const std::uint64_t& v) { put(v, 8); }
    void i16(const std::int16_t& v) { put(static_cast<std::uint16_t>(v), 2); }
    void i32(const std::int32_t& v) { put(static_cast<std::uint32_t>(v), 4); }
    void i64(const std::int64_t& v) { put(static_cast<std::uint64_t>(v), 8); }
    void f32(const float& v);
    void flag(const bool& v) { put(v ? 1 : 0, 1); }
    // UTF-8 in, Latin-1 out; characters above U+00FF are written as '?'.
    void text(const std::string& v);
    // u32 byte count, then the bytes as they are (for formats that store UTF-8).
    void utf8_text(const std::string& v);
    template <class T, class Fn>
    void optional(const std::optional<T>& v, Fn&& fields) {
        put(v ? 1 : 0, 1);
        if (v) fields(*this, const_cast<T&>(*v));
    }
    template <class T, class Fn>
    void list(const std::vector<T>& v, std::uint32_t, Fn&& element) {
        put(v.size(), 4);
        for (const T& e : v) element(*this, const_cast<T&>(e));
    }

    // Starts a serial file: type name padded to 128 bytes, then the version.
    void header(std::string_view type_name, std::uint32_t version);
    std::vector<std::uint8_t>& bytes() { return out_; }
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    void put(std::uint64_t v, std::size_t n);
    std::vector<std::uint8_t> out_;
};

// Runs `fields` over an array element by element.
template <class IO, class T, std::size_t N, class Fn>
void each(IO& io, std::array<T, N>& values, Fn&& fields) {
    for (T& v : values) fields(io, v);
}

}  // namespace vanto::rules
