#include "social/party.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "ui/text_lookups.hpp"

namespace vanto::social {

std::vector<const PartyMember*> party_member_refs(const std::vector<PartyMember>& members) {
    std::vector<const PartyMember*> out;
    const std::size_t n = std::min(members.size(), kPartyShownMembers);
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(&members[i]);
    return out;
}

std::optional<std::uint32_t> party_member_id_at(const std::vector<PartyMember>& members, std::size_t position) {
    const auto shown = party_member_refs(members);
    if (position >= shown.size()) return std::nullopt;
    return shown[position]->character_id;
}

std::string player_name_by_id(const game::GameState& state, const PartyState& party, std::uint32_t id) {
    for (const PartyMember& m : party.members)
        if (m.character_id == id) return m.name;
    if (const auto it = state.player_map.find(id); it != state.player_map.end()) return it->second.label;
    return std::string(kSomePlayerText);
}

std::optional<std::string> check_party_invite(const game::GameState& state, const PartyState& party,
                                              std::uint32_t id) {
    for (const PartyMember& m : party.members)
        if (m.character_id == id) return fmt::format("{} is already in your party", player_name_by_id(state, party, id));
    if (party.party_id) {
        if (party.members.empty()) return std::nullopt;
        if (party.leader_id != state.own_id) return std::string(kInviteLeaderOnlyText);
    }
    if (party.members.size() >= kPartyShownMembers) return std::string(kPartyFullText);
    return std::nullopt;
}

namespace {
bool leads(const game::GameState& state, const PartyState& party) { return party.leader_id == state.own_id; }
}  // namespace

void request_party_remove_member(const game::GameState& state, const PartyState& party, net::NetSession& session,
                                 std::uint32_t id) {
    if (!party.party_id) return;
    const bool leave = id == state.own_id;
    if (!leave && (party.members.empty() || !leads(state, party))) return;
    net::send_party_remove_member(session, *party.party_id, id);
}

void request_party_delegate(const game::GameState& state, const PartyState& party, net::NetSession& session,
                            std::uint32_t id) {
    if (!party.party_id || id == state.own_id || party.members.empty() || !leads(state, party)) return;
    net::send_party_delegate(session, *party.party_id, id);
}

void request_party_release(const game::GameState& state, const PartyState& party, net::NetSession& session) {
    if (!party.party_id || party.members.empty() || !leads(state, party)) return;
    net::send_party_release(session, *party.party_id);
}

void set_party_loot_rule(game::GameState& state, PartyState& party, net::NetSession& session, std::uint32_t which,
                         std::uint32_t value, platform::SteadyClock::time_point now) {
    if (which >= 2) return;
    if (!party.in_party()) {
        (which == 0 ? party.preferred.item : party.preferred.money) = value;
        return;
    }
    if (!leads(state, party)) {
        game::push_system_line_str(state.chat, kLootLeaderOnlyText, true, now);
        return;
    }
    if (party.pending_loot) return;
    PartyRules next = party.rules;
    (which == 0 ? next.item : next.money) = value;
    if (next == party.rules) return;
    net::send_party_loot_rule(session, *party.party_id, next.item, next.money);
    party.pending_loot = PartyState::PendingLoot{next, now};
}

void expire_loot_change(game::GameState& state, PartyState& party, platform::SteadyClock::time_point now) {
    if (!party.pending_loot) return;
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - party.pending_loot->sent).count();
    if (waited < kLootChangeSeconds) return;
    party.pending_loot.reset();
    game::push_system_line_str(state.chat, kLootTimeoutText, true, now);
}

void handle_party_loot_reply(game::GameState& state, PartyState& party, const net::PartyLootReply& reply,
                             platform::SteadyClock::time_point now) {
    if (!party.party_id || *party.party_id != reply.party_id) return;
    party.pending_loot.reset();
    const bool accepted = reply.result == 0 && reply.leader_id == party.leader_id && reply.item_rule < 4 &&
                          reply.money_rule <= 3;
    if (!accepted) {
        game::push_system_line_str(state.chat, kLootRejectedText, true, now);
        return;
    }
    party.rules = PartyRules{reply.item_rule, reply.money_rule};
    game::push_system_line(state.chat,
                           fmt::format("Party loot: {} \xC2\xB7 Gold: {}", ui::kPartyItemOptionDefaults[reply.item_rule],
                                       ui::kPartyMoneyOptionDefaults[reply.money_rule]),
                           false, now);
}

// ---- The owner ----

void PartyBook::set_party(std::uint32_t party_id, std::uint32_t leader_id, PartyRules rules,
                          std::vector<PartyMember> members) {
    party_.party_id = party_id;
    party_.leader_id = leader_id;
    party_.rules = rules;
    party_.members = std::move(members);
    // A selection past the new list would act on someone else.
    if (party_.selected && *party_.selected >= party_.members.size()) party_.selected.reset();
    refresh();
}

void PartyBook::change_member(PartyMember member) {
    for (PartyMember& m : party_.members)
        if (m.character_id == member.character_id) {
            m = std::move(member);
            refresh();
            return;
        }
    party_.members.push_back(std::move(member));
    refresh();
}

void PartyOwnRename::own_renamed(game::GameState& state, std::string_view name) {
    for (const PartyMember& m : book_.state().members)
        if (m.character_id == state.own_id) {
            PartyMember renamed = m;
            renamed.name = std::string(name);
            book_.change_member(std::move(renamed));
            return;
        }
}

void PartyBook::clear_party() {
    party_.members.clear();
    party_.party_id.reset();
    party_.rules = {};
    party_.leader_id = 0;
    party_.pending_loot.reset();
    party_.selected.reset();
    party_.open_drop_down.reset();
    party_.cursor = {};
    party_.first_visible = 0;
    party_.touch_scroll = {};
    party_.drag = {};
    refresh();
}

void PartyBook::refresh() {
    ids_.clear();
    roster_.clear();
    for (const PartyMember& m : party_.members) {
        ids_.push_back(m.character_id);
        roster_.push_back(PartyMemberView{m.name, static_cast<std::uint32_t>(m.position_flags & kPartyPositionKnown),
                                          m.position, m.character_id, m.map_id});
    }
}

game::PartyMemberRef PartyBook::member(std::size_t index) const {
    const PartyMember& m = party_.members[index];
    return {m.name, m.character_id, (m.position_flags & kPartyPositionKnown) != 0, m.position, m.map_id};
}

game::PartyFacts PartyBook::party_facts(const game::GameState&) const {
    game::PartyFacts f;
    f.party_id = party_.party_id.value_or(0);
    f.master_id = party_.leader_id;
    f.members = ids_;
    return f;
}

const std::vector<PartyMemberView>& PartyBook::party_members(const game::GameState&) const {
    return party_.in_party() ? roster_ : no_roster_;
}

}  // namespace vanto::social
