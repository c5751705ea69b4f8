#include "character/character_feature.hpp"

#include "character/char_logic.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/hud_panels.hpp"

namespace vanto::character {

CharacterFeature::CharacterFeature(const data::GameTextTable* texts, const ui::UiConfig* config)
    : tip_{texts, texts, config, nullptr} {}

void CharacterFeature::attach(game::StageHost& host) {
    host.services().offer<game::CharacterStats>(this, name());
    host.services().offer<inven::CharacterStatEntries>(this, name());
    host.services().offer<inven::CharacterWindow>(this, name());
    host.services().offer<game::CharacterPreviewView>(this, name());
    host.services().offer<CharacterFeature>(this, name());
    host.services().join<game::GameWindows>(this, name());
    host.services().join<game::StepClock>(this, name());
}

void CharacterFeature::link(game::StageHost& host) {
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    game::GameState* state = &host.state();
    CharacterWindowState* window = &window_;
    // The menu's "Char" (and the party window's own-member action) opens the
    // window in front, on its Attributes tab.
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::character)] = [state, window] {
        if (inven::InventoryWindow* w = inven::inventory_window(*state)) {
            inven::set_bag_windows_open(*state, w->ui.inventory_open, true);
            w->ui.narrow_tab_character = true;
        }
        window->attributes_tab = true;
    };
    menu->host().close[static_cast<std::size_t>(hud::MenuWindow::character)] = [state, window] {
        if (inven::InventoryWindow* w = inven::inventory_window(*state)) w->ui.character_open = false;
        window->selected_slot.reset();
    };
}

game::CharacterStatTotals CharacterFeature::character_stat_totals(const game::GameState& state) const {
    return stat_totals_record(state);
}

std::vector<std::int64_t> CharacterFeature::character_stat_entries(const game::GameState& state) const {
    const CharacterStatVector v = character::character_stat_entries(state);
    return {v.begin(), v.end()};
}

void CharacterFeature::draw(ui::UiDrawList& list, const inven::InventoryUiState& ui, const game::GameState& state,
                            ui::FontCell& fonts, std::uint32_t w, std::uint32_t h) {
    tip_.fonts = &fonts;
    const CharacterDrawEnv env{fonts, tip_};
    draw_character_window(list, ui, window_, state, env, scratch_, w, h);
}

bool CharacterFeature::update(inven::InventoryUiState& ui, game::GameState& state, net::NetSession& session,
                              const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    handle_character_window_input(ui, window_, state, session, input, w, h, scratch_);
    return true;
}

bool CharacterFeature::text_entry_open(const game::GameState&) const {
    // The badge list is as modal as the keypad: every key and click is its.
    return window_.keypad_digits.has_value() || window_.badge_page.has_value();
}

bool CharacterFeature::slot_selected(const game::GameState& state) const {
    return selected_item(state, window_) != nullptr;
}

void CharacterFeature::clear_slot_selection(game::GameState&) { window_.selected_slot.reset(); }

std::optional<game::CharacterPreviewView::Framing> CharacterFeature::character_preview_framing(
    const game::GameState& state) const {
    const inven::InventoryWindow* w = inven::inventory_window(state);
    if (!w || !w->ui.character_open) return std::nullopt;
    return Framing{window_.preview_turn, window_.close_view != 0, window_.attributes_tab};
}

void CharacterFeature::close_game_windows(game::GameState&) {
    window_.selected_slot.reset();
    window_.keypad_digits.reset();
    window_.badge_page.reset();
}

void CharacterFeature::run_step_clock(game::GameState& state, net::NetSession&, float) {
    run_character_clock(window_, state);
    // The preview figure is posed while the window shows it: the window's
    // flags follow its open state whenever that changes.
    const inven::InventoryWindow* w = inven::inventory_window(state);
    const std::array<std::uint8_t, 3> flags{
        static_cast<std::uint8_t>(w && w->ui.character_open ? 1 : 0),
        static_cast<std::uint8_t>(w && w->ui.inventory_open && !w->ui.narrow_tab_character ? 1 : 0),
        static_cast<std::uint8_t>(inven::inventory_side_width(state) > 0 ? 1 : 0)};
    if (flags == preview_flags_) return;
    preview_flags_ = flags;
    auto& shown = state.status.own_preview.char_window;
    shown.shown = flags[0];
    shown.bag_panel = flags[1];
    shown.side_panel = flags[2];
}

}  // namespace vanto::character
