#pragma once
// Window texts from the game-text table with built-in fallbacks, and the
// tooltip texts made from numbers. A game text that is missing or only white
// space is replaced by the window's default.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/game_text.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::ui {

inline constexpr std::string_view kPartyItemOptionKey = "PARTY_MODAL_ITEM_OPTION";
inline constexpr std::string_view kPartyMoneyOptionKey = "PARTY_MODAL_MONEY_OPTION";
inline constexpr std::string_view kPartyRenewalKey = "PARTY_RENEWAL_INFO_TEXT";
inline constexpr std::string_view kSpecialAddKey = "ITEM_ADVANCED_INFO_SPECIAL_ADD_VOL";
inline constexpr std::string_view kExpireDateKey = "ITEM_EXPIRE_DATE";

using OptionDefaults = std::array<std::string_view, 4>;
inline constexpr OptionDefaults kPartyItemOptionDefaults = {"Killer", "Free", "Leader", "Alternate"};
inline constexpr OptionDefaults kPartyMoneyOptionDefaults = {"Killer", "Free", "Leader", "Even Share"};

// The game text (untrimmed) unless blank, else the default at min(index, 3).
std::string party_option_text(const data::GameTextTable& texts, std::string_view key, std::size_t index,
                              const OptionDefaults& defaults);
std::string party_renewal_text(const data::GameTextTable& texts, std::size_t index, std::string_view fallback);

// The objective's own text trimmed, or the default trimmed when it is blank.
std::string objective_text_or_default(std::string_view text, std::string_view fallback);

// What the item tooltip builder lends for its lines.
struct TooltipTextContext {
    std::function<std::string(std::string_view key, std::size_t index)> text;
    std::uint32_t colour = 0xFFFFFFFFu;
};

// Appends "<label> :" and the volume (four decimals, trailing zeros dropped)
// as one line; a volume of 0 adds nothing.
void add_special_add_line(const TooltipTextContext& context, RichText& lines, std::size_t kind, float volume);

// The civil date and time of `seconds` since 1970-01-01 00:00 UTC (no time zone).
struct CivilTime {
    std::int64_t year = 1970;
    int month = 1, day = 1, hour = 0, minute = 0;
    bool operator==(const CivilTime&) const = default;
};
CivilTime civil_time(std::int64_t seconds);

// "yy/mm/dd hh:mm", or the game's own template when it has a '%' directive.
std::string format_expire_date(const data::GameTextTable& texts, std::int64_t seconds);

}  // namespace vanto::ui
