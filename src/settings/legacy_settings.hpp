#pragma once
// The game's own settings files in the client root (param.ini, option.ini,
// config.ini), read once at start-up and never written, and the client
// version file cVer.bin, checked against the server's numbers at login.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/ini.hpp"

namespace vanto::settings {

inline constexpr std::string_view kWindowTitle = "Vastrelon Kyn";
inline constexpr std::uint16_t kDefaultLoginPort = 5001;
inline constexpr std::string_view kClientVersionFile = "cVer.bin";
inline constexpr std::size_t kClientVersionSize = 8;  // two signed 32-bit numbers

// Game text keys of the login refusals.
inline constexpr std::string_view kVersionFileMissingText = "LOGIN_FAILED_VER_FILE";
inline constexpr std::string_view kVersionTooOldText = "LOGIN_FAILED_INVALID_VER";

struct LegacySettings {
    std::string login_address = "127.0.0.1";
    std::string country = "Common";
    std::string game_word_file = "gameword.xml";
    std::string game_in_text_file = "gameintext.xml";
    std::string game_ex_text_file = "gameextext.xml";
    std::string gdi_font = "Tahoma";
    std::string window_title{kWindowTitle};
    std::string saved_user_id;
    std::uint32_t screen_width = 1024;
    std::uint32_t screen_height = 768;
    std::uint16_t login_port = kDefaultLoginPort;
    bool windowed = true;
    bool not_full_size = true;
    bool game_cursor = true;
    bool feature_register = false;
    bool feature_display_cp = false;
    bool feature_account_service = false;  // the account panel of character select
    bool feature_register_md5 = false;  // carried, not used
    bool feature_character_delete = false;
    bool feature_character_delete_md5 = false;
    bool save_user_id = false;

    bool operator==(const LegacySettings&) const = default;
};

// From the three parsed files (a missing file is an empty one). Never fails.
LegacySettings legacy_settings_from(const data::IniFile& param, const data::IniFile& option,
                                    const data::IniFile& config);

// Reads param.ini, option.ini and config.ini from the root (any letter case,
// enciphered or plain). Never fails.
LegacySettings read_legacy_settings(const std::filesystem::path& root, const data::DataKeys& keys);

// The outer screens' page of kind 14 is shown exactly while this holds.
inline bool shows_window_size_page(const LegacySettings& s) { return s.windowed && s.not_full_size; }

// The raw bytes of cVer.bin, or none when it is missing.
std::optional<std::vector<std::uint8_t>> read_client_version_file(const std::filesystem::path& root);

enum class VersionCheck { file_missing, too_old, accepted };

// Decides a login answer against cVer.bin: without the file (or with fewer
// than 8 bytes) every login is refused; a successful answer whose version
// numbers are above the file's is refused too.
VersionCheck check_client_version(const std::optional<std::vector<std::uint8_t>>& version_file,
                                  bool login_succeeded, std::int32_t server_first, std::int32_t server_second);

// The game text key to show for a refused login; none when accepted.
std::optional<std::string_view> version_check_text(VersionCheck check);

}  // namespace vanto::settings
