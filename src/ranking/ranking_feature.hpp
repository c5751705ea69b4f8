#pragma once
// The ranking window on the game stage. Its attach: the frame's ranking step
// (the request queue and the clocks every frame, then the window's input
// while it is open), the draw row, its entry on the shared path of step 15
// (the touch layout), the ranking entry of the input gate, the common close
// of the game windows, and the raw rows of the server's four answers. Its
// link hangs the game menu's Ranking entry and the menu's closer on it.
#include <memory>
#include <optional>
#include <string_view>

#include "game/stage_feature.hpp"
#include "game/movement.hpp"
#include "ranking/ranking_draw.hpp"
#include "ranking/ranking_state.hpp"
#include "ui/input_gate.hpp"

namespace vanto::hud {
struct FramePass;
class GameMenu;
}

namespace vanto::ranking {

struct RankingLoan {
    ui::FontCell* fonts = nullptr;                  // none: the window takes input but draws nothing
    const data::GameTextTable* texts = nullptr;     // the in-game texts
    const data::TextureIndex* textures = nullptr;   // the client's texture files (the class and school icons)
};

class RankingFeature final : public game::StageFeature, public game::GameWindows {
public:
    explicit RankingFeature(RankingLoan loan = {});
    ~RankingFeature() override;
    RankingFeature(const RankingFeature&) = delete;
    RankingFeature& operator=(const RankingFeature&) = delete;

    std::string_view name() const override { return "ranking"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState&) override { close(); }
    void close_game_windows(game::GameState&) override { close(); }
    void reset_death_screen(game::GameState&) override {}

    RankingState& state() { return state_; }
    const RankingState& state() const { return state_; }
    // The game menu's entry: opens the window (closing the codex and
    // Zavidid's Box) and asks the server, or closes it.
    void toggle();
    void close();
    // Whether the window took this frame's pointer.
    bool captured() const { return captured_; }
    // The window's commands for the frame (nothing while it is closed).
    void draw(game::GameState& game, const hud::FramePass& pass, ui::UiDrawList& list);

private:
    class Step;
    void sync_gate() { gate_.open = state_.open; }
    RankingLoan loan_;
    RankingState state_;
    ui::RankingGateState gate_;
    std::optional<RankingTexts> texts_;  // taken at the first drawing
    std::optional<RankingIcons> icons_;
    RankingScratch scratch_;
    std::vector<RankingEntry> input_rows_;
    hud::GameMenu* menu_ = nullptr;
    bool captured_ = false;
    std::unique_ptr<Step> step_;
};

}  // namespace vanto::ranking
