#pragma once
// What a cell of the store windows offers: its action label, its tooltip and
// where the touch layout places it with its action button, what the register
// and buy-amount dialogs show, and the typed fields normalised. These read
// the store record and change nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commerce/private_market/store_state.hpp"
#include "inven/inven.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::commerce {

// The two panels (239 x 249 base pixels, 8 apart) as the cells place them.
inline constexpr float kStorePanelWidth = 239;
inline constexpr float kStorePanelHeight = 249;
inline constexpr float kStorePanelGap = 8;
inline constexpr float kStoreActionButtonHeight = 44;

inline constexpr std::string_view kSellLabel = "Sell\xE2\x80\xA6";
inline constexpr std::string_view kTakeBackLabel = "Take back";
inline constexpr std::string_view kBuyLabelPrefix = "Buy  \xC2\xB7  ";

struct PlacedStoreTooltip {
    inven::ItemTooltip tooltip;
    float x = 0;
    float y = 0;
    float scale = 1.0f;
    ui::UiRect action_button;
};

struct StoreDialogSnapshot {
    std::string text_a;
    std::string text_b;
    net::ItemRecord item;
    std::uint32_t maximum = 0;
};

// The store window's scale: max(1, min((W − 16) / 486, (H − 12) / 249)).
float personal_store_cell_scale(std::uint32_t width, std::uint32_t height);

std::optional<std::string> personal_store_action_label(const game::GameState& state, const PersonalStore& store,
                                                       StoreTarget target);
// The item a target shows (a bag cell's, or a listing's with its price per
// piece); none when nothing is there.
struct StoreTargetItem {
    const net::ItemRecord* item = nullptr;
    std::optional<std::uint64_t> unit_price;
};
std::optional<StoreTargetItem> personal_store_target_item(game::GameState& state, const PersonalStore& store,
                                                          StoreTarget target);
std::optional<inven::ItemTooltip> personal_store_item_tooltip(game::GameState& state, const PersonalStore& store,
                                                              const inven::TooltipUi& ui, StoreTarget target);
std::optional<PlacedStoreTooltip> personal_store_touch_tooltip(game::GameState& state, const PersonalStore& store,
                                                               const inven::TooltipUi& ui, StoreTarget target,
                                                               std::uint32_t width, std::uint32_t height);
std::optional<ui::UiRect> personal_store_buy_prompt(game::GameState& state, const PersonalStore& store,
                                                    const inven::TooltipUi& ui, StoreTarget target,
                                                    std::uint32_t width, std::uint32_t height);
std::optional<StoreDialogSnapshot> personal_store_dialog_snapshot(const game::GameState& state,
                                                                  const PersonalStore& store);

inline constexpr std::uint8_t kFieldTitle = 0;
inline constexpr std::uint8_t kFieldPrice = 1;
inline constexpr std::uint8_t kFieldQuantity = 2;
inline constexpr std::uint8_t kFieldBuyAmount = 3;
// The field's text: a title keeps its first 40 characters, the price the
// first 12 digits, quantities and buy amounts the first 6 (other characters dropped).
std::string format_personal_store_field(std::u32string_view characters, std::uint8_t kind);

// The left panel's left edge, the right panel's and the panels' top.
struct StorePanelEdges {
    float left_panel = 0;
    float right_panel = 0;
    float top = 0;
};
StorePanelEdges personal_store_panel_edges(std::uint32_t width, std::uint32_t height);

}  // namespace vanto::commerce
