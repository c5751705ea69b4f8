#pragma once
// Builders of the game server's ranking answers, written from their layouts
// in docs/protocol.md "Ranking" alone (never through the client's readers),
// for the loopback peer and the ranking's tests; and the sample lists the
// peer and the sample server answer a ranking request with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::ranking {

struct Player {
    std::uint32_t character_id = 0;
    std::string name;
    std::uint16_t level = 1;
    std::uint32_t class_flags = 0;
    std::uint16_t school = 0;
    std::uint32_t online = 0;
    std::uint16_t club_id = 0;
    std::uint16_t badge_version = 0;
    std::string club_name;
    std::uint32_t kills = 0, deaths = 0;  // the 100-byte form
    std::uint64_t gold = 0;               // the 104-byte form
};
struct Club {
    std::uint16_t club_id = 0;
    std::string name;
    std::uint16_t grade = 0, badge_version = 0, alliance = 0, online_members = 0;
    std::uint32_t wins = 0, losses = 0, draws = 0;
};

// The player record in its 100-byte (row) or 104-byte (page) form.
PeerBytes player_record(const Player& p, std::size_t form);
PeerBytes club_record(const Club& c);
// 5958: the wait order (the u32 at 8, then the seconds).
PeerBytes wait_order(float seconds, std::uint32_t flag = 1, std::size_t size = 16);
// 5960: one player row of kind 2 (Kill) or 3..8 (a class list).
PeerBytes player_row(std::uint32_t kind, std::uint16_t position, const Player& p, std::size_t size = 116);
// 5962 (Rich, marker 12) or 5963 (clubs, marker 13): the page's records in
// order; `size` 0 keeps the whole message, a smaller one cuts it.
PeerBytes rich_page(std::uint16_t page, const std::vector<Player>& players, std::uint16_t marker = 12,
                    std::size_t size = 0);
PeerBytes club_page(std::uint16_t page, const std::vector<Club>& clubs, std::uint16_t marker = 13,
                    std::size_t size = 0);

// The answer to one request with the sample lists (sample/sample_ranking.hpp):
// the two pages of the richest, the club page and the single rows, in the
// order they are sent, the own records named by the arguments.
std::vector<PeerBytes> sample_answer(std::uint32_t own_character, std::string_view own_name, std::uint16_t own_club,
                                     std::string_view own_club_name);

}  // namespace vanto::test::ranking
