#include "data/sfile.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/core.h>

#include "data/token.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::data {
namespace sfile_test {

using test::SerialWriter;
using test::error_of;


TEST(SerialFile, RefusesAShortHeaderAndOpensAnEmptyBody) {
    auto short_file = open_serial_file(std::vector<std::uint8_t>(131, 0), "x", test::kNoDataKeys);
    ASSERT_FALSE(short_file);
    EXPECT_EQ(short_file.error().message, "x: too short for a serial file header");
    EXPECT_EQ(error_of(open_serial_file({}, "empty.ssf", test::kNoDataKeys)), "empty.ssf: too short for a serial file header");

    auto f = open_serial_file(std::vector<std::uint8_t>(132, 0), "x", test::kNoDataKeys);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->position, 132u);
    EXPECT_EQ(f->encode_type, EncodeType::None);
    EXPECT_EQ(error_of(f->read_u32()), "x: read past end (132 + 4 > 132)");
    EXPECT_EQ(f->position, 132u);
}

TEST(SerialFile, HeaderTypeNameAndVersion) {
    struct Case {
        std::vector<std::uint8_t> name_bytes;
        std::string expected;
    };
    std::vector<std::uint8_t> full(128, 'a');
    std::vector<std::uint8_t> bad_utf8 = {'A', 0xFF, 'B', 0xE2, 0x82, 'C', 0xC3, 0xA9};
    const Case cases[] = {
        {full, std::string(128, 'a')},
        {{0, 'A', 'B'}, ""},
        {{'C', 'R', 'O', 'W', 0, 'j', 'u', 'n', 'k'}, "CROW"},
        {bad_utf8, "A\xEF\xBF\xBD" "B\xEF\xBF\xBD" "C\xC3\xA9"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes(132, 0);
        std::copy(c.name_bytes.begin(), c.name_bytes.end(), bytes.begin());
        bytes[128] = 0x10;
        bytes[129] = 0x01;
        auto f = open_serial_file(bytes, "x", test::kNoDataKeys);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type_name, c.expected);
        EXPECT_EQ(f->version, 0x110u);
        EXPECT_EQ(f->data, bytes);
        EXPECT_EQ(f->name, "x");
    }
}

TEST(SerialFile, ScalarReads) {
    SerialWriter w("T", 7);
    w.u32(0xDEADBEEF).u16(0xBEEF).f32(-2.5f).bool32(true).u32(0).u32(0x80000000u);
    auto f = test::open_written(w);
    EXPECT_EQ(f.read_u32().value(), 0xDEADBEEFu);
    EXPECT_EQ(f.read_u16().value(), 0xBEEFu);
    EXPECT_EQ(f.read_f32().value(), -2.5f);
    EXPECT_TRUE(f.read_bool32().value());
    EXPECT_FALSE(f.read_bool32().value());
    EXPECT_TRUE(f.read_bool32().value());
    EXPECT_EQ(f.position, f.size());
}

TEST(SerialFile, FloatBitsPassUnchanged) {
    const std::uint32_t nan_bits = 0x7FC01234u;
    SerialWriter w;
    w.u32(nan_bits);
    auto f = test::open_written(w);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f.read_f32().value()), nan_bits);
}

TEST(SerialFile, NativeIds) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint32_t value;
        bool none;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu, true},
        {{0x01, 0x00, 0x02, 0x00}, 0x20001u, false},
        {{0xFF, 0xFF, 0x00, 0x00}, 0x0000FFFFu, false},
        {{0x00, 0x00, 0xFF, 0xFF}, 0xFFFF0000u, false},
    };
    for (const auto& c : cases) {
        SerialWriter w;
        w.bytes(c.bytes);
        auto f = test::open_written(w);
        auto id = f.read_native_id();
        ASSERT_TRUE(id);
        EXPECT_EQ(id->value, c.value);
        EXPECT_EQ(id->is_none(), c.none);
        EXPECT_EQ(f.position, 136u);
    }
    SerialWriter w;
    w.bytes(std::vector<std::uint8_t>{0x01, 0x00, 0x02, 0x00});
    auto f = test::open_written(w);
    auto id = f.read_native_id().value();
    EXPECT_EQ(id.main(), 1);
    EXPECT_EQ(id.sub(), 2);
    EXPECT_EQ(NativeId::none(), NativeId::from_parts(0xFFFF, 0xFFFF));
}

