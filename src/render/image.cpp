#include "render/image.hpp"

#include <stb_image.h>

#include <algorithm>
#include <bit>
#include <cctype>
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

std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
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
    if (b.size() < 18) return true;  // the decoder refuses it on its own
    const unsigned type = b[2];
    const bool rle = type >= 8;
    const bool indexed = (rle ? type - 8 : type) == 1;
    const std::uint64_t texel_bytes = std::max<std::uint64_t>(1, ceil_div(b[16], 8));
    std::uint64_t start = 18 + std::uint64_t(b[0]);
    if (indexed) start += le16(b.data() + 3) + std::uint64_t(le16(b.data() + 5)) * ceil_div(b[7], 8);
    const std::uint64_t have = bytes_from(b, start);
    if (rle) return texels <= kRlePixelsPerPacket * (have / (1 + texel_bytes));
    return texels * texel_bytes <= have;
}

bool bmp_covers(std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
    if (b.size() < 18) return true;
    const std::uint64_t header = le32(b.data() + 14);
    std::uint64_t bpp = 0;
    if (header == 12) {
        if (b.size() < 26) return true;
        bpp = le16(b.data() + 24);
    } else {
        if (b.size() < 34) return true;
        bpp = le16(b.data() + 28);
        const std::uint32_t compression = le32(b.data() + 30);
        if (compression != 0 && compression != 3) return true;  // not decoded at all
    }
    // Every row but the last is padded to four bytes.
    const std::uint64_t row = ceil_div(w * bpp, 32) * 4;
    const std::uint64_t need = row * (h - 1) + ceil_div(w * bpp, 8);
    return need <= bytes_from(b, std::max<std::uint64_t>(le32(b.data() + 10), 14 + header));
}

bool psd_covers(std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
    if (b.size() < 26) return true;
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
    if (w > 0 && h > 0) {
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
