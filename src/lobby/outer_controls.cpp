#include "lobby/outer_controls.hpp"
#include "lobby/outer_stage.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/panic.hpp"
#include "ui/cfg.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace controls_detail {

constexpr std::array<std::uint32_t, 11> kTextButtonNumbers = {14, 16, 161, 18, 19, 191, 22, 23, 24, 40, 41};

// The first `limit` characters of the text.
std::string_view cut_chars(std::string_view text, std::size_t limit) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < limit && pos < text.size(); ++n) ui::next_code_point(text, pos);
    return text.substr(0, pos);
}

}  // namespace controls_detail

// A control whose layout is missing keeps its number, so the page code still
// finds it (it only has an empty rectangle).
void keep_numeric_id(OuterShared& stage, std::size_t node, std::uint32_t numeric_id) {
    stage.tree.node(node).numeric_id = numeric_id;
}

namespace controls_detail {

void attach(OuterShared& stage, std::optional<std::size_t> parent, std::size_t node) {
    if (parent) stage.tree.node(*parent).children.push_back(node);
}

}  // namespace controls_detail

std::size_t game_text_style(OuterShared& stage, std::uint32_t point_size) {
    if (!stage.tree.fonts) panic("outer stage without a font system");
    auto fonts = stage.tree.fonts->hold();
    return ui::get_text_style(*fonts, kGameTextFace, point_size, ui::kStandardStyleWord);
}

std::uint32_t text_button_number(std::size_t size_class) {
    if (size_class >= controls_detail::kTextButtonNumbers.size())
        panic(fmt::format("text button size class {} out of range", size_class));
    return controls_detail::kTextButtonNumbers[size_class];
}

OuterButton& button_of(OuterShared& stage, std::size_t node) { return ui::button_payload(stage.tree, node); }

const OuterButton& button_of(const OuterShared& stage, std::size_t node) { return ui::button_payload(stage.tree, node); }

OuterEditBox& edit_box_of(OuterShared& stage, std::size_t node) { return ui::edit_box_payload(stage.tree, node); }

const OuterEditBox& edit_box_of(const OuterShared& stage, std::size_t node) {
    return ui::edit_box_payload(stage.tree, node);
}

ui::EditManager& edit_manager_of(OuterShared& stage, std::size_t node) {
    auto* manager = std::get_if<ui::EditManager>(&stage.tree.node(node).kind);
    if (!manager) panic("not an edit manager");
    return *manager;
}

void fit_to_control(OuterShared& stage, std::size_t node, std::string_view target_id) {
    ui::UiRect target;
    if (const ui::ControlCfg* cfg = ui::find_ui_control(stage.tree.config, target_id)) target = cfg->rect;
    const ui::UiRect own = stage.tree.node(node).design_rect;
    ui::resize_with_parent(stage.tree, node, own, target);
    ui::UiRect& d = stage.tree.node(node).design_rect;
    d = ui::UiRect::from_xywh(target.left, target.top, d.width, d.height);
}

// -- Builders ---------------------------------------------------------------

void configure(OuterShared& stage, std::size_t node, std::optional<std::size_t> parent, std::string_view control_id,
               std::uint16_t layout_flags, std::uint32_t numeric_id) {
    ui::configure_control(stage.tree, node, parent, control_id, layout_flags, numeric_id);
    keep_numeric_id(stage, node, numeric_id);
}

std::size_t add_plain(OuterShared& stage, std::size_t parent, std::string_view control_id, std::uint16_t layout_flags,
                      std::uint32_t numeric_id) {
    const std::size_t node = ui::add_control(stage.tree, parent, control_id, layout_flags, numeric_id);
    keep_numeric_id(stage, node, numeric_id);
    return node;
}

void add_to_page_table(OuterShared& stage, std::uint32_t page_id, std::size_t root) {
    stage.tree.node(root).numeric_id = page_id;
    stage.page_table.push_back({page_id, root});
}

std::size_t add_window_control(OuterShared& stage, std::uint8_t window_group) {
    ui::WindowPayload payload;
    payload.page_kind = window_group;
    return stage.tree.append(payload);
}

