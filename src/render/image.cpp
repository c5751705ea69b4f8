#include "render/image.hpp"

#include <stb_image.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

#include "platform/byte_order.hpp"
#include "platform/log.hpp"

namespace vanto::render {

namespace image_detail {

constexpr std::string_view kTarget = "VantoClient::render::image";

// Texels are written as one 32-bit word each: R in the low byte.
static_assert(std::endian::native == std::endian::little, "texel words are packed for little-endian memory");

constexpr std::uint32_t texel_word(unsigned r, unsigned g, unsigned b, unsigned a) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
}

// The four colours of a BC1/BC2/BC3 colour block. The three-colour mode (the
// fourth colour transparent black) exists only in BC1; `alpha` goes into the
// opaque colours (255 for BC1, 0 where a separate alpha block follows).
[[gnu::always_inline]] inline void colour_palette(const std::uint8_t* block, bool allow_three_colour, unsigned alpha,
                                                  std::uint32_t pal[4]) {
    const unsigned c0 = platform::load_u16_le(block);
    const unsigned c1 = platform::load_u16_le(block + 2);
    const unsigned r0 = c0 >> 11, g0 = (c0 >> 5) & 63, b0 = c0 & 31;
    const unsigned r1 = c1 >> 11, g1 = (c1 >> 5) & 63, b1 = c1 & 31;
    auto e5 = [](unsigned v) { return (v * 527 + 23) >> 6; };
    auto e6 = [](unsigned v) { return (v * 259 + 33) >> 6; };
    pal[0] = texel_word(e5(r0), e6(g0), e5(b0), alpha);
    pal[1] = texel_word(e5(r1), e6(g1), e5(b1), alpha);
    auto i5 = [](unsigned a, unsigned b) { return (((2 * a + b) * 351 + 61) >> 7) & 255; };
    auto i6 = [](unsigned a, unsigned b) { return (((2 * a + b) * 2763 + 1039) >> 11) & 255; };
    const std::uint32_t third = texel_word(i5(r0, r1), i6(g0, g1), i5(b0, b1), alpha);
    const std::uint32_t two_thirds = texel_word(i5(r1, r0), i6(g1, g0), i5(b1, b0), alpha);
    if (!allow_three_colour) {
        pal[2] = third;
        pal[3] = two_thirds;
        return;
    }
    // Both modes are computed and one is selected without a branch: on
    // real data the mode changes from block to block unpredictably.
    auto h5 = [](unsigned a, unsigned b) { return (((a + b) * 1053 + 125) >> 8) & 255; };
    auto h6 = [](unsigned a, unsigned b) { return (((a + b) * 4145 + 1019) >> 11) & 255; };
    const std::uint32_t half = texel_word(h5(r0, r1), h6(g0, g1), h5(b0, b1), alpha);
    const std::uint32_t four_colour = -std::uint32_t(c0 > c1);
    pal[2] = (third & four_colour) | (half & ~four_colour);
    pal[3] = two_thirds & four_colour;
}

// The eight alpha values of a BC3 alpha block, already in the alpha byte.
inline void alpha_palette(const std::uint8_t* block, std::uint32_t pal[8]) {
    const unsigned a0 = block[0], a1 = block[1];
    pal[0] = a0 << 24;
    pal[1] = a1 << 24;
    if (a0 > a1) {
        for (unsigned j = 2; j <= 7; ++j) pal[j] = (((8 - j) * a0 + (j - 1) * a1 + 1) / 7) << 24;
    } else {
        for (unsigned j = 2; j <= 5; ++j) pal[j] = (((6 - j) * a0 + (j - 1) * a1 + 1) / 5) << 24;
        pal[6] = 0;
        pal[7] = 255u << 24;
    }
}

// One block's 4 × 4 texel words, row by row, into `out` at `pitch`, clipped to
// `cols` × `rows` at the right and bottom edges. `Kind` 1 is BC1, 2 BC2, 3 BC3.
// This is the portable form; x86-64 builds use `decode_block_bc1_ssse3`,
// `decode_block_sse2` and `decode_block_bc3_ssse3` below for whole blocks.
template <int Kind, bool Stream>
inline void decode_block(const std::uint8_t* block, std::uint8_t* out, std::size_t pitch, unsigned cols,
                         unsigned rows) {
    std::uint32_t colours[4];
    const std::uint8_t* colour = Kind == 1 ? block : block + 8;
    colour_palette(colour, Kind == 1, Kind == 1 ? 255 : 0, colours);
    std::uint64_t alpha_bits = 0;
    std::uint32_t alphas[8] = {};
    if constexpr (Kind == 2) alpha_bits = platform::load_u64_le(block);
    if constexpr (Kind == 3) {
        alpha_palette(block, alphas);
        alpha_bits = platform::load_u64_le(block) >> 16;
    }
    // Row y takes index byte y of the colour block, and 16 (BC2) or 12 (BC3)
    // bits of the alpha block; the four texels of a row are independent.
    auto row_of = [&](unsigned y, std::uint32_t row[4]) {
        const unsigned ci = colour[4 + y];
        row[0] = colours[ci & 3];
        row[1] = colours[(ci >> 2) & 3];
        row[2] = colours[(ci >> 4) & 3];
        row[3] = colours[ci >> 6];
        if constexpr (Kind == 2) {
            const unsigned a = unsigned(alpha_bits >> (16 * y));
            for (unsigned x = 0; x < 4; ++x) row[x] |= ((a >> (4 * x)) & 15) * 17u << 24;
        } else if constexpr (Kind == 3) {
            const unsigned a = unsigned(alpha_bits >> (12 * y));
            for (unsigned x = 0; x < 4; ++x) row[x] |= alphas[(a >> (3 * x)) & 7];
        }
    };
    std::uint32_t row[4];
    if (cols == 4 && rows == 4) {
        for (unsigned y = 0; y < 4; ++y, out += pitch) {
            row_of(y, row);
#if defined(__SSE2__)
            if constexpr (Stream) {
                _mm_stream_si128(reinterpret_cast<__m128i*>(out),
                                 _mm_set_epi32(int(row[3]), int(row[2]), int(row[1]), int(row[0])));
                continue;
            }
#endif
            std::memcpy(out, row, sizeof row);
        }
        return;
    }
    for (unsigned y = 0; y < rows; ++y, out += pitch) {
        row_of(y, row);
        std::memcpy(out, row, cols * 4);
    }
}

#if defined(__SSE2__)
// The rows of a whole block with SSE2, which every x86-64 processor has. Each
// row is built in one register without a table lookup per texel: lane x keeps
// its own two index bits in place (mask 3 << 2x) and compares them with
// k << 2x for k = 1..3; the three masks are exclusive, so the colour is
// colour 0 with each matching difference (colour 0 ^ colour k) xor-ed in.
// `alpha_rows` (BC2, BC3) holds each row's alphas in the texels' top bytes.
template <int Kind, bool Stream>
[[gnu::always_inline]] inline void write_block_rows_sse2(const std::uint8_t* colour, const __m128i* alpha_rows,
                                                         std::uint8_t* out, std::size_t pitch) {
    std::uint32_t pal[4];
    colour_palette(colour, Kind == 1, Kind == 1 ? 255 : 0, pal);
    const __m128i base = _mm_set1_epi32(int(pal[0]));
    const __m128i d1 = _mm_set1_epi32(int(pal[0] ^ pal[1]));
    const __m128i d2 = _mm_set1_epi32(int(pal[0] ^ pal[2]));
    const __m128i d3 = _mm_set1_epi32(int(pal[0] ^ pal[3]));
    const __m128i k1 = _mm_setr_epi32(1, 4, 16, 64);
    const __m128i k2 = _mm_setr_epi32(2, 8, 32, 128);
    const __m128i k3 = _mm_setr_epi32(3, 12, 48, 192);
    __m128i indices = _mm_set1_epi32(int(platform::load_u32_le(colour + 4)));
    for (unsigned y = 0; y < 4; ++y, out += pitch) {
        const __m128i idx = _mm_and_si128(indices, k3);
        __m128i row = _mm_xor_si128(base, _mm_and_si128(_mm_cmpeq_epi32(idx, k1), d1));
        row = _mm_xor_si128(row, _mm_and_si128(_mm_cmpeq_epi32(idx, k2), d2));
        row = _mm_xor_si128(row, _mm_and_si128(_mm_cmpeq_epi32(idx, k3), d3));
        if constexpr (Kind != 1) row = _mm_or_si128(row, alpha_rows[y]);
        if constexpr (Stream) _mm_stream_si128(reinterpret_cast<__m128i*>(out), row);
        else _mm_storeu_si128(reinterpret_cast<__m128i*>(out), row);
        indices = _mm_srli_epi32(indices, 8);
    }
}

// Sixteen alpha bytes (texel order) unpacked into the top byte of each texel
// word, one register a row.
[[gnu::always_inline]] inline void alpha_bytes_to_rows(__m128i alphas, __m128i rows[4]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_unpacklo_epi8(zero, alphas), second = _mm_unpackhi_epi8(zero, alphas);
    rows[0] = _mm_unpacklo_epi16(zero, first);
    rows[1] = _mm_unpackhi_epi16(zero, first);
    rows[2] = _mm_unpacklo_epi16(zero, second);
    rows[3] = _mm_unpackhi_epi16(zero, second);
}

// A whole BC1 or BC2 block. BC2's sixteen 4-bit alphas are spread to bytes and
// widened by n * 17 = n | n << 4.
template <int Kind, bool Stream>
inline void decode_block_sse2(const std::uint8_t* block, std::uint8_t* out, std::size_t pitch) {
    static_assert(Kind == 1 || Kind == 2);
    __m128i alpha_rows[4];
    if constexpr (Kind == 2) {
        const __m128i bits = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(block));
        const __m128i nibble = _mm_set1_epi8(15);
        const __m128i lo = _mm_and_si128(bits, nibble);
        const __m128i hi = _mm_and_si128(_mm_srli_epi16(bits, 4), nibble);
        __m128i a = _mm_unpacklo_epi8(lo, hi);  // alpha 0..15 as bytes 0..15
        alpha_bytes_to_rows(_mm_or_si128(a, _mm_slli_epi16(a, 4)), alpha_rows);
    }
    write_block_rows_sse2<Kind, Stream>(Kind == 1 ? block : block + 8, alpha_rows, out, pitch);
}

