#pragma once
// The developer preview's picture file: its format chosen by the file
// name's extension (case-insensitive): PNG through the screenshot writer's
// encoder, JPEG (quality 90), BMP and TGA through stb's writers, and ICO as
// one PNG inside an icon container (at most 256 x 256).
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/error.hpp"

namespace vanto::client {

enum class PictureFormat : std::uint8_t { png, jpeg, bmp, tga, ico };

inline constexpr int kJpegQuality = 90;
inline constexpr std::uint32_t kMaxIconSide = 256;

// The format of the path's extension; an error naming the extension and the
// ones that serve.
Result<PictureFormat> picture_format_of(const std::filesystem::path& path);
// Whether a picture of this size can be written in the format.
Result<void> check_picture_size(PictureFormat format, std::uint32_t width, std::uint32_t height);
// The file's bytes for RGBA rows top to bottom.
Result<std::vector<std::uint8_t>> encode_picture(PictureFormat format, std::span<const std::uint8_t> rgba,
                                                 std::uint32_t width, std::uint32_t height);

}  // namespace vanto::client
