#include "data/ini.hpp"

#include <charconv>

#include "data/crypt.hpp"
#include "data/text.hpp"

namespace vanto::data {
namespace ini_detail {

std::vector<std::string> split_values(std::string_view rest) {
    std::vector<std::string> values;
    while (true) {
        auto comma = rest.find(',');
        values.emplace_back(trim_white_space(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}

void parse_line(std::string_view line, std::string& section, IniFile& ini) {
    line = trim_white_space(line);
    if (line.empty() || line.front() == ';' || line.starts_with("//")) return;
    if (line.front() == '[') {
        auto close = line.find(']');
        if (close == std::string_view::npos) return;
        section = ascii_upper(trim_white_space(line.substr(1, close - 1)));
        return;
    }
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return;
    std::string key = ascii_lower(trim_white_space(line.substr(0, eq)));
    std::string_view rest = trim_white_space(line.substr(eq + 1));
    if (auto semi = rest.find(';'); semi != std::string_view::npos) {
        rest = trim_white_space(rest.substr(0, semi));
    }
    ini.sections[section][std::move(key)] = split_values(rest);
}

}  // namespace ini_detail

IniFile parse_ini_text(std::string_view text) {
    IniFile ini;
    std::string section;
    while (!text.empty()) {
        auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (lf == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(lf + 1);
            if (line.ends_with('\r')) line.remove_suffix(1);
        }
        ini_detail::parse_line(line, section, ini);
    }
    return ini;
}

IniFile parse_ini_bytes(std::span<const std::uint8_t> plain_bytes) {
    return parse_ini_text(decode_text_bytes(plain_bytes));
}

std::optional<std::string_view> ini_get(const IniFile& ini, std::string_view section,
                                        std::string_view key, std::size_t index) {
    auto s = ini.sections.find(ascii_upper(section));
    if (s == ini.sections.end()) return std::nullopt;
    auto k = s->second.find(ascii_lower(key));
    if (k == s->second.end() || index >= k->second.size()) return std::nullopt;
    return std::string_view(k->second[index]);
}

std::optional<std::int64_t> parse_ini_int(std::string_view text) { return parse_signed_decimal(text); }

std::optional<std::int64_t> ini_get_int(const IniFile& ini, std::string_view section,
                                        std::string_view key) {
    auto v = ini_get(ini, section, key, 0);
    if (!v) return std::nullopt;
    return parse_ini_int(*v);
}

IniFile load_ini_file(std::string_view file_name, std::span<const std::uint8_t> raw_bytes, const DataKeys& keys) {
    return parse_ini_bytes(decrypt_data_file_or_warn(file_name, raw_bytes, keys, "VantoClient::ini"));
}

}  // namespace vanto::data