// BC3's eight alphas as bytes 0..7, computed for both modes at once in 16-bit
// lanes and selected without a branch (random-looking data flips the mode
// every other block). The divisions by 7 and 5 are exact as multiply-high and
// shift for every sum the weights can make (at most 7 * 255 + 1), so the
// values equal `alpha_palette`'s.
[[gnu::always_inline]] inline __m128i alpha_palette_bytes(const std::uint8_t* block) {
    const __m128i v0 = _mm_set1_epi16(short(block[0])), v1 = _mm_set1_epi16(short(block[1]));
    const __m128i one = _mm_set1_epi16(1);
    __m128i eight = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(v0, _mm_setr_epi16(7, 0, 6, 5, 4, 3, 2, 1)),
                                                _mm_mullo_epi16(v1, _mm_setr_epi16(0, 7, 1, 2, 3, 4, 5, 6))),
                                  one);
    eight = _mm_srli_epi16(_mm_mulhi_epu16(eight, _mm_set1_epi16(short(37450))), 2);  // / 7
    __m128i six = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(v0, _mm_setr_epi16(5, 0, 4, 3, 2, 1, 0, 0)),
                                              _mm_mullo_epi16(v1, _mm_setr_epi16(0, 5, 1, 2, 3, 4, 0, 0))),
                                one);
    six = _mm_srli_epi16(_mm_mulhi_epu16(six, _mm_set1_epi16(short(52429))), 2);  // / 5; entry 6 is 0
    six = _mm_or_si128(six, _mm_setr_epi16(0, 0, 0, 0, 0, 0, 0, 255));
    const __m128i eight_mode = _mm_cmpgt_epi16(v0, v1);
    const __m128i alphas = _mm_or_si128(_mm_and_si128(eight_mode, eight), _mm_andnot_si128(eight_mode, six));
    return _mm_packus_epi16(alphas, alphas);
}

