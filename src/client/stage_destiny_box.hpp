#pragma once
// The Destiny Box as a HUD piece of the game stage: the box pickup results
// fill it, its button and window take the pointer, a Destiny Box item from
// the bag opens it, and the game menu closes it.
#include <optional>
#include <string_view>

#include "client/stage_hud.hpp"
#include "hud/destiny_box.hpp"
#include "inven/inven.hpp"

namespace vanto::client {

class DestinyBoxFeature final : public HudFeature, public inven::DestinyBoxWindow, public hud::DestinyBoxRecord {
public:
    using HudFeature::HudFeature;
    std::string_view name() const override { return "destiny box"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState&) override { box_ = hud::DestinyBoxState{}; }

    void open_destiny_box(game::GameState&) override { box_.open = 1; }
    const hud::DestinyBoxState& box() const { return box_; }
    hud::DestinyBoxState& destiny_box_state() override { return box_; }

private:
    hud::DestinyBoxView view(std::uint32_t w, std::uint32_t h);
    // The clocks follow the shell's clock, whichever pass comes first in a frame.
    void advance(platform::SteadyClock::time_point now);
    void draw(const hud::FramePass& pass, ui::UiDrawList& list);

    hud::DestinyBoxState box_;
    std::optional<platform::SteadyClock::time_point> last_;
};

}  // namespace vanto::client
