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

#include "ui/frame_input.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/edit_state.hpp"
#include "ui/textbox_data.hpp"

namespace vanto::ui {

class FontCell;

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
    std::optional<std::size_t> state_image;  // shown exactly while the state is on
    // A text button's pieces (build_text_button): its normal and pressed image
    // groups, its caption text box and the caption's rest position. A button
    // with both groups is a text button.
    std::optional<std::size_t> normal_group, pressed_group, caption, caption_anchor;
    // 1: on while the primary button is held over it; 2: on while hovered;
    // 4: the page code sets the state and the own image is transparent while on.
    std::uint8_t behaviour = 0;
    std::uint8_t hotkey1 = 0, hotkey2 = 0;  // scan codes; 0 = none
    bool state = false;
    bool press_shift = false;  // the pressed group and caption sit one pixel right and down while on
    std::uint32_t off_colour = 0xFFFFFFFF, on_colour = 0xFFFFFFFF;  // of the caption

    bool text_button() const { return normal_group && pressed_group; }
};
struct EditBox {
    std::optional<std::size_t> style;  // without a style the box is neither edited nor drawn
    std::optional<std::size_t> caret;
    std::string text;          // committed
    std::string shown_text;    // with the composition while focused; masked for a password box
    std::string visible_text;  // the part of the shown text that fits, from the scroll start
    std::size_t max_length = 256;  // characters
    std::size_t scroll_start = 0;
    std::size_t caret_position = 0;  // characters, in the shown text
    float text_x = 0, text_y = 0;
    float caret_width = 0;
    std::uint32_t caret_colour = 0;
    std::uint32_t tab_index = 0;  // 1-based position in its manager's Tab order
    std::uint32_t alignment = 0;  // 0 left, 1 centred, 2 right
    std::uint32_t text_colour = 0xFFD3D3D3;
    float caret_offset = 0;
    bool focused = false;
    bool password = false;
    // What the view (visible text, scroll start, caret offset) was last laid
    // out from; the same inputs again lay out nothing.
    struct ViewInputs {
        std::string shown_text;
        std::uint32_t room = 0;
        std::size_t style = 0, caret_position = 0, scroll_start = 0;
        std::uint8_t font_style = 0;
        bool operator==(const ViewInputs&) const = default;
    };
    std::optional<ViewInputs> view_inputs;
};
struct CaretPayload {
    float blink_timer = 0;
    bool phase = false;  // on = drawn
};
struct EditManager {
    std::optional<std::size_t> focused;  // still the last focused box after a blur
    std::uint32_t tab_counter = 1;
};
struct WindowPayload {
    std::uint8_t page_kind = 0;
    std::optional<std::size_t> title;
    std::optional<std::size_t> title_text;
    float grab_x = 0, grab_y = 0;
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

// The page code's part of the dispatch (page actions, a page's own keys).
class UiPageHooks;

struct UiTree {
    std::vector<ControlNode> nodes;
    std::vector<KeyLatch> key_latch;
    EditState editing;  // the shared typing buffer of the focused edit box
    FrameInput input;
    UiConfig config;
    std::shared_ptr<FontCell> fonts;
    std::uint16_t screen_width = 800;
    std::uint16_t screen_height = 600;
    UiPageHooks* hooks = nullptr;  // not owned; none: the tree runs no page code
    // One-frame edit flags, read and cleared by the frame: an edit box was
    // focused, and the focused box's text was set by the program (not typed).
    bool edit_box_focused = false;
    bool text_changed_by_program = false;
    // The one focused edit box, kept by focusing and blurring, so the frame
    // knows it without walking the tree.
    std::optional<std::size_t> focused_box;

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
