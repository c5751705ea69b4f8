#include "support/itemmix_writer.hpp"

#include <gtest/gtest.h>

#include "data/encode_type.hpp"
#include "support/scramble_helpers.hpp"

namespace vanto::test {

const data::DataKeys& itemmix_keys() {
    static const data::DataKeys keys = with_encode_tables({data::EncodeType::Old, data::EncodeType::Itemix});
    return keys;
}

std::vector<std::uint8_t> itemmix_file(std::uint32_t file_version, std::span<const sample::ItemMixEntry> records,
                                       std::optional<std::uint32_t> count) {
    auto bytes = sample::itemmix_file(file_version, records, itemmix_keys(), count);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

}  // namespace vanto::test
