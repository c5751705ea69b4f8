#include "sample/picture_out.hpp"

#include <stb_image_write.h>

namespace vanto::sample {

namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

std::vector<std::uint8_t> tga_bytes(int width, int height, int channels, const std::uint8_t* pixels) {
    std::vector<std::uint8_t> out;
    stbi_write_tga_to_func(&append, &out, width, height, channels, pixels);
    return out;
}

std::vector<std::uint8_t> bmp_bytes(int width, int height, int channels, const std::uint8_t* pixels) {
    std::vector<std::uint8_t> out;
    stbi_write_bmp_to_func(&append, &out, width, height, channels, pixels);
    return out;
}

std::vector<std::uint8_t> png_bytes(int width, int height, int channels, const std::uint8_t* pixels) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(&append, &out, width, height, channels, pixels, width * channels);
    return out;
}

}  // namespace vanto::sample
