#include "social/social.hpp"

#include <utility>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "lobby/outer_stage.hpp"
#include "ui/dispatch.hpp"
#include "ui/input_gate.hpp"

namespace vanto::social {

FriendsContext SocialFeature::context(game::GameState& state) {
    return FriendsContext{state, *session_, friends_, loan_.texts, loan_.entry, loan_.outer, &invites_};
}

bool SocialFeature::is_friend(const game::GameState&, std::string_view name) const {
    const auto it = friends_.friends.find(name);
    return it != friends_.friends.end() && it->second.relation == kRelationFriend;
}

void SocialFeature::close_game_windows(game::GameState& state) {
    if (!session_) {
        friends_.window_shown = false;
        return;
    }
    FriendsContext c = context(state);
    close_friends_window(c);
}

void SocialFeature::remove_incoming_request(std::size_t index) {
    std::deque<std::string>& q = friends_.incoming_requests;
    if (index < q.size()) q.erase(q.begin() + static_cast<std::ptrdiff_t>(index));
}

void SocialFeature::attach(game::StageHost& host) {
    session_ = &host.session();
    game::GameState& state = host.state();
    host.events().rows.on<net::FriendEvent>(+[](game::GameState& s, net::FriendEvent& e) {
        if (SocialFeature* social = s.services.find<SocialFeature>())
            handle_friend_reply(s, social->friends(), std::move(e));
    });
    host.input_slot(hud::InputSlot::move_to_friend, [this, &state](hud::FramePass&, const ui::FrameInput& in) {
        FriendsContext c = context(state);
        return confirm_move_to_friend(c, in);
    });
    host.input_slot(hud::InputSlot::friend_action, [this, &state](hud::FramePass& pass, const ui::FrameInput& in) {
        FriendsContext c = context(state);
        return update_friends_window(c, in, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::friends, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        FriendsContext c = context(state);
        draw_friends_window(c, *loan_.fonts, pass.width, pass.height, list);
    });
    // The move's boxes are the lobby's own pages, drawn over the game.
    host.draw_slot(hud::DrawSlot::outer_box, [this](const hud::FramePass&, ui::UiDrawList& list) {
        if (!loan_.outer) return;
        const std::uint32_t page = friends_.confirm_name ? lobby::kMessagePage : lobby::kWaitPage;
        if (const auto root = lobby::find_outer_page(*loan_.outer, page); root && loan_.outer->tree.node(*root).visible)
            ui::draw_control_tree(loan_.outer->tree, *root, list);
    });
    outer_box_.shown = [this] { return loan_.outer && move_box_shown(friends_); };
    hud::GameFrame& frame = host.frame();
    frame.gate().register_entry(
        ui::GateEntry::friends,
        ui::GateHook{+[](const void* f) { return static_cast<const FriendsState*>(f)->window_shown; }, nullptr,
                     &friends_});
    frame.gate().register_entry(
        ui::GateEntry::move_to_friend,
        ui::GateHook{+[](const void* f) { return move_box_shown(*static_cast<const FriendsState*>(f)); }, nullptr,
                     &friends_});
    host.services().offer(this, name());
    host.services().offer<game::FriendList>(this, name());
    host.services().offer<game::FriendRequestQueue>(this, name());
    host.services().offer<FriendAddBox>(this, name());
    host.services().offer(&outer_box_, name());
    host.services().join<game::GameWindows>(this, name());
    attach_trade(host, trade_, TradeLook{loan_.config, loan_.texts, loan_.fonts});
    attach_party(host, party_, PartyLoan{loan_.config, loan_.texts, loan_.fonts});
    host.services().join<game::OwnRenamed>(&party_rename_, "party");
    attach_party_finder(host, finder_, FinderLoan{{loan_.config, loan_.texts, loan_.fonts}, loan_.finder_button}, name());
}

void SocialFeature::link(game::StageHost& host) {
    link_party(host, party_, PartyLoan{loan_.config, loan_.texts, loan_.fonts});
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    game::GameState& state = host.state();
    const auto toggle = [this, &state] {
        FriendsContext c = context(state);
        toggle_friends_window(c);
    };
    menu->host().toggle_friends = toggle;
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::friends)] = [this, &state] {
        FriendsContext c = context(state);
        unfocus_friend_add_box(c);
        friends_.window_shown = true;
    };
}

}  // namespace vanto::social
