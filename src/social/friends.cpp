#include "social/friends.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "data/game_text.hpp"
#include "data/text.hpp"
#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/player_menu.hpp"
#include "game/sinks.hpp"
#include "lobby/disconnect.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_helpers.hpp"
#include "lobby/page_layers.hpp"
#include "net/friend_wire.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/log.hpp"
#include "rules/items.hpp"
#include "ui/dispatch.hpp"
#include "ui/edit_state.hpp"
#include "ui/widgets.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::social {

namespace {

using namespace net::friend_event;

void notice(game::GameState& state, std::string text, bool alert) {
    game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
}

void changed(FriendsState& f) { ++f.generation; }

// A new name beyond the bound is dropped; a listed one is always updated.
FriendInfo* entry_for(FriendsState& f, const std::string& name) {
    if (auto it = f.friends.find(name); it != f.friends.end()) return &it->second;
    if (f.friends.size() >= kMaxFriendEntries) {
        log::warn(kFriendsLog, "friend list full ({} names): \"{}\" dropped", kMaxFriendEntries, name);
        return nullptr;
    }
    return &f.friends.emplace(name, FriendInfo{}).first->second;
}

std::string_view add_text(std::uint32_t code) {
    switch (code) {
        case 1: return "{} was added to your friends.";
        case 2: return "{} declined your friend request.";
        case 3: return "{} is not online.";
        default: return "Could not add {}.";
    }
}

std::string_view move_text(std::uint32_t code) {
    switch (code) {
        case 1: return "Moved to friend.";
        case 2: return "You need a Friend Card in your bag.";
        case 3: return "Your friend can't be reached right now.";
        case 4: return "You can't move right now.";
        case 5: return "You can't move while in PK.";
        case 6: return "Friend Cards don't work on this map.";
        case 7: return "Your friend is on another channel.";
        case 8: return "That area can't be entered now.";
        case 9: return "Your friend has blocked you.";
        case 10: return "Your friend is offline.";
        default: return "Moving to your friend failed.";
    }
}

struct ReplyVisitor {
    game::GameState& state;
    FriendsState& f;

    void operator()(FriendEntry& e) {
        if (FriendInfo* info = entry_for(f, e.name)) {
            *info = e.info;
            changed(f);
        }
    }
    void operator()(FriendStatus& e) {
        const auto it = f.friends.find(e.name);
        if (it == f.friends.end()) return;
        const bool was_online = it->second.online != 0;
        it->second = e.info;
        changed(f);
        const bool online = e.info.online != 0;
        if (e.info.relation != kRelationBlocked && online != was_online)
            notice(state, fmt::format("{} is now {}", e.name, online ? "online" : "offline"), false);
    }
    void operator()(AddResult& e) {
        notice(state, fmt::format(fmt::runtime(add_text(e.code)), e.name), e.code != 1);
    }
    void operator()(FriendRequest& e) {
        if (std::ranges::find(f.incoming_requests, e.name) != f.incoming_requests.end()) return;
        if (f.incoming_requests.size() >= kMaxFriendRequests) {
            log::debug(kFriendsLog, "friend request queue full: \"{}\" dropped", e.name);
            return;
        }
        f.incoming_requests.push_back(std::move(e.name));
    }
    void operator()(RemoveResult& e) {
        if (e.code != 1) {
            notice(state, fmt::format("Could not remove {}.", e.name), true);
            return;
        }
        if (f.friends.erase(e.name) != 0) changed(f);
        if (f.selected_name == e.name) f.selected_name.reset();
        notice(state, fmt::format("{} was removed.", e.name), false);
    }
    void operator()(BlockResult& e) {
        if (e.code == 1) {
            if (FriendInfo* info = entry_for(f, e.name)) {
                info->relation = kRelationBlocked;
                changed(f);
            }
            notice(state, fmt::format("{} is blocked (no whispers).", e.name), false);
        } else if (e.code == 2) {
            if (f.friends.erase(e.name) != 0) changed(f);
            notice(state, fmt::format("{} is no longer blocked.", e.name), false);
        } else {
            notice(state, fmt::format("Could not block {}.", e.name), true);
        }
    }
    void operator()(MoveResult& e) {
        f.moving_name.reset();
        notice(state, std::string(move_text(e.code)), e.code != 1);
    }
    void operator()(FriendRenamed& e) {
        auto node = f.friends.extract(e.old_name);
        if (node.empty()) return;
        f.friends.insert_or_assign(std::move(e.new_name), node.mapped());
        changed(f);
    }
};

bool online_first(const std::pair<const std::string, FriendInfo>* a, const std::pair<const std::string, FriendInfo>* b) {
    return (a->second.online != 0) > (b->second.online != 0);
}

void fill_names(const FriendsState& f, std::vector<std::string>& out) {
    const bool blocked_tab = f.tab == 1;
    std::vector<const std::pair<const std::string, FriendInfo>*> kept;
    kept.reserve(f.friends.size());
    for (const auto& entry : f.friends)
        if ((entry.second.relation == kRelationBlocked) == blocked_tab) kept.push_back(&entry);
    platform::stable_sort(kept, online_first);
    out.clear();
    for (const auto* e : kept) out.push_back(e->first);
}

}  // namespace

