#include "settings/options_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "support/temp_dir.hpp"

namespace vanto::settings {
namespace options_file_test {

ClientOptions options_from(std::string_view text) { return read_options(data::parse_ini_text(text)); }

std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The [Options] values of a written file, in written order, joined by ','.
std::string options_values(const std::string& file) {
    const auto at = file.find("[Options]\r\n");
    std::string out;
    std::istringstream in(file.substr(at + 11));
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find(" = ");
        if (!out.empty()) out += ',';
        out += line.substr(eq + 3, line.size() - eq - 4);  // drop the CR
    }
    return out;
}

TEST(Options, OnlyKeyIsClampedUnderAnyLetterCaseOfTheSection) {
    const auto o = options_from("[OPTIONS]\nUiFont=9\n");
    EXPECT_EQ(o.ui_font, 3);
    ClientOptions want;
    EXPECT_EQ(o, want);
    EXPECT_EQ(options_from("[options]\nuifont = 1\n").ui_font, 1);
}

TEST(Options, NumbersClampOrFallBack) {
    struct Case { const char* line; std::uint8_t ClientOptions::*field; std::uint8_t want; };
    const Case cases[] = {
        {"Shadows = 9", &ClientOptions::shadows, 3},
        {"SoundMusic = -2", &ClientOptions::sound_music, 0},
        {"Shadows = x", &ClientOptions::shadows, 1},
        {"JoystickSize = 2", &ClientOptions::joystick_size, 2},
        {"Sharpen = 3", &ClientOptions::sharpen, 2},
        {"InterfaceSize = 99999999999", &ClientOptions::interface_size, 3},
        {"Resolution3D = 4", &ClientOptions::resolution_3d, 4},
        {"FrameRate = 1.0", &ClientOptions::frame_rate, 2},
        {"Language = 7", &ClientOptions::language, 4},
        {"SoundEffects = 0", &ClientOptions::sound_effects, 0},
        {"SoundEnvironment = +3", &ClientOptions::sound_environment, 3},
        {"ChatLines = 4", &ClientOptions::chat_lines, 3},
        {"ChatLines = -50", &ClientOptions::chat_lines, 3},
        {"ChatLines = 5", &ClientOptions::chat_lines, 6},
        {"ChatLines = 7", &ClientOptions::chat_lines, 6},
        {"ChatLines = 8", &ClientOptions::chat_lines, 9},
        {"ChatLines = 100", &ClientOptions::chat_lines, 9},
        {"ChatLines = a", &ClientOptions::chat_lines, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(options_from(std::string("[Options]\n") + c.line).*c.field, c.want) << c.line;
    }
}

TEST(Options, BooleansAndJoystick) {
    EXPECT_TRUE(options_from("[Options]\nPostEffects = 2").post_effects);
    EXPECT_TRUE(options_from("[Options]\nPostEffects = no").post_effects);
    EXPECT_FALSE(options_from("[Options]\nPostEffects = 0").post_effects);
    EXPECT_TRUE(options_from("[Options]\nPrivateStats = -1").private_stats);
    struct Case { const char* value; bool floating; };
    const Case cases[] = {{"FLOATING", true}, {"floating ", true}, {"Floating", true},
                          {"float", false},   {"Fixed", false},    {"floatingx", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(options_from(std::string("[Options]\nJoystick = ") + c.value).joystick_floating, c.floating)
            << c.value;
    }
}

TEST(OptionsFile, DefaultsWriteTheExactText) {
    HudSettings s;
    const std::string text = format_options_file(s);
    EXPECT_EQ(options_values(text), "Fixed,1,1,1,1,1,1,1,6,0,0,2,0,0,4,4,4,1,1,0,0,0,0,3");
    EXPECT_EQ(text,
              "[UI]\r\nSkillSlotMode = PC\r\n\r\n[HUD]\r\nVersion = 3\r\nSkillScale = 1.000\r\n\r\n[Options]\r\n"
              "Joystick = Fixed\r\nJoystickSize = 1\r\nShadows = 1\r\nPostEffects = 1\r\nSharpen = 1\r\n"
              "Bloom = 1\r\nVivid = 1\r\nChatOnScreen = 1\r\nChatLines = 6\r\nInterfaceSize = 0\r\n"
              "Resolution3D = 0\r\nFrameRate = 2\r\nCharacterSimple = 0\r\nHideSkillEffect = 0\r\n"
              "SoundEffects = 4\r\nSoundEnvironment = 4\r\nSoundMusic = 4\r\nKillFeed = 1\r\nOwnHpBar = 1\r\n"
              "HideOwnSkillEffect = 0\r\nMiniMapSmall = 0\r\nPrivateStats = 0\r\nLanguage = 0\r\nUiFont = 3\r\n");
}

TEST(OptionsFile, PlacementLinesUseTheirNumberFormats) {
    HudSettings s;
    s.touch_layout = true;
    s.layout.skill_scale = 1.25f;
    s.layout.elements[3] = {1, 0.5f, 0.25f, 1.5f};
    s.layout.elements[36] = {1, 1.0f, 0.0f, 0.5f};
    s.layout.elements[4] = {0, 0.7f, 0.7f, 2.0f};  // default placement: not written
    s.layout.pc_panels[1] = {1, 0.123456f, 0.9f, 2.25f};
    const std::string text = format_options_file(s);
    EXPECT_NE(text.find("[UI]\r\nSkillSlotMode = Mobile\r\n\r\n[HUD]\r\nVersion = 3\r\nSkillScale = 1.250\r\n"
                        "Control3 = 0.50000,0.25000,1.500\r\nControl36 = 1.00000,0.00000,0.500\r\n"
                        "PcPanel26 = 0.12346,0.90000,2.250\r\n\r\n[Options]\r\n"),
              std::string::npos)
        << text;
}

TEST(OptionsFile, WrittenFileReadsBackEqual) {
    test::TempDir dir;
    HudSettings s;
    s.path = dir.path() / "vanto_rs.ini";
    s.touch_layout = true;
    s.layout.skill_scale = 0.75f;
    s.layout.elements[0] = {1, 0.25f, 0.5f, 1.25f};
    s.layout.elements[14] = {1, 0.125f, 0.875f, 0.5f};
    s.layout.pc_panels[7] = {1, 1.0f, 0.0f, 2.25f};
    s.layout.bonus_gauge_configured = true;
    auto& o = s.options;
    o.joystick_floating = true;
    o.joystick_size = 2;
    o.shadows = 3;
    o.post_effects = false;
    o.chat_lines = 9;
    o.frame_rate = 0;
    o.mini_map_small = true;
    o.sound_music = 0;
    o.language = 4;
    o.ui_font = 1;
    save_options_file(s);
    const HudSettings back = load_hud_settings(dir.path());
    EXPECT_EQ(back.options, s.options);
    EXPECT_EQ(back.layout, s.layout);
    EXPECT_TRUE(back.touch_layout);
    EXPECT_EQ(back.path, s.path);

    HudSettings defaults;
    defaults.path = s.path;
    save_options_file(defaults);
    EXPECT_EQ(read_options(*read_options_ini(dir.path())), ClientOptions{});
}

TEST(OptionsFile, MissingOrNonUtf8FileCountsAsAbsent) {
    test::TempDir dir;
    EXPECT_FALSE(read_options_ini(dir.path()));
    const HudSettings missing = load_hud_settings(dir.path());
    EXPECT_EQ(missing.options, ClientOptions{});
    EXPECT_FALSE(missing.touch_layout);
    EXPECT_EQ(missing.path, dir.path() / "vanto_rs.ini");

    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "vanto_rs.ini", std::string_view("[Options]\nUiFont = 1\n\xFF")));
    EXPECT_FALSE(read_options_ini(dir.path()));
    EXPECT_EQ(load_hud_settings(dir.path()).options.ui_font, 3);

    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "vanto_rs.ini",
                                            std::string_view("\xEF\xBB\xBF[UI]\r\nSkillSlotMode = Mobile\r\n")));
    EXPECT_TRUE(load_hud_settings(dir.path()).touch_layout);  // saved by an editor that adds a BOM

    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "vanto_rs.ini", std::string_view("")));
    ASSERT_TRUE(read_options_ini(dir.path()));  // present without keys: the defaults apply
}

