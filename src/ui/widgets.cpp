#include "ui/widgets.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/panic.hpp"
#include "ui/font.hpp"
#include "ui/textbox.hpp"
#include "platform/secret.hpp"

namespace vanto::ui {

namespace widgets_detail {

// Typed characters can be a password: overwritten before the memory goes.
void wipe_chars(std::vector<char32_t>& chars) {
    if (chars.capacity())
        platform::wipe(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(chars.data()),
                                          chars.capacity() * sizeof(char32_t)));
    chars.clear();
}

FontCell& font_cell(UiTree& tree) {
    if (!tree.fonts) panic("control tree has no font system");
    return *tree.fonts;
}

// Prefix sums of the characters' advances: a range's width is the sum of its
// characters' whole-pixel advances, so one pass serves every range.
std::vector<std::uint32_t> prefix_widths(UiTree& tree, std::span<const char32_t> chars, std::size_t style) {
    std::vector<std::uint32_t> prefix(chars.size() + 1, 0);
    if (chars.empty()) return prefix;
    auto fonts = font_cell(tree).hold();
    std::string one;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        one.clear();
        append_utf8(one, chars[i]);
        prefix[i + 1] = prefix[i] + measure_text(*fonts, style, one).width;
    }
    return prefix;
}

std::uint32_t range_width(const std::vector<std::uint32_t>& prefix, std::size_t from, std::size_t to) {
    return prefix[to] - prefix[std::min(from, to)];
}

std::string text_button_id(std::string_view base, std::uint32_t n) { return fmt::format("{}{}", base, n); }

std::size_t add_group(UiTree& tree, std::size_t parent, std::string_view id, std::uint16_t flags,
                      std::uint32_t numeric_id) {
    const std::size_t group = tree.append(GroupControl{});
    configure_control(tree, group, parent, id, flags, numeric_id);
    return group;
}

}  // namespace widgets_detail

ButtonPayload& button_payload(UiTree& tree, std::size_t node) {
    auto* p = std::get_if<ButtonPayload>(&tree.node(node).kind);
    if (!p) panic("not a button");
    return *p;
}

const ButtonPayload& button_payload(const UiTree& tree, std::size_t node) {
    const auto* p = std::get_if<ButtonPayload>(&tree.node(node).kind);
    if (!p) panic("not a button");
    return *p;
}

EditBox& edit_box_payload(UiTree& tree, std::size_t node) {
    auto* p = std::get_if<EditBox>(&tree.node(node).kind);
    if (!p) panic("not an edit box");
    return *p;
}

const EditBox& edit_box_payload(const UiTree& tree, std::size_t node) {
    const auto* p = std::get_if<EditBox>(&tree.node(node).kind);
    if (!p) panic("not an edit box");
    return *p;
}

EditManager& edit_manager_payload(UiTree& tree, std::size_t node) {
    auto* p = std::get_if<EditManager>(&tree.node(node).kind);
    if (!p) panic("not an edit manager");
    return *p;
}

bool is_edit_box(const UiTree& tree, std::size_t node) { return std::holds_alternative<EditBox>(tree.node(node).kind); }

std::size_t game_text_style(UiTree& tree, std::uint32_t point_size) {
    auto fonts = widgets_detail::font_cell(tree).hold();
    return get_text_style(*fonts, "GameText", point_size, kStandardStyleWord);
}

std::size_t default_game_text_style(UiTree& tree) { return game_text_style(tree, 9); }

TextSize measure_translated(UiTree& tree, std::size_t style, std::string_view text) {
    auto fonts = widgets_detail::font_cell(tree).hold();
    if (auto translated = translate_ui_text(*fonts, text)) return measure_text(*fonts, style, *translated);
    return measure_text(*fonts, style, text);
}

std::uint32_t measure_char_range(UiTree& tree, std::span<const char32_t> chars, std::size_t style, std::size_t from,
                                 std::size_t to) {
    to = std::min(to, chars.size());
    from = std::min(from, to);
    std::string text;
    for (std::size_t i = from; i < to; ++i) append_utf8(text, chars[i]);
    auto fonts = widgets_detail::font_cell(tree).hold();
    return measure_text(*fonts, style, text).width;
}

