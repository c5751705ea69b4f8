#pragma once
// Small lookups the item tooltip's steps share.
#include <cstdint>
#include <string>
#include <string_view>

#include "inven/inven.hpp"

namespace vanto::inven::itemtip_detail {

// A text of the word table; empty when missing (or without a table).
std::string word(const TooltipUi& ui, std::string_view key, std::size_t index);
// A text of the sentence table; empty when missing.
std::string sentence(const TooltipUi& ui, std::string_view key, std::size_t index);
// The instance's costume record when it names one the item table has.
const rules::ItemData* costume_of(const game::GameState& state, const net::ItemRecord& instance);
// The value of the first option slot of the type, else 0.
std::int16_t random_option(const net::ItemRecord& instance, std::uint8_t type);
// A comment-table scale ("100f"): trailing 'f' removed; 1.0 unless a finite number.
float comment_scale(const game::GameState& state, std::string_view key, std::uint64_t index, std::uint64_t column);
// Truncated toward zero, saturating; NaN gives 0.
std::int64_t saturate_i64(double v);

}  // namespace vanto::inven::itemtip_detail