// Eight 3-bit fields (the low 24 bits) spread to the eight bytes of a word.
constexpr std::uint64_t spread_3bit_fields(std::uint64_t x) {
    x = (x & 0xFFF) | ((x & 0xFFF000) << 20);
    x = (x & 0x0000003F0000003Full) | ((x & 0x00000FC000000FC0ull) << 10);
    return (x & 0x0007000700070007ull) | ((x & 0x0038003800380038ull) << 5);
}

// A whole BC3 block. Its sixteen 3-bit alpha indices are spread to bytes and
// looked up in the eight-alpha palette by one byte shuffle, which needs SSSE3
// (every x86-64 processor since 2006; others take the portable form).
template <bool Stream>
[[gnu::target("ssse3")]] inline void decode_block_bc3_ssse3(const std::uint8_t* block, std::uint8_t* out,
                                                            std::size_t pitch) {
    const std::uint64_t bits = platform::load_u64_le(block) >> 16;
    const __m128i index = _mm_set_epi64x(std::int64_t(spread_3bit_fields(bits >> 24)),
                                         std::int64_t(spread_3bit_fields(bits & 0xFFFFFF)));
    __m128i alpha_rows[4];
    alpha_bytes_to_rows(_mm_shuffle_epi8(alpha_palette_bytes(block), index), alpha_rows);
    write_block_rows_sse2<3, Stream>(block + 8, alpha_rows, out, pitch);
}

// BC1's four colours as sixteen bytes (colour k in bytes 4k to 4k + 3), both
// modes worked out in vector lanes and one selected by a compare, so random-
// looking data costs no branch. Each channel is (weights . endpoints) * m + k
// shifted by 11, one multiply-add a colour: the portable formulas' multipliers
// and offsets scaled to that common shift, which is exact (a numerator and its
// divisor both times a power of two), and the alpha of 255 rides in the offset.
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i bc1_palette_bytes(const std::uint8_t* block) {
    const __m128i ends = _mm_shuffle_epi32(_mm_cvtsi32_si128(int(platform::load_u32_le(block))), 0);
    // [r0 r1 g0 g1 b0 b1 0 0]: r = c >> 11 and g = c >> 5 by multiply-high.
    const __m128i rg = _mm_and_si128(_mm_mulhi_epu16(ends, _mm_setr_epi16(32, 32, 2048, 2048, 0, 0, 0, 0)),
                                     _mm_setr_epi16(-1, -1, 63, 63, 0, 0, 0, 0));
    const __m128i fields = _mm_or_si128(rg, _mm_and_si128(ends, _mm_setr_epi16(0, 0, 0, 0, 31, 31, 0, 0)));
    constexpr int kAlpha = 255 << 11;
    const __m128i end_offset = _mm_setr_epi32(23 << 5, 33 << 5, 23 << 5, kAlpha);
    const __m128i third_offset = _mm_setr_epi32(61 << 4, 1039, 61 << 4, kAlpha);
    const __m128i half_offset = _mm_setr_epi32(125 << 3, 1019, 125 << 3, kAlpha);
    auto channel = [&](__m128i weights, __m128i offset) {
        return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(fields, weights), offset), 11);
    };
    const __m128i c0 = channel(_mm_setr_epi16(527 << 5, 0, 259 << 5, 0, 527 << 5, 0, 0, 0), end_offset);
    const __m128i c1 = channel(_mm_setr_epi16(0, 527 << 5, 0, 259 << 5, 0, 527 << 5, 0, 0), end_offset);
    const __m128i third =
        channel(_mm_setr_epi16(702 << 4, 351 << 4, 5526, 2763, 702 << 4, 351 << 4, 0, 0), third_offset);
    const __m128i two_thirds =
        channel(_mm_setr_epi16(351 << 4, 702 << 4, 2763, 5526, 351 << 4, 702 << 4, 0, 0), third_offset);
    const __m128i half =
        channel(_mm_setr_epi16(1053 << 3, 1053 << 3, 4145, 4145, 1053 << 3, 1053 << 3, 0, 0), half_offset);
    // All ones where c0 > c1 (four colours): the sign of c1 - c0 in 32-bit lanes.
    const __m128i four = _mm_srai_epi32(
        _mm_sub_epi32(_mm_srli_epi32(ends, 16), _mm_and_si128(ends, _mm_set1_epi32(0xFFFF))), 31);
    const __m128i upper = _mm_or_si128(_mm_and_si128(four, _mm_packs_epi32(third, two_thirds)),
                                       _mm_andnot_si128(four, _mm_packs_epi32(half, _mm_setzero_si128())));
    return _mm_packus_epi16(_mm_packs_epi32(c0, c1), upper);
}