void fit_to_target(UiTree& tree, std::size_t node, std::string_view target_id) {
    const ControlCfg* target = find_ui_control(tree.config, target_id);
    const UiRect to = target ? target->rect : UiRect{};
    const UiRect own = tree.node(node).design_rect;
    resize_with_parent(tree, node, own, to);
    UiRect& d = tree.node(node).design_rect;
    d = UiRect::from_xywh(to.left, to.top, d.width, d.height);
}

std::size_t add_button_control(UiTree& tree, std::size_t parent, std::string_view button_id,
                               std::string_view state_image_id, std::uint32_t numeric_id, std::uint8_t behaviour) {
    const std::size_t button = new_button_node(tree);
    configure_control(tree, button, parent, button_id, ALIGN_TOP, numeric_id);
    const std::size_t image = tree.append(PlainControl{});
    configure_control(tree, image, button, state_image_id, ALIGN_TOP, 0);
    tree.node(image).visible = false;
    ButtonPayload& b = button_payload(tree, button);
    b.state_image = image;
    b.behaviour = behaviour;
    tree.node(button).children.push_back(image);
    tree.node(parent).children.push_back(button);
    return button;
}

void add_three_piece_bar(UiTree& tree, std::size_t node, std::span<const std::string> ids) {
    if (ids.size() < 3) panic("a three-piece bar needs three control ids");
    add_control(tree, node, ids[0], ALIGN_TOP, 0);
    add_control(tree, node, ids[1], SIZE_X, 0);
    add_control(tree, node, ids[2], ALIGN_RIGHT, 0);
}

std::size_t build_text_button(UiTree& tree, std::size_t parent, std::size_t size_index, std::uint32_t numeric_id,
                              std::string_view target_id, std::string_view caption) {
    using widgets_detail::text_button_id;
    if (size_index >= kTextButtonSizes.size()) panic(fmt::format("text button size index {} out of range", size_index));
    const std::uint32_t n = kTextButtonSizes[size_index];
    tree.node(parent);

    const std::size_t button = new_button_node(tree);
    configure_control(tree, button, parent, text_button_id("BASIC_TEXT_BUTTON", n), SIZE_X, numeric_id);
    {
        ButtonPayload& b = button_payload(tree, button);
        b.behaviour = 1;
        b.press_shift = true;
    }
    const std::size_t style = game_text_style(tree, 9);
    const std::string image_id = text_button_id("BASIC_TEXT_BUTTON_IMAGE", n);

    const std::size_t normal = widgets_detail::add_group(tree, button, image_id, SIZE_X, 0);
    const std::string normal_pieces[] = {text_button_id("BASIC_TEXT_BUTTON_IMAGE_LEFT", n),
                                         text_button_id("BASIC_TEXT_BUTTON_IMAGE_CENTER", n),
                                         text_button_id("BASIC_TEXT_BUTTON_IMAGE_RIGHT", n)};
    add_three_piece_bar(tree, normal, normal_pieces);
    tree.node(button).children.push_back(normal);

    const std::size_t pressed = widgets_detail::add_group(tree, button, image_id, SIZE_X, 0);
    const std::string pressed_pieces[] = {text_button_id("BASIC_TEXT_BUTTON_IMAGE_LEFT_F", n),
                                          text_button_id("BASIC_TEXT_BUTTON_IMAGE_CENTER_F", n),
                                          text_button_id("BASIC_TEXT_BUTTON_IMAGE_RIGHT_F", n)};
    add_three_piece_bar(tree, pressed, pressed_pieces);
    tree.node(button).children.push_back(pressed);

    const std::string caption_id = text_button_id("BASIC_TEXT_BUTTON_IMAGE_TEXTBOX", n);
    const std::size_t text = new_text_box_node(tree);
    configure_control(tree, text, button, caption_id, SIZE_X, 0);
    text_box_set_style(tree, text, style);
    text_box_layout(tree, text);
    tree.node(button).children.push_back(text);

    const std::size_t anchor = add_control(tree, button, caption_id, SIZE_X, 0);

    {
        ButtonPayload& b = button_payload(tree, button);
        b.normal_group = normal;
        b.pressed_group = pressed;
        b.caption = text;
        b.caption_anchor = anchor;
        b.off_colour = 0xFFFFFFFF;
        b.on_colour = 0xFFFFFFFF;
    }
    fit_to_target(tree, button, target_id);
    text_box_set_text(tree, text, caption, kCaptionColour);
    tree.node(parent).children.push_back(button);
    return button;
}