TEST(SerialFile, NativeIdFailsOnItsSecondElement) {
    SerialWriter w;
    w.u16(1).u8(0);
    auto f = test::open_written(w);
    EXPECT_EQ(error_of(f.read_native_id()), "x: read past end (134 + 2 > 135)");
    EXPECT_EQ(f.position, 134u);
}

TEST(SerialFile, VectorAndRecordReads) {
    SerialWriter w;
    for (int i = 0; i < 16; ++i) w.f32(static_cast<float>(i) + 0.5f);
    auto f = test::open_written(w);
    auto v3 = f.read_vec3().value();
    EXPECT_EQ(v3, (SerialVec3{0.5f, 1.5f, 2.5f}));
    auto v4 = f.read_vec4().value();
    EXPECT_EQ(v4, (SerialVec4{3.5f, 4.5f, 5.5f, 6.5f}));
    auto v8 = f.read_f32x8().value();
    EXPECT_EQ(v8[0], 7.5f);
    EXPECT_EQ(v8[7], 14.5f);
    EXPECT_EQ(f.position, 132u + 15 * 4);

    f.position = 132;
    auto m = f.read_matrix4().value();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], static_cast<float>(i) + 0.5f);

    SerialWriter u;
    for (std::uint32_t i = 1; i <= 5; ++i) u.u32(i * 11);
    auto g = test::open_written(u);
    EXPECT_EQ(g.read_u32x5().value(), (std::array<std::uint32_t, 5>{11, 22, 33, 44, 55}));
}

TEST(SerialFile, NineValueRecordClearsTheSignOfTheLastThree) {
    SerialWriter w;
    const float in[9] = {-1, -2, -3, -4, -5, -6, -7, 8, -0.0f};
    w.floats(in);
    auto f = test::open_written(w);
    auto r = f.read_u32x9_record().value();
    const float expected[9] = {-1, -2, -3, -4, -5, -6, 7, 8, 0.0f};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], expected[i]) << i;
    EXPECT_FALSE(std::signbit(r[8]));
}

TEST(SerialFile, MultiElementReadsFailOnTheFailingElement) {
    struct Case {
        std::size_t body;
        std::uint64_t failing_offset;
    };
    // 40 bytes left: ten elements pass, the eleventh (at 172) fails.
    for (const Case& c : {Case{40, 172}, Case{42, 172}, Case{0, 132}, Case{63, 192}}) {
        SerialWriter w;
        w.zeros(c.body);
        auto f = test::open_written(w);
        auto m = f.read_matrix4();
        EXPECT_EQ(error_of(m), "x: read past end (" + std::to_string(c.failing_offset) + " + 4 > " +
                                   std::to_string(132 + c.body) + ")");
        EXPECT_EQ(f.position, c.failing_offset);
    }
    SerialWriter w;
    w.zeros(8);
    auto f = test::open_written(w);
    EXPECT_EQ(error_of(f.read_vec3()), "x: read past end (140 + 4 > 140)");
    EXPECT_EQ(f.position, 140u);
}

TEST(SerialFile, WordArraysReadWholeOrFailWhereSingleReadsWould) {
    SerialWriter w;
    w.u32(7).u32(0xFFFFFFFFu).u32(std::bit_cast<std::uint32_t>(-2.5f)).u32(9);
    auto f = test::open_written(w);
    std::array<std::uint32_t, 2> words{};
    ASSERT_TRUE(f.read_u32s(words));
    EXPECT_EQ(words, (std::array<std::uint32_t, 2>{7, 0xFFFFFFFFu}));
    std::array<float, 1> floats{};
    ASSERT_TRUE(f.read_f32s(floats));
    EXPECT_EQ(floats[0], -2.5f);
    EXPECT_TRUE(f.read_u32s({}));
    EXPECT_EQ(f.position, 144u);

    // Three wanted, one left: the second value fails, after the first was taken.
    std::array<std::uint32_t, 3> more{};
    EXPECT_EQ(error_of(f.read_u32s(more)), "x: read past end (148 + 4 > 148)");
    EXPECT_EQ(more[0], 9u);
    EXPECT_EQ(f.position, 148u);

    // Lists in one piece and cut short give what value-by-value reading gives.
    SerialWriter v;
    v.u32(1).u32(2).u32(3);
    auto g = test::open_written(v);
    EXPECT_EQ(g.collect_counted_u32s(3).value(), (std::vector<std::uint32_t>{1, 2, 3}));
    g.position = 136;
    EXPECT_EQ(error_of(g.collect_counted_u32s(3)), "x: read past end (144 + 4 > 144)");
}

