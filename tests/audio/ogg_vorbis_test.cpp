#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/ogg_vorbis.hpp"
#include "sample/sample_sounds.hpp"

namespace vanto::audio {
namespace {

// Every sample up to the end of the stream, packet by packet.
std::vector<std::int16_t> read_to_end(OggStream& ogg) {
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> packet(8192);
    for (int guard = 0; guard < 100000; ++guard) {
        std::size_t count = 0;
        const OggStream::Read r = ogg.read_packet(packet, count);
        if (r == OggStream::Read::end) return all;
        EXPECT_EQ(r, OggStream::Read::samples);
        if (r != OggStream::Read::samples) return all;
        all.insert(all.end(), packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(count));
    }
    ADD_FAILURE() << "no end of stream";
    return all;
}

// The loop restart: after the end, the rewind gives the same samples again
// from the very first one (no frames lost or doubled at the loop point).
TEST(OggReader, RewindAtTheEndGivesTheSameSamplesFromTheFirst) {
    const struct {
        std::uint32_t rate;
        std::uint16_t channels;
        double seconds;
    } cases[] = {{44100, 2, 0.7}, {22050, 1, 1.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
            sample::tone_ogg({440, c.seconds, 0.25, c.rate, c.channels}));
        auto ogg = OggStream::open(bytes);
        ASSERT_NE(ogg, nullptr);
        EXPECT_EQ(ogg->rate(), c.rate);
        EXPECT_EQ(ogg->channels(), c.channels);
        const std::vector<std::int16_t> first = read_to_end(*ogg);
        EXPECT_EQ(first.size(), static_cast<std::size_t>(c.seconds * c.rate) * c.channels);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(ogg->rewind());
            EXPECT_EQ(read_to_end(*ogg), first) << "round " << round;
        }
        // A rewind halfway goes back to the start as well.
        std::vector<std::int16_t> packet(8192);
        std::size_t count = 0;
        ASSERT_EQ(ogg->rewind() ? ogg->read_packet(packet, count) : OggStream::Read::error, OggStream::Read::samples);
        ASSERT_TRUE(ogg->rewind());
        EXPECT_EQ(read_to_end(*ogg), first);
    }
}

// The Ogg page checksum (polynomial 0x04c11db7, not reflected, from 0), so a
// changed header still reaches the Vorbis decoder.
void reseal_first_page(std::vector<std::uint8_t>& d) {
    const std::size_t segments = d[26];
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) length += d[27 + i];
    std::fill_n(d.begin() + 22, 4, 0);
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint32_t>(d[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int k = 0; k < 4; ++k) d[22 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
}

// A rate beyond 192 kHz would have the mixer fetch that many frames for each
// device frame: such a header opens nothing, like any damaged file.
TEST(OggReader, RatesAbove192kHzOpenNothing) {
    const struct {
        std::uint32_t rate;
        bool opens;
    } cases[] = {{22050, true}, {192000, true}, {192001, false}, {2147483647, false}, {0, false}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> d = sample::tone_ogg({440, 0.2, 0.25, 22050, 1});
        // The identification header, the first page's only packet: type 1,
        // "vorbis", version (4 bytes), channels (1), then the rate.
        const std::size_t body = 27 + d[26];
        ASSERT_EQ(d[body], 1);
        for (int k = 0; k < 4; ++k) d[body + 12 + k] = static_cast<std::uint8_t>(c.rate >> (8 * k));
        reseal_first_page(d);
        auto ogg = OggStream::open(std::make_shared<const std::vector<std::uint8_t>>(std::move(d)));
        EXPECT_EQ(ogg != nullptr, c.opens) << c.rate;
        if (ogg) EXPECT_EQ(ogg->rate(), c.rate);
    }
}

TEST(OggReader, BytesThatAreNoVorbisStreamOpenNothing) {
    const std::vector<std::vector<std::uint8_t>> files{
        {}, {'O', 'g', 'g', 'S'}, sample::tone_wav({440, 0.1, 0.25, 22050, 1}),
        // The first page alone: the identification header without the other two.
        [] {
            auto ogg = sample::tone_ogg({440, 0.2, 0.25, 22050, 1});
            ogg.resize(58);
            return ogg;
        }()};
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(OggStream::open(std::make_shared<const std::vector<std::uint8_t>>(files[i])), nullptr) << i;
    EXPECT_EQ(OggStream::open(nullptr), nullptr);
}

}  // namespace
}  // namespace vanto::audio
