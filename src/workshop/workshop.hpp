#pragma once
// The workshop's controller for ITEM REBUILD, ATTACH COSTUME and REMOVE
// COSTUME: the full-screen layout the controller and the window share, the
// bag items each slot offers and their list pages, the stat guide, the
// confirmation dialog, the option locks and the checks before an action.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "workshop/workshop_entry.hpp"

namespace vanto::workshop {

struct WorkshopLayout {
    ui::UiRect screen, panel, header, close_button;
    std::array<ui::UiRect, 3> slot_tiles{};  // the third empty in two-slot tabs
    ui::UiRect list_area, result_area;
    float row_pitch = 44;
    float button_height = 40;
    bool wide = true;
};
WorkshopLayout workshop_layout(std::uint32_t width, std::uint32_t height, bool touch_layout, bool two_slots);

struct ConfirmDialogLayout {
    ui::UiRect box, confirm_button, cancel_button;
};
ConfirmDialogLayout confirm_dialog_layout(const WorkshopLayout& layout);

inline constexpr std::size_t kOptionLines = 4;
ui::UiRect option_line_rect(const WorkshopLayout& layout, std::size_t index);
// The result area's header height and its two buttons (Restore previous, the action).
float result_header_height(const WorkshopLayout& layout);
ui::UiRect restore_button_rect(const WorkshopLayout& layout);
ui::UiRect action_button_rect(const WorkshopLayout& layout);

// The bag rows offered for a slot in the current tab, by bag row then column.
std::vector<const net::ItemRecord*> workshop_candidates(const game::GameState& state, const Workshop& shop,
                                                        std::uint8_t slot);
// The same into `out` (emptied first), so a caller that keeps it makes no heap call.
void workshop_candidates(const game::GameState& state, const Workshop& shop, std::uint8_t slot,
                         std::vector<const net::ItemRecord*>& out);
// The slot whose list the list area shows, if any.
std::optional<std::uint8_t> shown_list_slot(const Workshop& shop, const WorkshopLayout& layout);

// The list area's page geometry for `count` candidates.
struct ListPage {
    std::size_t rows = 1;       // rows per page
    std::uint64_t last = 0;     // the last page
    std::uint64_t page = 0;     // the page shown
    ui::UiRect previous, next, middle;
    ui::UiRect row(const WorkshopLayout& layout, std::size_t i) const;
};
ListPage list_page_of(const WorkshopLayout& layout, std::size_t count, std::uint64_t list_page);
// The first visible row in [first, end) that holds the point.
std::optional<std::size_t> candidate_row_at(std::size_t first, std::size_t end, std::int32_t x, std::int32_t y,
                                            const WorkshopLayout& layout);

// How many option locks the chosen Seal Card allows.
std::uint16_t seal_lock_capacity(const game::GameState& state, const Workshop& shop);
// The gear's bag row while it is still there.
const net::ItemRecord* gear_in_bag(const game::GameState& state, const Workshop& shop);

// The stat guide's button (tab 0) and overlay.
ui::UiRect stat_guide_button_rect(std::uint32_t width, std::uint32_t height);
struct GuideLayout {
    ui::UiRect panel, close, previous, next;
    std::size_t rows = 1;
};
GuideLayout guide_layout(std::uint32_t width, std::uint32_t height);
std::uint64_t guide_pages(const Workshop& shop, const GuideLayout& guide);

// Checks and starts the tab's action (kind 2) or the restore of the previous
// options (kind 6); the first failed check sets the status line.
void start_workshop_action(Workshop& shop, game::GameState& state, net::NetSession& session, std::uint32_t kind);

// The per-frame controller; false only while the workshop is closed.
bool update_workshop(Workshop& shop, game::GameState& state, net::NetSession& session, const ui::FrameInput& input,
                     std::uint32_t width, std::uint32_t height, bool touch_layout);

// The status line texts.
inline constexpr std::string_view kChooseGearText = "Choose an item from your bag";
inline constexpr std::string_view kNotEnoughGoldText = "Not enough gold to rebuild";

}  // namespace vanto::workshop
