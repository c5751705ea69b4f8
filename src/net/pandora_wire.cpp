#include "net/pandora_wire.hpp"

namespace vanto::net {

namespace pandora_wire_detail {
constexpr std::size_t kEntriesAt = 8;
constexpr std::size_t kPackedEntry = 22, kAlignedEntry = 24;
constexpr std::size_t kPackedChanceAt = 18, kAlignedChanceAt = 20;
constexpr std::size_t kPackedTailAt = 228, kAlignedTailAt = 248;
constexpr std::size_t kPackedStateAt = 229, kAlignedStateAt = 252;
constexpr std::size_t kPackedKindAt = 233, kAlignedKindAt = 256;
}  // namespace pandora_wire_detail

NetMessage pandora_open_request(std::uint32_t payment) {
    return MessageBuilder(pandora_msg::kOpenBox, pandora_msg::kOpenBoxSize).u32(8, payment).take();
}

NetMessage pandora_result_action(std::uint32_t action, std::uint16_t slot) {
    return MessageBuilder(pandora_msg::kResultAction, pandora_msg::kResultActionSize).u32(8, action).u16(12, slot).take();
}

NetMessage pandora_clear_request() { return MessageBuilder(pandora_msg::kClearAll, pandora_msg::kClearAllSize).take(); }

NetMessage pandora_box_state_request() {
    return MessageBuilder(pandora_msg::kBoxState, pandora_msg::kBoxStateSize).take();
}

PandoraSettingsReply read_pandora_settings(ByteView m) {
    return {static_cast<std::int64_t>(get_u64(m, 8)), get_u16(m, 16), get_f32(m, 18), get_f32(m, 22)};
}

PandoraResultsReply read_pandora_results(ByteView m) {
    using namespace pandora_wire_detail;
    PandoraResultsReply out;
    if (m.size() < pandora_msg::kResultsPackedMin) return out;
    out.aligned = m.size() >= pandora_msg::kResultsAlignedMin;
    const std::size_t stride = out.aligned ? kAlignedEntry : kPackedEntry;
    const std::size_t chance_at = out.aligned ? kAlignedChanceAt : kPackedChanceAt;
    for (std::size_t i = 0; i < out.entries.size(); ++i) {
        const std::size_t at = kEntriesAt + i * stride;
        PandoraWireEntry& e = out.entries[i];
        e.slot = get_i32(m, at);
        e.item_id = get_u32(m, at + 4);
        e.price = static_cast<std::int64_t>(get_u64(m, at + 8));
        e.aux = get_u16(m, at + 16);
        e.chance = get_f32(m, at + chance_at);
    }
    out.opened_count = get_u8(m, out.aligned ? kAlignedTailAt : kPackedTailAt);
    out.box_state_value = get_u32(m, out.aligned ? kAlignedStateAt : kPackedStateAt);
    out.box_kind = get_u32(m, out.aligned ? kAlignedKindAt : kPackedKindAt);
    return out;
}

}  // namespace vanto::net
