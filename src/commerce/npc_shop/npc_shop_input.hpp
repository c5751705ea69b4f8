#pragma once
// The NPC shop window's update step: closing, the search box, the BUY and
// SELL tabs, drag and wheel scrolling, picking goods and bag items, multi
// sell, the buy amount (− / + held down, MAX, typed on the keypad), the
// PREVIEW button and the BUY and SELL buttons. Its geometry is the layout the
// draw step uses, computed for the same frame.
#include <cstdint>
#include <functional>
#include <string_view>

#include "commerce/npc_shop/npc_shop_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct EditState;
class FontCell;
}

namespace vanto::commerce {

struct NpcShopLayout;

inline constexpr float kShopDragThreshold = 10.0f;  // times the layout's scale
inline constexpr float kShopWheelStep = 48.0f;      // times the layout's scale
inline constexpr float kHoldRepeatStart = 0.45f;
inline constexpr float kHoldRepeatFastAfter = 1.6f;
inline constexpr float kHoldRepeatTensAfter = 2.5f;
inline constexpr float kHoldRepeatSlow = 0.08f;
inline constexpr float kHoldRepeatFast = 0.03f;
inline constexpr float kPreviewShare = 0.34f;  // of the confirm row, when the goods can be tried on
inline constexpr float kPreviewGap = 8.0f;

// What the update step works with besides the shop: the game state, the
// shared text box (none: nothing can be typed), the field session and the
// wear preview's opener.
struct NpcShopInputEnv {
    game::GameState& state;
    NpcShopState& shop;
    ui::EditState* entry = nullptr;
    net::NetSession& session;
    std::function<void(std::uint32_t item_id)> preview;
};

// The frame's step; true when the shop was open as the call began (it took the input).
bool update_npc_shop(NpcShopInputEnv& env, const ui::FrameInput& input, std::uint32_t width, std::uint32_t height);

// The largest amount one purchase of the selected goods may ask for, at least 1.
std::uint16_t max_buy_amount(const game::GameState& state, const NpcShopState& shop);
// 1 for n ≤ 0, else n held at `max_buy_amount`.
void set_buy_amount(const game::GameState& state, NpcShopState& shop, std::int32_t n);
// The search takes the shared text box (the chat line gives it up first).
void focus_shop_search(game::GameState& state, NpcShopState& shop, ui::EditState* entry);
void release_shop_search(NpcShopState& shop, ui::EditState* entry);
// The buy amount typed on the keypad: "0099" is 99, an empty or zero entry 1.
std::uint16_t typed_buy_amount(const game::GameState& state, const NpcShopState& shop, std::string_view digits);

// The confirm row of the BUY tab split for PREVIEW (absent: width 0) and BUY.
struct ConfirmRow {
    ui::UiRect preview;
    ui::UiRect buy;
};
ConfirmRow buy_confirm_row(const NpcShopLayout& layout, bool has_preview);
// The goods can be tried on (the wear preview's slots of its item are not empty).
bool goods_have_wear_preview(const game::GameState& state, std::uint32_t item_id);

// The keypad over the window while an amount is typed.
void draw_amount_entry(ui::UiDrawList& out, const game::GameState& state, const NpcShopState& shop, ui::FontCell& fonts,
                       std::uint32_t width, std::uint32_t height);

}  // namespace vanto::commerce
