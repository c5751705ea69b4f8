#pragma once
// The full-screen workshop window of ITEM REBUILD, ATTACH COSTUME and REMOVE
// COSTUME, drawn from the workshop's record and the bag with the same
// rectangles its controller tests (workshop/workshop.hpp).
#include <cstdint>
#include <vector>

#include "data/game_text.hpp"
#include "platform/clock.hpp"
#include "ui/draw_list.hpp"
#include "workshop/workshop_entry.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::workshop {

struct WorkshopDrawEnv {
    const game::GameState& state;
    const Workshop& shop;
    ui::FontCell& fonts;
    const data::GameTextTable* texts = nullptr;  // option names and scales (none: "Option {}", factor 1)
    std::uint32_t width = 0, height = 0;
    bool touch_layout = false;
    platform::SteadyClock::time_point now{};
    // Kept by the caller between frames for the candidate list (none: one heap call a frame).
    std::vector<const net::ItemRecord*>* candidates = nullptr;
};

// Appends the window (on ITEM ENCHANT the forge's); nothing while the workshop is closed.
void draw_workshop_window(ui::UiDrawList& list, const WorkshopDrawEnv& env);
// The link icon between the gear and the costume: 18 x 18 centred on the point.
void draw_link_icon(ui::UiDrawList& list, float cx, float cy);
// A line flashes this long after a rebuild changed it.
inline constexpr float kOptionFlashSeconds = 0.6f;

}  // namespace vanto::workshop
