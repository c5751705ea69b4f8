#pragma once
// What every binary rule table under data/glogic shares: finding and opening the
// file, the version that picks both its encode type and its record decoder, the
// messages when it is missing or cannot be read, and the id-keyed table the
// records end up in. Each table module supplies only its record decoders.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/encode_type.hpp"
#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "data/string_table.hpp"
#include "platform/error.hpp"
#include "rules/id_table.hpp"

namespace vanto::rules {

// The id-keyed table of a record list, in file order; a later record with an
// id already present replaces the earlier one in place. A record whose id is
// the none id (0xFFFFFFFF) names nothing and is not taken in.
template <class Record>
IdTable<Record> table_of_records(std::vector<Record> records) {
    IdTable<Record> table;
    table.reserve(records.size());
    for (Record& r : records) {
        const std::uint32_t id = r.id;
        if (id != 0xFFFFFFFFu) table.insert(id, std::move(r));
    }
    return table;
}

// How a table file's body is scrambled.
enum class EncodeRule : std::uint8_t {
    by_version,  // 0x200 and above: the file's own type; 0x100..0x1FF: Old; below: plain
    always_own,  // always the file's own type
    plain,       // never scrambled
};

// The encode type of a file version under `rule`. The version split follows the
// sibling loaders whose rule is known (the map list, the item-mix recipes); it
// is an assumption for the tables here and lives in this one place.
data::EncodeType table_encode_type(std::uint32_t version, EncodeRule rule, data::EncodeType own);

struct TableFile {
    std::string_view name;          // under data/glogic
    std::string_view log_target;
    std::string_view when_missing;  // "equipment will not be drawn"
    data::EncodeType own_type = data::EncodeType::None;
    EncodeRule encode_rule = EncodeRule::by_version;
    bool enciphered = false;        // may carry the data-file cipher header
};

template <class Record>
using RecordDecoder = Result<std::vector<Record>> (*)(data::SerialFile&);

template <class Record>
struct DecoderEntry {
    std::uint32_t version;
    RecordDecoder<Record> decode;
};

// Deciphers (when the file may be enciphered) and opens the serial file.
Result<data::SerialFile> open_table_file(std::vector<std::uint8_t> bytes, const TableFile& spec, const data::DataKeys& keys);

// "<file>: version 0x<version> not supported".
Error unsupported_version(const TableFile& spec, std::uint32_t version);

// Switches the body to its encode type (right after the header) and runs the
// decoder of the file's version.
template <class Record>
Result<std::vector<Record>> decode_table_file(data::SerialFile& file, const TableFile& spec,
                                              std::span<const DecoderEntry<Record>> decoders) {
    for (const DecoderEntry<Record>& d : decoders) {
        if (d.version != file.version) continue;
        data::switch_encode_type(file, table_encode_type(file.version, spec.encode_rule, spec.own_type));
        return d.decode(file);
    }
    return std::unexpected(unsupported_version(spec, file.version));
}

// The bytes of data/glogic/<name>, or none after logging "<name> not found: <when missing>".
std::optional<std::vector<std::uint8_t>> read_table_bytes(const std::filesystem::path& root, const TableFile& spec);

// Logs a file that is present but unreadable.
void log_table_error(const TableFile& spec, const Error& error);

// The records of data/glogic/<name>; a missing or unreadable file is logged
// and gives no records.
template <class Record>
std::vector<Record> load_table_records(const std::filesystem::path& root, const TableFile& spec,
                                       std::span<const DecoderEntry<Record>> decoders, const data::DataKeys& keys) {
    auto bytes = read_table_bytes(root, spec);
    if (!bytes) return {};
    auto file = open_table_file(std::move(*bytes), spec, keys);
    if (!file) {
        log_table_error(spec, file.error());
        return {};
    }
    auto records = decode_table_file(*file, spec, decoders);
    if (!records) {
        log_table_error(spec, records.error());
        return {};
    }
    return std::move(*records);
}

// The text a record's string key stands for. An empty key is an empty text; a
// key the table lacks stays visible as itself, so a gap in the tables shows.
std::string resolve_text(const data::StringTable& strings, std::string_view key);

// Fails unless the decoder used the whole body.
Result<void> expect_end_of_file(const data::SerialFile& file);

}  // namespace vanto::rules
