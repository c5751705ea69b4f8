#pragma once
// The kill feed and the PK announcement panel: the recent player kills the
// field announces, kept in the game state (oldest first, at most ten; the
// world update ages them and drops them at seven seconds), and drawn at the
// right edge of the screen with both players' class portraits and school
// icons, a kill made or suffered by the own character framed in colour.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hud/hud.hpp"
#include "hud/kill_feed_entry.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::data {
struct TextureIndex;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::hud {

// The class cells (portrait file, tag) by class index, the school cells by
// school index and the versus cell.
struct FeedCell {
    std::string_view file;  // empty: no portrait, the tag is drawn
    std::string_view tag;
};
inline constexpr std::size_t kFeedClasses = 16;
inline constexpr std::size_t kFeedSchools = 3;
extern const std::array<FeedCell, kFeedClasses> kClassCells;
extern const std::array<FeedCell, kFeedSchools> kSchoolCells;
inline constexpr FeedCell kVersusCell{"pkannouncer.png", "VS"};

// Colours (0xRRGGBB; the row's fade is the alpha).
inline constexpr std::uint32_t kOwnVictimFrame = 0x808080;
inline constexpr std::uint32_t kOwnKillerColour = 0xADFF2F;
inline constexpr std::uint32_t kOwnVictimName = 0xFF7060;
inline constexpr std::uint32_t kPlaceholderFill = 0x292524;
inline constexpr std::uint32_t kPlaceholderText = 0xD5B479;
// The control whose top places the pointer feed when there is no minimap.
inline constexpr std::string_view kPkRankControl = "PK_RANK_NOTIFICATION";

// What the panel reads besides the feed.
struct PkPanelView {
    const KillFeed* feed = nullptr;
    bool enabled = true;  // the KillFeed option
    bool touch_layout = false;
    std::uint32_t own_id = 0;
    const ui::UiConfig* config = nullptr;
    const data::TextureIndex* textures = nullptr;
    ui::HudInput side{};  // the minimap block's values
    // The quest tracker's rectangle, from its owner; none without a tracker.
    std::optional<ui::UiRect> quest_tracker{};
    // Panel 31 has a place of the player's: the rows start at the default
    // place (draw_hud_panel moves them), with no control, tracker or height rule.
    bool placed = false;
};

struct PkPanelLayout {
    float u = 1;
    float x = 0;
    float top = 0;
    float pitch = 25;
    float row_width = 319;
    float row_height = 22;
    std::size_t rows = 0;
    std::uint32_t points = 8;
};
PkPanelLayout pk_panel_layout(const PkPanelView& view, std::uint32_t w, std::uint32_t h);

// The rows of the newest entries; nothing when the option is off or the feed empty.
void draw_pk_announcements(ui::UiDrawList& list, ui::FontCell& fonts, const PkPanelView& view, std::uint32_t w,
                           std::uint32_t h);

}  // namespace vanto::hud
