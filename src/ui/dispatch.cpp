#include "ui/dispatch.hpp"

#include <algorithm>
#include <string>

#include "platform/panic.hpp"
#include "ui/font.hpp"
#include "ui/scratch.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::ui {

namespace dispatch_detail {

std::uint32_t stored_state(std::uint8_t state) { return state == kButtonUp ? 0u : state; }

bool key_down(const FrameInput& input, std::uint8_t code) {
    return (input.keys[code] & (kKeyPressed | kKeyHeld | 8)) != 0;
}

// The page root above a node; a cycle of parents is a broken invariant.
std::size_t top_node(const UiTree& tree, std::size_t node) {
    std::size_t steps = 0;
    while (const auto parent = tree.node(node).parent) {
        node = *parent;
        if (++steps > tree.nodes.size()) panic("control tree parents form a cycle");
    }
    return node;
}

// The editing state goes back to the box's committed text.
void revert_edit(UiTree& tree, std::size_t box) {
    EditBox& e = edit_box_payload(tree, box);
    edit_state_set_text(tree.editing, e.text);
    tree.editing.caret = std::min(tree.editing.characters.size(), e.caret_position);
    e.caret_position = tree.editing.caret;
}

void dispatch_button(UiTree& tree, std::size_t node, bool active) {
    {
        const ButtonPayload b = button_payload(tree, node);
        if (b.text_button() && b.press_shift && b.state) {
            const UiRect normal = tree.node(*b.normal_group).placed_rect;
            set_control_position(tree, *b.pressed_group, normal.left, normal.top, true);
            if (b.caption && b.caption_anchor) {
                const UiRect anchor = tree.node(*b.caption_anchor).placed_rect;
                set_control_position(tree, *b.caption, anchor.left, anchor.top, true);
            }
        }
    }
    process_children(tree, node, active);
    const std::uint8_t behaviour = button_payload(tree, node).behaviour;
    if (behaviour == 1 || behaviour == 2) button_set_state(tree, node, false);
    if (!active) return;
    if (!tree.node(node).parent || !tree.node(top_node(tree, node)).input_active) return;
    const std::uint32_t f = tree.node(node).input_flags;
    const bool inside = (f & kFlagInside) != 0;
    switch (behaviour) {
    case 1:
        if (inside && (f & (kFlagPressed | kFlagHeld))) button_set_state(tree, node, true);
        break;
    case 2:
        if (inside) button_set_state(tree, node, true);
        break;
    case 4: tree.node(node).colour = button_payload(tree, node).state ? 0u : 0xFFFFFFFFu; break;
    default: break;
    }
    const ButtonPayload& b = button_payload(tree, node);
    for (const std::uint8_t code : {b.hotkey1, b.hotkey2}) {
        if (code != 0 && key_pressed_once(tree.key_latch, tree.input, code)) tree.node(node).input_flags |= kFlagHotkey;
    }
}

void dispatch_edit_box(UiTree& tree, std::size_t node, bool active) {
    {
        const EditBox& e = edit_box_payload(tree, node);
        if (!tree.node(node).visible || !e.style || !e.caret) return;
    }
    process_children(tree, node, active);
    if (edit_box_payload(tree, node).focused) {
        if (!tree.editing.active) {
            edit_box_blur(tree, node);
            return;
        }
        const FrameInput& in = tree.input;
        const bool modifier = key_down(in, kKeyLeftCtrl) || key_down(in, kKeyRightCtrl) || key_down(in, kKeyLeftAlt);
        if (modifier && !key_down(in, kKeyRightAlt)) {
            revert_edit(tree, node);
            return;
        }
        if (tree.editing.characters.size() > edit_box_payload(tree, node).max_length) {
            revert_edit(tree, node);
            return;
        }
        EditBox& e = edit_box_payload(tree, node);
        e.caret_position = tree.editing.caret;
        e.text = to_utf8(tree.editing.characters);
        e.shown_text = edit_box_display_text(tree.editing);
    }
    EditBox& e = edit_box_payload(tree, node);
    if (e.password) e.shown_text = std::string(char_count(e.shown_text), '*');
    update_edit_box_view(tree, node);
    place_edit_caret(tree, node);
}

void dispatch_window(UiTree& tree, std::size_t node, bool active) {
    const std::uint8_t kind = std::get<WindowPayload>(tree.node(node).kind).page_kind;
    if ((kind == 2 || kind == 4 || kind == 5) && !tree.node(node).visible) return;
    if (kind == 10 && tree.hooks) tree.hooks->hide_hover_markers(tree, node);
    process_children(tree, node, active);
    const std::int32_t cx = tree.input.cursor[0], cy = tree.input.cursor[1];
    auto& w = std::get<WindowPayload>(tree.node(node).kind);
    if (cx != w.last_cursor_x || cy != w.last_cursor_y) {
        w.last_cursor_x = cx;
        w.last_cursor_y = cy;
        if (tree.node(node).dragging) {
            const float x = static_cast<float>(cx) - w.grab_x, y = static_cast<float>(cy) - w.grab_y;
            set_control_position(tree, node, x, y, true);
        }
    }
    if (tree.hooks) tree.hooks->outer_input(tree, kind, node);
    std::uint32_t& f = tree.node(node).input_flags;
    if (kind == 4 && !(f & (kFlagPageBusyA | kFlagPageBusyB))) f |= kFlagPageIdle;
}

void child_clicked(UiTree& tree, std::size_t node, std::size_t child, std::uint32_t f) {
    const std::uint32_t id = tree.node(child).numeric_id;
    const bool inside = (f & kFlagInside) != 0;
    if (std::holds_alternative<EditManager>(tree.node(node).kind) && inside && (f & (kFlagPressed | kFlagHeld))) {
        if (const auto box = find_child_by_id(tree, node, id)) {
            const std::uint32_t tab = edit_box_payload(tree, *box).tab_index;
            edit_manager_blur(tree, node);
            EditManager& m = edit_manager_payload(tree, node);
            m.tab_counter = tab;
            m.focused = *box;
            focus_edit_box(tree, *box);
        }
    } else if (std::holds_alternative<WindowPayload>(tree.node(node).kind) && (id == 1 || id == 2)) {
        if (inside && (f & kFlagPressed)) {
            tree.node(node).dragging = true;
            const UiRect placed = tree.node(node).placed_rect;
            auto& w = std::get<WindowPayload>(tree.node(node).kind);
            if (!w.grab_taken) {
                w.grab_x = static_cast<float>(tree.input.cursor[0]) - placed.left;
                w.grab_y = static_cast<float>(tree.input.cursor[1]) - placed.top;
                w.grab_taken = true;
            }
        }
        if (f & (kFlagReleased | kFlagDoubleClick)) {
            tree.node(node).dragging = false;
            std::get<WindowPayload>(tree.node(node).kind).grab_taken = false;
        }
    }
    if (tree.hooks) tree.hooks->child_action(tree, node, child);
}

void draw_children(const UiTree& tree, std::size_t node, UiDrawList& list) {
    for (std::size_t child : tree.node(node).children)
        if (tree.node(child).visible) draw_control_tree(tree, child, list);
}

}  // namespace dispatch_detail

