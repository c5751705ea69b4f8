#include "rules/keyed_text.hpp"

#include <charconv>

#include "data/crypt.hpp"
#include "data/fsys.hpp"
#include "data/text.hpp"
#include "platform/log.hpp"
#include "rules/glogic_file.hpp"
#include "rules/numbers.hpp"

namespace vanto::rules {

std::string_view game_text_str(const KeyedTextTable& table, std::string_view key, std::uint64_t index,
                               std::uint64_t position) {
    auto k = table.entries.find(key);
    if (k == table.entries.end()) return {};
    auto i = k->second.find(index);
    if (i == k->second.end() || position >= i->second.size()) return {};
    return i->second[position];
}

std::string_view game_text_str(const data::GameTextTable& table, std::string_view key, std::uint64_t index,
                               std::uint64_t position) {
    auto k = table.entries.find(key);
    if (k == table.entries.end() || position != 0 || index >= k->second.size()) return {};
    return k->second[index];
}

KeyedTextTable keyed_texts_from_ini(const data::IniFile& ini) {
    KeyedTextTable table;
    for (const auto& [section, keys] : ini.sections) {
        std::map<std::uint64_t, std::vector<std::string>> rows;
        for (const auto& [key, values] : keys) {
            std::string_view digits = key;
            if (digits.starts_with('+')) digits.remove_prefix(1);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
            std::uint64_t index = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec != std::errc() || end != digits.data() + digits.size()) continue;
            rows[index] = values;
        }
        if (!rows.empty()) table.entries.emplace(section, std::move(rows));
    }
    return table;
}

float comment_scale(const KeyedTextTable& table, std::string_view key, std::uint64_t index,
                    std::uint64_t position) {
    std::string_view text = game_text_str(table, key, index, position);
    return parse_token_f32(text).value_or(1.0f);
}

float random_option_scale(std::string_view entry) {
    while (entry.ends_with('f')) entry.remove_suffix(1);
    // parse_token_f32 would also drop an upper-case 'F'; here that entry is not a number.
    if (entry.ends_with('F')) return 1.0f;
    return parse_token_f32(entry).value_or(1.0f);
}

float random_option_scale(const KeyedTextTable& table, std::uint64_t kind) {
    return random_option_scale(game_text_str(table, kRandomOptionScaleKey, kind, 0));
}

float random_option_scale(const data::GameTextTable& table, std::uint64_t kind) {
    return random_option_scale(game_text_str(table, kRandomOptionScaleKey, kind, 0));
}

ClassNames scan_class_names(std::string_view text) {
    ClassNames names;
    bool inside = false;
    while (!text.empty()) {
        auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = data::trim_white_space(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            inside = line.size() == 11 && line.back() == ']' && data::ascii_lower(line.substr(1, 9)) == "charclass";
            continue;
        }
        if (!inside || line.front() == ';') continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        auto number = parse_token_u32(data::trim_white_space(line.substr(0, eq)));
        // parse_token_u32 forgives a trailing 'f'; a class number may not have one.
        std::string_view raw_number = data::trim_white_space(line.substr(0, eq));
        if (!number || raw_number.ends_with('f') || *number >= names.size()) continue;
        std::string_view value = line.substr(eq + 1);
        names[*number] = std::string(data::trim_white_space(value.substr(0, value.find(','))));
    }
    return names;
}

ClassNames read_class_names(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto raw = data::read_client_file(root, {std::string_view("data"), std::string_view("glogic"), kCommentFile});
    if (!raw) {
        log::warn(kGlconstLog, "comment.ini not found");
        return {};
    }
    return scan_class_names(data::decode_text_bytes(data::decrypt_data_file_or_warn(kCommentFile, *raw, keys, kGlconstLog)));
}

}  // namespace vanto::rules
