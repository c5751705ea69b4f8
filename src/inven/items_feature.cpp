// The items feature joins the game stage: it answers the skills' questions
// about the gear, the auto-attack's reach and the tick's equipment steps.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/auto_attack.hpp"
#include "game/auto_potion.hpp"
#include "game/ground_items.hpp"
#include "game/riding.hpp"
#include "inven/inven.hpp"
#include "skill/game_skill.hpp"

namespace vanto::inven {

struct ItemsFeature::Services final : skill::SkillEquipment,
                                     skill::SkillSpCosts,
                                     game::EquipmentBonuses,
                                     game::ItemActions,
                                     game::OwnModelRebuild,
                                     game::ItemPickup {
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
        if (open_card_at(state, cell)) return;
        inven::use_inventory_item(state, session, cell.column, cell.row);
    }
    // A style card opens its window instead of being used (nothing while
    // one of its requests waits).
    static bool open_card_at(game::GameState& state, game::BagCell cell) {
        const auto& bag = state.inventory.bag;
        const auto it = std::find_if(bag.begin(), bag.end(), [&](const net::ItemRecord& r) {
            return r.cell_x == cell.column && r.cell_y == cell.row;
        });
        if (it == bag.end() || !state.logic) return false;
        const rules::ItemData* data = rules::find_item_data(state.logic->items, it->item_id);
        const auto kind = data ? style_card_kind(data->item_type) : std::nullopt;
        if (!kind) return false;
        open_style_card(state, cell.column, cell.row, *kind);
        return true;
    }
    bool reload_ammunition(game::GameState& state, net::NetSession& session, bool may_send) override {
        return inven::reload_ammunition(state, session, may_send);
    }
    void rebuild_player_model(game::GameState& state) override { inven::rebuild_player_model(state); }
    void pick_up_item(game::GameState& state, net::NetSession& session, std::uint32_t target) override {
        inven::pick_up_item(state, session, target);
    }

    EquipmentBonusTotals last;
    ItemsState items;
    InventoryResults results;
    StyleCardState style_card;
};

ItemsFeature::ItemsFeature() : services_(std::make_unique<Services>()) {}
ItemsFeature::~ItemsFeature() = default;

void ItemsFeature::attach(game::StageHost& host) {
    game::ServiceTable& services = host.services();
    services.offer<skill::SkillEquipment>(services_.get(), name());
    services.offer<skill::SkillSpCosts>(services_.get(), name());
    services.offer<game::EquipmentBonuses>(services_.get(), name());
    services.offer<game::ItemActions>(services_.get(), name());
    services.offer<game::OwnModelRebuild>(services_.get(), name());
    services.offer<ItemsState>(&services_->items, name());
    services.offer<game::ItemPickup>(services_.get(), name());
    services.offer<InventoryResults>(&services_->results, name());
    services.offer<StyleCardState>(&services_->style_card, name());
    register_inventory_result_rows(host.events());
}

}  // namespace vanto::inven
