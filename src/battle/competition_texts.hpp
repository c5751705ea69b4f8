#pragma once
// The texts of the competition window's pages: every visible word comes from
// the game-text table by key and index, with a built-in English text where
// the table has none (or an empty one). The builders read the battlefield
// records and draw nothing and send nothing; `competition_texts` keeps what
// they built until what they read changes.
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/battle_state.hpp"
#include "battle/competition_text_cache.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::battle {

// The game text of key and index, or the fallback (also without a table).
std::string page_text(const data::GameTextTable* texts, std::string_view key, std::size_t index,
                      std::string_view fallback);

// "07:05".
std::string clock_text(const net::BattleClock& at);
// Minutes ":" seconds of a remaining time: truncated, 0 below 0, at most
// 4294967295 seconds; the minutes keep all their digits.
std::string remaining_clock_text(float seconds);
// The first "%02d", else the first "%d" or "%u" (whichever comes first),
// replaced by the value; the rest of the template is copied unchanged.
std::string fill_first_number_directive(std::string_view tpl, std::int64_t value);

std::string ctf_battle_button_label(const CtfState& ctf, const data::GameTextTable* texts, std::uint16_t team);
HistoryRowTexts schoolwars_history_texts(const game::GameState& state, const SchoolWarsState& sw,
                                         const data::GameTextTable* texts);
HistoryRowTexts ctf_history_texts(const CtfState& ctf, const data::GameTextTable* texts);
HistoryRowTexts zurodiv_history_texts(const game::GameState& state, const ZurodivState& z,
                                      const data::GameTextTable* texts);
ui::RichText schoolwars_info_lines(const SchoolWarsState& sw, const data::GameTextTable* texts);
ui::RichText ctf_info_lines(const CtfState& ctf, const data::GameTextTable* texts);
ui::RichText zurodiv_info_lines(const ZurodivState& z, const data::GameTextTable* texts);
ui::RichText schoolwars_reward_lines(const data::GameTextTable* texts);
ui::RichText zurodiv_reward_lines(const data::GameTextTable* texts);
ui::RichText ctf_reward_lines(const data::GameTextTable* texts);
ui::RichText ctf_target_lines(const data::GameTextTable* texts);
BattlePageTexts schoolwars_battle_texts(const SchoolWarsState& sw, const data::GameTextTable* texts);
BattlePageTexts zurodiv_battle_texts(const ZurodivState& z, const data::GameTextTable* texts);
// Without the button label (each team button has its own).
BattlePageTexts ctf_battle_texts(const CtfState& ctf, const data::GameTextTable* texts);

// The window's texts for the shown page (tab 0, 1, else Capture the Flag),
// built again only when the table, the page, a record field they read or the
// shown remaining time changed.
const CompetitionTexts& competition_texts(const game::GameState& state, const BattleState& battle,
                                          const data::GameTextTable* texts);

}  // namespace vanto::battle
