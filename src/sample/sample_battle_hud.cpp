#include "sample/sample_battle_hud.hpp"

#include <array>
#include <fmt/format.h>

#include "platform/files.hpp"
#include "sample/file_out.hpp"
#include "sample/picture_out.hpp"
#include "sample/sample_model.hpp"

namespace vanto::sample {

const std::string_view kSampleBattleCrowStrings = "CN_002_006\tThermal Tower\r\n";

namespace {

namespace fs = std::filesystem;
using Colour = std::array<std::uint8_t, 4>;
constexpr int kSide = 64;

// A 64 x 64 picture: a fill, a frame and, when asked, a band across it.
std::vector<std::uint8_t> picture(Colour fill, Colour frame, int frame_width, Colour band = {0, 0, 0, 0}) {
    std::vector<std::uint8_t> px(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool edge = x < frame_width || y < frame_width || x >= kSide - frame_width || y >= kSide - frame_width;
            const bool in_band = band[3] != 0 && y >= 24 && y < 40;
            const Colour& c = edge ? frame : in_band ? band : fill;
            for (int k = 0; k < 4; ++k) px[static_cast<std::size_t>((y * kSide + x) * 4 + k)] = c[static_cast<std::size_t>(k)];
        }
    return tga_bytes(kSide, kSide, 4, px.data());
}

struct HudPart {
    std::string_view id;
    int x, y, w, h;
    std::string_view texture;
};

constexpr std::array<HudPart, 15> kParts{{
    {"PVP_CAPTURE_THE_FLAG_SCORE_FLAG_RED", 0, 0, 20, 20, "battle_flag_red.tga"},
    {"ZURODIV_TOWER_CAPTURE_BG1", 0, 0, 210, 54, "zurodiv_panel.tga"},
    {"ZURODIV_TOWER_CAPTURE_BG2", 0, 0, 210, 54, "zurodiv_panel.tga"},
    {"ZURODIV_TOWER_CAPTURE_IMAGE_OV_0", 0, 0, 60, 22, "zurodiv_owner_ov.tga"},
    {"ZURODIV_TOWER_CAPTURE_IMAGE_OV_1", 0, 0, 60, 22, "zurodiv_owner_ov.tga"},
    {"ZURODIV_TOWER_CAPTURE_IMAGE_OV_2", 0, 0, 60, 22, "zurodiv_owner_ov.tga"},
    {"ZURODIV_TOWER_CAPTURE_IMAGE_NONE_0", 0, 0, 60, 22, "zurodiv_owner_none.tga"},
    {"ZURODIV_TOWER_CAPTURE_IMAGE_NONE_1", 0, 0, 60, 22, "zurodiv_owner_none.tga"},
    {"ZURODIV_TOWER_CAPTURE_IMAGE_NONE_2", 0, 0, 60, 22, "zurodiv_owner_none.tga"},
    {"AUTHENTICATOR_CTF_DISPLAY_IMAGE_OA", 0, 0, 52, 52, "gauge_oa.tga"},
    {"AUTHENTICATOR_CTF_DISPLAY_IMAGE_OA_OVER", 0, 0, 52, 52, "gauge_oa_over.tga"},
    {"AUTHENTICATOR_CTF_DISPLAY_IMAGE_OA_OWNER", 0, 0, 50, 50, "gauge_oa_owner.tga"},
    {"PKCOMBO_DISPLAY_POSITION", 0, kSamplePkComboTop, 1, 1, ""},
    {"PK_COMBO_OWNAGE", 0, 0, 256, 64, "pk_combo_ownage.tga"},
    {"PK_COMBO_KILLING_SPREE", 0, 0, 256, 64, "pk_combo_killing_spree.tga"},
}};
// Slots 0 to 3 of the kill streak: their own pictures.
constexpr std::array<std::string_view, 4> kFirstStreaks{"PK_COMBO_DOUBLE_KILL", "PK_COMBO_TRIPLE_KILL",
                                                        "PK_COMBO_QUARD_KILL", "PK_COMBO_MASTER_KILL"};

std::string control(std::string_view id, int x, int y, int w, int h, std::string_view texture) {
    const std::string tex = texture.empty() ? std::string()
                                            : fmt::format("<TEXTURE SizeX=\"64\" SizeY=\"64\">{}</TEXTURE>"
                                                          "<TEXTURE_POS X=\"0\" Y=\"0\" W=\"64\" H=\"64\"/>",
                                                          texture);
    return fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\"><WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>"
                       "<WINDOW_ALIGN X=\"LEFT\" Y=\"TOP\"/>{}</CONTROL>\n",
                       id, x, y, w, h, tex);
}

std::string text(std::string_view id, std::string_view value) {
    return fmt::format("  <SENTENSE Ver=\"1\" Id=\"{}\"><VALUE Lang=\"Common\" Index=\"0\">{}</VALUE></SENTENSE>\n", id,
                       value);
}

Result<std::string> read_text(const fs::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) return std::unexpected(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

void add_sample_battle_crows(std::vector<rules::CrowData>& crows) {
    rules::CrowData& tower = crows.emplace_back();
    tower.id = kSampleTowerClass;
    tower.name_key = "CN_002_006";
    tower.kind = 1;
    tower.type = 2;  // a Zurodiv Wars tower
    tower.level = 60;
    tower.chf_file = std::string(kSampleMaleChf);
    tower.max_points = 5000;
    tower.body_radius = 8;
}

std::string sample_battle_constants() {
    return "strCTF_FLAG_EFFECT_RED fire.egp\r\nstrCTF_FLAG_EFFECT_BLUE sword_glow.egp\r\n"
           "strCTF_ARROW_EFFECT_RED power_shock08.egp\r\nstrCTF_ARROW_EFFECT_BLUE power_shock08.egp\r\n"
           "strPKCOMBO_DOUBLE pk_double.wav\r\nstrPKCOMBO_TRIPLE pk_triple.wav\r\nstrPKCOMBO_ULTRA pk_ultra.wav\r\n"
           "strPKCOMBO_RAMPAGE pk_rampage.wav\r\n";
}

Result<void> write_sample_battle_hud(const fs::path& root) {
    const Colour clear{0, 0, 0, 0};
    const std::pair<std::string_view, std::vector<std::uint8_t>> pictures[] = {
        {"battle_flag_red.tga", picture({216, 68, 58, 255}, {250, 230, 220, 255}, 6)},
        {"zurodiv_panel.tga", picture({24, 20, 16, 220}, {150, 120, 70, 255}, 3)},
        {"zurodiv_owner_ov.tga", picture({79, 163, 255, 255}, {20, 40, 80, 255}, 4)},
        {"zurodiv_owner_none.tga", picture({120, 120, 120, 255}, {40, 40, 40, 255}, 4)},
        {"gauge_oa.tga", picture({16, 20, 24, 200}, {90, 80, 64, 255}, 3)},
        {"gauge_oa_over.tga", picture({79, 163, 255, 200}, {79, 163, 255, 200}, 0)},
        {"gauge_oa_owner.tga", picture(clear, {213, 180, 121, 255}, 4)},
        {"pk_combo_double_kill.tga", picture({60, 20, 20, 255}, {255, 200, 80, 255}, 4, {255, 140, 40, 255})},
        {"pk_combo_triple_kill.tga", picture({60, 30, 20, 255}, {255, 200, 80, 255}, 4, {255, 170, 40, 255})},
        {"pk_combo_quard_kill.tga", picture({60, 40, 20, 255}, {255, 200, 80, 255}, 4, {255, 200, 40, 255})},
        {"pk_combo_master_kill.tga", picture({70, 20, 40, 255}, {255, 220, 120, 255}, 4, {230, 60, 60, 255})},
        {"pk_combo_killing_spree.tga", picture({20, 20, 60, 255}, {200, 220, 255, 255}, 4, {80, 120, 255, 255})},
        {"pk_combo_ownage.tga", picture({40, 10, 10, 255}, {255, 240, 160, 255}, 4, {255, 60, 30, 255})},
    };
    for (const auto& [name, bytes] : pictures)
        if (auto r = write_under(root, fmt::format("textures/{}", name), bytes); !r) return r;

    std::string layout = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<INTERFACE>\n";
    for (const HudPart& p : kParts) layout += control(p.id, p.x, p.y, p.w, p.h, p.texture);
    for (std::string_view id : kFirstStreaks) {
        std::string texture = fmt::format("pk_combo_{}.tga", id.substr(std::string_view("PK_COMBO_").size()));
        for (char& c : texture) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        layout += control(id, 0, 0, 256, 64, texture);
    }
    layout += "</INTERFACE>\n";
    if (auto r = platform::write_file_atomic(root / "data/gui" / kSampleBattleHudLayoutFile, layout); !r) return r;
    auto list = read_text(root / "data/gui/xmllist.ini");
    if (!list) return std::unexpected(list.error());
    if (auto r = platform::write_file_atomic(root / "data/gui/xmllist.ini",
                                             *list + fmt::format("NOR={}\r\n", kSampleBattleHudLayoutFile));
        !r)
        return r;
    auto in_text = read_text(root / "data/gui/gameintext.xml");
    if (!in_text) return std::unexpected(in_text.error());
    const std::size_t end = in_text->rfind("</TEXT>");
    if (end == std::string::npos) return std::unexpected(Error("gameintext.xml: no </TEXT> to add the battle texts before"));
    in_text->insert(end, text("ZURODIV_TOWER_STATUS_BATTLE", "Towers contested") +
                             text("ZURODIV_TOWER_STATUS_COMPLETE", "Battle complete"));
    return platform::write_file_atomic(root / "data/gui/gameintext.xml", *in_text);
}

}  // namespace vanto::sample
