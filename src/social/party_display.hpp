#pragma once
// The party display: a column of member slots under the HUD's buff area, one
// movable HUD panel (element 29), each slot with the member's class, school,
// HP bar and text, name, the leader mark on the first slot and up to 14 buff
// icons. Its pass of the frame also places the party window among the windows.
#include <array>
#include <cstddef>
#include <cstdint>

#include "hud/hud.hpp"
#include "social/party.hpp"
#include "social/party_window.hpp"
#include "ui/draw_list.hpp"

namespace vanto::social {

inline constexpr std::size_t kPartyBuffIcons = 14;
inline constexpr std::size_t kPartyBuffsPerRow = 7;

struct PartySlot {
    std::uint32_t member_id = 0;
    ui::UiRect rect;
};
struct PartySlots {
    std::array<PartySlot, kPartyShownMembers> slots{};
    std::size_t count = 0;
};

// The display's origin and scale (always 1).
hud::PartyDisplayPlace party_display_origin(const hud::HudView& view, std::uint32_t w, std::uint32_t h);
// The slots shown, at their default place.
PartySlots party_display_slots(const hud::HudView& view, const game::GameState& state, const PartyState& party,
                               std::uint32_t w, std::uint32_t h);
// The same where the player placed the display: where they appear and take clicks.
PartySlots party_slot_rects(const hud::HudView& view, const game::GameState& state, const PartyState& party,
                            std::uint32_t w, std::uint32_t h);

// The window flag clear: the display pass; set: the party window while it is open.
void draw_party_display(const PartyDrawContext& c, const hud::HudView& view, bool window, ui::UiDrawList& list);

}  // namespace vanto::social
