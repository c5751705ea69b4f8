#pragma once
// The personal store as the rest of the client reaches it: the store record
// with its feedback, requests, cell questions and signs, owned by the
// commerce feature and offered on the stage's services.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "commerce/private_market/store_cells.hpp"
#include "commerce/private_market/store_feedback.hpp"
#include "commerce/private_market/store_input.hpp"
#include "commerce/private_market/store_layout.hpp"
#include "commerce/private_market/store_requests.hpp"
#include "commerce/private_market/store_signs.hpp"
#include "commerce/private_market/store_state.hpp"
#include "commerce/private_market/store_text.hpp"
#include "commerce/private_market/store_window.hpp"
#include "game/stage_feature.hpp"
#include "game/movement.hpp"
#include "game/name_plates.hpp"
#include "hud/client.hpp"
#include "inven/inven.hpp"
#include "skill/skillui/touch.hpp"

namespace vanto::commerce {

// The own store is open, the window shows a store, or the title dialog is up.
inline bool personal_store_in_use(const PersonalStore& store) {
    return store.own_open || store.view_mode != kViewNone || store.title_dialog_open;
}

// What the store borrows from the stage.
struct PrivateMarketLoan {
    ui::FontCell* fonts = nullptr;  // none: no signs or windows are drawn
    StoreTextTables texts;
    ui::EditState* entry = nullptr;      // the shared text entry (none: nothing can be typed)
    const ui::UiConfig* config = nullptr;  // the item tooltips' interface controls
};

// The store feature's state and its services to the other features.
class PrivateMarket final : public game::PersonalStores,
                            public skill::TapStoreSigns,
                            public inven::PersonalStorePermit,
                            public game::GameWindows {
public:
    explicit PrivateMarket(PrivateMarketLoan loan = {})
        : loan_(loan), tooltip_ui_{loan.texts.interface_texts, loan.texts.interface_texts, loan.config, loan.fonts} {}

    void attach(game::StageHost& host);
    void link(game::StageHost& host);
    // The game stage is left: the store is set empty.
    void leaving(game::GameState& state);

    PersonalStore& store() { return store_; }
    const PersonalStore& store() const { return store_; }

    // One server message.
    void handle(game::GameState& state, const net::PersonalStoreEvent& e);
    // The signs of this frame (and the store texts on the first frame).
    void draw_signs(const game::GameState& state, std::uint32_t width, std::uint32_t height, ui::UiDrawList& out);
    // The store's step of the frame (signs, windows, dialogs and keypad);
    // true when it took the frame's input.
    bool run_step(game::GameState& state, hud::FramePass& pass);
    // The store window and its dialogs over the world.
    void draw_window(game::GameState& state, const hud::FramePass& pass, ui::UiDrawList& out);
    // The field connection closed: the store screens close without a request.
    void connection_lost(game::GameState& state);
    // The game state's mirror of "own store open" follows the record.
    void sync(game::GameState& state) { mirror_own_open(state, store_); }

    // game::PersonalStores
    bool store_open(const game::GameState& state, std::uint32_t player) const override;
    bool own_store_open(const game::GameState& state) const override;
    void visit_store(game::GameState& state, net::NetSession& session, std::uint32_t player) override;
    bool store_in_use(const game::GameState& state) const override;
    std::optional<ui::UiRect> focused_field_rect(const game::GameState& state, std::uint32_t width,
                                                 std::uint32_t height) const override;
    // skill::TapStoreSigns
    std::span<const skill::StoreSign> store_signs(const game::GameState& state) const override;
    // inven::PersonalStorePermit
    void try_open_personal_store(game::GameState& state, std::uint16_t x, std::uint16_t y) override;
    // game::GameWindows: the own death closes every store screen (an open own
    // store with its close request); a map change leaves the store alone.
    void close_game_windows(game::GameState& state) override;
    void reset_death_screen(game::GameState&) override {}

private:
    PrivateMarketLoan loan_;
    inven::TooltipUi tooltip_ui_;
    KeptStoreTooltip hover_tooltip_;  // the window's pointed item
    PersonalStore store_;
    net::NetSession* session_ = nullptr;
    std::vector<skill::StoreSign> tap_signs_;
    std::unique_ptr<hud::FrameStep> step_;
};

}  // namespace vanto::commerce
