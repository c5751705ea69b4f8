#pragma once
// The target panel at the top centre: the current target's kind, level,
// name, health with a trailing loss marker and one row of status icons; for
// another friendly player the grid of action buttons under it; and where the
// pending request cards go below both. Geometry and drawing only: the game
// decides who the target is, which entries it gets and what they do.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "hud/hud.hpp"
#include "hud/status_icons.hpp"
#include "platform/clock.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::hud {

// The action labels, also the actions' keys.
inline constexpr std::string_view kMenuTrade = "Trade";
inline constexpr std::string_view kMenuDuel = "Duel";
inline constexpr std::string_view kMenuParty = "Party";
inline constexpr std::string_view kMenuWhisper = "Whisper";
inline constexpr std::string_view kMenuFriend = "Friend";
inline constexpr std::string_view kMenuEquipment = "Equipment";
inline constexpr std::string_view kMenuMarket = "Market";
inline constexpr std::string_view kMenuClub = "Club";
inline constexpr std::string_view kMenuAlliance = "Alliance";
inline constexpr std::string_view kMenuClubBattle = "Club Battle";
inline constexpr std::string_view kMenuAllianceBattle = "Alliance Battle";
inline constexpr std::size_t kMaxMenuEntries = 11;

// Below this screen width the grid has 3 columns, else 6.
inline constexpr std::uint32_t kWideMenuWidth = 700;
inline constexpr float kMenuRowPitch = 48.0f;
inline constexpr float kMenuEntryHeight = 42.0f;
// A request counts as recent this long: the entry is greyed and not sent again.
inline constexpr auto kRecentRequestLife = std::chrono::seconds(3);
// A clicked status icon shows its details this long.
inline constexpr auto kClickedIconLife = std::chrono::seconds(3);
// The health trail: held after a loss, then shrinking this share of the bar a
// second, a frame counting at most kTrailLongestFrame seconds.
inline constexpr auto kTrailHold = std::chrono::milliseconds(450);
inline constexpr float kTrailShrinkPerSecond = 0.65f;
inline constexpr float kTrailLongestFrame = 0.25f;

struct PlayerMenuEntry {
    ui::UiRect rect;
    std::string_view label;
};

// One status or buff icon of the target.
struct TargetIcon {
    std::uint32_t source_tag = 0;  // 1: tied to a skill
    std::uint32_t skill_id = 0;
    std::uint32_t status_flag = 0;
    std::uint32_t status_kind = 0;  // 1..8
    float remaining = 0;            // seconds, infinite without a timer
    float fraction = 1;
    std::uint16_t level = 0;
    std::uint8_t debuff = 0;
    std::string_view skill_name;    // empty: the skill is unknown
    std::string_view icon_sheet;
    std::uint16_t icon_col = 0, icon_row = 0;
};
struct PlacedIcon {
    ui::UiRect rect;
    TargetIcon icon;
};

// Target kinds.
inline constexpr std::uint16_t kTargetPlayer = 0;
inline constexpr std::uint16_t kTargetNpc = 1;
inline constexpr std::uint16_t kTargetMonster = 2;
inline constexpr std::uint16_t kTargetSummon = 6;

// The panel's content rectangle R (the box reaches beyond it).
ui::UiRect target_panel_rect(const HudView& view, std::uint32_t w, std::uint32_t h);
// The one row of icons; `hidden` receives how many did not fit.
void place_target_icons(const ui::UiRect& r, bool touch, bool friendly_player, std::span<const TargetIcon> icons,
                        std::vector<PlacedIcon>& out, std::size_t& hidden);
// The larger of R's bottom and the icons' bottoms.
float target_panel_bottom(const ui::UiRect& r, std::span<const PlacedIcon> icons);
// R with the close box at its left, down to the panel's bottom.
ui::UiRect target_panel_extent(const ui::UiRect& r, float bottom);

std::uint32_t menu_columns(std::uint32_t screen_w);
// The grid of the labels under the panel.
void layout_menu_grid(std::span<const std::string_view> labels, const ui::UiRect& r, float bottom,
                      std::uint32_t screen_w, std::vector<PlayerMenuEntry>& out);
