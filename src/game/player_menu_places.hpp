#pragma once
// The target panel's player-menu entries where they appear, as other
// features read them: banners and the battlefield panels place themselves
// below the top-left overlays, of which the entries are one. The panel's
// owner offers it on the stage's services; none offered: no entries.
#include <cstdint>
#include <vector>

#include "ui/draw_list.hpp"

namespace vanto::game {

class PlayerMenuPlaces {
public:
    virtual ~PlayerMenuPlaces() = default;
    // The entries' rectangles for a frame of w x h (none without a target the
    // panel draws); `out` is emptied first and keeps its storage.
    virtual void player_menu_rects(std::uint32_t w, std::uint32_t h, std::vector<ui::UiRect>& out) = 0;
};

}  // namespace vanto::game
