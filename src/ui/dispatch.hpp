#pragma once
// Once per frame the pre-game pages go through the control tree twice: first
// for input, then for drawing. Dispatch records in every visible node where
// the pointer is and what the buttons do over it (its input flags), runs each
// kind's behaviour and leaves the results in the nodes for the page code to
// read; drawing appends the visible subtree to the draw list in tree order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/key_codes.hpp"
#include "ui/frame_input.hpp"
#include "ui/control_tree.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {

// Input flags of a node.
inline constexpr std::uint32_t kFlagPressed = 0x02;
inline constexpr std::uint32_t kFlagHeld = 0x04;
inline constexpr std::uint32_t kFlagReleased = 0x10;
inline constexpr std::uint32_t kFlagDoubleClick = 0x20;
inline constexpr std::uint32_t kFlagInside = 0x40;
inline constexpr std::uint32_t kFlagOutside = 0x80;
inline constexpr std::uint32_t kFlagHotkey = 0x400000;
inline constexpr std::uint32_t kFlagWheel = 0x800000;
inline constexpr std::uint32_t kFlagPageBit = 0x1;
// Bit 0 and bits 23 to 31: what a child marked by the page code passes up.
inline constexpr std::uint32_t kPageBitsMask = 0xFF800001;
inline constexpr std::uint32_t kFlagPageIdle = 0x4000;
inline constexpr std::uint32_t kFlagPageBusyA = 0x8000;
inline constexpr std::uint32_t kFlagPageBusyB = 0x10000;
// Numeric ids from this one up are never clicked.
inline constexpr std::uint32_t kClickableIdLimit = 10000;

// Scan codes the edit boxes watch.
using platform::kKeyLeftCtrl;
using platform::kKeyRightCtrl;
using platform::kKeyLeftAlt;
using platform::kKeyRightAlt;
// Scan codes of the pages' hotkeys and form keys (Delete is with the editing keys).
using platform::kKeyEscape;
using platform::kKeyTab;
using platform::kKeyReturn;
using platform::kKeyF4;
using platform::kKeyPadEnter;

// The page code's part of the dispatch, run by the tree at fixed points.
class UiPageHooks {
public:
    virtual ~UiPageHooks() = default;
    // A child with non-zero flags and a numeric id below 10000 of `container`,
    // in an active dispatch: the page action of that child (its flags are set).
    virtual void child_action(UiTree& tree, std::size_t container, std::size_t child) = 0;
    // A window's own key and click handling, after its children and the drag step.
    virtual void outer_input(UiTree& tree, std::uint8_t page_kind, std::size_t window) = 0;
    // Page kind 10 hides its hover markers before its children are dispatched.
    virtual void hide_hover_markers(UiTree& tree, std::size_t window) = 0;
};

// True once per press: the key's state has the pressed bit and (code, 2) is
// not yet latched; it is latched then. Code 0 is never pressed.
bool key_pressed_once(std::vector<KeyLatch>& latch, const FrameInput& input, std::uint8_t scan_code);
// Drops latched keys that are neither pressed nor held any more, so they can
// fire again on their next press. The page code calls it once per frame.
void release_key_latch(std::vector<KeyLatch>& latch, const FrameInput& input);

// Pointer and button flags of a node for this frame's input.
std::uint32_t pointer_flags(const UiTree& tree, std::size_t node);
// Dispatches a node and its subtree; only an active dispatch acts on clicks.
void handle_ui_input(UiTree& tree, std::size_t node, bool active);
// The children step of every container node.
void process_children(UiTree& tree, std::size_t node, bool active);

void draw_control_tree(const UiTree& tree, std::size_t node, UiDrawList& list);
void draw_control_image(const UiTree& tree, std::size_t node, UiDrawList& list);

}  // namespace vanto::ui
