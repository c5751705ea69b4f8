#pragma once
// The body shared by our record-table layouts: a u32 record count, then the
// records one after the other, then nothing. A failing record names its index.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "data/sfile.hpp"
#include "platform/error.hpp"
#include "rules/layout_io.hpp"
#include "rules/table_file.hpp"

namespace vanto::rules {

// `min_record_size` bounds the count by the bytes left before anything is allocated.
template <class Record, class Fields>
Result<std::vector<Record>> read_record_list(data::SerialFile& file, std::uint32_t max_records,
                                             std::uint32_t min_record_size, Fields&& fields) {
    auto count = file.read_u32();
    if (!count) return fail(count.error());
    if (*count > max_records) return fail(fmt::format("{}: {} records (at most {})", file.name, *count, max_records));
    if (static_cast<std::uint64_t>(*count) * min_record_size > file.remaining()) {
        return fail(fmt::format("{}: read past end ({} + {} > {})", file.name, file.position,
                                static_cast<std::uint64_t>(*count) * min_record_size, file.size()));
    }
    std::vector<Record> records(*count);
    LayoutReader io(file);
    for (std::uint32_t i = 0; i < *count; ++i) {
        fields(io, records[i]);
        if (!io.ok()) return fail(io.finish().error().context(fmt::format("{}: record {}", file.name, i)));
    }
    if (auto read = io.finish(); !read) return fail(read.error());
    if (auto end = expect_end_of_file(file); !end) return fail(end.error());
    return records;
}

template <class Record, class Fields>
std::vector<std::uint8_t> write_record_list(std::string_view type_name, std::uint32_t version,
                                            std::span<const Record> records, Fields&& fields) {
    LayoutWriter io;
    io.header(type_name, version);
    io.u32(static_cast<std::uint32_t>(records.size()));
    // The writer only reads the fields it is handed.
    for (const Record& r : records) fields(io, const_cast<Record&>(r));
    return io.take();
}

}  // namespace vanto::rules
