#pragma once
// The game screen over the loopback peer for the HUD's road tests: the peer
// plays the servers, the screen runs the in-game frame with an interface
// font system, and the test reads the frame's draw list and what the peer got.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/combat_stage.hpp"
#include "net/wire.hpp"
#include "ui/font.hpp"

namespace vanto::hud::test_road {

using ::vanto::test::PeerBytes;
using ::vanto::test::PeerRole;

class HudRoad : public game::combat_stage::CombatStage {
protected:
    ui::FontCell fonts{ui::FontSystem{}};
    ui::UiDrawList list;
    std::uint32_t width = 1280, height = 720;

    void enter_hud(bool touch = false) {
        auto record = join(kOwn, game::test_fixture::kListedMap, "Ann", {});
        ASSERT_NE(record, nullptr);
        auto state = game::test_fixture::build_stage(std::move(record));
        state->settings.touch_layout = touch;
        st = state.get();
        client::StageFrameLoan loan;
        loan.fonts = &fonts;
        screen = std::make_unique<client::StageScreen>(std::move(state), &s, loan);
        screen->set_view_size(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        ::vanto::test::pump(s, peer, 5);
    }
    // One frame with this input; the draw list is kept.
    void step(ui::FrameInput in) {
        peer.step();
        screen->input(in);
        screen->update();
        list.clear();
        screen->draw(list);
        peer.step();
    }
    static ui::FrameInput idle(float dt = 0.0f) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.frame_time = dt;
        return in;
    }
    static ui::FrameInput release_at(float x, float y, float dt = 0.0f) {
        ui::FrameInput in = idle(dt);
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = ui::kButtonReleased;
        return in;
    }
    // Frames of `dt` seconds until `seconds` passed.
    void wait(float seconds, float dt = 0.25f) {
        for (float t = 0; t + dt / 2 < seconds; t += dt) step(idle(dt));
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.emplace_back(t->text);
        return out;
    }
    bool shows(std::string_view text) const {
        for (const auto& t : texts())
            if (t == text) return true;
        return false;
    }
    // Messages of `type` the peer got on a connection.
    std::vector<PeerBytes> got(PeerRole role, std::uint32_t type) {
        ::vanto::test::pump(s, peer, 20);
        std::vector<PeerBytes> out;
        for (const auto& m : peer.received(role))
            if (m.size() >= 8 && net::get_u32(m, 4) == type) out.push_back(m);
        return out;
    }
};

}  // namespace vanto::hud::test_road
