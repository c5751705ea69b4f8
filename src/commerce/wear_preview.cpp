#include "commerce/wear_preview.hpp"

#include <chrono>
#include <utility>

#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "hud/client.hpp"
#include "ui/input_gate.hpp"

namespace vanto::commerce {

namespace {

worldmap::WearPreviewView preview_view(const game::GameState& state) {
    worldmap::WearPreviewView view;
    view.items = state.logic ? &state.logic->items : nullptr;
    view.own_class_bit = state.own_info ? state.own_info->class_bits : 0;
    view.touch_layout = state.settings.touch_layout;
    return view;
}

// The figure follows the panel: loading until the off-screen model is built.
void follow_figure(const game::GameState& state, worldmap::WearPreviewState& panel) {
    if (!panel.open) return;
    const game::WearPreview& w = state.status.wear_preview;
    panel.render_state = w.open != 0 && w.built != 0 && w.figure.model ? kWearPreviewReady : worldmap::kWearPreviewLoading;
}

}  // namespace

bool wear_preview(game::GameState& state, worldmap::WearPreviewState& panel, std::uint32_t item_id) {
    const auto pieces = worldmap::item_wear_slots(preview_view(state), item_id);
    if (pieces.empty()) {
        game::push_notice(state.player_state.notices, std::nullopt, kCannotWearText, true);
        return false;
    }
    if (!state.own_actor.look) return false;
    net::CharacterLook look = *state.own_actor.look;
    if (state.own_actor.weapon_set == 1 && look.worn.size() > 12) {
        std::swap(look.worn[5], look.worn[11]);
        std::swap(look.worn[6], look.worn[12]);
        if (look.grades.size() > 12) {
            std::swap(look.grades[5], look.grades[11]);
            std::swap(look.grades[6], look.grades[12]);
        }
    }
    if (look.worn.size() < kWearPreviewPieces) look.worn.resize(kWearPreviewPieces);
    for (const auto& [slot, piece] : pieces) {
        if (slot >= look.worn.size()) continue;
        look.worn[slot] = net::WornPart{piece, net::kNoWornItem, 0, 0};
        if (slot < look.grades.size()) look.grades[slot] = 0;
    }
    game::WearPreview& figure = state.status.wear_preview;
    figure.figure.release();
    figure.built = 0;
    figure.look = look;
    figure.open = 1;
    worldmap::PreviewLook shown;
    for (const net::WornPart& p : look.worn) shown.equipment.push_back(p.item_id);
    panel.open = true;
    panel.item_id = item_id;
    panel.render_state = worldmap::kWearPreviewLoading;
    panel.look = std::move(shown);
    return true;
}

void WearPreviewPanel::attach(game::StageHost& host) {
    panel_ = {};
    input_ = {};
    game::GameState& state = host.state();
    host.frame().gate().register_entry(ui::GateEntry::wear_preview, ui::flag_gate_hook(panel_.open));
    host.input_slot(hud::InputSlot::item_preview, [this, &state](hud::FramePass& pass, const ui::FrameInput& in) {
        const bool was_open = worldmap::update_wear_preview_input(panel_, input_, in, static_cast<float>(pass.width),
                                                                   static_cast<float>(pass.height), pass.touch_layout);
        if (was_open && !panel_.open) {
            state.status.wear_preview.open = 0;
            state.status.wear_preview.figure.release();
        }
        return was_open;
    });
    host.draw_slot(hud::DrawSlot::item_preview, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_ || !panel_.open) return;
        follow_figure(state, panel_);
        worldmap::WearPreviewView view = preview_view(state);
        view.pointer = input_.pointer;
        if (!shown_since_) shown_since_ = pass.now;
        view.elapsed_seconds = std::chrono::duration<float>(pass.now - *shown_since_).count();
        worldmap::append_wear_preview(list, panel_, view, *fonts_, static_cast<float>(pass.width),
                                      static_cast<float>(pass.height));
    });
    host.services().offer<WearPreviewPanel>(this, "commerce");
}

void WearPreviewPanel::leaving(game::GameState&) {
    panel_ = {};
    input_ = {};
    shown_since_.reset();
}

void WearPreviewPanel::open(game::GameState& state, std::uint32_t item_id) {
    if (wear_preview(state, panel_, item_id)) shown_since_.reset();
    follow_figure(state, panel_);
}

}  // namespace vanto::commerce
