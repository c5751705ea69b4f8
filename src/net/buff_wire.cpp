#include "net/buff_wire.hpp"

#include "platform/log.hpp"

namespace vanto::net {

namespace buff_wire_detail {

using namespace buff_msg;

void server_events(NetSession& s, ByteView m) {
    queue_event(s, ServerEventsChanged{get_f32(m, 8), get_f32(m, 12), get_f32(m, 16), get_u32(m, 20), get_u16(m, 24),
                                       get_u16(m, 26), get_u16(m, 28)});
}
void power_hour(NetSession& s, ByteView m) {
    queue_event(s, PowerHourChanged{get_u8(m, 8), get_u8(m, 9), get_u8(m, 10), get_i32(m, 12), get_i32(m, 16),
                                    get_f32(m, 20), get_f32(m, 24)});
}
void premium(NetSession& s, ByteView m) {
    queue_event(s, PremiumChanged{get_u8(m, 8), static_cast<std::int64_t>(get_u64(m, 12))});
}
void own_effect(NetSession& s, ByteView m) {
    OwnEffectSet e;
    e.slot = get_u16(m, 8);
    e.level = get_u16(m, 10);
    e.skill_id = get_u32(m, 12);
    e.life = get_f32(m, 16);
    e.left = get_f32(m, 20);
    e.count = get_u32(m, 24);
    if (e.count > kMaxEffectImpacts || (m.size() - kOwnEffectMin) / 8 < e.count) {
        log::warn("VantoClient::net", "own effect of slot {}: {} impacts do not fit; dropped", e.slot, e.count);
        return;
    }
    for (std::size_t i = 0; i < e.count; ++i)
        e.impacts[i] = std::uint64_t{get_u32(m, kOwnEffectMin + 8 * i)} |
                       (std::uint64_t{get_u32(m, kOwnEffectMin + 8 * i + 4)} << 32);
    queue_event(s, e);
}
void own_effect_ended(NetSession& s, ByteView m) { queue_event(s, OwnEffectEnded{get_u16(m, 8)}); }

}  // namespace buff_wire_detail

void register_buff_family(MessageRegistry& r) {
    using namespace buff_wire_detail;
    r.add(kServerEvents, kServerEventsMin, server_events);
    r.add(kPowerHour, kPowerHourMin, power_hour);
    r.add(kPremium, kPremiumMin, premium);
    r.add(kOwnEffect, kOwnEffectMin, own_effect);
    r.add(kOwnEffectEnded, kOwnEffectEndedMin, own_effect_ended);
}

NetMessage build_u16_pair_message(std::uint32_t type, std::uint16_t first, std::uint16_t second) {
    MessageBuilder b(type, buff_msg::kPairMessageSize);
    b.u16(kHeaderSize, first).u16(kHeaderSize + 2, second);
    return b.take();
}

void send_u16_pair_message(NetSession& session, std::uint32_t type, std::uint16_t first, std::uint16_t second) {
    const NetMessage m = build_u16_pair_message(type, first, second);
    send_field(session, m);
}

NetMessage build_u32_message(std::uint32_t type, std::uint32_t value) {
    MessageBuilder b(type, buff_msg::kPairMessageSize);
    b.u32(kHeaderSize, value);
    return b.take();
}

void send_u32_message(NetSession& session, std::uint32_t type, std::uint32_t value) {
    const NetMessage m = build_u32_message(type, value);
    send_field(session, m);
}

}  // namespace vanto::net
