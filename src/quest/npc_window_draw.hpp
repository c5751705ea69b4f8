#pragma once
// The NPC service window's pictures: the talk page (title, tabs, greeting,
// status, the menu with its arrows, "End conversation") and the travel page
// (narrow with its map switcher, wide with the map list on the left). The
// layout is the one the controller hit-tests (npc_service_window.hpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The talk page's greeting as wrapped and shortened for the window, kept by
// its owner across frames so that a steady frame makes no heap call; rebuilt
// when the text, the fonts, the style or the window's width change.
struct NpcWindowTexts {
    struct Line {
        ui::DrawString text;
        float dy = 0;  // below the first line, paragraph gaps included
    };
    std::vector<Line> greeting_lines;
    std::string greeting;  // the text the lines were made from
    const ui::FontCell* fonts = nullptr;
    std::size_t style = 0;
    std::uint8_t font_style = 0;
    std::uint32_t translation_generation = 0;
    float width = -1;
};

// Appends the window's commands to `out` (nothing while it is closed).
void draw_npc_service_window(const NpcServiceWindow& w, const NpcWindowLook& look, ui::FontCell& fonts,
                             std::uint32_t width, std::uint32_t height, ui::UiDrawList& out, NpcWindowTexts& kept);
// The same with texts made afresh for this one call.
void draw_npc_service_window(const NpcServiceWindow& w, const NpcWindowLook& look, ui::FontCell& fonts,
                             std::uint32_t width, std::uint32_t height, ui::UiDrawList& out);

}  // namespace vanto::quest