TEST(SerialFile, FailedReadLeavesTheFileUsable) {
    SerialWriter w;
    w.u16(0x1234);
    auto f = test::open_written(w);
    EXPECT_FALSE(f.read_u32());
    EXPECT_EQ(f.read_u16().value(), 0x1234);
    EXPECT_TRUE(f.status());
}

TEST(SerialFile, HugeCountsNeverWrapTheBoundsCheck) {
    SerialWriter w;
    w.zeros(4);
    auto f = test::open_written(w);
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(error_of(f.skip_bytes(huge)), "x: read past end (132 + 18446744073709551615 > 136)");
    EXPECT_EQ(error_of(f.read_bytes(huge - 100)), "x: read past end (132 + 18446744073709551515 > 136)");
    EXPECT_EQ(f.position, 132u);
    // A loader that moved the position past the end by hand still gets an error.
    f.position = 1000;
    EXPECT_EQ(error_of(f.read_u16()), "x: read past end (1000 + 2 > 136)");
    EXPECT_EQ(error_of(f.read_u32()), "x: read past end (1000 + 4 > 136)");
    f.position = huge - 1;
    EXPECT_EQ(error_of(f.read_u32()), "x: read past end (18446744073709551614 + 4 > 136)");
    std::array<std::uint32_t, 2> two{};
    EXPECT_EQ(error_of(f.read_u32s(two)), "x: read past end (18446744073709551614 + 4 > 136)");
    f.position = 133;
    EXPECT_EQ(error_of(f.read_u32()), "x: read past end (133 + 4 > 136)");
    f.position = 132;
    EXPECT_TRUE(f.read_u32());
    EXPECT_EQ(f.remaining(), 0u);
}

// The four-byte reads keep `position` in step with every read, whether it ends
// at the last byte, runs short, starts past the end where a loader put it, or
// follows a failed read: a failed read leaves it where it was.
TEST(SerialFile, WordReadsMovePositionOnlyWhenTheyRead) {
    struct WordCase {
        const char* name;
        std::uint64_t start;
        bool reads;
        std::uint64_t end;
        const char* error;
    };
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    const WordCase cases[] = {
        {"first word", 132, true, 136, ""},
        {"last four bytes", 134, true, 138, ""},
        {"three bytes left", 135, false, 135, "x: read past end (135 + 4 > 138)"},
        {"at the end", 138, false, 138, "x: read past end (138 + 4 > 138)"},
        {"set past the end", 1000, false, 1000, "x: read past end (1000 + 4 > 138)"},
        {"set near the top", top - 1, false, top - 1, "x: read past end (18446744073709551614 + 4 > 138)"},
        {"set to the top", top, false, top, "x: read past end (18446744073709551615 + 4 > 138)"},
    };
    SerialWriter w;
    w.u32(0x44332211u).u16(0x6655);
    const SerialFile original = test::open_written(w);
    using Read = std::function<std::optional<std::string>(SerialFile&)>;
    auto outcome = [](auto r) -> std::optional<std::string> {
        if (r) return std::nullopt;
        return r.error().message;
    };
    const std::pair<const char*, Read> reads[] = {
        {"u32", [&](SerialFile& f) { return outcome(f.read_u32()); }},
        {"f32", [&](SerialFile& f) { return outcome(f.read_f32()); }},
        {"bool32", [&](SerialFile& f) { return outcome(f.read_bool32()); }},
    };
    for (const auto& [read_name, read] : reads) {
        for (const WordCase& c : cases) {
            SCOPED_TRACE(fmt::format("{}, {}", read_name, c.name));
            SerialFile f = original;
            f.position = c.start;
            const auto error = read(f);
            EXPECT_EQ(error.has_value(), !c.reads);
            if (error) {
                EXPECT_EQ(*error, c.error);
            }
            EXPECT_EQ(f.position, c.end);
            // The same read again: a failed read changed nothing, so it fails
            // again with the same message; one that read goes on from its end.
            if (!c.reads) {
                EXPECT_EQ(read(f), error);
                EXPECT_EQ(f.position, c.start);
            }
        }
    }

    // A failed word read leaves the two bytes it could not use to a u16 read.
    SerialFile f = original;
    f.position = 136;
    EXPECT_EQ(error_of(f.read_u32()), "x: read past end (136 + 4 > 138)");
    EXPECT_EQ(f.read_u16().value(), 0x6655);
    EXPECT_EQ(f.position, 138u);
    f.position = 134;
    EXPECT_EQ(f.read_u32().value(), 0x66554433u);
}

