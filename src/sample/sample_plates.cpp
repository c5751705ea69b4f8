#include "sample/sample_plates.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "sample/file_out.hpp"
#include "sample/picture_out.hpp"

namespace vanto::sample {

namespace {

// The sheet: 8 cells of 16 x 16 in one row.
constexpr int kCell = 16, kCells = 8;

struct PlateControl {
    std::string_view id;
    int x, y, w, h, cell;
};
// Schools 1..3, party master and member, the club mark, the four buff icons.
constexpr std::array<PlateControl, 10> kControls{{
    {"NAME_DISPLAY_SCHOOL1", 2, 2, 14, 12, 0},
    {"NAME_DISPLAY_SCHOOL2", 2, 2, 14, 12, 1},
    {"NAME_DISPLAY_SCHOOL3", 2, 2, 14, 12, 2},
    {"NAME_DISPLAY_PARTY_MASTER", 0, 0, 12, 12, 3},
    {"NAME_DISPLAY_PARTY_MEMBER", 0, 0, 12, 12, 4},
    {"NAME_DISPLAY_CLUB_MARK", 2, 0, 16, 11, 5},
    {"NAME_BUFF_ICON00", 0, 0, 12, 12, 6},
    {"NAME_BUFF_ICON01", 14, 0, 12, 12, 7},
    {"NAME_BUFF_ICON02", 28, 0, 12, 12, 6},
    {"NAME_BUFF_ICON03", 42, 0, 12, 12, 7},
}};

constexpr std::array<std::array<std::uint8_t, 3>, kCells> kColours{{
    {220, 70, 60}, {70, 140, 230}, {240, 200, 60},  // schools
    {250, 210, 80}, {140, 220, 110},                // party master, member
    {180, 120, 220},                                // club mark
    {90, 220, 200}, {240, 120, 180},                // buff icons
}};

}  // namespace

std::string sample_plate_controls() {
    std::string out;
    for (const PlateControl& c : kControls)
        out += fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\"><WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>"
                           "<TEXTURE SizeX=\"{}\" SizeY=\"{}\">{}</TEXTURE><TEXTURE_POS X=\"{}\" Y=\"0\" W=\"{}\" "
                           "H=\"{}\"/></CONTROL>\n",
                           c.id, c.x, c.y, c.w, c.h, kCell * kCells, kCell, kSamplePlateSheet, c.cell * kCell, kCell,
                           kCell);
    return out;
}

std::string sample_plate_constants() {
    // Level gaps -30..+30: nothing for monsters 10 or more levels below.
    std::string rates = "fEXP_RATE_TABLE";
    for (int gap = -30; gap <= 30; ++gap) rates += gap <= -10 ? " 0.0" : fmt::format(" {:.2f}", 1.0 + gap * 0.02);
    return rates +
           "\r\nPK_NORMAL_NAME_COLOR 255 255 255\r\n"
           "PLAYERKILL -1 0xFFFFA0A0 100 100 Wary\r\n"
           "PLAYERKILL -50 0xFFFF6060 120 80 Outlaw\r\n"
           "dwItemRank0 255 255 255\r\ndwItemRank1 120 220 120\r\ndwItemRank2 90 160 255\r\n"
           "dwItemRank3 200 120 255\r\ndwItemRank4 255 170 60\r\ndwItemRank5 255 90 90\r\n";
}

Result<void> write_sample_plate_textures(const std::filesystem::path& root) {
    const int w = kCell * kCells, h = kCell;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto& c = kColours[static_cast<std::size_t>(x / kCell)];
            const bool edge = x % kCell == 0 || x % kCell == kCell - 1 || y == 0 || y == h - 1;
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = edge ? 30 : c[0];
            p[1] = edge ? 30 : c[1];
            p[2] = edge ? 30 : c[2];
            p[3] = 255;
        }
    return write_under(root, std::string("textures/") + std::string(kSamplePlateSheet), tga_bytes(w, h, 4, rgba.data()));
}

}  // namespace vanto::sample