void build_outer_window(UiTree& tree, std::size_t window, std::string_view target_id, std::string_view title) {
    const std::size_t style = game_text_style(tree, 9);

    const std::size_t bar = widgets_detail::add_group(tree, window, "OUTER_WINDOW_TITLE", SIZE_X, 1);
    add_control(tree, bar, "OUTER_WINDOW_TITLE_LEFT", ALIGN_TOP, 0);
    add_control(tree, bar, "OUTER_WINDOW_TITLE_MID", SIZE_X, 0);
    add_control(tree, bar, "OUTER_WINDOW_TITLE_RIGHT", ALIGN_RIGHT, 0);
    const std::size_t text = new_text_box_node(tree);
    configure_control(tree, text, bar, "OUTER_WINDOW_TEXTBOX", SIZE_X, 0);
    text_box_set_style(tree, text, style);
    text_box_set_text(tree, text, title, kTitleColour);
    tree.node(bar).children.push_back(text);
    tree.node(window).children.push_back(bar);
    if (auto* w = std::get_if<WindowPayload>(&tree.node(window).kind)) {
        w->title = bar;
        w->title_text = text;
    }

    const std::size_t body = widgets_detail::add_group(tree, window, "OUTER_WINDOW_BODY", SIZE_X | SIZE_Y, 4);
    add_control(tree, body, "OUTER_WINDOW_BODY_LEFT", SIZE_Y, 0);
    add_control(tree, body, "OUTER_WINDOW_BODY_UP", SIZE_X, 0);
    add_control(tree, body, "OUTER_WINDOW_BODY_MAIN", SIZE_X | SIZE_Y, 0);
    add_control(tree, body, "OUTER_WINDOW_BODY_DOWN", SIZE_X | ALIGN_BOTTOM, 0);
    add_control(tree, body, "OUTER_WINDOW_BODY_RIGHT", SIZE_Y | ALIGN_RIGHT, 0);
    tree.node(window).children.push_back(body);

    fit_to_target(tree, window, target_id);
    if (auto* w = std::get_if<WindowPayload>(&tree.node(window).kind)) w->framed = true;
}

void add_frame_controls(UiTree& tree, std::size_t node, std::optional<std::string_view> body_id,
                        std::optional<std::array<std::string_view, 4>> side_ids, std::string_view target_id) {
    if (body_id) add_control(tree, node, *body_id, SIZE_X | SIZE_Y, 0);
    if (side_ids) {
        const auto& s = *side_ids;
        add_control(tree, node, s[0], SIZE_Y, 0);
        add_control(tree, node, s[1], SIZE_Y | ALIGN_RIGHT, 0);
        add_control(tree, node, s[2], SIZE_X, 0);
        add_control(tree, node, s[3], SIZE_X | ALIGN_BOTTOM, 0);
    }
    fit_to_target(tree, node, target_id);
}

std::size_t add_caret_control(UiTree& tree, std::size_t box, std::string_view caret_id) {
    edit_box_payload(tree, box);
    const std::size_t caret = tree.append(CaretPayload{});
    configure_control(tree, caret, box, caret_id, ALIGN_TOP, 0);
    tree.node(caret).visible = false;
    tree.node(caret).has_texture = true;
    tree.node(box).children.push_back(caret);
    const float width = tree.node(caret).design_rect.width;
    EditBox& e = edit_box_payload(tree, box);
    e.caret = caret;
    e.caret_width = width;
    e.caret_colour = 0xFFFFFFFF;
    return caret;
}

std::size_t add_edit_box(UiTree& tree, std::size_t manager, std::uint32_t numeric_id, std::string_view box_id,
                         std::string_view caret_id, std::size_t style, std::size_t max_length) {
    edit_manager_payload(tree, manager);
    const std::size_t box = tree.append(EditBox{});
    configure_control(tree, box, manager, box_id, ALIGN_TOP, numeric_id);
    add_caret_control(tree, box, caret_id);
    const auto tab = static_cast<std::uint32_t>(tree.node(manager).children.size() + 1);
    EditBox& e = edit_box_payload(tree, box);
    e.style = style;
    e.tab_index = tab;
    e.max_length = max_length;
    tree.node(manager).children.push_back(box);
    return box;
}

