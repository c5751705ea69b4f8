#include "sample/sample_info.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <string>

#include "rules/skills.hpp"
#include "sample/file_out.hpp"
#include "sample/sample_battle_pass.hpp"
#include "sample/picture_out.hpp"

namespace vanto::sample {

namespace info_sample_detail {

using Colour = std::array<std::uint8_t, 4>;

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Picture(int width, int height, Colour fill) : w(width), h(height), px(static_cast<std::size_t>(width * height * 4)) {
        rect(0, 0, w, h, fill);
    }
    void rect(int x0, int y0, int rw, int rh, Colour c) {
        for (int y = std::max(y0, 0); y < std::min(y0 + rh, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x0 + rw, w); ++x)
                for (int k = 0; k < 4; ++k) px[static_cast<std::size_t>((y * w + x) * 4 + k)] = c[k];
    }
    void frame(int x0, int y0, int rw, int rh, int t, Colour c) {
        rect(x0, y0, rw, t, c);
        rect(x0, y0 + rh - t, rw, t, c);
        rect(x0, y0, t, rh, c);
        rect(x0 + rw - t, y0, t, rh, c);
    }
    std::vector<std::uint8_t> tga() const { return tga_bytes(w, h, 4, px.data()); }
};

// A 3 x 5 face for the digits and the few capitals the damage words use.
constexpr std::string_view kGlyphChars = "0123456789MISUNEABORCTLHGW";
constexpr std::array<std::array<const char*, 5>, 26> kGlyphs{{
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}, {"#.#", "###", "###", "#.#", "#.#"}, {"###", ".#.", ".#.", ".#.", "###"},
    {"###", "#..", "###", "..#", "###"}, {"#.#", "#.#", "#.#", "#.#", "###"}, {"##.", "#.#", "#.#", "#.#", "#.#"},
    {"###", "#..", "##.", "#..", "###"}, {".#.", "#.#", "###", "#.#", "#.#"}, {"##.", "#.#", "##.", "#.#", "##."},
    {"###", "#.#", "#.#", "#.#", "###"}, {"##.", "#.#", "##.", "#.#", "#.#"}, {"###", "#..", "#..", "#..", "###"},
    {"###", ".#.", ".#.", ".#.", ".#."}, {"#..", "#..", "#..", "#..", "###"}, {"#.#", "#.#", "###", "#.#", "#.#"},
    {"###", "#..", "#.#", "#.#", "###"}, {"#.#", "#.#", "###", "###", "#.#"},
}};

// Writes `text` in the 3 x 5 face at `scale` pixels a dot, with a dark outline.
void write_text(Picture& p, int x, int y, int scale, std::string_view text, Colour c) {
    const Colour dark{20, 10, 10, 255};
    for (int pass = 0; pass < 2; ++pass) {
        int pen = x;
        for (char ch : text) {
            const std::size_t g = kGlyphChars.find(ch);
            if (g != std::string_view::npos)
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (kGlyphs[g][row][col] == '#') {
                            if (pass == 0) p.rect(pen + col * scale - 1, y + row * scale - 1, scale + 2, scale + 2, dark);
                            else p.rect(pen + col * scale, y + row * scale, scale, scale, c);
                        }
            pen += 4 * scale;
        }
    }
}

constexpr Colour kClear{0, 0, 0, 0};
constexpr std::string_view kBarBack = "info_bar_back.tga";
constexpr std::string_view kBadge = "info_level_badge.tga";
constexpr std::string_view kCell = "info_effect_cell.tga";
constexpr std::string_view kGaugeBack = "info_gauge_back.tga";
constexpr std::string_view kDamageWords = "info_damage_words.tga";
constexpr std::string_view kDamageDigits = "info_damage_digits.tga";

struct Bar {
    const char* key;
    Colour colour;
};
constexpr std::array<Bar, 5> kBars{{{"HP", {200, 50, 50, 255}},
                                    {"MP", {60, 110, 220, 255}},
                                    {"SP", {220, 180, 50, 255}},
                                    {"EXP", {90, 200, 110, 255}},
                                    {"CP", {170, 90, 200, 255}}}};
constexpr std::array<std::pair<const char*, Colour>, 3> kGauges{{{"GREEN", {80, 210, 90, 255}},
                                                                 {"YELLOW", {230, 200, 60, 255}},
                                                                 {"RED", {220, 60, 50, 255}}}};
// The damage words: id, text, colour, row of the word sheet (each row 46 high).
struct Word {
    const char* id;
    const char* text;
    Colour colour;
};
constexpr std::array<Word, 5> kWords{{{"MISS", "MISS", {230, 230, 230, 255}},
                                      {"IMMUNE", "IMMUNE", {150, 200, 255, 255}},
                                      {"ABSORB", "ABSORB", {180, 150, 255, 255}},
                                      {"CRITICAL", "CRIT", {255, 200, 60, 255}},
                                      {"CRUSHING_BLOW", "CRUSH", {255, 120, 60, 255}}}};
