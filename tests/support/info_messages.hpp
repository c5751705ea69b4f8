#pragma once
// Builders of the field server's buff news (docs/protocol.md, "Buff HUD"),
// written from the wire layouts alone, for the loopback peer and the tests of
// the basic information and the buff HUD.
#include <cstdint>
#include <utility>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::info {

// 1250: the event rates and the speed events.
PeerBytes server_events(float exp, float item, float gold, std::uint32_t speed_mask = 0, std::uint16_t move = 0,
                        std::uint16_t attack_speed = 0, std::uint16_t attack = 0);
// 1251: the power hour.
PeerBytes power_hour(std::uint8_t schedule, std::uint8_t active, std::int32_t until_start, std::int32_t left,
                     float exp, float drop);
// 1252: the premium time.
PeerBytes premium(std::uint8_t on, std::int64_t expiry);
// 1253: an own effect with its (kind, value) impacts.
PeerBytes own_effect(std::uint16_t slot, std::uint32_t skill, std::uint16_t level, float life, float left,
                     const std::vector<std::pair<std::uint32_t, float>>& impacts = {});
// 1254: an own effect ended.
PeerBytes own_effect_ended(std::uint16_t slot);

}  // namespace vanto::test::info
