#pragma once
// The six quick item slots on the HUD and the "Choose a shortcut slot" dialog
// the bag's Assign action opens. A slot names an item id; a click or tap uses
// the first bag item of that id, a right click or a long press clears the
// slot, and a click while the hold slot holds an item puts that item on it.
// The slot table and its requests (use, assign, the wait for the server's
// answer, the keys) live in game/auto_potion; this module adds the slots'
// squares, their pointer input, their drawing and the chooser.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "game/auto_potion.hpp"
#include "game/stage_feature.hpp"
#include "net/session.hpp"
#include "settings/options_file.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"
#include "ui/input_gate.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::inven {

// A press of 0.55 s or more on a slot is a long press.
inline constexpr float kQuickSlotLongPress = 0.55f;
// HUD element of slot 0 on the touch layout; slot k is element 15 + k.
inline constexpr std::uint32_t kFirstQuickSlotElement = 15;
inline constexpr std::string_view kChooseSlotText = "Choose a shortcut slot";
inline constexpr std::string_view kChooserCancelText = "Cancel";

// A press on a HUD slot being watched.
struct QuickSlotPress {
    std::uint64_t active = 0;
    std::uint64_t slot = 0;
    float held_time = 0;
};

// Slot k's square: on the pointer layout a row at the top-left that never
// starts right of x 205; on the touch layout the slot square of the wide
// panel placed as HUD element 15 + k by `layout` (the layout editor's working
// copy while it runs, else the saved one; none: the default place).
void quick_slot_rect(ui::UiRect& out, const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h, bool touch,
                     std::size_t slot);
ui::UiRect quick_slot_rect(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h, bool touch,
                           std::size_t slot);

// The chooser's geometry: the dialog, six slot boxes (one row when the
// screen is wide enough, else two of three), the Cancel button and the scale.
struct ShortcutChooserLayout {
    ui::UiRect panel;
    std::array<ui::UiRect, game::kQuickSlots> slots{};
    ui::UiRect button;
    float scale = 1;
};
ShortcutChooserLayout shortcut_chooser_layout(std::uint32_t w, std::uint32_t h, bool touch);

// What the slot pieces read besides the game state.
struct QuickSlotFrame {
    net::NetSession& session;
    std::uint32_t w = 0, h = 0;
    bool touch = false;
    const settings::HudLayout* layout = nullptr;  // the active HUD layout
    const ui::InputGate* gate = nullptr;          // the windows that hide the bar (none: nothing hides it)
};

// The count a slot shows: the bag's items of the id, a stack count of 0 counting 1.
std::uint64_t quick_slot_count(const game::GameState& state, std::uint32_t item_id);

// Whether the bar is shown: not on the touch layout while the bag or the
// character window is open, not while the character window covers it, nor
// while a shop, an NPC conversation, the pet window or the Destiny Box is open,
// nor while an exclusive activity holds the own character.
bool quick_slots_shown(const game::GameState& state, const QuickSlotFrame& frame);

// Ends the bag's choice: true when one was open; the chosen item, when it is
// still at its cell with its id, goes on the slot.
bool assign_chosen_to_slot(game::GameState& state, net::NetSession& session, std::size_t slot);
// The chosen cell of an open choice, which ends (see game::BagWindow::take_chosen_cell).
bool take_chosen_cell(game::GameState& state, std::optional<game::BagCell>& cell);
// Ends an open choice whose item is no longer at its cell with its id.
void drop_stale_choice(game::GameState& state);

// Pointer and touch input on the HUD slots; true when it took the input.
bool update_quick_slots(game::GameState& state, QuickSlotPress& press, const QuickSlotFrame& frame,
                        const ui::FrameInput& input);
// The chooser while the bag's choice is open (it then takes all input);
// returns whether the choice was open.
bool update_shortcut_chooser(game::GameState& state, const QuickSlotFrame& frame, const ui::FrameInput& input);

// The bar when it is shown, and the chooser while the choice is open.
void draw_quick_slot_bar(ui::UiDrawList& list, const game::GameState& state, ui::FontCell& fonts,
                         const QuickSlotFrame& frame);
void draw_quick_slots(ui::UiDrawList& list, const game::GameState& state, ui::FontCell& fonts,
                      const QuickSlotFrame& frame);
void draw_shortcut_chooser(ui::UiDrawList& list, const game::GameState& state, ui::FontCell& fonts, std::uint32_t w,
                           std::uint32_t h, bool touch);

// The quick slots join the game stage: the slots' clicks and the chooser at
// the input pass's quick-slot step, the bar and the chooser in their draw
// rows, the six squares as touch shapes. `active_layout` answers the HUD
// layout the slots follow (the editor's working copy while it runs).
class QuickItemsFeature final : public game::StageFeature {
public:
    using ActiveLayout = std::function<const settings::HudLayout*()>;
    explicit QuickItemsFeature(ui::FontCell* fonts = nullptr, ActiveLayout active_layout = {});
    std::string_view name() const override { return "quick items"; }
    void attach(game::StageHost& host) override;
    void connection_lost(game::GameState& state) override;

    const QuickSlotPress& press() const { return press_; }

private:
    ui::FontCell* fonts_ = nullptr;
    ActiveLayout active_layout_;
    QuickSlotPress press_;
};

}  // namespace vanto::inven
