#pragma once
// The 21 equipment slots placed around a character's preview, shared by the
// own character window and the window that shows another player: the layout
// scales with the column it is given, and an empty slot shows the game's
// placeholder picture or, without one, a fallback icon.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <optional>

#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct ItemRecord;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::character {

inline constexpr std::size_t kShownEquipSlots = 21;
inline constexpr std::size_t kHighestNamedSlot = 19;
inline constexpr float kSlotScaleLeast = 0.85f;
inline constexpr float kSlotScaleMost = 1.6f;

struct SlotPlace {
    std::uint64_t slot = 0;
    ui::UiRect rect;
};
// At most 21 entries; a zero width marks a slot neither drawn nor hit.
using SlotPlaces = std::vector<SlotPlace>;

// The column's switches: the touch layout and the second weapon set.
struct SlotSwitches {
    bool touch = false;
    bool second_weapon_set = false;
};
// The own character's switches of this frame: the touch setting and whether
// slot 11 (or, in a longer list, slot 12) holds an item.
SlotSwitches own_slot_switches(const game::GameState& state);

// The slot scale of a column: min((bottom - 72 - (top + 80)) / 318,
// (width - 20) / 226) within [0.85, 1.6].
float slot_scale(const ui::UiRect& column);
// The column rect is already scrolled (its top the content top minus the
// offset, its height the virtual height). Fills `out` (cleared first).
void layout_equipment_slots(const ui::UiRect& column, const SlotSwitches& switches, SlotPlaces& out);
SlotPlaces layout_equipment_slots(const ui::UiRect& column, const SlotSwitches& switches);

// "HEAD", "UPPER", ... "FACE"; "MISC" above 19.
std::string_view equip_slot_name(std::uint64_t slot);
// The fallback icon's cell of the 5 x 5 "@field-hud.png" grid.
std::uint32_t fallback_slot_cell(std::uint64_t slot);
// "CHARACTER_WINDOW_WEAR_SLOT_<name>" into a caller's buffer.
std::string_view slot_control_id(std::uint64_t slot, std::array<char, 64>& buffer);

// The control's picture inset by one pixel when the configuration names one,
// else the fallback icon (0.7 of the slot, centred).
void draw_empty_slot_placeholder(ui::UiDrawList& list, const ui::UiConfig* config, const ui::UiRect& rect,
                                 std::uint64_t slot);

// How the worn items of a slot list are drawn: the selected slot's frame and,
// where given, the frame of the slot under the pointer; the item looked up by
// its costume first where the window shows the look worn.
struct WornSlotsLook {
    const ui::UiConfig* config = nullptr;
    std::optional<std::uint64_t> selected;
    std::optional<ui::UiPoint> pointer;
    bool costume_first = false;
};
// Each placed slot of width > 0: its background cell (filled when the slot
// holds an item), the item's icon with its "+n" grade, or the placeholder for
// an empty slot and an item the table lacks; then the frames.
void draw_worn_slots(ui::UiDrawList& list, ui::FontCell& fonts, const game::GameState& state, const SlotPlaces& places,
                     std::span<const net::ItemRecord> worn, const WornSlotsLook& look);

}  // namespace vanto::character