std::size_t new_window_node(OuterShared& stage, std::uint8_t window_group) {
    return add_window_control(stage, window_group);
}

std::size_t new_edit_box_node(OuterShared& stage) {
    return stage.tree.append(ui::EditBox{});
}

std::size_t add_edit_manager(OuterShared& stage, std::size_t parent, std::string_view control_id,
                             std::uint32_t numeric_id) {
    const std::size_t node = stage.tree.append(ui::EditManager{});
    configure(stage, node, parent, control_id, ui::ALIGN_TOP, numeric_id);
    return node;
}

std::size_t new_edit_manager_node(OuterShared& stage, std::size_t parent, std::string_view control_id,
                                  std::uint32_t numeric_id) {
    return add_edit_manager(stage, parent, control_id, numeric_id);
}

std::size_t add_group_control(OuterShared& stage, std::optional<std::size_t> parent, std::string_view control_id,
                              std::uint16_t layout_flags, std::uint32_t numeric_id) {
    const std::size_t node = stage.tree.append(ui::GroupControl{});
    configure(stage, node, parent, control_id, layout_flags, numeric_id);
    controls_detail::attach(stage, parent, node);
    return node;
}

std::size_t add_text_box(OuterShared& stage, std::optional<std::size_t> parent, std::string_view control_id,
                         std::uint16_t layout_flags, std::uint32_t numeric_id, std::size_t style,
                         std::uint32_t text_flags) {
    const std::size_t node = ui::new_text_box_node(stage.tree);
    configure(stage, node, parent, control_id, layout_flags, numeric_id);
    ui::text_box_set_style(stage.tree, node, style);
    ui::text_box_of(stage.tree, node).alignment = text_flags;
    ui::text_box_layout(stage.tree, node);
    controls_detail::attach(stage, parent, node);
    return node;
}

std::size_t add_text_label(OuterShared& stage, std::size_t parent, std::string_view control_id, std::size_t style) {
    return ui::add_text_box_control(stage.tree, parent, control_id, style, ui::kTextLeft);
}

std::size_t add_button_control(OuterShared& stage, std::size_t parent, std::string_view button_id,
                               std::string_view state_image_id, std::uint32_t numeric_id, std::uint8_t behaviour) {
    ui::UiTree& tree = stage.tree;
    const std::size_t button = ui::new_button_node(tree);
    configure(stage, button, parent, button_id, ui::ALIGN_TOP, numeric_id);
    keep_numeric_id(stage, button, numeric_id);
    const std::size_t image = tree.append(ui::PlainControl{});
    configure(stage, image, button, state_image_id, ui::ALIGN_TOP, 0);
    tree.node(image).visible = false;
    OuterButton& b = button_of(stage, button);
    b.state_image = image;
    b.behaviour = behaviour;
    tree.node(button).children.push_back(image);
    tree.node(parent).children.push_back(button);
    return button;
}

namespace controls_detail {

// The left, middle and right pieces of a bar.
void add_three_piece_bar(OuterShared& stage, std::size_t node, std::string_view left, std::string_view middle,
                         std::string_view right) {
    add_plain(stage, node, left, ui::ALIGN_TOP, 0);
    add_plain(stage, node, middle, ui::SIZE_X, 0);
    add_plain(stage, node, right, ui::ALIGN_RIGHT, 0);
}

}  // namespace controls_detail

