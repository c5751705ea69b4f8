#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <string>
#include <vector>

#include "voice/proto.hpp"

namespace vanto::voice {
namespace {

using ProtoBytes = std::vector<std::uint8_t>;

void proto_put16(ProtoBytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void proto_put32(ProtoBytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A kind-3 datagram whose length fields may lie.
ProtoBytes proto_down_bytes(std::uint8_t name_length, std::size_t name_bytes, std::uint16_t payload_length,
                            std::size_t payload_bytes) {
    ProtoBytes b{0x56, 0x56, 2, 3};
    proto_put32(b, 77);
    b.push_back(name_length);
    b.insert(b.end(), name_bytes, 'n');
    proto_put16(b, 5);  // sequence
    b.push_back(2);     // channel
    b.push_back(255);   // volume
    proto_put16(b, payload_length);
    b.insert(b.end(), payload_bytes, 0xAB);
    return b;
}

TEST(VoiceProto, NamesAreCutAtCharacterBoundaries) {
    struct Case {
        const char* what;
        std::string name;
        std::size_t kept;
    };
    const std::string two_byte = "\xC3\xA9";  // é
    const Case cases[] = {
        {"empty", "", 0},
        {"33 ASCII", std::string(33, 'a'), 33},
        {"40 ASCII", std::string(40, 'b'), 33},
        {"two-byte character over bytes 33 and 34", std::string(32, 'c') + two_byte + "z", 32},
        {"two-byte character ending at byte 33", std::string(31, 'd') + two_byte + "zz", 33},
        {"four-byte character over the cut", std::string(30, 'e') + "\xF0\x9F\x98\x80", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProtoBytes out;
        write_voice_name(out, c.name);
        ASSERT_EQ(out.size(), 1 + c.kept);
        EXPECT_EQ(out[0], c.kept);
        EXPECT_EQ(std::string(out.begin() + 1, out.end()), c.name.substr(0, c.kept));
    }
}

TEST(VoiceProto, KindsHaveTheirSizesAndRoundTrip) {
    const std::string n33(33, 'x');
    struct Case {
        const char* what;
        VoicePacket packet;
        std::size_t size;
    };
    const Case cases[] = {
        {"state, empty names", StatePacket{}, 32},
        {"state, two 33-byte names",
         StatePacket{7, n33, 3, 1.5f, -2.25f, 99, 12, VoiceChannel::Friend, true, n33}, 98},
        {"voice up", VoiceUpPacket{9, 65535, VoiceChannel::Guild, ProtoBytes(40, 1)}, 13 + 40},
        {"voice down", VoiceDownPacket{502, "Scout", 3, VoiceChannel::Party, 200, ProtoBytes(1024, 2)},
         15 + 5 + 1024},
        {"leave", LeavePacket{0xDEADBEEF}, 8},
        {"relay answer", RelayAnswerPacket{0x1234}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProtoBytes bytes = encode_voice_packet(c.packet);
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(bytes[0], 0x56);
        EXPECT_EQ(bytes[1], 0x56);
        EXPECT_EQ(bytes[2], 2);
        EXPECT_EQ(bytes[3], c.packet.index() + 1);
        const auto back = decode_voice_packet(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.packet);
    }
}

TEST(VoiceProto, StateFieldsSitAtTheirOffsets) {
    const StatePacket p{0x01020304, "Ann", 0x0A0B0C0D, 1.0f, -1.0f, 0x11223344, 0x55667788, VoiceChannel::Party,
                        true, ""};
    const ProtoBytes b = encode_voice_packet(p);
    ASSERT_EQ(b.size(), 35u);
    EXPECT_EQ(b[4], 0x04);
    EXPECT_EQ(b[8], 3);
    EXPECT_EQ(b[9], 'A');
    EXPECT_EQ(b[12], 0x0D);                                        // map id at 9 + a
    EXPECT_EQ((ProtoBytes{b[16], b[17], b[18], b[19]}), (ProtoBytes{0, 0, 0x80, 0x3F}));  // 1.0f
    EXPECT_EQ(b[24], 0x44);                                        // party key at 21 + a
    EXPECT_EQ(b[28], 0x88);                                        // club at 25 + a
    EXPECT_EQ(b[32], 2);                                           // channel at 29 + a
    EXPECT_EQ(b[33], 1);                                           // listen
    EXPECT_EQ(b[34], 0);                                           // friend name length
}

TEST(VoiceProto, MalformedDatagramsAreDropped) {
    ProtoBytes nan_state = encode_voice_packet(StatePacket{});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(nan_state.data() + 13, &nan, 4);
    ProtoBytes inf_state = encode_voice_packet(StatePacket{});
    const float inf = std::numeric_limits<float>::infinity();
    std::memcpy(inf_state.data() + 17, &inf, 4);
    ProtoBytes version1 = encode_voice_packet(LeavePacket{1});
    version1[2] = 1;
    ProtoBytes magic = encode_voice_packet(LeavePacket{1});
    magic[1] = 0x57;
    ProtoBytes kind6 = encode_voice_packet(LeavePacket{1});
    kind6[3] = 6;
    ProtoBytes kind0 = kind6;
    kind0[3] = 0;
    ProtoBytes short_state = encode_voice_packet(StatePacket{});
    short_state.pop_back();  // the friend name's length byte is missing
    ProtoBytes short_up = encode_voice_packet(VoiceUpPacket{1, 1, VoiceChannel::Party, ProtoBytes(10, 0)});
    short_up.pop_back();
    struct Case {
        const char* what;
        ProtoBytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"exactly 3 bytes", {0x56, 0x56, 2}},
        {"header alone with kind 5", {0x56, 0x56, 2, 5}},
        {"wrong magic", magic},
        {"version 1", version1},
        {"kind 0", kind0},
        {"kind 6", kind6},
        {"down, name length 34 though long enough", proto_down_bytes(34, 34, 0, 0)},
        {"down, name past the end", proto_down_bytes(10, 5, 0, 0)},
        {"down, payload of 1025", proto_down_bytes(3, 3, 1025, 1025)},
        {"down, payload past the end", proto_down_bytes(3, 3, 100, 99)},
        {"down, no room for sequence", ProtoBytes{0x56, 0x56, 2, 3, 1, 0, 0, 0, 0, 1, 2, 3}},
        {"state with NaN position", nan_state},
        {"state with infinite position", inf_state},
        {"state missing the friend name", short_state},
        {"voice up with its payload cut", short_up},
        {"leave of 7 bytes", {0x56, 0x56, 2, 4, 1, 2, 3}},
        {"answer of 5 bytes", {0x56, 0x56, 2, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(decode_voice_packet(c.bytes).has_value());
    }
}

TEST(VoiceProto, LenientReadingsAreKept) {
    // A payload of exactly 1024 bytes and trailing bytes after it are fine.
    ProtoBytes down = proto_down_bytes(3, 3, 1024, 1030);
    auto p = decode_voice_packet(down);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(std::get<VoiceDownPacket>(*p).payload.size(), 1024u);

    // Channel byte 9 reads as Off.
    ProtoBytes state = encode_voice_packet(StatePacket{5, "a", 1, 0, 0, 0, 0, VoiceChannel::Party, true, ""});
    state[29 + 1] = 9;
    p = decode_voice_packet(state);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(std::get<StatePacket>(*p).channel, VoiceChannel::Off);
    EXPECT_EQ(down[4 + 4 + 1 + 3 + 2], 2);
    down[4 + 4 + 1 + 3 + 2] = 200;
    p = decode_voice_packet(down);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(std::get<VoiceDownPacket>(*p).channel, VoiceChannel::Off);

    // A kind-5 datagram of 8 bytes: the last two are ignored.
    p = decode_voice_packet(ProtoBytes{0x56, 0x56, 2, 5, 0x34, 0x12, 0xFF, 0xFF});
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(std::get<RelayAnswerPacket>(*p).value, 0x1234);

    // An invalid UTF-8 name is kept with U+FFFD.
    ProtoBytes bad_name = proto_down_bytes(3, 0, 0, 0);
    bad_name.erase(bad_name.begin() + 9, bad_name.end());
    bad_name.insert(bad_name.end(), {'A', 0xFF, 'B'});
    proto_put16(bad_name, 1);
    bad_name.insert(bad_name.end(), {0, 0});
    proto_put16(bad_name, 0);
    p = decode_voice_packet(bad_name);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(std::get<VoiceDownPacket>(*p).speaker_name, "A\xEF\xBF\xBD" "B");
}

TEST(VoiceProto, PartyKey) {
    const VoicePartyMember party[] = {{10, "Mira"}, {11, "BoB"}, {12, "Cid"}};
    const VoicePartyMember party_lower[] = {{10, "mira"}, {11, "bob"}, {12, "cid"}};
    const std::uint32_t bob = voice_party_hash(42, "bob");
    EXPECT_EQ(voice_party_key(true, 42, 11, party), bob);
    // ASCII case does not matter.
    EXPECT_EQ(voice_party_key(true, 42, 11, party_lower), bob);
    // No member matching the leader id: the first member.
    EXPECT_EQ(voice_party_key(true, 42, 99, party), voice_party_hash(42, "mira"));
    // Other party ids give other keys.
    EXPECT_NE(voice_party_key(true, 43, 11, party), bob);
    // No party, or an empty list: 0.
    EXPECT_EQ(voice_party_key(false, 42, 11, party), 0u);
    EXPECT_EQ(voice_party_key(true, 42, 11, {}), 0u);
    // Known FNV-1a value: party id 0 and no name is the hash of four zero bytes.
    EXPECT_EQ(voice_party_hash(0, ""), 0x4B95F515u);
    // Non-ASCII bytes are not folded.
    EXPECT_NE(voice_party_hash(1, "\xC3\x89"), voice_party_hash(1, "\xC3\xA9"));
}

TEST(VoiceProto, PartyKeyOfAZeroHashIsOne) {
    // A meet-in-the-middle search for a party id and one-letter leader name
    // that hash to 0: the first two id bytes forward from the offset basis,
    // the last two backward from the state the letter needs (multiplying by
    // the odd prime is invertible modulo 2^32).
    constexpr std::uint32_t prime = 0x01000193u;
    std::uint32_t inverse = prime;
    for (int i = 0; i < 5; ++i) inverse *= 2u - prime * inverse;
    ASSERT_EQ(prime * inverse, 1u);
    std::unordered_map<std::uint32_t, std::uint32_t> forward;
    for (std::uint32_t low = 0; low < 0x10000; ++low) {
        std::uint32_t h = 0x811C9DC5u;
        h = (h ^ (low & 0xFF)) * prime;
        h = (h ^ (low >> 8)) * prime;
        forward.emplace(h, low);
    }
    std::optional<std::pair<std::uint32_t, std::string>> found;
    for (char letter = 'a'; letter <= 'z' && !found; ++letter) {
        // (state ^ letter) * prime == 0 only for state == letter.
        const std::uint32_t after_id = static_cast<std::uint8_t>(letter);
        for (std::uint32_t high = 0; high < 0x10000 && !found; ++high) {
            const std::uint32_t h3 = (after_id * inverse) ^ (high >> 8);
            const std::uint32_t h2 = (h3 * inverse) ^ (high & 0xFF);
            if (auto it = forward.find(h2); it != forward.end())
                found.emplace(it->second | (high << 16), std::string(1, letter));
        }
    }
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(voice_party_hash(found->first, found->second), 0u);
    const VoicePartyMember member[] = {{1, found->second}};
    EXPECT_EQ(voice_party_key(true, found->first, 1, member), 1u);
}

TEST(VoiceProto, SequenceDistanceWraps) {
    struct Case {
        std::uint16_t a, b;
        int d;
    };
    const Case cases[] = {{10, 13, 3}, {65535, 1, 2}, {13, 10, -3}, {5, 5, 0}, {1, 65535, -2}, {0, 32767, 32767},
                          {0, 32768, -32768}};
    for (const Case& c : cases) EXPECT_EQ(voice_sequence_distance(c.a, c.b), c.d) << c.a << " " << c.b;
}

}  // namespace
}  // namespace vanto::voice
