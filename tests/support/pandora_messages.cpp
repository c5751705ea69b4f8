#include "support/pandora_messages.hpp"

#include <algorithm>

namespace vanto::test::pandora {

PeerBytes settings(std::int64_t gold, std::uint16_t premium, float chance, float delay) {
    return PeerMessage(5970, 26).u64(8, static_cast<std::uint64_t>(gold)).u16(16, premium).f32(18, chance).f32(22, delay);
}

PeerBytes code_reply(std::uint32_t type, std::uint32_t code) { return PeerMessage(type, 12).u32(8, code); }

PeerBytes results(const std::vector<HeldResult>& held, std::uint8_t opened, std::uint32_t state, std::uint32_t kind,
                  std::size_t size) {
    const bool aligned = size >= kAlignedSize;
    const std::size_t stride = aligned ? 24 : 22;
    PeerMessage m(5973, std::max(size, aligned ? kAlignedSize : kPackedSize));
    for (std::size_t i = 0; i < 10; ++i) {
        const HeldResult e = i < held.size() ? held[i] : HeldResult{};
        const std::size_t at = 8 + i * stride;
        m.u32(at, static_cast<std::uint32_t>(e.slot))
            .u32(at + 4, e.item_id)
            .u64(at + 8, static_cast<std::uint64_t>(e.price))
            .u16(at + 16, e.aux)
            .f32(at + (aligned ? 20 : 18), e.chance);
    }
    m.u8(aligned ? 248 : 228, opened).u32(aligned ? 252 : 229, state).u32(aligned ? 256 : 233, kind);
    return m.cut(size);
}

}  // namespace vanto::test::pandora