// A loader's loop of word reads: the position after the loop is where the last
// read ended, or where the failing read started, and the failing read's message
// names that offset, for a loop that leaves at once as for one that leaves late.
TEST(SerialFile, WordReadLoopStopsWhereTheFailingReadStarts) {
    for (std::size_t body : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{41}, std::size_t{400}}) {
        SCOPED_TRACE(fmt::format("body {}", body));
        SerialWriter w;
        for (std::size_t i = 0; i < body; ++i) w.u8(static_cast<std::uint8_t>(i));
        auto f = test::open_written(w);
        std::uint64_t words = 0;
        std::uint32_t last = 0;
        std::string error;
        for (;;) {
            const auto v = f.read_u32();
            if (!v) {
                error = v.error().message;
                break;
            }
            last = *v;
            ++words;
        }
        EXPECT_EQ(words, body / 4);
        EXPECT_EQ(f.position, 132 + 4 * (body / 4));
        EXPECT_EQ(error, fmt::format("x: read past end ({} + 4 > {})", 132 + 4 * (body / 4), 132 + body));
        if (words > 0) {
            std::uint32_t expected = 0;
            for (std::uint64_t k = 0; k < 4; ++k) {
                expected |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(4 * (words - 1) + k)) << (8 * k);
            }
            EXPECT_EQ(last, expected);
        }
    }
}

// An unreadable body fails every word read with its own error and moves nothing.
TEST(SerialFile, WordReadsOfAnUnreadableBodyMoveNothing) {
    SerialWriter w;
    w.u32(1).u32(2);
    auto f = test::open_written(w);
    switch_encode_type(f, EncodeType::Crow);
    ASSERT_FALSE(f.status());
    const std::string expected = f.status().error().message;
    for (std::uint64_t start : {std::uint64_t{132}, std::uint64_t{136}, std::uint64_t{500}}) {
        f.position = start;
        EXPECT_EQ(error_of(f.read_u32()), expected);
        EXPECT_EQ(error_of(f.read_f32()), expected);
        EXPECT_EQ(error_of(f.read_bool32()), expected);
        EXPECT_EQ(f.position, start);
    }
}

TEST(SerialFile, ReadBytesIsAViewIntoTheBuffer) {
    SerialWriter w;
    w.u8(9).u8(8).u8(7);
    auto f = test::open_written(w);
    auto view = f.read_bytes(2).value();
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view.data(), f.data.data() + 132);
    EXPECT_EQ(view[1], 8);
    EXPECT_TRUE(f.read_bytes(0));
    EXPECT_TRUE(f.skip_bytes(1));
    EXPECT_EQ(error_of(f.skip_bytes(1)), "x: read past end (135 + 1 > 135)");
}

TEST(SerialFile, StringLengthLimit) {
    {
        SerialWriter w;
        w.string(std::string(kMaxSerialStringLength, 'q'));
        auto f = test::open_written(w);
        auto s = f.read_string();
        ASSERT_TRUE(s) << s.error().message;
        EXPECT_EQ(s->size(), kMaxSerialStringLength);
        EXPECT_EQ(f.position, f.size());
    }
    {
        SerialWriter w;
        w.u32(1048577).zeros(1048577);
        auto f = test::open_written(w);
        EXPECT_EQ(error_of(f.read_string()), "x: string length 1048577 at 132");
        EXPECT_EQ(f.position, 136u);
    }
    {
        // Counted strings have no limit of their own; the bytes left still bound them.
        SerialWriter w;
        w.u32(1048577).zeros(1048577);
        auto f = test::open_written(w);
        EXPECT_EQ(f.read_counted_string().value().size(), 0u);
        EXPECT_EQ(f.position, f.size());
    }
}

TEST(SerialFile, TextReads) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    const Case cases[] = {
        {{'A', 'B', 0, 'C', 'D'}, "AB"},
        {{0, 'A'}, ""},
        {{}, ""},
        {{0x48, 0xE9}, "H\xC3\xA9"},
        {{0xC3, 0xA9}, "\xC3\x83\xC2\xA9"},  // Latin-1, never UTF-8
    };
    for (const auto& c : cases) {
        SerialWriter w;
        w.u32(static_cast<std::uint32_t>(c.bytes.size())).bytes(c.bytes);
        w.u32(static_cast<std::uint32_t>(c.bytes.size())).bytes(c.bytes);
        w.bytes(c.bytes);
        auto f = test::open_written(w);
        EXPECT_EQ(f.read_string().value(), c.text);
        EXPECT_EQ(f.position, 132 + 4 + c.bytes.size());
        EXPECT_EQ(f.read_counted_string().value(), c.text);
        EXPECT_EQ(f.read_fixed_string(c.bytes.size()).value(), c.text);
        EXPECT_EQ(f.position, f.size());
    }
}