std::size_t build_text_button(OuterShared& stage, std::size_t parent, std::size_t size_class,
                              std::uint32_t numeric_id, std::string_view target_id, std::string_view caption) {
    ui::UiTree& tree = stage.tree;
    const std::uint32_t n = text_button_number(size_class);
    const std::size_t button = ui::new_button_node(tree);
    configure(stage, button, parent, fmt::format("BASIC_TEXT_BUTTON{}", n), ui::SIZE_X, numeric_id);
    keep_numeric_id(stage, button, numeric_id);
    const std::size_t style = game_text_style(stage, 9);
    const std::string image_id = fmt::format("BASIC_TEXT_BUTTON_IMAGE{}", n);

    const std::size_t normal = tree.append(ui::GroupControl{});
    configure(stage, normal, button, image_id, ui::SIZE_X, 0);
    controls_detail::add_three_piece_bar(stage, normal, fmt::format("BASIC_TEXT_BUTTON_IMAGE_LEFT{}", n),
                                         fmt::format("BASIC_TEXT_BUTTON_IMAGE_CENTER{}", n),
                                         fmt::format("BASIC_TEXT_BUTTON_IMAGE_RIGHT{}", n));
    tree.node(button).children.push_back(normal);

    const std::size_t pressed = tree.append(ui::GroupControl{});
    configure(stage, pressed, button, image_id, ui::SIZE_X, 0);
    controls_detail::add_three_piece_bar(stage, pressed, fmt::format("BASIC_TEXT_BUTTON_IMAGE_LEFT_F{}", n),
                                         fmt::format("BASIC_TEXT_BUTTON_IMAGE_CENTER_F{}", n),
                                         fmt::format("BASIC_TEXT_BUTTON_IMAGE_RIGHT_F{}", n));
    // The pressed look shows only while the button is held.
    tree.node(pressed).visible = false;
    tree.node(button).children.push_back(pressed);

    const std::string caption_id = fmt::format("BASIC_TEXT_BUTTON_IMAGE_TEXTBOX{}", n);
    const std::size_t caption_box = ui::new_text_box_node(tree);
    configure(stage, caption_box, button, caption_id, ui::SIZE_X, 0);
    ui::text_box_set_style(tree, caption_box, style);
    // A caption sits in the middle of its button.
    ui::text_box_of(tree, caption_box).alignment = ui::kTextCenterX | ui::kTextCenterY;
    ui::text_box_layout(tree, caption_box);
    tree.node(button).children.push_back(caption_box);
    const std::size_t anchor = add_plain(stage, button, caption_id, ui::SIZE_X, 0);

    OuterButton& b = button_of(stage, button);
    b.behaviour = 1;
    b.press_shift = true;
    b.normal_group = normal;
    b.pressed_group = pressed;
    b.caption = caption_box;
    b.caption_anchor = anchor;

    fit_to_control(stage, button, target_id);
    ui::text_box_set_text(tree, caption_box, caption, kLabelColour);
    tree.node(parent).children.push_back(button);
    return button;
}

void set_button_hotkeys(OuterShared& stage, std::size_t button, std::uint8_t first, std::uint8_t second) {
    OuterButton& b = button_of(stage, button);
    b.hotkey1 = first;
    b.hotkey2 = second;
}

void build_outer_window(OuterShared& stage, std::size_t window, std::string_view target_id, std::string_view title) {
    ui::UiTree& tree = stage.tree;
    const std::size_t style = game_text_style(stage, 9);
    const std::size_t bar = tree.append(ui::GroupControl{});
    configure(stage, bar, window, "OUTER_WINDOW_TITLE", ui::SIZE_X, 1);
    add_plain(stage, bar, "OUTER_WINDOW_TITLE_LEFT", ui::ALIGN_TOP, 0);
    add_plain(stage, bar, "OUTER_WINDOW_TITLE_MID", ui::SIZE_X, 0);
    add_plain(stage, bar, "OUTER_WINDOW_TITLE_RIGHT", ui::ALIGN_RIGHT, 0);
    const std::size_t title_box = ui::new_text_box_node(tree);
    configure(stage, title_box, bar, "OUTER_WINDOW_TEXTBOX", ui::SIZE_X, 0);
    ui::text_box_set_style(tree, title_box, style);
    ui::text_box_set_text(tree, title_box, title, 0xFFF5F5F5);
    tree.node(bar).children.push_back(title_box);
    tree.node(window).children.push_back(bar);

    const std::size_t body = tree.append(ui::GroupControl{});
    configure(stage, body, window, "OUTER_WINDOW_BODY", ui::SIZE_X | ui::SIZE_Y, 4);
    add_plain(stage, body, "OUTER_WINDOW_BODY_LEFT", ui::SIZE_Y, 0);
    add_plain(stage, body, "OUTER_WINDOW_BODY_UP", ui::SIZE_X, 0);
    add_plain(stage, body, "OUTER_WINDOW_BODY_MAIN", ui::SIZE_X | ui::SIZE_Y, 0);
    add_plain(stage, body, "OUTER_WINDOW_BODY_DOWN", ui::SIZE_X | ui::ALIGN_BOTTOM, 0);
    add_plain(stage, body, "OUTER_WINDOW_BODY_RIGHT", ui::SIZE_Y | ui::ALIGN_RIGHT, 0);
    tree.node(window).children.push_back(body);

    fit_to_control(stage, window, target_id);
    if (auto* payload = std::get_if<ui::WindowPayload>(&tree.node(window).kind)) payload->framed = true;
}

