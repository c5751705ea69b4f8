#pragma once
// The GM tool window's Item summon tab (from user level 30): a search over
// the whole item table by name or by "mid sid", a result list, and the
// quantity and item password fields with the Summon button. The three fields
// are edited through the shared text entry; the typed password is drawn only
// as bullets, never logged, and wiped once used.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gm/gm_request.hpp"
#include "rules/items.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/hud_pieces.hpp"

namespace vanto::game {
struct GameState;
struct GmToolState;
}
namespace vanto::ui {
struct EditState;
class FontCell;
}

namespace vanto::gm {

inline constexpr std::size_t kGmSearchField = 0;
inline constexpr std::size_t kGmQuantityField = 1;
inline constexpr std::size_t kGmPasswordField = 2;
inline constexpr std::size_t kGmQueryMax = 40;
inline constexpr std::size_t kGmQuantityMax = 5;
inline constexpr std::size_t kGmPasswordMax = 40;
// The list shows this many of the matches.
inline constexpr std::size_t kGmShownMax = 400;
// A single item is summoned this many times at most per click.
inline constexpr std::uint32_t kGmSingleMax = 20;

struct GmSummonState {
    // stored[0] the query, [1] the quantity, [2] the password; `editing` is
    // the focus flag and `focused` the field that has it; `edit_buffer` is
    // the live text of the focused field (edit_text below).
    ui::GmFieldContext fields;
    std::vector<std::uint32_t> results;  // every match, ascending by main id, then sub id
    std::size_t shown = 0;
    std::optional<std::string> cached_query;
    std::optional<std::uint32_t> selected;
    float list_scroll = 0;
    // The focused field's text as typed, kept between frames (its storage
    // is reused, and wiped when it held the password).
    std::string edit_text;
    // How many times the results were worked out (a steady query counts none).
    std::uint64_t searches = 0;

    GmSummonState();
    std::string_view query() const { return fields.stored[kGmSearchField]; }
    std::string_view quantity() const { return fields.stored[kGmQuantityField]; }
    bool focused() const { return fields.editing; }
};

using GmItemTable = rules::ItemTable;

// The rectangles of the tab in the window's content rectangle.
struct GmSummonLayout {
    ui::UiRect search, list, bar, selection, quantity, password, summon;
};
GmSummonLayout gm_summon_layout(const ui::UiRect& content);

// The characters of the text entry stored into the focused field through its
// filter: the query's first 40, the quantity's digits (5 at most), the
// password's printable ones (40 at most).
void gm_search_box_input(GmSummonState& s, const std::vector<char32_t>& characters);
// Commits the focused field, focuses `field` and loads its text into the
// entry with the caret at its end; the entry becomes active.
void focus_gm_field(GmSummonState& s, ui::EditState& entry, std::size_t field);
// Commits the focused field, drops the focus and ends the text entry.
void end_gm_field(GmSummonState& s, ui::EditState* entry);
// The password field emptied and its characters wiped, from the field, the
// live text and the entry's storage.
void wipe_gm_password(GmSummonState& s, ui::EditState* entry);

// The results for the query, worked out again only when the query changed.
void refresh_gm_search(GmSummonState& s, const GmItemTable& items);
// The stack limit the summon reads: the record's pile count, at least 1.
std::uint32_t gm_stack_limit(const rules::ItemData& item);

// The Summon action: a status in red for a missing selection or password;
// the requests (through `send`) with their status otherwise. Returns how many
// requests went out.
using GmSummonSend = void (*)(void* owner, const GmBytes& request);
struct GmSender {
    GmSummonSend send = nullptr;
    void* owner = nullptr;
};
std::size_t send_gm_item_summon(GmSummonState& s, const GmItemTable* items, game::GmToolState& status,
                                GmSender sender);

// The tab's step in the window's input step: the fields, the search, the
// list's scrolling, the clicks and the summon. `released` is the release
// this frame (not a drag); `drag` the window's drag record.
struct GmSummonInput {
    const ui::FrameInput& input;
    ui::UiRect content;
    bool released = false;
    bool moved = false;
    bool drag_active = false;
    float drag_start_y = 0;
    float scroll_at_drag = 0;
    bool submitted = false;  // Enter came through the text path
};
std::size_t search_gm_items(GmSummonState& s, ui::EditState* entry, const GmItemTable* items,
                            game::GmToolState& status, const GmSummonInput& in, GmSender sender);

// The tab's drawing.
void draw_gm_summon_tab(ui::UiDrawList& list, ui::FontCell& fonts, const GmSummonState& s, const GmItemTable* items,
                        const game::GmToolState& status, const ui::UiRect& content);

}  // namespace vanto::gm