void button_set_state(UiTree& tree, std::size_t button, bool on) {
    const ButtonPayload b = button_payload(tree, button);
    if (b.text_button()) {
        tree.node(*b.normal_group).visible = !on;
        tree.node(*b.pressed_group).visible = on;
        if (b.caption) {
            TextBox& caption = text_box_of(tree, *b.caption);
            caption.highlight_on = on;
            caption.highlight_paragraph = 0;
            caption.highlight_colour = on ? b.on_colour : b.off_colour;
        }
        if (on && b.press_shift && !b.state) {
            const UiRect normal = tree.node(*b.normal_group).placed_rect;
            set_control_position(tree, *b.pressed_group, normal.left + 1, normal.top + 1, true);
            if (b.caption && b.caption_anchor) {
                const UiRect anchor = tree.node(*b.caption_anchor).placed_rect;
                set_control_position(tree, *b.caption, anchor.left + 1, anchor.top + 1, true);
            }
        }
    } else if (b.state_image) {
        tree.node(*b.state_image).visible = on;
    }
    button_payload(tree, button).state = on;
}

void edit_box_set_text(UiTree& tree, std::size_t box, std::string_view text) {
    EditBox& e = edit_box_payload(tree, box);
    std::vector<char32_t> chars = to_chars(text);
    if (chars.size() > e.max_length) chars.resize(e.max_length);
    std::string t = to_utf8(chars);
    // The boxes hold passwords and PINs: no copy of a text lingers, the
    // working copies included.
    struct Wipe {
        std::vector<char32_t>& chars;
        std::string& t;
        ~Wipe() {
            widgets_detail::wipe_chars(chars);
            platform::wipe(t);
        }
    } wipe{chars, t};
    if (t == e.text) return;
    platform::wipe(e.text);
    platform::wipe(e.shown_text);
    e.text = t;
    e.shown_text = t;
    e.scroll_start = 0;
    if (e.focused) {
        widgets_detail::wipe_chars(tree.editing.characters);
        tree.editing.characters = chars;
        tree.editing.caret = chars.size();
        tree.text_changed_by_program = true;
    }
    e.caret_position = chars.size();
}

void focus_edit_box(UiTree& tree, std::size_t box) {
    EditBox& e = edit_box_payload(tree, box);
    if (e.focused || tree.editing.active) return;
    EditState& edit = tree.editing;
    edit.characters = to_chars(e.text);
    edit.caret = std::min(edit.characters.size(), e.caret_position);
    edit.active = true;
    edit.limit = SIZE_MAX;
    e.focused = true;
    tree.focused_box = box;
    tree.edit_box_focused = true;
    e.caret_position = edit.caret;
    if (e.caret) {
        ControlNode& caret = tree.node(*e.caret);
        caret.visible = true;
        if (caret.has_texture) caret.colour = e.caret_colour;
    }
}

void edit_box_blur(UiTree& tree, std::size_t box) {
    EditBox& e = edit_box_payload(tree, box);
    if (!e.focused) return;
    if (e.caret) tree.node(*e.caret).visible = false;
    e.focused = false;
    if (tree.focused_box == box) tree.focused_box.reset();
    edit_state_clear(tree.editing);
}

void edit_box_empty(UiTree& tree, std::size_t box) {
    EditBox& e = edit_box_payload(tree, box);
    // The shared typing buffer belongs to the focused box: another box's
    // typing stays.
    if (e.focused) {
        tree.text_changed_by_program = true;
        widgets_detail::wipe_chars(tree.editing.characters);
        tree.editing.caret = 0;
    }
    // Account boxes hold passwords and PINs: wipe, not just forget.
    platform::wipe(e.text);
    platform::wipe(e.shown_text);
    platform::wipe(e.visible_text);
    e.scroll_start = 0;
    e.caret_position = 0;
}

