#pragma once
// Files built into the program: everything under assets/ (shader sources,
// images, fonts) is embedded at build time by cmake/embed.cmake.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vanto::platform {

namespace detail {
struct EmbeddedAssetEntry {
    const char* name;            // path below assets/, '/' separated
    const unsigned char* bytes;  // followed by one NUL byte (not counted)
    std::size_t size;
};
}  // namespace detail

// The bytes of an embedded file, by its path below assets/ with '/'
// separators, e.g. "shaders/scene.glsl" or "images/logo.png"; none when no
// such file was embedded. The bytes live as long as the program and are
// followed by a NUL byte, so text assets can also be read as C strings.
std::optional<std::span<const std::uint8_t>> embedded_asset(std::string_view name);

// The same as text (shader sources).
std::optional<std::string_view> embedded_text(std::string_view name);

// The names of all embedded files, sorted.
std::vector<std::string_view> embedded_asset_names();

}  // namespace vanto::platform
