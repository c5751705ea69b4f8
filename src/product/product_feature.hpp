#pragma once
// Crafting on the game stage. Its attach: the rows of the server's crafting
// answer (4567) and outcome (4568), the frame's product input step with the
// window's exclusive path (its draw list is the frame's whole interface), the
// crafting entry of the input gate, and the tick's task timer and amount
// clamp (game::CraftingStep). Its link hangs the game menu's Craft entry on
// the window, which reads the recipes on its first opening.
#include <string_view>

#include "game/stage_feature.hpp"
#include "game/tick.hpp"
#include "product/product_state.hpp"
#include "product/product_window.hpp"

namespace vanto::product {

struct ProductLoan {
    ui::FontCell* fonts = nullptr;  // none: the window takes input but draws nothing
    const data::GameTextTable* words = nullptr;
    const data::GameTextTable* sentences = nullptr;
    const ui::UiConfig* config = nullptr;
};

class ProductFeature final : public game::StageFeature, public game::CraftingStep {
public:
    explicit ProductFeature(ProductLoan loan = {}) : loan_(loan) {}
    ProductFeature(const ProductFeature&) = delete;
    ProductFeature& operator=(const ProductFeature&) = delete;

    std::string_view name() const override { return "product"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState& state) override;

    // game::CraftingStep
    void run_crafting_timer(game::GameState& state, float dt) override;
    void run_crafting_clamp(game::GameState& state) override;

    // The game menu's Craft: reads the recipes the first time, then opens.
    void open(const game::GameState& state) { load_itemmix(window_, state); }
    ProductWindowState& window() { return window_; }
    const ProductWindowState& window() const { return window_; }

private:
    ProductLoan loan_;
    ProductWindowState window_;
    ProductPopupCache popup_;
};

}  // namespace vanto::product
