#include "rules/layout_io.hpp"

#include <gtest/gtest.h>

#include <fmt/core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "support/result.hpp"

namespace vanto::rules {
namespace layout_io_test {

// A record with every kind of field a layout has.
struct Sample {
    std::uint8_t a = 0;
    std::uint16_t b = 0;
    std::uint32_t c = 0;
    std::uint64_t d = 0;
    std::int16_t e = 0;
    std::int32_t f = 0;
    std::int64_t g = 0;
    float h = 0;
    bool i = false;
    std::string name;
    std::optional<std::uint32_t> extra;
    std::vector<std::string> tags;
    std::array<std::uint16_t, 3> triple{};
};

template <class IO>
void sample_fields(IO& io, Sample& r) {
    io.u8(r.a);
    io.text(r.name);
    io.u16(r.b);
    io.u32(r.c);
    io.u64(r.d);
    io.optional(r.extra, [](auto& io2, std::uint32_t& v) { io2.u32(v); });
    io.i16(r.e);
    io.i32(r.f);
    io.list(r.tags, 4, [](auto& io2, std::string& s) { io2.text(s); });
    io.i64(r.g);
    io.f32(r.h);
    io.flag(r.i);
    each(io, r.triple, [](auto& io2, std::uint16_t& v) { io2.u16(v); });
}

// The reference: every field through the file's own reads, one call each, the
// way layouts were read before the cursor. A field of n bytes is one n-byte read.
class SingleReads {
public:
    explicit SingleReads(data::SerialFile& file) : file_(file) {}
    bool ok() const { return !error_; }
    const std::optional<Error>& error() const { return error_; }

    void u8(std::uint8_t& v) { v = static_cast<std::uint8_t>(fixed(1)); }
    void u16(std::uint16_t& v) { v = static_cast<std::uint16_t>(fixed(2)); }
    void u32(std::uint32_t& v) { v = static_cast<std::uint32_t>(fixed(4)); }
    void u64(std::uint64_t& v) { v = fixed(8); }
    void i16(std::int16_t& v) { v = static_cast<std::int16_t>(fixed(2)); }
    void i32(std::int32_t& v) { v = static_cast<std::int32_t>(fixed(4)); }
    void i64(std::int64_t& v) { v = static_cast<std::int64_t>(fixed(8)); }
    void f32(float& v) { v = std::bit_cast<float>(static_cast<std::uint32_t>(fixed(4))); }
    void flag(bool& v) { v = fixed(1) != 0; }
    void text(std::string& v) {
        if (error_) return;
        auto s = file_.read_string();
        if (!s) error_ = s.error();
        else v = std::move(*s);
    }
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
        if (n > kMaxLayoutListCount) {
            error_ = Error(fmt::format("{}: list of {} entries at {}", file_.name, n, file_.position - 4));
            return;
        }
        if (std::uint64_t{n} * min_element_size > file_.remaining()) {
            error_ = Error(fmt::format("{}: read past end ({} + {} > {})", file_.name, file_.position,
                                       std::uint64_t{n} * min_element_size, file_.size()));
            return;
        }
        v.resize(n);
        for (T& e : v) {
            element(*this, e);
            if (!ok()) return;
        }
    }

private:
    std::uint64_t fixed(std::size_t n) {
        if (error_) return 0;
        auto bytes = file_.read_bytes(n);
        if (!bytes) {
            error_ = bytes.error();
            return 0;
        }
        std::uint64_t v = 0;
        for (std::size_t k = 0; k < n; ++k) v |= static_cast<std::uint64_t>((*bytes)[k]) << (8 * k);
        return v;
    }

    data::SerialFile& file_;
    std::optional<Error> error_;
};

std::vector<std::uint8_t> two_samples() {
    Sample one;
    one.a = 0xA1;
    one.name = "Schwert";
    one.b = 0xB2B3;
    one.c = 0xC4C5C6C7;
    one.d = 0x0102030405060708ull;
    one.extra = 77;
    one.e = -2;
    one.f = -3;
    one.tags = {"x", "yz"};
    one.g = -4;
    one.h = 2.5f;
    one.i = true;
    one.triple = {1, 2, 3};
    Sample two = one;
    two.name = "";
    two.extra.reset();
    two.tags.clear();
    LayoutWriter w;
    w.header("SAMPLE", 1);
    sample_fields(w, one);
    sample_fields(w, two);
    return w.take();
}

// Cut after every byte, with a spoilt text length and list count at some cuts:
// the cursor-backed reader gives the fields, the failing offset and the message
// the file's own reads give.
TEST(LayoutReader, ReadsAndFailsAsSingleReadsAtEveryCut) {
    const auto whole = two_samples();
    const data::DataKeys no_keys;  // the samples are plain
    for (std::size_t size = data::kSerialHeaderSize; size <= whole.size(); ++size) {
        for (int spoil : {0, 1, 2}) {
            auto bytes = std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            if (spoil == 1 && size > 136) bytes[136] = 0x7F;  // the first text's length: too long
            if (spoil == 2 && bytes.size() == whole.size()) bytes[bytes.size() - 40] ^= 0x10;
            SCOPED_TRACE(fmt::format("size {}, spoil {}", size, spoil));
            auto for_reference = data::open_serial_file(bytes, "s.bin", no_keys).value();
            auto for_cursor = for_reference;

            std::array<Sample, 2> expected{}, got{};
            SingleReads ref(for_reference);
            for (Sample& s : expected) {
                if (ref.ok()) sample_fields(ref, s);
            }
            LayoutReader io(for_cursor);
            for (Sample& s : got) {
                if (io.ok()) sample_fields(io, s);
            }
            EXPECT_EQ(io.ok(), ref.ok());
            auto finished = io.finish();
            if (ref.ok()) {
                ASSERT_TRUE(finished) << finished.error().full();
                EXPECT_EQ(for_cursor.position, for_reference.position);
                for (std::size_t k = 0; k < got.size(); ++k) {
                    EXPECT_EQ(got[k].name, expected[k].name);
                    EXPECT_EQ(got[k].d, expected[k].d);
                    EXPECT_EQ(got[k].extra, expected[k].extra);
                    EXPECT_EQ(got[k].tags, expected[k].tags);
                    EXPECT_EQ(got[k].g, expected[k].g);
                    EXPECT_EQ(got[k].h, expected[k].h);
                    EXPECT_EQ(got[k].triple, expected[k].triple);
                }
            } else {
                ASSERT_FALSE(finished);
                EXPECT_EQ(finished.error().full(), ref.error()->full());
            }
        }
    }
}

}  // namespace layout_io_test
}  // namespace vanto::rules
