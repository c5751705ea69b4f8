#pragma once
// Reading a rendered colour texture back into memory as tight RGBA rows, for
// screenshots and preview pictures.
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/error.hpp"
#include "platform/gpu.hpp"

namespace vanto::render {

// How long a read-back waits for the GPU before it reports failure.
inline constexpr std::chrono::milliseconds kReadbackTimeout{10000};

// Bytes per row of the copy: 4 x width rounded up to a multiple of 256.
std::uint32_t readback_row_pitch(std::uint32_t width);

// The mapped copy without its row padding; BGRA8 (not sRGB) swapped to RGBA;
// alpha set to 255 in every format.
std::vector<std::uint8_t> pack_readback_rows(std::span<const std::uint8_t> mapped, std::uint32_t width,
                                             std::uint32_t height, std::uint32_t pitch,
                                             platform::gpu::TextureFormat format);

// The same done inside `mapped` itself (rows moved up over the padding), so a
// picture is never held twice; the span form copies.
std::vector<std::uint8_t> pack_readback_rows(std::vector<std::uint8_t>&& mapped, std::uint32_t width,
                                             std::uint32_t height, std::uint32_t pitch,
                                             platform::gpu::TextureFormat format);

// width x height x 4 bytes, rows top first. Blocks until the GPU has copied.
// An error when the copy is invalid or the mapping is refused or times out,
// so a blank picture is never reported as a success. The sRGB BGRA format is
// returned in stored order: its caller swaps.
Result<std::vector<std::uint8_t>> read_back_texture(platform::gpu::Device& device, platform::gpu::Queue& queue,
                                                    const platform::gpu::Texture& texture, std::uint32_t width,
                                                    std::uint32_t height, platform::gpu::TextureFormat format);

}  // namespace vanto::render
