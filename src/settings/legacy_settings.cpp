#include "settings/legacy_settings.hpp"

#include <cstring>

#include "data/crypt.hpp"
#include "data/fsys.hpp"
#include "platform/byte_order.hpp"
#include "platform/log.hpp"

namespace vanto::settings {

namespace legacy_settings_detail {

constexpr std::string_view kLogTarget = "VantoClient::settings";

std::string text_or(const data::IniFile& ini, std::string_view section, std::string_view key, std::string_view fallback) {
    const auto v = data::ini_get(ini, section, key);
    return std::string(v ? *v : fallback);
}

std::int64_t number_or(const data::IniFile& ini, std::string_view section, std::string_view key, std::int64_t fallback) {
    return data::ini_get_int(ini, section, key).value_or(fallback);
}

bool flag_or(const data::IniFile& ini, std::string_view section, std::string_view key, bool fallback) {
    const auto v = data::ini_get_int(ini, section, key);
    return v ? *v != 0 : fallback;
}

data::IniFile load_root_ini(const std::filesystem::path& root, std::string_view name, const data::DataKeys& keys) {
    const auto bytes = data::read_client_file(root, {name});
    if (!bytes) return {};
    return data::load_ini_file(name, *bytes, keys);
}

}  // namespace legacy_settings_detail

LegacySettings legacy_settings_from(const data::IniFile& param, const data::IniFile& option,
                                    const data::IniFile& config) {
    using namespace legacy_settings_detail;
    LegacySettings s;
    s.login_address = text_or(param, "SERVER SET", "LoginAddress", s.login_address);
    const std::int64_t port = number_or(param, "SERVER SET", "nLoginPort", kDefaultLoginPort);
    if (port < 0 || port > 0xFFFF) {
        // Cutting it to 16 bits would connect somewhere else without a word.
        log::warn(kLogTarget, "param.ini: nLoginPort {} is not a port number (0 to 65535); using {}", port,
                  kDefaultLoginPort);
        s.login_port = kDefaultLoginPort;
    } else {
        s.login_port = static_cast<std::uint16_t>(port);
    }
    s.country = text_or(param, "TEXT FILE", "strCountry", s.country);
    s.game_word_file = text_or(param, "TEXT FILE", "strGameWord", s.game_word_file);
    s.game_in_text_file = text_or(param, "TEXT FILE", "strGameInText", s.game_in_text_file);
    s.game_ex_text_file = text_or(param, "TEXT FILE", "strGameExText", s.game_ex_text_file);
    s.gdi_font = text_or(param, "GUI OPTION", "strGDIFont", s.gdi_font);
    s.screen_width = static_cast<std::uint32_t>(number_or(option, "SCREEN OPTION", "dwScrWidth", 1024));
    s.screen_height = static_cast<std::uint32_t>(number_or(option, "SCREEN OPTION", "dwScrHeight", 768));
    s.windowed = flag_or(option, "SCREEN OPTION", "bScrWindowed", true);
    s.not_full_size = !flag_or(option, "SCREEN OPTION", "bScrWndFullSize", false);
    s.game_cursor = flag_or(option, "SCREEN OPTION", "bGameCursor", true);
    s.feature_register = flag_or(config, "GAME_FEATURE", "bFeatureRegister", false);
    s.feature_register_md5 = flag_or(config, "GAME_FEATURE", "bFeatureRegisterUseMD5", false);
    s.feature_account_service = flag_or(config, "GAME_FEATURE", "bFeatureAccountService", false);
    s.feature_character_delete = flag_or(config, "GAME_FEATURE", "bFeatureCharacterDelete", false);
    s.feature_character_delete_md5 = flag_or(config, "GAME_FEATURE", "bFeatureCharacterDeleteMD5", false);
    s.feature_display_cp = flag_or(config, "GAME_FEATURE", "bFeatureDisplayCP", false);
    s.save_user_id = flag_or(option, "GAME OPTION", "bSAVE_USERID", false);
    s.saved_user_id = text_or(option, "GAME OPTION", "strUSERID", "");
    s.window_title = std::string(kWindowTitle);
    return s;
}

LegacySettings read_legacy_settings(const std::filesystem::path& root, const data::DataKeys& keys) {
    using legacy_settings_detail::load_root_ini;
    const data::IniFile param = load_root_ini(root, "param.ini", keys);
    const data::IniFile option = load_root_ini(root, "option.ini", keys);
    const data::IniFile config = load_root_ini(root, "config.ini", keys);
    return legacy_settings_from(param, option, config);
}

std::optional<std::vector<std::uint8_t>> read_client_version_file(const std::filesystem::path& root) {
    return data::read_client_file(root, {kClientVersionFile});
}

VersionCheck check_client_version(const std::optional<std::vector<std::uint8_t>>& version_file,
                                  bool login_succeeded, std::int32_t server_first, std::int32_t server_second) {
    if (!version_file || version_file->size() < kClientVersionSize) return VersionCheck::file_missing;
    if (!login_succeeded) return VersionCheck::accepted;
    const std::int32_t first = platform::load_i32_le(version_file->data());
    const std::int32_t second = platform::load_i32_le(version_file->data() + 4);
    if (server_first > first || server_second > second) return VersionCheck::too_old;
    return VersionCheck::accepted;
}

std::optional<std::string_view> version_check_text(VersionCheck check) {
    switch (check) {
        case VersionCheck::file_missing: return kVersionFileMissingText;
        case VersionCheck::too_old: return kVersionTooOldText;
        case VersionCheck::accepted: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vanto::settings
