#pragma once
// The personal store's step in the in-game frame: which store screen is up,
// the pointer against its rectangles, the numbers being typed, the touch
// keypad, and the store operations they call. While a store screen is up the
// frame takes the store's exclusive path, so the world and the later windows
// get no input.
#include <cstdint>
#include <string_view>

#include "commerce/private_market/store_feedback.hpp"
#include "commerce/private_market/store_state.hpp"
#include "hud/client.hpp"
#include "inven/inven.hpp"
#include "net/session.hpp"
#include "ui/edit_state.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::commerce {

struct StoreInputEnv {
    game::GameState& state;
    PersonalStore& store;
    net::NetSession& session;
    ui::EditState* entry = nullptr;  // the shared text entry (none: nothing can be typed)
    const inven::TooltipUi& tooltip_ui;
    StoreTextTables texts;
};

// A store screen is up: a store is shown, or the title, register or buy dialog.
bool personal_store_screen_up(const PersonalStore& store);

// Hands the field and its start text to the shared text entry (the chat line
// gives it up first).
void focus_personal_store_field(const StoreInputEnv& env, std::uint8_t field, std::string_view text);
// No field focused; a field that had the focus leaves the entry empty and inactive.
void release_personal_store_focus(PersonalStore& store, ui::EditState* entry);

// One frame; true when the step took the frame's input.
bool run_personal_store_step(const StoreInputEnv& env, hud::FramePass& pass);

// The field connection closed: every store screen closes without a request.
void close_personal_store_screens(PersonalStore& store, ui::EditState* entry);

// How many units the gold buys at the unit price (a price below 2 counts as
// 1), at least 0 and held at the largest 32-bit count.
std::uint32_t store_affordable_count(std::uint64_t gold, std::uint64_t unit_price);

}  // namespace vanto::commerce
