#pragma once
// Test substitution tables for the encode types and the scrambling that the
// game's tools apply to a serial file's body.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "data/encode_type.hpp"
#include "data/keys.hpp"

namespace vanto::test {

using EncodeTable = std::array<std::uint8_t, 256>;

// A fixed permutation of 0..255 for each type (different per type); never a real table.
EncodeTable test_encode_table(data::EncodeType type);

// Stores every byte from `from` to the end as table[b], the way scrambled files are written.
void scramble_from(std::vector<std::uint8_t>& bytes, std::size_t from, const EncodeTable& table);
void scramble_from(std::vector<std::uint8_t>& bytes, std::size_t from, data::EncodeType type);

// `base` with the test table of each named type (all of them when the list is empty).
data::DataKeys with_encode_tables(std::initializer_list<data::EncodeType> types = {}, data::DataKeys base = {});
// `base` holding exactly these tables (types not named get no table).
data::DataKeys with_only_encode_tables(std::span<const std::pair<data::EncodeType, EncodeTable>> tables,
                                       data::DataKeys base = {});

}  // namespace vanto::test