void handle_friend_reply(game::GameState& state, FriendsState& friends, FriendEvent event) {
    std::visit(ReplyVisitor{state, friends}, event.value);
}

std::vector<std::string> friend_names_for_tab(const FriendsState& friends) {
    std::vector<std::string> out;
    fill_names(friends, out);
    return out;
}

const std::vector<std::string>& cached_names_for_tab(FriendsState& friends) {
    TabNames& cache = friends.tab_names;
    if (cache.generation != friends.generation || cache.tab != friends.tab) {
        fill_names(friends, cache.names);
        cache.generation = friends.generation;
        cache.tab = friends.tab;
    }
    return cache.names;
}

std::optional<FriendCards> find_friend_cards(const game::GameState& state) {
    if (!state.logic) return std::nullopt;
    std::optional<FriendCards> found;
    std::uint32_t count = 0;
    for (const net::ItemRecord& item : state.inventory.bag) {
        const rules::ItemData* data = rules::find_item_data(state.logic->items, item.item_id);
        if (!data || data->item_type != kFriendCardType) continue;
        if (!found) found = FriendCards{item.cell_x, item.cell_y, 0};
        count = std::min<std::uint32_t>(count + std::max<std::uint32_t>(item.count, 1), 0xFFFF);
    }
    if (found) found->count = static_cast<std::uint16_t>(count);
    return found;
}

bool is_blocked(const FriendsState& friends, std::string_view name) {
    const auto it = friends.friends.find(name);
    return it != friends.friends.end() && it->second.relation == kRelationBlocked;
}

// ---- Actions ----

namespace {

const game::FieldPlayer* nearby_player(const game::GameState& state, std::string_view name, std::uint32_t* id) {
    for (const auto& [pid, player] : state.player_map) {
        if (player.hidden != 0 || player.label != name) continue;
        if (id) *id = pid;
        return &player;
    }
    return nullptr;
}

std::string text_or(const data::GameTextTable* texts, std::string_view key, std::string_view built_in) {
    std::string text = texts ? data::get_game_text(*texts, key, 0) : std::string{};
    if (data::trim_white_space(text).empty()) return std::string(built_in);
    return text;
}

void whisper(FriendsContext& c, std::string_view name) {
    c.friends.window_shown = false;
    game::ChatLog& log = c.state.chat;
    log.channel = game::kWhisperChannel;
    game::set_whisper_target(log, name);
    log.unsent_text.clear();
    log.focus_request = true;
}

void party_invite(FriendsContext& c, std::string_view name) {
    std::uint32_t id = 0;
    if (!nearby_player(c.state, name, &id)) {
        notice(c.state, fmt::format("{} must be nearby to invite", name), true);
        return;
    }
    hud::TargetMemory spare;
    game::player_action_menu(c.state, c.session, c.invites ? *c.invites : spare, "Party", id, c.state.clock->now());
}

void ask_move(FriendsContext& c, std::string_view name) {
    if (auto refusal = check_move_to_friend(c.state, c.friends, name)) {
        notice(c.state, std::move(*refusal), true);
        return;
    }
    if (!c.outer) return;
    lobby::show_outer_message_box(*c.outer, friend_move_text(c.texts, name), kMoveBoxKind, kMoveBoxAction);
    c.friends.confirm_name = std::string(name);
}

// The frame's input to one of the lobby's pages.
void input_to_page(lobby::OuterStage& outer, std::size_t root, const ui::FrameInput& input) {
    outer.tree.input = input;
    ui::handle_ui_input(outer.tree, root, true);
    ui::tick_controls(outer.tree, root);
}

std::optional<std::size_t> visible_page(const lobby::OuterStage& outer, std::uint32_t page) {
    const auto root = lobby::find_outer_page(outer, page);
    if (!root || !outer.tree.node(*root).visible) return std::nullopt;
    return root;
}

bool wait_button_used(const lobby::OuterStage& outer, std::size_t root) {
    const auto button = ui::find_child_by_id(outer.tree, root, 5);
    if (!button) return false;
    const std::uint32_t flags = outer.tree.node(*button).input_flags;
    return (flags & lobby::kWaitButtonActivated) != 0 ||
           (flags & lobby::kWaitButtonReleasedInside) == lobby::kWaitButtonReleasedInside;
}

void send_move(FriendsContext& c, const std::string& name) {
    const std::optional<FriendCards> cards = find_friend_cards(c.state);
    if (!cards) {
        notice(c.state, "You need a Friend Card in your bag", true);
        return;
    }
    net::send_friend_move(c.session, name, cards->cell_x, cards->cell_y);
    c.friends.moving_name = name;
    c.friends.moving_since = c.state.clock->now();
    close_friends_window(c);
    game::cancel_attack(c.state, c.session);
    if (!c.state.own_actor.path.empty()) game::stop_local_move(c.state, c.session);
    if (c.outer) {
        lobby::show_wait_server_ok(*c.outer, text_or(c.texts, kWaitServerKey, kWaitServerBuiltIn), kMoveWaitKind,
                                   kMoveWaitSeconds);
        c.friends.move_wait_shown = true;
    }
}

}  // namespace

