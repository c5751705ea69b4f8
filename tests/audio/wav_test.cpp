#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/wav.hpp"
#include "sample/sample_sounds.hpp"

namespace vanto::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void chunk(Bytes& b, const char* id, const Bytes& body, std::optional<std::uint32_t> claimed = std::nullopt) {
    b.insert(b.end(), id, id + 4);
    put32(b, claimed.value_or(static_cast<std::uint32_t>(body.size())));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 && !claimed) b.push_back(0);
}
Bytes fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes f;
    put16(f, tag);
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * channels * bits / 8);
    put16(f, static_cast<std::uint16_t>(channels * bits / 8));
    put16(f, bits);
    return f;
}
Bytes riff(const Bytes& chunks) {
    Bytes b{'R', 'I', 'F', 'F'};
    put32(b, static_cast<std::uint32_t>(4 + chunks.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

TEST(Wav, EightBitSamplesCentreOnZero) {
    Bytes c;
    chunk(c, "fmt ", fmt(1, 1, 8000, 8));
    chunk(c, "data", {0x80, 0xFF, 0x00});
    const auto clip = decode_wav(riff(c));
    ASSERT_TRUE(clip.has_value()) << clip.error();
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 32512, -32768}));
    EXPECT_EQ(clip->rate, 8000u);
    EXPECT_EQ(clip->channels, 1);
}

// A LIST chunk of odd size ahead of "fmt ": its padding byte is skipped, and a
// 16-bit stereo body with an odd last byte loses that byte.
TEST(Wav, AnOddListChunkIsSkippedWithItsPadding) {
    Bytes c;
    chunk(c, "LIST", {'I', 'N', 'F', 'O', 'x'});
    chunk(c, "fmt ", fmt(1, 2, 44100, 16));
    chunk(c, "data", {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x34});
    const auto clip = decode_wav(riff(c));
    ASSERT_TRUE(clip.has_value()) << clip.error();
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{1, 32767, -32768}));
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->frames(), 1u);  // the trailing half frame is never played
}

// A "data" chunk that claims more than the file holds gives what is there, and
// a claim of 4 GB allocates no more than that.
TEST(Wav, ADataChunkLongerThanTheFileGivesTheSamplesPresent) {
    for (std::uint32_t claimed : {100u, 0xFFFFFFFFu}) {
        Bytes c;
        chunk(c, "fmt ", fmt(1, 1, 22050, 16));
        chunk(c, "data", {0x10, 0x00, 0x20, 0x00}, claimed);
        const auto clip = decode_wav(riff(c));
        ASSERT_TRUE(clip.has_value()) << claimed;
        EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{16, 32})) << claimed;
        EXPECT_LE(clip->samples.capacity(), 2u);
    }
}

TEST(Wav, FilesOutsideTheAcceptedFormsAreRefused) {
    const auto with = [](const Bytes& format, bool data_first = false) {
        Bytes c;
        if (data_first) chunk(c, "data", {0, 0});
        chunk(c, "fmt ", format);
        if (!data_first) chunk(c, "data", {0, 0, 0, 0, 0, 0});
        return riff(c);
    };
    Bytes short_fmt;
    chunk(short_fmt, "fmt ", Bytes(14, 1));
    chunk(short_fmt, "data", {0, 0});
    Bytes no_data;
    chunk(no_data, "fmt ", fmt(1, 1, 8000, 8));
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"data before fmt", with(fmt(1, 1, 8000, 16), true)},
        {"IEEE float", with(fmt(3, 1, 8000, 32))},
        {"24 bits", with(fmt(1, 1, 8000, 24))},
        {"3 channels", with(fmt(1, 3, 8000, 16))},
        {"0 channels", with(fmt(1, 0, 8000, 16))},
        {"rate 0", with(fmt(1, 1, 0, 16))},
        {"fmt shorter than 16", riff(short_fmt)},
        {"no data chunk", riff(no_data)},
        {"11 bytes", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}},
        {"RIFF without WAVE", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"WAVE in 19 bytes", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0, 0, 0, 0, 0, 0}},
        {"not RIFF", Bytes(40, 'x')},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode_wav(c.bytes).has_value()) << c.name;
}

// A chunk whose size runs near 2^32 ends the walk rather than wrapping back
// into the file.
TEST(Wav, AHugeChunkBeforeFmtEndsTheWalk) {
    Bytes c;
    chunk(c, "junk", {1, 2}, 0xFFFFFFF0u);
    chunk(c, "fmt ", fmt(1, 1, 8000, 8));
    chunk(c, "data", {0x80});
    EXPECT_FALSE(decode_wav(riff(c)).has_value());
}

// The sample maker's forms decode back to the tone they were made from.
TEST(Wav, TheGeneratedFormsDecodeToTheirTone) {
    const sample::ToneSpec tone{440, 0.05, 0.25, 22050, 2};
    const std::vector<std::int16_t> samples = sample::tone_samples(tone);
    const auto sixteen = decode_wav(sample::tone_wav(tone, {16, true}));
    ASSERT_TRUE(sixteen.has_value());
    EXPECT_EQ(sixteen->samples, samples);
    const auto eight = decode_wav(sample::tone_wav(tone, {8, false}));
    ASSERT_TRUE(eight.has_value());
    ASSERT_EQ(eight->samples.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(eight->samples[i], samples[i], 256) << i;
}

}  // namespace
}  // namespace vanto::audio
