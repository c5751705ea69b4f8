#include "club/badge_pictures.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "data/text.hpp"
#include "platform/byte_order.hpp"
#include "platform/files.hpp"
#include "platform/image_scan.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "platform/process.hpp"
#include "ui/dynamic_image.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::club {

namespace fs = std::filesystem;

namespace badge_pictures_detail {

constexpr std::string_view kTarget = "VantoClient::club";
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::size_t kDibHeaderSize = 40;

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint16_t be16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

bool is_png(std::span<const std::uint8_t> b) {
    return b.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), b.begin());
}

std::optional<PictureHeader> png_header(std::span<const std::uint8_t> b) {
    if (!is_png(b) || b.size() < 24 || std::string_view(reinterpret_cast<const char*>(b.data() + 12), 4) != "IHDR")
        return std::nullopt;
    return PictureHeader{PictureFormat::png, be32(b.data() + 16), be32(b.data() + 20)};
}

// The first frame header (SOF0 to SOF15 but for DHT, JPG and DAC) before the scan.
std::optional<PictureHeader> jpeg_header(std::span<const std::uint8_t> b) {
    std::size_t at = 2;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        while (at < b.size() && b[at] == 0xFF) ++at;
        if (at >= b.size()) return std::nullopt;
        const std::uint8_t marker = b[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size()) return std::nullopt;
        const std::uint16_t length = be16(b.data() + at);
        if (length < 2 || at + length > b.size()) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7) return std::nullopt;
            return PictureHeader{PictureFormat::jpeg, be16(b.data() + at + 5), be16(b.data() + at + 3)};
        }
        at += length;
    }
    return std::nullopt;
}

std::optional<PictureHeader> bmp_header(std::span<const std::uint8_t> b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const std::uint32_t dib = platform::load_u32_le(b.data() + 14);
    if (dib == 12) return PictureHeader{PictureFormat::bmp, platform::load_u16_le(b.data() + 18),
                                        platform::load_u16_le(b.data() + 20)};
    if (dib < 16) return std::nullopt;
    const std::int64_t w = platform::load_i32_le(b.data() + 18);
    const std::int64_t h = platform::load_i32_le(b.data() + 22);
    if (w <= 0 || h == 0) return std::nullopt;
    return PictureHeader{PictureFormat::bmp, static_cast<std::uint32_t>(w),
                         static_cast<std::uint32_t>(h < 0 ? -h : h)};
}

std::optional<PictureHeader> tga_header(std::span<const std::uint8_t> b) {
    if (b.size() < 18 || b[1] > 1) return std::nullopt;
    const std::uint8_t type = b[2];
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return std::nullopt;
    const std::uint8_t bits = b[16];
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    return PictureHeader{PictureFormat::tga, platform::load_u16_le(b.data() + 12), platform::load_u16_le(b.data() + 14)};
}

struct IconImage {
    std::span<const std::uint8_t> data;  // the entry's bytes: a PNG or a DIB without its file header
    std::uint32_t width = 0, height = 0;
};

// The directory's largest entry (the most pixels, then the most bits), its
// bytes within the file, and the size its own header gives.
std::optional<IconImage> icon_image(std::span<const std::uint8_t> b) {
    if (b.size() < kIconDirSize || platform::load_u16_le(b.data()) != 0 || platform::load_u16_le(b.data() + 2) != 1)
        return std::nullopt;
    const std::size_t count = platform::load_u16_le(b.data() + 4);
    if (count == 0 || count > kIconMaxEntries || b.size() < kIconDirSize + count * kIconEntrySize) return std::nullopt;
    std::size_t best = count;
    std::uint64_t best_area = 0;
    std::uint16_t best_bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = b.data() + kIconDirSize + i * kIconEntrySize;
        const std::uint64_t w = e[0] == 0 ? 256 : e[0], h = e[1] == 0 ? 256 : e[1];
        const std::uint16_t bits = platform::load_u16_le(e + 6);
        if (best == count || w * h > best_area || (w * h == best_area && bits > best_bits)) {
            best = i;
            best_area = w * h;
            best_bits = bits;
        }
    }
    const std::uint8_t* e = b.data() + kIconDirSize + best * kIconEntrySize;
    const std::uint64_t size = platform::load_u32_le(e + 8), offset = platform::load_u32_le(e + 12);
    if (offset > b.size() || size > b.size() - offset) return std::nullopt;
    IconImage image;
    image.data = b.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    if (auto png = png_header(image.data)) {
        image.width = png->width;
        image.height = png->height;
        return image;
    }
    if (image.data.size() < kDibHeaderSize || platform::load_u32_le(image.data.data()) < kDibHeaderSize)
        return std::nullopt;
    const std::int64_t w = platform::load_i32_le(image.data.data() + 4);
    std::int64_t h = platform::load_i32_le(image.data.data() + 8);
    if (h < 0) h = -h;
    // The height counts the colour rows and the mask rows.
    if (w <= 0 || h < 2) return std::nullopt;
    image.width = static_cast<std::uint32_t>(w);
    image.height = static_cast<std::uint32_t>(h / 2);
    return image;
}