TEST(SerialFile, TextReadErrors) {
    SerialWriter w;
    w.u32(10).u8('a');
    auto f = test::open_written(w);
    EXPECT_EQ(error_of(f.read_string()), "x: read past end (136 + 10 > 137)");
    EXPECT_EQ(f.position, 136u);
    EXPECT_EQ(error_of(f.read_fixed_string(2)), "x: read past end (136 + 2 > 137)");
    EXPECT_EQ(error_of(f.read_counted_string()), "x: read past end (136 + 4 > 137)");
}

TEST(SerialFile, CountLimit) {
    SerialWriter w;
    w.u32(10000).u32(10001);
    auto f = test::open_written(w);
    EXPECT_EQ(f.read_count().value(), 10000u);
    EXPECT_EQ(error_of(f.read_count()), "invalid NPC count 10001");
    EXPECT_EQ(f.position, 140u);
}

TEST(SerialFile, CountedArraysAreCheckedWhole) {
    SerialWriter w;
    w.counted_array(2, 8).u32(3).zeros(10);
    auto f = test::open_written(w);
    ASSERT_TRUE(f.skip_counted_array(8));
    EXPECT_EQ(f.position, 152u);
    EXPECT_EQ(error_of(f.skip_counted_array(8)), "x: read past end (156 + 24 > 166)");
    EXPECT_EQ(f.position, 156u);

    SerialWriter big;
    big.u32(10001);
    auto g = test::open_written(big);
    EXPECT_EQ(error_of(g.skip_counted_array(1)), "invalid NPC count 10001");
}

TEST(SerialFile, SizedBlocksAndNestedRecords) {
    SerialWriter w;
    w.begin_block(77).u32(1).begin_block(78).string("inner").end_block().end_block();
    w.u32(2);  // a list of two entries
    w.u32(5).begin_block(1).zeros(3).end_block();
    w.u32(6).begin_block(2).end_block();
    w.u32(0xCAFE);
    auto f = test::open_written(w);
    ASSERT_TRUE(f.skip_sized_block());
    ASSERT_TRUE(f.skip_sized_block_list());
    EXPECT_EQ(f.read_u32().value(), 0xCAFEu);

    SerialWriter truncated;
    truncated.u32(0).u32(100).zeros(10);
    auto g = test::open_written(truncated);
    EXPECT_EQ(error_of(g.skip_sized_block()), "x: read past end (140 + 100 > 150)");
    EXPECT_EQ(g.position, 140u);

    // A list count far beyond the entries stops at the buffer's end.
    SerialWriter liar;
    liar.u32(0xFFFFFFFFu).u32(5).begin_block(1).end_block();
    auto h = test::open_written(liar);
    EXPECT_EQ(error_of(h.skip_sized_block_list()), "x: read past end (148 + 4 > 148)");
}

TEST(SerialFile, SkillTextBlockSkipsSixteenStrings) {
    SerialWriter w;
    for (int i = 0; i < 16; ++i) w.string(std::string(static_cast<std::size_t>(i), 's'));
    w.u32(0xBEEF);
    auto f = test::open_written(w);
    ASSERT_TRUE(f.read_skill_text_block());
    EXPECT_EQ(f.read_u32().value(), 0xBEEFu);

    SerialWriter short_block;
    for (int i = 0; i < 15; ++i) short_block.string("x");
    auto g = test::open_written(short_block);
    EXPECT_EQ(error_of(g.read_skill_text_block()), "x: read past end (207 + 4 > 207)");
}

// One NPC talk condition record of version v, written from its stored layout.
SerialWriter& npc_talk_record(SerialWriter& w, std::uint16_t v) {
    w.u16(v);
    if (v == 8 || v == 9 || v == 16) w.zeros(1);
    w.zeros(v < 5 ? 10 : 12).zeros(28);
    if (v <= 6) {
        w.zeros(8).counted_array(1, 4).counted_array(2, 8);
        if (v >= 4) w.counted_array(3, 4);
        if (v >= 3) w.counted_array(1, 4).counted_array(0, 4).zeros(8);
    } else {
        w.zeros(16).counted_array(2, 4).counted_array(1, v == 7 ? 4 : 8);
        w.counted_array(1, 8).counted_array(2, 4).counted_array(1, 4);
        if (v == 16) w.counted_array(3, 8);
    }
    return w;
}

