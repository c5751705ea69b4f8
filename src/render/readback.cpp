#include "render/readback.hpp"

#include <cstring>

#include <fmt/core.h>

namespace vanto::render {

namespace gpu = platform::gpu;

std::uint32_t readback_row_pitch(std::uint32_t width) { return (4 * width + 255) & ~255u; }

namespace {

void finish_texels(std::vector<std::uint8_t>& out, gpu::TextureFormat format) {
    const bool swap = format == gpu::TextureFormat::bgra8unorm;
    for (std::size_t i = 0; i < out.size(); i += 4) {
        if (swap) std::swap(out[i], out[i + 2]);
        out[i + 3] = 255;
    }
}

}  // namespace

std::vector<std::uint8_t> pack_readback_rows(std::span<const std::uint8_t> mapped, std::uint32_t width,
                                             std::uint32_t height, std::uint32_t pitch, gpu::TextureFormat format) {
    const std::size_t row = std::size_t{width} * 4;
    std::vector<std::uint8_t> out(row * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::size_t from = std::size_t{y} * pitch;
        if (from + row > mapped.size()) break;  // a short mapping leaves zeros, never reads past it
        std::memcpy(out.data() + std::size_t{y} * row, mapped.data() + from, row);
    }
    finish_texels(out, format);
    return out;
}

std::vector<std::uint8_t> pack_readback_rows(std::vector<std::uint8_t>&& mapped, std::uint32_t width,
                                             std::uint32_t height, std::uint32_t pitch, gpu::TextureFormat format) {
    const std::size_t row = std::size_t{width} * 4;
    // A short mapping, or rows wider than the pitch, take the copying form.
    if (height == 0 || pitch < row || mapped.size() < std::size_t{pitch} * (height - 1) + row)
        return pack_readback_rows(std::span<const std::uint8_t>(mapped), width, height, pitch, format);
    std::vector<std::uint8_t> out = std::move(mapped);
    // Row y moves from y * pitch down to y * row: never past a row still to move.
    if (pitch != row)
        for (std::uint32_t y = 1; y < height; ++y)
            std::memmove(out.data() + std::size_t{y} * row, out.data() + std::size_t{y} * pitch, row);
    out.resize(row * height);
    finish_texels(out, format);
    return out;
}

Result<std::vector<std::uint8_t>> read_back_texture(gpu::Device& device, gpu::Queue& queue, const gpu::Texture& texture,
                                                    std::uint32_t width, std::uint32_t height,
                                                    gpu::TextureFormat format) {
    if (width == 0 || height == 0) return std::vector<std::uint8_t>{};
    if (gpu::bytes_per_pixel(format) != 4 || gpu::is_depth_format(format))
        return fail(fmt::format("read-back: {} is not a 4-byte colour format", gpu::format_name(format)));
    const std::uint32_t pitch = readback_row_pitch(width);
    const std::uint64_t size = std::uint64_t{pitch} * height;
    device.push_error_scope(gpu::ErrorFilter::validation);
    // A new buffer starts zeroed: no zero-filled copy of the picture is sent.
    auto buffer = device.create_buffer({"readback", size, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    auto encoder = device.create_command_encoder();
    encoder.copy_texture_to_buffer({texture, 0, {}}, {buffer, {0, pitch, height}}, {width, height, 1});
    queue.submit(encoder.finish());
    if (auto error = device.pop_error_scope())
        return fail(fmt::format("read-back of {} x {} pixels: {}", width, height, error->message));

    auto bytes = gpu::read_buffer_blocking(device, buffer, 0, 0, kReadbackTimeout);
    if (!bytes) return fail(bytes.error().context(fmt::format("read-back of {} x {} pixels", width, height)));
    // The device's copy is let go before the rows are packed, in place.
    buffer = {};
    return pack_readback_rows(std::move(*bytes), width, height, pitch, format);
}

}  // namespace vanto::render
