#include "sample/sample_worldmap.hpp"


#include <cmath>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "sample/picture_out.hpp"
#include "platform/files.hpp"
#include "sample/file_out.hpp"

namespace vanto::sample {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kPictureSide = 256;

// Grass with a darker grid every 32 px, a sandy road across the middle and a pond.
Bytes minimap_picture() {
    Bytes px(static_cast<std::size_t>(kPictureSide * kPictureSide * 4));
    for (int y = 0; y < kPictureSide; ++y)
        for (int x = 0; x < kPictureSide; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kPictureSide + x) * 4)];
            int r = 78 + (x + y) % 7, g = 118 + (x * 3 + y) % 11, b = 64;
            if (x % 32 == 0 || y % 32 == 0) r -= 18, g -= 22, b -= 14;
            if (std::abs(y - 128) < 7) r = 190, g = 168, b = 112;
            const int dx = x - 70, dy = y - 60;
            if (dx * dx + dy * dy < 22 * 22) r = 52, g = 98, b = 160;
            p[0] = static_cast<std::uint8_t>(r);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(b);
            p[3] = 255;
        }
    Bytes out;
    out = tga_bytes(kPictureSide, kPictureSide, 4, px.data());
    return out;
}

// The sample items' icon sheet: a bordered amber cell every 32 px.
Bytes item_icon_sheet() {
    Bytes px(static_cast<std::size_t>(kPictureSide * kPictureSide * 4));
    for (int y = 0; y < kPictureSide; ++y)
        for (int x = 0; x < kPictureSide; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kPictureSide + x) * 4)];
            const bool edge = x % 32 < 2 || y % 32 < 2 || x % 32 > 29 || y % 32 > 29;
            p[0] = static_cast<std::uint8_t>(edge ? 60 : 200 + (x / 32) * 6);
            p[1] = static_cast<std::uint8_t>(edge ? 50 : 150 + (y / 32) * 8);
            p[2] = static_cast<std::uint8_t>(edge ? 40 : 70);
            p[3] = 255;
        }
    return png_bytes(kPictureSide, kPictureSide, 4, px.data());
}

Result<void> write_file(const std::filesystem::path& root, std::string_view relative, std::span<const std::uint8_t> bytes) {
    return write_under(root, relative, bytes);
}

Result<void> write_text(const std::filesystem::path& root, std::string_view relative, std::string_view text) {
    return write_file(root, relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

std::string_view sample_field_mmp() {
    return "// sample field minimap\r\n"
           "MINIMAPNAME sample_field_map.tga\r\n"
           "TEXTURE_SIZE 256 256\r\n"
           "MAPSIZE_X 400 -200\r\n"
           "MAPSIZE_Y 400 -200\r\n"
           "TEXTURE_POS 0 0 256 256\r\n";
}

std::string_view sample_wolf_drops_text() { return "// grey wolf\r\nITEMID 1 1\r\nITEMID {3, 0}\r\n"; }
std::string_view sample_wolf_spec_text() { return "ITEMSPEC +12\r\nITEMSPEC 0\r\n"; }

Result<void> write_sample_worldmap(const std::filesystem::path& root) {
    if (auto r = write_text(root, kSampleFieldMmp, sample_field_mmp()); !r) return r;
    if (auto r = write_file(root, fmt::format("textures/{}", kSampleFieldMinimap), minimap_picture()); !r) return r;
    if (auto r = write_file(root, fmt::format("textures/{}", kSampleItemIcons), item_icon_sheet()); !r) return r;
    if (auto r = write_text(root, "data/glogicserver/wolf_drops.genitem", sample_wolf_drops_text()); !r) return r;
    return write_text(root, "data/glogic/wolf_spec.genitem", sample_wolf_spec_text());
}

}  // namespace vanto::sample
