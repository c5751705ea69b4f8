#pragma once
// The server's four ranking answers (whole messages, header included): the
// wait order 5958, one player row 5960, a page of the richest players 5962
// and a page of clubs 5963. Each row answer first becomes a list of row
// updates, then the list is applied; the badge pairs of the applied rows go
// to the club badge cache.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/wire.hpp"
#include "ranking/ranking_state.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::ranking {

// A player record: 100 bytes in a row answer (kills and deaths), 104 in a
// page (gold). Fields past the record's end read as 0.
inline constexpr std::size_t kPlayerRecordRow = 100;
inline constexpr std::size_t kPlayerRecordPage = 104;
inline constexpr std::size_t kClubRecord = 56;
inline constexpr std::size_t kRankingPageRecords = 10;
inline constexpr std::size_t kRankingPageHeader = 14;
inline constexpr std::uint16_t kRichPageMarker = 12;
inline constexpr std::uint16_t kClubPageMarker = 13;

// `record` is the record's bytes only; `form` is 100 or 104.
RankingPlayer read_ranking_row(net::ByteView record, std::size_t form);
RankingClub read_ranking_club(net::ByteView record);

struct RankingUpdate {
    std::size_t category = 0;
    std::size_t position = 0;
    RankingRow row;
};

// The updates a row answer carries (an unexpected kind or marker: none).
void ranking_updates(net::ByteView message, std::vector<RankingUpdate>& out);
// Applies them (also none: the answer still counts); the badge pairs go to
// `marks` in order, club 0 included, whose cache leaves that one alone.
struct BadgePair {
    std::uint32_t club_id = 0;
    std::uint32_t version = 0;
};
void apply_ranking_updates(RankingState& s, std::vector<RankingUpdate>& updates, std::vector<BadgePair>& badges);

// The wait order: true when it applied (its u32 at 8 is 1); the notice text
// goes to `notice`.
bool apply_ranking_wait(RankingState& s, net::ByteView message, std::string& notice);
// "Please wait 2.5 sec(s)." for 2.5 seconds.
std::string ranking_wait_text(float seconds);

// The whole answer on the game stage: the rows and the badge requests, or the
// wait with its alert notice.
void handle_ranking_reply(game::GameState& state, RankingState& s, net::ByteView message);

}  // namespace vanto::ranking
