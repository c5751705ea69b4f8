#pragma once
// The GM tools' stage feature: it takes the chat line's GM commands (the
// chat's GmCommands hook), answers the account level the join answer gave
// (AccountLevel, which the name plates and the world map read) and keeps the
// GM tool window's record (GmTools). The GM replies' rows stay with their
// owner; the window's slots are the window's.
#include <string_view>

#include "chat/chat_command.hpp"
#include "game/feature.hpp"
#include "game/name_plates.hpp"
#include "gm/gm.hpp"

namespace vanto::ui {
struct EditState;
}

namespace vanto::gm {

class GmFeature final : public game::StageFeature,
                        public chat::GmCommands,
                        public game::AccountLevel,
                        public GmTools {
public:
    // `chat_entry` is the shared edit box the chat line types into (none: no typing to end).
    explicit GmFeature(ui::EditState* chat_entry = nullptr) : chat_entry_(chat_entry) {}
    std::string_view name() const override { return "gm"; }
    void attach(game::StageHost& host) override;

    // chat::GmCommands
    int run_gm_command(game::GameState& state, net::NetSession& session, std::string_view line) override;
    // game::AccountLevel
    std::uint32_t user_level(const game::GameState& state) const override;
    // GmTools
    GmWindowState& window_state() override { return window_; }
    const GmWindowState& window_state() const override { return window_; }

private:
    ui::EditState* chat_entry_ = nullptr;
    GmWindowState window_;
};

}  // namespace vanto::gm
