#pragma once
// The NPC service window's pictures: the talk page (title, tabs, greeting,
// status, the menu with its arrows, "End conversation") and the travel page
// (narrow with its map switcher, wide with the map list on the left). The
// layout is the one the controller hit-tests (npc_service_window.hpp).
#include <cstdint>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::quest {

struct NpcServiceWindow;

// What the pages read beside the window: its status line and whether the bag holds a bus ticket.
struct NpcWindowLook {
    std::string_view status_text;
    bool has_ticket = false;
};

// Appends the window's commands to `out` (nothing while it is closed).
void draw_npc_service_window(const NpcServiceWindow& w, const NpcWindowLook& look, ui::FontCell& fonts,
                             std::uint32_t width, std::uint32_t height, ui::UiDrawList& out);

}  // namespace vanto::quest