// A 24- or 32-bit uncompressed icon bitmap; the AND mask gives the 24-bit
// one its transparency, and the 32-bit one too when its alpha is all zero.
std::optional<render::RgbaImage> decode_icon_dib(const IconImage& icon) {
    const std::uint8_t* d = icon.data.data();
    const std::uint32_t header = platform::load_u32_le(d);
    const bool top_down = platform::load_i32_le(d + 8) < 0;
    const std::uint16_t bits = platform::load_u16_le(d + 14);
    const std::uint32_t compression = platform::load_u32_le(d + 16);
    const std::uint32_t palette = platform::load_u32_le(d + 32);
    if ((bits != 24 && bits != 32) || compression != 0 || header > icon.data.size()) return std::nullopt;
    const std::uint64_t w = icon.width, h = icon.height;
    const std::uint64_t stride = (w * bits + 31) / 32 * 4;
    const std::uint64_t mask_stride = (w + 31) / 32 * 4;
    const std::uint64_t start = std::uint64_t(header) + std::uint64_t(palette) * 4;
    if (start > icon.data.size() || stride * h > icon.data.size() - start) return std::nullopt;
    const std::uint8_t* colour = d + start;
    const std::uint64_t mask_at = start + stride * h;
    const bool has_mask = mask_at <= icon.data.size() && mask_stride * h <= icon.data.size() - mask_at;
    render::RgbaImage out;
    out.width = icon.width;
    out.height = icon.height;
    out.pixels = render::PixelBuffer::uninitialized(static_cast<std::size_t>(w * h * 4));
    bool any_alpha = false;
    for (std::uint64_t y = 0; y < h; ++y) {
        const std::uint64_t row = top_down ? y : h - 1 - y;
        const std::uint8_t* src = colour + row * stride;
        std::uint8_t* dst = out.pixels.data() + y * w * 4;
        for (std::uint64_t x = 0; x < w; ++x) {
            const std::uint8_t* p = src + x * (bits / 8);
            dst[x * 4 + 0] = p[2];
            dst[x * 4 + 1] = p[1];
            dst[x * 4 + 2] = p[0];
            dst[x * 4 + 3] = bits == 32 ? p[3] : 255;
            any_alpha = any_alpha || (bits == 32 && p[3] != 0);
        }
    }
    if (has_mask && (bits == 24 || !any_alpha)) {
        const std::uint8_t* mask = d + mask_at;
        for (std::uint64_t y = 0; y < h; ++y) {
            const std::uint64_t row = top_down ? y : h - 1 - y;
            std::uint8_t* dst = out.pixels.data() + y * w * 4;
            for (std::uint64_t x = 0; x < w; ++x) {
                const bool clear = (mask[row * mask_stride + x / 8] >> (7 - x % 8)) & 1;
                dst[x * 4 + 3] = clear ? 0 : 255;
            }
        }
    }
    return out;
}

std::string hex16(std::uint64_t v) { return fmt::format("{:016x}", v); }

float lanczos3(float x) {
    x = std::fabs(x);
    if (x < 1e-6f) return 1.0f;
    if (x >= 3.0f) return 0.0f;
    const float px = std::numbers::pi_v<float> * x;
    return 3.0f * std::sin(px) * std::sin(px / 3.0f) / (px * px);
}

float triangle(float x) {
    x = std::fabs(x);
    return x < 1.0f ? 1.0f - x : 0.0f;
}

