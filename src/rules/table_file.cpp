#include "rules/table_file.hpp"

#include <fmt/core.h>

#include "data/crypt.hpp"
#include "data/fsys.hpp"
#include "platform/log.hpp"

namespace vanto::rules {

data::EncodeType table_encode_type(std::uint32_t version, EncodeRule rule, data::EncodeType own) {
    switch (rule) {
        case EncodeRule::plain:
            return data::EncodeType::None;
        case EncodeRule::always_own:
            return own;
        case EncodeRule::by_version:
            break;
    }
    if (version >= 0x200) return own;
    if (version >= 0x100) return data::EncodeType::Old;
    return data::EncodeType::None;
}

Result<data::SerialFile> open_table_file(std::vector<std::uint8_t> bytes, const TableFile& spec, const data::DataKeys& keys) {
    if (spec.enciphered) {
        auto plain = data::decrypt_named_data_file(spec.name, bytes, keys, data::TrailingZeros::keep);
        if (!plain) return fail(plain.error());
        bytes = std::move(*plain);
    }
    return data::open_serial_file(std::move(bytes), spec.name, keys);
}

Error unsupported_version(const TableFile& spec, std::uint32_t version) {
    return Error(fmt::format("{}: version 0x{:x} not supported", spec.name, version));
}

std::optional<std::vector<std::uint8_t>> read_table_bytes(const std::filesystem::path& root, const TableFile& spec) {
    auto bytes = data::read_client_file(root, {std::string_view("data"), std::string_view("glogic"), spec.name});
    if (!bytes) log::warn(spec.log_target, "{} not found: {}", spec.name, spec.when_missing);
    return bytes;
}

void log_table_error(const TableFile& spec, const Error& error) {
    log::warn(spec.log_target, "{}", error.full());
}

std::string resolve_text(const data::StringTable& strings, std::string_view key) {
    if (key.empty()) return {};
    auto it = strings.entries.find(key);
    return it == strings.entries.end() ? std::string(key) : it->second;
}

Result<void> expect_end_of_file(const data::SerialFile& file) {
    if (file.remaining() > 0) {
        return fail(fmt::format("{}: {} bytes left after the records", file.name, file.remaining()));
    }
    return {};
}

}  // namespace vanto::rules
