#pragma once
// The party window: up to eight member rows, the loot rules for items and
// gold, the two switches of the party display, and the leader's or member's
// buttons; a single no-party line without members. Drawn every frame from
// the party record; the input side hit-tests the same geometry.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "social/party.hpp"
#include "social/party_rects.hpp"
#include "ui/draw_list.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::social {

inline constexpr float kPartyWindowWidth = 380.0f;
inline constexpr float kPartyWindowHead = 160.0f;
inline constexpr float kPartyRowHeight = 55.0f;
inline constexpr float kPartyFullHeight = 600.0f;  // the bottom buttons' design y is for R = 8
inline constexpr float kComboListHeight = 56.0f;
inline constexpr std::size_t kComboRows = 4;

// The window's place this frame.
struct PartyWindowFrame {
    float x = 0, y = 0, scale = 1;
    std::uint32_t rows = 1;
    ui::UiRect panel;
    ui::UiRect close;  // the close button's hit rectangle
};

float party_window_scale(bool touch, std::uint32_t w, std::uint32_t h);
std::uint32_t party_window_rows(float scale, std::uint32_t h);
PartyWindowFrame party_window_frame(const PartyState& party, bool touch, std::uint32_t w, std::uint32_t h);
// First shown member and one past the last (both 0 without members).
std::pair<std::uint64_t, std::uint64_t> party_visible_rows(const PartyState& party, std::uint32_t rows);
ui::UiRect party_bottom_control_rect(const ui::UiConfig& config, const PartyWindowFrame& frame, std::string_view id);
ui::UiRect party_combo_list_rect(const ui::UiConfig& config, const PartyWindowFrame& frame, bool money);

// The rule's text: the game text unless blank, else the built-in one at min(code, 3).
std::string party_rule_text(const data::GameTextTable* texts, bool money, std::uint32_t code);
// PARTY_RENEWAL_INFO_TEXT by index, the built-in text when blank.
std::string party_window_text(const data::GameTextTable* texts, std::size_t index);
// MAP_HAVE_NO_PARTY only when it is plain ASCII, else "No party".
std::string party_no_party_text(const data::GameTextTable* texts);

// Class code names by the lowest set bit of (flags | 0x8000), 0 for flags 0.
std::string_view party_class_name(std::uint32_t class_flags);

struct PartyDrawContext {
    const game::GameState& state;
    const PartyState& party;
    const ui::UiConfig& config;
    ui::FontCell& fonts;
    const data::GameTextTable* texts = nullptr;
    bool touch = false;
    std::uint32_t width = 0, height = 0;
    // Kept between frames so the display's own list is not built anew each
    // frame (none: a list of the call's own).
    ui::UiDrawList* scratch = nullptr;
};

void draw_party_window(const PartyDrawContext& c, ui::UiDrawList& list);

}  // namespace vanto::social
