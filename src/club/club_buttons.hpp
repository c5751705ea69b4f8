#pragma once
// The club window's one button list: what the viewer's powers offer on the
// current page, placed in the layout. The drawing draws this list and the
// controller hit-tests the same list, so what shows and what answers a click
// always agree. The powers only decide what the window offers; the server
// decides every request again.
#include <cstdint>
#include <string>
#include <vector>

#include "club/club_layout.hpp"
#include "club/club_state.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::club {

// 0 to 3 are the tabs (the value is the page).
enum class ClubButton : std::uint8_t {
    tab_notice = 0,
    tab_members = 1,
    tab_alliance = 2,
    tab_hostile = 3,
    close = 4,
    dismiss = 5,
    modification = 6,
    amend_username = 7,
    compose = 9,
    notice_ok = 10,
    notice_cancel = 11,
    notice_disband = 12,
    member_expel = 13,
    member_withdraw = 14,
    hand_over = 15,
    sub_master = 16,
    alliance_expel = 17,
    alliance_withdraw = 18,
    alliance_dismiss = 19,
    terminate = 20,
    surrender = 21,
};
constexpr bool is_tab(ClubButton b) { return static_cast<std::uint8_t>(b) <= 3; }

struct ClubButtonRect {
    ClubButton button = ClubButton::close;
    ui::UiRect rect;
};

// An action button and its width in design units.
struct ClubActionWidth {
    ClubButton button = ClubButton::close;
    float width = 50.0f;
};

// What the list depends on beyond the club record.
struct ClubButtonView {
    std::uint32_t own_char_id = 0;
    bool club_battle = false;  // the Hostile tab is offered
    const data::GameTextTable* texts = nullptr;
    ui::FontCell* fonts = nullptr;  // none: labels are not measured
};

std::string club_button_label(const ClubState& club, const data::GameTextTable* texts, ClubButton button);

// Pointer layout: each width grows to its label (translated, measured) plus
// 12, and the first four shrink in proportion when they need more than the
// bar's 279 units. Touch layout: unchanged.
std::vector<ClubActionWidth> measure_club_action_buttons(const ClubState& club, const ClubButtonView& view,
                                                         const ClubWindowLayout& layout,
                                                         std::vector<ClubActionWidth> buttons);
std::vector<ClubButtonRect> place_club_action_buttons(const ClubWindowLayout& layout,
                                                      const std::vector<ClubActionWidth>& buttons);

void club_window_buttons(const ClubState& club, const ClubButtonView& view, const ClubWindowLayout& layout,
                         std::vector<ClubButtonRect>& out);

// The frame's button list, kept by the window's owner so that its room serves
// every frame: the input builds it and the drawing draws that same list; a
// frame whose input did not build it, or whose click changed what the window
// offers, has it built again by the drawing, in the same room.
struct ClubButtonList {
    std::vector<ClubButtonRect> rects;
    bool current = false;  // built this frame from the window as it stands
};
void build_club_buttons(const ClubState& club, const ClubButtonView& view, const ClubWindowLayout& layout,
                        ClubButtonList& list);

}  // namespace vanto::club
