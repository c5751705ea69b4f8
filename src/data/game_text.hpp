#pragma once
// The game text tables: XML files under data/gui that map a text key to an
// ordered list of strings, overlaid per interface language. A missing text is
// an empty string and a log line, never a stop.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vanto::data {

// The program-wide interface language: 0 English (no overlays), 1 Turkish,
// 2 Chinese, 3 Thai, 4 Korean.
using InterfaceLanguage = std::uint8_t;
inline constexpr InterfaceLanguage kMaxInterfaceLanguage = 4;

// A setting above 4 counts as 4.
void set_interface_language(unsigned language);
InterfaceLanguage interface_language();

// The folder code of a language under ".../lang/": "tr", "cn", "th", "kr";
// none for English.
std::optional<std::string_view> language_folder_code(InterfaceLanguage language);

// The `Lang` value that marks a text as common to every country.
inline constexpr std::string_view kCommonLang = "Common";

// Lets the tables be searched with a string_view without building a string.
struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// The keys a table was found missing while one game stage lives. A window
// drawn every frame asks for its texts every frame; its missing text is told
// once per key and stage. Past kMaxTextMisses keys no further miss is told.
inline constexpr std::size_t kMaxTextMisses = 1024;
class TextMisses {
public:
    // True when the miss of `key` is to be told: the first time, while fewer
    // than kMaxTextMisses keys are held.
    bool first(std::string_view key);

private:
    std::mutex mutex_;
    std::unordered_set<std::string, TextKeyHash, std::equal_to<>> keys_;
};

struct GameTextTable {
    // Key (compared exactly) -> texts ordered by their `Index`.
    std::unordered_map<std::string, std::vector<std::string>, TextKeyHash, std::equal_to<>> entries;
    // While a game stage lives, the record of the misses it has told (the
    // stage lends it and takes it back); none: every miss is told.
    mutable std::shared_ptr<TextMisses> misses;
};

// Never fails: a document that cannot be parsed gives an empty table and an
// error line.
GameTextTable parse_game_text_xml(std::span<const std::uint8_t> bytes, std::string_view country);

// Reads data/gui/<file> (missing: empty content, so an empty table and a parse
// error in the log).
GameTextTable load_game_text_table(const std::filesystem::path& root, std::string_view file,
                                   std::string_view country);

// With a language other than English, overlays data/gui/lang/<code>/<file>
// when it exists: each of its keys replaces the table's whole list.
void load_game_text_overlay(GameTextTable& table, const std::filesystem::path& root, std::string_view file,
                            std::string_view country);

// Builds every table from its base file, then overlays each in the same order.
std::vector<GameTextTable> load_game_text_tables(const std::filesystem::path& root,
                                                 std::span<const std::string> files, std::string_view country);

// A copy of the text at `index` of `key`; a miss logs "[GAME TEXT ERROR] <key>
// <index>" (once per key while the table has a miss record) and gives "".
std::string get_game_text(const GameTextTable& table, std::string_view key, std::size_t index);

// All texts of `key` joined with CR LF; a missing key is get_game_text(key, 0).
std::string get_multiline_text(const GameTextTable& table, std::string_view key);

// The non-empty texts of `key` joined by one blank; "" for a missing key
// (without a log line: callers fall back to their own text).
std::string lookup_word_list(const GameTextTable& table, std::string_view key);

// The texts of `key` each trimmed of white space, the blank ones dropped,
// joined by one blank; "" for a missing key (no log line).
std::string lookup_trimmed_word_list(const GameTextTable& table, std::string_view key);

// `text` with every CR LF pair read as one blank (a multi-line text shown on
// one line).
std::string join_lines_with_blanks(std::string_view text);

}  // namespace vanto::data
