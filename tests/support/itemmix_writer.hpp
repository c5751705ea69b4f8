#pragma once
// Item-mix files for tests: the sample writer's records (every version, any
// count), plain and scrambled through encode types 1 and 16 under the test
// keys' tables.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/keys.hpp"
#include "sample/sample_product.hpp"

namespace vanto::test {

// Keys holding the test tables of encode types 1 and 16.
const data::DataKeys& itemmix_keys();
// The file's bytes under itemmix_keys(), scrambled as the version asks.
std::vector<std::uint8_t> itemmix_file(std::uint32_t file_version, std::span<const sample::ItemMixEntry> records,
                                       std::optional<std::uint32_t> count = std::nullopt);

}  // namespace vanto::test