bool friends_unavailable(const game::GameState& state, const net::NetSession& session) {
    return state.offline || (!session.demo && !net::agent_open(session));
}

void perform_friend_action(FriendsContext& c, std::uint64_t index, std::string_view name) {
    const bool blocked = is_blocked(c.friends, name);
    if (friends_unavailable(c.state, c.session)) {
        notice(c.state, std::string(kUnavailableText), true);
        return;
    }
    if (index > kRemove) return;
    if (blocked && index != kBlockToggle) return;
    switch (index) {
        case kWhisper: whisper(c, name); break;
        case kPartyInvite: party_invite(c, name); break;
        case kMoveTo: ask_move(c, name); break;
        case kBlockToggle: net::send_friend_block(c.session, name, !blocked); break;
        case kRemove: net::send_friend_remove(c.session, name); break;
        default: break;
    }
}

std::optional<std::string> check_move_to_friend(const game::GameState& state, const FriendsState& friends,
                                                std::string_view name) {
    const auto it = friends.friends.find(name);
    // Only a listed friend may be moved to; the server checks as well.
    if (it == friends.friends.end()) return fmt::format("{} isn't on your friend list", name);
    if (friends.moving_name) {
        const auto since = state.clock->now() - friends.moving_since;
        const float seconds = since.count() < 0 ? 0.0f : std::chrono::duration<float>(since).count();
        if (seconds < kMoveGuardSeconds) return fmt::format("Already moving to {}…", *friends.moving_name);
    }
    const FriendInfo& info = it->second;
    if (info.online == 0) return fmt::format("{} is offline", name);
    if (info.relation != kRelationFriend) return fmt::format("{} isn't on your friend list", name);
    if (!find_friend_cards(state)) return std::string("You need a Friend Card in your bag");
    if (state.own_actor.dead != 0) return std::string("You can't move while knocked out");
    if (state.tick.trade.active != 0 || state.in_duel) return std::string("You can't move during a trade or duel");
    return std::nullopt;
}

std::string friend_move_text(const data::GameTextTable* texts, std::string_view name) {
    const std::string templ = text_or(texts, kFriendMoveKey, kFriendMoveBuiltIn);
    // Plain replacement: the name is never read as a template.
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit = templ.find("%s"); hit != std::string::npos; hit = templ.find("%s", at)) {
        out.append(templ, at, hit - at);
        out += name;
        at = hit + 2;
    }
    out.append(templ, at);
    return out;
}

bool move_box_shown(const FriendsState& friends) { return friends.confirm_name || friends.move_wait_shown; }

