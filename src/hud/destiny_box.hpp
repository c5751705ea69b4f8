#pragma once
// The Destiny Box HUD: a small button with the icon of the box effect that
// runs and a gauge of its time, a banner when a box is picked up, and the
// window that lists the twelve kinds with the switch that lets the character
// pick boxes up at all (in a party only the leader flips it). The switch and
// the leader rule only gate the interface; the server decides.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"

namespace vanto::hud {

inline constexpr std::uint32_t kDestinyBoxKinds = 12;

struct DestinyBoxKind {
    std::string_view icon;    // the HUD icon control
    std::string_view banner;  // the banner control
    std::string_view label;   // the window's label
    bool gauge = false;       // a timed boost shows a gauge
};
// Kind 1..12; null for any other.
const DestinyBoxKind* destiny_box_kind(std::uint32_t kind);

// The box that runs, its banner and after-image, and the window's open flag.
struct DestinyBoxState {
    std::uint8_t open = 0;
    std::uint32_t active_kind = 0;  // 1..12 while a box runs
    float remaining = 0;            // seconds
    float total = 0;
    std::uint32_t banner_kind = 0;  // the box just picked up
    float banner_time = 0;          // seconds since that pickup
    std::uint32_t after_kind = 0;
    std::uint8_t after_flag = 0;
};
// The clocks run on: the remaining time down (the box ends at 0, or at once
// when its time is not a finite number), the banner up.
void advance_destiny_box(DestinyBoxState& box, float dt);

// The box's state as its owner keeps it, offered on the stage's services for
// the developer preview, which puts a boost and its banners in place.
class DestinyBoxRecord {
public:
    virtual ~DestinyBoxRecord() = default;
    virtual DestinyBoxState& destiny_box_state() = 0;
};

// What the piece reads besides its own state.
struct DestinyBoxView {
    bool blocking = false;         // the character window, bag, skill or settings window, NPC shop or talk, a social dialog
    bool request_pending = false;  // a request the player sent waits for its answer
    bool pet_present = false;
    bool touch = false;
    ui::UiRect buff_icons;  // the effect icons' block under the status panel
    bool in_party = false;
    std::uint32_t leader_id = 0;
    std::uint32_t own_id = 0;
};

ui::UiRect destiny_box_button_rect(const DestinyBoxView& view, std::uint32_t w, std::uint32_t h);

struct DestinyBoxWindowLayout {
    ui::UiRect panel, close, toggle;
    std::uint32_t columns = 3, rows = 4;
    float cell_width = 0, pitch = 0, box_width = 0, box_height = 0, icon = 0;
    ui::UiRect box(std::size_t i) const;
};
DestinyBoxWindowLayout destiny_box_window_layout(std::uint32_t w, std::uint32_t h);

// The gauge's fill control and the share it shows (a total of 0 counts as
// 0.001 s; a remaining time that is not a finite number shows an empty gauge).
struct DestinyBoxGauge {
    std::string_view control;
    float share = 0;
};
DestinyBoxGauge destiny_box_gauge(float remaining, float total);
// The whole seconds left, rounded up, with "s"; a time that is not a finite
// number reads "0s" and one past 99999 s reads "99999s".
std::string destiny_box_time_text(float remaining);

// The banner's three layered copies at a time since the pickup: scale and
// alpha of each, alpha 0 for a copy that is not drawn.
struct BannerCopy {
    float scale = 1;
    std::uint32_t alpha = 0;
};
std::array<BannerCopy, 3> destiny_box_banner(float t);

// What one frame's input did, for the owner to carry out.
enum class DestinyBoxAction : std::uint8_t { none, opened, closed, flipped, send_flip, leader_only };
struct DestinyBoxInput {
    bool took = false;  // the piece took the pointer
    DestinyBoxAction action = DestinyBoxAction::none;
};
inline constexpr std::string_view kLeaderOnlyText = "The party leader controls Destiny Box pickup";
DestinyBoxInput handle_destiny_box_input(DestinyBoxState& box, std::uint8_t& pickup, const DestinyBoxView& view,
                                         const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);

// A control's texture stretched over a rectangle in `colour`; nothing when
// the control is missing or has no texture.
void draw_control_image(ui::UiDrawList& list, const ui::UiConfig* config, std::string_view id, const ui::UiRect& rect,
                        std::uint32_t colour = 0xFFFFFFFFu);
// The button, banner and after-image (the low row) and, while open, the window.
void draw_destiny_box(ui::UiDrawList& list, const ui::UiConfig* config, ui::FontCell& fonts, const DestinyBoxState& box,
                      std::uint8_t pickup, const DestinyBoxView& view, std::uint32_t w, std::uint32_t h);

}  // namespace vanto::hud
