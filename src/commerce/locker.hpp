#pragma once
// The account locker as the rest of the client reaches it: the locker record
// with its opening, requests, server messages and item moves, owned by the
// commerce feature. It registers the "Locker" NPC service, the storage open
// and expansion cards of the bag (inven::LockerCards), the row of the locker
// messages, and its update step (the locker's input slot); a map change and
// a lost connection close it. The move under way and the status line are the
// game's locker move record (game::PurchaseFeature).
#include <chrono>
#include <memory>

#include "commerce/locker/locker_feedback.hpp"
#include "commerce/locker/locker_requests.hpp"
#include "commerce/locker/locker_state.hpp"
#include "commerce/locker/locker_transfer.hpp"
#include "commerce/locker/view/locker_input.hpp"
#include "commerce/locker/view/locker_layout.hpp"
#include "commerce/locker/view/locker_window.hpp"
#include "game/stage_feature.hpp"
#include "inven/inven.hpp"
#include "ui/keypad_layout.hpp"
#include "ui/ui_clock.hpp"

namespace vanto::ui {
struct EditState;
class FontCell;
}
namespace vanto::data {
struct GameTextTable;
}

namespace vanto::commerce {

inline constexpr auto kLockerStatusTime = std::chrono::seconds(6);

// The work of every update while the locker is up, before any input: it
// closes when the character turns busy or the connection is gone, asks for
// the contents, puts back a refused item, gives up on a silent server, runs
// the move and lets the status line go. False while the locker is closed.
bool run_locker_background(Locker& l, net::NetSession& session);

class LockerFeature final : public inven::LockerCards, public ui::LockerKeypadField {
public:
    // The shared text entry types the amount and key dialog's digits (none:
    // only the keypad does); without fonts the window is not drawn.
    // The item tooltips read the texts and the interface controls.
    explicit LockerFeature(ui::EditState* entry = nullptr, ui::FontCell* fonts = nullptr,
                           const data::GameTextTable* texts = nullptr, const ui::UiConfig* config = nullptr)
        : entry_(entry), fonts_(fonts), texts_(texts), tips_{texts, texts, config, fonts} {}
    void attach(game::StageHost& host);
    void link(game::StageHost& host);
    void map_changed(game::GameState& state);
    void connection_lost(game::GameState& state);
    void leaving(game::GameState& state);

    LockerState& state() { return locker_; }
    const LockerState& state() const { return locker_; }
    // The locker over a stage's game state (the move record is the purchases
    // feature's when the stage has one).
    Locker bind(game::GameState& state);
    // Closes the visit (the map change's hand-off).
    void close(game::GameState& state);
    // The amount or key dialog of `purpose` opened with `digits` typed, as the
    // window opens it and the player types (the developer preview's dialogs).
    void show_amount_dialog(game::GameState& state, std::uint32_t purpose, std::string_view digits);

    // inven::LockerCards
    void open_locker_by_item_kind1(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                   std::uint16_t y) override;
    void open_locker_by_item_kind2(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                   std::uint16_t y) override;
    // ui::LockerKeypadField
    bool keypad_open() const override;

private:
    LockerState locker_;
    game::LockerMove own_move_;  // without the purchases feature
    net::NetSession* session_ = nullptr;
    ui::EditState* entry_ = nullptr;
    ui::FontCell* fonts_ = nullptr;
    const data::GameTextTable* texts_ = nullptr;
    inven::TooltipUi tips_;
    LockerTooltipCache tip_cache_;
    ui::AnimationTime spinner_;
};

}  // namespace vanto::commerce