void edit_manager_blur(UiTree& tree, std::size_t manager) {
    const EditManager& m = edit_manager_payload(tree, manager);
    if (m.focused) edit_box_blur(tree, *m.focused);
}

std::optional<std::size_t> find_child_by_id(const UiTree& tree, std::size_t parent, std::uint32_t numeric_id) {
    for (std::size_t child : tree.node(parent).children)
        if (tree.node(child).numeric_id == numeric_id) return child;
    return std::nullopt;
}

void edit_manager_focus(UiTree& tree, std::size_t manager, std::uint32_t numeric_id) {
    edit_manager_payload(tree, manager);
    const auto box = find_child_by_id(tree, manager, numeric_id);
    if (!box) return;
    const std::uint32_t tab = edit_box_payload(tree, *box).tab_index;
    edit_manager_blur(tree, manager);
    EditManager& m = edit_manager_payload(tree, manager);
    m.tab_counter = tab;
    m.focused = *box;
    focus_edit_box(tree, *box);
}

void edit_manager_next_field(UiTree& tree, std::size_t manager) {
    EditManager& m = edit_manager_payload(tree, manager);
    const auto a = static_cast<std::uint32_t>(std::min<std::size_t>(tree.node(manager).children.size(),
                                                                   std::numeric_limits<std::uint32_t>::max()));
    std::uint32_t c = ++m.tab_counter;
    if (a < 2) return;
    if (c > a) c = 1;
    edit_manager_blur(tree, manager);
    const std::vector<std::size_t> children = tree.node(manager).children;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t child : children) {
            const EditBox& e = edit_box_payload(tree, child);
            if (tree.node(child).visible) {
                if (e.tab_index != c) continue;
                EditManager& mm = edit_manager_payload(tree, manager);
                mm.tab_counter = c;
                mm.focused = child;
                focus_edit_box(tree, child);
                return;
            }
            c = c + 1 > a ? 1 : c + 1;
        }
    }
    edit_manager_payload(tree, manager).tab_counter = c;
}

void commit_focused_edit_box(UiTree& tree) {
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const ControlNode& n = tree.nodes[i];
        const auto* e = std::get_if<EditBox>(&n.kind);
        if (!n.visible || !e || !e->focused) continue;
        if (tree.editing.characters.size() <= e->max_length) edit_box_set_text(tree, i, to_utf8(tree.editing.characters));
        edit_box_blur(tree, i);
        return;
    }
}

void update_edit_box_view(UiTree& tree, std::size_t box) {
    const EditBox& now = edit_box_payload(tree, box);
    if (!now.style) return;
    const float room = tree.node(box).placed_rect.width - 2.0f;
    const std::uint32_t avail =
        !(room > 0) ? 0u : room >= 4294967295.0f ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(room);
    const std::uint8_t font_style = widgets_detail::font_cell(tree).hold()->font_style;
    // Laid out once per change: a steady frame finds the same inputs.
    if (const auto& last = now.view_inputs;
        last && last->shown_text == now.shown_text && last->room == avail && last->style == *now.style &&
        last->caret_position == now.caret_position && last->scroll_start == now.scroll_start &&
        last->font_style == font_style)
        return;
    const EditBox snapshot = now;
    const std::vector<char32_t> chars = to_chars(snapshot.shown_text);
    const std::size_t n = chars.size();
    const auto prefix = widgets_detail::prefix_widths(tree, chars, *snapshot.style);
    auto width = [&](std::size_t from, std::size_t to) { return widgets_detail::range_width(prefix, from, to); };

    std::size_t start = std::min(n, snapshot.scroll_start);
    const std::size_t caret = std::min(n, snapshot.caret_position);
    if (caret < start) start = caret <= 6 ? 0 : caret - 7;
    if (start < caret && width(start, caret) > avail) {
        // Scroll up to seven characters further than needed, so some of the
        // text after the caret stays in sight.
        const std::size_t after = caret < n ? std::min<std::size_t>(n - caret - 1, 6) + 1 : 0;
        std::size_t g = start + after;
        while (start < caret && width(start, caret) > avail) {
            ++start;
            ++g;
        }
        if (snapshot.caret_position < n) start = std::min(g, n);
    }
    EditBox& e = edit_box_payload(tree, box);
    e.caret_offset = static_cast<float>(width(start, std::max(start, caret)));
    std::size_t end = n;
    while (end > start && width(start, end) > avail) --end;
    e.visible_text = to_utf8(chars, start, end);
    e.scroll_start = start;
    // Assigned, not emplaced: clang decides ViewInputs is not default-constructible
    // inside EditBox (its member initializers), so emplace() does not compile there.
    if (!e.view_inputs) e.view_inputs = EditBox::ViewInputs{};
    e.view_inputs->shown_text = snapshot.shown_text;
    e.view_inputs->room = avail;
    e.view_inputs->style = *snapshot.style;
    e.view_inputs->caret_position = snapshot.caret_position;
    e.view_inputs->scroll_start = start;
    e.view_inputs->font_style = font_style;
}

