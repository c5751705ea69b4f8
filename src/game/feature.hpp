#pragma once
// How an in-game feature joins the game stage. The stage builds its features
// from one list, attaches each in list order (a feature registers its
// dispatcher rows, its frame steps, its input and draw slots, its HUD
// providers and touch shapes, and offers its services), then links each (a
// feature finds the services of others), and only then dispatches the first
// event. Everything a feature registers belongs to the stage it was attached
// to; nothing is kept at namespace scope, so two stages in one process never
// share a hook.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/services.hpp"
#include "game/stage_feature.hpp"
#include "hud/client.hpp"
#include "hud/hud.hpp"
#include "hud/touch_routing.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::game {

struct GameState;
class GameEvents;

// What the stage offers a feature while it attaches and links. A slot that
// another feature holds already fails the attach: the error names both.
class StageHost {
public:
    virtual ~StageHost() = default;

    virtual GameState& state() = 0;
    virtual net::NetSession& session() = 0;
    // The stage's dispatcher table: `events().rows.on<Record>(handler)`,
    // `events().raw(...)`, gates and follow-ups. A row's handler reaches its
    // feature through the state's services.
    virtual GameEvents& events() = 0;
    // The services of this stage (the game state's table).
    ServiceTable& services();

    // The frame's slots (hud/client.hpp): a handler of the input pass, a row
    // of the draw pass, a step of the in-frame steps.
    virtual void input_slot(hud::InputSlot slot, hud::InputHandler handler) = 0;
    virtual void draw_slot(hud::DrawSlot slot, hud::DrawRow row) = 0;
    virtual void frame_step(hud::InFrameSlot slot, hud::FrameStep* step) = 0;
    // The HUD geometry's questions a feature answers (each member is one owner's).
    virtual hud::HudProviders& hud_providers() = 0;
    // Shapes that count a touch as on the HUD.
    virtual void hit_shapes(hud::HitShapes shapes) = 0;
    // The frame itself, for what the slots above do not cover (the exclusive
    // windows, the input gate, the lost-connection signal).
    virtual hud::GameFrame& frame() = 0;

    // The first attach error (empty while none).
    const std::string& error() const { return error_; }

protected:
    // Records an attach error once; later ones are dropped.
    void fail(std::string text) {
        if (error_.empty()) error_ = std::move(text);
    }

private:
    std::string error_;
};

}  // namespace vanto::game
