#pragma once
// The control kinds that carry behaviour: buttons with their states and
// hotkeys, single-line edit boxes that scroll their text under a blinking
// caret, edit managers that hold a form's keyboard focus, draggable windows,
// and the builders that assemble standard pieces from the configuration.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control_tree.hpp"

namespace vanto::ui {

struct TextSize;

// The numbers build_text_button appends to its control ids, by size index.
inline constexpr std::array<std::uint32_t, 11> kTextButtonSizes = {14, 16, 161, 18, 19, 191, 22, 23, 24, 40, 41};
inline constexpr std::uint32_t kTitleColour = 0xFFF5F5F5;
inline constexpr float kCaretShowFrom = 0.3f;
inline constexpr float kCaretShowTo = 0.6f;

// Payload accessors; a node of another kind is a broken invariant.
ButtonPayload& button_payload(UiTree& tree, std::size_t node);
const ButtonPayload& button_payload(const UiTree& tree, std::size_t node);
EditBox& edit_box_payload(UiTree& tree, std::size_t node);
const EditBox& edit_box_payload(const UiTree& tree, std::size_t node);
EditManager& edit_manager_payload(UiTree& tree, std::size_t node);
bool is_edit_box(const UiTree& tree, std::size_t node);

// Text styles and measuring on the tree's font system, each holding it for the call.
std::size_t game_text_style(UiTree& tree, std::uint32_t point_size);
std::size_t default_game_text_style(UiTree& tree);
TextSize measure_translated(UiTree& tree, std::size_t style, std::string_view text);
// Width of characters min(from, to) .. to, measured untranslated.
std::uint32_t measure_char_range(UiTree& tree, std::span<const char32_t> chars, std::size_t style, std::size_t from,
                                 std::size_t to);

// Brings a composite to the size and position of a configured control (an
// all-zero rectangle when the id is not configured).
void fit_to_target(UiTree& tree, std::size_t node, std::string_view target_id);

// Building.
std::size_t add_button_control(UiTree& tree, std::size_t parent, std::string_view button_id,
                               std::string_view state_image_id, std::uint32_t numeric_id, std::uint8_t behaviour);
std::size_t build_text_button(UiTree& tree, std::size_t parent, std::size_t size_index, std::uint32_t numeric_id,
                              std::string_view target_id, std::string_view caption);
void build_outer_window(UiTree& tree, std::size_t window, std::string_view target_id, std::string_view title);
void add_frame_controls(UiTree& tree, std::size_t node, std::optional<std::string_view> body_id,
                        std::optional<std::array<std::string_view, 4>> side_ids, std::string_view target_id);
// Left piece, stretching middle, right piece; fewer than three ids is a broken invariant.
void add_three_piece_bar(UiTree& tree, std::size_t node, std::span<const std::string> ids);
std::size_t add_edit_box(UiTree& tree, std::size_t manager, std::uint32_t numeric_id, std::string_view box_id,
                         std::string_view caret_id, std::size_t style, std::size_t max_length);
std::size_t add_caret_control(UiTree& tree, std::size_t box, std::string_view caret_id);

// Buttons.
void button_set_state(UiTree& tree, std::size_t button, bool on);

// Edit boxes and managers.
void edit_box_set_text(UiTree& tree, std::size_t box, std::string_view text);
void focus_edit_box(UiTree& tree, std::size_t box);
void edit_box_blur(UiTree& tree, std::size_t box);
// The box's texts, scroll and caret emptied, and the editing characters and
// caret cleared (the composition stays).
void edit_box_empty(UiTree& tree, std::size_t box);
void edit_manager_blur(UiTree& tree, std::size_t manager);
void edit_manager_focus(UiTree& tree, std::size_t manager, std::uint32_t numeric_id);
void edit_manager_next_field(UiTree& tree, std::size_t manager);
// The first child with that numeric id, if any.
std::optional<std::size_t> find_child_by_id(const UiTree& tree, std::size_t parent, std::uint32_t numeric_id);
void commit_focused_edit_box(UiTree& tree);
void update_edit_box_view(UiTree& tree, std::size_t box);
void place_edit_caret(UiTree& tree, std::size_t box);

// The text an account form shows for one field of its edit manager; the live
// text of the focused box only when `live_allowed`.
std::string edit_box_shown_text(const UiTree& tree, std::size_t manager, std::uint32_t numeric_id, bool masked,
                                bool live_allowed);

// Advances the blink of every caret in the subtree, hidden ones included.
void tick_controls(UiTree& tree, std::size_t node);

// The club window's state record, as far as the dialog test reads it.
struct ClubWindowState {
    std::int32_t first = -2;
    std::int64_t node = -1;
    std::uint8_t flag = 0;
    std::uint32_t mode = 2;
    std::uint32_t count = 0;
    std::uint8_t second_flag = 0;
};
// True while a club dialog, menu or request is open (any field away from rest).
bool control_has_modal_state(const ClubWindowState& club);

}  // namespace vanto::ui
