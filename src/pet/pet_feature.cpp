#include "pet/pet_feature.hpp"

#include <iterator>
#include <vector>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/key_input.hpp"
#include "net/pet_wire.hpp"
#include "pet/pets.hpp"
#include "rules/items.hpp"
#include "skin/char.hpp"

namespace vanto::pet {

namespace feature_detail {

// The HUD panel's view of the own pet: its name, satiety and card icon.
std::optional<hud::PetStatus> pet_status(const game::GameState& state) {
    if (!state.own_pet) return std::nullopt;
    hud::PetStatus s;
    s.name = state.own_pet->name;
    s.satiety = state.own_pet->satiety;
    if (const auto icon = state.own_pet->icon_item_id; icon && state.logic)
        if (const rules::ItemData* d = rules::find_item_data(state.logic->items, *icon))
            s.card_icon = rules::ItemIconFields{d->icon_sheet, {d->icon_col, d->icon_row}};
    return s;
}

}  // namespace feature_detail

void PetFeature::attach(game::StageHost& host) {
    host.services().offer<game::PetStep>(this, name());
    host.services().offer<PetSummoner>(this, name());
    host.services().offer<PetDualSkillCard>(this, name());
    host.services().offer<PetPreview>(this, name());
    host.services().offer<PetWindowActions>(this, name());
    host.services().offer<game::FigureNodeReset>(this, name());
    host.services().join<game::ObjectLeft>(this, name());
    host.services().join<game::GameWindows>(this, name());
    host.events().rows.on<net::PetEvent>(handle_pet_feedback);
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::pet, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        return handle_pet_window_actions(state, session, window_, in, pass.width, pass.height,
                                         pet_button(pass.width, pass.height));
    });
    host.draw_slot(hud::DrawSlot::pet_status, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts || !loan_.hud_view) return;
        static const ui::UiConfig kNoControls;
        hud::draw_pet_status_panel(list, loan_.hud_view(), feature_detail::pet_status(state),
                                   loan_.config ? *loan_.config : kNoControls, *loan_.fonts, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::pet_window, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (loan_.fonts) draw_pet_window(list, state, window_, *loan_.fonts, loan_.config, pass.width, pass.height);
    });
    host.frame().gate().register_entry(
        ui::GateEntry::pet,
        ui::GateHook{+[](const void* o) { return static_cast<const PetWindowState*>(o)->open; }, nullptr, &window_});
}

std::optional<ui::UiRect> PetFeature::pet_button(std::uint32_t w, std::uint32_t h) const {
    if (!loan_.hud_view) return std::nullopt;
    return hud::pet_status_panel_rect(loan_.hud_view(), w, h);
}

// The pet stays behind on the old map; it comes again with its card once
// the new map has landed. Only a pet that was out is summoned again.
void PetFeature::map_changed(game::GameState& state) {
    if (state.own_pet) {
        state.pet.resummon.wanted = true;
        state.pet.resummon.map_loads = state.tick.ride.map_loads;
    }
    state.own_pet.reset();
    window_ = PetWindowState{};
    state.pets.clear();
    state.pet.pickup = {};
    for (auto& list : state.pet.pickup_lists) list.clear();
}

// What waited for an answer will not get one.
void PetFeature::connection_lost(game::GameState& state) {
    game::PetActionState& p = state.pet;
    p.summon_clock.reset();
    p.return_clock.reset();
    p.skill_book_clock.reset();
    p.upgrade.clock.reset();
    p.feed.reset();
}

void PetFeature::run_pet_step(game::GameState& state, net::NetSession& session, float dt) {
    run_pet_actions(state, session, dt);
}

void PetFeature::request_pet_summon(game::GameState& state, net::NetSession& session, const game::BagItemRef& card) {
    pet::request_pet_summon(state, session, card);
}

void PetFeature::use_pet_dual_skill_card(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                         std::uint16_t y) {
    use_dual_skill_card(state, session, x, y);
}

// A figure built anew starts from the bind scale with no pose sampled, so
// nothing of an earlier figure's last pose carries over.
void PetFeature::reset_node_tree(skin::SkinnedModel& model) {
    auto& bones = model.skeleton.bones;
    if (bones.empty()) return;
    std::vector<std::size_t> stack{0};
    // At most one visit per bone, whatever the children lists say.
    for (std::size_t visits = 0; !stack.empty() && visits < bones.size(); ++visits) {
        const std::size_t i = stack.back();
        stack.pop_back();
        if (i >= bones.size()) continue;
        bones[i].pose.scale = {1, 1, 1};
        bones[i].flags = 0;
        for (auto c = bones[i].children.rbegin(); c != bones[i].children.rend(); ++c) stack.push_back(*c);
    }
}

// A player leaving view takes their pet along.
void PetFeature::object_left(game::GameState& state, std::uint16_t kind, std::uint32_t id) {
    if (kind == game::kKindPet) {
        state.pets.erase(id);
        return;
    }
    if (kind != game::kKindPlayer) return;
    for (auto it = state.pets.begin(); it != state.pets.end();)
        it = it->second.owner_id == id ? state.pets.erase(it) : std::next(it);
}

}  // namespace vanto::pet
