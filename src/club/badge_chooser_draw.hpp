#pragma once
// The badge chooser's screen: the gallery grid (or the file dialog's wait)
// and the preview of the chosen picture as the 16 x 11 badge it becomes. It
// covers the club window and every club dialog. Nothing here changes the state.
#include "club/club_draw.hpp"

namespace vanto::club {

void draw_badge_chooser(const ClubDrawContext& c, ui::UiDrawList& list);

}  // namespace vanto::club
