#pragma once
// The control builders of the outer pages, and the button and edit-box state
// they use: text buttons, check buttons, window frames, line boxes, labels,
// edit boxes with their managers and carets, choice items and gauges. Each
// builder appends to the tree's arena and returns the new node.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lobby/character_state.hpp"
#include "lobby/outer_shared.hpp"
#include "ui/control_tree.hpp"
#include "ui/edit_state.hpp"

namespace vanto::lobby {

inline constexpr std::string_view kGameTextFace = "GameText";

// The "GameText" style at `point_size`, style word 0x2029.
std::size_t game_text_style(OuterShared& stage, std::uint32_t point_size);

// The number a text button's size class appends to its template ids; a class
// beyond the table is a broken invariant.
std::uint32_t text_button_number(std::size_t size_class);

// Payload access; a node of another kind is a broken invariant.
OuterButton& button_of(OuterShared& stage, std::size_t node);
const OuterButton& button_of(const OuterShared& stage, std::size_t node);
OuterEditBox& edit_box_of(OuterShared& stage, std::size_t node);
const OuterEditBox& edit_box_of(const OuterShared& stage, std::size_t node);
ui::EditManager& edit_manager_of(OuterShared& stage, std::size_t node);

// Brings a node to the size and place of a configured control (an all-zero
// rectangle when the id is not configured); only design rectangles change.
void fit_to_control(OuterShared& stage, std::size_t node, std::string_view target_id);

// -- Builders ---------------------------------------------------------------

// Sets the numeric id even when the control's layout was missing.
void keep_numeric_id(OuterShared& stage, std::size_t node, std::uint32_t numeric_id);
// The toolkit's configure_control and add_control, keeping the numeric id
// when the layout is missing: the page code still finds the control.
void configure(OuterShared& stage, std::size_t node, std::optional<std::size_t> parent, std::string_view control_id,
               std::uint16_t layout_flags, std::uint32_t numeric_id);
std::size_t add_plain(OuterShared& stage, std::size_t parent, std::string_view control_id, std::uint16_t layout_flags,
                      std::uint32_t numeric_id);

// Appends (page id, root) to the page table. The id is also made the root's
// numeric id, so a page whose layout is missing from the configuration still
// answers to its id.
void add_to_page_table(OuterShared& stage, std::uint32_t page_id, std::size_t root);

// A window node with the window group; not configured or attached.
std::size_t add_window_control(OuterShared& stage, std::uint8_t window_group);
std::size_t new_window_node(OuterShared& stage, std::uint8_t window_group);
// An unattached edit box: empty, 256 characters, text colour 0xFFD3D3D3.
std::size_t new_edit_box_node(OuterShared& stage);
// An edit manager configured under `parent` (layout flags 4); the caller
// attaches it once its boxes are in place.
std::size_t add_edit_manager(OuterShared& stage, std::size_t parent, std::string_view control_id,
                             std::uint32_t numeric_id);
std::size_t new_edit_manager_node(OuterShared& stage, std::size_t parent, std::string_view control_id,
                                  std::uint32_t numeric_id);
// A group node configured under `parent` (none: a page root) and attached to it.
std::size_t add_group_control(OuterShared& stage, std::optional<std::size_t> parent, std::string_view control_id,
                              std::uint16_t layout_flags, std::uint32_t numeric_id);
// A text box configured with the layout flags, styled, aligned and attached.
std::size_t add_text_box(OuterShared& stage, std::optional<std::size_t> parent, std::string_view control_id,
                         std::uint16_t layout_flags, std::uint32_t numeric_id, std::size_t style,
                         std::uint32_t text_flags);
// A one-line text box (text flags 1) with layout flags 4 and numeric id 0.
std::size_t add_text_label(OuterShared& stage, std::size_t parent, std::string_view control_id, std::size_t style);

// A button with its hidden pressed or checked image.
std::size_t add_button_control(OuterShared& stage, std::size_t parent, std::string_view button_id,
                               std::string_view state_image_id, std::uint32_t numeric_id, std::uint8_t behaviour);
// A text button from the template "BASIC_TEXT_BUTTON{n}", brought to the
// target control's size and place, with its caption in 0xFFD3D3D3.
std::size_t build_text_button(OuterShared& stage, std::size_t parent, std::size_t size_class,
                              std::uint32_t numeric_id, std::string_view target_id, std::string_view caption);
void set_button_hotkeys(OuterShared& stage, std::size_t button, std::uint8_t first, std::uint8_t second = 0);
// The standard outer window frame (title bar with its text, body) inside a window node.
void build_outer_window(OuterShared& stage, std::size_t window, std::string_view target_id, std::string_view title);
// A framed box inside `node`: the body and the four sides, sized by `target_id`.
void add_frame_controls(OuterShared& stage, std::size_t node, std::optional<std::string_view> body_id,
                        std::optional<std::array<std::string_view, 4>> side_ids, std::string_view target_id);
// The five "BASIC_LINE_BOX_*_{suffix}" pieces inside `group`, sized by `sizing_id`.
void build_line_box(OuterShared& stage, std::size_t group, std::string_view suffix, std::string_view sizing_id);
// A group (layout flags 0x60) carrying a line box; returns the group.
std::size_t add_line_box(OuterShared& stage, std::size_t parent, std::string_view group_id, std::string_view suffix,
                         std::string_view sizing_id);
// The line-box frame "BASIC_LINE_BOX_OUTER_FAT" (thick) or "BASIC_LINE_BOX_OUTER"
// (thin) placed by `key`; returns the group.
std::size_t build_login_frame(OuterShared& stage, std::size_t parent, std::string_view key, bool thick);
// An edit box with its caret under the manager; its tab position follows the
// manager's children.
std::size_t add_edit_box(OuterShared& stage, std::size_t manager, std::uint32_t numeric_id, std::string_view box_id,
                         std::string_view caret_id, std::size_t style, std::size_t max_length);
// The hidden caret of an edit box.
std::size_t add_caret_control(OuterShared& stage, std::size_t box, std::string_view caret_id);
// The choice item K_OFF, K_ON, K_BOX and the hidden, clickable K_FOCUS.
ChoiceItem add_text_row(OuterShared& stage, std::size_t parent, std::string_view key, std::uint32_t numeric_id);
// A gauge: the bar under `parent` and the overlay that is cut to the fill.
ProgressBar add_progress_bar(OuterShared& stage, std::size_t parent, std::string_view bar_id,
                             std::string_view overlay_id);

// -- Buttons and edit boxes ---------------------------------------------------------

void button_set_state(OuterShared& stage, std::size_t button, bool on);
// The caption of a text button; nothing for a button without one.
void set_button_caption(OuterShared& stage, std::size_t button, std::string_view text);

// Replaces the text, cut to the box's limit.
void edit_box_set_text(OuterShared& stage, std::size_t box, std::string_view text);
// Empties the box, overwriting the text it held.
void edit_box_clear(OuterShared& stage, std::size_t box);
// What the box shows: "*" per character when masked.
std::string edit_box_shown_text(const OuterShared& stage, std::size_t box);
// Gives the box the focus unless another box of the tree holds it.
void edit_box_text(OuterShared& stage, std::size_t box);
void edit_box_blur(OuterShared& stage, std::size_t box);
// The edit box of the tree that has the focus.
std::optional<std::size_t> focused_edit_box(const OuterShared& stage);
// Drops the focus of the manager's focused box.
void edit_manager_focused_box(OuterShared& stage, std::size_t manager);
// The focus to the manager's box with that numeric id.
void edit_manager_focus(OuterShared& stage, std::size_t manager, std::uint32_t numeric_id);
// The focus to the next visible box in tab order.
void edit_manager_next_field(OuterShared& stage, std::size_t manager);
// The manager's first box with that numeric id.
std::optional<std::size_t> find_edit_box(const OuterShared& stage, std::size_t manager, std::uint32_t numeric_id);

}  // namespace vanto::lobby
