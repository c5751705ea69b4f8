#include <gtest/gtest.h>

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
