#pragma once
// The buff and status HUD: one icon per running server event with its label
// and tooltip, the premium badge and its tooltip, the tooltip over an own
// effect icon, the effect-removal confirm that a click on an effect icon
// opens, and the oblivion-item confirm that the bag's item use opens.
//
// The confirms only gate the interface: the server decides whether an
// effect may go or the item may be used.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hud/hud_panels.hpp"
#include "hud/info_view.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"

namespace vanto::hud {

// "x1.5", "x2", "x1.25".
std::string format_multiplier(float value);
// "0:59", "12:05", "1:00:00"; a negative count reads as 0.
std::string format_clock_seconds(std::int32_t seconds);
// The status entries written over the first ones of `out`, whose texts keep
// their storage, so a HUD drawing them every frame allocates only when an
// entry grows past what it held; gives how many entries are valid (the rest
// are spare storage).
std::size_t collect_status_entries_into(const ServerEvents& events, std::vector<StatusEntry>& out);
// How many entries collect_status_entries_into gives, without building them.
std::size_t status_entry_count(const ServerEvents& events);

// The requests the HUD sends, on the field connection (12 bytes each).
inline constexpr std::uint32_t kOblivionUseType = 3446;
inline constexpr std::uint32_t kEffectRemovalType = 5942;
inline constexpr std::uint32_t kBuffRemovalType = 5945;
struct BuffRequests {
    // {size, type, u16 first, u16 second}
    std::function<void(std::uint32_t type, std::uint16_t first, std::uint16_t second)> u16_pair;
    // {size, type, u32 value}
    std::function<void(std::uint32_t type, std::uint32_t value)> u32;
};

// ---- Confirm geometry ----

inline constexpr float kConfirmMaxWidth = 380.0f;
inline constexpr float kConfirmHeight = 178.0f;
inline constexpr float kConfirmButtonHeight = 40.0f;
struct ConfirmLayout {
    ui::UiRect box;
    ui::UiRect yes;
    ui::UiRect no;
};
ConfirmLayout confirm_layout(std::uint32_t w, std::uint32_t h);

// Tooltips show this long after a tap.
inline constexpr double kStatusTapSeconds = 3.0;
inline constexpr double kPremiumTapSeconds = 4.0;
inline constexpr float kTooltipMargin = 4.0f;

// What the three steps read besides the view: the bag's items (for the
// oblivion cell) and the HUD's own state.
struct BuffHudContext {
    const InfoView& view;
    BuffHudState& state;
    IconGridScratch& grid;
    // Whether a bag item sits in the cell.
    std::function<bool(std::uint16_t x, std::uint16_t y)> bag_item_at;
    const BuffRequests* requests = nullptr;
};

// The window input pass's step: true when a confirm is open (the input is taken).
bool handle_buff_hud_input(BuffHudContext& ctx, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);
// The late tap: true when the press was on a HUD icon.
bool handle_buff_hud_tap(BuffHudContext& ctx, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);
// Sends 5942 (slots 0..13) or 5945 (14..17), or nothing.
void request_effect_removal(const InfoView& view, const BuffRequests* requests, std::uint16_t slot,
                            std::uint32_t skill_id);
std::optional<std::string> effect_slot_skill_name(const InfoView& view, std::uint16_t slot);
void draw_buff_hud(ui::UiDrawList& list, BuffHudContext& ctx, ui::FontCell& fonts, std::uint32_t w, std::uint32_t h);

// The texts of the two confirms and the premium tooltip.
inline constexpr const char* kOblivionText =
    "Do you want to use the oblivion item? All your skills and stat points will be reset so you can spend them again.";
inline constexpr const char* kRemovalText =
    "Removing '{}' will make the effect deactivated. Will you continue to remove it?";
inline constexpr const char* kFarmCampus = "Orvane Campus";

}  // namespace vanto::hud
