#pragma once
// Builders of Zavidid's Box's replies (box settings 5970, the code replies
// 5972, 5975 and 5978, and the held results 5973 in both layouts), written
// from their wire layouts alone, for the loopback peer and the tests.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::pandora {

inline constexpr std::size_t kPackedSize = 237;
inline constexpr std::size_t kAlignedSize = 260;

struct HeldResult {
    std::int32_t slot = -1;
    std::uint32_t item_id = 0xFFFFFFFFu;
    std::int64_t price = 0;
    std::uint16_t aux = 0;
    float chance = 0.0f;
};

// 5970: gold price @8, premium price @16, chance @18, request delay @22.
PeerBytes settings(std::int64_t gold, std::uint16_t premium, float chance, float delay);
// A reply of one u32 code @8 (5972, 5975, 5978).
PeerBytes code_reply(std::uint32_t type, std::uint32_t code);
// 5973 with up to ten places (the rest empty: slot -1, item 0xFFFFFFFF);
// `size` below 260 is the packed layout, from 260 the aligned one; the
// message is cut or grown with zeros to `size`.
PeerBytes results(const std::vector<HeldResult>& held, std::uint8_t opened, std::uint32_t state,
                  std::uint32_t kind, std::size_t size = kPackedSize);

}  // namespace vanto::test::pandora