// The close box left of the panel.
ui::UiRect target_close_rect(const ui::UiRect& r, bool touch);

struct RecentRequest {
    std::string_view label;  // one of the fixed labels
    std::uint32_t target = 0;
    platform::SteadyClock::time_point sent{};
};

// What the panel and its menu keep between frames: the health trail of the
// current target, the clicked icon and the requests sent lately. Emptied at
// each game-stage entry; the trail and the clicked icon also when the target
// changes.
struct TargetMemory {
    bool valid = false;
    std::uint16_t kind = 0;
    std::uint32_t id = 0;
    float trail = 0, last = 0;
    std::optional<platform::SteadyClock::time_point> hold_until;
    std::optional<platform::SteadyClock::time_point> last_frame;
    int clicked_icon = -1;
    platform::SteadyClock::time_point clicked_at{};
    std::vector<RecentRequest> recent;
    // The status durations of the current target (the icons' shrinking share).
    StatusDurations durations;
    // The own skills' status events, which the icons name their skills by;
    // kept over target changes.
    SkillEventRing skill_events;

    void reset() { *this = TargetMemory{}; }
    // This frame's trail for the target's health fraction `f`.
    float update_trail(std::uint16_t kind, std::uint32_t id, float f, platform::SteadyClock::time_point now);
    bool recently_sent(std::string_view label, std::uint32_t target, platform::SteadyClock::time_point now) const;
    void note_sent(std::string_view label, std::uint32_t target, platform::SteadyClock::time_point now);
};

// What the panel shows of its target this frame.
struct TargetPanelView {
    std::uint16_t kind = 0;
    bool own = false;
    bool enemy = false;
    std::uint16_t level = 0;
    std::string_view name;
    std::uint32_t hp = 0, hp_max = 0;
    float trail = 0;
    bool touch = false;
    std::span<const PlacedIcon> icons;
    std::size_t hidden_icons = 0;
    std::span<const PlayerMenuEntry> entries;
    // Entries greyed as sent lately.
    const TargetMemory* memory = nullptr;
    std::uint32_t target_id = 0;
    platform::SteadyClock::time_point now{};
    // The icon whose details box shows, or -1.
    int details_icon = -1;
};

// The panel's commands at its default place (HUD panel 30 moves them).
void draw_target_panel(ui::UiDrawList& out, ui::FontCell& fonts, const TargetPanelView& view, const ui::UiRect& r,
                       std::uint32_t w, std::uint32_t h);

// The kind label and colour; none for a kind without a label.
struct KindLabel {
    std::string_view text;
    std::uint32_t colour = 0xffc8bfad;
};
KindLabel target_kind_label(std::uint16_t kind, bool own, bool enemy);

// ---- Request cards ----

struct RequestCard {
    ui::UiRect card, first_button, second_button;
};
inline constexpr std::size_t kShownRequestCards = 3;
// The shown cards, held in place: the layout is asked for every frame and
// makes no heap call.
class RequestCards {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void push_back(const RequestCard& c) { cards_.at(count_++) = c; }
    const RequestCard& operator[](std::size_t i) const { return cards_[i]; }
    const RequestCard& back() const { return cards_[count_ - 1]; }
    const RequestCard* begin() const { return cards_.data(); }
    const RequestCard* end() const { return cards_.data() + count_; }

private:
    std::array<RequestCard, kShownRequestCards> cards_{};
    std::size_t count_ = 0;
};
struct RequestCardLayout {
    RequestCards cards;
    ui::UiRect header;
    bool more = false;
    ui::UiRect more_line;
    bool touch = false;
};
// What the cards sit under: the panel's extent, the menu's entries and the
// battlefield's school mode.
struct RequestCardInputs {
    ui::UiRect extent;
    std::span<const PlayerMenuEntry> entries;
    bool school_mode = false;
    float overlay_bottom = 0;  // the top-left overlays' bottom
    bool folded = false;
    bool touch = false;
};
std::optional<RequestCardLayout> layout_request_badges(const RequestCardInputs& in, std::uint32_t count,
                                                       std::uint32_t screen_w, std::uint32_t screen_h);

}  // namespace vanto::hud
