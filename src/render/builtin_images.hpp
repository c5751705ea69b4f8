#pragma once
// The interface images built into the program: PNG files under assets/images,
// drawn by names that begin with "@" and end in ".png".
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/embed.hpp"

namespace vanto::render {

struct BuiltinImage {
    std::string_view name;  // "@chat-ui.png"
    std::uint32_t width;
    std::uint32_t height;
    int channels;           // 3 RGB, 4 RGBA
    std::string_view asset; // "images/chat-ui.png", relative to assets/
};

inline constexpr std::size_t kBuiltinImageCount = 64;
inline constexpr std::size_t kBuiltinNameMin = 12;
inline constexpr std::size_t kBuiltinNameMax = 25;

// All built-in images, in name order.
std::span<const BuiltinImage> builtin_images();

// The entry for a name compared byte for byte (letter case matters).
const BuiltinImage* find_builtin_image(std::string_view name);

// Where the embedded asset bytes come from: a lookup by path relative to
// assets/ ("images/chat-ui.png"). The program's embedded-file table
// (`platform::embedded_asset`) unless the caller's texture files bring their own.
using EmbeddedAssetLookup = std::optional<std::span<const std::uint8_t>> (*)(std::string_view asset_path);

// The PNG bytes of a built-in image, or nothing when the name is not built in
// or its bytes are not available.
std::optional<std::span<const std::uint8_t>> builtin_image_bytes(std::string_view name,
                                                                 EmbeddedAssetLookup lookup = &platform::embedded_asset);

}  // namespace vanto::render
