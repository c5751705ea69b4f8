#include "render/image.hpp"

#include <stb_image.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "platform/log.hpp"

namespace vanto::render {

namespace image_detail {

constexpr std::string_view kTarget = "VantoClient::render::image";

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Colour block of BC1/BC2/BC3 into a 4 × 4 tile, row-major.
void decode_colour_block(const std::uint8_t* block, bool allow_three_colour, Rgba* tile) {
    const unsigned c0 = unsigned(block[0]) | unsigned(block[1]) << 8;
    const unsigned c1 = unsigned(block[2]) | unsigned(block[3]) << 8;
    const std::uint32_t indices = le32(block + 4);
    const unsigned r0 = c0 >> 11, g0 = (c0 >> 5) & 63, b0 = c0 & 31;
    const unsigned r1 = c1 >> 11, g1 = (c1 >> 5) & 63, b1 = c1 & 31;
    auto e5 = [](unsigned v) { return std::uint8_t((v * 527 + 23) >> 6); };
    auto e6 = [](unsigned v) { return std::uint8_t((v * 259 + 33) >> 6); };
    Rgba pal[4];
    pal[0] = {e5(r0), e6(g0), e5(b0), 255};
    pal[1] = {e5(r1), e6(g1), e5(b1), 255};
    if (c0 > c1 || !allow_three_colour) {
        auto i5 = [](unsigned a, unsigned b) { return std::uint8_t(((2 * a + b) * 351 + 61) >> 7); };
        auto i6 = [](unsigned a, unsigned b) { return std::uint8_t(((2 * a + b) * 2763 + 1039) >> 11); };
        pal[2] = {i5(r0, r1), i6(g0, g1), i5(b0, b1), 255};
        pal[3] = {i5(r1, r0), i6(g1, g0), i5(b1, b0), 255};
    } else {
        auto h5 = [](unsigned a, unsigned b) { return std::uint8_t(((a + b) * 1053 + 125) >> 8); };
        auto h6 = [](unsigned a, unsigned b) { return std::uint8_t(((a + b) * 4145 + 1019) >> 11); };
        pal[2] = {h5(r0, r1), h6(g0, g1), h5(b0, b1), 255};
        pal[3] = {0, 0, 0, 0};
    }
    for (int i = 0; i < 16; ++i) tile[i] = pal[(indices >> (2 * i)) & 3];
}

void decode_explicit_alpha(const std::uint8_t* block, Rgba* tile) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | block[i];
    for (int i = 0; i < 16; ++i) tile[i].a = std::uint8_t(((v >> (4 * i)) & 15) * 17);
}

void decode_interpolated_alpha(const std::uint8_t* block, Rgba* tile) {
    const unsigned a0 = block[0], a1 = block[1];
    unsigned pal[8] = {a0, a1};
    if (a0 > a1) {
        for (unsigned j = 2; j <= 7; ++j) pal[j] = ((8 - j) * a0 + (j - 1) * a1 + 1) / 7;
    } else {
        for (unsigned j = 2; j <= 5; ++j) pal[j] = ((6 - j) * a0 + (j - 1) * a1 + 1) / 5;
        pal[6] = 0;
        pal[7] = 255;
    }
    std::uint64_t bits = 0;
    for (int i = 7; i >= 2; --i) bits = bits << 8 | block[i];
    for (int i = 0; i < 16; ++i) tile[i].a = std::uint8_t(pal[(bits >> (3 * i)) & 7]);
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
    out.pixels.resize(texels * 4);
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
    if (stbi_info_from_memory(bytes.data(), len, &w, &h, &comp) &&
        std::uint64_t(w) * std::uint64_t(h) > kMaxDecodedTexels) {
        log::warn(kTarget, "texture {}: image of {}×{} texels is larger than allowed", file_name, w, h);
        return std::nullopt;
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
    out.pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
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
    using image_detail::le32;
    const std::uint8_t* p = bytes.data();
    DdsHeader h;
    h.height = le32(p + 12);
    h.width = le32(p + 16);
    h.mip_count = le32(p + 28);
    h.flags = le32(p + 80);
    h.fourcc = le32(p + 84);
    h.bit_count = le32(p + 88);
    for (int i = 0; i < 4; ++i) h.masks[i] = le32(p + 92 + 4 * i);
    return h;
}

std::optional<std::vector<std::uint8_t>> decode_dxt(std::span<const std::uint8_t> data, std::uint32_t width,
                                                    std::uint32_t height, std::uint32_t fourcc) {
    DdsHeader probe;
    probe.fourcc = fourcc;
    const int n = probe.dxt_number();
    if (n == 0) return std::nullopt;
    const std::uint64_t block_size = n == 1 ? 8 : 16;
    const std::uint64_t bw = (std::uint64_t(width) + 3) / 4, bh = (std::uint64_t(height) + 3) / 4;
    std::uint64_t blocks = 0, need = 0, texels = 0;
    if (__builtin_mul_overflow(bw, bh, &blocks) || __builtin_mul_overflow(blocks, block_size, &need) ||
        need > data.size())
        return std::nullopt;
    if (__builtin_mul_overflow(std::uint64_t(width), std::uint64_t(height), &texels) || texels >= (1ull << 62))
        return std::nullopt;
    std::vector<std::uint8_t> out(texels * 4, 0);
    image_detail::Rgba tile[16];
    const std::uint8_t* block = data.data();
    for (std::uint64_t by = 0; by < bh; ++by) {
        for (std::uint64_t bx = 0; bx < bw; ++bx, block += block_size) {
            switch (n) {
                case 1: image_detail::decode_colour_block(block, true, tile); break;
                case 2:
                case 3:
                    image_detail::decode_colour_block(block + 8, false, tile);
                    image_detail::decode_explicit_alpha(block, tile);
                    break;
                default:
                    image_detail::decode_colour_block(block + 8, false, tile);
                    image_detail::decode_interpolated_alpha(block, tile);
                    break;
            }
            const std::uint64_t x0 = bx * 4, y0 = by * 4;
            const std::uint64_t cols = std::min<std::uint64_t>(4, width - x0);
            const std::uint64_t rows = std::min<std::uint64_t>(4, height - y0);
            for (std::uint64_t ty = 0; ty < rows; ++ty)
                std::memcpy(&out[((y0 + ty) * width + x0) * 4], &tile[ty * 4], cols * 4);
        }
    }
    if (n == 2 || n == 4) {
        for (std::size_t i = 0; i < out.size(); i += 4) {
            const std::uint8_t a = out[i + 3];
            for (int c = 0; c < 3; ++c) out[i + c] = unpremultiply(out[i + c], a);
        }
    }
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
