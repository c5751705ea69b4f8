#include "client/picture_file.hpp"

#include <stb_image_write.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <string>

#include "client/screenshot.hpp"

namespace vanto::client {

namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

void put_u16_le(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_u32_le(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One PNG picture in an icon file: the directory of one entry (a side of
// 256 is written as 0) and the PNG after it.
std::vector<std::uint8_t> icon_of(const std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t kHeader = 6 + 16;
    std::vector<std::uint8_t> out;
    out.reserve(kHeader + png.size());
    put_u16_le(out, 0);  // reserved
    put_u16_le(out, 1);  // an icon
    put_u16_le(out, 1);  // one picture
    out.push_back(static_cast<std::uint8_t>(width % 256));
    out.push_back(static_cast<std::uint8_t>(height % 256));
    out.push_back(0);  // no palette
    out.push_back(0);  // reserved
    put_u16_le(out, 1);   // colour planes
    put_u16_le(out, 32);  // bits per pixel
    put_u32_le(out, static_cast<std::uint32_t>(png.size()));
    put_u32_le(out, kHeader);
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

}  // namespace

Result<PictureFormat> picture_format_of(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::string lower = ext;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == ".png") return PictureFormat::png;
    if (lower == ".jpg" || lower == ".jpeg") return PictureFormat::jpeg;
    if (lower == ".bmp") return PictureFormat::bmp;
    if (lower == ".tga") return PictureFormat::tga;
    if (lower == ".ico") return PictureFormat::ico;
    return fail(fmt::format("unsupported picture format {} (use .png, .jpg, .jpeg, .bmp, .tga or .ico)",
                            ext.empty() ? std::string("without an extension") : ext));
}

Result<void> check_picture_size(PictureFormat format, std::uint32_t width, std::uint32_t height) {
    if (format == PictureFormat::ico && (width > kMaxIconSide || height > kMaxIconSide))
        return fail(fmt::format("ICO pictures are at most {} × {}; this one is {} × {}", kMaxIconSide, kMaxIconSide,
                                width, height));
    return {};
}

Result<std::vector<std::uint8_t>> encode_picture(PictureFormat format, std::span<const std::uint8_t> rgba,
                                                 std::uint32_t width, std::uint32_t height) {
    if (auto r = check_picture_size(format, width, height); !r) return fail(r.error());
    if (format == PictureFormat::png || format == PictureFormat::ico) {
        auto png = encode_screenshot_png(rgba, width, height);
        if (!png || format == PictureFormat::png) return png;
        return icon_of(*png, width, height);
    }
    constexpr auto kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (width == 0 || height == 0 || width > kIntMax / 4 || height > kIntMax ||
        std::uint64_t{width} * height * 4 > rgba.size())
        return fail(fmt::format("a picture of {}x{} pixels cannot be written", width, height));
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    std::vector<std::uint8_t> out;
    int ok = 0;
    switch (format) {
    case PictureFormat::jpeg: ok = stbi_write_jpg_to_func(&append, &out, w, h, 4, rgba.data(), kJpegQuality); break;
    case PictureFormat::bmp: ok = stbi_write_bmp_to_func(&append, &out, w, h, 4, rgba.data()); break;
    case PictureFormat::tga: ok = stbi_write_tga_to_func(&append, &out, w, h, 4, rgba.data()); break;
    default: break;
    }
    if (!ok) return fail("the picture encoder failed");
    return out;
}

}  // namespace vanto::client
