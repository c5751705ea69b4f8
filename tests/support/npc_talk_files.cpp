#include "support/npc_talk_files.hpp"

#include <gtest/gtest.h>

#include "data/encode_type.hpp"
#include "support/scramble_helpers.hpp"

namespace vanto::test {

const data::DataKeys& npc_talk_keys() {
    static const data::DataKeys keys = with_encode_tables({data::EncodeType::Npctalk});
    return keys;
}

std::vector<std::uint8_t> npc_talk_file(const sample::NpcTalkFile& file) {
    auto bytes = sample::npc_talk_bytes(file, npc_talk_keys());
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

}  // namespace vanto::test
