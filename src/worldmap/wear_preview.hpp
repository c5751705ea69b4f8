#pragma once
// The wear preview: which equipment slots an item fills on the own character,
// the panel's geometry (shared with its input and the off-screen renderer of
// "@wear-preview"), and the panel's drawing.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::worldmap {

inline constexpr std::size_t kWearSlotRows = 11;
inline constexpr std::uint32_t kWearPartLimit = 25;
inline constexpr std::uint32_t kSetItemType = 12;
inline constexpr std::string_view kWearPreviewSprite = "@wear-preview";

// The slot rows in display order: slot number and label.
struct WearSlotRow {
    std::uint64_t slot;
    std::string_view label;
};
extern const std::array<WearSlotRow, kWearSlotRows> kWearSlotRowsList;

// The slot a wear part fills; none for parts that fill no slot.
std::optional<std::uint64_t> wear_part_slot(std::uint32_t part);

// What the preview reads of the game besides its state.
struct WearPreviewView {
    const rules::ItemTable* items = nullptr;
    std::uint32_t own_class_bit = 0;
    bool touch_layout = false;
    ui::UiPoint pointer;
    float elapsed_seconds = 0;
};

// (slot, wear item id) pairs the item fills; empty when it fills none.
std::vector<std::pair<std::uint64_t, std::uint32_t>> item_wear_slots(const WearPreviewView& view,
                                                                     std::uint32_t item_id);
// The same slots as bits (slot n: bit n), without a list: what the panel
// marks and the shops ask every frame.
std::uint64_t item_wear_slot_mask(const WearPreviewView& view, std::uint32_t item_id);

struct WearPreviewLayout {
    ui::UiRect panel, close_button, preview, turn_left, turn_right;
    std::array<ui::UiRect, kWearSlotRows> slots{};
    std::uint32_t text_size = 10;
};
WearPreviewLayout wear_preview_layout(float screen_w, float screen_h, bool touch_layout);

// What the panel's input keeps between frames: the turn angle, the pointer,
// the press it is following and the drag of the figure.
struct WearPreviewInput {
    float angle = 0;  // radians
    ui::UiPoint pointer;
    std::optional<ui::UiPoint> press;
    bool dragging = false;
    float last_x = 0;
};
inline constexpr float kWearTurnSpeed = 2.4f;    // radians a second, a turn button held
inline constexpr float kWearDragTurn = -0.012f;  // radians a pixel of drag

// One frame of the panel's input: Escape and the close button close it, the
// turn buttons and a drag over the figure turn it, and a release outside the
// panel of a press on the screen closes it. True when the panel was open
// (it took the pointer and the keys).
bool update_wear_preview_input(WearPreviewState& state, WearPreviewInput& input, const ui::FrameInput& frame,
                               float screen_w, float screen_h, bool touch_layout);
void close_wear_preview(WearPreviewState& state, WearPreviewInput& input);

// The panel's commands; empty while the preview is closed.
ui::UiDrawList draw_wear_preview(const WearPreviewState& state, const WearPreviewView& view, ui::FontCell& fonts,
                                 float screen_w, float screen_h);
// The same appended to the frame's list, which a steady frame reuses.
void append_wear_preview(ui::UiDrawList& list, const WearPreviewState& state, const WearPreviewView& view,
                         ui::FontCell& fonts, float screen_w, float screen_h);

}  // namespace vanto::worldmap