void place_edit_caret(UiTree& tree, std::size_t box) {
    const EditBox snapshot = edit_box_payload(tree, box);
    if (!snapshot.style || !snapshot.caret) return;
    const std::size_t caret = *snapshot.caret;
    std::uint32_t w = 0;
    {
        auto fonts = widgets_detail::font_cell(tree).hold();
        w = measure_text(*fonts, *snapshot.style, snapshot.visible_text).width;
    }
    const UiRect placed = tree.node(box).placed_rect;
    float x = placed.left;
    if (snapshot.alignment == 1) x = placed.left + (placed.width - static_cast<float>(w)) * 0.5f;
    else if (snapshot.alignment == 2) x = placed.right - static_cast<float>(w);
    {
        EditBox& e = edit_box_payload(tree, box);
        e.text_x = x;
        e.text_y = placed.top + tree.node(caret).design_rect.top;
    }
    const UiRect now = tree.node(caret).placed_rect;
    const UiRect first = UiRect::from_xywh(x + snapshot.caret_offset, now.top, now.width, now.height);
    layout_children(tree, caret, first);
    const UiRect laid = tree.node(caret).placed_rect;
    const UiRect second = UiRect::from_xywh(laid.left, laid.top, snapshot.caret_width, laid.height);
    const std::vector<std::size_t> children = tree.node(caret).children;
    for (std::size_t child : children) resize_with_parent(tree, child, laid, second);
    layout_children(tree, caret, second);
}

std::string edit_box_shown_text(const UiTree& tree, std::size_t manager, std::uint32_t numeric_id, bool masked,
                                bool live_allowed) {
    std::optional<std::size_t> focused;
    for (std::size_t child : tree.node(manager).children) {
        const auto* e = std::get_if<EditBox>(&tree.node(child).kind);
        if (e && e->focused) {
            focused = child;
            break;
        }
    }
    std::string text;
    const bool live = focused ? tree.node(*focused).numeric_id == numeric_id : numeric_id == 0;
    if (live && live_allowed) {
        text = edit_box_display_text(tree.editing);
    } else if (auto stored = find_child_by_id(tree, manager, numeric_id)) {
        text = edit_box_payload(tree, *stored).text;
    }
    if (!masked) return text;
    std::string dots;
    for (std::size_t i = char_count(text); i > 0; --i) dots += "\xE2\x97\x8F";
    return dots;
}

void tick_controls(UiTree& tree, std::size_t node) {
    // Explicit stack: every node of the subtree once, hidden ones included.
    // Kept across frames, so a steady frame does not allocate it.
    thread_local std::vector<std::size_t> pending;
    pending.clear();
    pending.push_back(node);
    std::size_t visited = 0;
    while (!pending.empty() && visited++ <= tree.nodes.size()) {
        const std::size_t i = pending.back();
        pending.pop_back();
        if (auto* caret = std::get_if<CaretPayload>(&tree.node(i).kind)) {
            caret->phase = caret->blink_timer >= kCaretShowFrom && caret->blink_timer <= kCaretShowTo;
            if (caret->blink_timer >= kCaretShowTo) {
                caret->phase = false;
                caret->blink_timer = 0;
            }
        }
        const auto& children = tree.node(i).children;
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

bool control_has_modal_state(const ClubWindowState& c) {
    return c.first != -2 || c.node != -1 || c.flag != 0 || c.mode != 2 || c.count != 0 || c.second_flag != 0;
}

}  // namespace vanto::ui