void add_frame_controls(OuterShared& stage, std::size_t node, std::optional<std::string_view> body_id,
                        std::optional<std::array<std::string_view, 4>> side_ids, std::string_view target_id) {
    if (body_id) add_plain(stage, node, *body_id, ui::SIZE_X | ui::SIZE_Y, 0);
    if (side_ids) {
        add_plain(stage, node, (*side_ids)[0], ui::SIZE_Y, 0);
        add_plain(stage, node, (*side_ids)[1], ui::SIZE_Y | ui::ALIGN_RIGHT, 0);
        add_plain(stage, node, (*side_ids)[2], ui::SIZE_X, 0);
        add_plain(stage, node, (*side_ids)[3], ui::SIZE_X | ui::ALIGN_BOTTOM, 0);
    }
    fit_to_control(stage, node, target_id);
}

void build_line_box(OuterShared& stage, std::size_t group, std::string_view suffix, std::string_view sizing_id) {
    const std::string body = fmt::format("BASIC_LINE_BOX_BODY_{}", suffix);
    const std::string left = fmt::format("BASIC_LINE_BOX_LEFT_{}", suffix);
    const std::string right = fmt::format("BASIC_LINE_BOX_RIGHT_{}", suffix);
    const std::string top = fmt::format("BASIC_LINE_BOX_TOP_{}", suffix);
    const std::string bottom = fmt::format("BASIC_LINE_BOX_BOTTOM_{}", suffix);
    add_frame_controls(stage, group, body, std::array<std::string_view, 4>{left, right, top, bottom}, sizing_id);
}

std::size_t add_line_box(OuterShared& stage, std::size_t parent, std::string_view group_id, std::string_view suffix,
                         std::string_view sizing_id) {
    const std::size_t group = stage.tree.append(ui::GroupControl{});
    configure(stage, group, parent, group_id, ui::SIZE_X | ui::SIZE_Y, 0);
    build_line_box(stage, group, suffix, sizing_id);
    stage.tree.node(parent).children.push_back(group);
    return group;
}

std::size_t build_login_frame(OuterShared& stage, std::size_t parent, std::string_view key, bool thick) {
    return thick ? add_line_box(stage, parent, "BASIC_LINE_BOX_OUTER_FAT", "OUTER_FAT", key)
                 : add_line_box(stage, parent, "BASIC_LINE_BOX_OUTER", "OUTER", key);
}

std::size_t add_caret_control(OuterShared& stage, std::size_t box, std::string_view caret_id) {
    ui::UiTree& tree = stage.tree;
    OuterEditBox& payload = edit_box_of(stage, box);
    ui::CaretPayload caret_payload;
    caret_payload.phase = false;
    const std::size_t caret = tree.append(caret_payload);
    configure(stage, caret, box, caret_id, ui::ALIGN_TOP, 0);
    tree.node(caret).visible = false;
    tree.node(caret).has_texture = true;
    tree.node(box).children.push_back(caret);
    payload.caret = caret;
    // Without these the caret is placed zero pixels wide and drawn in
    // transparent black: never seen.
    payload.caret_width = tree.node(caret).design_rect.width;
    payload.caret_colour = 0xFFFFFFFF;
    return caret;
}

