#include "settings/legacy_settings.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"

namespace vanto::settings {
namespace legacy_settings_test {

TEST(LegacySettings, NoFilesGiveTheDefaults) {
    test::ClientRoot root;
    const LegacySettings s = read_legacy_settings(root.path(), data::DataKeys{});
    EXPECT_EQ(s.login_address, "127.0.0.1");
    EXPECT_EQ(s.login_port, 5001);
    EXPECT_EQ(s.country, "Common");
    EXPECT_EQ(s.game_word_file, "gameword.xml");
    EXPECT_EQ(s.game_in_text_file, "gameintext.xml");
    EXPECT_EQ(s.game_ex_text_file, "gameextext.xml");
    EXPECT_EQ(s.gdi_font, "Tahoma");
    EXPECT_EQ(s.screen_width, 1024u);
    EXPECT_EQ(s.screen_height, 768u);
    EXPECT_TRUE(s.windowed);
    EXPECT_TRUE(s.not_full_size);
    EXPECT_TRUE(s.game_cursor);
    EXPECT_EQ(s.window_title, "Vastrelon Kyn");
    EXPECT_FALSE(s.feature_register || s.feature_register_md5 || s.feature_character_delete ||
                 s.feature_character_delete_md5 || s.feature_display_cp || s.feature_account_service ||
                 s.save_user_id);
    EXPECT_EQ(s.saved_user_id, "");
    EXPECT_TRUE(shows_window_size_page(s));
    EXPECT_EQ(s, LegacySettings{});
}

TEST(LegacySettings, EveryKeyIsReadInAnyLetterCase) {
    test::ClientRoot root;
    root.write("PARAM.INI",
               "[server set]\nloginaddress = login.example ; comment\nNLOGINPORT = 6000\n"
               "[Text File]\nstrCountry = Turkey\nstrGameWord = w.xml\nstrGameInText = i.xml\nstrGameExText = e.xml\n"
               "[GUI OPTION]\nstrGDIFont = Arial\n");
    root.write("Option.ini",
               "[SCREEN OPTION]\ndwScrWidth = 1920\ndwScrHeight = 1080\nbScrWindowed = 0\nbScrWndFullSize = 1\n"
               "bGameCursor = 0\n[GAME OPTION]\nbSAVE_USERID = 1\nstrUSERID = hero\n");
    root.write("config.INI",
               "[GAME_FEATURE]\nbFeatureRegister = 1\nbFeatureRegisterUseMD5 = 2\nbFeatureCharacterDelete = -1\n"
               "bFeatureCharacterDeleteMD5 = 1\nbFeatureDisplayCP = 1\nbfeatureaccountservice = 1\n");
    const LegacySettings s = read_legacy_settings(root.path(), data::DataKeys{});
    EXPECT_EQ(s.login_address, "login.example");
    EXPECT_EQ(s.login_port, 6000);
    EXPECT_EQ(s.country, "Turkey");
    EXPECT_EQ(s.game_word_file, "w.xml");
    EXPECT_EQ(s.game_in_text_file, "i.xml");
    EXPECT_EQ(s.game_ex_text_file, "e.xml");
    EXPECT_EQ(s.gdi_font, "Arial");
    EXPECT_EQ(s.screen_width, 1920u);
    EXPECT_EQ(s.screen_height, 1080u);
    EXPECT_FALSE(s.windowed);
    EXPECT_FALSE(s.not_full_size);
    EXPECT_FALSE(s.game_cursor);
    EXPECT_TRUE(s.save_user_id);
    EXPECT_EQ(s.saved_user_id, "hero");
    EXPECT_TRUE(s.feature_register && s.feature_register_md5 && s.feature_character_delete &&
                s.feature_character_delete_md5 && s.feature_display_cp && s.feature_account_service);
    EXPECT_FALSE(shows_window_size_page(s));
}

TEST(LegacySettings, BooleansWithTrueDefaults) {
    struct Case { const char* value; bool windowed; bool not_full_size; };
    const Case cases[] = {{"yes", true, true}, {"0", false, true}, {"1", true, false},
                          {"-3", true, false}, {"", true, true}, {"1.0", true, true}};
    for (const auto& c : cases) {
        test::ClientRoot root;
        root.write("option.ini", std::string("[SCREEN OPTION]\nbScrWindowed = ") + c.value +
                                     "\nbScrWndFullSize = " + c.value + "\n");
        const auto s = read_legacy_settings(root.path(), data::DataKeys{});
        EXPECT_EQ(s.windowed, c.windowed) << c.value;
        EXPECT_EQ(s.not_full_size, c.not_full_size) << c.value;
    }
}

TEST(LegacySettings, PortOutsideSixteenBitsKeepsTheDefaultAndWarns) {
    struct Case { const char* value; std::uint16_t port; bool warns; };
    const Case cases[] = {{"70000", 5001, true}, {"-1", 5001, true}, {"65535", 65535, false},
                          {"0", 0, false},        {"abc", 5001, false}, {"99999999999999999999", 5001, false}};
    for (const auto& c : cases) {
        test::ClientRoot root;
        root.write("param.ini", std::string("[SERVER SET]\nnLoginPort = ") + c.value + "\n");
        log::Capture cap(log::Level::warn);
        EXPECT_EQ(read_legacy_settings(root.path(), data::DataKeys{}).login_port, c.port) << c.value;
        EXPECT_EQ(cap.contains("nLoginPort"), c.warns) << c.value;
    }
}

TEST(LegacySettings, ScreenSizeKeepsLow32Bits) {
    test::ClientRoot root;
    root.write("option.ini", "[SCREEN OPTION]\ndwScrWidth = 4294969296\ndwScrHeight = -1\n");
    const auto s = read_legacy_settings(root.path(), data::DataKeys{});
    EXPECT_EQ(s.screen_width, 2000u);
    EXPECT_EQ(s.screen_height, 4294967295u);
}

TEST(LegacySettings, EncipheredLatin1FileReads) {
    test::ClientRoot root;
    root.write("param.ini", test::encipher_data_file(6, "[TEXT FILE]\nstrCountry = Espa\xF1" "a\n"));
    EXPECT_EQ(read_legacy_settings(root.path(), test::test_data_keys()).country, "Espa\xC3\xB1" "a");
}

TEST(ClientVersion, FileDecidesTheLogin) {
    test::ClientRoot root;
    EXPECT_FALSE(read_client_version_file(root.path()));
    EXPECT_EQ(check_client_version(std::nullopt, true, 5, 0), VersionCheck::file_missing);

    root.write("cVer.bin", std::string_view("\x05\0\0\0\0\0\0", 7));
    auto short_file = read_client_version_file(root.path());
    ASSERT_TRUE(short_file);
    for (bool ok : {true, false}) EXPECT_EQ(check_client_version(short_file, ok, 0, 0), VersionCheck::file_missing);
    EXPECT_EQ(version_check_text(VersionCheck::file_missing), "LOGIN_FAILED_VER_FILE");

    root.write("CVER.BIN", std::string_view("\x05\0\0\0\0\0\0\0extra", 13));
    std::filesystem::remove(root.path() / "cVer.bin");
    auto file = read_client_version_file(root.path());
    ASSERT_TRUE(file);
    EXPECT_EQ(check_client_version(file, true, 5, 0), VersionCheck::accepted);
    EXPECT_EQ(check_client_version(file, true, 4, -7), VersionCheck::accepted);
    EXPECT_EQ(check_client_version(file, true, 6, 0), VersionCheck::too_old);
    EXPECT_EQ(check_client_version(file, true, 5, 1), VersionCheck::too_old);
    EXPECT_EQ(check_client_version(file, false, 6, 0), VersionCheck::accepted);
    EXPECT_EQ(version_check_text(VersionCheck::too_old), "LOGIN_FAILED_INVALID_VER");
    EXPECT_FALSE(version_check_text(VersionCheck::accepted));
}

TEST(ClientVersion, NumbersAreSignedLittleEndian) {
    const std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x00, 0x00};  // -1, 256
    const std::optional<std::vector<std::uint8_t>> file = bytes;
    EXPECT_EQ(check_client_version(file, true, -1, 256), VersionCheck::accepted);
    EXPECT_EQ(check_client_version(file, true, 0, 256), VersionCheck::too_old);
    EXPECT_EQ(check_client_version(file, true, -1, 257), VersionCheck::too_old);
}

}  // namespace legacy_settings_test
}  // namespace vanto::settings