// A whole BC1 block: its sixteen 2-bit indices become byte offsets into the
// palette (4 × index, texel order), and each row is one byte shuffle of the
// palette by its four texels' offsets spread over their bytes.
template <bool Stream>
[[gnu::target("ssse3"), gnu::always_inline]] inline void decode_block_bc1_ssse3(const std::uint8_t* block,
                                                                                std::uint8_t* out, std::size_t pitch) {
    const __m128i palette = bc1_palette_bytes(block);
    // Byte j holds the index byte of row j / 4; a 16-bit lane shifted left by 4
    // where its texels are 0 and 1 of their row puts every lane's two indices
    // at bits 4-5 and 14-15.
    const __m128i rows = _mm_shuffle_epi8(_mm_cvtsi32_si128(int(platform::load_u32_le(block + 4))),
                                          _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3));
    const __m128i placed = _mm_mullo_epi16(rows, _mm_setr_epi16(16, 1, 16, 1, 16, 1, 16, 1));
    const __m128i offsets = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(placed, 2), _mm_set1_epi16(0x000C)),
                                         _mm_and_si128(_mm_srli_epi16(placed, 4), _mm_set1_epi16(0x0C00)));
    const __m128i bytes = _mm_setr_epi8(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3);
    for (int y = 0; y < 4; ++y, out += pitch) {
        const char t = char(4 * y);
        const __m128i spread = _mm_setr_epi8(t, t, t, t, char(t + 1), char(t + 1), char(t + 1), char(t + 1),
                                             char(t + 2), char(t + 2), char(t + 2), char(t + 2), char(t + 3),
                                             char(t + 3), char(t + 3), char(t + 3));
        const __m128i row = _mm_shuffle_epi8(palette, _mm_or_si128(_mm_shuffle_epi8(offsets, spread), bytes));
        if constexpr (Stream) _mm_stream_si128(reinterpret_cast<__m128i*>(out), row);
        else _mm_storeu_si128(reinterpret_cast<__m128i*>(out), row);
    }
}

// BC1 images block by block with the shuffle form for whole blocks.
template <bool Stream>
[[gnu::target("ssse3")]] void decode_bc1_blocks_ssse3(const std::uint8_t* block, std::uint32_t width,
                                                      std::uint32_t height, std::uint8_t* out, std::size_t pitch) {
    for (std::uint32_t y0 = 0; y0 < height; y0 += 4) {
        const unsigned rows = std::min<std::uint32_t>(4, height - y0);
        std::uint8_t* row = out + std::size_t(y0) * pitch;
        std::uint32_t x0 = 0;
        // Whole blocks in a loop of their own: the clipped form beside them
        // would take the registers the whole ones keep their constants in.
        if (rows == 4)
            for (; x0 + 4 <= width; x0 += 4, block += 8)
                decode_block_bc1_ssse3<Stream>(block, row + std::size_t(x0) * 4, pitch);
        for (; x0 < width; x0 += 4, block += 8)
            decode_block<1, Stream>(block, row + std::size_t(x0) * 4, pitch, std::min<std::uint32_t>(4, width - x0),
                                    rows);
    }
    if constexpr (Stream) _mm_sfence();
}

// BC3 images block by block with the shuffle form for whole blocks; the same
// walk as `decode_blocks`, kept apart so the whole loop is compiled for SSSE3.
template <bool Stream>
[[gnu::target("ssse3")]] void decode_bc3_blocks_ssse3(const std::uint8_t* block, std::uint32_t width,
                                                      std::uint32_t height, std::uint8_t* out, std::size_t pitch) {
    for (std::uint32_t y0 = 0; y0 < height; y0 += 4) {
        const unsigned rows = std::min<std::uint32_t>(4, height - y0);
        std::uint8_t* row = out + std::size_t(y0) * pitch;
        for (std::uint32_t x0 = 0; x0 < width; x0 += 4, block += 16) {
            const unsigned cols = std::min<std::uint32_t>(4, width - x0);
            if (cols == 4 && rows == 4) decode_block_bc3_ssse3<Stream>(block, row + std::size_t(x0) * 4, pitch);
            else decode_block<3, Stream>(block, row + std::size_t(x0) * 4, pitch, cols, rows);
        }
    }
    if constexpr (Stream) _mm_sfence();
}
#endif

// Whether whole blocks take the SSE2 form. `Portable` keeps the portable form
// on x86-64 too, so the two are checked against each other there.
template <int Kind, bool Portable>
inline constexpr bool kVectorBlocks =
#if defined(__SSE2__)
    !Portable && (Kind == 1 || Kind == 2);