// The taps of one output sample: the first source index and the normalised
// weights of the sources from there on (indexes past the edges clamped).
struct Taps {
    std::vector<std::int32_t> first;
    std::vector<std::uint32_t> count;
    std::vector<std::uint32_t> offset;  // into weights
    std::vector<float> weights;
    std::uint32_t widest = 0;
};

Taps make_taps(std::uint32_t src, std::uint32_t dst, ResampleFilter filter) {
    Taps t;
    const double scale = double(src) / double(dst);
    const double widen = std::max(scale, 1.0);
    const double radius = (filter == ResampleFilter::lanczos3 ? 3.0 : 1.0) * widen;
    t.first.resize(dst);
    t.count.resize(dst);
    t.offset.resize(dst);
    for (std::uint32_t i = 0; i < dst; ++i) {
        const double centre = (i + 0.5) * scale;
        const auto lo = static_cast<std::int32_t>(std::floor(centre - radius));
        const auto hi = static_cast<std::int32_t>(std::ceil(centre + radius));
        t.first[i] = lo;
        t.offset[i] = static_cast<std::uint32_t>(t.weights.size());
        double sum = 0;
        const std::size_t at = t.weights.size();
        for (std::int32_t j = lo; j <= hi; ++j) {
            const double x = (j + 0.5 - centre) / widen;
            const float w = filter == ResampleFilter::lanczos3 ? lanczos3(static_cast<float>(x))
                                                                 : triangle(static_cast<float>(x));
            t.weights.push_back(w);
            sum += w;
        }
        const std::size_t n = t.weights.size() - at;
        if (sum != 0)
            for (std::size_t k = at; k < t.weights.size(); ++k) t.weights[k] = static_cast<float>(t.weights[k] / sum);
        t.count[i] = static_cast<std::uint32_t>(n);
        t.widest = std::max(t.widest, t.count[i]);
    }
    return t;
}

