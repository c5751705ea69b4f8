#include "data/game_text.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>

#include "data/fsys.hpp"
#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "data/xml_text.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::data {

namespace game_text_detail {

constexpr std::string_view kLogTarget = "VantoClient::text";

std::atomic<InterfaceLanguage> g_language{0};

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct IndexedText {
    std::uint64_t index;
    std::string text;
};

std::string value_text(const pugi::xml_node& value) {
    const pugi::xml_node first = value.first_child();
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) return first.value();
    return {};
}

// A file name from param.ini must stay one name inside the client root.
bool usable_file_name(std::string_view file) {
    if (platform::is_plain_component(file)) return true;
    log::error(kLogTarget, "game text file name refused (not a plain file name): {}", file);
    return false;
}

}  // namespace game_text_detail

void set_interface_language(unsigned language) {
    game_text_detail::g_language.store(
        static_cast<InterfaceLanguage>(std::min<unsigned>(language, kMaxInterfaceLanguage)));
}

InterfaceLanguage interface_language() { return game_text_detail::g_language.load(); }

std::optional<std::string_view> language_folder_code(InterfaceLanguage language) {
    switch (language) {
        case 1: return "tr";
        case 2: return "cn";
        case 3: return "th";
        case 4: return "kr";
        default: return std::nullopt;
    }
}

GameTextTable parse_game_text_xml(std::span<const std::uint8_t> bytes, std::string_view country) {
    using namespace game_text_detail;
    GameTextTable table;
    const std::string text = sanitize_xml_text(decode_text_bytes(bytes));

    pugi::xml_document doc;
    // Whitespace-only texts are texts too: a VALUE of one blank is a blank.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    const pugi::xml_node root = doc.document_element();
    if (!parsed || !root) {
        const char* why = parsed ? "no root element" : parsed.description();
        log::error(kLogTarget, "text xml parse error: {} at offset {}", why, parsed ? 0 : parsed.offset);
        return table;
    }

    for (const pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element) continue;
        const pugi::xml_attribute id = entry.attribute("Id");
        if (!id) continue;
        std::vector<IndexedText> language, common;
        std::uint64_t ordinal = 0;
        for (const pugi::xml_node value : entry.children("VALUE")) {
            const std::uint64_t seen = ordinal++;
            const pugi::xml_attribute index_attr = value.attribute("Index");
            std::uint64_t index = seen;
            if (index_attr) {
                if (auto parsed_index = parse_unsigned_decimal(index_attr.value())) index = *parsed_index;
            }
            const pugi::xml_attribute lang = value.attribute("Lang");
            if (lang && equals_ignore_ascii_case(lang.value(), country)) {
                language.push_back({index, value_text(value)});
            } else if (!lang || std::string_view(lang.value()) == kCommonLang) {
                common.push_back({index, value_text(value)});
            }
        }
        auto& chosen = language.empty() ? common : language;
        platform::stable_sort(chosen.begin(), chosen.end(),
                         [](const IndexedText& a, const IndexedText& b) { return a.index < b.index; });
        std::vector<std::string> texts;
        texts.reserve(chosen.size());
        for (auto& t : chosen) texts.push_back(std::move(t.text));
        table.entries.insert_or_assign(std::string(id.value()), std::move(texts));
    }
    return table;
}

GameTextTable load_game_text_table(const std::filesystem::path& root, std::string_view file,
                                   std::string_view country) {
    if (!game_text_detail::usable_file_name(file)) return {};
    const auto bytes = read_client_file(root, {std::string_view("data"), std::string_view("gui"), file});
    if (!bytes) return parse_game_text_xml({}, country);
    return parse_game_text_xml(*bytes, country);
}

void load_game_text_overlay(GameTextTable& table, const std::filesystem::path& root, std::string_view file,
                            std::string_view country) {
    const auto code = language_folder_code(interface_language());
    if (!code) return;
    if (!game_text_detail::usable_file_name(file)) return;
    const auto bytes = read_client_file(
        root, {std::string_view("data"), std::string_view("gui"), std::string_view("lang"), *code, file});
    if (!bytes) return;
    GameTextTable overlay = parse_game_text_xml(*bytes, country);
    for (auto& [key, texts] : overlay.entries) table.entries.insert_or_assign(key, std::move(texts));
}

std::vector<GameTextTable> load_game_text_tables(const std::filesystem::path& root,
                                                 std::span<const std::string> files, std::string_view country) {
    std::vector<GameTextTable> tables;
    tables.reserve(files.size());
    for (const auto& file : files) tables.push_back(load_game_text_table(root, file, country));
    for (std::size_t i = 0; i < files.size(); ++i) load_game_text_overlay(tables[i], root, files[i], country);
    return tables;
}

std::string get_game_text(const GameTextTable& table, std::string_view key, std::size_t index) {
    const auto it = table.entries.find(key);
    if (it != table.entries.end() && index < it->second.size()) return it->second[index];
    if (!table.misses || table.misses->first(key))
        log::warn(game_text_detail::kLogTarget, "[GAME TEXT ERROR] {} {}", key, index);
    return {};
}

bool TextMisses::first(std::string_view key) {
    const std::lock_guard lock(mutex_);
    if (keys_.size() >= kMaxTextMisses || keys_.contains(key)) return false;
    keys_.emplace(key);
    if (keys_.size() == kMaxTextMisses)
        log::warn(game_text_detail::kLogTarget, "{} game texts are missing: no further miss is told", kMaxTextMisses);
    return true;
}

std::string get_multiline_text(const GameTextTable& table, std::string_view key) {
    const auto it = table.entries.find(key);
    if (it == table.entries.end()) return get_game_text(table, key, 0);
    std::string out;
    for (std::size_t i = 0; i < it->second.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += it->second[i];
    }
    return out;
}

std::string lookup_word_list(const GameTextTable& table, std::string_view key) {
    std::string out;
    const auto it = table.entries.find(key);
    if (it == table.entries.end()) return out;
    for (const std::string& word : it->second) {
        if (word.empty()) continue;
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

std::string lookup_trimmed_word_list(const GameTextTable& table, std::string_view key) {
    std::string out;
    const auto it = table.entries.find(key);
    if (it == table.entries.end()) return out;
    for (const std::string& word : it->second) {
        const std::string_view w = trim_white_space(word);
        if (w.empty()) continue;
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

std::string join_lines_with_blanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace vanto::data
