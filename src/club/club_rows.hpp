#pragma once
// The rows of the club window's list pages (members, alliance clubs,
// battles), built from the club record; the drawing and the controller's hit
// test use the same rows. Also the record and date texts of the window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "club/club_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/stack_text.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::worldmap {
struct MinimapInfo;
}

namespace vanto::club {

inline constexpr std::uint32_t kRowOnlineColour = 0xFFFFFFFF;
inline constexpr std::uint32_t kRowOfflineColour = 0xFFA9A9A9;

struct ClubListRow {
    std::string left;
    std::string right;
    std::uint32_t id = 0;  // character id (members) or club id (alliance, battles)
    std::uint32_t colour = kRowOnlineColour;
    bool flag = true;  // members: online
};

// Where the own character is, for the members' places.
struct ClubRowPlace {
    std::uint32_t own_map_id = 0;
    const worldmap::MinimapInfo* minimap = nullptr;  // the current map's, none without
    const game::GameState* state = nullptr;          // for the map names of other maps
};

// The battle rows' words from the word table, read once per table: the window
// rebuilds its rows every frame and the figures' template is longer than a
// string holds without the heap.
struct ClubRowWords {
    const data::GameTextTable* table = nullptr;
    bool figures_made = false, alliance_made = false;
    std::string figures, alliance_word;
};

// The rows of `page`; the notice page has none. `texts` may be null (the
// built-in words are used). `words`, kept by the caller between calls with
// the same table, spares reading them again; none: read for this call.
void build_club_list_rows(const ClubState& club, ClubPage page, const ClubRowPlace& place,
                          const data::GameTextTable* texts, std::vector<ClubListRow>& out,
                          ClubRowWords* words = nullptr);
std::vector<ClubListRow> build_club_list_rows(const game::GameState& state, const ClubState& club,
                                              const data::GameTextTable* texts);
// Where the own character stands, for the members' places.
ClubRowPlace club_row_place(const game::GameState& state);
// How many rows the current page has, without building them: one a member,
// an alliance club or a battle.
std::size_t club_list_row_count(const ClubState& club);

// "(X,Y)" of a world position on a map with that minimap origin, appended to
// `out`: 50 units a step, truncated toward zero, at least two digits.
void club_member_place_into(std::string& out, float x, float z, float origin_x, float origin_z);

// "3Win 1Lose 0Draw" with the built-in words.
std::string format_battle_record(const data::GameTextTable* texts, const BattleRecord& record);
// The same on the stack, for a window that shows it every frame (cut at the bound).
inline constexpr std::size_t kBattleRecordTextMax = 128;
ui::StackText<kBattleRecordTextMax> battle_record_text(const data::GameTextTable* texts, const BattleRecord& record);

// Year, month, day, hour, minute of a time (seconds since 1970, UTC) as plain digits.
std::array<std::string, 5> split_unix_time(std::int64_t seconds);
// "YYYY/MM/DD hh:mm", zero-padded, in UTC; held in place as a draw command
// holds its text (the window's card shows it every frame).
ui::DrawString club_window_date(std::int64_t seconds);

}  // namespace vanto::club
