#include "hud/pending_text.hpp"

#include <utility>

#include "data/text.hpp"
#include "ui/text_templates.hpp"

namespace vanto::hud {

void push_pending_text(PendingTextList& list, std::string_view key, std::string_view fallback,
                       std::vector<std::string> arguments, bool multi_line, bool alert) {
    list.push_back(PendingText{std::move(arguments), std::string(key), std::string(fallback), multi_line, alert});
}

std::string resolve_pending_text(const data::GameTextTable& texts, const PendingText& entry) {
    const std::string raw = entry.multi_line ? data::join_lines_with_blanks(data::get_multiline_text(texts, entry.key))
                                             : data::lookup_word_list(texts, entry.key);
    std::string_view text = data::trim_white_space(raw);
    if (text.empty() || text.front() == '?') text = entry.fallback;
    std::vector<ui::TemplateValue> values;
    values.reserve(entry.arguments.size());
    for (const std::string& a : entry.arguments) values.emplace_back(std::string_view(a));
    return ui::fill_printf_template(text, values);
}

}  // namespace vanto::hud