std::uint8_t to_byte(float v) {
    const float r = std::nearbyint(v);
    return static_cast<std::uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

std::int32_t clamp_index(std::int32_t j, std::uint32_t n) {
    return std::clamp(j, 0, static_cast<std::int32_t>(n) - 1);
}

void publish_empty(GalleryList& gallery) {
    const std::lock_guard hold(gallery.lock);
    gallery.entries.clear();
    gallery.scan_finished = true;
    ++gallery.version;
}

// The path's components as the hash and the comparison read them.
template <class F>
void for_each_component(const fs::path& path, F&& f) {
    const fs::path relative = path.relative_path();
    for (const fs::path& part : relative) {
        const std::string& s = part.native();
        if (s.empty() || s == ".") continue;
        f(std::string_view(s));
    }
}

std::string trim_blanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace badge_pictures_detail

// -- Reading ------------------------------------------------------------------------

std::optional<PictureHeader> read_picture_header(std::span<const std::uint8_t> bytes) {
    using namespace badge_pictures_detail;
    if (is_png(bytes)) return png_header(bytes);
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return jpeg_header(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return bmp_header(bytes);
    if (auto icon = icon_image(bytes)) return PictureHeader{PictureFormat::ico, icon->width, icon->height};
    return tga_header(bytes);
}

bool picture_size_allowed(std::uint32_t width, std::uint32_t height) {
    return width != 0 && height != 0 && width <= kBadgePictureMaxSide && height <= kBadgePictureMaxSide &&
           std::uint64_t(width) * height <= kBadgePictureMaxPixels;
}

std::optional<render::RgbaImage> decode_badge_picture(std::span<const std::uint8_t> bytes, std::string_view name) {
    using namespace badge_pictures_detail;
    const std::optional<PictureHeader> header = read_picture_header(bytes);
    if (!header) return std::nullopt;
    if (!picture_size_allowed(header->width, header->height)) {
        log::warn(kTarget, "picture {}: {}×{} pixels is larger than a badge picture may be", name, header->width,
                  header->height);
        return std::nullopt;
    }
    std::optional<render::RgbaImage> image;
    if (header->format == PictureFormat::ico) {
        const std::optional<IconImage> icon = icon_image(bytes);
        if (!icon) return std::nullopt;
        image = is_png(icon->data) ? render::decode_image(icon->data, name) : decode_icon_dib(*icon);
    } else {
        image = render::decode_image(bytes, name);
    }
    // The decoder must have read the picture the header announced.
    if (image && (image->width != header->width || image->height != header->height)) return std::nullopt;
    return image;
}

std::optional<render::RgbaImage> read_badge_picture(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size == 0 || size > platform::kImageScanMaxBytes) return std::nullopt;
    const auto bytes = platform::read_file(path);
    if (!bytes) return std::nullopt;
    return decode_badge_picture(*bytes, path.filename().string());
}

// -- Fitting --------------------------------------------------------------------------

PictureCrop centred_crop(std::uint32_t w, std::uint32_t h, std::uint32_t width, std::uint32_t height) {
    PictureCrop c;
    if (w == 0 || h == 0 || width == 0 || height == 0) return c;
    const double t = double(width) / double(height);
    if (std::uint64_t(w) * height > std::uint64_t(h) * width) {
        c.width = std::min<std::uint32_t>(w, static_cast<std::uint32_t>(std::max(1.0, std::round(h * t))));
        c.height = h;
    } else {
        c.width = w;
        c.height = std::min<std::uint32_t>(h, static_cast<std::uint32_t>(std::max(1.0, std::round(w / t))));
    }
    c.left = (w - c.width) / 2;
    c.top = (h - c.height) / 2;
    return c;
}

namespace badge_pictures_detail {

// The crop of the picture resampled; the crop is read in place, never copied.
render::RgbaImage resample_region(const render::RgbaImage& picture, const PictureCrop& crop, std::uint32_t width,
                                  std::uint32_t height, ResampleFilter filter) {
    render::RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels = render::PixelBuffer::uninitialized(std::size_t(width) * height * 4);
    if (width == 0 || height == 0) return out;
    if (crop.width == 0 || crop.height == 0) {
        std::fill(out.pixels.begin(), out.pixels.end(), std::uint8_t{0});
        return out;
    }
    const std::uint32_t sw = crop.width, sh = crop.height;
    const Taps across = make_taps(sw, width, filter);
    const Taps down = make_taps(sh, height, filter);
    // Source rows resampled across, kept in a ring as wide as the vertical
    // filter: each source row is filtered across once.
    const std::size_t ring = down.widest;
    std::vector<float> rows(ring * width * 4);
    std::vector<std::int64_t> held(ring, -1);
    const std::uint8_t* src = picture.pixels.data() + (std::size_t(crop.top) * picture.width + crop.left) * 4;
    const auto across_row = [&](std::int32_t sy) -> const float* {
        const std::size_t slot = static_cast<std::size_t>(sy) % ring;
        float* row = rows.data() + slot * width * 4;
        if (held[slot] == sy) return row;
        held[slot] = sy;
        const std::uint8_t* line = src + std::size_t(sy) * picture.width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const float* w = across.weights.data() + across.offset[x];
            const std::int32_t first = across.first[x];
            for (std::uint32_t k = 0; k < across.count[x]; ++k) {
                const std::uint8_t* p = line + std::size_t(clamp_index(first + std::int32_t(k), sw)) * 4;
                acc[0] += w[k] * p[0];
                acc[1] += w[k] * p[1];
                acc[2] += w[k] * p[2];
                acc[3] += w[k] * p[3];
            }
            std::copy(acc, acc + 4, row + x * 4);
        }
        return row;
    };
    // The windows of successive output rows only move down, so a row the
    // ring drops is never wanted again.
    std::vector<float> acc(std::size_t(width) * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        const float* w = down.weights.data() + down.offset[y];
        const std::uint32_t n = down.count[y];
        std::uint8_t* dst = out.pixels.data() + std::size_t(y) * width * 4;
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (std::uint32_t k = 0; k < n; ++k) {
            const float* row = across_row(clamp_index(down.first[y] + std::int32_t(k), sh));
            for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += w[k] * row[i];
        }
        for (std::size_t i = 0; i < acc.size(); ++i) dst[i] = to_byte(acc[i]);
    }
    return out;
}

}  // namespace badge_pictures_detail

render::RgbaImage resample_picture(const render::RgbaImage& picture, std::uint32_t width, std::uint32_t height,
                                   ResampleFilter filter) {
    const bool whole = picture.pixels.size() >= std::size_t(picture.width) * picture.height * 4;
    const PictureCrop all{0, 0, whole ? picture.width : 0, whole ? picture.height : 0};
    return badge_pictures_detail::resample_region(picture, all, width, height, filter);
}

