#pragma once
// The windows that show the own character or another player, with the data
// a server would have sent: VANTO_SETTINGS (the settings window open while
// the variable is set, closed otherwise), VANTO_INSPECT (another player's
// inspect answer handed to the dispatcher), VANTO_FONT_PREVIEW (the font
// style), VANTO_CHARACTER_PREVIEW (the character window on a page),
// VANTO_BADGE_PREVIEW (the badges offered) and VANTO_MAP_PREVIEW (the world
// map with its drop list).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "net/item_record.hpp"
#include "net/status_wire.hpp"
#include "platform/error.hpp"
#include "rules/items.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kSettingsVariable = "VANTO_SETTINGS";
inline constexpr std::string_view kInspectVariable = "VANTO_INSPECT";
inline constexpr std::string_view kFontVariable = "VANTO_FONT_PREVIEW";
inline constexpr std::string_view kCharacterVariable = "VANTO_CHARACTER_PREVIEW";
inline constexpr std::string_view kBadgeVariable = "VANTO_BADGE_PREVIEW";
inline constexpr std::string_view kMapVariable = "VANTO_MAP_PREVIEW";

inline constexpr std::string_view kInspectName = "PlayerPreview";
inline constexpr std::uint32_t kInspectId = 500;
inline constexpr std::uint32_t kCharacterPreviewPoints = 333;
inline constexpr float kStatsBottomScroll = 234.0f;
inline constexpr std::uint64_t kLastEquipmentSlot = 20;
inline constexpr std::uint64_t kBadgePreviewCurrency = 35;
inline constexpr std::size_t kBadgePreviewCount = 10;

// The font style of a VANTO_FONT_PREVIEW value: min(n, 3) for a decimal n
// up to 255 (an optional "+"), 0 for anything else.
std::uint8_t font_style_of(std::string_view value);

// What a VANTO_CHARACTER_PREVIEW value asks of the character window.
struct CharacterPage {
    bool bag = false;      // "bag" anywhere
    bool stats = false;    // begins with "stats", 5 bytes or more
    bool outfit = false;   // exactly "outfit"
    bool bottom = false;   // exactly "stats-bottom"
    std::optional<std::uint64_t> slot;  // a decimal number, at most 20
};
CharacterPage character_page_of(std::string_view value);

// The inspected player's 21 worn slots from the bag: each bag item, in bag
// order, whose item record gives a wearable slot (given those filled so
// far) goes there, replacing an earlier one.
std::vector<net::ItemRecord> inspect_equipment(const std::vector<net::ItemRecord>& bag, const rules::ItemTable& items);
// The inspect answer for character 500, "private" without its model.
std::unique_ptr<net::CharacterInfoRecord> inspect_preview_record(std::vector<net::ItemRecord> equipment,
                                                                 bool private_answer);

Result<void> preview_settings(PreviewContext& ctx);
Result<void> preview_inspect(PreviewContext& ctx);
Result<void> preview_font(PreviewContext& ctx);
Result<void> preview_character(PreviewContext& ctx);
Result<void> preview_badges(PreviewContext& ctx);
Result<void> preview_world_map(PreviewContext& ctx);

}  // namespace vanto::preview
