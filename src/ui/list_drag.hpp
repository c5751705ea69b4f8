#pragma once
// A scrolled list dragged by the pointer, as the codex and the ranking window
// scroll theirs: a press in the list arms the drag, a vertical move of more
// than the slack makes it a drag, and while it drags the list follows the
// pointer from where the press found it; every release ends it (and a
// release that ends a drag clicks nothing).
#include <cstdint>

namespace vanto::ui {

enum class ListDragPhase : std::uint8_t { armed = 0, dragging = 1, idle = 2 };
inline constexpr float kListDragSlack = 6.0f;

struct ListDrag {
    float start_y = 0.0f;       // the pointer's y at the press
    float start_scroll = 0.0f;  // the list's scroll at the press
    ListDragPhase phase = ListDragPhase::idle;
};

void arm_list_drag(ListDrag& d, float y, float scroll);
// While the button is held: the phase and, while dragging, the scroll the
// pointer gives, within 0..most.
void follow_list_drag(ListDrag& d, float y, float& scroll, float most);
// The release: the phase it ends.
ListDragPhase end_list_drag(ListDrag& d);

}  // namespace vanto::ui
