#pragma once
// The club window and its dialogs drawn from the club state: the window
// first, then the create, powers, battle application and question dialogs
// stacked above it. Nothing here changes the state.
#include <cstdint>
#include <vector>

#include "club/club_actions.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::club {

struct ClubListRow;
struct ClubRowWords;
struct ClubButtonList;

struct ClubDrawContext {
    const game::GameState& state;
    const ClubState& club;
    const ui::EditState& edit;
    const data::GameTextTable* texts = nullptr;
    ui::FontCell& fonts;
    std::uint32_t own_char_id = 0;
    std::uint32_t width = 0, height = 0;
    // Kept across frames so the list's rows reuse their storage; none: a buffer of the call's own.
    std::vector<ClubListRow>* rows = nullptr;
    // The frame's button list as the input built it, drawn as it stands
    // unless it is no longer current; none: a list of the call's own.
    ClubButtonList* buttons = nullptr;
    // The list's words from the word table, kept with the rows; none: read for the call.
    ClubRowWords* row_words = nullptr;
};

void draw_club_window(const ClubDrawContext& c, ui::UiDrawList& list);
void draw_club_dialogs(const ClubDrawContext& c, ui::UiDrawList& list);

// The panel of every club dialog: shadow, body and frame.
void draw_modal_panel(ui::UiDrawList& list, const ui::UiRect& panel);
// A one-line field; "|" follows the text while focused with the caret on.
void draw_edit_field(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& rect,
                     std::string_view text, bool focused, bool caret_on);

}  // namespace vanto::club
