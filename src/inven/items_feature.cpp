// The items feature joins the game stage: it answers the skills' questions
// about the gear, the auto-attack's reach and the tick's equipment steps.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/auto_attack.hpp"
#include "game/auto_potion.hpp"
#include "game/actors.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/ground_items.hpp"
#include "game/quest_book_events.hpp"
#include "game/riding.hpp"
#include "hud/card_dialogs.hpp"
#include "hud/hud_panels.hpp"
#include "game/replies.hpp"
#include "inven/inven.hpp"
#include "inven/quick_item.hpp"
#include "skill/game_skill.hpp"
#include "ui/input_gate.hpp"

namespace vanto::inven {

struct ItemsFeature::Services final : skill::SkillEquipment,
                                     skill::SkillSpCosts,
                                     game::EquipmentBonuses,
                                     game::ItemActions,
                                     game::OwnModelRebuild,
                                     game::BagWindow,
                                     game::SplitStackWindow,
                                     game::GameWindows,
                                     game::ItemPickup,
                                     game::ItemNames,
                                     SplitStackDialog,
                                     BagSortCheck,
                                     ItemBasicLines,
                                     hud::CardRequests,
                                     game::RenameResults {
    skill::EquipmentSums equipment_sums(const game::GameState& state) const override {
        const EquipmentBonusTotals t = inven::sum_equipment_bonuses(state);
        skill::EquipmentSums s;
        s.attack_speed = t.total_factor;
        s.item_value = t.volume_total;
        s.ranged_range_bonus = t.attack_reach_bonus;
        s.enemy_range_bonus = t.skill_range_bonus;
        s.enemy_area_bonus = t.skill_area_bonus;
        s.cooldown_multiplier = t.skill_time_factor;
        s.pierce_bonus = t.extra_targets;
        s.attack_range = t.hand_value;
        return s;
    }
    std::optional<std::string> requirement_text(const game::GameState& state,
                                                const rules::SkillData& skill) const override {
        return skill_equipment_requirement(state, skill);
    }
    std::uint32_t sp_cost(const game::GameState& state, const rules::SkillData& skill,
                          std::uint16_t level) const override {
        (void)level;  // the learned level is the one that costs
        return skill_sp_cost(state, skill);
    }
    bool check_active_weapon_kind(const game::GameState& state) const override {
        return inven::check_active_weapon_kind(state);
    }
    std::array<float, 3> sum_equipment_bonuses(game::GameState& state) override {
        last = inven::sum_equipment_bonuses(state);
        return {last.total_factor, last.volume_total, last.attack_reach_bonus};
    }

    void use_inventory_item(game::GameState& state, net::NetSession& session, game::BagCell cell) override {
        inven::use_inventory_item(state, session, cell.column, cell.row);
    }
    bool reload_ammunition(game::GameState& state, net::NetSession& session, bool may_send) override {
        return inven::reload_ammunition(state, session, may_send);
    }
    void rebuild_player_model(game::GameState& state) override { inven::rebuild_player_model(state); }
    void pick_up_item(game::GameState& state, net::NetSession& session, std::uint32_t target) override {
        inven::pick_up_item(state, session, target);
    }

    bool bag_window_open(const game::GameState&) const override { return window.ui.inventory_open; }
    std::optional<game::BagCell> hovered_bag_cell(const game::GameState& state) const override {
        const InventoryUiState& ui = window.ui;
        if (!ui.inventory_open) return std::nullopt;
        const InventoryLayout l = compute_inventory_layout(ui.screen_w, ui.screen_h, state.settings.touch_layout);
        const auto cell = hit_test_bag_grid(ui, state, l, ui.pointer_x, ui.pointer_y);
        if (!cell || !find_bag_item(state, cell->first, cell->second)) return std::nullopt;
        return game::BagCell{cell->first, cell->second};
    }

    bool take_chosen_cell(game::GameState& state, std::optional<game::BagCell>& cell) override {
        return inven::take_chosen_cell(state, cell);
    }
    void drop_stale_choice(game::GameState& state) override {
        if (window.ui.inventory_open) inven::drop_stale_choice(state);
    }

    void prepare(game::GameState&) override { window.ui.inventory_open = true; }
    bool split_stack_state(game::GameState& state, std::uint16_t x, std::uint16_t y) override {
        open_split_dialog(window.ui, state, x, y);
        return window.ui.split_press != kSplitClosed;
    }

    void close_game_windows(game::GameState&) override {
        close_bag_windows(window.ui);
        ++window.window_closes;
    }
    void reset_death_screen(game::GameState&) override {}

    std::string item_name_of(const game::GameState& state, std::uint32_t item_id) override {
        return inven::item_name_of(state, item_id);
    }

    void draw(ui::UiDrawList& list, const InventoryUiState& ui, const game::GameState& state, ui::FontCell& fonts,
              std::uint32_t w, std::uint32_t h) override {
        draw_split_stack_dialog(ui, state, fonts, w, h, list);
    }
    void submit(InventoryUiState& ui, game::GameState& state, net::NetSession& session) override {
        submit_split_stack(ui, state, session);
    }
    bool bag_sort_fits(const game::GameState& state) const override { return check_sort_fits(state); }
    TooltipSection build_item_basic_lines(const game::GameState& state, const rules::ItemData& item,
                                          const net::ItemRecord& instance, bool viewing_equipped,
                                          const TooltipUi& ui) const override {
        return build_item_info_lines(state, ui, item, instance, viewing_equipped);
    }

    // The card dialogs' checks and requests, on the stage's state and session.
    bool check_card_name(bool pet, std::uint16_t x, std::uint16_t y, const std::string& name) override {
        return inven::check_card_name(*stage_state, pet, x, y, name);
    }
    void submit_card_name(bool pet, std::uint16_t x, std::uint16_t y, const std::string& name) override {
        inven::submit_card_name(*stage_state, *stage_session, pet, x, y, name);
    }
    void change_school_input(std::uint16_t x, std::uint16_t y, std::uint8_t school) override {
        inven::change_school_input(*stage_state, *stage_session, x, y, school);
    }
    void handle_rename_result(game::GameState& state, std::string_view name) override {
        apply_own_rename(state, name);
    }
    game::GameState* stage_state = nullptr;
    net::NetSession* stage_session = nullptr;

    bool any_open() const {
        const InventoryUiState& ui = window.ui;
        return ui.inventory_open || ui.character_open || ui.split_press != kSplitClosed;
    }
    void draw(const game::GameState& state, std::uint32_t w, std::uint32_t h, ui::UiDrawList& list) {
        if (!tip.fonts || !any_open()) return;
        draw_inventory_window(window, state, tip, w, h, list);
    }

    // The card window takes the whole frame while a card is open.
    struct CardInput final : hud::FrameStep {
        Services* self = nullptr;
        game::GameState* state = nullptr;
        net::NetSession* session = nullptr;
        void run(hud::FramePass& pass) override { run_style_card_input(*state, *session, self->style_card, pass); }
        bool blocks_world() const override { return self->style_card.kind != kNoStyleCard; }
    } card_input;

    EquipmentBonusTotals last;
    ItemsState items;
    InventoryWindow window;
    TooltipUi tip;
    TooltipUi card_ui;  // the card windows': the word table beside the in-game texts
    InventoryResults results;
    StyleCardState style_card;
};

ItemsFeature::ItemsFeature(ui::FontCell* fonts, const data::GameTextTable* texts, const ui::UiConfig* config,
                           const data::GameTextTable* words)
    : services_(std::make_unique<Services>()) {
    services_->tip = TooltipUi{texts, texts, config, fonts};
    services_->card_ui = TooltipUi{words ? words : texts, texts, config, fonts};
}
ItemsFeature::~ItemsFeature() = default;

void ItemsFeature::attach(game::StageHost& host) {
    game::ServiceTable& services = host.services();
    services.offer<skill::SkillEquipment>(services_.get(), name());
    services.offer<skill::SkillSpCosts>(services_.get(), name());
    services.offer<game::EquipmentBonuses>(services_.get(), name());
    services.offer<game::ItemActions>(services_.get(), name());
    services.offer<game::OwnModelRebuild>(services_.get(), name());
    services.offer<ItemsState>(&services_->items, name());
    services.offer<InventoryWindow>(&services_->window, name());
    services.offer<game::BagWindow>(services_.get(), name());
    services.offer<game::SplitStackWindow>(services_.get(), name());
    services.join<game::GameWindows>(services_.get(), name());
    services.offer<game::ItemPickup>(services_.get(), name());
    services.offer<InventoryResults>(&services_->results, name());
    services.offer<StyleCardState>(&services_->style_card, name());
    services.offer<game::ItemNames>(services_.get(), name());
    services.offer<SplitStackDialog>(services_.get(), name());
    services.offer<BagSortCheck>(services_.get(), name());
    services.offer<ItemBasicLines>(services_.get(), name());
    services_->stage_state = &host.state();
    services_->stage_session = &host.session();
    services.offer<hud::CardRequests>(services_.get(), name());
    services.offer<game::RenameResults>(services_.get(), name());
    register_inventory_result_rows(host.events());

    // The bag and character windows' input pass: modal first while a split
    // dialog is open, else in the chain of window inputs.
    Services* self = services_.get();
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::split_stack, [self, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        if (!self->tip.fonts) return false;
        return update_inventory_window(self->window, state, session, in, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::inventory, [self, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        self->draw(state, pass.width, pass.height, list);
    });
    self->card_input.self = self;
    self->card_input.state = &state;
    self->card_input.session = &session;
    host.frame_step(hud::InFrameSlot::style_card, &self->card_input);
    host.draw_slot(hud::DrawSlot::style_card, [self, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (self->tip.fonts) draw_style_card_window(list, state, self->style_card, *self->tip.fonts, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::item_card, [self, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (const hud::CardDialogs* cards = state.services.find<hud::CardDialogs>())
            draw_item_card_window(list, state, *cards, self->card_ui, pass.width, pass.height, pass.touch_layout);
    });
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::inventory);
    path.guard = [self](const hud::FramePass&) { return self->window.ui.split_press != kSplitClosed; };
    path.draw = [self, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        self->draw(state, pass.width, pass.height, list);
    };
    path.companions = true;
    ui::InputGate& gate = host.frame().gate();
    gate.register_entry(ui::GateEntry::bag,
                        ui::GateHook{+[](const void* o) { return static_cast<const Services*>(o)->window.ui.inventory_open; },
                                     nullptr, self});
    gate.register_entry(ui::GateEntry::character,
                        ui::GateHook{+[](const void* o) { return static_cast<const Services*>(o)->window.ui.character_open; },
                                     nullptr, self});
    gate.register_entry(ui::GateEntry::style_card,
                        ui::GateHook{+[](const void* o) {
                                         return static_cast<const Services*>(o)->style_card.kind != kNoStyleCard;
                                     },
                                     nullptr, self});
    // An item carried on the pointer keeps every click for the window until
    // it is put down.
    gate.register_entry(ui::GateEntry::held_item,
                        ui::GateHook{+[](const void* o) { return static_cast<const Services*>(o)->window.ui.held_state == kDragging; },
                                     nullptr, self});
    gate.register_entry(
        ui::GateEntry::bag_windows,
        ui::GateHook{nullptr,
                     +[](const void* o, float x, float y, std::uint32_t w, std::uint32_t h, bool touch) {
                         const InventoryUiState& ui = static_cast<const Services*>(o)->window.ui;
                         const ui::BagGateState g{.bag_open = ui.inventory_open,
                                                  .character_open = ui.character_open,
                                                  .action_state = ui.held_state == kDragging ? 1 : ui::kBagActionIdle,
                                                  .split_state = static_cast<std::uint16_t>(ui.split_press),
                                                  .combined_shows_character = ui.narrow_tab_character};
                         return ui::bag_windows_contain(g, x, y, w, h, touch);
                     },
                     self});
}

void ItemsFeature::link(game::StageHost& host) {
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    Services* self = services_.get();
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::bag)] = [self] {
        self->window.ui.inventory_open = true;
        self->window.ui.narrow_tab_character = false;
    };
    menu->host().close[static_cast<std::size_t>(hud::MenuWindow::bag)] = [self] {
        self->window.ui.inventory_open = false;
        self->window.ui.selection_kind = kNothingSelected;
    };
}

InventoryWindow* inventory_window(game::GameState& state) { return state.services.find<InventoryWindow>(); }
const InventoryWindow* inventory_window(const game::GameState& state) { return state.services.find<InventoryWindow>(); }

void set_bag_windows_open(game::GameState& state, bool inventory, bool character) {
    if (InventoryWindow* w = inventory_window(state)) {
        w->ui.inventory_open = inventory;
        w->ui.character_open = character;
    }
}

std::uint32_t inventory_side_width(const game::GameState& state) {
    const InventoryWindow* w = inventory_window(state);
    return w ? w->inventory_side_width : 0;
}

}  // namespace vanto::inven