render::RgbaImage fit_picture(const render::RgbaImage& picture, std::uint32_t width, std::uint32_t height) {
    if (picture.width == 0 || picture.height == 0 ||
        picture.pixels.size() < std::size_t(picture.width) * picture.height * 4) {
        render::RgbaImage out;
        out.width = width;
        out.height = height;
        out.pixels.resize(std::size_t(width) * height * 4);
        return out;
    }
    using namespace badge_pictures_detail;
    const PictureCrop c = centred_crop(picture.width, picture.height, width, height);
    if (c.width == width && c.height == height) {
        render::RgbaImage crop;
        crop.width = c.width;
        crop.height = c.height;
        crop.pixels = render::PixelBuffer::uninitialized(std::size_t(c.width) * c.height * 4);
        for (std::uint32_t y = 0; y < c.height; ++y)
            std::copy_n(picture.pixels.data() + (std::size_t(c.top + y) * picture.width + c.left) * 4,
                        std::size_t(c.width) * 4, crop.pixels.data() + std::size_t(y) * c.width * 4);
        return crop;
    }
    if (c.width > std::uint64_t(width) * kPrePassThreshold) {
        const render::RgbaImage near =
            resample_region(picture, c, width * kPrePassFactor, height * kPrePassFactor, ResampleFilter::triangle);
        return resample_picture(near, width, height, ResampleFilter::lanczos3);
    }
    return resample_region(picture, c, width, height, ResampleFilter::lanczos3);
}

std::vector<std::uint32_t> badge_picture_pixels(const render::RgbaImage& picture) {
    const render::RgbaImage fitted = fit_picture(picture, kBadgePixelsWide, kBadgePixelsHigh);
    std::vector<std::uint32_t> out(kBadgePixelCount);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = fitted.pixels.data() + i * 4;
        out[i] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return out;
}

// -- Names ----------------------------------------------------------------------------

std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes) {
    std::uint64_t v0 = k0 ^ 0x736f6d6570736575ull, v1 = k1 ^ 0x646f72616e646f6dull;
    std::uint64_t v2 = k0 ^ 0x6c7967656e657261ull, v3 = k1 ^ 0x7465646279746573ull;
    const auto round = [&] {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    };
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        const std::uint64_t m = platform::load_le<std::uint64_t>(bytes.data() + i);
        v3 ^= m;
        round();
        v0 ^= m;
    }
    std::uint64_t last = std::uint64_t(bytes.size() & 0xFF) << 56;
    for (std::size_t i = whole; i < bytes.size(); ++i) last |= std::uint64_t(bytes[i]) << (8 * (i - whole));
    v3 ^= last;
    round();
    v0 ^= last;
    v2 ^= 0xFF;
    round();
    round();
    round();
    return v0 ^ v1 ^ v2 ^ v3;
}

std::uint64_t picture_path_hash(const fs::path& path) {
    using namespace badge_pictures_detail;
    std::string fed = path.root_name().native();
    fed += path.has_root_directory() ? '/' : '\0';
    std::uint64_t component_bytes = 0;
    for_each_component(path, [&](std::string_view part) {
        fed += part;
        fed += '\0';  // no component holds a NUL: "a/bc" and "ab/c" stay apart
        component_bytes += part.size();
    });
    for (int i = 0; i < 8; ++i) fed += static_cast<char>(component_bytes >> (8 * i));
    return siphash13(0, 0, std::span(reinterpret_cast<const std::uint8_t*>(fed.data()), fed.size()));
}

std::string dynamic_image_name(const fs::path& path) {
    return std::string(ui::kDynamicImagePrefix) + "badge/" + badge_pictures_detail::hex16(picture_path_hash(path));
}

std::string gallery_image_name(const fs::path& path) {
    return std::string(ui::kDynamicImagePrefix) + "gallery/" + badge_pictures_detail::hex16(picture_path_hash(path));
}

bool same_picture_path(const fs::path& a, const fs::path& b) {
    using namespace badge_pictures_detail;
    if (a.root_name() != b.root_name() || a.has_root_directory() != b.has_root_directory()) return false;
    std::vector<std::string> left, right;
    for_each_component(a, [&](std::string_view s) { left.emplace_back(s); });
    for_each_component(b, [&](std::string_view s) { right.emplace_back(s); });
    return left == right;
}

// -- The picker -------------------------------------------------------------------------

PickerSender::~PickerSender() {
    if (!slot_) return;
    const std::lock_guard hold(slot_->lock);
    slot_->sender_gone = true;
}