TEST(OptionsFile, NoPathWritesNothingAndAFailedWriteWarns) {
    test::TempDir dir;
    HudSettings s;
    save_options_file(s);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    s.path = dir.path() / "missing-folder" / "vanto_rs.ini";
    log::Capture cap(log::Level::warn);
    save_options_file(s);
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("VantoClient::skillui"));
    EXPECT_TRUE(cap.contains((dir.path() / "missing-folder" / "vanto_rs.ini").string() + ": "));
}

TEST(OptionsFile, SaveReplacesTheWholeFile) {
    test::TempDir dir;
    const auto path = dir.path() / "vanto_rs.ini";
    ASSERT_TRUE(platform::write_file_atomic(path, std::string(10000, 'x')));
    HudSettings s;
    s.path = path;
    save_options_file(s);
    EXPECT_EQ(read_text(path), format_options_file(s));
}

TEST(HudSection, PlacementsAreClampedAndMalformedOnesSkipped) {
    const auto s = read_hud_settings(data::parse_ini_text(
        "[HUD]\nVersion = 3\nSkillScale = 3\n"
        "Control3 = 1.5, -2, 9\nControl4 = 0.5, 0.5\nControl5 = 0.5, nan, 1\nControl6 = 0.5,inf,1\n"
        "Control7 = 0.1,0.2,0.1,extra\nControl37 = 0.5,0.5,1\nPcPanel25 = 0.3,0.4,1\nPcPanel24 = 0.1,0.1,1\n"));
    EXPECT_EQ(s.layout.skill_scale, 1.6f);
    EXPECT_EQ(s.layout.elements[3], (ElementPlacement{1, 1.0f, 0.0f, 2.25f}));
    for (int n : {4, 5, 6}) EXPECT_EQ(s.layout.elements[n], ElementPlacement{}) << n;
    EXPECT_EQ(s.layout.elements[7], (ElementPlacement{1, 0.1f, 0.2f, 0.5f}));
    EXPECT_EQ(s.layout.pc_panels[0], (ElementPlacement{1, 0.3f, 0.4f, 1.0f}));
    std::size_t custom = 0;
    for (const auto& p : s.layout.elements) custom += p.custom;
    for (const auto& p : s.layout.pc_panels) custom += p.custom;
    EXPECT_EQ(custom, 3u);
    EXPECT_EQ(read_hud_settings(data::parse_ini_text("[HUD]\nSkillScale = big\n")).layout.skill_scale, 1.0f);
    EXPECT_EQ(read_hud_settings(data::parse_ini_text("[HUD]\nSkillScale = 0.1\n")).layout.skill_scale, 0.65f);
}