TEST(SerialFile, NpcTalkRecordsOfEveryVersion) {
    for (std::uint16_t v : {2, 3, 4, 5, 6, 7, 8, 9, 16}) {
        SerialWriter w;
        npc_talk_record(w, v).u32(0x5EED);
        auto f = test::open_written(w);
        ASSERT_TRUE(f.read_npc_talk()) << "version " << v;
        EXPECT_EQ(f.read_u32().value(), 0x5EEDu) << "version " << v;
    }
    // Version 2: 2 + 10 + 28 + 8 bytes, then two counted arrays.
    SerialWriter w;
    w.u16(2).zeros(46).counted_array(0, 4).counted_array(1, 8);
    auto f = test::open_written(w);
    ASSERT_TRUE(f.read_npc_talk());
    EXPECT_EQ(f.position, f.size());
    EXPECT_EQ(f.size(), 132u + 48 + 4 + 12);
}

TEST(SerialFile, NpcTalkRefusesUnknownVersionsAndBadRecords) {
    for (std::uint16_t v : {0, 1, 10, 11, 12, 13, 14, 15, 17, 0xFFFF}) {
        SerialWriter w;
        w.u16(v).zeros(200);
        auto f = test::open_written(w);
        EXPECT_EQ(error_of(f.read_npc_talk()), "NPC condition version " + std::to_string(v));
    }
    SerialWriter too_many;
    too_many.u16(2).zeros(46).u32(10001);
    auto f = test::open_written(too_many);
    EXPECT_EQ(error_of(f.read_npc_talk()), "invalid NPC count 10001");

    SerialWriter cut;
    npc_talk_record(cut, 16);
    auto bytes = cut.take();
    bytes.pop_back();
    auto g = open_serial_file(bytes, "talk.ntk", test::kNoDataKeys).value();
    EXPECT_EQ(error_of(g.read_npc_talk()),
              "talk.ntk: read past end (" + std::to_string(bytes.size() - 23) + " + 24 > " +
                  std::to_string(bytes.size()) + ")");
}

TEST(SerialFile, CountedCollectors) {
    SerialWriter w;
    w.string("one").string("").string("three").u32(7).u32(8);
    auto f = test::open_written(w);
    EXPECT_EQ(f.collect_counted_strings(3).value(), (std::vector<std::string>{"one", "", "three"}));
    EXPECT_EQ(f.collect_counted_u32s(2).value(), (std::vector<std::uint32_t>{7, 8}));
    EXPECT_EQ(f.collect_counted_u32s(0).value(), std::vector<std::uint32_t>{});

    // The first failing step ends the list and its error reaches the loader.
    SerialWriter w2;
    w2.string("a").u32(50);
    auto g = test::open_written(w2);
    EXPECT_EQ(error_of(g.collect_counted_strings(5)), "x: read past end (141 + 50 > 141)");

    SerialWriter w3;
    w3.u32(1).u32(2);
    auto h = test::open_written(w3);
    CountedCollector c{3, std::nullopt};
    EXPECT_EQ(h.next_counted_u32(c), 1u);
    EXPECT_EQ(h.next_counted_u32(c), 2u);
    EXPECT_EQ(h.next_counted_u32(c), std::nullopt);
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->message, "x: read past end (140 + 4 > 140)");
    EXPECT_EQ(h.next_counted_u32(c), std::nullopt);

    // A count from a hostile file does not allocate ahead of the bytes.
    SerialWriter w4;
    w4.u32(1).u32(2);
    auto k = test::open_written(w4);
    EXPECT_EQ(error_of(k.collect_counted_u32s(0xFFFFFFFFull)), "x: read past end (140 + 4 > 140)");
}

// One read kind done both ways: through the file's own read and through a cursor
// handed back with `settle`. Each gives whether it read, the value's bytes and the
// error's text.
struct ReadKind {
    const char* name;
    std::function<std::optional<std::vector<std::uint8_t>>(SerialFile&, std::string&)> on_file;
    std::function<std::vector<std::uint8_t>(SerialCursor&)> on_cursor;
};

