#pragma once
// The process-wide interface-text translations, as the text engine reads them:
// exact entries, a generation number that changes with every replacement and a
// table-present flag. Readers take a shared reference and release the lock at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vanto::data {

struct UiTextTranslations {
    std::unordered_map<std::string, std::string> exact;  // source text -> translation
};

// Replaces the current translations (nothing: English), sets the present flag
// and adds one to the generation, wrapping.
void set_ui_text_translations(std::shared_ptr<const UiTextTranslations> table);

// Read without the lock; the text engine compares it with its cache's generation.
std::uint32_t ui_text_generation();
bool ui_text_table_present();

// The translation of an interface text, or none when the text is empty, begins
// with U+2063, no table is loaded or the table has no entry. A text with no exact
// entry is tried once more trimmed of white space and of one final ":" or "：",
// and a hit keeps the text's outer white space and the colon (as ":").
std::optional<std::string> find_ui_translation(std::string_view text);

}  // namespace vanto::data
