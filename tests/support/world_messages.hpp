#pragma once
// Builders of the field server's world messages, written from the layouts of
// docs/protocol.md "Game world (ours)" alone (never through the client's
// readers), for the loopback peer's field script and the game-stage tests.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::world {

// A player record (1100). `length` is the message's size: the record carries
// the parts its length reaches.
struct PlayerSpec {
    std::uint32_t id = 0;
    std::uint32_t map_id = 0;
    std::uint32_t club_id = 0;
    std::string name = "player";
    std::uint32_t badge_version = 0;
    std::uint8_t refresh = 0;
    std::size_t length = 1620;
    std::uint32_t class_bits = 1;
    std::uint32_t points = 100;
    std::array<float, 3> position{};
    bool look = true;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> worn{};  // (item, shown item)
    std::uint8_t mounted = 0;
    std::uint32_t vehicle_item = 0xFFFFFFFFu;
    std::uint32_t vehicle_part0_item = 0xFFFFFFFFu;
    std::uint8_t weapon_set = 0;
    std::optional<std::string> third_text{};
    std::vector<std::array<std::uint32_t, 2>> buffs{};  // (slot, skill)
    std::uint32_t character_number = 0;  // 0: not told
    std::uint32_t alliance_id = 0;       // the alliance's head club, 0: none
    // The battlefield tail (flag u8, u64, u32), 13 bytes after `length`,
    // which must then end the parts the record carries (no lists).
    struct BattlefieldTail {
        std::uint8_t flag = 1;
        std::uint64_t extra_a = 0;
        std::uint32_t extra_b = 0;
    };
    std::optional<BattlefieldTail> battlefield{};
    std::uint16_t school = 0;
};
PeerBytes player_appear(const PlayerSpec& spec);

struct CreatureSpec {
    std::uint32_t id = 0;
    std::uint32_t map_id = 0;
    std::uint32_t class_id = 0;
    std::array<float, 3> position{};
    std::uint32_t points = 50;
    std::uint8_t marked = 0;
    // Zurodiv Wars values (sent when set): the side and the capture progress
    // of the three schools as f32s.
    std::optional<std::uint16_t> zurodiv_side{};
    std::array<float, 3> zurodiv_progress{};
};
PeerBytes creature_appear(const CreatureSpec& spec);

PeerBytes state_word(std::uint32_t id, std::uint32_t word);
PeerBytes weapon_set(std::uint32_t id, std::uint8_t set);
PeerBytes points(std::uint32_t id, std::uint32_t current, std::uint32_t maximum, std::uint8_t event_byte);
PeerBytes riding(std::uint32_t flag, std::uint32_t vehicle_item, std::uint32_t id, std::uint8_t mounted);
// (kind, id) pairs.
PeerBytes leave_view(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& objects);
PeerBytes third_text(std::uint32_t id, std::string_view text);
PeerBytes badge_added(std::uint32_t badge);
PeerBytes contribution(std::uint64_t points);
PeerBytes activity(std::uint32_t points);
PeerBytes destiny_box(std::uint8_t on);
PeerBytes region_land(std::uint8_t kind, std::uint8_t pvp, std::uint32_t map_id, float commission);
PeerBytes request_result(std::uint32_t type, std::uint32_t result);
// The answer to an own map move (1231, ours): action 0 gate, 1 recall, 2
// teleport, 3 instance; code 0 moved.
PeerBytes map_move_result(std::uint32_t action, std::int32_t code, std::uint32_t map_id,
                          std::array<float, 3> position = {});
// One kill of the kill feed (1230).
struct KillSpec {
    std::uint32_t killer_id = 0;
    std::uint32_t victim_id = 0;
    std::uint8_t killer_class = 0;
    std::uint8_t victim_class = 0;
    std::uint8_t killer_school = 0;
    std::uint8_t victim_school = 0;
    std::string killer_name{};
    std::string victim_name{};
};
PeerBytes kill_feed(const KillSpec& kill, std::size_t size = 86);
// Raw field messages of the given layouts.
PeerBytes action_motion(std::uint32_t player, std::uint32_t action, std::size_t size = 16);
PeerBytes booster_off(std::uint32_t player, std::uint8_t byte);
PeerBytes booster_clear(std::uint32_t player, std::size_t size = 12);

// The own riding messages (1160..1164) and the own vehicle (1105, other-player 0).
PeerBytes own_weapon_set(std::uint8_t set);
PeerBytes own_mounted(std::uint8_t mounted);
PeerBytes vehicle_removed();
PeerBytes ride_answer(std::uint32_t code, std::uint8_t active, std::uint8_t remount);
PeerBytes vehicle_refused(std::uint32_t vehicle_item, std::uint32_t refusal);
struct OwnVehicleSpec {
    std::uint32_t item = 0xFFFFFFFFu;
    std::uint32_t kind_override = 0xFFFFFFFFu;
    std::array<std::uint32_t, 7> parts{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                       0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::array<std::uint16_t, 12> colours{};
    std::optional<std::uint32_t> refusal;  // none: the message ends after the block
};
PeerBytes own_vehicle(const OwnVehicleSpec& spec);
PeerBytes own_booster(std::uint8_t booster);
// The weather messages (1165..1167).
PeerBytes default_rain(std::uint32_t value);
struct RainEntrySpec {
    std::uint16_t main = 0, sub = 0;
    std::uint8_t rain = 0;
};
PeerBytes rain_list(const std::vector<RainEntrySpec>& entries);
PeerBytes weather_thunder(std::uint32_t flags, std::uint16_t tag, std::uint16_t main, std::uint16_t sub);

}  // namespace vanto::test::world