template <class T>
std::vector<std::uint8_t> bytes_of(const T& v) {
    std::vector<std::uint8_t> out(sizeof v);
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

template <class T>
std::optional<std::vector<std::uint8_t>> file_result(Result<T> r, std::string& error) {
    if (!r) {
        error = r.error().message;
        return std::nullopt;
    }
    if constexpr (std::is_same_v<T, std::span<const std::uint8_t>> || std::is_same_v<T, std::string>) {
        return std::vector<std::uint8_t>(r->begin(), r->end());
    } else if constexpr (std::is_void_v<T>) {
        return std::vector<std::uint8_t>{};
    } else {
        return bytes_of(*r);
    }
}

std::vector<ReadKind> read_kinds() {
    auto bytes_kind = [](const char* name, std::uint64_t n) {
        return ReadKind{name, [n](SerialFile& f, std::string& e) { return file_result(f.read_bytes(n), e); },
                        [n](SerialCursor& c) {
                            auto b = c.bytes(n);
                            return std::vector<std::uint8_t>(b.begin(), b.end());
                        }};
    };
    auto skip_kind = [](const char* name, std::uint64_t n) {
        return ReadKind{name, [n](SerialFile& f, std::string& e) { return file_result(f.skip_bytes(n), e); },
                        [n](SerialCursor& c) {
                            c.skip(n);
                            return std::vector<std::uint8_t>{};
                        }};
    };
    return {
        {"u16", [](SerialFile& f, std::string& e) { return file_result(f.read_u16(), e); },
         [](SerialCursor& c) { return bytes_of(c.u16()); }},
        {"u32", [](SerialFile& f, std::string& e) { return file_result(f.read_u32(), e); },
         [](SerialCursor& c) { return bytes_of(c.u32()); }},
        {"f32", [](SerialFile& f, std::string& e) { return file_result(f.read_f32(), e); },
         [](SerialCursor& c) { return bytes_of(c.f32()); }},
        {"bool32", [](SerialFile& f, std::string& e) { return file_result(f.read_bool32(), e); },
         [](SerialCursor& c) { return bytes_of(c.bool32()); }},
        {"native id", [](SerialFile& f, std::string& e) { return file_result(f.read_native_id(), e); },
         [](SerialCursor& c) { return bytes_of(c.native_id()); }},
        {"vec3", [](SerialFile& f, std::string& e) { return file_result(f.read_vec3(), e); },
         [](SerialCursor& c) { return bytes_of(c.vec3()); }},
        {"vec4", [](SerialFile& f, std::string& e) { return file_result(f.read_vec4(), e); },
         [](SerialCursor& c) { return bytes_of(c.vec4()); }},
        {"matrix4", [](SerialFile& f, std::string& e) { return file_result(f.read_matrix4(), e); },
         [](SerialCursor& c) { return bytes_of(c.matrix4()); }},
        // The one-piece reads of 1 and 8 bytes are what u8 and u64 stand for.
        {"u8", [](SerialFile& f, std::string& e) { return file_result(f.read_bytes(1), e); },
         [](SerialCursor& c) { return bytes_of(c.u8()); }},
        {"u64", [](SerialFile& f, std::string& e) { return file_result(f.read_bytes(8), e); },
         [](SerialCursor& c) { return bytes_of(c.u64()); }},
        {"text", [](SerialFile& f, std::string& e) { return file_result(f.read_string(), e); },
         [](SerialCursor& c) {
             const std::string t = c.text();
             return std::vector<std::uint8_t>(t.begin(), t.end());
         }},
        bytes_kind("bytes 0", 0),
        bytes_kind("bytes 5", 5),
        bytes_kind("bytes huge", std::numeric_limits<std::uint64_t>::max() - 3),
        skip_kind("skip 0", 0),
        skip_kind("skip 7", 7),
        skip_kind("skip huge", std::numeric_limits<std::uint64_t>::max()),
    };
}

// Every read kind, from every start that matters (in the body, at and past its
// end, a position set near the top of the range by hand) and bodies cut at every
// length up to a matrix: the cursor gives the file's value, position and message.
TEST(SerialCursor, ReadsAsTheFileReadsAndFailsWithTheSameMessageAndOffset) {
    const std::uint64_t starts[] = {132, 133, 135, 200, std::numeric_limits<std::uint64_t>::max() - 1};
    for (const ReadKind& kind : read_kinds()) {
        for (std::size_t body = 0; body <= 70; ++body) {
            // A u32 at a multiple of eight is a short text length (then text
            // bytes); the other starts read lengths over the text limit.
            SerialWriter w;
            for (std::size_t i = 0; i < body; ++i) {
                w.u8(static_cast<std::uint8_t>(i % 8 == 0 ? 3 + i % 5 : (i % 8 < 4 ? 0 : i * 37 + 1)));
            }
            const SerialFile original = test::open_written(w);
            for (std::uint64_t start : starts) {
                SCOPED_TRACE(fmt::format("{}, body {}, start {}", kind.name, body, start));
                SerialFile by_file = original;
                by_file.position = start;
                std::string file_error;
                const auto expected = kind.on_file(by_file, file_error);

                SerialFile by_cursor = original;
                by_cursor.position = start;
                auto c = by_cursor.cursor();
                const auto value = kind.on_cursor(c);
                EXPECT_EQ(c.ok(), expected.has_value());
                auto settled = by_cursor.settle(c);
                EXPECT_EQ(by_cursor.position, by_file.position);
                if (expected) {
                    ASSERT_TRUE(settled) << settled.error().message;
                    EXPECT_EQ(value, *expected);
                } else {
                    EXPECT_EQ(error_of(settled), file_error);
                    EXPECT_EQ(value, std::vector<std::uint8_t>(value.size(), 0));
                }
            }
        }
    }
}

// A record of several reads checked once at its end: the first failure is the one
// reported, later reads give zero and move nothing, and the file reads on from
// where the cursor stopped.
TEST(SerialCursor, FirstFailureWinsAndLaterReadsGiveZero) {
    SerialWriter w;
    w.u32(7).f32(1.5f).u16(0x0102);
    auto f = test::open_written(w);
    auto c = f.cursor();
    EXPECT_EQ(c.u32(), 7u);
    EXPECT_EQ(c.f32(), 1.5f);
    EXPECT_TRUE(c.ok());
    EXPECT_EQ(c.remaining(), 2u);
    EXPECT_EQ(c.u32(), 0u);  // two bytes left: fails at 140
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.u16(), 0u);  // would fit, but the cursor has stopped
    EXPECT_EQ(c.vec3(), (SerialVec3{0, 0, 0}));
    EXPECT_TRUE(c.bytes(0).empty());
    EXPECT_EQ(c.position(), 140u);
    EXPECT_EQ(c.remaining(), 0u);
    EXPECT_EQ(error_of(f.settle(c)), "x: read past end (140 + 4 > 142)");
    EXPECT_EQ(f.position, 140u);
    EXPECT_EQ(f.read_u16().value(), 0x0102);

    // A cursor that read everything hands back the position past it.
    f.position = 132;
    auto d = f.cursor();
    d.skip(8);
    EXPECT_EQ(d.u16(), 0x0102);
    EXPECT_TRUE(f.settle(d));
    EXPECT_EQ(f.position, 142u);
}

