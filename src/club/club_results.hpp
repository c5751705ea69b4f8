#pragma once
// The server's answers to the player's club requests: each result code becomes
// a game-text key with its arguments and alert flag, queued as a ClubNotice.
// The tables are data: one per kind of answer, code to key and argument.
#include <cstdint>
#include <string>
#include <string_view>

#include "club/club_state.hpp"
#include "rules/constants.hpp"

namespace vanto::club {

enum class ClubResult : std::uint8_t {
    create,
    join,
    rank_up,
    nickname,
    expel,
    dissolve,
    secede,
    notice,
    sub_master,
    authority,
    alliance_request,
    alliance_expel,
    alliance_secede,
    alliance_dissolve,
    battle_request,
    armistice,
    submission,
};

// What the arguments of a result are made of, as the answer and the state give them.
struct ClubResultFacts {
    std::string_view name{};         // the club name, invited name or member name of the answer
    std::string_view own_club_name{};  // for the mastership handed over
    std::uint32_t value = 0;         // the rank-up answer's value
    std::int64_t time = 0;           // seconds since 1970, UTC
    bool alliance = false;           // the alliance form of a battle answer
};

// Queues the notice (two for a successful leave) of `code` in `kind`'s table.
void push_club_result(ClubState& club, const rules::GameConstants& constants, ClubResult kind, std::uint32_t code,
                      const ClubResultFacts& facts);

// A civil date and time in UTC on the proleptic Gregorian calendar; seconds
// dropped, times before 1970 split the same way (the day is the floor).
struct ClubTime {
    std::int64_t year = 1970;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    friend bool operator==(const ClubTime&, const ClubTime&) = default;
};
ClubTime split_club_time(std::int64_t seconds);
// "YY/MM/DD hh:mm", the two-digit year being the year modulo 100.
std::string club_result_date(std::int64_t seconds);

}  // namespace vanto::club
