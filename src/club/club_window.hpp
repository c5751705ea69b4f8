#pragma once
// The club window's controller: the club's per-frame upkeep (the open
// request, badge requests, notices to the HUD, the next question, the
// deferred field focus) and the choice of the club surface that takes the
// frame's input (a question, the create, powers and battle dialogs, or the
// window itself). Nothing is drawn here; the drawing reads the same state.
#include <cstdint>
#include <vector>

#include "club/club_actions.hpp"
#include "club/club_buttons.hpp"
#include "club/club_rows.hpp"

namespace vanto::ui {
class FontCell;
struct FrameInput;
}

namespace vanto::club {

// A second click on the same online member within this many seconds whispers.
inline constexpr float kClubDoubleClickSeconds = 0.4f;
// A press and release this far apart (or more) in height is a drag, not a click.
inline constexpr float kClubClickSlop = 12.0f;
// Badge requests sent in one frame; the rest wait for the next.
inline constexpr std::size_t kBadgeRequestsPerFrame = 16;
inline constexpr std::string_view kNoClubText = "You are not in a club. A party leader can create one at a club manager NPC.";

// The frame's inputs beyond the club context.
struct ClubFrame {
    std::uint32_t width = 0, height = 0;
    bool open_request = false;  // the club key or the game menu's Club entry
    ui::FontCell* fonts = nullptr;
    // The window owner's button list, which the drawing of the same frame
    // draws; none: a list of the call's own.
    ClubButtonList* buttons = nullptr;
};

// True when a club surface took the frame's input.
bool update_club_window(ClubContext& c, const ClubFrame& frame, const ui::FrameInput& in);

// The own character died: the window, the dialogs and the field focus close;
// a question on screen stays and is answered after the revive.
void close_club_surfaces(ClubContext& c);

// The club's dialogs and questions need the input (the window aside).
bool club_modal_open(const ClubState& club);
// Anything of the club is on screen.
bool club_surface_open(const ClubState& club);

// The window's buttons for the frame (shared by the hit test and the drawing).
ClubButtonView club_button_view(const ClubContext& c, ui::FontCell* fonts);

}  // namespace vanto::club