void PickerSender::send(PickerReply reply) {
    if (!slot_) return;
    const std::lock_guard hold(slot_->lock);
    if (!slot_->reply) slot_->reply = std::move(reply);
}

PickerPoll PickerReceiver::poll(PickerReply& out) {
    if (!slot_) return PickerPoll::closed;
    const std::lock_guard hold(slot_->lock);
    if (slot_->reply) {
        out = std::move(*slot_->reply);
        slot_->reply.reset();
        return PickerPoll::replied;
    }
    return slot_->sender_gone ? PickerPoll::closed : PickerPoll::waiting;
}

PickerChannel make_picker_channel() {
    auto slot = std::make_shared<PickerSlot>();
    return PickerChannel{PickerSender(slot), PickerReceiver(slot)};
}

PickerCommand default_picker_command(const std::optional<fs::path>& home) {
    fs::path start = home ? *home / "Pictures" : fs::path{};
    std::error_code ec;
    if (!home || !fs::is_directory(start, ec)) start = home ? *home : fs::path(".");
    const std::string title = "Club badge picture";
    return {
        {"zenity", "--file-selection", "--title=" + title, "--filename=" + (start / "").string(),
         "--file-filter=Pictures | *.png *.jpg *.jpeg *.bmp *.tga *.ico *.PNG *.JPG *.JPEG *.BMP *.TGA *.ICO",
         "--file-filter=All files | *"},
        {"kdialog", "--title", title, "--getopenfilename", start.string(),
         "Pictures (*.png *.jpg *.jpeg *.bmp *.tga *.ico)"},
    };
}

void run_badge_picker(PickerSender sender, const PickerCommand& command) {
    using namespace badge_pictures_detail;
    for (const std::vector<std::string>& argv : command) {
        const platform::ChildResult r = platform::run_child_process(argv);
        if (!r.ok && r.failure == platform::ChildFailure::not_started) continue;
        if (!r.ok && r.failure == platform::ChildFailure::read_failed) {
            log::warn(kTarget, "the picture dialog's output could not be read");
            return;  // the channel closes without a reply
        }
        if (!r.ok) {
            sender.send(std::nullopt);
            return;
        }
        const std::string path = trim_blanks(
            data::utf8_lossy(std::span(reinterpret_cast<const std::uint8_t*>(r.output.out.data()), r.output.out.size())));
        sender.send(path.empty() ? PickerReply{} : PickerReply{path});
        return;
    }
    sender.send(std::nullopt);
}

PickerReceiver spawn_badge_picker(const PickerCommand& command) {
    PickerChannel channel = make_picker_channel();
    try {
        auto sender = std::make_shared<PickerSender>(std::move(channel.sender));
        spawn_thread("badge picker", [sender, command] { run_badge_picker(std::move(*sender), command); }).detach();
    } catch (const std::system_error& e) {
        log::warn(badge_pictures_detail::kTarget, "the picture dialog's thread could not start: {}", e.what());
        // The sender went with the failed start: the receiver finds no path.
        PickerChannel none = make_picker_channel();
        none.sender.send(std::nullopt);
        return std::move(none.receiver);
    }
    return std::move(channel.receiver);
}

// -- The gallery ------------------------------------------------------------------------

std::vector<fs::path> gallery_folders() {
    static constexpr std::array<std::string_view, 6> kFolders{"Pictures",  "OneDrive/Pictures", "Downloads",
                                                              "Desktop",   "Documents",         "OneDrive/Documents"};
    std::vector<fs::path> out;
    for (const char* var : {"USERPROFILE", "HOME"})
        if (const std::optional<std::string> root = platform::env_var(var); root && !root->empty())
            for (std::string_view f : kFolders) out.push_back(fs::path(*root) / f);
    return out;
}

std::vector<fs::path> list_gallery_pictures(const std::vector<fs::path>& folders) {
    std::vector<platform::FoundPicture> found;
    for (const fs::path& folder : folders) platform::scan_image_folder(folder, 0, found);
    platform::stable_sort(found.begin(), found.end(),
                     [](const platform::FoundPicture& a, const platform::FoundPicture& b) { return a.modified > b.modified; });
    std::vector<fs::path> out;
    for (std::size_t i = 0; i < found.size() && out.size() < kGalleryMaxEntries; ++i) {
        if (i > 0 && same_picture_path(found[i].path, found[i - 1].path)) continue;
        out.push_back(found[i].path);
    }
    return out;
}

