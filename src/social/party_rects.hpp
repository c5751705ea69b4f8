#pragma once
// Where every party control sits: the interface configuration's rectangle,
// else a built-in one, so the party window and display work with layout
// files that do not describe them. Also the configured images, the
// add-friend test of a member row and the label-and-value row text.
#include <cstdint>
#include <optional>
#include <string_view>

#include "social/party.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::social {

// (x, y, width, height) in design units.
struct DesignRect {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const DesignRect&, const DesignRect&) = default;
};

std::optional<DesignRect> party_default_rect(std::string_view id);
// The configured rectangle when its width or height is positive, else the
// built-in one, else all zero.
DesignRect party_control_rect(const ui::UiConfig& config, std::string_view id);
// The rectangle at origin + units × scale.
inline ui::UiRect place_design(const DesignRect& r, float origin_x, float origin_y, float scale) {
    return ui::xywh(origin_x + r.x * scale, origin_y + r.y * scale, r.w * scale, r.h * scale);
}

// One quad of the control's texture over `rect`; nothing when the control is
// missing or has no texture.
void draw_cfg_image(ui::UiDrawList& list, const ui::UiConfig& config, std::string_view id, const ui::UiRect& rect,
                    std::uint32_t colour);

// Whether row `index` offers the add-friend button: one of the first eight,
// not the own character, not already a friend.
bool party_member_addable(const game::GameState& state, const PartyState& party, std::size_t index);

// The label in white, then the value in its colour beside it, both centred
// on the row's height.
void draw_label_value_text(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t point_size, const ui::UiRect& row,
                           std::string_view label, std::string_view value, std::uint32_t value_colour);
// The value's rectangle: from the label's end to the row's right edge (width 0 past it).
ui::UiRect label_value_rect(const ui::UiRect& row, float label_width);

}  // namespace vanto::social
