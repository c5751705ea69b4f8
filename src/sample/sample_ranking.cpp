#include "sample/sample_ranking.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "sample/file_out.hpp"
#include "sample/picture_out.hpp"

namespace vanto::sample {

namespace {

struct Icon {
    std::string_view file;
    std::array<std::uint8_t, 3> fill, mark;
    bool ring;  // the school's round seal instead of the class's shield
};
constexpr std::array<Icon, 3> kIcons{{
    {"br_m.png", {150, 60, 40}, {255, 205, 150}, false},
    {"sm_m.png", {60, 80, 150}, {190, 210, 255}, false},
    {"ov.png", {120, 30, 40}, {240, 200, 110}, true},
}};
constexpr int kSide = 32;

std::vector<std::uint8_t> picture(const Icon& icon) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSide * kSide * 4));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
            const float r2 = dx * dx + dy * dy;
            bool inside = true, mark = false;
            if (icon.ring) {
                inside = r2 <= 15.5f * 15.5f;
                mark = inside && (r2 >= 12.5f * 12.5f || (r2 <= 5.0f * 5.0f));
            } else {
                // A shield: square above, pointed below, with a bar across.
                const int half = y < 20 ? 15 : 15 - (y - 20) * 15 / 12;
                inside = x >= 16 - half && x < 16 + half;
                mark = inside && (x < 18 - half || x >= 14 + half || y < 2 || (y >= 10 && y < 14));
            }
            std::uint8_t* q = &px[static_cast<std::size_t>((y * kSide + x) * 4)];
            const auto& c = mark ? icon.mark : icon.fill;
            q[0] = c[0];
            q[1] = c[1];
            q[2] = c[2];
            q[3] = inside ? 255 : 0;
        }
    return png_bytes(kSide, kSide, 4, px.data());
}

constexpr std::array<SampleRankPlayer, 15> kRich{{
    {501, "Aldric", 90, 0x1, 0, 1, 0, "", 987654321},
    {502, "Brenna", 87, 0x2, 1, 0, 6, "Ash", 925925926},
    {503, "Corwin", 84, 0x4, 2, 0, 0, "", 864197531},
    {504, "Dalia", 81, 0x8, 0, 1, 0, "", 802469136},
    {505, "Edrin", 78, 0x10, 1, 0, 0, "", 740740741},
    {506, "Fenna", 75, 0x100, 2, 0, 6, "Ash", 679012346},
    {507, "Garrick", 72, 0x1, 0, 1, 9, "Thorns", 617283951},
    {508, "Hesper", 69, 0x2, 1, 0, 0, "", 555555556},
    {509, "Ivo", 66, 0x4, 2, 0, 0, "", 493827161},
    {510, "Jessa", 63, 0x8, 0, 1, 6, "Ash", 432098766},
    {511, "Kael", 60, 0x10, 1, 0, 0, "", 370370371},
    {0, "", 57, 0x1, 0, 1, 0, "", 308641976, 0, 0, true, true},
    {513, "Maren", 54, 0x1000, 0, 1, 0, "", 246913581},
    {514, "Nils", 51, 0x2, 1, 0, 12, "Brightwater", 185185186},
    {515, "Orla", 48, 0x4, 2, 0, 0, "", 123456791},
}};
constexpr std::array<SampleRankClub, 4> kClubs{{
    {6, "Ash", 2, 3, 11, 42, 7, 3},
    {0, "", 1, 1, 4, 30, 12, 5, true},
    {9, "Thorns", 3, 5, 0, 18, 20, 1},
    {12, "Brightwater", 0, 0, 2, 6, 9, 0},
}};
constexpr std::array<SampleRankRow, 5> kRows{{
    {2, 0, {601, "Varro", 82, 0x2, 1, 1, 9, "Thorns", 0, 1204, 87}},
    {2, 1, {602, "Ysolde", 80, 0x100000, 2, 0, 0, "", 0, 998, 140}},
    {2, 5, {603, "Tamsin", 77, 0x4, 0, 1, 6, "Ash", 0, 512, 301}},
    {4, 0, {611, "Quill", 85, 0x2, 1, 0, 0, "", 0, 640, 55}},
    {4, 1, {612, "Rhosyn", 79, 0x80, 2, 1, 12, "Brightwater", 0, 433, 71}},
}};

}  // namespace

std::span<const SampleRankPlayer> sample_rich_list() { return kRich; }
std::span<const SampleRankClub> sample_club_list() { return kClubs; }
std::span<const SampleRankRow> sample_ranking_rows() { return kRows; }

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> ranking_in_texts() {
    return {
        {"GLOBAL_RANKING_WINDOW", {"Ranking"}},
        {"GLOBAL_RANKING_WINDOW_BUTTON", {"Kill", "Rich", "Guild", "Brawler", "Swords", "Archer", "Shaman", "Extreme", "Gunner"}},
        {"GLOBAL_RANKING_PAGE_TEXT0", {"Rank", "Name", "Level", "Class", "School", "Club", "Status", "Kills - Deaths"}},
        {"GLOBAL_RANKING_PAGE_TEXT1", {"Rank", "Name", "Level", "Class", "School", "Club", "Status", "Gold"}},
        {"GLOBAL_RANKING_PAGE_TEXT2", {"Rank", "Club", "Grade", "Badge", "Alliance", "Online", "Wins - Losses - Draws"}},
    };
}

Result<void> write_sample_ranking_textures(const std::filesystem::path& root) {
    for (const Icon& icon : kIcons)
        if (auto w = write_under(root, "textures/" + std::string(icon.file), picture(icon)); !w) return w;
    return {};
}

}  // namespace vanto::sample