#else
    false;
#endif

template <int Kind, bool Stream, bool Portable>
void decode_blocks(const std::uint8_t* block, std::uint32_t width, std::uint32_t height, std::uint8_t* out,
                   std::size_t pitch) {
    constexpr std::size_t kBlockSize = Kind == 1 ? 8 : 16;
    for (std::uint32_t y0 = 0; y0 < height; y0 += 4) {
        const unsigned rows = std::min<std::uint32_t>(4, height - y0);
        std::uint8_t* row = out + std::size_t(y0) * pitch;
        for (std::uint32_t x0 = 0; x0 < width; x0 += 4, block += kBlockSize) {
            const unsigned cols = std::min<std::uint32_t>(4, width - x0);
#if defined(__SSE2__)
            if constexpr (kVectorBlocks<Kind, Portable>) {
                if (cols == 4 && rows == 4) {
                    decode_block_sse2<Kind, Stream>(block, row + std::size_t(x0) * 4, pitch);
                    continue;
                }
            }
#endif
            decode_block<Kind, Stream>(block, row + std::size_t(x0) * 4, pitch, cols, rows);
        }
    }
#if defined(__SSE2__)
    if constexpr (Stream) _mm_sfence();
#endif
}

// Images at least this large are written past the caches: they do not fit in
// them anyway, and the processor then need not read each line before writing it.
inline constexpr std::size_t kStreamingWriteBytes = std::size_t(1) << 20;

template <int Kind, bool Portable>
void decode_blocks(const std::uint8_t* block, std::uint32_t width, std::uint32_t height, std::uint8_t* out,
                   std::size_t pitch) {
    const bool stream = std::size_t(height) * pitch >= kStreamingWriteBytes && pitch % 16 == 0 &&
                        reinterpret_cast<std::uintptr_t>(out) % 16 == 0;
#if defined(__SSE2__)
    if constexpr (Kind == 1 && !Portable) {
        if (__builtin_cpu_supports("ssse3")) {
            if (stream) decode_bc1_blocks_ssse3<true>(block, width, height, out, pitch);
            else decode_bc1_blocks_ssse3<false>(block, width, height, out, pitch);
            return;
        }
    }
    if constexpr (Kind == 3 && !Portable) {
        if (__builtin_cpu_supports("ssse3")) {
            if (stream) decode_bc3_blocks_ssse3<true>(block, width, height, out, pitch);
            else decode_bc3_blocks_ssse3<false>(block, width, height, out, pitch);
            return;
        }
    }
#endif
    if (stream) decode_blocks<Kind, true, Portable>(block, width, height, out, pitch);
    else decode_blocks<Kind, false, Portable>(block, width, height, out, pitch);
}

std::uint8_t mask_channel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t max = mask >> shift;
    return std::uint8_t(((std::uint64_t(value & mask) >> shift) * 255) / max);
}

// An uncompressed DDS described by its bit masks.
std::optional<RgbaImage> decode_uncompressed_dds(const DdsHeader& h, std::span<const std::uint8_t> data) {
    if (h.bit_count < 8 || h.bit_count >= 40) return std::nullopt;
    const std::uint64_t bytes_per_texel = h.bit_count / 8;
    std::uint64_t texels = 0, need = 0;
    if (__builtin_mul_overflow(std::uint64_t(h.width), std::uint64_t(h.height), &texels)) return std::nullopt;
    if (__builtin_mul_overflow(texels, bytes_per_texel, &need) || need > data.size()) return std::nullopt;
    const bool has_alpha = (h.flags & (kDdsAlphaPixels | kDdsAlpha)) != 0 && h.masks[3] != 0;
    const bool luminance = (h.flags & kDdsLuminance) != 0;
    const bool alpha_only = !luminance && (h.flags & kDdsAlpha) != 0 && h.masks[0] == 0;
    RgbaImage out;
    out.width = h.width;
    out.height = h.height;
    out.pixels = PixelBuffer::uninitialized(texels * 4);
    const std::uint8_t* src = data.data();
    std::uint8_t* dst = out.pixels.data();
    for (std::uint64_t i = 0; i < texels; ++i, src += bytes_per_texel, dst += 4) {
        std::uint32_t v = 0;
        for (std::uint64_t b = 0; b < bytes_per_texel; ++b) v |= std::uint32_t(src[b]) << (8 * b);
        dst[3] = has_alpha ? mask_channel(v, h.masks[3]) : 255;
        if (luminance) {
            dst[0] = dst[1] = dst[2] = mask_channel(v, h.masks[0]);
        } else if (alpha_only) {
            dst[0] = dst[1] = dst[2] = 255;
        } else {
            dst[0] = mask_channel(v, h.masks[0]);
            dst[1] = mask_channel(v, h.masks[1]);
            dst[2] = mask_channel(v, h.masks[2]);
        }
    }
    return out;
}

std::uint32_t be16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]); }
std::uint32_t be32(const std::uint8_t* p) { return be16(p) << 16 | be16(p + 2); }

std::uint64_t bytes_from(std::span<const std::uint8_t> b, std::uint64_t start) {
    return start < b.size() ? b.size() - start : 0;
}

bool starts_with(std::span<const std::uint8_t> b, std::string_view sig) {
    return b.size() >= sig.size() && std::memcmp(b.data(), sig.data(), sig.size()) == 0;
}

std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

