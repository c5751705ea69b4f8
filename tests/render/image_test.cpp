#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include <cstring>

#include "platform/log.hpp"
#include "render/image.hpp"
#include "render/texture_fixtures.hpp"

namespace vanto::render {
namespace {

using test::Bytes;
using test::colour_block;
using test::DdsSpec;
using test::make_dds;

constexpr std::uint32_t kDxt1 = fourcc_code("DXT1");
constexpr std::uint32_t kDxt2 = fourcc_code("DXT2");
constexpr std::uint32_t kDxt3 = fourcc_code("DXT3");
constexpr std::uint32_t kDxt5 = fourcc_code("DXT5");

std::array<std::uint8_t, 4> texel(std::span<const std::uint8_t> px, std::uint32_t width, std::uint32_t x,
                                  std::uint32_t y) {
    const std::size_t i = (std::size_t(y) * width + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(DecodeDxt, FiveByThreeNeedsTwoBlocksAndClipsThem) {
    // Block 0 pure red, block 1 pure blue; indices 0 everywhere.
    const Bytes data = concat(colour_block(0xF800, 0x0000, 0), colour_block(0x001F, 0x0000, 0));
    auto px = decode_dxt(data, 5, 3, kDxt1);
    ASSERT_TRUE(px);
    ASSERT_EQ(px->size(), 5u * 3u * 4u);
    EXPECT_EQ(texel(*px, 5, 3, 2), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(texel(*px, 5, 4, 0), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(texel(*px, 5, 4, 2), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));

    Bytes short_data(data.begin(), data.end() - 1);
    EXPECT_FALSE(decode_dxt(short_data, 5, 3, kDxt1));
    // Extra bytes after the blocks are ignored.
    EXPECT_TRUE(decode_dxt(concat(data, Bytes(7, 0xEE)), 5, 3, kDxt1));
}

TEST(DecodeDxt, IntoAnImageAtItsPitchLeavesTheRestAlone) {
    // Two blocks (red, blue) clipped to 5 × 3 inside rows of 8 texels.
    const Bytes data = concat(colour_block(0xF800, 0x0000, 0), colour_block(0x001F, 0x0000, 0));
    constexpr std::size_t kPitch = 8 * 4;
    Bytes out(kPitch * 3, 0xEE);
    ASSERT_TRUE(decode_dxt_into(data, 5, 3, kDxt1, out, kPitch));
    for (std::uint32_t y = 0; y < 3; ++y) {
        EXPECT_EQ(texel(out, 8, 3, y), (std::array<std::uint8_t, 4>{255, 0, 0, 255})) << y;
        EXPECT_EQ(texel(out, 8, 4, y), (std::array<std::uint8_t, 4>{0, 0, 255, 255})) << y;
        for (std::uint32_t x = 5; x < 8; ++x)
            EXPECT_EQ(texel(out, 8, x, y), (std::array<std::uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE})) << x << "," << y;
    }
    // A destination that cannot hold the last row, or a pitch below the row, is refused untouched.
    Bytes small(kPitch * 2 + 5 * 4 - 1, 0xEE);
    EXPECT_FALSE(decode_dxt_into(data, 5, 3, kDxt1, small, kPitch));
    EXPECT_EQ(small, Bytes(small.size(), 0xEE));
    EXPECT_FALSE(decode_dxt_into(data, 5, 3, kDxt1, out, 5 * 4 - 1));
}

TEST(DecodeDxt, RejectsUnknownCodesAndHugeSizes) {
    const Bytes data(64, 0);
    EXPECT_FALSE(decode_dxt(data, 4, 4, fourcc_code("DXT6")));
    EXPECT_FALSE(decode_dxt(data, 4, 4, fourcc_code("DXT0")));
    EXPECT_FALSE(decode_dxt(data, 4, 4, fourcc_code("DX10")));
    EXPECT_FALSE(decode_dxt(data, 0xFFFFFFFFu, 0xFFFFFFFFu, kDxt1));
    EXPECT_TRUE(decode_dxt(data, 0, 0, kDxt1));  // no blocks, no texels
}

TEST(DecodeDxt, EqualEndpointsSelectThreeColourModeOnlyInDxt1) {
    // c0 = c1 = pure green (6-bit 63); texel 0 index 2, texel 1 index 3.
    const std::uint32_t indices = 2u | (3u << 2);
    const Bytes colour = colour_block(0x07E0, 0x07E0, indices);
    auto dxt1 = decode_dxt(colour, 4, 4, kDxt1);
    ASSERT_TRUE(dxt1);
    // Three-colour middle entry from the 6-bit values: ((63+63)*4145+1019)>>11 = 255.
    EXPECT_EQ(texel(*dxt1, 4, 0, 0), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(texel(*dxt1, 4, 1, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));

    // The same colour block inside DXT3 (opaque explicit alpha) stays four-colour: index 3 is a colour.
    auto dxt3 = decode_dxt(concat(Bytes(8, 0xFF), colour), 4, 4, kDxt3);
    ASSERT_TRUE(dxt3);
    EXPECT_EQ(texel(*dxt3, 4, 1, 0), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
}

TEST(DecodeDxt, PaletteFollowsTheFiveAndSixBitEndpoints) {
    // c0 = (31, 63, 31) white, c1 = (0, 0, 0): indices 0..3 in texels 0..3.
    const Bytes colour = colour_block(0xFFFF, 0x0000, 0u | 1u << 2 | 2u << 4 | 3u << 6);
    auto px = decode_dxt(colour, 4, 4, kDxt1);
    ASSERT_TRUE(px);
    EXPECT_EQ(texel(*px, 4, 0, 0), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(texel(*px, 4, 1, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    // (62*351+61)>>7 = 170, (126*2763+1039)>>11 = 170; (31*351+61)>>7 = 85, (63*2763+1039)>>11 = 85.
    EXPECT_EQ(texel(*px, 4, 2, 0), (std::array<std::uint8_t, 4>{170, 170, 170, 255}));
    EXPECT_EQ(texel(*px, 4, 3, 0), (std::array<std::uint8_t, 4>{85, 85, 85, 255}));

    // Three-colour middle of (31,63,31) and (0,0,0): (31*1053+125)>>8 = 128, (63*4145+1019)>>11 = 128.
    auto three = decode_dxt(colour_block(0x0000, 0xFFFF, 2u), 4, 4, kDxt1);
    ASSERT_TRUE(three);
    EXPECT_EQ(texel(*three, 4, 0, 0), (std::array<std::uint8_t, 4>{128, 128, 128, 255}));
}

TEST(DecodeDxt, ExplicitAndInterpolatedAlpha) {
    // DXT3: texel i has alpha nibble i -> i * 17.
    Bytes alpha(8);
    for (int i = 0; i < 8; ++i) alpha[std::size_t(i)] = std::uint8_t((2 * i) | (2 * i + 1) << 4);
    auto dxt3 = decode_dxt(concat(alpha, colour_block(0xFFFF, 0, 0)), 4, 4, kDxt3);
    ASSERT_TRUE(dxt3);
    for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(texel(*dxt3, 4, i % 4, i / 4)[3], i * 17) << i;

    struct Case {
        std::uint8_t a0, a1;
        std::array<std::uint8_t, 8> palette;
    };
    const Case cases[] = {
        {200, 60, {200, 60, 180, 160, 140, 120, 100, 80}},  // ((8-j)*a0+(j-1)*a1+1)/7
        {60, 200, {60, 200, 88, 116, 144, 172, 0, 255}},     // ((6-j)*a0+(j-1)*a1+1)/5, then 0 and 255
    };
    for (const auto& c : cases) {
        // Texels 0..7 use indices 0..7.
        std::uint64_t bits = 0;
        for (std::uint64_t i = 0; i < 8; ++i) bits |= i << (3 * i);
        Bytes block = {c.a0, c.a1};
        for (int i = 0; i < 6; ++i) block.push_back(std::uint8_t(bits >> (8 * i)));
        auto px = decode_dxt(concat(block, colour_block(0xFFFF, 0, 0)), 4, 4, kDxt5);
        ASSERT_TRUE(px);
        for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(texel(*px, 4, i % 4, i / 4)[3], c.palette[i]) << int(c.a0) << " " << i;
    }
}

TEST(DecodeDxt, Dxt2UndoesPremultipliedAlpha) {
    struct Case {
        std::uint8_t alpha_nibble;
        std::uint16_t colour;
        std::uint8_t r_in;
        std::uint8_t r_out;
    };
    // Explicit alpha is a nibble × 17, so pick colours whose expanded red gives the cases.
    // Red 5-bit 8 -> 66; with A = 136 (nibble 8): (66*255+68)/136 = 124.
    // Red 5-bit 12 -> 99; with A = 102 (nibble 6): (99*255+51)/102 = 248.
    // Red 5-bit 31 -> 255; with A = 17 (nibble 1): capped at 255. A = 0 keeps its colour.
    const Case cases[] = {{8, 8 << 11, 66, 124}, {6, 12 << 11, 99, 248}, {1, 31 << 11, 255, 255}, {0, 12 << 11, 99, 99}};
    for (const auto& c : cases) {
        Bytes alpha(8, std::uint8_t(c.alpha_nibble | c.alpha_nibble << 4));
        auto px = decode_dxt(concat(alpha, colour_block(c.colour, 0, 0)), 4, 4, kDxt2);
        ASSERT_TRUE(px);
        EXPECT_EQ(texel(*px, 4, 0, 0)[0], c.r_out) << int(c.alpha_nibble);
        auto plain = decode_dxt(concat(alpha, colour_block(c.colour, 0, 0)), 4, 4, kDxt3);
        EXPECT_EQ(texel(*plain, 4, 0, 0)[0], c.r_in);
    }
}

TEST(DecodeDxt, Dxt4PremultipliedExactValues) {
    // Interpolated alpha lets us hit A = 128 and A = 100 exactly; the colour
    // block gives R = 64 through palette entry 2 of red endpoints 31 and 0? Use
    // DXT4 with a0 = a1 so every texel has alpha a0.
    struct Case {
        std::uint8_t a;
        std::uint8_t r_in;
        std::uint8_t r_out;
    };
    // Red 5-bit 31 and 0 four-colour: palette 3 = (31*351+61)>>7 = 85; palette 0 = 255.
    // (85*255+64)/128 = 169; (85*255+50)/100 = 217; A=0 keeps 85.
    const Case cases[] = {{128, 85, 169}, {100, 85, 217}, {0, 85, 85}};
    for (const auto& c : cases) {
        Bytes block = {c.a, c.a, 0, 0, 0, 0, 0, 0};
        auto px = decode_dxt(concat(block, colour_block(31 << 11, 0, 0xFFFFFFFFu)), 4, 4, fourcc_code("DXT4"));
        ASSERT_TRUE(px);
        EXPECT_EQ(texel(*px, 4, 0, 0)[0], c.r_out) << int(c.a);
        EXPECT_EQ(texel(*px, 4, 0, 0)[3], c.a);
    }
}

TEST(DecodeDxt, WholeBlockFastPathMatchesThePortableDecoder) {
    // Pseudo-random blocks hit both colour modes, equal endpoints now and then,
    // and every index and alpha value. Sizes cover clipped edge blocks, a pitch
    // wider than the row, and an image large enough to be written past the caches.
    struct Case {
        std::uint32_t width, height, pitch_texels;
    };
    const Case sizes[] = {{4, 4, 4}, {5, 3, 8}, {13, 9, 16}, {64, 64, 64}, {512, 512, 512}};
    const std::uint32_t codes[] = {kDxt1, kDxt2, kDxt3, fourcc_code("DXT4"), kDxt5};
    std::uint32_t seed = 77;
    for (const auto& size : sizes) {
        const std::size_t blocks = std::size_t((size.width + 3) / 4) * ((size.height + 3) / 4);
        Bytes data(blocks * 16);
        for (std::size_t i = 0; i < data.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            data[i] = std::uint8_t(seed >> 24);
        }
        // Every eighth block gets equal endpoints, which random bytes seldom give.
        for (std::size_t b = 0; b < blocks * 2; b += 8) {
            data[b * 8] = data[b * 8 + 2];
            data[b * 8 + 1] = data[b * 8 + 3];
        }
        const std::size_t pitch = std::size_t(size.pitch_texels) * 4;
        for (const std::uint32_t code : codes) {
            // 16-byte aligned destinations, as image buffers are, so the streaming form is taken.
            std::vector<std::uint8_t> fast(pitch * size.height + 16, 0xEE), portable(fast.size(), 0xEE);
            ASSERT_TRUE(decode_dxt_into(data, size.width, size.height, code, std::span(fast).first(pitch * size.height),
                                        pitch));
            ASSERT_TRUE(decode_dxt_into_portable(data, size.width, size.height, code,
                                                 std::span(portable).first(pitch * size.height), pitch));
            EXPECT_TRUE(fast == portable) << size.width << "x" << size.height << " code " << std::hex << code;
        }
    }
}

TEST(DecodeDxt, EveryAlphaEndpointPairMatchesThePortableDecoder) {
    // The eight-alpha palette is computed apart on the fast path (both modes at
    // once, divisions as multiplications): every endpoint pair, each block
    // using all eight indices twice, against the portable formula.
    constexpr std::uint32_t kSide = 1024;  // 256 × 256 blocks, one per pair
    Bytes data(std::size_t(kSide / 4) * (kSide / 4) * 16);
    std::uint64_t indices = 0;
    for (unsigned texel = 0; texel < 16; ++texel) indices |= std::uint64_t((texel * 3 + texel / 8) % 8) << (3 * texel);
    for (unsigned pair = 0; pair < 65536; ++pair) {
        std::uint8_t* block = &data[std::size_t(pair) * 16];
        block[0] = std::uint8_t(pair >> 8);
        block[1] = std::uint8_t(pair);
        for (int i = 0; i < 6; ++i) block[2 + i] = std::uint8_t(indices >> (8 * i));
        block[8] = 0x1F;  // colour 0 blue, colour 1 black, every colour index
        block[12] = 0xE4;
    }
    const std::size_t pitch = std::size_t(kSide) * 4;
    std::vector<std::uint8_t> fast(pitch * kSide), portable(pitch * kSide);
    ASSERT_TRUE(decode_dxt_into(data, kSide, kSide, kDxt5, fast, pitch));
    ASSERT_TRUE(decode_dxt_into_portable(data, kSide, kSide, kDxt5, portable, pitch));
    for (std::size_t i = 0; i < fast.size(); ++i)
        if (fast[i] != portable[i]) {
            const std::size_t pixel = i / 4, block = (pixel / kSide / 4) * (kSide / 4) + pixel % kSide / 4;
            FAIL() << "alpha endpoints " << (block >> 8) << ", " << (block & 255) << " byte " << i % 4 << ": "
                   << int(fast[i]) << " against " << int(portable[i]);
        }
}

TEST(DecodeDxt, EveryColourChannelPairMatchesThePortableDecoder) {
    // The fast path works the four colours out apart (every channel by one
    // multiply-add at a common shift, both modes at once): every pair of red,
    // green and blue endpoint values, in both orders and so in both modes, each
    // block using every index, against the portable formulas.
    constexpr std::uint32_t kWidth = 512, kHeight = 256;  // 128 × 64 blocks
    Bytes data(std::size_t(kWidth / 4) * (kHeight / 4) * 8);
    for (unsigned pair = 0; pair < 4096; ++pair) {
        const unsigned g0 = pair & 63, g1 = pair >> 6, rb0 = pair & 31, rb1 = (pair >> 5) & 31;
        const std::uint16_t c0 = std::uint16_t(rb0 << 11 | g0 << 5 | rb1);
        const std::uint16_t c1 = std::uint16_t(rb1 << 11 | g1 << 5 | rb0);
        for (unsigned order = 0; order < 2; ++order) {
            std::uint8_t* block = &data[(std::size_t(pair) * 2 + order) * 8];
            const std::uint16_t first = order ? c1 : c0, second = order ? c0 : c1;
            block[0] = std::uint8_t(first), block[1] = std::uint8_t(first >> 8);
            block[2] = std::uint8_t(second), block[3] = std::uint8_t(second >> 8);
            for (int row = 0; row < 4; ++row) block[4 + row] = row % 2 ? 0x1B : 0xE4;
        }
    }
    const std::size_t pitch = std::size_t(kWidth) * 4;
    std::vector<std::uint8_t> fast(pitch * kHeight), portable(pitch * kHeight);
    ASSERT_TRUE(decode_dxt_into(data, kWidth, kHeight, kDxt1, fast, pitch));
    ASSERT_TRUE(decode_dxt_into_portable(data, kWidth, kHeight, kDxt1, portable, pitch));
    for (std::size_t i = 0; i < fast.size(); ++i)
        if (fast[i] != portable[i]) {
            const std::size_t pixel = i / 4, block = (pixel / kWidth / 4) * (kWidth / 4) + pixel % kWidth / 4;
            FAIL() << "block " << block << " byte " << i % 4 << ": " << int(fast[i]) << " against "
                   << int(portable[i]);
        }
}

TEST(DecodeDxt, UnpremultiplyRule) {
    struct Case {
        std::uint8_t c, a, expect;
    };
    // Block data cannot express A = 128 or R = 64 exactly, so the rule is checked on its own too.
    const Case cases[] = {{64, 128, 128}, {100, 100, 255}, {77, 0, 77}, {0, 255, 0}, {255, 255, 255}, {1, 3, 85}};
    for (const auto& c : cases) EXPECT_EQ(unpremultiply(c.c, c.a), c.expect) << int(c.c) << "/" << int(c.a);
}

TEST(DecodeImage, UncompressedMaskedFiles) {
    struct Case {
        const char* what;
        std::uint32_t flags, bits, masks[4];
        Bytes data;
        std::array<std::uint8_t, 4> expect;
    };
    const Case cases[] = {
        {"24-bit, no alpha flag", 0x40, 24, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {0x30, 0x20, 0x10}, {0x10, 0x20, 0x30, 255}},
        {"16-bit 5-6-5 full scale", 0x40, 16, {0xF800, 0x07E0, 0x001F, 0}, {0xFF, 0xFF}, {255, 255, 255, 255}},
        {"16-bit 5-6-5 half", 0x40, 16, {0xF800, 0x07E0, 0x001F, 0}, {0x00, 0x84}, {131, 129, 0, 255}},
        {"8-bit luminance", 0x20000, 8, {0xFF, 0, 0, 0}, {77}, {77, 77, 77, 255}},
        {"luminance with alpha", 0x20001, 16, {0xFF, 0, 0, 0xFF00}, {77, 200}, {77, 77, 77, 200}},
        {"alpha only", 0x2, 8, {0, 0, 0, 0xFF}, {90}, {255, 255, 255, 90}},
        {"32-bit ARGB", 0x41, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {"alpha flag, zero alpha mask", 0x41, 32, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3, 4}, {3, 2, 1, 255}},
        {"4-4-4-4", 0x41, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0x2F, 0x81}, {17, 34, 255, 136}},
    };
    for (const auto& c : cases) {
        DdsSpec spec;
        spec.width = 1;
        spec.height = 1;
        spec.flags = c.flags;
        spec.bit_count = c.bits;
        for (int i = 0; i < 4; ++i) spec.masks[i] = c.masks[i];
        auto image = decode_image(make_dds(spec, c.data), "u.dds");
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(texel(image->pixels, 1, 0, 0), c.expect) << c.what;
    }
}

TEST(DecodeImage, BrokenDdsFilesWarn) {
    struct Case {
        const char* what;
        DdsSpec spec;
        std::size_t data_size;
    };
    DdsSpec zero_width;
    zero_width.width = 0;
    zero_width.fourcc = "DXT1";
    DdsSpec bits40;
    bits40.bit_count = 40;
    bits40.masks[0] = 0xFF;
    DdsSpec short_data;
    short_data.bit_count = 32;
    short_data.masks[0] = 0xFF;
    DdsSpec short_dxt;
    short_dxt.fourcc = "DXT5";
    DdsSpec dx10;
    dx10.fourcc = "DX10";
    DdsSpec bits0;
    const Case cases[] = {
        {"width 0", zero_width, 8},   {"bit count 40", bits40, 4 * 4 * 5}, {"one byte short", short_data, 4 * 4 * 4 - 1},
        {"short DXT5", short_dxt, 15}, {"DX10", dx10, 64},                {"bit count 0", bits0, 64},
    };
    for (const auto& c : cases) {
        log::Capture cap(log::Level::debug);
        EXPECT_FALSE(decode_image(make_dds(c.spec, Bytes(c.data_size, 0x55)), "Broken.dds")) << c.what;
        EXPECT_TRUE(cap.contains("unsupported DDS Broken.dds")) << c.what;
    }
    // A file shorter than a header is not taken for a DDS file at all.
    log::Capture cap(log::Level::debug);
    EXPECT_FALSE(decode_image(Bytes{'D', 'D', 'S', ' ', 0, 0}, "tiny.dds"));
    EXPECT_TRUE(cap.contains("texture tiny.dds: "));
}


void put16le(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void put32le(Bytes& b, std::size_t at, std::uint32_t v) {
    put16le(b, at, v & 0xFFFF);
    put16le(b, at + 2, v >> 16);
}
void put16be(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}
void put32be(Bytes& b, std::size_t at, std::uint32_t v) {
    put16be(b, at, v >> 16);
    put16be(b, at + 2, v & 0xFFFF);
}
Bytes text_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// An 18-byte TGA header of `type` (2 true colour, 10 run-length) and `bits` per texel.
Bytes tga_header(std::uint32_t w, std::uint32_t h, std::uint8_t type, std::uint8_t bits) {
    Bytes b(18, 0);
    b[2] = type;
    put16le(b, 12, w);
    put16le(b, 14, h);
    b[16] = bits;
    b[17] = bits == 32 ? 8 : 0;
    return b;
}

Bytes bmp_header(std::uint32_t w, std::uint32_t h, std::uint16_t bits) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32le(b, 10, 54);
    put32le(b, 14, 40);
    put32le(b, 18, w);
    put32le(b, 22, h);
    put16le(b, 26, 1);
    put16le(b, 28, bits);
    return b;
}

Bytes psd_header(std::uint32_t w, std::uint32_t h, std::uint16_t compression) {
    Bytes b(40, 0);  // three empty sections after the 26-byte header, then the compression
    std::memcpy(b.data(), "8BPS", 4);
    put16be(b, 4, 1);
    put16be(b, 12, 3);
    put32be(b, 14, h);
    put32be(b, 18, w);
    put16be(b, 22, 8);
    put16be(b, 24, 3);
    put16be(b, 38, compression);
    return b;
}

Bytes pic_header(std::uint32_t w, std::uint32_t h, std::uint8_t packet_type) {
    Bytes b(108, 0);
    put32be(b, 0, 0x5380F634u);
    std::memcpy(b.data() + 88, "PICT", 4);
    put16be(b, 92, w);
    put16be(b, 94, h);
    b[104] = 0;  // last packet
    b[105] = 8;
    b[106] = packet_type;
    b[107] = 0xF0;  // R, G, B, A
    return b;
}

Bytes gif_header(std::uint32_t w, std::uint32_t h) {
    Bytes b = text_bytes("GIF89a");
    b.resize(13, 0);
    put16le(b, 6, w);
    put16le(b, 8, h);
    return b;
}

Bytes jpeg_header(std::uint32_t w, std::uint32_t h) {
    Bytes b{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0, 0, 0, 0, 0x01, 0x01, 0x11, 0x00};
    put16be(b, 7, h);
    put16be(b, 9, w);
    return b;
}

TEST(DecodeImage, RefusesHeadersThatPromiseMoreTexelsThanTheirBytesHold) {
    // Each header announces 8192 × 8192 texels (256 MiB decoded) with no or
    // almost no pixel data; the decoders would fill the rest with zeros.
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes tga = tga_header(8192, 8192, 2, 32);
    tga.push_back(0x7F);  // 19 bytes
    const std::vector<Case> cases = {
        {"bomb.tga", tga},
        {"rle.tga", concat(tga_header(8192, 8192, 10, 32), Bytes(64, 0xFF))},
        {"bomb.bmp", concat(bmp_header(8192, 8192, 24), Bytes(100, 0))},
        // A compression word the decoder reads as a negative number: it decodes
        // such a file as plain texels, so its size is bounded like one.
        {"signed.bmp", [] {
             Bytes b = bmp_header(8192, 8192, 32);
             b.resize(14 + 108, 0);  // the version-4 header, which takes any compression
             put32le(b, 10, 14 + 108);
             put32le(b, 14, 108);
             put32le(b, 30, 0xFCED0003);
             return concat(b, Bytes(100, 0));
         }()},
        {"raw.psd", concat(psd_header(8192, 8192, 0), Bytes(1000, 0))},
        {"rle.psd", concat(psd_header(8192, 8192, 1), Bytes(1000, 0))},
        {"raw.pic", concat(pic_header(8192, 8192, 0), Bytes(1000, 0))},
        {"mixed.pic", concat(pic_header(8192, 8192, 2), Bytes(1000, 0))},
        {"bomb.hdr", text_bytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8192 +X 8192\n")},
        {"flat.hdr", text_bytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8192 +X 4\n\x10\x10\x10\x80")},
        {"bomb.ppm", text_bytes("P6\n# comment\n8192 8192\n255\n\x01\x02\x03")},
        {"bomb.gif", gif_header(8192, 8192)},
        {"bomb.jpg", jpeg_header(8192, 8192)},
        // A header cut short: the decoder reads the missing bytes as zeros as well.
        {"cut.tga", Bytes(tga.begin(), tga.begin() + 17)},
    };
    for (const auto& c : cases) {
        log::Capture cap(log::Level::debug);
        EXPECT_FALSE(decode_image(c.bytes, c.name)) << c.name;
        const std::size_t x = std::string_view(c.name) == "flat.hdr" ? 4 : 8192;
        EXPECT_TRUE(cap.contains(fmt::format("{}: image data shorter than its {}×8192 header", c.name, x))) << c.name;
    }
}

TEST(DecodeImage, ImagesWhoseBytesHoldTheirTexelsStillDecode) {
    // Uncompressed TGA: exactly its texels decodes, one byte less does not.
    Bytes pixels(16 * 8 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7);
    const Bytes tga = concat(tga_header(16, 8, 2, 24), pixels);
    auto image = decode_image(tga, "exact.tga");
    ASSERT_TRUE(image);
    // Stored bottom-up as B, G, R: the first stored texel is the lower left one.
    EXPECT_EQ(texel(image->pixels, 16, 0, 7), (std::array<std::uint8_t, 4>{pixels[2], pixels[1], pixels[0], 255}));
    EXPECT_FALSE(decode_image(Bytes(tga.begin(), tga.end() - 1), "short.tga"));

    // A 4096 × 4096 run-length TGA of one colour needs a packet per 128
    // texels: the densest a TGA can be, and still accepted.
    const Bytes big = test::make_tga(4096, 4096, 4, [] {
        Bytes px(std::size_t(4096) * 4096 * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], "\x10\x20\x30\x40", 4);
        return px;
    }());
    EXPECT_LT(big.size(), std::size_t(4096) * 4096 / 128 * 5 + 100);
    auto large = decode_image(big, "large.tga");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width, 4096u);
    EXPECT_EQ(texel(large->pixels, 4096, 4095, 4095), (std::array<std::uint8_t, 4>{0x10, 0x20, 0x30, 0x40}));
    // The same texel count with one packet fewer than it needs.
    const Bytes rle_short = concat(tga_header(4096, 4096, 10, 32), Bytes(4096 * 4096 / 128 * 5 - 5, 0xFF));
    EXPECT_FALSE(decode_image(rle_short, "rle.tga"));

    // BMP rows are padded to four bytes except the last one may stop at its texels.
    Bytes bmp = concat(bmp_header(3, 2, 24), Bytes(12 + 9, 0x40));
    EXPECT_TRUE(decode_image(bmp, "pad.bmp"));
    bmp.pop_back();
    EXPECT_FALSE(decode_image(bmp, "pad.bmp"));

    const Bytes ppm = concat(text_bytes("P6\n2 1\n255\n"), Bytes{1, 2, 3, 4, 5, 6});
    auto pnm = decode_image(ppm, "two.ppm");
    ASSERT_TRUE(pnm);
    EXPECT_EQ(pnm->pixels, (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
    EXPECT_FALSE(decode_image(Bytes(ppm.begin(), ppm.end() - 1), "two.ppm"));
}

TEST(DecodeImage, PlatformFormatsConvertToRgba) {
    // Grey PNG: grey copied to R, G, B with alpha 255.
    auto grey = decode_image(test::make_png(2, 1, 1, {10, 250}), "g.png");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->pixels, (std::vector<std::uint8_t>{10, 10, 10, 255, 250, 250, 250, 255}));
    int channels = 0;
    auto ga = decode_image(test::make_png(1, 1, 2, {10, 99}), "ga.png", &channels);
    ASSERT_TRUE(ga);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(ga->pixels, (std::vector<std::uint8_t>{10, 10, 10, 99}));

    // TGA files have no signature: recognised by an upper-case ".TGA" name and,
    // under any other name, by the fallback.
    const Bytes tga = test::make_tga(2, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    for (const char* name : {"TREE.TGA", "tree.dds", "tree"}) {
        auto image = decode_image(tga, name, &channels);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, 2u);
        EXPECT_EQ(channels, 4);
        EXPECT_EQ(texel(image->pixels, 2, 1, 1), (std::array<std::uint8_t, 4>{13, 14, 15, 16})) << name;
    }

    log::Capture cap(log::Level::debug);
    EXPECT_FALSE(decode_image(Bytes(40, 0xFF), "junk.png"));
    EXPECT_TRUE(cap.contains("texture junk.png: "));
    // A header that reads as 0 × 0 texels gives no image, not an empty one.
    EXPECT_FALSE(decode_image(text_bytes("P6"), "empty.tga"));
    EXPECT_TRUE(cap.contains("texture empty.tga: image of 0×0 texels"));
}

}  // namespace
}  // namespace vanto::render
