#include "data/string_table.hpp"

#include <fmt/core.h>

#include "data/crypt.hpp"
#include "data/fsys.hpp"
#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::data {

void parse_string_table(std::span<const std::uint8_t> bytes, const DataKeys& keys, StringTable& table) {
    const Bytes plain = decrypt_data_file(bytes, keys);
    const std::string text = decode_text_bytes(plain);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        // A single '/' starts a comment, so a value can never hold one.
        if (const std::size_t slash = line.find('/'); slash != std::string_view::npos) line = line.substr(0, slash);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::string_view key = trim_white_space(line.substr(0, tab));
        std::string_view value = line.substr(tab + 1);
        if (const std::size_t tab2 = value.find('\t'); tab2 != std::string_view::npos) value = value.substr(0, tab2);
        while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
        if (table.entries.find(key) == table.entries.end()) table.entries.emplace(key, value);
    }
}

StringTable load_string_table(const std::filesystem::path& root, std::string_view name, const DataKeys& keys) {
    StringTable table;
    if (!platform::is_plain_component(name)) {
        log::error("VantoClient::text", "string table name refused (not a plain file name): {}", name);
        return table;
    }
    const auto base = read_client_file(root, {std::string_view("data"), std::string_view("glogic"), name});
    if (!base) return table;
    parse_string_table(decrypt_data_file_or_warn(name, *base, keys, "VantoClient::text"), keys, table);
    const auto code = language_folder_code(interface_language());
    if (!code) return table;
    const auto local = read_client_file(
        root, {std::string_view("data"), std::string_view("glogic"), std::string_view("lang"), *code, name});
    if (!local) return table;
    StringTable overlay;
    parse_string_table(
        decrypt_data_file_or_warn(fmt::format("lang/{}/{}", *code, name), *local, keys, "VantoClient::text"), keys,
        overlay);
    for (auto& [key, value] : overlay.entries) table.entries.insert_or_assign(key, std::move(value));
    return table;
}

}  // namespace vanto::data
