#include "rules/exptable.hpp"

#include <fmt/core.h>

#include "data/crypt.hpp"
#include "platform/log.hpp"
#include "rules/layout_io.hpp"

namespace vanto::rules {

namespace exptable_detail {

const TableFile kExpFile{.name = kExpTableFileName,
                         .log_target = kExpTableLog,
                         .when_missing = "no experience table",
                         .own_type = data::EncodeType::None,
                         .encode_rule = EncodeRule::plain,
                         .enciphered = true};

// Our layout, version 0x4B01: u32 level count, then one u64 per level from level 1.
// Deciphering may leave up to one block of zero padding after the entries.
Result<std::vector<std::uint64_t>> decode_exp_4b01(data::SerialFile& file) {
    auto count = file.read_u32();
    if (!count) return fail(count.error());
    if (*count > kMaxExpLevels) {
        return fail(fmt::format("{}: {} levels (at most {})", file.name, *count, kMaxExpLevels));
    }
    if (static_cast<std::uint64_t>(*count) * 8 > file.remaining()) {
        return fail(fmt::format("{}: read past end ({} + {} > {})", file.name, file.position,
                                static_cast<std::uint64_t>(*count) * 8, file.size()));
    }
    std::vector<std::uint64_t> entries(*count);
    LayoutReader io(file);
    for (std::uint64_t& e : entries) io.u64(e);
    if (auto read = io.finish(); !read) return fail(read.error());
    auto rest = file.read_bytes(file.remaining());
    if (!rest) return fail(rest.error());
    bool padding = rest->size() < data::kAesBlockSize;
    for (std::uint8_t b : *rest) padding = padding && b == 0;
    if (!padding) return fail(fmt::format("{}: {} bytes left after the records", file.name, rest->size()));
    return entries;
}

constexpr DecoderEntry<std::uint64_t> kExpDecoders[] = {{kExpTableLayoutVersion, &decode_exp_4b01}};

}  // namespace exptable_detail

std::span<const DecoderEntry<std::uint64_t>> exp_table_decoders() { return exptable_detail::kExpDecoders; }

ExpTable load_exp_table(const std::filesystem::path& root, const data::DataKeys& keys) {
    ExpTable table;
    table.entries = load_table_records<std::uint64_t>(root, exptable_detail::kExpFile, exp_table_decoders(), keys);
    if (!table.entries.empty()) log::info(kExpTableLog, "exptable_max.bin: {} levels", table.entries.size());
    return table;
}

Result<ExpTable> read_exp_table(std::vector<std::uint8_t> bytes, const data::DataKeys& keys) {
    auto file = open_table_file(std::move(bytes), exptable_detail::kExpFile, keys);
    if (!file) return fail(file.error());
    auto entries = decode_table_file<std::uint64_t>(*file, exptable_detail::kExpFile, exp_table_decoders());
    if (!entries) return fail(entries.error());
    return ExpTable{std::move(*entries)};
}

std::vector<std::uint8_t> write_exp_table_file(std::span<const std::uint64_t> entries) {
    LayoutWriter io;
    io.header("EXPTABLE", kExpTableLayoutVersion);
    io.u32(static_cast<std::uint32_t>(entries.size()));
    for (std::uint64_t e : entries) io.u64(e);
    return io.take();
}

std::optional<std::uint64_t> exp_entry(const ExpTable& table, std::uint64_t level) {
    if (level == 0 || level > table.entries.size()) return std::nullopt;
    const std::uint64_t e = table.entries[level - 1];
    if (e < 1 || e > kMaxExpEntry) return std::nullopt;
    return e;
}

}  // namespace vanto::rules
