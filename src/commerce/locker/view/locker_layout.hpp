#pragma once
// The locker window's geometry: the main window, the storage card prompt,
// the expansion choice and the action buttons of a selection, each a pure
// function of the screen size and the layout kind. The update and the
// drawing compute them afresh every frame, so the two always agree. A
// rectangle of width 0 is absent: neither drawn nor hit.
#include <array>
#include <cstdint>
#include <vector>

#include "commerce/locker/locker_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/keypad_layout.hpp"

namespace vanto::commerce {

struct LockerLayout {
    float scale = 1;
    std::uint32_t font_size = 9;
    ui::UiRect window;
    ui::UiRect title_bar;  // also the handle that moves the window (pointer layout)
    ui::UiRect close_button;
    std::array<ui::UiRect, kLockerTabs> tabs{};
    ui::UiPoint locker_origin;
    float cell = 0;
    ui::UiRect locker_gold;
    ui::UiRect deposit;
    ui::UiRect withdraw;
    ui::UiRect bag_header;
    ui::UiPoint bag_origin;
    ui::UiRect scroll_up;    // touch only
    ui::UiRect scroll_down;  // touch only
    ui::UiRect scroll_track;
    ui::UiRect side_panel;  // touch only
    std::array<ui::UiRect, 5> action_slots{};  // pointer layout: slots 0 and 1
    ui::UiRect help_line;
    std::uint16_t visible_bag_rows = 0;
    bool touch = false;

    LockerGridGeometry grid() const { return {cell, locker_origin, bag_origin, visible_bag_rows}; }
};

// The dialogs share the amount keypad's record: its title is the prompt, its
// value field the entry box, its three spare rectangles the expansion choices.
using LockerDialogLayout = ui::AmountKeypadLayout;

struct LockerActionButton {
    std::uint8_t code = kNoLockerAction;
    ui::UiRect rect;
};

// The pointer layout reads the saved window position of the locker.
LockerLayout layout_locker_window(const LockerState& s, bool touch, std::uint32_t width, std::uint32_t height);
LockerDialogLayout layout_locker_card_prompt(std::uint32_t width, std::uint32_t height, bool touch);
// Its first button is absent; the second is the centred Cancel.
LockerDialogLayout layout_locker_expand_dialog(std::uint32_t width, std::uint32_t height, bool touch);
// At most one button per action slot, held in place: laying them out each
// frame makes no heap call.
class LockerActionButtons {
public:
    void push_back(const LockerActionButton& b) { items_[count_++] = b; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    LockerActionButton& operator[](std::size_t i) { return items_[i]; }
    const LockerActionButton& operator[](std::size_t i) const { return items_[i]; }
    const LockerActionButton* begin() const { return items_.data(); }
    const LockerActionButton* end() const { return items_.data() + count_; }

private:
    std::array<LockerActionButton, 5> items_{};
    std::size_t count_ = 0;
};

// The buttons of the codes that are not kNoLockerAction, in slot order.
LockerActionButtons layout_locker_actions(const LockerLayout& layout, const std::array<std::uint8_t, 5>& codes);

}  // namespace vanto::commerce
