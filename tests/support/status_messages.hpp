#pragma once
// Builders of the field server's status messages, written from their wire
// layouts in docs/protocol.md alone (never through the client's readers), for
// the loopback peer's field script, the sample server and the status tests.
// Each takes the message's size so tests can cut it short; 0 is the full layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/loopback_peer.hpp"

namespace vanto::test::status {

PeerBytes badge_answer(std::uint32_t result, std::string_view name, std::size_t size = 0);
PeerBytes attributes_applied(const std::array<std::uint16_t, 6>& points, std::uint32_t remaining, std::size_t size = 0);
PeerBytes attribute_applied(std::uint32_t slot, std::uint32_t points, std::uint32_t remaining, std::size_t size = 0);

// The character-info answer (4578): the short layout is 1884 bytes, from
// 1892 bytes the names take 36 bytes and the fields after them move by 4.
struct InfoSpec {
    std::uint32_t result = 2;
    std::uint32_t character_number = 0;
    std::uint32_t id = 0;
    std::string_view name = "Ann";
    std::uint32_t class_bits = 1;
    std::uint16_t level = 10;
    std::string_view club = "";
    std::array<std::uint32_t, 21> items{};  // item ids; 0 is written as none (0xFFFFFFFF)
    std::array<std::uint16_t, 6> attributes{};
    std::uint16_t school = 0;
    std::uint32_t attack_min = 0, attack_max = 0;
    std::uint16_t hp = 0, mp = 0, sp = 0;
    std::array<std::uint16_t, 3> skill_power{};
    std::array<std::int16_t, 5> resistances{};
    std::uint32_t defense = 0, hit_rate = 0, avoid_rate = 0;
    std::array<std::uint8_t, 21> grades{};  // the attack grade of each slot's item
    std::uint8_t second_weapon_set = 0;
    std::uint8_t private_flag = 0;
    std::string_view badge = "";
    float extra = 0;
};
PeerBytes character_info(const InfoSpec& spec, std::size_t size = 1884);

// The codex completion line (5968): the codex name in 33 bytes at 8, the text
// from 41 with its zero; `size` cuts it, 0 is the whole message.
PeerBytes codex_completion_line(std::string_view name, std::string_view text, std::size_t size = 0);

// Ours.
PeerBytes revive_item_result(std::uint32_t result);
PeerBytes revive_refused();
PeerBytes probe_answer();
PeerBytes server_time(std::uint64_t unix_seconds);
PeerBytes bonus_time_values(const std::array<std::uint8_t, 8>& bytes, float value);
// The bonus-time event (4299 to 4304); `size` cuts a message short or to its
// least layout (0 keeps it whole with its tail).
PeerBytes bonus_time_info(std::uint32_t min_level, std::uint32_t max_level, std::int32_t charge_seconds,
                          std::int32_t bonus_seconds, float exp_rate, float item_rate, std::size_t size = 0);  // 4301
PeerBytes bonus_time_ended();                                                                          // 4302
PeerBytes bonus_time_starts(std::int64_t start, float exp_rate, float item_rate, std::size_t size = 0);  // 4299
PeerBytes bonus_charge_starts(std::int64_t start, std::size_t size = 0);                                 // 4300
PeerBytes bonus_time_state(bool active, std::int64_t start, std::int32_t charge_seconds, std::int32_t bonus_seconds,
                           std::uint32_t min_level, std::uint32_t max_level);                            // 4304
PeerBytes stat_points(std::uint16_t points);
PeerBytes hostile_club_added(std::uint32_t club, std::uint8_t first, std::uint8_t second, std::string_view text);
PeerBytes hostile_club_removed(std::uint32_t club);
PeerBytes brightness(std::uint32_t value);
PeerBytes living(std::uint32_t value);
PeerBytes free_pk_other_schools(std::uint8_t on);
PeerBytes free_pk(std::uint8_t value, std::uint8_t clear);
PeerBytes skill_learn_result(std::uint32_t skill, std::uint32_t result);
PeerBytes skill_points(std::uint32_t points);
PeerBytes kill_streak(std::uint32_t player, std::uint32_t count, float value, std::uint8_t byte);
PeerBytes workshop_item_reply(std::uint32_t a, std::uint32_t b, std::uint16_t small_a, std::uint16_t small_b,
                              std::uint32_t id, std::string_view text);
PeerBytes respawn_point_result(std::uint32_t flags, std::uint32_t map, std::uint32_t gate);
PeerBytes respawn_mark(std::uint32_t flags, std::uint32_t map, std::uint32_t gate);
PeerBytes recall_mark(std::uint32_t flags, std::uint32_t map, float x, float y, float z);
PeerBytes exp_loss(std::uint64_t exp);
PeerBytes level_up(std::uint32_t skill_points, std::uint16_t level, std::uint16_t stat_points);

}  // namespace vanto::test::status
