#pragma once
// What every outer page shares: the one retained control tree the pages are
// built in, the page table and the three lists that decide which pages are
// drawn and which one takes input, the message box any page may open, and
// the backdrop pieces (title, images, full-screen buttons) drawn under them.
// Each page keeps the rest of its state in its own record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/control_tree.hpp"

namespace vanto::lobby {

// The button and edit-box payloads of the control tree, under the names the
// page code uses.
using OuterButton = ui::ButtonPayload;
using OuterEditBox = ui::EditBox;

struct OuterPage {
    std::uint32_t id = 0;
    std::size_t root = 0;
    friend bool operator==(const OuterPage&, const OuterPage&) = default;
};

// A horizontal gauge: the node cut to the fill, with the placement and the
// image range it is cut from.
struct ProgressBar {
    std::size_t node = 0;
    ui::UiRect rect;          // the configured rectangle at full fill
    ui::UiRect texture_rect;  // the image's range at full fill
};

// The message box page: its controls, and what its answer will do.
struct MessageBox {
    std::size_t window = 0, text = 0;
    std::size_t ok = 0, cancel = 0, yes = 0, no = 0;
    std::size_t edit = 0, edit_frame = 0;
    std::size_t one_button_slot = 0, left_slot = 0, right_slot = 0;
    std::uint32_t action = 0;
    std::uint32_t kind = 0;
    std::uint32_t leave_page = 0;  // the page an answered box returns to
};

// The pieces of the backdrop pages other code addresses directly.
struct BackdropSlots {
    std::size_t upper_image = 0, lower_image = 0, login_mark = 0;
    std::size_t title_group = 0, title_text = 0;
    std::size_t fullscreen_button = 0, fullscreen_button_alt = 0;
};

struct OuterShared {
    ui::UiTree tree;
    std::optional<std::size_t> active_page;
    std::vector<OuterPage> page_table;
    std::vector<OuterPage> backdrop_pages;
    std::vector<OuterPage> open_pages;  // the last entry is the top, active page
    std::vector<OuterPage> overlay_pages;
    MessageBox message;
    BackdropSlots backdrop;
};

}  // namespace vanto::lobby
