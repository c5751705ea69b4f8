#include "rules/codex.hpp"

#include "platform/log.hpp"
#include "rules/layout_io.hpp"
#include "rules/record_list.hpp"

namespace vanto::rules {

namespace codex_detail {

const TableFile kCodexFile{.name = kCodexFileName,
                           .log_target = kCodexLog,
                           .when_missing = "no codex entries",
                           .own_type = data::EncodeType::Activity,
                           .encode_rule = EncodeRule::always_own,
                           .enciphered = false};

// Our codex record, version 0x4B01 (docs/rules-tables.md).
template <class IO>
void codex_fields(IO& io, CodexRecord& r) {
    io.u32(r.id);
    io.u32(r.type);
    io.text(r.name);
    each(io, r.requirements, [](auto& io2, CodexRequirement& q) {
        io2.u32(q.item_id);
        io2.u16(q.count);
        io2.u16(q.grade);
    });
    io.u32(r.amount);
}

constexpr std::uint32_t kMinCodexRecordSize = 4 + 4 + 4 + 5 * 8 + 4;

Result<std::vector<CodexRecord>> decode_codex_4b01(data::SerialFile& file) {
    return read_record_list<CodexRecord>(file, kMaxCodexRecords, kMinCodexRecordSize,
                                         [](LayoutReader& io, CodexRecord& r) { codex_fields(io, r); });
}

constexpr DecoderEntry<CodexRecord> kCodexDecoders[] = {{kCodexLayoutVersion, &decode_codex_4b01}};

}  // namespace codex_detail

std::span<const DecoderEntry<CodexRecord>> codex_decoders() { return codex_detail::kCodexDecoders; }

CodexTable load_codex_table(const std::filesystem::path& root, const data::DataKeys& keys) {
    CodexTable table;
    table.records = load_table_records<CodexRecord>(root, codex_detail::kCodexFile, codex_decoders(), keys);
    if (!table.records.empty()) log::info(kCodexLog, "codex.asf: {} entries", table.records.size());
    return table;
}

Result<std::vector<CodexRecord>> read_codex_records(std::vector<std::uint8_t> bytes, const data::DataKeys& keys) {
    auto file = open_table_file(std::move(bytes), codex_detail::kCodexFile, keys);
    if (!file) return fail(file.error());
    return decode_table_file<CodexRecord>(*file, codex_detail::kCodexFile, codex_decoders());
}

std::vector<std::uint8_t> write_codex_file(std::span<const CodexRecord> records) {
    return write_record_list<CodexRecord>("CODEX", kCodexLayoutVersion, records,
                                          [](LayoutWriter& io, CodexRecord& r) { codex_detail::codex_fields(io, r); });
}

const CodexRecord* find_codex_record(const CodexTable& table, std::uint32_t codex_id) {
    for (const CodexRecord& r : table.records) {
        if (r.id == codex_id) return &r;
    }
    return nullptr;
}

CodexAmounts codex_amounts(const CodexTable& table) {
    CodexAmounts amounts;
    for (const CodexRecord& r : table.records) amounts.insert_or_assign(r.id, r.amount);
    return amounts;
}

}  // namespace vanto::rules
