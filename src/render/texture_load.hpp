#pragma once
// A texture name into RGBA8 mip levels with its alpha kind: the bytes come from
// the built-in images or the client's texture files (scrambled ones restored),
// DXT chains are taken from the file, everything else is filtered here.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "render/image.hpp"
#include "render/mtf.hpp"
#include "render/texture_files.hpp"

namespace vanto::render {

// Alpha kinds: how the scene draws a texture.
inline constexpr std::uint8_t kAlphaOpaque = 0;
inline constexpr std::uint8_t kAlphaTested = 1;
inline constexpr std::uint8_t kAlphaBlended = 2;

// The scene's alpha test discards texels below this alpha.
inline constexpr std::uint8_t kAlphaTestThreshold = 64;

// One RGBA8 level, rows top to bottom, not premultiplied.
struct MipLevel {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelBuffer pixels;
};

struct DecodedTexture {
    std::vector<MipLevel> levels;  // level 0 first, each half the one before
    std::uint8_t alpha_kind = kAlphaOpaque;
};

// The bytes of a texture by name, and the file name whose extension tells
// their format. Names that are built in never reach `files`. Logs nothing
// except the warning of a scrambled file that no scheme accepts.
std::optional<TextureBytes> load_texture_bytes(const TextureFiles& files, std::string_view name,
                                               const MtfKeys& keys);

// The same over the client's texture index.
std::optional<TextureBytes> load_texture_bytes(const data::TextureIndex& index, std::string_view name,
                                               const MtfKeys& keys);

// Loads and decodes a texture; nothing (after the warning "3d texture not
// found: {}") when it is missing or cannot be decoded. Safe on any thread.
std::optional<DecodedTexture> decode_texture(const TextureFiles& files, std::string_view name, const MtfKeys& keys);
std::optional<DecodedTexture> decode_texture(const data::TextureIndex& index, std::string_view name,
                                             const MtfKeys& keys);

// The processor-side chain below `top`: each level the 2 × 2 average of the one
// before, down to 1 × 1.
std::vector<MipLevel> build_mip_chain(MipLevel top);

// Keeps the share of texels that pass the alpha test in every level below
// level 0 at least what level 0 has, by scaling their alpha.
void preserve_alpha_coverage(std::span<MipLevel> levels);

// The share of a level's texels whose alpha × scale (capped at 255) passes the alpha test.
float alpha_coverage(const MipLevel& level, float scale);

}  // namespace vanto::render