bool tga_covers(std::span<const std::uint8_t> b, std::uint64_t texels) {
    // The decoder reads missing header bytes as zeros too.
    if (b.size() < 18) return false;
    const unsigned type = b[2];
    const bool rle = type >= 8;
    const bool indexed = (rle ? type - 8 : type) == 1;
    const std::uint64_t texel_bytes = std::max<std::uint64_t>(1, ceil_div(b[16], 8));
    std::uint64_t start = 18 + std::uint64_t(b[0]);
    if (indexed) start += platform::load_u16_le(b.data() + 3) + std::uint64_t(platform::load_u16_le(b.data() + 5)) * ceil_div(b[7], 8);
    const std::uint64_t have = bytes_from(b, start);
    if (rle) return texels <= kRlePixelsPerPacket * (have / (1 + texel_bytes));
    return texels * texel_bytes <= have;
}

bool bmp_covers(std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
    if (b.size() < 18) return false;
    const std::uint64_t header = platform::load_u32_le(b.data() + 14);
    std::uint64_t bpp = 0;
    if (header == 12) {
        if (b.size() < 26) return false;
        bpp = platform::load_u16_le(b.data() + 24);
    } else {
        if (b.size() < 34) return false;
        bpp = platform::load_u16_le(b.data() + 28);
        // Read as the decoder reads it, a signed number: it refuses RLE (1, 2)
        // and 4 and above, and decodes every other value, negative ones too,
        // as plain or bit-field texels.
        const auto compression = static_cast<std::int32_t>(platform::load_u32_le(b.data() + 30));
        if (compression == 1 || compression == 2 || compression >= 4) return true;  // not decoded at all
    }
    // Every row but the last is padded to four bytes.
    const std::uint64_t row = ceil_div(w * bpp, 32) * 4;
    const std::uint64_t need = row * (h - 1) + ceil_div(w * bpp, 8);
    return need <= bytes_from(b, std::max<std::uint64_t>(platform::load_u32_le(b.data() + 10), 14 + header));
}

bool psd_covers(std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
    if (b.size() < 26) return false;
    const std::uint64_t channels = be16(b.data() + 12), depth = be16(b.data() + 22);
    if (depth != 8 && depth != 16) return true;
    std::uint64_t at = 26;
    for (int section = 0; section < 3; ++section) {  // colour mode data, image resources, layers and masks
        if (at + 4 > b.size()) return false;
        at += 4 + std::uint64_t(be32(b.data() + at));
    }
    if (at + 2 > b.size()) return false;
    const std::uint32_t compression = be16(b.data() + at);
    const std::uint64_t have = bytes_from(b, at + 2);
    const std::uint64_t samples = w * h * channels;
    if (compression == 0) return samples * (depth / 8) <= have;
    // A table of two-byte row lengths, then two-byte packets.
    const std::uint64_t table = h * channels * 2;
    return table <= have && samples <= kRlePixelsPerPacket * ((have - table) / 2);
}

bool pic_covers(std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
    constexpr std::size_t kHeader = 104, kPacket = 4, kMaxPackets = 10;
    std::uint64_t need = 0;
    std::size_t at = kHeader;
    for (std::size_t i = 0;; ++i) {
        if (i == kMaxPackets) return true;
        if (at + kPacket > b.size()) return false;
        const std::uint8_t chained = b[at], type = b[at + 2], mask = b[at + 3];
        at += kPacket;
        const std::uint64_t channels = std::uint64_t(std::popcount(unsigned(mask & 0xF0u)));
        switch (type) {
            case 0: need += h * w * channels; break;
            case 1: need += h * ceil_div(w, kPicPureRunPixels) * (1 + channels); break;
            case 2: need += h * ceil_div(w, kPicMixedRunPixels) * (3 + channels); break;
            default: return true;
        }
        if (chained == 0) break;
    }
    return need <= bytes_from(b, at);
}

bool hdr_covers(std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
    const std::string_view text(reinterpret_cast<const char*>(b.data()), b.size());
    const std::size_t blank = text.find("\n\n");
    if (blank == std::string_view::npos) return true;
    const std::size_t line_end = text.find('\n', blank + 2);
    if (line_end == std::string_view::npos) return false;
    const std::uint64_t start = line_end + 1, have = bytes_from(b, start);
    const bool run_length = w >= 8 && w < 32768 && have >= 4 && b[start] == 2 && b[start + 1] == 2 &&
                            (b[start + 2] & 0x80) == 0;
    if (!run_length) return w * h * 4 <= have;
    return h * (4 + 4 * 2 * ceil_div(w, kHdrRunPixels)) <= have;
}

bool pnm_covers(std::span<const std::uint8_t> b, std::uint64_t texels) {
    const std::uint64_t channels = b[1] == '5' ? 1 : 3;
    std::size_t at = 2;
    std::uint64_t fields[3] = {};
    for (auto& field : fields) {
        for (;;) {
            while (at < b.size() && std::isspace(b[at])) ++at;
            if (at < b.size() && b[at] == '#') {
                while (at < b.size() && b[at] != '\n' && b[at] != '\r') ++at;
                continue;
            }
            break;
        }
        if (at >= b.size() || !std::isdigit(b[at])) return true;
        while (at < b.size() && std::isdigit(b[at]) && field < (1ull << 32)) field = field * 10 + (b[at++] - '0');
    }
    const std::uint64_t sample_bytes = fields[2] > 255 ? 2 : 1;
    return texels * channels * sample_bytes <= bytes_from(b, at + 1);
}

