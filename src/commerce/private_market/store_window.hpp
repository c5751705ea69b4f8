#pragma once
// The personal store window: the store panel (the own store being set up or
// open, or a visited seller's store) beside the player's bag, with its
// tooltip, and after it the store's dialogs (store_dialogs.hpp) and, on the
// touch layout, the amount keypad (store_keypad.hpp). It only draws; the
// frame step (store_input.hpp) handles the input on the same rectangles.
#include <array>
#include <cstdint>

#include "commerce/private_market/store_layout.hpp"
#include "commerce/private_market/store_state.hpp"
#include "inven/inven.hpp"
#include "ui/draw_list.hpp"
#include "ui/edit_state.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::commerce {

// The pointed item's tooltip and its laid-out lines, kept between frames by
// the window's owner: the same item shows every frame while pointed at.
struct KeptStoreTooltip {
    inven::KeptTooltip tooltip;
    inven::TooltipLayout layout;
};

// What the window reads besides the store.
struct StoreWindowEnv {
    game::GameState& state;
    const PersonalStore& store;
    ui::FontCell& fonts;
    const inven::TooltipUi& tooltip_ui;
    const ui::EditState* entry = nullptr;  // the text being typed (none: nothing typed)
    std::array<std::int32_t, 2> pointer{-1, -1};
    bool caret_on = true;
    KeptStoreTooltip* kept_tooltip = nullptr;  // none: composed anew each frame
};

inline constexpr std::string_view kStoreBagTitle = "Inventory";
inline constexpr std::string_view kStoreOpenMark = "Open";
inline constexpr std::string_view kStoreSoldMark = "SOLD";
inline constexpr std::string_view kStoreScrollUp = "\xE2\x96\xB2";
inline constexpr std::string_view kStoreScrollDown = "\xE2\x96\xBC";
inline constexpr std::string_view kStoreCoinImage = "@native-gold.png";
inline constexpr std::string_view kStoreCoinHdImage = "@currency-native-hd.png";

// The window's text sizes: round(9s), round(8s) and round(7s), each in 9..26.
std::uint32_t store_text_size(float scale, float units);

// Appends the window (nothing in view mode 2) and then its dialogs.
void draw_personal_store_window(const StoreWindowEnv& env, std::uint32_t width, std::uint32_t height,
                                ui::UiDrawList& out);

// The text being typed, as UTF-8 (empty without an entry).
std::string store_typed_text(const StoreWindowEnv& env);

// The dialogs over the window, in their order (store_dialogs.cpp).
void draw_personal_store_dialogs(const StoreWindowEnv& env, const PersonalStoreLayout& layout, std::uint32_t width,
                                 std::uint32_t height, ui::UiDrawList& out);
// The touch keypad dialog; false when it has no snapshot to show (store_keypad.cpp).
bool draw_personal_store_keypad(const StoreWindowEnv& env, std::uint32_t width, std::uint32_t height,
                                ui::UiDrawList& out);

}  // namespace vanto::commerce
