#include "settings/chat_data.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "data/fsys.hpp"
#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "settings/auto_settings.hpp"

namespace vanto::settings {

EmoticonTable read_emoticons(const data::IniFile& ini) {
    EmoticonTable table;
    const auto count = data::ini_get_int(ini, "FILE_INFO", "DataNumber");
    if (!count) return table;
    const std::int64_t n = std::clamp<std::int64_t>(*count, 0, kMaxEmoticons);
    for (std::int64_t i = 1; i <= n; ++i) {
        const std::string section = fmt::format("EMOTICON_{}", i);
        const auto used = data::ini_get_int(ini, section, "Used");
        const auto motion = data::ini_get(ini, section, "Motion", 0);
        const auto id = data::ini_get_int(ini, section, "Id");
        if (!used || *used == 0 || !motion || !id || *id < 0 || *id > 0xFFFFFFFFll) continue;
        table.insert_or_assign(data::ascii_lower(*motion), static_cast<std::uint32_t>(*id));
    }
    return table;
}

EmoticonTable load_emoticons(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto bytes = data::read_client_file(root, {"data", "glogic", "emoticon.ini"});
    if (!bytes) return {};
    return read_emoticons(data::load_ini_file("emoticon.ini", *bytes, keys));
}

std::uint32_t read_regional_chat_cost(const data::IniFile& config) {
    const auto v = data::ini_get_int(config, "GAME_FEATURE", "dwFeatureRegionalChatCost");
    if (!v || *v < 0 || *v > 0xFFFFFFFFll) return kDefaultRegionalChatCost;
    return static_cast<std::uint32_t>(*v);
}

std::uint32_t load_regional_chat_cost(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto bytes = data::read_client_file(root, {"config.ini"});
    if (!bytes) return kDefaultRegionalChatCost;
    return read_regional_chat_cost(data::load_ini_file("config.ini", *bytes, keys));
}

std::string sanitize_macro_line(std::string_view text) {
    std::string out;
    std::size_t kept = 0;
    std::size_t pos = 0;
    while (pos < text.size() && kept < kMaxMacroLength) {
        const std::size_t start = pos;
        const std::uint32_t c = data::next_code_point(text, pos);
        if (c < 32 || (c >= 127 && c <= 159)) continue;
        if (c == 0xFFFD && !text.substr(start, pos - start).starts_with("\xEF\xBF\xBD")) {
            out += "\xEF\xBF\xBD";  // a malformed byte stays one replacement character
        } else {
            out += text.substr(start, pos - start);
        }
        ++kept;
    }
    return out;
}

ChatMacros read_chat_macros_text(std::string_view text) {
    ChatMacros macros;
    // A byte-order mark would hide the "/" or "@" of the first macro.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (std::size_t i = 0; i < kChatMacroCount; ++i) {
        const std::size_t lf = text.find('\n');
        std::string_view piece = text.substr(0, lf);
        while (piece.ends_with('\r')) piece.remove_suffix(1);
        macros[i] = sanitize_macro_line(piece);
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    return macros;
}

ChatMacros load_chat_macros(const std::filesystem::path& root) {
    const std::filesystem::path path = root / kChatMacroFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return ChatMacros{};
    auto bytes = platform::read_file(path);
    if (!bytes) {
        std::string_view reason = bytes.error().message;
        // The reader's message begins with the path; the warning names the file alone.
        const std::string full = path.string();
        if (reason.starts_with(full)) reason.remove_prefix(std::min(reason.size(), full.size() + 2));
        log::warn(kChatMacroLog, "{}: {}", kChatMacroFileName, reason);
        return ChatMacros{};
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!data::is_valid_utf8(text)) {
        log::warn(kChatMacroLog, "{}: not UTF-8 text", kChatMacroFileName);
        return ChatMacros{};
    }
    return read_chat_macros_text(text);
}

std::string chat_macros_file_text(const ChatMacros& macros) {
    std::string out;
    for (const std::string& m : macros) {
        out += sanitize_macro_line(m);
        out += "\r\n";
    }
    return out;
}

Result<void> write_chat_macros(const std::filesystem::path& path, const ChatMacros& macros) {
    return platform::write_file_atomic(path, chat_macros_file_text(macros));
}

}  // namespace vanto::settings
