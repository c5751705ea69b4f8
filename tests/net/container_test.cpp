#include "net/container.hpp"

#include <gtest/gtest.h>

#include "support/loopback_peer.hpp"

namespace vanto::net {
namespace {

struct Collect final : MessageSink {
    std::vector<Bytes> got;
    std::size_t stop_after = SIZE_MAX;
    bool on_message(ByteView m) override {
        got.emplace_back(m.begin(), m.end());
        return got.size() < stop_after;
    }
};

using test::LoopbackPeer;
using test::PeerMessage;

TEST(Container, CombinedAndCompressedUnpackInOrder) {
    Bytes a = PeerMessage(2248, 16).u32(8, 1).u32(12, 42);
    Bytes b = PeerMessage(2247, 8);
    for (Bytes c : {LoopbackPeer::combined({a, b}), LoopbackPeer::compressed({a, b})}) {
        Collect sink;
        ASSERT_TRUE(unpack_messages(c, sink));
        ASSERT_EQ(sink.got.size(), 2u);
        EXPECT_EQ(sink.got[0], a);
        EXPECT_EQ(sink.got[1], b);
    }
}

TEST(Container, NestingBelowSixteen) {
    Bytes inner = PeerMessage(2247, 8);
    Bytes m = inner;
    for (int depth = 1; depth <= 16; ++depth) {
        m = depth % 2 ? LoopbackPeer::combined({m}) : LoopbackPeer::compressed({m});
        Collect sink;
        auto r = unpack_messages(m, sink);
        if (depth < 16) {
            ASSERT_TRUE(r) << depth << ": " << r.error().message;
            ASSERT_EQ(sink.got.size(), 1u);
            EXPECT_EQ(sink.got[0], inner);
        } else {
            ASSERT_FALSE(r);
            EXPECT_NE(r.error().message.find("nested 16 deep"), std::string::npos);
            EXPECT_TRUE(sink.got.empty());
        }
    }
}

TEST(Container, BrokenContainersAreRefused) {
    Bytes ok = PeerMessage(2247, 8);
    Bytes overrun = LoopbackPeer::combined({ok});
    overrun[8] = 9;  // inner size 9 in 8 bytes
    Bytes stray = LoopbackPeer::combined({ok, Bytes{1, 2, 3}});
    Bytes tiny_inner = LoopbackPeer::combined({Bytes{4, 0, 0, 0, 0, 0, 0, 0}});
    Bytes wrong_length = LoopbackPeer::compressed({ok});
    wrong_length[8] = 9;
    Bytes garbage = PeerMessage(1020, 20).u32(8, 8).u32(12, 0xFFFFFFFF).u32(16, 0xFFFFFFFF);
    Bytes huge = PeerMessage(1020, 16).u32(8, 1u << 20);
    for (const Bytes& bad : {overrun, stray, tiny_inner, wrong_length, garbage, huge}) {
        Collect sink;
        EXPECT_FALSE(unpack_messages(bad, sink));
    }
}

// A compressed container of `copies` times `inner`.
Bytes packed_copies(const Bytes& inner, std::size_t copies) {
    return LoopbackPeer::compressed(std::vector<test::PeerBytes>(copies, inner));
}

TEST(Container, OneFrameUnpacksWithinItsBudget) {
    Bytes unknown = PeerMessage(4000, 8);
    Bytes full = packed_copies(unknown, kMaxContainerPayload / 8);  // 2048 messages, 16 KiB
    Bytes full_of_big = packed_copies(PeerMessage(4000, kMaxMessageSize), kMaxContainerPayload / kMaxMessageSize);
    Bytes of_full_of_big = packed_copies(full_of_big, kMaxContainerPayload / full_of_big.size());
    struct Case {
        const char* name;
        Bytes frame;
        bool accepted;
        const char* error;
    } cases[] = {
        {"a full container", full, true, ""},
        {"nested containers within both bounds", packed_copies(full, 7), true, ""},
        {"more bytes than a frame may unpack", of_full_of_big, false, "frame unpacks to more than 262144 bytes"},
        {"more messages than a frame may unpack",
         LoopbackPeer::combined(std::vector<test::PeerBytes>(9, LoopbackPeer::compressed({full}))), false,
         "frame unpacks to more than 16384 messages"},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.frame.size(), kMaxMessageSize) << c.name;
        Collect sink;
        auto r = unpack_messages(c.frame, sink);
        EXPECT_EQ(r.has_value(), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_NE(r.error().message.find(c.error), std::string::npos) << c.name << ": " << r.error().message;
            EXPECT_LE(sink.got.size(), kMaxMessagesPerFrame) << c.name;
        }
    }
}

TEST(Container, ASinkThatStopsEndsTheReadAtOnce) {
    Bytes a = PeerMessage(2247, 8), b = PeerMessage(2248, 12);
    for (Bytes c : {LoopbackPeer::combined({a, b, a}), LoopbackPeer::compressed({a, LoopbackPeer::combined({b, a})})}) {
        Collect sink;
        sink.stop_after = 2;
        ASSERT_TRUE(unpack_messages(c, sink));
        ASSERT_EQ(sink.got.size(), 2u);
        EXPECT_EQ(sink.got[1], b);
    }
}

}  // namespace
}  // namespace vanto::net
