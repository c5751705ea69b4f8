#pragma once
// The popups' place in the game frame: their input in the competition
// window's frame step, the battlefield exclusive path while the TOP ranking
// or the Capture the Flag result owns the screen, and their drawing in the
// battlefield row otherwise. The competition window runs its own steps
// between the popups' (see PopupFrame::input).
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/battle_popups.hpp"
#include "hud/client.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
class StageHost;
struct GameState;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::battle {

// The competition window's layout as the TOP 10 popups follow it (pointer layout).
using WindowAnchorSource = std::function<WindowAnchor(std::uint32_t width, std::uint32_t height)>;

// The window's default place on the pointer layout (no saved position).
WindowAnchor centred_window_anchor(std::uint32_t width, std::uint32_t height);

// The TOP 10 popup's turn in the window's input step (no popup: nothing).
using PopupTop10 = std::function<PopupAnswer()>;
// The competition window's steps, run inside the popups' input step between
// the result popups and the rest: they get the pass and the TOP 10 popup's
// turn, and answer whether they took the pointer.
using WindowInput = std::function<bool(hud::FramePass& pass, const PopupTop10& top10)>;
// The window's drawing, under the popups.
using WindowDraw = std::function<void(const hud::FramePass& pass, ui::UiDrawList& list)>;

class PopupFrame final : public hud::FrameStep {
public:
    PopupFrame(game::GameState& state, net::NetSession& session, BattleState& battle, ui::FontCell* fonts,
               const ui::UiConfig* config, const data::GameTextTable* texts);
    // The input step, the exclusive path, the draw row and the touch shapes.
    void attach(game::StageHost& host);

    void run(hud::FramePass& pass) override;
    void draw(const hud::FramePass& pass, ui::UiDrawList& list);

    // The history ranking buttons of the window's pages.
    void toggle_top10(std::uint64_t tab) { battle::toggle_top10(battle_, tab); }
    void set_window_anchor(WindowAnchorSource source) { anchor_ = std::move(source); }
    void set_window(WindowInput input, WindowDraw draw) {
        window_input_ = std::move(input);
        window_draw_ = std::move(draw);
    }

private:
    PopupView view(const hud::FramePass& pass, const PopupUi& ui);
    game::GameState& state_;
    net::NetSession& session_;
    BattleState& battle_;
    ui::FontCell* fonts_;
    const ui::UiConfig* config_;
    const data::GameTextTable* texts_;
    WindowAnchorSource anchor_;
    WindowInput window_input_;
    WindowDraw window_draw_;
    std::vector<const BattleRankRow*> selection_;
};

}  // namespace vanto::battle