// Whether the bytes can hold the w × h texels the header announces. The
// platform decoders read missing pixel data as zeros, so a few header bytes
// would otherwise decode to a full-size image.
bool image_data_covers(std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
    const std::uint64_t texels = w * h;
    if (starts_with(b, "\x89PNG")) return true;  // the PNG decoder checks its pixel count itself
    if (starts_with(b, "BM")) return bmp_covers(b, w, h);
    if (starts_with(b, "GIF8")) return texels <= kGifPixelsPerByte * bytes_from(b, 13);
    if (starts_with(b, "8BPS")) return psd_covers(b, w, h);
    if (starts_with(b, "\x53\x80\xF6\x34") && b.size() >= 92 && std::memcmp(b.data() + 88, "PICT", 4) == 0)
        return pic_covers(b, w, h);
    if (starts_with(b, "\xFF\xD8")) return texels <= kJpegPixelsPerByte * b.size();
    if (starts_with(b, "P5") || starts_with(b, "P6")) return pnm_covers(b, texels);
    if (starts_with(b, "#?RADIANCE\n") || starts_with(b, "#?RGBE\n")) return hdr_covers(b, w, h);
    return tga_covers(b, texels);
}

// The platform decoders: recognise the format by its leading bytes; files with
// no signature (TGA) are tried last, so a ".tga" name and the TGA fallback are
// both served by the same call.
std::optional<RgbaImage> decode_platform_image(std::span<const std::uint8_t> bytes, std::string_view file_name,
                                               int* source_channels) {
    if (bytes.size() > std::size_t(INT_MAX)) {
        log::warn(kTarget, "texture {}: {}", file_name, "file too large");
        return std::nullopt;
    }
    const int len = int(bytes.size());
    int w = 0, h = 0, comp = 0;
    // Every format the loader reads has a header reader; what it refuses is
    // not decoded (some decoders allocate the whole image before they fail).
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp)) {
        const char* why = stbi_failure_reason();
        log::warn(kTarget, "texture {}: {}", file_name, why ? why : "unknown image format");
        return std::nullopt;
    }
    // A header of no texels decodes to an empty image that nothing can draw or upload.
    if (w <= 0 || h <= 0) {
        log::warn(kTarget, "texture {}: image of {}×{} texels", file_name, w, h);
        return std::nullopt;
    }
    {
        if (std::uint64_t(w) * std::uint64_t(h) > kMaxDecodedTexels) {
            log::warn(kTarget, "texture {}: image of {}×{} texels is larger than allowed", file_name, w, h);
            return std::nullopt;
        }
        if (!image_data_covers(bytes, std::uint64_t(w), std::uint64_t(h))) {
            log::warn(kTarget, "{}: image data shorter than its {}×{} header", file_name, w, h);
            return std::nullopt;
        }
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
    if (pixels == nullptr) {
        const char* why = stbi_failure_reason();
        log::warn(kTarget, "texture {}: {}", file_name, why ? why : "unknown image format");
        return std::nullopt;
    }
    RgbaImage out;
    out.width = std::uint32_t(w);
    out.height = std::uint32_t(h);
    out.pixels = PixelBuffer::adopt(pixels, std::size_t(w) * std::size_t(h) * 4);
    if (source_channels) *source_channels = comp;
    return out;
}

}  // namespace image_detail

int DdsHeader::dxt_number() const {
    if ((fourcc & 0x00FFFFFFu) != (fourcc_code("DXT1") & 0x00FFFFFFu)) return 0;
    const int digit = int(fourcc >> 24) - '0';
    return digit >= 1 && digit <= 5 ? digit : 0;
}

std::optional<DdsHeader> read_dds_header(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kDdsHeaderSize || std::memcmp(bytes.data(), "DDS ", 4) != 0) return std::nullopt;
    const std::uint8_t* p = bytes.data();
    DdsHeader h;
    h.height = platform::load_u32_le(p + 12);
    h.width = platform::load_u32_le(p + 16);
    h.mip_count = platform::load_u32_le(p + 28);
    h.flags = platform::load_u32_le(p + 80);
    h.fourcc = platform::load_u32_le(p + 84);
    h.bit_count = platform::load_u32_le(p + 88);
    for (int i = 0; i < 4; ++i) h.masks[i] = platform::load_u32_le(p + 92 + 4 * i);
    return h;
}

PixelBuffer PixelBuffer::uninitialized(std::size_t size) {
    PixelBuffer out;
    if (size == 0) return out;
    out.data_.reset(static_cast<std::uint8_t*>(std::malloc(size)));
    if (!out.data_) throw std::bad_alloc();
    out.size_ = size;
    return out;
}

PixelBuffer PixelBuffer::adopt(std::uint8_t* malloced, std::size_t size) {
    PixelBuffer out;
    out.data_.reset(malloced);
    out.size_ = malloced ? size : 0;
    return out;
}

PixelBuffer::PixelBuffer(const std::uint8_t* bytes, std::size_t size) {
    *this = uninitialized(size);
    if (size != 0) std::memcpy(data_.get(), bytes, size);
}

void PixelBuffer::resize(std::size_t size) {
    if (size == size_) return;
    PixelBuffer grown = uninitialized(size);
    const std::size_t keep = std::min(size, size_);
    if (keep != 0) std::memcpy(grown.data(), data(), keep);
    if (size > keep) std::memset(grown.data() + keep, 0, size - keep);
    *this = std::move(grown);
}

