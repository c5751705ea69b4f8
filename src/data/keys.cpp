#include "data/keys.hpp"

#include <openssl/crypto.h>

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>
#include <utility>

#include "data/encode_type.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/secret.hpp"

namespace vanto::data {

namespace keys_detail {

constexpr std::string_view kLogTarget = "VantoClient::keys";

// Encode-type names as a key file spells them (matched ignoring case), by value.
std::string_view encode_name(std::size_t value) {
    return encode_type_name(static_cast<EncodeType>(value));
}

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A value may be written between double quotes to keep blanks at its edges.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

bool needs_quotes(std::string_view v) {
    if (v.empty()) return false;
    return v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t' ||
           (v.size() >= 2 && v.front() == '"' && v.back() == '"');
}

std::optional<std::uint8_t> parse_byte(std::string_view v) {
    int base = 10;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        v.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, base);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 512 hex digits, blanks between them allowed.
std::optional<std::array<std::uint8_t, kEncodeTableSize>> parse_table(std::string_view v) {
    std::array<std::uint8_t, kEncodeTableSize> table{};
    std::size_t digits = 0;
    for (char c : v) {
        if (c == ' ' || c == '\t') continue;
        int d = hex_digit(c);
        if (d < 0 || digits >= 2 * kEncodeTableSize) return std::nullopt;
        std::size_t i = digits / 2;
        table[i] = static_cast<std::uint8_t>(digits % 2 == 0 ? d << 4 : table[i] | d);
        ++digits;
    }
    if (digits != 2 * kEncodeTableSize) return std::nullopt;
    return table;
}

std::optional<std::size_t> encode_type_of(std::string_view name) {
    for (std::size_t i = 1; i < kEncodeTypeCount; ++i)
        if (lower_ascii(encode_name(i)) == name) return i;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (!name.empty() && ec == std::errc() && end == name.data() + name.size() && value >= 1 &&
        value < kEncodeTypeCount)
        return value;
    return std::nullopt;
}

std::optional<std::size_t> key_index_of(std::string_view name) {
    if (name.size() == 4 && name.starts_with("key") && name[3] >= '1' && name[3] <= '8')
        return static_cast<std::size_t>(name[3] - '1');
    return std::nullopt;
}

}  // namespace keys_detail

std::size_t data_key_length(std::uint32_t number) {
    if (number < 1 || number > kDataKeyCount) return 0;
    return number <= 2 ? 16 : 32;
}

Result<DataKeys> parse_data_keys(std::string_view text, std::string_view file_name) {
    using namespace keys_detail;
    DataKeys keys;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    std::string section;
    std::set<std::string> seen;  // "section.name" already given
    std::size_t line_no = 0;
    while (!text.empty()) {
        ++line_no;
        std::size_t nl = text.find('\n');
        std::string_view line = trim_blanks(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        auto error = [&](std::string what) { return fail(fmt::format("{}:{}: {}", file_name, line_no, what)); };

        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return error("a section line must end with ']'");
            section = lower_ascii(trim_blanks(line.substr(1, line.size() - 2)));
            if (section.empty()) return error("empty section name");
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return error("expected 'name = value'");
        std::string name = lower_ascii(trim_blanks(line.substr(0, eq)));
        std::string_view value = unquote(trim_blanks(line.substr(eq + 1)));
        if (name.empty()) return error("a name is missing before '='");
        if (section.empty()) return error(fmt::format("'{}' stands before any section", name));
        // An encode type may be named or numbered; both spellings count as one name.
        std::string canonical = name;
        if (section == "encode")
            if (auto type = encode_type_of(name)) canonical = lower_ascii(encode_name(*type));
        if (!seen.insert(section + "." + canonical).second)
            return error(fmt::format("'{}' is given twice in [{}]", canonical, section));

        if (section == "aes") {
            if (auto index = key_index_of(name)) {
                std::size_t want = data_key_length(static_cast<std::uint32_t>(*index + 1));
                bool printable = std::all_of(value.begin(), value.end(),
                                             [](char c) { return c >= 0x20 && c <= 0x7E; });
                if (value.size() != want || !printable)
                    return error(fmt::format("{} must be {} printable ASCII characters (found {} characters)", name,
                                             want, value.size()));
                keys.aes_keys[*index] = std::string(value);
            } else if (name == "transform_mask" || name == "transform_addend") {
                auto byte = parse_byte(value);
                if (!byte) return error(fmt::format("{} must be a number from 0 to 255", name));
                (name == "transform_mask" ? keys.transform_mask : keys.transform_addend) = *byte;
            } else {
                return error(fmt::format("unknown name '{}' in [aes]", name));
            }
        } else if (section == "encode") {
            auto type = encode_type_of(name);
            if (!type) return error(fmt::format("'{}' is not an encode type", name));
            auto table = parse_table(value);
            if (!table)
                return error(fmt::format("the table of {} must be 256 bytes written as 512 hex digits",
                                         encode_name(*type)));
            keys.encode_tables[*type] = *table;
        } else {
            keys.extra[section + "." + name] = std::string(value);
        }
    }
    return keys;
}

std::string format_data_keys(const DataKeys& keys) {
    using namespace keys_detail;
    std::string out = "; Data-file keys of the Kyn Vastrelon client (docs/keys.md).\n[aes]\n";
    for (std::size_t i = 0; i < kDataKeyCount; ++i)
        if (keys.aes_keys[i]) out += fmt::format("key{} = \"{}\"\n", i + 1, *keys.aes_keys[i]);
    if (keys.transform_mask) out += fmt::format("transform_mask = 0x{:02X}\n", *keys.transform_mask);
    if (keys.transform_addend) out += fmt::format("transform_addend = 0x{:02X}\n", *keys.transform_addend);
    out += "\n[encode]\n";
    for (std::size_t t = 1; t < kEncodeTypeCount; ++t) {
        if (!keys.encode_tables[t]) continue;
        out += lower_ascii(encode_name(t));
        out += " = ";
        for (std::uint8_t b : *keys.encode_tables[t]) out += fmt::format("{:02x}", b);
        out += '\n';
    }
    std::string section;
    for (const auto& [full, value] : keys.extra) {
        std::size_t dot = full.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == full.size()) continue;
        std::string s = full.substr(0, dot);
        if (s != section) {
            section = s;
            out += fmt::format("\n[{}]\n", section);
        }
        if (needs_quotes(value))
            out += fmt::format("{} = \"{}\"\n", full.substr(dot + 1), value);
        else
            out += fmt::format("{} = {}\n", full.substr(dot + 1), value);
    }
    return out;
}

Result<DataKeys> load_data_keys(const std::filesystem::path& root) {
    using namespace keys_detail;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path;
    auto named = platform::env_var(kDataKeysEnvVar);
    if (named && !named->empty()) {
        path = *named;
        if (!fs::is_regular_file(path, ec))
            return fail(fmt::format("{}: the key file named by {} does not exist", path.string(), kDataKeysEnvVar));
    } else {
        path = root / kDataKeysFileName;
        if (!fs::exists(path, ec)) {
            log::info(kLogTarget, "{}: no key file; enciphered and scrambled files cannot be read", path.string());
            return DataKeys{};
        }
    }
    auto size = fs::file_size(path, ec);
    if (!ec && size > kMaxDataKeysFileSize)
        return fail(fmt::format("{}: {} bytes is too large for a key file (limit {})", path.string(), size,
                                kMaxDataKeysFileSize));
    auto bytes = platform::read_file(path);
    if (!bytes) return fail(bytes.error());
    std::string text(bytes->begin(), bytes->end());
    OPENSSL_cleanse(bytes->data(), bytes->size());
    auto keys = parse_data_keys(text, path.string());
    platform::wipe(text);
    if (!keys) return keys;

    std::size_t key_count = std::count_if(keys->aes_keys.begin(), keys->aes_keys.end(),
                                          [](const auto& k) { return k.has_value(); });
    std::size_t table_count = std::count_if(keys->encode_tables.begin(), keys->encode_tables.end(),
                                            [](const auto& t) { return t.has_value(); });
    log::info(kLogTarget, "{}: {} of {} data keys, {} of {} encode tables, {} other constants", path.string(),
              key_count, kDataKeyCount, table_count, kEncodeTypeCount - 1, keys->extra.size());
    return keys;
}

Result<std::vector<std::uint8_t>> data_key_bytes(const DataKeys& keys, std::uint32_t number) {
    if (number < 1 || number > kDataKeyCount) return fail(fmt::format("data key {} does not exist", number));
    const auto& stored = keys.aes_keys[number - 1];
    if (!stored) return fail(fmt::format("data key {} is not configured ({})", number, kDataKeysFileName));
    std::vector<std::uint8_t> key(stored->begin(), stored->end());
    if (number >= 5) {
        if (!keys.transform_mask || !keys.transform_addend) {
            OPENSSL_cleanse(key.data(), key.size());
            return fail(fmt::format("data key transform {} is not configured ({})",
                                    keys.transform_mask ? "addend" : "mask", kDataKeysFileName));
        }
        for (auto& b : key) b = static_cast<std::uint8_t>((b ^ *keys.transform_mask) + *keys.transform_addend);
    }
    return key;
}

}  // namespace vanto::data
