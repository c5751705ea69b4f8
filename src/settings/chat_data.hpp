#pragma once
// The chat's data read at every entry into the game stage: the emoticon
// table (data/glogic/emoticon.ini), the gold a regional chat line costs
// (config.ini) and the player's ten chat macros (vanto_chatmacro.txt).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "data/ini.hpp"
#include "data/keys.hpp"
#include "platform/error.hpp"

namespace vanto::settings {

inline constexpr std::string_view kChatMacroFileName = "vanto_chatmacro.txt";
inline constexpr std::string_view kChatMacroLog = "VantoClient::chat_macro";
inline constexpr std::size_t kChatMacroCount = 10;
inline constexpr std::size_t kMaxMacroLength = 40;  // characters
inline constexpr std::int64_t kMaxEmoticons = 1000;
inline constexpr std::uint32_t kDefaultRegionalChatCost = 50000;

// Motion name in ASCII lower case -> emoticon id.
using EmoticonTable = std::map<std::string, std::uint32_t>;

// [FILE_INFO] DataNumber sections EMOTICON_1.. (at most 1000), each taken
// when Used is non-zero, Motion is there and Id fits an unsigned 32-bit value.
EmoticonTable read_emoticons(const data::IniFile& ini);
// data/glogic/emoticon.ini (any letter case, enciphered or plain); empty when missing.
EmoticonTable load_emoticons(const std::filesystem::path& root, const data::DataKeys& keys);

// [GAME_FEATURE] dwFeatureRegionalChatCost when it fits an unsigned 32-bit value, else 50000.
std::uint32_t read_regional_chat_cost(const data::IniFile& config);
std::uint32_t load_regional_chat_cost(const std::filesystem::path& root, const data::DataKeys& keys);

// The text without control characters (below 32 and 127..159) and cut to its
// first 40 characters. Every macro is cleaned so when it is saved or loaded.
std::string sanitize_macro_line(std::string_view text);

using ChatMacros = std::array<std::string, kChatMacroCount>;
// Line i is macro i: empty lines stay empty macros, lines after the tenth are
// dropped, trailing carriage returns go, and one leading byte-order mark.
ChatMacros read_chat_macros_text(std::string_view text);
// The root's file; ten empty macros when it is missing (silently), or
// unreadable or not UTF-8 (with a warning that names the file).
ChatMacros load_chat_macros(const std::filesystem::path& root);
// Ten lines, each ended by CR LF, every macro cleaned.
std::string chat_macros_file_text(const ChatMacros& macros);
// Written to a temporary file beside `path` and renamed over it.
Result<void> write_chat_macros(const std::filesystem::path& path, const ChatMacros& macros);

}  // namespace vanto::settings
