#pragma once
// Picture files of the sample client, encoded in memory.
#include <cstdint>
#include <vector>

namespace vanto::sample {

// `channels` bytes per pixel, rows top to bottom.
std::vector<std::uint8_t> tga_bytes(int width, int height, int channels, const std::uint8_t* pixels);
std::vector<std::uint8_t> bmp_bytes(int width, int height, int channels, const std::uint8_t* pixels);
std::vector<std::uint8_t> png_bytes(int width, int height, int channels, const std::uint8_t* pixels);

}  // namespace vanto::sample
