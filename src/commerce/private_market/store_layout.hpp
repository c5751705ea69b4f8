#pragma once
// Where the personal store's window, its dialogs and the touch keypad lie on
// the screen. Drawing and input both take their rectangles from here, every
// frame, so a click always lands on what was drawn.
#include <array>
#include <cstdint>
#include <optional>

#include "commerce/private_market/store_state.hpp"
#include "ui/draw_list.hpp"

namespace vanto::commerce {

struct PersonalStoreLayout {
    float scale = 1;
    ui::UiRect store_panel, bag_panel, store_close, bag_close, store_header, store_grid;
    ui::UiRect begin_button, end_button, bag_grid, scroll_up, scroll_down, gold_bar;
    float cell_pitch = 36;
    bool touch = false;
};

inline constexpr std::size_t kKeypadKeys = 15;
inline constexpr std::size_t kKeypadBackspace = 3;
inline constexpr std::size_t kKeypadClear = 7;
inline constexpr std::size_t kKeypadMax = 14;
// The keys' labels in their order on the keypad.
inline constexpr std::array<const char*, kKeypadKeys> kKeypadLabels{
    "1", "2", "3", "\xE2\x8C\xAB", "4", "5", "6", "C", "7", "8", "9", "000", "0", "00", "Max"};

struct PersonalStoreKeypadLayout {
    ui::UiRect price_field, quantity_field, window, icon;
    std::array<ui::UiRect, kKeypadKeys> keypad_keys{};
    ui::UiRect confirm_button, cancel_button;
    float info_width = 0;
};

// A dialog of the main window: its frame, its one or two fields and its two
// buttons (first OK or Yes, second Cancel or No).
struct StoreDialogRects {
    ui::UiRect frame, field, second_field, first_button, second_button;
};

PersonalStoreLayout personal_store_ui_scale(std::uint32_t width, std::uint32_t height, bool touch);
PersonalStoreKeypadLayout personal_store_keypad_layout(std::uint32_t width, std::uint32_t height);

// The title dialog (field: the title), the register dialog (field: the unit
// price, second field: the quantity) and the confirm dialog (field: the buy
// amount).
StoreDialogRects store_title_dialog_rects(const PersonalStoreLayout& layout, std::uint32_t width,
                                          std::uint32_t height);
StoreDialogRects store_register_dialog_rects(const PersonalStoreLayout& layout, std::uint32_t width,
                                             std::uint32_t height);
StoreDialogRects store_confirm_dialog_rects(const PersonalStoreLayout& layout, std::uint32_t width,
                                            std::uint32_t height);
// Line i (0..2) of the confirm dialog's text.
ui::UiRect store_confirm_line_rect(const PersonalStoreLayout& layout, const StoreDialogRects& dialog, int line);

// The store cell (c, r) of a grid: a square of 35 units at the cell pitch.
ui::UiRect store_grid_cell(const PersonalStoreLayout& layout, const ui::UiRect& grid, int column, int row);
// The bag rows the window shows at once (at least 1).
std::uint16_t store_bag_visible_rows(const PersonalStoreLayout& layout);

// The rectangle of the store's focused text field; none when no field has it.
std::optional<ui::UiRect> personal_store_focused_field_rect(const game::GameState& state, const PersonalStore& store,
                                                            std::uint32_t width, std::uint32_t height);

}  // namespace vanto::commerce