std::size_t add_edit_box(OuterShared& stage, std::size_t manager, std::uint32_t numeric_id, std::string_view box_id,
                         std::string_view caret_id, std::size_t style, std::size_t max_length) {
    edit_manager_of(stage, manager);
    const std::size_t box = new_edit_box_node(stage);
    configure(stage, box, manager, box_id, ui::ALIGN_TOP, numeric_id);
    keep_numeric_id(stage, box, numeric_id);
    add_caret_control(stage, box, caret_id);
    OuterEditBox& payload = edit_box_of(stage, box);
    payload.style = style;
    payload.tab_index = static_cast<std::uint32_t>(stage.tree.node(manager).children.size() + 1);
    payload.max_length = max_length;
    stage.tree.node(manager).children.push_back(box);
    return box;
}

ChoiceItem add_text_row(OuterShared& stage, std::size_t parent, std::string_view key, std::uint32_t numeric_id) {
    ChoiceItem item;
    item.off = add_plain(stage, parent, fmt::format("{}_OFF", key), ui::ALIGN_TOP, 0);
    item.on = add_plain(stage, parent, fmt::format("{}_ON", key), ui::ALIGN_TOP, 0);
    item.box = add_plain(stage, parent, fmt::format("{}_BOX", key), ui::ALIGN_TOP, 0);
    item.focus = add_plain(stage, parent, fmt::format("{}_FOCUS", key), ui::SIZE_X | ui::SIZE_Y, numeric_id);
    stage.tree.node(item.focus).visible = false;
    return item;
}

ProgressBar add_progress_bar(OuterShared& stage, std::size_t parent, std::string_view bar_id,
                             std::string_view overlay_id) {
    // A group, not a plain node: a plain node's children are never drawn.
    const std::size_t bar = add_group_control(stage, parent, bar_id, ui::ALIGN_TOP, 0);
    ProgressBar gauge;
    gauge.node = add_plain(stage, bar, overlay_id, ui::ALIGN_TOP, 0);
    gauge.rect = stage.tree.node(gauge.node).design_rect;
    gauge.texture_rect = stage.tree.node(gauge.node).texture_rect;
    return gauge;
}

// -- Buttons and edit boxes ---------------------------------------------------------

void button_set_state(OuterShared& stage, std::size_t button, bool on) { ui::button_set_state(stage.tree, button, on); }

void set_button_caption(OuterShared& stage, std::size_t button, std::string_view text) {
    const OuterButton& b = button_of(stage, button);
    if (b.caption) ui::text_box_set_text(stage.tree, *b.caption, text, kLabelColour);
}

void edit_box_set_text(OuterShared& stage, std::size_t box, std::string_view text) {
    ui::edit_box_set_text(stage.tree, box, text);
}

void edit_box_clear(OuterShared& stage, std::size_t box) { ui::edit_box_empty(stage.tree, box); }

std::string edit_box_shown_text(const OuterShared& stage, std::size_t box) {
    const OuterEditBox& b = edit_box_of(stage, box);
    if (!b.password) return b.text;
    return std::string(ui::char_count(b.text), '*');
}

std::optional<std::size_t> focused_edit_box(const OuterShared& stage) { return stage.tree.focused_box; }

void edit_box_text(OuterShared& stage, std::size_t box) { ui::focus_edit_box(stage.tree, box); }

void edit_box_blur(OuterShared& stage, std::size_t box) { ui::edit_box_blur(stage.tree, box); }

void edit_manager_focused_box(OuterShared& stage, std::size_t manager) { ui::edit_manager_blur(stage.tree, manager); }

std::optional<std::size_t> find_edit_box(const OuterShared& stage, std::size_t manager, std::uint32_t numeric_id) {
    for (std::size_t child : stage.tree.node(manager).children)
        if (stage.tree.node(child).numeric_id == numeric_id) return child;
    return std::nullopt;
}

void edit_manager_focus(OuterShared& stage, std::size_t manager, std::uint32_t numeric_id) {
    ui::edit_manager_focus(stage.tree, manager, numeric_id);
}

void edit_manager_next_field(OuterShared& stage, std::size_t manager) { ui::edit_manager_next_field(stage.tree, manager); }

}  // namespace vanto::lobby
