#pragma once
// Builders of model files for the model-file tests: a serial header, the
// format version where the file keeps its own, and the body, scrambled the way
// the game's tools store it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/encode_type.hpp"
#include "data/keys.hpp"
#include "skin/files.hpp"
#include "support/crypt_helpers.hpp"
#include "support/scramble_helpers.hpp"
#include "support/serial_writer.hpp"

namespace vanto::test {

// The test keys with the mesh-container constants added.
inline data::DataKeys model_test_keys() {
    data::DataKeys keys = test_data_keys();
    skin::store_mxf_keys(skin::MxfKeys{0x3B, 0xA5}, keys);
    return keys;
}

// A character, piece or link file: header version 1, the format version at 132;
// `scrambled` stores the body (from 136) through `type`'s table.
inline std::vector<std::uint8_t> model_file(std::uint32_t version, const SerialWriter& body,
                                            const data::DataKeys& keys,
                                            std::optional<data::EncodeType> type = std::nullopt) {
    SerialWriter w("MODEL", 1);
    w.u32(version).bytes(body.data());
    auto bytes = w.take();
    if (type) scramble_from(bytes, 136, *keys.encode_tables[static_cast<std::size_t>(*type)]);
    return bytes;
}

// A clip configuration or key container: the version is the header's.
inline std::vector<std::uint8_t> anim_file(std::uint32_t version, const SerialWriter& body,
                                           const data::DataKeys& keys,
                                           std::optional<data::EncodeType> type = std::nullopt) {
    SerialWriter w("ANIM", version);
    w.bytes(body.data());
    auto bytes = w.take();
    if (type) scramble_from(bytes, 132, *keys.encode_tables[static_cast<std::size_t>(*type)]);
    return bytes;
}

inline std::string text_of(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

}  // namespace vanto::test
