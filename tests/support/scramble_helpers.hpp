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

// Installs the test table of each named type (all of them when the list is empty)
// on top of the keys installed before, and puts the old keys back when it ends.
class ScopedEncodeTables {
public:
    ScopedEncodeTables(std::initializer_list<data::EncodeType> types = {});
    // Installs exactly these tables (types not named get no table).
    explicit ScopedEncodeTables(std::span<const std::pair<data::EncodeType, EncodeTable>> tables);
    ~ScopedEncodeTables();
    ScopedEncodeTables(const ScopedEncodeTables&) = delete;
    ScopedEncodeTables& operator=(const ScopedEncodeTables&) = delete;

private:
    data::DataKeys saved_;
};

}  // namespace vanto::test
