#include "gm/gm_feature.hpp"

#include "gm/gm_command.hpp"

namespace vanto::gm {

void GmFeature::attach(game::StageHost& host) {
    host.services().offer<chat::GmCommands>(this, name());
    host.services().offer<game::AccountLevel>(this, name());
    host.services().offer<GmTools>(this, name());
}

int GmFeature::run_gm_command(game::GameState& state, net::NetSession& session, std::string_view line) {
    return gm::run_gm_command(GmCommandContext{state, session, window_, user_level(state), chat_entry_}, line);
}

std::uint32_t GmFeature::user_level(const game::GameState& state) const { return account_user_level(state); }

}  // namespace vanto::gm
