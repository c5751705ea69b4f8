#include "club/club_rows.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "club/club_results.hpp"
#include "game/game_state.hpp"
#include "land/maps_list.hpp"
#include "ui/text_templates.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::club {

namespace club_rows_detail {

constexpr std::string_view kBattleFigures = "Kill:%hd(%hd) Death:%hd(%hd)";
constexpr std::string_view kAllianceWord = "Same Club";

// A place step: toward zero, saturated at the ends, 0 for what is not a number.
std::int32_t place_step(float coordinate, float origin) {
    const double v = (std::floor(static_cast<double>(coordinate)) - static_cast<double>(origin)) / 50.0;
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(v));
}

std::string_view member_mark(const ClubInfo& info, const ClubMember& m) {
    if (info.club_id != 0 && m.char_id == info.master_id) return "[M]";
    if ((m.powers & 0x3Fu) == 0) return "[C]";
    if (m.powers & kPowerBattle) return "[D]";
    return "[S]";
}

// The row after the `n` already written, its texts emptied with their storage
// kept: the window rebuilds its rows every frame into the same list.
ClubListRow& next_row(std::vector<ClubListRow>& out, std::size_t& n) {
    if (out.size() <= n) out.emplace_back();
    ClubListRow& row = out[n++];
    row.left.clear();
    row.right.clear();
    row.id = 0;
    row.colour = kRowOnlineColour;
    row.flag = true;
    return row;
}

void member_location(const ClubMember& m, const ClubRowPlace& place, std::string& out) {
    if (m.map_id == place.own_map_id) {
        if (!place.minimap) return;
        club_member_place_into(out, m.position[0], m.position[1], place.minimap->origin_x, place.minimap->origin_z);
        return;
    }
    if (!place.state) return;
    const land::MapEntry* entry = land::find_map_entry(place.state->map_list, land::MapId{m.map_id});
    if (entry) out += entry->map_name;
}

void member_rows(const ClubInfo& info, const ClubRowPlace& place, std::vector<ClubListRow>& out, std::size_t& n) {
    // The online group first, then the offline one, each by ascending id (the map's order).
    for (const auto& [id, m] : info.members) {
        if (!m.online) continue;
        ClubListRow& row = next_row(out, n);
        row.left += member_mark(info, m);
        row.left += m.name;
        member_location(m, place, row.right);
        row.id = id;
    }
    for (const auto& [id, m] : info.members) {
        if (m.online) continue;
        ClubListRow& row = next_row(out, n);
        row.left += m.name;
        row.id = id;
        row.colour = kRowOfflineColour;
        row.flag = false;
    }
}

void alliance_rows(const ClubInfo& info, std::vector<ClubListRow>& out, std::size_t& n) {
    for (const auto& [id, name] : info.alliance_clubs) {
        ClubListRow& row = next_row(out, n);
        row.left += id == info.alliance_id ? "[M]" : "[C]";
        row.left += name;
        row.id = id;
    }
}

void battle_rows(const ClubInfo& info, const data::GameTextTable* texts, ClubRowWords& words,
                 std::vector<ClubListRow>& out, std::size_t& n) {
    if (info.battles.empty()) return;
    if (words.table != texts) {
        words = ClubRowWords{};
        words.table = texts;
    }
    if (!words.figures_made) {
        words.figures = ui::ui_text_or(texts, "CLUB_BATTLE_INFO", 0, kBattleFigures);
        words.figures_made = true;
    }
    // The figures as texts: short numbers, held without the heap.
    std::array<std::string, 4> values;
    for (const auto& [id, b] : info.battles) {
        ClubListRow& row = next_row(out, n);
        row.left += "[VS]";
        if (b.alliance) {
            // Read only once an alliance battle shows: a missing word is told then.
            if (!words.alliance_made) {
                words.alliance_word = ui::ui_text_or(texts, "CLUB_BATTLE_INFO", 4, kAllianceWord);
                words.alliance_made = true;
            }
            row.left += words.alliance_word;
        }
        row.left += ' ';
        row.left += b.opponent_name;
        // The figures go in as texts: the template's widths pad them, and
        // "-" aligns nothing, as the club texts of the data expect.
        const auto number = [](std::string& to, auto v) {
            to.clear();
            fmt::format_to(std::back_inserter(to), "{}", v);
        };
        number(values[0], b.kills);
        number(values[1], b.kill_tally);
        number(values[2], b.deaths);
        number(values[3], b.death_tally);
        ui::format_printf_text_into(row.right, words.figures, values);
        row.id = b.opponent_id;
    }
}

}  // namespace club_rows_detail

void club_member_place_into(std::string& out, float x, float z, float origin_x, float origin_z) {
    using club_rows_detail::place_step;
    fmt::format_to(std::back_inserter(out), "({:02},{:02})", place_step(x, origin_x), place_step(z, origin_z));
}

void build_club_list_rows(const ClubState& club, ClubPage page, const ClubRowPlace& place,
                          const data::GameTextTable* texts, std::vector<ClubListRow>& out, ClubRowWords* words) {
    using namespace club_rows_detail;
    ClubRowWords own_words;
    std::size_t n = 0;
    switch (page) {
        case ClubPage::members: member_rows(club.info, place, out, n); break;
        case ClubPage::alliance: alliance_rows(club.info, out, n); break;
        case ClubPage::hostile: battle_rows(club.info, texts, words ? *words : own_words, out, n); break;
        default: break;
    }
    // Rows past the last keep their storage only while the list does not shrink.
    out.resize(n);
}

ClubRowPlace club_row_place(const game::GameState& state) {
    ClubRowPlace place;
    place.own_map_id = state.map_id;
    place.minimap = state.minimap.minimap ? &*state.minimap.minimap : nullptr;
    place.state = &state;
    return place;
}

std::vector<ClubListRow> build_club_list_rows(const game::GameState& state, const ClubState& club,
                                              const data::GameTextTable* texts) {
    std::vector<ClubListRow> rows;
    build_club_list_rows(club, club.page, club_row_place(state), texts, rows);
    return rows;
}

std::size_t club_list_row_count(const ClubState& club) {
    switch (club.page) {
        case ClubPage::members: return club.info.members.size();
        case ClubPage::alliance: return club.info.alliance_clubs.size();
        case ClubPage::hostile: return club.info.battles.size();
        default: return 0;
    }
}

ui::StackText<kBattleRecordTextMax> battle_record_text(const data::GameTextTable* texts, const BattleRecord& record) {
    return ui::StackText<kBattleRecordTextMax>("{}{} {}{} {}{}", record[0],
                                                ui::ui_text_or(texts, "CLUB_TEXT_STATIC", 10, "Win"), record[1],
                                                ui::ui_text_or(texts, "CLUB_TEXT_STATIC", 11, "Lose"), record[2],
                                                ui::ui_text_or(texts, "CLUB_TEXT_STATIC", 12, "Draw"));
}

std::string format_battle_record(const data::GameTextTable* texts, const BattleRecord& record) {
    return std::string(battle_record_text(texts, record).view());
}

std::array<std::string, 5> split_unix_time(std::int64_t seconds) {
    const ClubTime t = split_club_time(seconds);
    return {fmt::format("{}", t.year), fmt::format("{}", t.month), fmt::format("{}", t.day), fmt::format("{}", t.hour),
            fmt::format("{}", t.minute)};
}

ui::DrawString club_window_date(std::int64_t seconds) {
    const ClubTime t = split_club_time(seconds);
    ui::DrawString out;
    fmt::format_to(std::back_inserter(out), "{:04}/{:02}/{:02} {:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
    return out;
}

}  // namespace vanto::club
