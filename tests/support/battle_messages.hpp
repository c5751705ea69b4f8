#pragma once
// Builders of the server's battlefield messages and readers of the client's
// battlefield requests, written from their layouts in docs/protocol.md
// "Battlefields" alone (never through the client's readers), for the
// loopback peer and the battlefield tests.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::battle {

enum class Field : std::uint8_t { zurodiv, school_wars, capture_flag };

struct PeerClock {
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
};
struct PeerSchedule {
    std::int32_t id = 1;
    PeerClock last_start{}, last_end{}, start{20, 0}, end{20, 30};
};

// Phase changes: phase 0 is 8 bytes, phases 1..3 carry the seconds left.
PeerMessage phase_change(Field field, std::uint8_t phase, float seconds = 0);
PeerMessage schedule(Field field, const PeerSchedule& s);

struct ZurodivFull {
    PeerSchedule schedule{};
    std::uint32_t phase = 1;
    float seconds = 600;
    std::uint16_t min_level = 10;
    std::uint16_t per_school = 5;
    std::uint8_t registered = 0;
    std::uint8_t queued = 0;
    std::uint16_t queue_position = 0;
};
PeerMessage zurodiv_full(const ZurodivFull& f);  // 4529, 52 bytes
struct SchoolWarsFull {
    PeerSchedule schedule{};
    std::uint32_t phase = 1;
    float seconds = 600;
    std::uint16_t min_level = 10;
    std::uint64_t min_contribution = 100;
    std::uint16_t per_school = 5;
    std::uint16_t kills_to_win = 30;
    std::uint16_t rule_extra = 0;
    std::uint8_t registered = 0;
    std::uint8_t queued = 0;
    std::uint16_t queue_position = 0;
};
PeerMessage schoolwars_full(const SchoolWarsFull& f);  // 4639, 64 bytes
struct CtfFull {
    PeerSchedule schedule{};
    std::uint32_t phase = 1;
    float seconds = 600;
    std::uint16_t min_level = 10;
    std::uint64_t min_contribution = 0;
    std::uint16_t per_team = 10;
    std::uint16_t score_to_win = 3;
    std::uint16_t duration = 900;
    std::uint8_t registered = 0;
    std::uint16_t registered_team = 2;
    std::uint16_t red = 0;
    std::uint16_t blue = 0;
};
PeerMessage ctf_full(const CtfFull& f);  // 4679, 67 bytes

// 4531 (14 bytes with the queue number), 4641 (14), 4681 (18, with the counts).
PeerMessage register_result(Field field, std::uint32_t code, std::uint16_t queue_number = 0,
                            std::uint16_t red = 0, std::uint16_t blue = 0);
PeerMessage rejoin_result(Field field, std::uint32_t code);  // 4536, 4645, 4686
PeerMessage registered(Field field);                          // 4532, 4642
PeerMessage queue_number(Field field, std::uint16_t number);  // 4533, 4643

struct PeerRow {
    std::uint32_t character_id = 1;
    std::string_view name = "Row";  // raw bytes, at most 33
    std::uint16_t school = 0, class_index = 0, team = 0, rank = 1, school_rank = 1, flags = 0;
    std::uint16_t kills = 0, deaths = 0, rebirths = 0, contribution = 0;
    std::uint32_t damage = 0, heal = 0, score = 0;
};
// A row list (4548, 4658, 4692) with its count field, its rows, cut to `size` (0: whole).
PeerMessage ranking_rows(Field field, std::uint16_t count, const std::vector<PeerRow>& rows);
PeerMessage ranking_end(Field field);  // 4549 (14), 4659 (8), 4693 (12)
// A result (4551, 4655, 4691): the winner and up to 10 rows; Zurodiv's with
// its four reward skills at 730.
PeerMessage last_result(Field field, std::uint16_t winner, const std::vector<PeerRow>& rows,
                        std::array<std::uint32_t, 4> skills = {});
PeerMessage winner(Field field, std::uint16_t side, bool full_capture);  // 4546, 4657, 4703 (14 bytes)

PeerMessage tower_capture(std::uint16_t school, std::uint16_t tower, std::uint16_t kind);  // 4541
PeerMessage player_side(std::uint32_t id, std::uint16_t side);                              // 4562
// 3027 of `size` bytes (63, 64 or 65 and more) with the three membership bytes.
PeerBytes land_description(std::uint8_t zurodiv, std::uint8_t school_wars, std::uint8_t capture_flag,
                             std::size_t size = 65);
PeerMessage score_update(std::array<std::array<std::uint16_t, 2>, 3> scores);  // 4653: (score, tie value)
PeerMessage team_assignment(std::uint32_t field_id, std::uint16_t team);          // 4684
PeerMessage flag_carrier(std::uint32_t field_id, bool carrying);                   // 4707
// 4706: the name's bytes as given (no zero added) from 22; `size` 0: 22 + 33.
PeerMessage flag_event(std::uint32_t kind, std::uint16_t team, bool red_away, bool blue_away, std::string_view name,
                       std::size_t size = 0);
PeerMessage marker(std::uint32_t id, bool marked);  // 4712
PeerMessage team_scores(std::uint16_t red, std::uint16_t blue);  // 4701
// 4696: the winner, the two scores and the two flag-away values.
PeerMessage ctf_score_board(std::uint16_t winner, std::uint16_t red, std::uint16_t blue, bool red_away, bool blue_away);
// One team's flag target: kind u16, holder id u32, x, y, z.
struct FlagSpot {
    std::uint16_t kind = 0;
    std::uint32_t holder = 0;
    std::array<float, 3> at{};
};
PeerMessage flag_positions(const FlagSpot& red, const FlagSpot& blue);  // 4708
// 4650: (score, tie value) of each school, the winner, the double-points clock and flag.
PeerMessage schoolwars_score_board(std::array<std::array<std::uint16_t, 2>, 3> scores, std::uint16_t winner,
                                   float clock, bool double_points);
PeerMessage tower_owners(std::array<std::uint16_t, 3> owners, std::uint16_t winner);  // 4543
// 4563: a creature's Zurodiv values (side kind is its record's), the u64 and the u32.
PeerMessage player_values(std::uint32_t id, std::uint64_t a, std::uint32_t b);

// The fields of a battlefield request as docs/protocol.md lays them out.
struct ReadRequest {
    std::uint32_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t character = 0;      // @8
    std::uint16_t level = 0;          // @12 (4530, 4640, 4680)
    std::uint64_t contribution = 0;   // @14 (4640, 4680)
    std::uint32_t action = 0;         // @14 (4530), @22 (4640, 4680)
    std::uint16_t team = 0;           // @26 (4680)
};
ReadRequest read_request(const PeerBytes& m);

}  // namespace vanto::test::battle