TEST(GlconstTokens, U32) {
    const std::vector<std::string> tokens = {"100f", "100ff", "+7",  "-1", "+",  "-",   "",   "fff",
                                             "4294967295", "4294967296", "1 2", "0x10", "++1", "12a", "+f"};
    const std::optional<std::uint32_t> expected[] = {100, 100, 7, std::nullopt, std::nullopt,
                                                     std::nullopt, std::nullopt, std::nullopt, 4294967295u,
                                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                     std::nullopt, std::nullopt};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(glconst_token_u32(tokens, i), expected[i]) << "token '" << tokens[i] << "'";
    }
    EXPECT_EQ(glconst_token_u32(tokens, tokens.size()), std::nullopt);
}

TEST(GlconstTokens, F32) {
    const auto text = parse_glconst_text(
        "speed 1.5 -2 +3.25 1e3 inf nan 1e40 +-1 1.5x -inf 0x10 ++1\n"
        "speed 9\n"
        "empty\n");
    // 1.5 -2 +3.25 1e3 then eight refused tokens.
    const std::optional<float> expected[] = {1.5f,         -2.0f,        3.25f,        1000.0f,
                                             std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    ASSERT_EQ(glconst_get(text, "speed")->size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(glconst_get_f32(text, "speed", i), expected[i]) << "token " << i;
    }
    EXPECT_EQ(glconst_get_f32(text, "empty", 0), std::nullopt);
    EXPECT_EQ(glconst_get_f32(text, "missing", 0), std::nullopt);
}

}  // namespace sfile_test
}  // namespace vanto::data
