#pragma once
// The codex window on the game stage. Its attach: the frame's codex step
// (the window's clock, then its input while open), the exclusive path of the
// touch layout, the draw row codex, the codex entry of the input gate, and
// the raw rows of the server's answers (3077 the registration result, 3073 a
// slot's progress, 3074 an entry completed). Its link hangs the game menu's
// Codex entry and the menu's closer on the window.
#include <memory>
#include <string_view>

#include "game/stage_feature.hpp"
#include "quest/codex_input.hpp"
#include "quest/codex_window.hpp"

namespace vanto::quest {

struct CodexLoan {
    ui::FontCell* fonts = nullptr;  // none: the window takes input but draws nothing
    const data::GameTextTable* words = nullptr;
    const data::GameTextTable* sentences = nullptr;
    const ui::UiConfig* config = nullptr;
};

class CodexWindowFeature final : public game::StageFeature {
public:
    explicit CodexWindowFeature(CodexLoan loan = {});
    ~CodexWindowFeature() override;
    CodexWindowFeature(const CodexWindowFeature&) = delete;
    CodexWindowFeature& operator=(const CodexWindowFeature&) = delete;

    std::string_view name() const override { return "codex_window"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState& state) override;

    CodexWindowState& window() { return window_; }
    const CodexWindowState& window() const { return window_; }
    // Whether the codex took this frame's pointer: the later steps of the
    // big windows (Zavidid's Box, the ranking) go on from it.
    bool captured() const { return captured_; }
    CodexNotices notices(game::GameState& state) const { return {state, loan_.sentences}; }
    // The game menu's entry: folds or unfolds the window.
    void toggle();

private:
    class Step;
    CodexLoan loan_;
    CodexWindowState window_;
    CodexDrawScratch scratch_;  // the drawing's, its room kept between frames
    bool captured_ = false;
    std::unique_ptr<Step> step_;
};

}  // namespace vanto::quest
