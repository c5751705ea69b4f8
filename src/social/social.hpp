#pragma once
// The social feature of the game stage: the friend and block lists with
// their window and actions. Other features reach it through the services it
// offers: the friend list (game::FriendList), the friend requests waiting
// for an answer (game::FriendRequestQueue), whether the add box types and where it
// is (FriendAddBox).
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/stage_feature.hpp"
#include "hud/client.hpp"
#include "game/friend_requests.hpp"
#include "game/movement.hpp"
#include "game/player_menu.hpp"
#include "hud/game_overlay.hpp"
#include "social/friends.hpp"
#include "social/trade_room.hpp"
#include "social/party.hpp"
#include "social/party_finder.hpp"

namespace vanto::social {

// The friends window's add box for the focused-field locator: whether it has
// the text focus, and its rectangle at the screen's size.
class FriendAddBox {
public:
    virtual ~FriendAddBox() = default;
    virtual bool add_box_focused() const = 0;
    virtual ui::UiRect add_box_rect(std::uint32_t width, std::uint32_t height) const = 0;
};

// What the feature borrows from the stage.
struct SocialLoan {
    const data::GameTextTable* texts = nullptr;  // the in-game texts
    ui::EditState* entry = nullptr;              // the shared edit box
    lobby::OuterStage* outer = nullptr;          // the lobby's pages, for the move's boxes
    ui::FontCell* fonts = nullptr;               // none: the window draws nothing
    const ui::UiConfig* config = nullptr;        // the interface controls (none: no duel modal images, no party)
    // The party finder's HUD button at a screen size, while the HUD shows it.
    std::function<std::optional<ui::UiRect>(std::uint32_t, std::uint32_t)> finder_button;
};

class SocialFeature final : public game::StageFeature,
                            public game::FriendList,
                            public game::GameWindows,
                            public game::FriendRequestQueue,
                            public FriendAddBox {
public:
    explicit SocialFeature(SocialLoan loan = {}) : loan_(loan) {}
    std::string_view name() const override { return "social"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;

    FriendsState& friends() { return friends_; }
    PartyBook& party() { return party_; }
    PartyFinderBook& finder() { return finder_; }
    const FriendsState& friends() const { return friends_; }
    // The friend code's borrowings for one call.
    FriendsContext context(game::GameState& state);
    // The chat's "/fl".
    void open_from_chat() { open_friends_window(friends_); }

    // game::FriendList: a listed friend (relation 1).
    bool is_friend(const game::GameState& state, std::string_view name) const override;
    // game::GameWindows: the friends window closes.
    void close_game_windows(game::GameState& state) override;
    void reset_death_screen(game::GameState&) override {}
    // game::FriendRequestQueue
    const std::deque<std::string>& incoming_requests() const { return friends_.incoming_requests; }
    std::size_t friend_request_count() const override { return friends_.incoming_requests.size(); }
    std::string_view friend_requester(std::size_t index) const override { return friends_.incoming_requests[index]; }
    void remove_friend_request(std::size_t index) override { remove_incoming_request(index); }
    void remove_incoming_request(std::size_t index);
    // FriendAddBox
    bool add_box_focused() const override { return friends_.window_shown && friends_.add_focus; }
    ui::UiRect add_box_rect(std::uint32_t width, std::uint32_t height) const override {
        return friends_layout(width, height).add_box;
    }

private:
    SocialLoan loan_;
    net::NetSession* session_ = nullptr;
    FriendsState friends_;
    hud::TargetMemory invites_;
    hud::OuterBoxHold outer_box_;
    // The trade, request and duel windows.
    TradeRoom trade_;
    // The own party and its window, display and requests.
    PartyBook party_;
    PartyOwnRename party_rename_{party_};
    // The party finder and the join requests to the own party.
    PartyFinderBook finder_;
};

}  // namespace vanto::social
