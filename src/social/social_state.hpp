#pragma once
// The social feature's own part of a trade and of a duel challenge: what only
// its windows use (the pressed bag item, the details view, the bag page, the
// keypad, the review countdown, the duel modal's place and open list). The
// trade itself (offers, gold, locks, the request boxes, the answer wait and
// the status line) is the game state's trade record, which the field
// server's messages keep; this feature reads it and sends the actions.
#include <cstddef>
#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/duel.hpp"
#include "hud/game_overlay.hpp"
#include "net/session.hpp"
#include "data/game_text.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::social {

inline constexpr std::uint16_t kOfferColumns = 6;
inline constexpr std::uint16_t kOfferRows = 2;
inline constexpr std::size_t kGoldTextMax = 15;
// Both sides look at a changed offer this long before either may confirm.
inline constexpr float kReviewTime = 3.0f;
inline constexpr std::size_t kOwnSide = 0;
inline constexpr std::size_t kPartnerSide = 1;

struct Cell {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class DetailsSource : std::uint8_t { own_offer, partner_offer, bag };

// The trade window's own fields; all go back to their defaults whenever a
// trade opens or ends.
struct TradeWindowState {
    // The bag item a drag onto the own offer started from.
    bool bag_press_active = false;
    Cell bag_press_cell;
    std::uint32_t bag_press_item_id = 0;
    std::uint64_t bag_press_serial = 0;
    // The full-window view of one item.
    bool details_open = false;
    DetailsSource details_source = DetailsSource::own_offer;
    std::size_t details_index = 0;
    std::uint64_t bag_page = 0;
    ui::UiPoint last_pointer;
    float review_countdown = 0.0f;
    // The bag item tapped last (the touch layout's target and the Details button).
    bool selected_bag_item = false;
    Cell selected_bag_cell;
    bool gold_keypad_open = false;
};

inline constexpr std::uint8_t kNoButton = 2;
inline constexpr std::uint8_t kNoList = 255;

// The duel modal's own fields. The answering role shows the game state's
// duel box; the challenging role fills the same box with the names, so every
// "a duel setup is shown" test of the rows sees both roles.
// The modal's texts, built when what they read changes, so an open modal's
// steady frame builds none.
struct DuelModalTexts {
    // What they were built from.
    bool built = false;
    const data::GameTextTable* table = nullptr;
    bool challenging = false;
    std::string question_name;
    game::DuelOptions options;
    game::DuelChoices choices;
    std::uint32_t size = 0;
    float wrap_width = 0;
    // The texts.
    std::string title, range, handicap, range_limit;
    std::array<std::string, 2> buttons;
    std::vector<std::string> question_lines;
    std::array<std::string, 3> shown;
    std::vector<std::string> range_items, value_items;
};

struct DuelModalState {
    bool challenging = false;
    std::uint32_t opponent_id = 0;
    std::size_t list_scroll = 0;
    ui::UiPoint drag_offset;
    ui::UiPoint drag_anchor;
    bool dragging = false;
    bool opened_by_press = false;
    std::uint8_t pressed_button = kNoButton;
    std::uint8_t open_list = kNoList;
    mutable DuelModalTexts texts;  // a cache of the drawing's
};

struct SocialState {
    TradeWindowState window;
    DuelModalState duel;
};

// What the trade and duel code borrows for one call.
struct SocialContext {
    game::GameState& state;
    net::NetSession& session;
    SocialState& social;
    // The menu's recent requests (none: a challenge is not noted there).
    hud::TargetMemory* memory = nullptr;
};

// The window's fields back to their defaults, the challenging modal closed.
void reset_trade_window(SocialState& social);

}  // namespace vanto::social

namespace vanto::game {
class StageHost;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::social {

// What the trade and duel windows draw with.
struct TradeLook {
    const ui::UiConfig* config = nullptr;
    const data::GameTextTable* texts = nullptr;
    ui::FontCell* fonts = nullptr;  // none: nothing is drawn
};

// The trade, request and duel windows as a part of the social feature: it
// registers their input and draw slots, gate entries and text-entry flag, and
// offers the trade window's, the busy test's and the duel set-up's services.
class TradeRoom;
// Registers everything; the room lives as long as the stage's feature.
void attach_trade(game::StageHost& host, TradeRoom& room, TradeLook look);

}  // namespace vanto::social
