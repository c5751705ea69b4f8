#pragma once
// The retained control tree of the pre-game screens. Nodes live in one arena
// and are addressed by index; they are only ever appended, so an index stays
// valid for the life of the tree. Layouts come from the interface
// configuration, authored for an 800 x 600 design screen and placed onto the
// real interface screen by each node's layout flags. Log target VantoClient::ui.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "client/frame_input.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/textbox_data.hpp"

namespace vanto::ui {

inline constexpr std::string_view kUiLog = "VantoClient::ui";

// Layout flags only a caller's override sets: scale the design position with
// the screen's width or height.
inline constexpr std::uint16_t SCALE_X = 0x200;
inline constexpr std::uint16_t SCALE_Y = 0x400;
// configure_control's override that keeps the configured flags.
inline constexpr std::uint16_t kKeepConfiguredFlags = 0xFFFF;

inline constexpr float kDesignWidth = 800.0f;
inline constexpr float kDesignHeight = 600.0f;

// Payloads of the node kinds that carry one.
struct PlainControl {};
struct GroupControl {};
struct PassKeyboardControl {};
struct ButtonPayload {
    std::optional<std::size_t> caption;  // the caption text box, when the button has one
};
struct EditBox {};
struct CaretPayload {
    float blink_timer = 0;
    bool phase = true;  // on = drawn
};
struct EditManager {
    std::optional<std::size_t> focused;
    std::uint32_t tab_counter = 1;
};
struct WindowPayload {
    std::uint8_t page_kind = 0;
    std::int32_t grab_x = 0, grab_y = 0;
    std::int32_t last_cursor_x = 0, last_cursor_y = 0;
    bool grab_taken = false;
    bool framed = false;
};

// In the order of the kinds' names: plain, group, text, button, edit, caret,
// editman, window, passkb.
using ControlKind = std::variant<PlainControl, GroupControl, TextBox, ButtonPayload, EditBox, CaretPayload, EditManager,
                                 WindowPayload, PassKeyboardControl>;

// The name the dump gives a kind.
std::string_view kind_name(const ControlKind& kind);

struct ControlNode {
    std::optional<std::size_t> parent;
    ControlKind kind;
    std::vector<std::size_t> children;  // drawing and dispatch order
    std::string id;
    std::string texture;
    UiRect design_rect;   // inside the parent (relative to its placed corner), or on the design screen
    UiRect placed_rect;   // absolute, on the interface screen
    UiRect texture_rect;
    std::uint32_t numeric_id = 0;
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint32_t input_flags = 0;
    std::uint16_t layout_flags = 0;
    bool visible = true;
    bool has_texture = true;
    bool input_active = false;
    bool dragging = false;
};

struct KeyLatch {
    std::uint8_t scan_code = 0;
    std::uint8_t state = 0;
};

struct UiTree {
    std::vector<ControlNode> nodes;
    std::vector<KeyLatch> key_latch;
    client::FrameInput input;
    UiConfig config;
    std::shared_ptr<FontCell> fonts;
    std::uint16_t screen_width = 800;
    std::uint16_t screen_height = 600;

    // An index outside the arena is a broken invariant.
    ControlNode& node(std::size_t index);
    const ControlNode& node(std::size_t index) const;
    // Appends a node of the kind, with the defaults; not configured or attached.
    std::size_t append(ControlKind kind);
};

std::size_t add_control(UiTree& tree, std::size_t parent, std::string_view control_id, std::uint16_t layout_flags,
                        std::uint32_t numeric_id);
void configure_control(UiTree& tree, std::size_t node, std::optional<std::size_t> parent, std::string_view control_id,
                       std::uint16_t layout_flags, std::uint32_t numeric_id);
std::size_t new_button_node(UiTree& tree);

UiRect place_on_screen(const UiTree& tree, std::size_t node, const UiRect& rect);
void set_placed_rect(UiTree& tree, std::size_t node, const UiRect& rect);
void layout_children(UiTree& tree, std::size_t node, const UiRect& rect);
void set_control_position(UiTree& tree, std::size_t node, float x, float y, bool keep_on_screen);
void resize_with_parent(UiTree& tree, std::size_t node, const UiRect& old_parent, const UiRect& new_parent);
void apply_alignment(UiTree& tree, std::size_t node);

// One line of the dump; dump_control_tree writes the subtree's lines to standard error.
std::string format_control_line(const UiTree& tree, std::size_t node, std::size_t depth);
std::string format_control_tree(const UiTree& tree, std::size_t node, std::size_t depth);
void dump_control_tree(const UiTree& tree, std::size_t node, std::size_t depth);

}  // namespace vanto::ui
