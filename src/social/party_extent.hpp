#pragma once
// The party display's extent as other features read it: banners and the
// battlefield panels place themselves below the top-left overlays, of which
// the party's member rows are one. The party offers it on the stage's
// services; without an owner there are no rows to stay clear of.
#include <cstdint>

namespace vanto::game {
struct GameState;
}
namespace vanto::hud {
struct HudView;
}

namespace vanto::social {

class PartyDisplayExtent {
public:
    virtual ~PartyDisplayExtent() = default;
    // The lowest shown member row's bottom where the player placed the
    // display, for a frame of w x h; 0 while it shows no row.
    virtual float party_display_bottom(const game::GameState& state, const hud::HudView& view, std::uint32_t w,
                                       std::uint32_t h) const = 0;
};

}  // namespace vanto::social
