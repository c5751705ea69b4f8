#pragma once
// The bonus-time event: the field server's five messages applied to the
// game's gauge and banner (the game's step counts their seconds every frame),
// and the HUD gauge under the minimap with its tooltip and the banner of a
// bonus period that starts.
//
// The gauge's numbers are the game state's (`tick.bonus_gauge`, which the
// club war timers also read to make room for it; `status.bonus_time`, whose
// level range the level-up rule reads); only the two rates the tooltip shows
// are this feature's.
#include <cstdint>
#include <string>

#include "net/status_wire.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::battlepass {

inline constexpr std::string_view kBonusTimeLog = "VantoClient::bonus_time";
inline constexpr std::string_view kBonusRatesTemplate = "Exp: %.2f Item: %.2f";
inline constexpr std::string_view kBonusRemainingTemplate = "Remaining: %02d:%02d";
inline constexpr std::uint32_t kChargingColour = 0xFFB8F0A0;
inline constexpr std::uint32_t kBonusColour = 0xFFFFB0A0;
inline constexpr float kGaugeWidth = 111.0f;
inline constexpr float kGaugeHeight = 19.0f;
inline constexpr float kTimeBoxWidth = 38.0f;
inline constexpr float kTimeGap = 6.0f;

struct BonusTimeRates {
    float exp = 0, item = 0;
};

// Seconds of the current phase from its start time t: the server clock now
// (the local Unix time with its fraction plus the offset) less t, within
// 0..max(total, 0).
float bonus_time_elapsed(std::int64_t clock_offset, double local_unix_seconds, std::int64_t t, std::int64_t total);

// "mm:ss" of whole seconds; negative counts as 0.
std::string bonus_time_clock(std::int64_t seconds);

// One message applied with the own level; logs it first. `local_unix_seconds`
// is the wall clock with its fraction.
void apply_bonus_time_news(game::GameState& state, BonusTimeRates& rates, const net::BonusTimeNews& news,
                           std::uint16_t level, double local_unix_seconds);

struct BonusGaugeLook {
    ui::FontCell& fonts;
    const ui::UiConfig* config = nullptr;
    const data::GameTextTable* texts = nullptr;
    bool touch = false;
    bool layout_editing = false;  // the HUD layout editor: a sample gauge shows where it goes
    ui::SidePanelLayout side;
    float pointer_x = -1, pointer_y = -1;
    bool configured_place = false;  // the game state asks for BONUSTIME_EVENT_GAUGE's place
};

// Where the gauge stands: the time box's left and top, and the scale.
struct BonusGaugePlace {
    float x = 0, y = 0, scale = 1;
    ui::UiRect whole;  // the time box and the gauge: the tooltip's hover area
};
BonusGaugePlace bonus_gauge_place(const BonusGaugeLook& look, std::uint32_t width, std::uint32_t height);

// The gauge while it is visible (or its sample while the layout is edited),
// with the tooltip under the pointer.
void draw_bonus_time_gauge(ui::UiDrawList& list, const game::GameState& state, const BonusTimeRates& rates,
                           const BonusGaugeLook& look, std::uint32_t width, std::uint32_t height);

// The banner of a bonus period that just started, fading in and out over its life.
void draw_bonus_time_banner(ui::UiDrawList& list, const game::GameState& state, const BonusTimeRates& rates,
                            ui::FontCell& fonts, std::uint32_t width, std::uint32_t height);
// The banner's opacity at an age: in over 0.25 s, out over the last 0.8 s.
float bonus_banner_alpha(float age);

}  // namespace vanto::battlepass
