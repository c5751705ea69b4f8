// Drives the badge picture reader with arbitrary bytes: the header check, the
// PNG, JPEG, BMP and TGA decoders, our icon reader, then the fit to the badge
// and to a gallery thumbnail. The first byte picks the file's name, which
// must never change what is decoded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "club/badge_pictures.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::array<std::string_view, 7> kNames{"a.png", "a.jpg", "a.bmp", "a.tga",
                                                            "a.ico", "a.JPEG", "a"};
    const std::span<const std::uint8_t> body(bytes + 1, size - 1);
    (void)vanto::club::read_picture_header(body);
    const auto picture = vanto::club::decode_badge_picture(body, kNames[bytes[0] % kNames.size()]);
    if (!picture) return 0;
    (void)vanto::club::badge_picture_pixels(*picture);
    (void)vanto::club::fit_picture(*picture, vanto::club::kGalleryThumbnailSide, vanto::club::kGalleryThumbnailSide);
    return 0;
}