constexpr int kWordW = 200, kWordH = 46, kDigitW = 30, kDigitH = 46;
constexpr int kWordDot = 7;
int word_width(std::string_view text) { return static_cast<int>(text.size()) * 4 * kWordDot + 6; }

std::string control(std::string_view id, float x, float y, float w, float h, std::string_view texture = {},
                    int tex_w = 0, int tex_h = 0, int tx = 0, int ty = 0, int tw = 0, int th = 0) {
    std::string body = fmt::format("<WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/><WINDOW_ALIGN X=\"LEFT\" Y=\"TOP\"/>",
                                   x, y, w, h);
    if (!texture.empty())
        body += fmt::format("<TEXTURE SizeX=\"{}\" SizeY=\"{}\">{}</TEXTURE><TEXTURE_POS X=\"{}\" Y=\"{}\" W=\"{}\" "
                            "H=\"{}\"/>",
                            tex_w, tex_h, texture, tx, ty, tw, th);
    return fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\">{}</CONTROL>\n", id, body);
}

std::string interface_controls() {
    std::string c;
    // The level badge at the panel's left, the bars beside it (status design frame).
    // Both inside the status panel's design frame (x 42..264), which the
    // touch layout puts at the screen's left edge.
    c += control("LEFTTOP_CONTROL_GROUP", 44, 0, 40, 60);
    c += control("BASIC_LEVEL_DISPLAY", 0, 8, 40, 40, kBadge, 40, 40, 0, 0, 40, 40);
    c += control("BASIC_LEVEL_DISPLAY_TEXT", 0, 21, 40, 14);
    c += control("BASIC_INFO_VIEW", 88, 4, 174, 62);
    float y = 0;
    for (const Bar& b : kBars) {
        const std::string key = b.key;
        c += control("BASIC_INFO_VIEW_" + key, 0, y, 174, 11, kBarBack, 64, 8, 0, 0, 64, 8);
        c += control("BASIC_INFO_VIEW_" + key + "_OVERIMAGE", 1, 1, 172, 9, fmt::format("info_bar_{}.tga", key), 64, 8,
                     0, 0, 64, 8);
        c += control("BASIC_INFO_VIEW_" + key + "_TEXT", 4, y, 166, 11);
        y += 12;
    }
    // The bonus-time gauge's charge images.
    c += bonus_time_controls(kBarBack, "info_bar_EXP.tga");
    // The character window: the head slot's placeholder picture (the other
    // slots show the fallback icons) and the badge button's arrow, closed and open.
    c += control("CHARACTER_WINDOW_WEAR_SLOT_HEAD", 0, 0, 35, 35, kBadge, 40, 40, 0, 0, 40, 40);
    c += control("CHARACTER_TITLE_BUTTON", 0, 0, 23, 14, "sample_arrow_right.tga", 20, 24, 0, 0, 20, 24);
    c += control("CHARACTER_TITLE_BUTTON_F", 0, 0, 23, 14, "sample_arrow_right_f.tga", 20, 24, 0, 0, 20, 24);
    // One effect cell: the icon, its frame and the gauge at its right.
    c += control("SKILLTIME_IMAGE", 3, 0, 35, 35);
    c += control("SKILLTIME_BACK", 0, 0, 41, 35, kCell, 41, 35, 0, 0, 41, 35);
    c += control("SKILLTIME_PROGRESS", 36, 2, 5, 31);
    c += control("MINIBAR_GAUGE_BACK", 0, 0, 4, 31, kGaugeBack, 4, 31, 0, 0, 4, 31);
    for (const auto& [name, colour] : kGauges)
        c += control(fmt::format("MINIBAR_GAUGE_{}", name), 0, 0, 4, 31, fmt::format("info_gauge_{}.tga", name), 4, 31,
                     0, 0, 4, 31);
    // The damage words and digits (no DAMAGE_DISPLAY_DUMMY: the words are 23 high).
    // Each word as wide as its letters, so the digits follow it closely.
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        const int w = word_width(kWords[i].text);
        c += control(fmt::format("DAMAGE_DISPLAY_{}", kWords[i].id), 0, 0, static_cast<float>(w), kWordH, kDamageWords,
                     kWordW, kWordH * static_cast<int>(kWords.size()), 0, kWordH * static_cast<int>(i), w, kWordH);
    }
    for (int colour = 0; colour < 2; ++colour)
        for (int d = 0; d < 10; ++d)
            c += control(fmt::format("DAMAGE_DISPLAY_NUMBER_{}_{}", colour == 0 ? "RED" : "BLUE", d), 0, 0, kDigitW,
                         kDigitH, kDamageDigits, 10 * kDigitW, 2 * kDigitH, d * kDigitW, colour * kDigitH, kDigitW,
                         kDigitH);
    return c;
}