TEST(HudSection, OlderVersionsDropMovedElements) {
    std::string text = "[HUD]\n";
    for (int n = 0; n < 37; ++n) text += "Control" + std::to_string(n) + " = 0.5,0.5,1\n";
    for (int n = 25; n <= 32; ++n) text += "PcPanel" + std::to_string(n) + " = 0.5,0.5,1\n";
    auto kept = [&](std::string_view version_line) {
        const auto s = read_hud_settings(data::parse_ini_text(text + std::string(version_line)));
        std::string out;
        for (const auto& p : s.layout.elements) out += p.custom ? '1' : '0';
        out += '|';
        for (const auto& p : s.layout.pc_panels) out += p.custom ? '1' : '0';
        return out;
    };
    //                    0         1         2         3
    //                    0123456789012345678901234567890123456
    const std::string v1 = "1000000001000000000001011111111111111|11111111";
    const std::string v2 = "1000000001101101111111111111111111111|11111111";
    const std::string v3 = "1111111111111111111111111111111111111|11111111";
    EXPECT_EQ(kept(""), v1);
    EXPECT_EQ(kept("Version = x\n"), v1);
    EXPECT_EQ(kept("Version = 0\n"), v1);
    EXPECT_EQ(kept("Version = 2\n"), v2);
    EXPECT_EQ(kept("Version = +3\n"), v3);
    EXPECT_EQ(kept("Version = 7\n"), v3);
}

TEST(UiSection, SkillSlotMode) {
    EXPECT_TRUE(read_hud_settings(data::parse_ini_text("[UI]\nSkillSlotMode = MOBILE\n")).touch_layout);
    EXPECT_FALSE(read_hud_settings(data::parse_ini_text("[UI]\nSkillSlotMode = PC\n")).touch_layout);
    EXPECT_FALSE(read_hud_settings(data::parse_ini_text("[UI]\nSkillSlotMode = mobiles\n")).touch_layout);
    EXPECT_FALSE(read_hud_settings(data::parse_ini_text("")).touch_layout);
}

}  // namespace options_file_test
}  // namespace vanto::settings
