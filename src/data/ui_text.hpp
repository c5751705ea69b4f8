#pragma once
// The interface's own English wording translated into the interface language,
// from data/gui/lang/<code>/ui_text.txt: exact texts and patterns with "{}"
// holes. One table serves the whole program; it is replaced as a whole, and
// a generation number tells caches when that happened.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vanto::data {

struct UiTextPattern {
    // The key split at each "{}": one more piece than holes.
    std::vector<std::string> pieces;
    // The translation: literal texts and hole numbers.
    std::vector<std::variant<std::string, std::size_t>> items;
    // Letters in all pieces together; more letters are tried first.
    std::size_t letters = 0;
};

struct UiTextTable {
    std::unordered_map<std::string, std::string> exact;
    std::vector<UiTextPattern> patterns;  // most letters first, file order among equals
};

// Builds a table from the decoded file text; malformed lines are skipped.
UiTextTable parse_ui_text_table(std::string_view text);

// Loads the table of the current interface language and installs it; English,
// a missing file or a file without entries empties the slot instead.
void load_ui_text_table(const std::filesystem::path& root);

// Replaces the current table (nothing: English) and adds one to the generation.
void set_ui_text_table(std::shared_ptr<const UiTextTable> table);
std::shared_ptr<const UiTextTable> current_ui_text_table();

// Read without the lock; the text engine compares it with its cache's generation.
std::uint32_t ui_text_generation();
bool ui_text_table_present();

// Backslash escapes of the file: \\ \n \r \t; any other backslash stays.
std::string unescape_ui_text(std::string_view text);

// Exact and pattern matching against one table.
std::optional<std::string> match_ui_text(const UiTextTable& table, std::string_view text);

// The translated text, or the text itself; a leading U+2063 is removed and
// marks a text never to translate.
std::string lookup_ui_text(std::string_view text);

// The text engine's shape of the same lookup: none where lookup_ui_text would
// give the text back unchanged (no table, no entry, empty or marked text).
std::optional<std::string> find_ui_translation(std::string_view text);

}  // namespace vanto::data