Result<void> write_pictures(const std::filesystem::path& root) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    Picture back(64, 8, {25, 22, 20, 230});
    back.frame(0, 0, 64, 8, 1, {90, 80, 60, 255});
    files.emplace_back(kBarBack, back.tga());
    for (const Bar& b : kBars) {
        Picture fill(64, 8, b.colour);
        fill.rect(0, 0, 64, 2, {static_cast<std::uint8_t>(std::min(255, b.colour[0] + 50)),
                                static_cast<std::uint8_t>(std::min(255, b.colour[1] + 50)),
                                static_cast<std::uint8_t>(std::min(255, b.colour[2] + 50)), 255});
        files.emplace_back(fmt::format("info_bar_{}.tga", b.key), fill.tga());
    }
    Picture badge(40, 40, kClear);
    badge.rect(4, 4, 32, 32, {60, 45, 25, 255});
    badge.frame(4, 4, 32, 32, 3, {210, 170, 80, 255});
    files.emplace_back(kBadge, badge.tga());
    Picture cell(41, 35, kClear);
    cell.frame(2, 0, 37, 35, 2, {200, 180, 130, 255});
    files.emplace_back(kCell, cell.tga());
    files.emplace_back(kGaugeBack, Picture(4, 31, {20, 20, 20, 220}).tga());
    for (const auto& [name, colour] : kGauges) files.emplace_back(fmt::format("info_gauge_{}.tga", name), Picture(4, 31, colour).tga());
    Picture words(kWordW, kWordH * static_cast<int>(kWords.size()), kClear);
    for (std::size_t i = 0; i < kWords.size(); ++i)
        write_text(words, 4, kWordH * static_cast<int>(i) + 4, kWordDot, kWords[i].text, kWords[i].colour);
    files.emplace_back(kDamageWords, words.tga());
    Picture digits(10 * kDigitW, 2 * kDigitH, kClear);
    for (int colour = 0; colour < 2; ++colour)
        for (int d = 0; d < 10; ++d)
            write_text(digits, d * kDigitW + 3, colour * kDigitH + 3, 8, std::string(1, static_cast<char>('0' + d)),
                       colour == 0 ? Colour{240, 60, 50, 255} : Colour{80, 150, 255, 255});
    files.emplace_back(kDamageDigits, digits.tga());
    // The skill icon sheet: 512 x 256 of 35-pixel cells, each its own colour
    // with a lighter frame.
    Picture icons(512, 256, {30, 30, 30, 255});
    for (int row = 0; row * 35 + 35 <= 256; ++row)
        for (int col = 0; col * 35 + 35 <= 512; ++col) {
            const std::uint8_t r = static_cast<std::uint8_t>(60 + (col * 37) % 180);
            const std::uint8_t g = static_cast<std::uint8_t>(60 + (row * 53 + col * 11) % 180);
            const std::uint8_t b = static_cast<std::uint8_t>(60 + (row * 29 + col * 71) % 180);
            icons.rect(col * 35, row * 35, 35, 35, {r, g, b, 255});
            icons.frame(col * 35 + 2, row * 35 + 2, 31, 31, 2,
                        {static_cast<std::uint8_t>(std::min(255, r + 70)), static_cast<std::uint8_t>(std::min(255, g + 70)),
                         static_cast<std::uint8_t>(std::min(255, b + 70)), 255});
        }
    files.emplace_back(std::string(kSampleSkillIconSheet), icons.tga());
    for (const auto& [name, bytes] : files)
        if (auto r = write_under(root, fmt::format("textures/{}", name), bytes); !r) return r;
    return {};
}

}  // namespace info_sample_detail

void add_sample_info_skills(std::vector<rules::SkillData>& skills) {
    const auto add = [&](std::uint32_t id, std::uint16_t col, float duration, std::uint32_t lock) {
        rules::SkillData& s = skills.emplace_back();
        s.id = id;
        s.name_key = fmt::format("SN_{:03}_{:03}", id & 0xFFFFu, id >> 16);
        s.description_key = fmt::format("SD_{:03}_{:03}", id & 0xFFFFu, id >> 16);
        s.icon_sheet = kSampleSkillIconSheet;
        s.icon_col = col;
        s.icon_row = 1;
        s.level_count = 9;
        s.max_level = 9;
        s.category = 1;
        s.removal_lock = lock;
        for (std::size_t l = 0; l < rules::kSkillLevels; ++l) {
            s.levels[l].duration = duration + 10.0f * static_cast<float>(l);
            s.levels[l].cooldown = 5.0f;
        }
    };
    add(kSampleStoneskinSkill, 2, 30.0f, 0);
    add(kSampleOathSkill, 5, 60.0f, 1);
    add(kSampleClaritySkill, 6, 60.0f, 0);
    rules::SkillBasicEffect& energy = skills.back().basic_effect;
    energy.type = 15;  // energy
    energy.values.fill(kSampleClarityEnergy);
}

Result<void> write_sample_info(const std::filesystem::path& root) {
    using namespace info_sample_detail;
    const std::string file = fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<INTERFACE>\n{}</INTERFACE>\n",
                                         interface_controls());
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    if (auto r = write_under(root, fmt::format("data/gui/{}", kSampleInfoInterfaceFile), bytes); !r) return r;
    return write_pictures(root);
}

}  // namespace vanto::sample
