#include "ui/control_tree.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "ui/scratch.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::ui {

namespace control_tree_detail {

// Pushes the span [lo, lo + size) back inside [0, limit); a span longer than
// the limit sticks to 0.
void keep_inside(float& lo, float& hi, float size, float limit) {
    if (hi > limit) {
        lo = limit - size;
        hi = limit;
        if (limit - size < 0) {
            lo = 0;
            hi = size;
        }
    } else if (lo < 0) {
        lo = 0;
        hi = size;
    }
}

// The follow-ups of a node whose placement changed.
void after_placement(UiTree& tree, std::size_t index) {
    if (std::holds_alternative<TextBox>(tree.node(index).kind)) {
        text_box_layout(tree, index);
    } else if (std::holds_alternative<EditBox>(tree.node(index).kind)) {
        update_edit_box_view(tree, index);
        place_edit_caret(tree, index);
    }
}

}  // namespace control_tree_detail

std::string_view kind_name(const ControlKind& kind) {
    static constexpr std::string_view kNames[] = {"plain", "group", "text",    "button", "edit",
                                                  "caret", "editman", "window", "passkb"};
    static_assert(std::size(kNames) == std::variant_size_v<ControlKind>);
    return kNames[kind.index()];
}

ControlNode& UiTree::node(std::size_t index) {
    if (index >= nodes.size()) panic(fmt::format("control node {} out of range ({} nodes)", index, nodes.size()));
    return nodes[index];
}

const ControlNode& UiTree::node(std::size_t index) const {
    if (index >= nodes.size()) panic(fmt::format("control node {} out of range ({} nodes)", index, nodes.size()));
    return nodes[index];
}

std::size_t UiTree::append(ControlKind kind) {
    ControlNode n;
    n.kind = std::move(kind);
    nodes.push_back(std::move(n));
    return nodes.size() - 1;
}

std::size_t add_control(UiTree& tree, std::size_t parent, std::string_view control_id, std::uint16_t layout_flags,
                        std::uint32_t numeric_id) {
    tree.node(parent);
    const std::size_t index = tree.append(PlainControl{});
    configure_control(tree, index, parent, control_id, layout_flags, numeric_id);
    tree.node(parent).children.push_back(index);
    return index;
}

void configure_control(UiTree& tree, std::size_t index, std::optional<std::size_t> parent, std::string_view control_id,
                       std::uint16_t layout_flags, std::uint32_t numeric_id) {
    if (parent) tree.node(*parent);
    if (parent) tree.node(index).parent = parent;
    const ControlCfg* cfg = find_ui_control(tree.config, control_id);
    if (!cfg) {
        log::warn(kUiLog, "[INTERFACE] {} not found", control_id);
        return;
    }
    {
        ControlNode& n = tree.node(index);
        n.numeric_id = numeric_id;
        n.layout_flags = layout_flags == kKeepConfiguredFlags ? cfg->flags : layout_flags;
        n.has_texture = !cfg->texture.empty();
        n.id = std::string(control_id);
        n.design_rect = cfg->rect;
    }
    UiRect target;
    if (parent) {
        const UiRect& p = tree.node(*parent).placed_rect;
        target = UiRect::from_xywh(cfg->rect.left + p.left, cfg->rect.top + p.top, cfg->rect.width, cfg->rect.height);
    } else {
        target = place_on_screen(tree, index, cfg->rect);
    }
    set_placed_rect(tree, index, target);
    ControlNode& n = tree.node(index);
    n.texture_rect = cfg->texture_rect;
    n.texture = cfg->texture;
}

std::size_t new_button_node(UiTree& tree) { return tree.append(ButtonPayload{}); }

UiRect place_on_screen(const UiTree& tree, std::size_t index, const UiRect& rect) {
    const std::uint16_t f = tree.node(index).layout_flags;
    const float W = tree.screen_width, H = tree.screen_height;
    const float l = rect.left, t = rect.top, w = rect.width, h = rect.height;
    float x = l, y = t;
    if (f & ALIGN_RIGHT) x = W - kDesignWidth + l;
    else if (f & ALIGN_CENTER_X) x = (W - w) * 0.5f;
    if (f & ALIGN_BOTTOM) y = H - kDesignHeight + t;
    else if (f & ALIGN_CENTER_Y) y = (H - h) * 0.5f;
    if (f & SCALE_X) {
        const float s = W / kDesignWidth;
        x = std::floor((s * w - w) * 0.5f + l * s);
    }
    if (f & SCALE_Y) {
        const float s = H / kDesignHeight;
        y = std::floor((s * h - h) * 0.5f + t * s);
    }
    const float width = (f & SIZE_X) ? w + (W - kDesignWidth) : w;
    const float height = (f & SIZE_Y) ? h + (H - kDesignHeight) : h;
    return UiRect::from_xywh(x, y, width, height);
}

void set_placed_rect(UiTree& tree, std::size_t index, const UiRect& rect) {
    UiRect placed = UiRect::from_xywh(rect.left, rect.top, rect.width, rect.height);
    control_tree_detail::keep_inside(placed.left, placed.right, placed.width, tree.screen_width);
    control_tree_detail::keep_inside(placed.top, placed.bottom, placed.height, tree.screen_height);
    tree.node(index).placed_rect = placed;
}

