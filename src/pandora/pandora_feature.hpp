#pragma once
// Zavidid's Box on the game stage. Its attach: the frame's pandora step (the
// queued box-state request, the tick every frame, the input while the window
// is open), the draw row pandora and the box's entry of the big windows'
// shared exclusive path (the touch layout), the box's entry of the input
// gate, and the raw rows of the server's five replies. Its link hangs the
// game menu's Zavidid entry and the menu's closer on the window.
#include <memory>
#include <string_view>

#include "game/stage_feature.hpp"
#include "game/movement.hpp"
#include "inven/inven.hpp"
#include "pandora/pandora_draw.hpp"
#include "pandora/pandora_state.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::pandora {

struct PandoraLoan {
    ui::FontCell* fonts = nullptr;  // none: the window takes input but draws nothing
    const data::GameTextTable* words = nullptr;
    const data::GameTextTable* sentences = nullptr;
    const ui::UiConfig* config = nullptr;
};

class PandoraFeature final : public game::StageFeature, public game::GameWindows {
public:
    explicit PandoraFeature(PandoraLoan loan = {});
    ~PandoraFeature() override;
    PandoraFeature(const PandoraFeature&) = delete;
    PandoraFeature& operator=(const PandoraFeature&) = delete;

    std::string_view name() const override { return "pandora"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState&) override { close_pandora_window(state_); }
    void leaving(game::GameState&) override { close_pandora_window(state_); }
    void close_game_windows(game::GameState&) override { close_pandora_window(state_); }
    void reset_death_screen(game::GameState&) override {}

    PandoraState& state() { return state_; }
    const PandoraState& state() const { return state_; }
    // The game menu's entry: folds or unfolds the window.
    void toggle() { toggle_pandora_window(state_); }
    // The window's commands as the frame draws them.
    void draw(game::GameState& state, ui::UiDrawList& out, std::uint32_t width, std::uint32_t height, bool touch);

private:
    class Step;
    // The box settings of the game-rule tables, once they are loaded.
    void take_settings(const game::GameState& state);

    PandoraLoan loan_;
    PandoraState state_;
    bool settings_taken_ = false;
    inven::TooltipUi tips_;
    PandoraDrawScratch scratch_;
    std::unique_ptr<Step> step_;
};

}  // namespace vanto::pandora