bool key_pressed_once(std::vector<KeyLatch>& latch, const FrameInput& input, std::uint8_t code) {
    if (code == 0) return false;
    const bool latched = std::any_of(latch.begin(), latch.end(), [&](const KeyLatch& k) {
        return k.scan_code == code && k.state == kKeyPressed;
    });
    if (latched || !(input.keys[code] & kKeyPressed)) return false;
    latch.push_back({code, kKeyPressed});
    return true;
}

void release_key_latch(std::vector<KeyLatch>& latch, const FrameInput& input) {
    std::erase_if(latch, [&](const KeyLatch& k) {
        const std::uint8_t s = input.keys[k.scan_code];
        // A key pressed and released within one frame (0x12) is up again too.
        return (s & kKeyReleased) || !(s & (kKeyPressed | kKeyHeld));
    });
}

std::uint32_t pointer_flags(const UiTree& tree, std::size_t node) {
    const FrameInput& in = tree.input;
    const UiRect& r = tree.node(node).placed_rect;
    const auto x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const bool inside = r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
    using dispatch_detail::stored_state;
    return stored_state(in.left) | stored_state(in.right) << 8 | stored_state(in.middle) << 16 |
           (inside ? kFlagInside : kFlagOutside) | (in.wheel != 0 ? kFlagWheel : 0u);
}