void layout_children(UiTree& tree, std::size_t index, const UiRect& rect) {
    set_placed_rect(tree, index, rect);
    // Indices, not references: a text box's layout may touch other nodes.
    const std::vector<std::size_t> children = tree.node(index).children;
    for (std::size_t child : children) {
        const UiRect& p = tree.node(index).placed_rect;
        const UiRect& d = tree.node(child).design_rect;
        layout_children(tree, child, UiRect::from_xywh(d.left + p.left, d.top + p.top, d.width, d.height));
    }
    control_tree_detail::after_placement(tree, index);
}

void set_control_position(UiTree& tree, std::size_t index, float x, float y, bool keep_on_screen) {
    {
        UiRect& p = tree.node(index).placed_rect;
        p.left = x;
        p.right = x + p.width;
        p.top = y;
        p.bottom = y + p.height;
        if (keep_on_screen) {
            control_tree_detail::keep_inside(p.left, p.right, p.width, tree.screen_width);
            control_tree_detail::keep_inside(p.top, p.bottom, p.height, tree.screen_height);
            x = p.left;
            y = p.top;
        }
    }
    // A copy kept across frames: placing a child may change the list.
    thread_local std::vector<std::size_t> scratch;
    const ScratchCopy<std::size_t> children(scratch, tree.node(index).children);
    for (std::size_t k = 0; k < children.size(); ++k) {
        const std::size_t child = children[k];
        const UiRect& d = tree.node(child).design_rect;
        set_control_position(tree, child, d.left + x, d.top + y, keep_on_screen);
    }
    control_tree_detail::after_placement(tree, index);
}

void resize_with_parent(UiTree& tree, std::size_t index, const UiRect& O, const UiRect& N) {
    const UiRect before = tree.node(index).design_rect;
    const std::uint16_t f = tree.node(index).layout_flags;
    const float L = before.left, T = before.top, Wd = before.width, Hd = before.height;

    float width = Wd, height = Hd;
    if (f & SIZE_X) width = N.width - (O.width - Wd);
    else if (f & PROPORTION_X) width = Wd * N.width / O.width;
    if (f & SIZE_Y) height = N.height - (O.height - Hd);
    else if (f & PROPORTION_Y) height = Hd * N.height / O.height;

    // Centring is done in the parent's new size, with the child's new size, so
    // a centred child stays centred however the parent changed.
    float x = L, y = T;
    if (f & ALIGN_RIGHT) x = N.right - (O.width - (L - O.left));
    else if (f & ALIGN_CENTER_X) x = (N.width - width) * 0.5f;
    if (f & ALIGN_BOTTOM) y = N.bottom - (O.height - (T - O.top));
    else if (f & ALIGN_CENTER_Y) y = (N.height - height) * 0.5f;

    const UiRect after = UiRect::from_xywh(x, y, width, height);
    tree.node(index).design_rect = after;
    const std::vector<std::size_t> children = tree.node(index).children;
    for (std::size_t child : children) resize_with_parent(tree, child, before, after);
    if (std::holds_alternative<TextBox>(tree.node(index).kind)) text_box_layout(tree, index);
}

void apply_alignment(UiTree& tree, std::size_t index) {
    if (!tree.node(index).parent) set_placed_rect(tree, index, place_on_screen(tree, index, tree.node(index).design_rect));
    const std::vector<std::size_t> children = tree.node(index).children;
    for (std::size_t child : children) {
        const UiRect& p = tree.node(index).placed_rect;
        const UiRect& d = tree.node(child).design_rect;
        layout_children(tree, child, UiRect::from_xywh(d.left + p.left, d.top + p.top, d.width, d.height));
        apply_alignment(tree, child);
    }
    control_tree_detail::after_placement(tree, index);
}

std::string format_control_line(const UiTree& tree, std::size_t index, std::size_t depth) {
    const ControlNode& n = tree.node(index);
    const UiRect& g = n.placed_rect;
    const UiRect& l = n.design_rect;
    return fmt::format("{}#{} wnd={} '{}' vis={} rend={} g=({:.1f},{:.1f} {:.1f}x{:.1f}) l=({:.1f},{:.1f} {:.1f}x{:.1f}) "
                       "tex='{}' kind={}\n",
                       std::string(depth * 2, ' '), index, n.numeric_id, n.id, n.visible, n.has_texture, g.left, g.top,
                       g.width, g.height, l.left, l.top, l.width, l.height, n.texture, kind_name(n.kind));
}

std::string format_control_tree(const UiTree& tree, std::size_t index, std::size_t depth) {
    std::string out;
    // Depth-first with an explicit stack: page trees are shallow, but a
    // mistaken cycle of children must not overflow the stack.
    std::vector<std::pair<std::size_t, std::size_t>> pending{{index, depth}};
    std::size_t emitted = 0;
    while (!pending.empty()) {
        const auto [i, d] = pending.back();
        pending.pop_back();
        out += format_control_line(tree, i, d);
        if (++emitted > tree.nodes.size()) break;
        const auto& children = tree.node(i).children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, d + 1);
    }
    return out;
}

void dump_control_tree(const UiTree& tree, std::size_t index, std::size_t depth) {
    const std::string text = format_control_tree(tree, index, depth);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace vanto::ui
