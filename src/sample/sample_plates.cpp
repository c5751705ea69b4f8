#include "sample/sample_plates.hpp"

#include <array>
#include <cstdint>

#include <fmt/format.h>


namespace vanto::sample {

namespace {

// The cells of the shared icon sheet (8 x 2 coloured squares of 32 x 32).
constexpr std::string_view kIconSheet = "sample_icons.tga";
constexpr int kSheetWidth = 256, kSheetHeight = 64, kCell = 32, kPerRow = 8;

struct PlateControl {
    std::string_view id;
    int x, y, w, h, cell;
};
// Schools 1..3, party master and member, the club mark, the four buff icons.
constexpr std::array<PlateControl, 10> kControls{{
    {"NAME_DISPLAY_SCHOOL1", 2, 2, 14, 12, 0},
    {"NAME_DISPLAY_SCHOOL2", 2, 2, 14, 12, 1},
    {"NAME_DISPLAY_SCHOOL3", 2, 2, 14, 12, 2},
    {"NAME_DISPLAY_PARTY_MASTER", 0, 0, 12, 12, 4},
    {"NAME_DISPLAY_PARTY_MEMBER", 0, 0, 12, 12, 5},
    {"NAME_DISPLAY_CLUB_MARK", 2, 0, 16, 11, 3},
    {"NAME_BUFF_ICON00", 0, 0, 12, 12, 6},
    {"NAME_BUFF_ICON01", 14, 0, 12, 12, 7},
    {"NAME_BUFF_ICON02", 28, 0, 12, 12, 11},
    {"NAME_BUFF_ICON03", 42, 0, 12, 12, 12},
}};

}  // namespace

std::string sample_plate_controls() {
    std::string out;
    for (const PlateControl& c : kControls)
        out += fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\"><WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>"
                           "<TEXTURE SizeX=\"{}\" SizeY=\"{}\">{}</TEXTURE><TEXTURE_POS X=\"{}\" Y=\"{}\" W=\"{}\" "
                           "H=\"{}\"/></CONTROL>\n",
                           c.id, c.x, c.y, c.w, c.h, kSheetWidth, kSheetHeight, kIconSheet, (c.cell % kPerRow) * kCell,
                           (c.cell / kPerRow) * kCell, kCell, kCell);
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

}  // namespace vanto::sample
