#include "support/scramble_helpers.hpp"

#include <utility>

namespace vanto::test {

EncodeTable test_encode_table(data::EncodeType type) {
    // b -> (b * k + c) mod 256 is a permutation for every odd k.
    const auto v = static_cast<unsigned>(type);
    const unsigned k = 2 * v + 37;
    const unsigned c = 91 * v + 13;
    EncodeTable t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<std::uint8_t>((b * k + c) & 0xFF);
    return t;
}

void scramble_from(std::vector<std::uint8_t>& bytes, std::size_t from, const EncodeTable& table) {
    for (std::size_t i = from; i < bytes.size(); ++i) bytes[i] = table[bytes[i]];
}

void scramble_from(std::vector<std::uint8_t>& bytes, std::size_t from, data::EncodeType type) {
    scramble_from(bytes, from, test_encode_table(type));
}

data::DataKeys with_encode_tables(std::initializer_list<data::EncodeType> types, data::DataKeys keys) {
    if (types.size() == 0) {
        for (std::uint32_t v = 1; v < data::kEncodeTypeValues; ++v) {
            keys.encode_tables[v] = test_encode_table(static_cast<data::EncodeType>(v));
        }
    } else {
        for (auto type : types) keys.encode_tables[static_cast<std::size_t>(type)] = test_encode_table(type);
    }
    return keys;
}

data::DataKeys with_only_encode_tables(std::span<const std::pair<data::EncodeType, EncodeTable>> tables,
                                       data::DataKeys keys) {
    for (auto& t : keys.encode_tables) t.reset();
    for (const auto& [type, table] : tables) keys.encode_tables[static_cast<std::size_t>(type)] = table;
    return keys;
}

}  // namespace vanto::test
