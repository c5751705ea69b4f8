#pragma once
// The modal amount keypad: a title strip, the value box, twelve keys in three
// columns and four rows, and two buttons under them. Its users (the locker's
// gold and lock-key dialogs, the focused text field locator) choose the key
// labels and texts; this only places the rectangles for a frame.
#include <array>
#include <cstdint>

#include "ui/draw_list.hpp"

namespace vanto::ui {

inline constexpr std::size_t kAmountKeys = 12;

struct AmountKeypadLayout {
    std::array<UiRect, kAmountKeys> keys{};  // key k: column k mod 3, row k div 3
    UiRect dialog;
    UiRect title;
    UiRect value_field;
    UiRect first_button;   // left, under the keys
    UiRect second_button;  // right
    std::array<UiRect, 3> spare{};  // left empty by this layout
    std::int32_t text_size = 9;
};

// Pointer: scaled by the screen height between 1 and 1.6 and centred; touch:
// 1.7 times the pointer sizes within the screen's width.
void locker_amount_dialog_layout(AmountKeypadLayout& out, std::uint32_t width, std::uint32_t height, bool touch);
AmountKeypadLayout locker_amount_dialog_layout(std::uint32_t width, std::uint32_t height, bool touch);

// The locker's amount / key dialog, for the focused text field locator: while
// it is open its value field takes typed text (in the pointer layout).
class LockerKeypadField {
public:
    virtual ~LockerKeypadField() = default;
    virtual bool keypad_open() const = 0;
};

}  // namespace vanto::ui