bool confirm_move_to_friend(FriendsContext& c, const ui::FrameInput& input) {
    FriendsState& f = c.friends;
    if (!f.confirm_name && !f.move_wait_shown) return false;
    if (!c.outer) {
        f.confirm_name.reset();
        f.move_wait_shown = false;
        return false;
    }
    lobby::OuterStage& outer = *c.outer;
    const ui::FrameInput previous = outer.tree.input;
    struct PutBack {
        lobby::OuterStage& outer;
        const ui::FrameInput& input;
        ~PutBack() { outer.tree.input = input; }
    } put_back{outer, previous};
    if (f.confirm_name) {
        const auto root = visible_page(outer, lobby::kMessagePage);
        if (!root || outer.message.action != kMoveBoxAction) {
            f.confirm_name.reset();
            return false;
        }
        input_to_page(outer, *root, input);
        std::uint32_t& flags = outer.tree.node(*root).input_flags;
        const std::uint32_t answer = flags & (lobby::kPageConfirm | lobby::kPageDecline);
        flags &= ~(lobby::kPageConfirm | lobby::kPageDecline);
        if (answer & lobby::kPageConfirm) {
            lobby::hide_outer_page(outer, lobby::kMessagePage);
            const std::string name = std::move(*f.confirm_name);
            f.confirm_name.reset();
            if (auto refusal = check_move_to_friend(c.state, f, name))
                notice(c.state, std::move(*refusal), true);
            else
                send_move(c, name);
        } else if (answer & lobby::kPageDecline) {
            lobby::hide_outer_page(outer, lobby::kMessagePage);
            f.confirm_name.reset();
        }
        return true;
    }
    const auto root = visible_page(outer, lobby::kWaitPage);
    if (!root) {
        f.move_wait_shown = false;
        return false;
    }
    input_to_page(outer, *root, input);
    if (outer.wait.time_left < kMoveWaitLeaveBelow || wait_button_used(outer, *root)) {
        outer.wait.kind = 0;
        lobby::hide_outer_page(outer, lobby::kWaitPage);
        f.move_wait_shown = false;
    }
    return true;
}

void unfocus_friend_add_box(FriendsContext& c) {
    if (!c.friends.add_focus) return;
    c.friends.add_focus = false;
    if (c.entry) c.entry->active = false;
}

void focus_friend_add_box(FriendsContext& c) {
    if (c.friends.add_focus) return;
    game::ChatLog& log = c.state.chat;
    if (c.entry) {
        // The chat keeps what it had typed as its unsent text.
        if (log.editing) game::stop_chat_editing(log, *c.entry);
        ui::edit_state_clear(*c.entry);
        c.entry->active = true;
    }
    c.friends.add_focus = true;
}

void submit_friend_add(FriendsContext& c) {
    const std::string typed =
        c.entry && c.friends.add_focus ? ui::to_utf8(c.entry->characters) : std::string{};
    // The add message carries at most 33 bytes of the name: the list check
    // and the notices speak of that name, not of the longer one typed.
    std::string_view sent = data::trim_white_space(typed);
    sent = data::trim_white_space(sent.substr(0, net::utf8_cut_length(sent, net::kFriendNameField - 1)));
    const std::string name(sent);
    if (name.empty()) {
        if (!c.friends.add_focus) focus_friend_add_box(c);
        return;
    }
    if (c.friends.friends.contains(name)) {
        notice(c.state, fmt::format("{} is already on your list", name), true);
    } else if (friends_unavailable(c.state, c.session)) {
        notice(c.state, std::string(kUnavailableText), true);
    } else {
        net::send_friend_name_message(c.session, name);
        notice(c.state, fmt::format("Friend request sent to {}", name), false);
    }
    if (c.entry) {
        c.entry->characters.clear();
        c.entry->caret = 0;
    }
    unfocus_friend_add_box(c);
}

void open_friends_window(FriendsState& friends) {
    friends.window_shown = true;
    friends.tab = 0;
    friends.scroll = 0;
}

void toggle_friends_window(FriendsContext& c) {
    unfocus_friend_add_box(c);
    c.friends.window_shown = !c.friends.window_shown;
}

void close_friends_window(FriendsContext& c) {
    unfocus_friend_add_box(c);
    c.friends.window_shown = false;
}

}  // namespace vanto::social
