#include "game/automation_feature.hpp"

#include "game/auto_hunt.hpp"
#include "game/dispatch.hpp"
#include "game/feature.hpp"

namespace vanto::game {

void AutomationFeature::attach(StageHost& host) {
    register_quick_slot_events(host.events());
    host.services().offer<AutomationStep>(this, name());
    host.services().offer<Shortcuts>(&shortcuts_, name());
    host.services().offer<AutomationFeature>(this, name());
}

void AutomationFeature::run_automation(GameState& state, net::NetSession& session, const ui::FrameInput& input,
                                       float dt, bool interface_took_pointer) {
    run_auto_hunt(state, session, input, dt, interface_took_pointer);
    run_standalone_auto_potion(state, session, dt);
}

void AutomationFeature::run_shortcut_step(GameState& state, net::NetSession& session, const ui::FrameInput& input,
                                          float dt) {
    run_shortcut_keys(state, session, shortcuts_, input, dt);
}

}  // namespace vanto::game
