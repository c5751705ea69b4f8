// The server's news of the own party: the invitation's answer, members
// joining, leaving, moving and changing, the leader and the party's end.
// Membership changes only through the book's calls, so the views others
// read follow every change.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "rules/items.hpp"
#include "social/party.hpp"

namespace vanto::social {

namespace {

using namespace net::party_msg;

// The entry's three numbers: the class flags, the map, and the school in the
// low half of the third with the level in its high half (a status message may
// bring the level alone).
PartyMember member_of(const net::PartyMemberEntry& e) {
    PartyMember m;
    m.name = e.name;
    m.character_id = e.character_id;
    m.class_flags = e.numbers[0];
    m.map_id = e.numbers[1];
    m.school = static_cast<std::uint16_t>(e.numbers[2] & 0xFFFFu);
    m.level = static_cast<std::uint16_t>(e.numbers[2] >> 16);
    return m;
}

void party_notice(game::GameState& state, std::string text, bool alert) {
    game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
}

std::string invite_answer_text(std::uint32_t result, const std::string& name) {
    switch (result) {
    case 0: return {};
    case 1: return fmt::format("'{}' declined the invitation to party.", name);
    case 2: return fmt::format("Party is full! Unable to join '{}' party.", name);
    case 3: return fmt::format("'{}' is a member of another party.", name);
    case 5: return "Not allow to party with students of other school";
    case 6: return "Process fail due to member having Club Battle War.";
    case 7: return "Not allow to party with students of other team";
    case 9: return fmt::format("'{}' is already in your party.", name);
    default: return fmt::format("Couldn't invite '{}'.", name);
    }
}

// Moves the member with `id` to the front; false when none has it.
bool to_front(std::vector<PartyMember>& members, std::uint32_t id) {
    const auto it = std::find_if(members.begin(), members.end(), [&](const PartyMember& m) { return m.character_id == id; });
    if (it == members.end()) return false;
    std::rotate(members.begin(), it, it + 1);
    return true;
}

void apply_status(PartyMember& m, const std::array<std::uint32_t, 4>& status, std::uint16_t level) {
    m.hp = status[0];
    m.hp_max = status[1];
    m.more_status = {status[2], status[3]};
    if (level != 0) m.level = level;
}

}  // namespace

void apply_party_news(game::GameState& state, PartyBook& book, const net::PartyNews& news) {
    PartyState& party = book.state();
    const bool ours = party.party_id && *party.party_id == news.party_id;
    // A changed order: the selection would name someone else.
    const auto reorder = [&](std::vector<PartyMember> members, std::uint32_t leader) {
        party.selected.reset();
        book.set_party(*party.party_id, leader, party.rules, std::move(members));
    };
    const auto find = [&](std::uint32_t id) -> const PartyMember* {
        for (const PartyMember& m : party.members)
            if (m.character_id == id) return &m;
        return nullptr;
    };
    switch (news.type) {
    case kInviteAnswer: {
        party.invite_pending = false;
        const std::string text = invite_answer_text(news.other_id, player_name_by_id(state, party, news.character_id));
        if (!text.empty()) party_notice(state, text, true);
        break;
    }
    case kMemberJoined: {
        if (!ours || news.members.empty()) break;
        const net::PartyMemberEntry& e = news.members.front();
        if (find(e.character_id) || party.members.size() >= kPartyShownMembers) break;
        if (e.character_id != state.own_id) party_notice(state, fmt::format("{} joined the party", e.name), false);
        book.change_member(member_of(e));
        break;
    }
    case kMemberLeft: {
        if (!ours) break;
        if (news.character_id == state.own_id) {
            book.clear_party();
            party_notice(state, "You left the party", false);
            break;
        }
        const std::string name = player_name_by_id(state, party, news.character_id);
        std::vector<PartyMember> rest = party.members;
        std::erase_if(rest, [&](const PartyMember& m) { return m.character_id == news.character_id; });
        reorder(std::move(rest), party.leader_id);
        party_notice(state, fmt::format("{} left the party", name), false);
        break;
    }
    case kNewLeader: {
        if (!ours) break;
        std::vector<PartyMember> members = party.members;
        if (!to_front(members, news.character_id)) break;
        reorder(std::move(members), news.character_id);
        party_notice(state,
               news.character_id == state.own_id
                   ? std::string("You are now the party leader")
                   : fmt::format("{} is now the party leader", player_name_by_id(state, party, news.character_id)),
               false);
        break;
    }
    case kDissolved:
        if (party.in_party()) party_notice(state, "The party was disbanded", false);
        book.clear_party();
        break;
    case kPartyInfo: {
        const bool before = party.in_party();
        std::vector<PartyMember> members;
        for (const net::PartyMemberEntry& e : news.members) {
            PartyMember m = member_of(e);
            // What the party already knew of a member stays until news replace it.
            if (const PartyMember* old = find(m.character_id)) {
                m.position_flags = old->position_flags;
                m.position = old->position;
                m.hp = old->hp;
                m.hp_max = old->hp_max;
                m.more_status = old->more_status;
            }
            members.push_back(std::move(m));
        }
        to_front(members, news.character_id);
        party.selected.reset();
        party.invite_pending = false;
        book.set_party(news.party_id, news.character_id, PartyRules{news.item_rule, news.money_rule},
                       std::move(members));
        if (!before && party.in_party()) party_notice(state, "You joined a party", false);
        break;
    }
    case kMemberPlace:
    case kMemberPlaceToo:
    case kMemberStatus: {
        const PartyMember* m = find(news.character_id);
        if (!m || !news.status) break;
        PartyMember next = *m;
        if (news.position) {
            next.position_flags |= kPartyPositionKnown;
            next.position = {(*news.position)[0], (*news.position)[1], (*news.position)[2]};
        }
        apply_status(next, *news.status, news.level);
        book.change_member(std::move(next));
        break;
    }
    case kMemberMap: {
        const PartyMember* m = ours ? find(news.character_id) : nullptr;
        if (!m) break;
        PartyMember next = *m;
        next.map_id = news.other_id;
        next.position_flags &= static_cast<std::uint8_t>(~kPartyPositionKnown);
        book.change_member(std::move(next));
        break;
    }
    case kMemberReplaced: {
        if (!ours) break;
        const std::uint32_t leader = news.character_id, removed = news.other_id;
        if (removed == state.own_id) {
            book.clear_party();
            break;
        }
        std::vector<PartyMember> members = party.members;
        if (removed != leader)
            std::erase_if(members, [&](const PartyMember& m) { return m.character_id == removed; });
        // A new leader who is not yet a member joins at the front, as long as
        // the party has room: a full party takes no ninth, as with a member
        // joining, so the server can not grow the list past eight.
        if (!to_front(members, leader) && !news.members.empty() && members.size() < kPartyShownMembers)
            members.insert(members.begin(), member_of(news.members.front()));
        reorder(std::move(members), leader);
        break;
    }
    case kItemObtained: {
        const PartyMember* m = news.character_id != state.own_id ? find(news.character_id) : nullptr;
        const rules::ItemData* item = m && state.logic ? rules::find_item_data(state.logic->items, news.other_id) : nullptr;
        if (!item) break;
        game::push_system_line(state.chat, fmt::format("'{}' obtained item '{}'.", m->name, item->name), false,
                               state.clock->now());
        break;
    }
    case kMemberName: {
        const PartyMember* m = find(news.character_id);
        if (!m) break;
        PartyMember next = *m;
        next.name = news.name;
        book.change_member(std::move(next));
        break;
    }
    default: break;
    }
}

}  // namespace vanto::social