void scan_badge_gallery(std::shared_ptr<GalleryList> gallery, std::vector<fs::path> folders) {
    std::vector<fs::path> paths = list_gallery_pictures(folders);
    {
        const std::lock_guard hold(gallery->lock);
        gallery->entries.clear();
        for (const fs::path& p : paths) gallery->entries.push_back(GalleryEntry{p, std::nullopt});
        gallery->scan_finished = true;
        ++gallery->version;
    }
    for (std::size_t j = 0; j < paths.size(); ++j) {
        {
            const std::lock_guard hold(gallery->lock);
            if (gallery->stop) return;
        }
        const std::optional<render::RgbaImage> picture = read_badge_picture(paths[j]);
        if (!picture) continue;
        const render::RgbaImage thumb = fit_picture(*picture, kGalleryThumbnailSide, kGalleryThumbnailSide);
        std::string name = gallery_image_name(paths[j]);
        ui::insert_dynamic_image(name, kGalleryThumbnailSide, kGalleryThumbnailSide, thumb.pixels.to_vector());
        const std::lock_guard hold(gallery->lock);
        if (j < gallery->entries.size()) {
            gallery->entries[j].thumbnail = std::move(name);
            ++gallery->version;
        }
    }
}

void spawn_badge_gallery(const std::shared_ptr<GalleryList>& gallery) {
    try {
        spawn_thread("badge gallery", [gallery, folders = gallery_folders()]() mutable {
            scan_badge_gallery(std::move(gallery), std::move(folders));
        }).detach();
    } catch (const std::system_error& e) {
        log::warn(badge_pictures_detail::kTarget, "the picture gallery's thread could not start: {}", e.what());
        badge_pictures_detail::publish_empty(*gallery);
    }
}

// -- One load ---------------------------------------------------------------------------

void load_picture(PictureLoad& load, const std::vector<fs::path>& candidates, bool preview) {
    std::optional<std::vector<std::uint32_t>> pixels;
    fs::path used;
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(c, ec)) continue;
        used = c;
        if (const std::optional<render::RgbaImage> picture = read_badge_picture(c)) {
            pixels = badge_picture_pixels(*picture);
            if (preview)
                ui::insert_dynamic_image(dynamic_image_name(c), kBadgePixelsWide, kBadgePixelsHigh,
                                         ui::argb_to_rgba_bytes(*pixels));
        }
        break;
    }
    const std::lock_guard hold(load.lock);
    load.path = std::move(used);
    load.pixels = std::move(pixels);
    load.done = true;
}

std::shared_ptr<PictureLoad> start_picture_load(std::vector<fs::path> candidates, bool preview) {
    auto load = std::make_shared<PictureLoad>();
    try {
        spawn_thread("badge picture", [load, candidates = std::move(candidates), preview] {
            load_picture(*load, candidates, preview);
        }).detach();
    } catch (const std::system_error& e) {
        log::warn(badge_pictures_detail::kTarget, "the picture reader's thread could not start: {}", e.what());
        const std::lock_guard hold(load->lock);
        load->done = true;
    }
    return load;
}

std::string clean_badge_path(std::string_view typed) {
    std::string p = badge_pictures_detail::trim_blanks(typed);
    std::string_view v = p;
    while (!v.empty() && v.front() == '"') v.remove_prefix(1);
    while (!v.empty() && v.back() == '"') v.remove_suffix(1);
    return std::string(v);
}

std::vector<fs::path> badge_path_candidates(std::string_view cleaned) {
    static constexpr std::array<std::string_view, 5> kFolders{"Documents", "OneDrive/Documents", "My Documents",
                                                              "Pictures", "Desktop"};
    std::vector<fs::path> out;
    if (cleaned.empty()) return out;
    const fs::path p{std::string(cleaned)};
    if (p.is_absolute()) {
        out.push_back(p);
        return out;
    }
    for (const char* var : {"USERPROFILE", "HOME"})
        if (const std::optional<std::string> root = platform::env_var(var); root && !root->empty())
            for (std::string_view f : kFolders) out.push_back(fs::path(*root) / f / p);
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    out.push_back(ec ? p : here / p);
    return out;
}

}  // namespace vanto::club
