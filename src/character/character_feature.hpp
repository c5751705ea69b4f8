#pragma once
// The character feature of the game stage: it answers the character's totals
// (game::CharacterStats) and the tooltip comparison's 21 values
// (inven::CharacterStatEntries) from the stat formulas of char_logic, and it
// is the character window the bag windows draw and hand their input to.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "character/character_window.hpp"
#include "game/character_stats.hpp"
#include "game/stage_feature.hpp"
#include "game/movement.hpp"
#include "game/previews.hpp"
#include "game/step.hpp"
#include "inven/inven.hpp"

namespace vanto::data {
struct GameTextTable;
}

namespace vanto::character {

class CharacterFeature final : public game::StageFeature,
                               public game::CharacterStats,
                               public inven::CharacterStatEntries,
                               public inven::CharacterWindow,
                               public game::GameWindows,
                               public game::StepClock,
                               public game::CharacterPreviewView {
public:
    // The interface's texts and controls the window's tooltip and slot
    // pictures read (none: plain texts, fallback icons).
    explicit CharacterFeature(const data::GameTextTable* texts = nullptr, const ui::UiConfig* config = nullptr);

    std::string_view name() const override { return "character"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;

    game::CharacterStatTotals character_stat_totals(const game::GameState& state) const override;
    std::vector<std::int64_t> character_stat_entries(const game::GameState& state) const override;

    void draw(ui::UiDrawList& list, const inven::InventoryUiState& ui, const game::GameState& state, ui::FontCell& fonts,
              std::uint32_t w, std::uint32_t h) override;
    bool update(inven::InventoryUiState& ui, game::GameState& state, net::NetSession& session,
                const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) override;
    bool text_entry_open(const game::GameState& state) const override;
    bool slot_selected(const game::GameState& state) const override;
    void clear_slot_selection(game::GameState& state) override;

    void close_game_windows(game::GameState& state) override;
    void reset_death_screen(game::GameState&) override {}

    void run_step_clock(game::GameState& state, net::NetSession& session, float dt) override;

    std::optional<Framing> character_preview_framing(const game::GameState& state) const override;

    CharacterWindowState& window() { return window_; }
    const CharacterWindowState& window() const { return window_; }

private:
    inven::TooltipUi tip_;
    CharacterWindowState window_;
    CharacterScratch scratch_;
    std::array<std::uint8_t, 3> preview_flags_{};  // the window's preview flags last written
};

}  // namespace vanto::character