bool PixelBuffer::view_equal(const std::uint8_t* bytes, std::size_t size) const {
    return size == size_ && (size == 0 || std::memcmp(data(), bytes, size) == 0);
}

namespace image_detail {

// Which decoder a four-character code selects (1 BC1, 2 BC2, 3 BC3), and
// whether its colour is premultiplied; 0 for codes that are not DXT1..DXT5.
struct DxtKind {
    int kind = 0;
    bool premultiplied = false;
};

DxtKind dxt_kind(std::uint32_t fourcc) {
    DdsHeader probe;
    probe.fourcc = fourcc;
    switch (probe.dxt_number()) {
        case 1: return {1, false};
        case 2: return {2, true};
        case 3: return {2, false};
        case 4: return {3, true};
        case 5: return {3, false};
        default: return {};
    }
}

}  // namespace image_detail

namespace image_detail {

template <bool Portable>
bool decode_dxt_into_with(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t height,
                          std::uint32_t fourcc, std::span<std::uint8_t> out, std::size_t pitch) {
    const auto kind = dxt_kind(fourcc);
    if (kind.kind == 0) return false;
    const std::uint64_t block_size = kind.kind == 1 ? 8 : 16;
    const std::uint64_t bw = (std::uint64_t(width) + 3) / 4, bh = (std::uint64_t(height) + 3) / 4;
    std::uint64_t blocks = 0, need = 0, row_bytes = 0, span_bytes = 0;
    if (__builtin_mul_overflow(bw, bh, &blocks) || __builtin_mul_overflow(blocks, block_size, &need) ||
        need > data.size())
        return false;
    if (width == 0 || height == 0) return true;
    if (__builtin_mul_overflow(std::uint64_t(width), 4, &row_bytes) || pitch < row_bytes ||
        __builtin_mul_overflow(std::uint64_t(pitch), std::uint64_t(height - 1), &span_bytes) ||
        span_bytes + row_bytes > out.size())
        return false;
    std::uint8_t* dst = out.data();
    switch (kind.kind) {
        case 1: decode_blocks<1, Portable>(data.data(), width, height, dst, pitch); break;
        case 2: decode_blocks<2, Portable>(data.data(), width, height, dst, pitch); break;
        default: decode_blocks<3, Portable>(data.data(), width, height, dst, pitch); break;
    }
    if (kind.premultiplied) {
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t* p = dst + std::size_t(y) * pitch;
            for (std::uint32_t x = 0; x < width; ++x, p += 4)
                for (int c = 0; c < 3; ++c) p[c] = unpremultiply(p[c], p[3]);
        }
    }
    return true;
}

}  // namespace image_detail

bool decode_dxt_into(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t height,
                     std::uint32_t fourcc, std::span<std::uint8_t> out, std::size_t pitch) {
    return image_detail::decode_dxt_into_with<false>(data, width, height, fourcc, out, pitch);
}

bool decode_dxt_into_portable(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t height,
                              std::uint32_t fourcc, std::span<std::uint8_t> out, std::size_t pitch) {
    return image_detail::decode_dxt_into_with<true>(data, width, height, fourcc, out, pitch);
}

std::optional<PixelBuffer> decode_dxt(std::span<const std::uint8_t> data, std::uint32_t width,
                                      std::uint32_t height, std::uint32_t fourcc) {
    if (image_detail::dxt_kind(fourcc).kind == 0) return std::nullopt;
    std::uint64_t texels = 0;
    if (__builtin_mul_overflow(std::uint64_t(width), std::uint64_t(height), &texels) || texels >= (1ull << 62))
        return std::nullopt;
    // The data must hold every block before anything is allocated.
    const std::uint64_t block_size = image_detail::dxt_kind(fourcc).kind == 1 ? 8 : 16;
    const std::uint64_t bw = (std::uint64_t(width) + 3) / 4, bh = (std::uint64_t(height) + 3) / 4;
    std::uint64_t blocks = 0, need = 0;
    if (__builtin_mul_overflow(bw, bh, &blocks) || __builtin_mul_overflow(blocks, block_size, &need) ||
        need > data.size())
        return std::nullopt;
    PixelBuffer out = PixelBuffer::uninitialized(texels * 4);
    if (!decode_dxt_into(data, width, height, fourcc, out, std::size_t(width) * 4)) return std::nullopt;
    return out;
}

std::optional<RgbaImage> decode_image(std::span<const std::uint8_t> bytes, std::string_view file_name,
                                      int* source_channels) {
    if (source_channels) *source_channels = 0;
    if (auto h = read_dds_header(bytes)) {
        std::optional<RgbaImage> out;
        const auto data = bytes.subspan(kDdsHeaderSize);
        if (h->width != 0 && h->height != 0) {
            if (h->has_fourcc()) {
                if (auto px = decode_dxt(data, h->width, h->height, h->fourcc))
                    out = RgbaImage{h->width, h->height, std::move(*px)};
            } else {
                out = image_detail::decode_uncompressed_dds(*h, data);
            }
        }
        if (!out) log::warn(image_detail::kTarget, "unsupported DDS {}", file_name);
        return out;
    }
    return image_detail::decode_platform_image(bytes, file_name, source_channels);
}

}  // namespace vanto::render
