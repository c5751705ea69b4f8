#pragma once
// Decoding one texture file into 8-bit RGBA: DDS files and their DXT blocks are
// read here, every other format goes to the platform image decoders.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::render {

// The texel bytes of one image. Unlike a vector it can be made without
// clearing (for decoders that write every byte) and can take over a buffer a
// C decoder allocated with malloc, so a decoded image is never copied and a
// large one never needs twice its size at once.
class PixelBuffer {
public:
    using value_type = std::uint8_t;
    using size_type = std::size_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    PixelBuffer() = default;
    PixelBuffer(std::initializer_list<std::uint8_t> bytes) : PixelBuffer(bytes.begin(), bytes.size()) {}
    PixelBuffer(const std::vector<std::uint8_t>& bytes) : PixelBuffer(bytes.data(), bytes.size()) {}
    PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.data(), other.size()) {}
    PixelBuffer(PixelBuffer&& other) noexcept : data_(std::move(other.data_)), size_(other.size_) { other.size_ = 0; }
    PixelBuffer& operator=(const PixelBuffer& other) {
        if (this != &other) *this = PixelBuffer(other);
        return *this;
    }
    PixelBuffer& operator=(PixelBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = other.size_;
        other.size_ = 0;
        return *this;
    }

    // `size` bytes whose values are left to the caller to write.
    static PixelBuffer uninitialized(std::size_t size);
    // Takes over `size` bytes allocated with malloc (freed with free).
    static PixelBuffer adopt(std::uint8_t* malloced, std::size_t size);

    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return data_[i]; }
    // New bytes are zero, like a vector's.
    void resize(std::size_t size);
    std::vector<std::uint8_t> to_vector() const { return {begin(), end()}; }

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b) { return a.view_equal(b.data(), b.size()); }
    friend bool operator==(const PixelBuffer& a, const std::vector<std::uint8_t>& b) {
        return a.view_equal(b.data(), b.size());
    }

private:
    PixelBuffer(const std::uint8_t* bytes, std::size_t size);
    bool view_equal(const std::uint8_t* bytes, std::size_t size) const;
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t[], Free> data_;
    std::size_t size_ = 0;
};

// One RGBA8 image: rows top to bottom, texels R, G, B, A, colours as the file
// stores them (no colour-space conversion, no premultiplication).
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelBuffer pixels;
};

// DDS layout facts shared by the mip-chain reader.
inline constexpr std::size_t kDdsHeaderSize = 128;
inline constexpr std::uint32_t kDdsAlphaPixels = 0x1;
inline constexpr std::uint32_t kDdsAlpha = 0x2;
inline constexpr std::uint32_t kDdsFourCC = 0x4;
inline constexpr std::uint32_t kDdsLuminance = 0x20000;

// Largest image the platform decoders may produce, in texels (a bomb guard:
// 16384 × 16384 is four times the biggest texture the game ships).
inline constexpr std::uint64_t kMaxDecodedTexels = 16384ull * 16384ull;

// The most texels a byte of a compressed format's pixel data can stand for.
// The platform decoders fill missing data with zeros instead of failing, so a
// header announcing more than its bytes can hold is refused before decoding.
// TGA and PSD run-length packets: one count byte repeats a value up to 128 times.
inline constexpr std::uint64_t kRlePixelsPerPacket = 128;
// GIF: one LZW code of at least 12 bits at full table size stands for at most
// 4096 texels, so at most 4096 × 8 / 12 per byte (rounded up).
inline constexpr std::uint64_t kGifPixelsPerByte = 2731;
// JPEG: every 8 × 8 block of the full-resolution component takes at least one
// bit of entropy-coded data.
inline constexpr std::uint64_t kJpegPixelsPerByte = 64 * 8;
// Softimage PIC runs: a pure run holds at most 255 texels, a mixed run 65535,
// with one or three count bytes ahead of the value.
inline constexpr std::uint64_t kPicPureRunPixels = 255;
inline constexpr std::uint64_t kPicMixedRunPixels = 65535;
// Radiance HDR run-length scanlines: each of the 4 components in runs of at
// most 127 texels, two bytes each.
inline constexpr std::uint64_t kHdrRunPixels = 127;

// The fields of a DDS header that the decoders read. Only present when the
// bytes are at least a header long and begin with "DDS ".
struct DdsHeader {
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint32_t mip_count = 0;
    std::uint32_t flags = 0;
    std::uint32_t fourcc = 0;
    std::uint32_t bit_count = 0;
    std::uint32_t masks[4] = {};  // red, green, blue, alpha

    bool has_fourcc() const { return (flags & kDdsFourCC) != 0; }
    // 1 to 5 for the codes "DXT1" to "DXT5", else 0.
    int dxt_number() const;
};
std::optional<DdsHeader> read_dds_header(std::span<const std::uint8_t> bytes);

// The file's top level as RGBA8. `file_name` picks the TGA decoder for names
// ending in ".tga" and names the file in warnings. For files other than DDS,
// `source_channels` (when given) receives the channel count the file stores
// (1 grey, 2 grey + alpha, 3 RGB, 4 RGBA); DDS files leave it at 0.
std::optional<RgbaImage> decode_image(std::span<const std::uint8_t> bytes, std::string_view file_name,
                                      int* source_channels = nullptr);

// One level of DXT1..DXT5 block data (the four-character code as stored in
// the header, little-endian) into width × height × 4 RGBA bytes. Logs nothing.
std::optional<PixelBuffer> decode_dxt(std::span<const std::uint8_t> data, std::uint32_t width,
                                      std::uint32_t height, std::uint32_t fourcc);

// The same into `out`, rows `pitch` bytes apart; false (nothing written) when
// the code is unknown, the data is short, or `out` cannot hold the rows.
bool decode_dxt_into(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t height,
                     std::uint32_t fourcc, std::span<std::uint8_t> out, std::size_t pitch);

// The same with the portable block decoder only. Targets without a vector
// form use it everywhere; on x86-64 it stays callable so the vector form can
// be checked texel for texel against it.
bool decode_dxt_into_portable(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t height,
                              std::uint32_t fourcc, std::span<std::uint8_t> out, std::size_t pitch);

// A colour channel of a premultiplied (DXT2, DXT4) texel back to straight
// alpha; texels with alpha 0 keep their colour.
constexpr std::uint8_t unpremultiply(std::uint8_t c, std::uint8_t a) {
    if (a == 0) return c;
    const unsigned v = (unsigned(c) * 255u + a / 2u) / a;
    return std::uint8_t(v > 255u ? 255u : v);
}

// The four-character code of a text such as "DXT5".
constexpr std::uint32_t fourcc_code(const char (&text)[5]) {
    return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
           std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
}

}  // namespace vanto::render
