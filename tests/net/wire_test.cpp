#include "net/wire.hpp"

#include <gtest/gtest.h>

#include "net/protocol.hpp"

namespace vanto::net {
namespace {

Bytes wire_bytes(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

TEST(Wire, BuilderIsZeroFilledLittleEndian) {
    MessageBuilder b(3034, 36);
    b.u32(8, 0x01020304).f32(12, 1.0f).u16(24, 0xBEEF);
    Bytes m = b.take();
    ASSERT_EQ(m.size(), 36u);
    EXPECT_EQ(Bytes(m.begin(), m.begin() + 16), wire_bytes({36, 0, 0, 0, 0xDA, 0x0B, 0, 0, 4, 3, 2, 1, 0, 0, 0x80, 0x3F}));
    EXPECT_EQ(m[24], 0xEF);
    EXPECT_EQ(m[25], 0xBE);
    for (std::size_t i = 26; i < 36; ++i) EXPECT_EQ(m[i], 0) << i;
}

TEST(Wire, BuildGameMessage) {
    Bytes body = wire_bytes({1, 2, 3});
    Bytes m = build_game_msg(647, body);
    EXPECT_EQ(m, wire_bytes({11, 0, 0, 0, 0xD3, 0x0D, 0, 0, 1, 2, 3}));  // 2892 + 647 = 3539
}

TEST(Wire, TextIsCutBackToACharacterBoundary) {
    struct Case {
        std::string text;
        std::size_t field;
        std::size_t kept;
    };
    std::string two_byte;
    for (int i = 0; i < 33; ++i) two_byte += "\xC3\xA9";
    const Case cases[] = {
        {std::string(40, 'a'), 34, 33},  // a 40-character name in a 34-byte field
        {two_byte, 33, 32},              // 33 two-byte characters in a 33-byte field
        {"abc", 34, 3},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3},  // a three-byte character is not split
    };
    for (const auto& c : cases) {
        MessageBuilder b(2943, 8 + c.field);
        b.text(8, c.text, c.field - 1);
        Bytes m = b.take();
        std::size_t n = 0;
        while (8 + n < m.size() && m[8 + n] != 0) ++n;
        EXPECT_EQ(n, c.kept) << c.text;
        EXPECT_EQ(std::string(m.begin() + 8, m.begin() + 8 + n), c.text.substr(0, c.kept));
    }
}

TEST(Wire, FieldsPastTheEndReadZero) {
    Bytes m = wire_bytes({12, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(get_u32(m, 8), 0xFFFFFFFFu);
    EXPECT_EQ(get_u32(m, 9), 0u);   // straddles the end
    EXPECT_EQ(get_u16(m, 11), 0u);
    EXPECT_EQ(get_u8(m, 12), 0u);
    EXPECT_EQ(get_u64(m, 8), 0u);
    EXPECT_EQ(get_u32(m, 1000), 0u);
}

TEST(Wire, ReadWireText) {
    struct Case {
        Bytes field;
        std::size_t width;
        std::string expect;
    };
    const Case cases[] = {
        {wire_bytes({'A', 'b', 0, 'x'}), 4, "Ab"},
        {wire_bytes({'A', 'b', 'c', 'd'}), 3, "Abc"},              // no zero: the width ends it
        {wire_bytes({0x48, 0xE9}), 2, "H\xC3\xA9"},                // not UTF-8: Latin-1
        {wire_bytes({0xC3, 0xA9, 'x'}), 3, "\xC3\xA9x"},           // UTF-8 kept
        {wire_bytes({'a', 0x07, 'b', 0x7F, 0xC2, 0x85, 'c'}), 7, "abc"},  // control characters dropped
        {wire_bytes({'a', 'b'}), 10, "ab"},                        // never past the message end
    };
    for (const auto& c : cases) EXPECT_EQ(read_wire_text(c.field, 0, c.width), c.expect);
}

Bytes wire_msg(std::uint32_t type, std::size_t size, std::uint8_t fill) {
    MessageBuilder b(type, size);
    for (std::size_t i = 8; i < size; ++i) b.u8(i, fill);
    return b.take();
}

TEST(Wire, FrameReaderRefusesSizesOutsideTheLimit) {
    for (std::uint32_t size : {0u, 7u, 2049u, 0xFFFFFFFFu}) {
        FrameReader r;
        Bytes head = wire_bytes({0, 0, 0, 0, 1, 0, 0, 0});
        for (int i = 0; i < 4; ++i) head[i] = static_cast<std::uint8_t>(size >> (8 * i));
        r.feed(head);
        auto next = r.next();
        ASSERT_FALSE(next) << size;
        EXPECT_NE(next.error().message.find(std::to_string(size)), std::string::npos);
    }
    for (std::size_t size : {8u, 2048u}) {
        FrameReader r;
        r.feed(wire_msg(5, size, 1));
        auto next = r.next();
        ASSERT_TRUE(next && *next) << size;
        EXPECT_EQ((*next)->size(), size);
    }
}

TEST(Wire, OneByteReadsAndOneBigReadGiveTheSameMessages) {
    Bytes stream;
    for (auto m : {wire_msg(2248, 28, 1), wire_msg(2332, 176, 2), wire_msg(2247, 8, 0)})
        stream.insert(stream.end(), m.begin(), m.end());
    auto collect = [](FrameReader& r, std::vector<Bytes>& out) {
        for (;;) {
            auto n = r.next();
            ASSERT_TRUE(n);
            if (!*n) return;
            out.emplace_back((*n)->begin(), (*n)->end());
        }
    };
    FrameReader whole, bytewise;
    std::vector<Bytes> a, b;
    whole.feed(stream);
    collect(whole, a);
    for (std::uint8_t byte : stream) {
        bytewise.feed(ByteView(&byte, 1));
        collect(bytewise, b);
    }
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(message_type(a[0]), 2248u);
    EXPECT_EQ(message_type(a[2]), 2247u);
    EXPECT_EQ(whole.buffered(), 0u);
}

TEST(Wire, NamedRecord) {
    Bytes b(45, 0);
    b[0] = 7;
    b[4] = 8;
    b[8] = 9;
    b[10] = 10;
    for (int i = 0; i < 33; ++i) b[12 + i] = 'n';  // no terminating zero
    auto r = read_named_record(b, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->first, 7u);
    EXPECT_EQ(r->second, 8u);
    EXPECT_EQ(r->third, 9u);
    EXPECT_EQ(r->fourth, 10u);
    EXPECT_EQ(r->name(), std::string(33, 'n'));
    EXPECT_FALSE(read_named_record(ByteView(b).first(44), 0));
    EXPECT_FALSE(read_named_record(b, 1));
}

}  // namespace
}  // namespace vanto::net
