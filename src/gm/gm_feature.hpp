#pragma once
// The GM tools' stage feature: it takes the chat line's GM commands (the
// chat's GmCommands hook), answers the account level the join answer gave
// (AccountLevel, which the name plates and the world map read), keeps the
// GM tool window's record (GmTools) and runs the window: its frame step, its
// exclusive path, its draw row, its gate entry, the HUD's GM button provider
// and the button's touch shape. The GM replies' rows stay with their owner.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "chat/chat_command.hpp"
#include "game/stage_feature.hpp"
#include "game/name_plates.hpp"
#include "gm/gm.hpp"
#include "gm/gm_summon.hpp"
#include "gm/gm_window.hpp"
#include "hud/hud.hpp"

namespace vanto::hud {
struct FramePass;
}

namespace vanto::ui {
class InputGate;
struct EditState;
class FontCell;
}
namespace vanto::chat {
class ChatFeature;
}

namespace vanto::gm {

// What the feature borrows from the stage it runs in.
struct GmLoan {
    ui::EditState* entry = nullptr;  // the shared edit box (none: no typing to end or to do)
    ui::FontCell* fonts = nullptr;   // none: the window takes input but draws nothing
    // This frame's interface size and the HUD geometry's view of the stage
    // (none: no GM button).
    std::function<std::array<std::uint32_t, 2>()> screen_size;
    std::function<hud::HudView()> hud_view;
};

class GmFeature final : public game::StageFeature,
                        public chat::GmCommands,
                        public game::AccountLevel,
                        public GmTools,
                        private GmWindowActions {
public:
    explicit GmFeature(GmLoan loan = {});
    ~GmFeature() override;
    GmFeature(const GmFeature&) = delete;
    GmFeature& operator=(const GmFeature&) = delete;
    std::string_view name() const override { return "gm"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void leaving(game::GameState& state) override;

    // chat::GmCommands
    int run_gm_command(game::GameState& state, net::NetSession& session, std::string_view line) override;
    // game::AccountLevel
    std::uint32_t user_level(const game::GameState& state) const override;
    // GmTools
    GmWindowState& window_state() override { return window_; }
    const GmWindowState& window_state() const override { return window_; }

    const GmSummonState& summon_state() const { return summon_; }

private:
    class Step;
    // GmWindowActions
    void run_command(std::string_view command) override;
    void chat_line(std::string_view text) override;
    void send_summon(const GmBytes& request) override;

    GmWindowFrame frame_of(std::uint32_t width, std::uint32_t height, bool touch);
    std::optional<ui::UiRect> button(std::uint32_t width, std::uint32_t height);
    void draw(const hud::FramePass& pass, ui::UiDrawList& list);

    GmLoan loan_;
    GmWindowState window_;
    GmSummonState summon_;
    game::GameState* state_ = nullptr;
    net::NetSession* session_ = nullptr;
    const ui::InputGate* gate_ = nullptr;
    chat::ChatFeature* chat_ = nullptr;
    const game::AccountLevel* level_ = nullptr;
    std::unique_ptr<Step> step_;
    // The step ran this frame: the open window takes the frame's exclusive
    // path; else the frame draws it at its row.
    bool ran_ = false;
};

}  // namespace vanto::gm