void process_children(UiTree& tree, std::size_t node, bool active) {
    tree.node(node).input_flags = pointer_flags(tree, node);
    // A copy, as handling a child may change the list; kept across frames.
    thread_local std::vector<std::size_t> scratch;
    const ScratchCopy<std::size_t> children(scratch, tree.node(node).children);
    for (std::size_t k = 0; k < children.size(); ++k) {
        const std::size_t child = children[k];
        if (!tree.node(child).visible) continue;
        handle_ui_input(tree, child, active);
        const std::uint32_t f = tree.node(child).input_flags;
        std::uint32_t& own = tree.node(node).input_flags;
        if (f & kFlagHotkey) own |= kFlagHotkey;
        if (f & kFlagPageBit) own |= f & kPageBitsMask;
        if (active && f != 0 && tree.node(child).numeric_id < kClickableIdLimit)
            dispatch_detail::child_clicked(tree, node, child, f);
    }
}

void handle_ui_input(UiTree& tree, std::size_t node, bool active) {
    switch (tree.node(node).kind.index()) {
    case 0:  // plain
        tree.node(node).input_flags = pointer_flags(tree, node);
        break;
    case 2: {  // text
        process_children(tree, node, active);
        const FrameInput& in = tree.input;
        text_box_pointer_event(tree, node, static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1]),
                               tree.node(node).input_flags, active);
        break;
    }
    case 3: dispatch_detail::dispatch_button(tree, node, active); break;
    case 4: dispatch_detail::dispatch_edit_box(tree, node, active); break;
    case 5:  // caret
        process_children(tree, node, active);
        std::get<CaretPayload>(tree.node(node).kind).blink_timer += tree.input.frame_time;
        break;
    case 7: dispatch_detail::dispatch_window(tree, node, active); break;
    default:  // group, edit manager, soft keyboard
        process_children(tree, node, active);
        break;
    }
}

void draw_control_image(const UiTree& tree, std::size_t node, UiDrawList& list) {
    const ControlNode& n = tree.node(node);
    if (!n.visible || !n.has_texture) return;
    push_sprite_quad(list, n.texture, n.placed_rect, n.texture_rect, n.colour);
}

void draw_control_tree(const UiTree& tree, std::size_t node, UiDrawList& list) {
    const ControlNode& n = tree.node(node);
    if (!n.visible) return;
    if (std::holds_alternative<PlainControl>(n.kind)) {
        draw_control_image(tree, node, list);
    } else if (std::holds_alternative<TextBox>(n.kind)) {
        draw_control_image(tree, node, list);
        dispatch_detail::draw_children(tree, node, list);
        push_text_box_words(tree, node, list);
    } else if (const auto* e = std::get_if<EditBox>(&n.kind)) {
        draw_control_image(tree, node, list);
        dispatch_detail::draw_children(tree, node, list);
        if (e->style && !e->visible_text.empty())
            list.emplace_back(TextCmd{marked_draw_text(e->visible_text), *e->style, e->text_x, e->text_y, e->text_colour});
    } else if (const auto* c = std::get_if<CaretPayload>(&n.kind)) {
        if (!n.has_texture || !c->phase) return;
        draw_control_image(tree, node, list);
        dispatch_detail::draw_children(tree, node, list);
    } else {
        draw_control_image(tree, node, list);
        dispatch_detail::draw_children(tree, node, list);
    }
}

}  // namespace vanto::ui
